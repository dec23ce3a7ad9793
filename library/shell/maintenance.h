// The maintenance work of Sorvane without its windows: dated archives of the library database
// ("yyyymmdd.SVR" files), the import of one over the database, their deletion, and the repair
// of the database in place. The procedures ask their confirmations and show their messages
// through the window kit (tests intercept them); the windows F_Arch2 and Mecano2 call them.
//
// Promises:
//  - An archive is written as "<day>.SVR.tmp" beside its target and renamed when whole (a former
//    archive of the day set aside as "<day>.SVR.old" between the two renames), recorded in the
//    program folder's archive record meanwhile (common/file_safety/archive_record.h), so no moment leaves the
//    day without a complete archive, wherever it is made, and a stop is settled and told at the
//    next start of either program. The import of a day left only as "<day>.SVR.old" says so and
//    offers it; the list shows it under its day. The database is
//    checked first as the exit copy checks it (integrity and required tables): a file that fails
//    is not archived, the day's former archive stays as it was, and the user is told why.
//  - An import first checks the archive (it opens as a database and holds the library's
//    tables), keeps the current database as "Redoreve.mdb.old", swaps by rename and puts the
//    database back on any failure, a reopening that fails included; success is told only
//    after the swap and the reopening.
//  - Folder names and the "*.SVR" pattern are matched without regard to case.
//  - A repair works on a copy of the database, repaired and compacted into its repaired copy
//    "Redoreve.mdb.rep" (common/file_safety/repair_copy.h: never El_tarvel's files, which are named after
//    theirs); the rows of every table are counted before and after, and a copy that lost rows
//    takes the database's place only when the user says so, told which tables, how many rows
//    and the name the original is kept under. The copy is checked and swapped in by rename, the
//    former file kept as "Redoreve.mdb.old", so the database is never deleted before its
//    repaired copy is in place; when the repaired file does not reopen the former one is put
//    back. "Base de données réparée avec succès" is said only when nothing was lost, after the
//    reopening. Before the copy takes the database's place, the exit copy and its generation,
//    when they hold more rows of some table than it, are kept in ARCHIVES under names of their
//    own (common::putRepairedCopyInPlace()), and the message names each and where it stays. When the repair cannot be made (a file it cannot open), the user is told so and
//    offered the last good backup, as at the start-up; the program ends only when the user
//    refuses it. Another error of the repair shows "Erreur N° ..." (title "EL SORVANE") and ends
//    the program, as before.
#pragma once

#include <QString>
#include <QStringList>

namespace lib {

QString Dossier_Archives();                          // program folder + "\Archives"
QString Nom_Archive(const QString& date);            // "dd/mm/yyyy" -> "yyyymmdd.SVR"
QString Date_Liste_Archive(const QString& fileName); // "yyyymmdd.SVR" -> "dd/mm/yyyy"
QStringList Fichiers_Archives(const QString& folder);
// `fileName` in `folder`, with one separator between them.
QString Chemin_Archive(const QString& folder, const QString& fileName);

// Each asks its confirmations and shows its messages; true when the work was done.
bool Archive_Base(const QString& folder, const QString& date);
bool Importe_Archive(const QString& path, const QString& date);
bool Supprime_Archive(const QString& path, const QString& date);

// True when repaired, or replaced by its last good backup, and reopened. On an error the program
// ends (common::endProgram); when the user keeps the file as it was, or the repaired file does
// not reopen, the former file is opened again and false is returned.
bool Repare_Base(const QString& databasePath);

namespace testing {
// The next archive stops as the process would die while its database is being checked: recorded,
// nothing else done, nothing settled.
void stopArchiveInItsCheck(bool stop);
}  // namespace testing

}  // namespace lib
