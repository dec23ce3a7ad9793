// Backups of the databases in the ARCHIVES folder and their kept generations.
//
// Promises:
//  - backUpDatabase() replaces a backup only with a file that passes the integrity check and
//    holds the tables its kind of database requires (common/file_safety/replace_files.h); otherwise the
//    backup stays as it is and the result says why. The copy is written beside the backup and
//    renamed into place, and the backup it replaces is kept as its previous generation.
//  - A generation of a file is the file's base name, "_", the date and time as yyyyMMdd_HHmmss
//    and the file's extension ("invent.MDB" of 14 March 2025 15:30:00 gives
//    "invent_20250314_153000.MDB"; "Perm2024.MDB" gives "Perm2024_20250314_153000.MDB"). It is
//    made by a rename that never overwrites: a name already taken gets "_2", "_3", ... after the
//    time. keepGeneration() serves the shut-down copies (one previous generation each).
//  - No shut-down takes away the last copy of rows: a backup that holds more rows of some table
//    than the file that would replace it, and a generation about to be pruned that holds more
//    than the copies that stay, are kept under a name of their own instead (common/file_safety/fuller_copies.h)
//    and named in the result.
//  - A yearly file that the year closing or its cancellation takes out of the program folder is
//    kept in ARCHIVES under its base name, the date and time as yyyyMMddhhmmss and its extension
//    ("Perm2026.MDB" of 14 March 2027 15:30:00 gives "Perm202620270314153000.MDB"); a name
//    already taken gets "_2", "_3", ... before the extension. A kept copy is never removed as an
//    older generation is.
//  - lastGoodBackup() names the newest of the copies of ARCHIVES that may stand in for the file:
//    the shut-down copy, its generations, the kept copies of the year closing and its
//    cancellation, and the file's copies in the dated archives ("<day>.QZV" folders hold every
//    database by its name, "<day>.SVR" files are copies of the library database).
//  - The questions and reports around a damaged or missing database that lead here are
//    common/base/backup_offers.h.
#pragma once

#include "common/file_safety/fuller_copies.h"
#include "common/file_safety/outcome.h"
#include "common/file_safety/work_names.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace common {

// Moves `file` into `folder` under its generation name for `when` (the folder is made when
// missing) with a rename that never overwrites. Then, when `keep` is above 0, removes the
// older generations of that name in `folder` so that `keep` remain, the one just made among
// them; `keep` 0 removes none. An older generation that holds more rows of some table than the
// one just made is kept under a name of its own (keptPath()) instead of being removed. Returns
// the path of the generation, empty when the file could not be moved (it is then left where it was).
QString keepGeneration(const QString& file, const QString& folder, const QDateTime& when, int keep);

struct BackupResult {
    bool copied = false;
    QString reason;      // why the backup was left as it was (a sentence), when not copied
    QString generation;  // the previous backup's generation, when one was kept
    QList<KeptBackup> kept{};  // backups kept under a name of their own, for the rows they hold
    Outcome failure{};         // what happened when the copy could not be made
};
// The shut-down copy of `source` to `folder`\`name`: checks `source` against `requiredTables`,
// makes a backup that is read-only, hidden or system plain again, and keeps the backup it
// replaces as its one previous generation (named for the time that backup was written). The
// backup it replaces, when it holds more rows of some table than `source`, and the generation it
// would prune, when that one holds more than both, are kept under names of their own instead.
BackupResult backUpDatabase(const QString& source, const QString& folder, const QString& name,
                            const QStringList& requiredTables);

// The newest of `folder`\`name`, its generations, its kept copies and its copies in the dated
// archives of `folder` that passes checkDatabaseFile() with `requiredTables`; empty when none
// does. With `live` (the database's own path), its repaired copies ("<live>.rep",
// "<live>_<n>.rep") and kept originals ("<live>.old", "<live>_<n>.old") beside it are weighed
// too. A generation or a kept copy is as new as the time in its name, the backup itself, an
// archive's file and a copy beside the database as their last change, to the second; within one
// second a copy named with its time and an archive's file come before the shut-down copy, and
// that one before its generations.
QString lastGoodBackup(const QString& folder, const QString& name, const QStringList& requiredTables,
                       const QString& live = {});

// Keeps, before `than` takes a database's place, the shut-down copy `folder`\`name` and each of
// its generations that holds more rows of some table than `than` (common/file_safety/fuller_copies.h): each
// is renamed, never copied, to keptPath() with the time it was made, within ARCHIVES: the kept
// copy is the very file the backup was. Returns what was kept, in the order of the files (the
// shut-down copy, then its generations newest first); a copy that could not be renamed is left as
// it is.
QList<KeptBackup> keepFullerBackups(const QString& folder, const QString& name, const TableRows& than);

// The shut-down copy `folder`\`name` and its generations newer than `since` (all of them when
// `since` is not valid): a database put in place at a start from an older copy, or made anew,
// would overwrite them at its next shut-downs. Each is kept first under a name of its own
// (keptPath(), never removed as a generation is). Returns how each is now named to the user.
QStringList keepBackupsPassedOver(const QString& folder, const QString& name, const QDateTime& since);

// The shut-down copy of `source` as `folder`\`name` that could not be made (`reason`), told with
// the newest sound backup that stays, or that there is none.
QString exitCopyFailureText(const QString& source, const QString& reason, const QString& folder, const QString& name,
                            const QStringList& requiredTables);

// The backups the shut-down copy of `source` kept under names of their own (BackupResult::kept),
// told as one sentence naming each and where it stays; empty when none.
QString exitCopyKeptText(const QString& source, const QList<KeptBackup>& kept);

// When a backup was made: the time its name carries (a generation, a kept copy), else its last
// change (the shut-down copy, an archive's file).
QDateTime backupTime(const QString& backup);
// "ARCHIVES\invent.MDB du 14/03/2025 à 15:30", "ARCHIVES\20250314.QZV\invent.mdb du ...": how a
// backup is named to the user.
QString backupLabel(const QString& backup);

// A start-up step that would put a database file in place (its backup taken back, a copy, a file
// made anew) found the folder's work lock taken: `problem` (what is wrong with the file), then
// that another work is under way and nothing is changed, then what the program does now (`then`).
QString workUnderWayAtStartText(const QString& problem, const QString& then);
// The same for the database at `path` that an opening found damaged (`damage`, a sentence) or
// short of the tables `missing`, before its last good backup or the repair could be offered.
QString workUnderWayOnDamageText(const QString& path, const QString& damage, const QStringList& missing,
                                 const QString& then);

}  // namespace common
