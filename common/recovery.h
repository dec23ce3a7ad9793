// The start-up's recovery of a replacement of database files that a stop cut short
// (common/replace_files.h), from the folder's swap journal (common/swap_journal.h).
//
// Promises:
//  - It runs only while no work of the folder is under way (the folder's work lock); otherwise it
//    does nothing, and the work settles its own set.
//  - A journal that is not this folder's, or that names what no replacement makes, is set aside
//    and told; nothing is done after it.
//  - A set being prepared loses the new files it recorded, each only while it is the file
//    recorded (common/guarded_files.h); nothing live was touched yet.
//  - A set stopped in its swap is undone: each original goes back only when it is the very file
//    the journal kept, and only over the very file the set put in place, which goes; a file
//    changed since stays, both are kept and the user is told. A set that went with a year step
//    the main database already holds is complete and stays; one whose step cannot be read yet
//    waits in the journal for a later start.
//  - Nothing is put in place that the journal does not name with its identity: a missing
//    database is left to the backup offer, which weighs its repaired copy and kept originals
//    with the other copies (common/backup_copy.h). A "<database>.new" that no line names is
//    left where it is and told once (common/leftovers.h).
//  - The user is told, once the folder is free again, what was set aside, stopped, put back, kept
//    as it was and left aside, and why (title `title`).
#pragma once

#include <QString>
#include <QStringList>

namespace common {

// Returns the paths put back.
QStringList recoverInterruptedReplacements(const QString& folder, const QString& title);

}  // namespace common
