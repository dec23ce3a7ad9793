// The start-up's settling as a program shows it: its facts worded by the shared words, each
// message under `title`, then the leftovers it found.
#pragma once

#include "common/base/startup_words.h"
#include "common/file_safety/archive_record.h"
#include "common/file_safety/copies.h"
#include "common/file_safety/recovery.h"

inline common::Recovered recoverAndTell(const QString& folder, const QString& title)
{
    const common::Recovered done = common::recoverInterruptedReplacements(folder);
    common::showRecovered(done, title);
    return done;
}

inline common::SettledTemporaries settleAndTell(const QString& title)
{
    const common::SettledTemporaries done = common::settleTemporaries();
    common::showSettled(done, title);
    return done;
}

inline common::SettledArchives archivesAndTell(const QString& ownPlace, const QString& title)
{
    const common::SettledArchives done = common::recoverInterruptedArchives(ownPlace);
    common::showArchivesSettled(done, title);
    return done;
}
