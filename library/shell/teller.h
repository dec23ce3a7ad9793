// Sorvane's teller: what the file-safety code did (common/file_safety/outcome.h) in the words its windows
// show. A message names the place the user chose and the cause (a full disk, whatever room was
// left; a read-only medium; a missing right; a place gone), never a journal of the work, and never
// the library's database when the destination failed. Installed for the whole program
// (setTeller) as soon as the shell is linked in.
#pragma once

#include "common/file_safety/archive_record.h"
#include "common/file_safety/copies.h"
#include "common/file_safety/outcome.h"
#include "common/file_safety/recovery.h"

#include <QString>

namespace lib {

QString tell(const common::Outcome& outcome);
// Shows what the start-up's recovery of an interrupted replacement did.
void tellRecovered(const common::Recovered& done);
// Shows what the start-up's settling of the copies' temporaries did.
void tellSettled(const common::SettledTemporaries& done);
// Shows what the start-up's settling of the archives under way did.
void tellArchivesSettled(const common::SettledArchives& done);

}  // namespace lib
