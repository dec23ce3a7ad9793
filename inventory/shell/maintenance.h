// The maintenance work of El_tarvel without its windows: dated archives of the databases
// ("yyyymmdd.QZV" folders), their import over the live files, their deletion, and the repair
// and compaction of the main and yearly databases into their repaired copies ("<file>.rep").
// The procedures ask their confirmations and show their messages through the window kit (tests
// intercept them); the windows F_Arch33 and Mecano2 call them.
//
// Promises:
//  - An archive is built in "<day>.QZV.tmp" and renamed to "<day>.QZV" once whole; a former
//    archive of the same day is replaced only then (it waits as "<day>.QZV.old" between the two
//    renames). Each database is checked first as the shut-down copy checks it (integrity and
//    required tables): one that fails is not archived, the day's former archive keeps its own
//    copy of it, and the message names it and says why. Redoreve.mdb is copied only while
//    Sorvane does not run. When no database can be archived nothing changes.
//  - Wherever an archive is made (a USB key too), its folder is recorded in the archive record
//    "remplace.jnl" of the program's ARCHIVES folder until it is whole (common/file_safety/archive_record.h),
//    the folder's work lock held: another work of the folder meanwhile refuses. The start-up of
//    either program settles every recorded folder it can reach (the former archive gets its name
//    back when the new one had not taken it, and what the stop left, ".tmp", ".old", goes, so
//    the day always keeps one complete archive) and tells every day left without its new
//    archive; a place out of reach is told and stays recorded.
//  - The import of a day whose "<day>.QZV" is absent while a stopped archive left its former
//    archive, whole, as "<day>.QZV.old" says so and offers that one; the list shows it under its
//    day.
//  - An import brings back every file of the archive that passes its checks (it opens, passes
//    the integrity check and holds its required tables) and names each file it left out and
//    why. It is refused as a whole only when invent.mdb is missing or fails its check, when the
//    archive's ParaPerm names no year, when the yearly file of that year is left out while the
//    live yearly file is of another year, and, while Sorvane runs, when the archive holds its
//    database. The files are swapped as one set (common/file_safety/replace_files.h); the originals come
//    back when the new files do not reopen; afterwards the fiscal-year state is read again from
//    the imported ParaPerm and the yearly database of that year is opened.
//  - A deletion removes only the archive's own database files, and only in a folder named
//    eight digits and ".QZV".
//  - A repair never deletes a database before its repaired copy has taken its place: the file
//    is repaired on a copy and compacted into "<file>.rep" (common/file_safety/repair_copy.h); the rows of
//    every table are counted before and after, and a copy that lost rows goes on only when the
//    user says so, told which tables and how many rows and the name the original is kept under
//    ("<file>.old", or a free name like it when that one is taken: a kept file is never
//    overwritten). The copy is checked and swapped in, and the original is put back when the
//    repaired file does not reopen. "Base de données réparée avec succès" is said only when
//    nothing was lost. Before the copy takes the file's place, every backup of ARCHIVES that a
//    shut-down would replace or prune and that holds more rows of some table than it is kept
//    under a name of its own (common::putRepairedCopyInPlace()), and the closing message names
//    each and where it stays.
#pragma once

#include "common/file_safety/fuller_copies.h"
#include "common/file_safety/replace_files.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace shell::maint {

// ---- names ----
QString defaultArchivePlace();                         // program folder + "\Archives"
QString archiveFolderName(const QString& dateText);    // "dd/mm/yyyy" -> "yyyymmdd.QZV"
QString archiveFolderFor(const QString& place, const QString& dateText);
bool isArchiveFolderName(const QString& name);         // eight digits and ".QZV"
QString yearlyFileName(int year);                      // "Perm2025.mdb" (name inside an archive)
QString yearlyPathFor(int year);                       // program folder + "\Perm2025.MDB"

struct ArchiveEntry {
    QString path;  // full path of the archive folder
    QString date;  // dd/mm/yyyy from its name
};
// Sub-folders of `place` whose name ends with ".QZV" (upper case), in name order.
QList<ArchiveEntry> listArchives(const QString& place);

// ---- archive ----
struct ArchiveResult {
    bool ok = false;
    int errorNumber = 0;  // 0 with ok false: no database could be archived (leftOut says why)
    QString description;
    QStringList archived;        // names of the databases copied into the archive
    QStringList leftOut;         // "<name> : <why>" for each database not archived
    bool damaged = false;        // one of them failed its check (not merely absent or in use)
    QStringList keptFromFormer;  // names whose copy the day's former archive kept
    bool interrupted = false;    // stopped by testing::stopArchiveAt(): nothing more ran
    common::Outcome outcome{};   // what happened when a copy or a step failed (description: its words)
};
// Copies the files into `archiveFolder` (built under a temporary name, then renamed; an
// existing archive of that name is replaced only once the new one is whole). The databases
// must be closed.
ArchiveResult buildArchive(const QString& archiveFolder, const QString& mainDb, const QString& yearlyDb,
                           int year, const QString& libraryDb);

// The "Archiver >>>" command: date check, confirmations, closing, copy, messages, reopening.
// True when the archive was made.
bool archiveData(const QString& place, const QString& dateText);

// Settles every archive folder recorded in the program's ARCHIVES journal whose place can be
// reached (the others stay recorded and are told), and every one of `place` left half-way: a
// former archive ("<day>.QZV.old") gets its name back when no "<day>.QZV" took it; ".tmp" and a
// superseded ".old" go (common::recoverInterruptedArchives). Tells the user what was put back
// and which day has no new archive. Returns the folders put back.
QStringList recoverInterruptedArchives(const QString& place);

namespace testing {
// The step at which the next archive stops as the process would die there (nothing more runs,
// nothing is put back): after the record is written (Build), after the first database is
// copied (Copy), before the former archive is set aside (SetAside), before the new one takes
// its name (TakeName), before the former one is removed (DropFormer), before the record is
// removed (Unrecord).
enum class ArchiveStep { None, Build, Copy, SetAside, TakeName, DropFormer, Unrecord };
void stopArchiveAt(ArchiveStep step);
}  // namespace testing

// ---- import ----
struct ImportPlan {
    QString problem;  // empty when the archive may be imported
    int year = 0;     // current year of the archive's ParaPerm
    std::vector<common::FileReplacement> set;
    QStringList names;    // archive file names brought back, in import order
    QStringList leftOut;  // "<archive file> : <why>" for each file left out
    bool library = false; // the set holds the library database
};
// Checks every file of the archive against the live files of `programFolder`, `liveYear`
// being the year of the yearly file in use.
ImportPlan planImport(const QString& archiveFolder, const QString& programFolder, int liveYear);

// Reads P_INI and P_Decalage from the current ParaPerm (Rs_ParaPerm, reopened by
// Ouvre_Base_Invent) into the fiscal-year globals and points Chemin_Base_Exercice at that year.
bool readFiscalYear();

// Called after a successful import, once the databases are open again (the main window
// re-captions itself there).
void setAfterImportHook(std::function<void()> hook);

// The "Importer" command on one archive folder: checks, closing, swap, reopening, messages.
// True when imported.
bool importArchive(const QString& archiveFolder);

// ---- deletion ----
enum class DeleteResult { Deleted, Refused, Cancelled, Failed };
DeleteResult deleteArchive(const QString& archiveFolder, const QString& shownDate);

// ---- repair ----
enum class RepairStatus {
    Repaired,            // swapped in, nothing lost
    RepairedWithLosses,  // swapped in after the user accepted the losses
    Declined,            // the user kept the file as it was
    PutBack,             // swapped in but did not reopen: the original is back (already told)
    Failed,              // nothing changed; errorNumber and description say why
};
struct RepairOutcome {
    RepairStatus status = RepairStatus::Failed;
    int errorNumber = 0;
    QString description;
    QString losses;  // common::lossesText() of what was lost
    QString backup;  // the last good backup of the file, found before the repair (where it is now)
    std::vector<common::FileReplacement> set{};  // the replacement as made, to put the original back
    QList<common::KeptBackup> keptBackups{};  // backups kept for the rows they hold beyond the repaired file
    QString setAside;  // the folder's journal set aside on the way (common::setAsideText()), told with the result
    // Where the original is kept, when the repaired file took its place and it was not dropped.
    QString kept() const
    {
        return set.empty() || !set.front().hadOriginal ? QString() : common::keptFileFor(set.front());
    }
};
// Repairs `path` into its repaired copy, asks before a copy that lost rows takes its place,
// swaps it in with the original kept as "<path>.old" (or a free name like it,
// common::freeOldFileFor) and checks that it reopens (the original is put back otherwise). The
// databases must be closed; nothing reopens here. The original of a repair that lost nothing is
// dropped by the caller once the file is in use (it is kept only where rows could be lost).
RepairOutcome repairFile(const QString& path, const QStringList& requiredTables);

// The repair of one closed database file that is not in use (a yearly file the user chose or
// would put back), with its messages. When the repair cannot be made the user is told and
// offered the file's last good backup. True when the repaired file, or that backup, took its place.
bool repairOneFile(const QString& path, const QStringList& requiredTables);

enum class RepairContext { Menu, EndsProgram };
// The "Réparer la base" command: both passes with closing and reopening, and the messages.
// At start-up (no yearly path) the yearly pass is skipped. From the menu an error leaves the
// databases reopened and the program going on. A pass the repair cannot make is told and the
// file's last good backup offered in its place, as the start-up offers it; taken, the other
// pass goes on and, when the program would end after the repair, `wentOn` says that it goes on
// instead (the databases are open). True when repaired.
bool repairDatabases(RepairContext context, bool* wentOn = nullptr);

}  // namespace shell::maint
