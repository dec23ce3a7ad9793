// The questions and reports both programs give around a database that is damaged or missing:
// the last good backup offered against the repair or the caller's way out, a backup taken
// back, a repair that lost rows. The file-safety work they lead to (common/file_safety/backup_copy.h,
// common/file_safety/repair_copy.h, common/file_safety/replace_files.h) returns what it did; these
// say it, under the title of the program that asks.
//
// Promises:
//  - Every offer of a backup names its date and says that what was entered after it is lost.
//    A backup is taken back by a copy: the file in ARCHIVES, an archive's file above all, stays
//    as it was.
//  - offerLastBackup() and restoreBackup() are the opening's answer to a database that lost
//    tables: the user is told which, and chooses the last good backup, the repair, or the
//    caller's other way out; nothing is made anew before that choice.
//  - When the repair cannot be made, offerBackupAfterFailedRepair() says so and offers the last
//    good backup as the start-up does.
#pragma once

#include "common/file_safety/backup_copy.h"
#include "common/file_safety/repair_copy.h"

#include <QString>
#include <QStringList>

namespace common {

enum class LostTablesChoice { Backup, Repair, Other };
// Tells the user that `file` lost `missing` tables and that they are not made anew empty, and
// asks: the last good backup `backup` (when there is one), the repair, or `otherChoice` (the
// caller's way out: quit, or go on without this database). Closing the box gives Other.
LostTablesChoice offerLastBackup(const QString& file, const QStringList& missing, const QString& backup,
                                 const QString& otherChoice, const QString& title);
// The same choice for whatever is wrong with a file: `problem` (naming the file and what is
// wrong) is told, then the last good backup `backup` (when there is one), the repair (when
// `repairable`) and `otherChoice` are offered. Closing the box gives Other.
LostTablesChoice offerBackupOrRepair(const QString& problem, const QString& backup, bool repairable,
                                     const QString& otherChoice, const QString& title);

// Before a database that is missing is made anew (from its template, or the yearly file from
// the main database): when a good copy of it is found (lastGoodBackup() with `target` as the
// live file: the backups in `archives` and the copies beside it), the user is asked whether to
// take the newest back (Yes, the default), to make the file anew (No, `anewChoice`) or to leave
// the program with nothing changed (Cancel, which Escape and the box's close give: they never
// choose a file made anew); that last answer is told. Restored when the copy was copied into
// place. When a file takes the missing one's place, the shut-down copies newer than it are kept
// first (keepBackupsPassedOver()) and the user is told under which names.
enum class MissingFileChoice { Restored, MadeAnew, Left };
MissingFileChoice offerBackupForMissing(const QString& target, const QString& archives, const QString& backupName,
                                        const QStringList& requiredTables, const QString& anewChoice,
                                        const QString& title);

// Puts `backup` in place of `target` through replaceDatabaseFiles() (the file it replaces is
// kept as "<target>.old") and tells the user how it went. True when done.
bool restoreBackup(const QString& target, const QString& backup, const QStringList& requiredTables,
                   const QString& title);

// The repair of `file` could not be made (engine error `number`, `description`): the user is told
// so, the damage in the words of common/file_safety/damage.h, and offered the last good backup `backup` (when
// there is one) or `otherChoice`. True when the backup took the file's place.
bool offerBackupAfterFailedRepair(const QString& file, int number, const QString& description, const QString& backup,
                                  const QStringList& requiredTables, const QString& otherChoice, const QString& title);

// The question asked before a repaired copy that lost rows takes the place of `path`: the
// losses, the name under which the original is kept (common::freeOldFileFor(path), which the
// caller keeps it under), Yes to go on (No is the default).
bool confirmRepairWithLosses(const QString& path, const QList<TableLoss>& losses, const QString& backup,
                             const QString& title);

}  // namespace common
