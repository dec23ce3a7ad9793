// The library database: its tables as code (for the template Srvane00.mdb and for tests),
// the opening Ouvre_Base_Biblio with its structure checks, and the closing.
//
// Promises:
//  - createLibraryDatabase() writes every table in its column order, the single rows of
//    cond_pret and textes, and the indexes; BeforeUpgrades leaves out what the opening adds
//    (Classes, Tempon3, the added fields of abonne and pret), as older files were.
//  - Ouvre_Base_Biblio() sets Chemin_Base, clears a read-only/hidden/system attribute, brings
//    the structure up to date and opens Base_Principale with the ten start-up recordsets, each
//    on its first row. Each added field is checked on its own and a table's upgrade runs in one
//    transaction, so a file upgraded halfway is finished at its next opening; a file that needs
//    no upgrade is only read. It leaves Tampon_Chaines, Texte_Temp_1 and Texte_Temp_2 untouched.
//  - A database that cannot be used shows "La base de données semble endomagée" and ends the
//    program (common::endProgram); only when a test hooked that end does it return, with false.
//    One that lost tables says which and offers the last backup or the repair first. One the
//    program may not write (the file, or its folder, where the engine makes its journal) is told
//    as such, never as damaged, and the program ends; but for a window's reopening around its
//    own write (Rouvre_Base_Biblio), which goes on reading a database that became read-only.
#pragma once

#include "common/texts/messages.h"
#include "common/file_safety/replace_files.h"
#include "common/base/row_count.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace lib {

inline constexpr const char* kLibraryFile = "Redoreve.mdb";
inline constexpr const char* kLibraryTemplate = "Srvane00.mdb";

enum class LibLayout { Current, BeforeUpgrades };

// Table definitions of the library database, in creation order.
std::vector<db::TableDef> libraryTables(LibLayout layout = LibLayout::Current);
// Creates a new library database file (fails when it exists) with its rows and indexes.
void createLibraryDatabase(const QString& path, LibLayout layout = LibLayout::Current);

// The four structure checks, each on its own short-lived Base_Temp handle, in this order.
void Cree_Classes();
void Ajoute_Champs_Abonne();
void Ajoute_Champs_Pret();
void Cree_Tempon3();

// Opens the library database for the whole program (see above). Returns true when open. A
// database that lacks a table of common::requiredTablesLibrary() (the four of the loans and
// titles, and those the start-up recordsets read) is never opened as it is: the user is told
// which tables, and chooses the last good backup of ARCHIVES (the opening then goes on with
// it), the repair (Repare_Base), or the end of the program. With common::OpeningCheck::Quick
// (the start-up) the file first passes SQLite's quick check, and one that fails (a spoilt page,
// random bytes) is told at once as damaged and offered the same three ways.
bool Ouvre_Base_Biblio(common::OpeningCheck check = common::OpeningCheck::Tables);
// The same opening without any end or question: false, with nothing open, when the database
// cannot be used as it is. The reopening after a swap uses it, so as to put the former file
// back (common::reopenOrPutBack).
bool Essaie_Ouvre_Base_Biblio();
// The reopening around a window's own write (a subscriber, a title, the classes): Base_Temp and
// the library database closed, then opened as Ouvre_Base_Biblio() opens it, but a database the
// program may still read and no longer write is opened all the same and the program goes on:
// the write that needs the right says so (showWriteError).
// False, the program ending as Ouvre_Base_Biblio() ends it, when it cannot be opened at all.
bool Rouvre_Base_Biblio();
// Closes the start-up recordsets and Base_Principale; errors are ignored.
void Ferme_Base_Biblio();

// An engine error met by a write on the library database, under `look`: a right the system
// refuses told as that right, naming the file or its folder (common::accessOfError), with the
// critical icon; any other error as common::showEngineError() shows it.
void showWriteError(const db::Error& e, const common::ErrorLook& look = {});

// The repair the opening offers for a database that lost tables. The repair window stands
// above the windows (the shell installs Repare_Base here); it returns true when the database
// was repaired and reopened. Without one, choosing the repair ends the program.
using RepairDatabase = std::function<bool(const QString& databasePath)>;
void setRepairDatabase(RepairDatabase repair);

// The number of rows a statement counts, on Base_Principale unless said (common/base/row_count.h).
using common::countOf;

// The subscribers and the titles not removed. Engine errors reach the caller.
qint64 abonnesInscrits();
qint64 titresInscrits();

// The loan conditions of the single row of cond_pret, read and written through Rs_Cond_Pret:
// Nbre_jour_P, Nbre_livre_P, Nbre_jour_E, Nbre_Livre_E.
// As texts; empty when the table has no row or cannot be read.
std::array<QString, 4> Lit_Conditions();
// Writes the values into the row (adds it when the table has none). Shows an engine error.
bool Enregistre_Conditions(const std::array<int, 4>& values);

// True when subscribers or loans refer to a class (num_classe other than -1).
bool classesReferencees();
// True when a removed subscriber is kept ("select *  from abonne where suppr = True" finds a
// row): the guard of the re-admission window. Engine errors reach the caller.
bool abonnesRadies();

}  // namespace lib
