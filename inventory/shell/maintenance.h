// The maintenance work of El_tarvel without its windows: dated archives of the databases
// ("yyyymmdd.QZV" folders), their import over the live files, their deletion, and the repair
// and compaction of the main and yearly databases through "prov.mdb". The procedures ask their
// confirmations and show their messages through the window kit (tests intercept them); the
// windows F_Arch33 and Mecano2 call them.
//
// Promises:
//  - An archive is built in "<day>.QZV.tmp" and renamed to "<day>.QZV" once whole; a former
//    archive of the same day is replaced only then. Redoreve.mdb is copied only while Sorvane
//    does not run; the message says when it was left out or absent.
//  - An import is refused as a whole while Sorvane runs, when the archive lacks invent.mdb or
//    its yearly file, when the yearly file's year is not the current year of the archive's
//    ParaPerm, or when any of its files does not open or lacks its required tables. The files
//    are then swapped as one set (common/replace_files.h); afterwards the fiscal-year state is
//    read again from the imported ParaPerm and the yearly database of that year is opened.
//  - A deletion removes only the archive's own database files, and only in a folder named
//    eight digits and ".QZV".
//  - A repair never deletes a database before its repaired copy has taken its place: the file
//    is repaired on a copy, compacted into prov.mdb, checked and swapped in, the original kept
//    as "<file>.old" and put back when the repaired copy does not reopen.
#pragma once

#include "common/replace_files.h"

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
enum class LibraryCopy { Copied, LeftOutSorvaneOpen, Absent };
struct ArchiveResult {
    bool ok = false;
    int errorNumber = 0;
    QString description;
    LibraryCopy library = LibraryCopy::Copied;
};
// Copies the files into `archiveFolder` (built under a temporary name, then renamed; an
// existing archive of that name is replaced only once the new one is whole). The databases
// must be closed.
ArchiveResult buildArchive(const QString& archiveFolder, const QString& mainDb, const QString& yearlyDb,
                           int year, const QString& libraryDb);

// The "Archiver >>>" command: date check, confirmations, closing, copy, messages, reopening.
// True when the archive was made.
bool archiveData(const QString& place, const QString& dateText);

// ---- import ----
struct ImportPlan {
    QString problem;  // empty when the archive may be imported
    int year = 0;     // current year of the archive's ParaPerm
    std::vector<common::FileReplacement> set;
    QStringList names;  // archive file names, in import order
};
// Checks every file of the archive against the live files of `programFolder`.
ImportPlan planImport(const QString& archiveFolder, const QString& programFolder);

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
QString compactionFile();  // program folder + "\prov.mdb"
// Repairs a copy of `path`, compacts it into prov.mdb and swaps it in with the original kept
// as "<path>.old". A prov.mdb left over is deleted first, unless one of `databases` is missing:
// then it is put back as that database. Nothing reopens here.
common::ReplaceResult repairFile(const QString& path, const QStringList& requiredTables,
                                 const QStringList& databases);
// Puts "<path>.old" back in place of `path`; true when done.
bool putBackOriginal(const QString& path);

enum class RepairContext { Menu, EndsProgram };
// The "Réparer la base" command: both passes with closing and reopening, and the messages.
// At start-up (no yearly path) the yearly pass is skipped. From the menu an error leaves the
// databases reopened and the program going on. True when repaired.
bool repairDatabases(RepairContext context);

}  // namespace shell::maint
