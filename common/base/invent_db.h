// Opening and closing of the inventory databases and their start-up recordsets.
//
// Contract on reopening: a closed handle takes its recordsets with it. A window that closes
// and reopens Base_Principale or Base_Exercice by itself calls Reouvre_Base_Principale() /
// Reouvre_Base_Exercice() (which reopen the handle and its shared recordsets), or, when it
// reopened the handle itself, Reouvre_Recordsets_Principale() / Reouvre_Recordsets_Exercice()
// before anything else runs. Ouvre_Base_Invent reopens Rs_ParaPerm too. Ecrit_Entete_Textes
// also reopens Rs_Textes lazily when it finds it closed.
#pragma once

#include "common/file_safety/replace_files.h"

#include <QString>

namespace common {

// Opens Base_Principale (program folder's invent.mdb) and Base_Reference (invent00.mdb,
// read-only) with the 21 start-up recordsets, upgrading an older layout on the way. When the
// main or reference database cannot be used it shows the damaged-database message and calls
// Repare_Et_Quitte; returns false then (only reached when the end of the program is a hook),
// true when the repair's fallback put the last good backup in place and reopened the databases.
// A main database that lost a table of requiredTablesMain() (common/file_safety/replace_files.h) is not
// made anew: before anything else the user is told and chooses the last good backup of
// ARCHIVES (then the opening goes on with it), the repair (Repare_Et_Quitte) or to quit.
//
// Neither a file the program may not read or write nor a template that cannot serve leads to
// the repair of a healthy invent.mdb: an unreadable database is reported as a permission
// problem, a missing or damaged invent00.mdb is named as the template, and the program ends.
//
// With OpeningCheck::Quick (the start-up) the main database first passes SQLite's quick check:
// a file that fails is told at once as damaged and offered its last good backup, the repair or
// the end, as for lost tables.
bool Ouvre_Base_Invent(OpeningCheck check = OpeningCheck::Tables);
// Why the template invent00.mdb of the program folder cannot serve (missing, a folder, not
// readable, damaged), as a message naming it; empty when it can.
QString referenceFileProblem();
// Adds desi_per.Unite when missing, then opens Base_Exercice at Chemin_Base_Exercice with
// Rs_Permanent. On failure warns and returns false with Base_Exercice not open. A yearly file
// that lost a table of requiredTablesYearly() is offered its last good backup or the repair,
// or the program goes on without it; with OpeningCheck::Quick (the start-up) so is one that
// fails SQLite's quick check.
bool Ouvre_Base_Exercice(OpeningCheck check = OpeningCheck::Tables);
// Close the handles; errors are ignored, closing what is not open does nothing.
void Ferme_Base_Invent();
void Ferme_Base_Exercice();
// Closes Base_Principale, shows the repair window (hook) and ends the program (hook). Called by
// the openings when a database cannot be used or lost tables and the user asked for the repair.
// Only when the repair could not be made and the user took the last good backup in its place
// does the program go on: the databases are then open again and it returns true.
bool Repare_Et_Quitte();

// Reopens the six used start-up recordsets (Rs_Origine, Rs_Affect, Rs_Textes, Rs_Tempon1,
// Rs_Tempon2, Rs_Designat) and Rs_ParaPerm on the current Base_Principale.
void Reouvre_Recordsets_Principale();
// Closes Base_Principale, opens it again at Chemin_Base and reopens its shared recordsets.
// Throws db::Error when the file cannot be opened.
void Reouvre_Base_Principale();
// Reopens Rs_Permanent on the current Base_Exercice.
void Reouvre_Recordsets_Exercice();
// Closes Base_Exercice, opens it again at Chemin_Base_Exercice and reopens Rs_Permanent.
// Throws db::Error when the file cannot be opened.
void Reouvre_Base_Exercice();

}  // namespace common
