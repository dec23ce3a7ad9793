// The repair of one database file into its repaired copy, as both programs' repair windows do
// it, with the count of what the repair lost.
//
// Promises:
//  - The live file is never written: a work copy, in a work folder of its own beside it (recorded
//    and locked while it is used, common/file_safety/copies.h), is repaired by the engine and compacted into
//    the repaired copy "<file>.rep" (or "<file>_<n>.rep" when an earlier attempt left one, which
//    stays as it is: common/file_safety/replace_files.h), which the caller then swaps in. The work folder
//    always goes. A repair that lasts shows its progress (the file, one bar for the counts, the
//    engine's check and the compaction: ui::Progress).
//  - The rows of every table are counted in the file before and in the repaired copy after.
//    A table whose rows fewer after, that the repair dropped, or that could not be read before
//    is a loss; for a table that could not be read before, the count of the last good backup
//    is given when there is one, so that the user sees what it held.
//  - Before a repaired copy takes its file's place (putRepairedCopyInPlace()), the folder's work
//    lock held from the first step to the last, every backup of ARCHIVES that a shut-down would
//    replace or prune (the shut-down copy and its generations) and that holds more rows of some
//    table than the repaired copy is kept under a name of its own (common/file_safety/fuller_copies.h): the
//    rows the repair could not give back stay in ARCHIVES whatever the shut-downs after it do.
#pragma once

#include "common/file_safety/fuller_copies.h"
#include "common/file_safety/replace_files.h"
#include "platform/db/db.h"

#include <QList>
#include <QMap>
#include <QString>

namespace common {

// The sort order and option the compaction is asked for (general Western European order; the
// option value that asked the original engine to encrypt).
QString compactionLocale();
constexpr int kCompactionOption = 2;

// Rows of each table of the database at `path` (names as the file holds them), -1 for a table
// whose rows cannot be read. `opened` is false when the file cannot be opened at all.
QMap<QString, int> countRows(const QString& path, bool* opened = nullptr);

struct TableLoss {
    QString table;      // empty: the file could not be read at all before the repair
    int before = -1;    // -1: unreadable before the repair
    int after = -1;     // -1: not in the repaired copy
    int inBackup = -1;  // rows in the last good backup, -1 when unknown
};

struct RepairCopyResult {
    bool ok = false;
    int errorNumber = 0;
    QString description;
    QString copy;  // the repaired copy, when ok
    FileIdentity copyIdentity;  // its identity (fileIdentity()), to remove it when it is not taken
    QList<TableLoss> losses;
    QMap<QString, int> rowsAfter;  // countRows() of the repaired copy
};

// Repairs a work copy of `path` and compacts it into freeRepairCopyFor(path). `backup` (may be
// empty) gives the counts of tables that cannot be read in `path`; `model` (may be empty) makes an
// empty database of its kind, whose tables the repair finds among the pages of a file that no
// longer lists them (db::repairDatabase).
RepairCopyResult makeRepairCopy(const QString& path, const QString& backup = QString(), const db::MakeModel& model = {});

struct RepairSwap {
    ReplaceResult replaced;
    QList<KeptBackup> keptBackups;  // the backups kept for the rows they hold beyond the repaired copy
};
// Puts the repaired copy `copy` of `path` in place through replaceDatabaseFiles() (the original
// kept at `keptAs`, `requiredTables` checked), after keeping the backups that hold more than it
// (see above) when it holds every required table (else the replacement refuses it and no backup
// moves); the kept backups stay kept whatever the replacement does. A copy that does not
// take the file's place is removed. Another work of the folder under way refuses it as a whole.
RepairSwap putRepairedCopyInPlace(const QString& path, const RepairCopyResult& copy, const QStringList& requiredTables,
                                  const QString& keptAs);

// One line per loss: "designat : 50 lignes avant, 0 après (50 perdues)", "designat : illisible
// avant la réparation, 0 ligne après (50 dans la sauvegarde ARCHIVES\invent.MDB du ...)".
QString lossesText(const QList<TableLoss>& losses, const QString& backup = QString());

}  // namespace common
