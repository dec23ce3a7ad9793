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
//    transaction, so a file upgraded halfway is finished at its next opening. It leaves
//    Tampon_Chaines, Texte_Temp_1 and Texte_Temp_2 untouched.
//  - A database that cannot be used shows "La base de données semble endomagée" and ends the
//    program (common::endProgram); only when a test hooked that end does it return, with false.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace lib {

inline constexpr const char* kLibraryFile = "Redoreve.mdb";
inline constexpr const char* kLibraryTemplate = "Srvane00.mdb";

enum class LibLayout { Current, BeforeUpgrades };

// Table definitions of the library database, in creation order.
std::vector<db::TableDef> libraryTables(LibLayout layout = LibLayout::Current);
// Creates a new library database file (fails when it exists) with its rows and indexes.
void createLibraryDatabase(const QString& path, LibLayout layout = LibLayout::Current);

// Tables without which the opening ends as damaged (the start-up recordsets need them and the
// upgrades need abonne and pret). Classes and Tempon3 are not among them: the opening adds them.
QStringList requiredLibraryTables();

// The four structure checks, each on its own short-lived Base_Temp handle, in this order.
void Cree_Classes();
void Ajoute_Champs_Abonne();
void Ajoute_Champs_Pret();
void Cree_Tempon3();

// Opens the library database for the whole program (see above). Returns true when open.
bool Ouvre_Base_Biblio();
// Closes the start-up recordsets and Base_Principale; errors are ignored.
void Ferme_Base_Biblio();

}  // namespace lib
