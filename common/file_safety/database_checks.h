// The checks of a database file before the programs take it on or put it in place: whether they
// may read (and write) it at all, whether it is damaged, whether it holds the tables its kind of
// database must hold. Damage is told in the words of common/file_safety/damage.h.
#pragma once

#include "common/file_safety/damage.h"

#include <QString>
#include <QStringList>

namespace common {

// How much of a database checkDatabaseFile() reads for damage: SQLite's integrity check, or its
// quick check (every page and record readable; no index compared with its table, no declared
// constraint evaluated again), enough for a file that is about to be read whole by work that
// checks in full the file it writes, as the year closing does.
enum class CheckDepth { Integrity, Quick };

// What keeps a file from standing in for a live database (a folder, a file the program may not
// read, absent, not a database, damaged, a required table missing), as a sentence for the user
// (damage in the words of common/file_safety/damage.h, for the file as `context` says whose it is); empty
// when it may. The check's progress names `shownAs` when given (findDamage()).
QString checkDatabaseFile(const QString& path, const QStringList& tables,
                          DamageContext context = DamageContext::Database, CheckDepth depth = CheckDepth::Integrity,
                          const QString& shownAs = {});

// The start-up's look at a database before it opens it (SQLite's quick check, cheap enough to
// run at every start): a sentence naming the file and saying that it is damaged, empty when it
// passes and when nothing is there. Unlike checkDatabaseFile() it reads no table list and does
// not compare indexes with their tables.
QString quickCheckProblem(const QString& path);

// How much an opening checks of its database before it takes it on: the tables it must hold
// (every opening), or SQLite's quick check first (the start-up).
enum class OpeningCheck { Tables, Quick };

// What keeps the program from using the file at `path` at all, before anything is read of it:
// a folder where a file is expected, or a file it has no right to read (or, with `write`, to
// write). A sentence naming the file and the permission problem; empty when there is none and
// when nothing is there.
QString accessProblem(const QString& path, bool write = false);
// The file at `path` sits on a read-only medium: said as such, never as a matter of its rights.
QString readOnlyMediumProblem(const QString& path);

// The tables of `tables` missing from the database at `path`, in the order of `tables`. Empty
// when none is missing, and when the file cannot be opened as a database at all (the opening
// then reports it as damaged).
QStringList missingTables(const QString& path, const QStringList& tables);

// Tables whose absence the opening of each kind of database reports (rather than making them
// anew, as it silently does for the tables later layouts added): a copy that lacks one is never
// accepted in place of the live file nor as its backup.
//  - invent.mdb: the general inventory's register and designations with the lists an item
//    refers to that the opening checks and every layout has held: lignes, designat, origine,
//    Affect, sortie, fournisseurs. Not required: etats (the opening never checks it), classes
//    and the library's lists that the file only carries (Salles, Auteurs, Themes, Editeurs,
//    Collections, Langues, cond_pret), the report tables textes, Tempon1, Tempon2, and the
//    tables of later layouts (clas_des, s_Cla_Des, desi_per, Famille, Permanent, utilisateurs,
//    ParaPerm), which the opening makes when missing.
//  - Perm<year>.MDB: those and Permanent and desi_per, which its opening reads.
//  - Redoreve.mdb: livre, inscri, abonne, pret, and the tables without which its opening
//    refuses the file (Auteurs, Themes, Editeurs, Collections, Langues, cond_pret, textes,
//    Tempon1, Tempon2, Sortie); not Classes or Tempon3, which the opening adds.
QStringList requiredTablesMain();
QStringList requiredTablesYearly();
QStringList requiredTablesLibrary();

}  // namespace common
