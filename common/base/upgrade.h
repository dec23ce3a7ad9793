// Structure checks and upgrades of the inventory databases. Each brings one part of an older
// file to the current layout (common/base/schema.h) and can run any number of times: every table
// or column is created only after a check finds it missing. Failures are reported by message
// ("Erreur N° ", number, line feed, description) and the opening goes on.
#pragma once

namespace common {

// Run by Ouvre_Base_Invent when a start-up recordset's table is missing. Needs Base_Principale
// open; Base_Reference open for the sections, sub-sections and the layout of missing tables.
// Never makes a table of requiredTablesMain() (common/file_safety/replace_files.h): their loss is reported.
void Cree_Tables_Invent();
// Adds utilisateurs.code and utilisateurs.mdp when missing.
void Ajoute_Champs_Utilisateurs();
// Creates the empty table Paraperm (P_INI, P_Decalage) in the file at Chemin_Base.
void Cree_ParaPerm();
// Appends Tempon1.Obs, text(50), when Tempon1 of the file at Chemin_Base has fewer than six fields.
void Ajoute_Obs_Tempon1();
// Appends desi_per.Unite, text(10), when desi_per of Chemin_Base_Exercice has fewer than five fields.
void Ajoute_Unite_Desi_Per();

}  // namespace common
