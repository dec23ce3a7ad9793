// Program-wide state shared by both programs for the whole run, and the types windows
// hand values through. One namespace, one header.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <cstdint>

namespace globals {

// ---- language, identity, settings ----
// Arrays indexed from 1 as the programs count (element 0 unused).

// 1 = Arabic, -1 = French.
extern int16_t Langue_Courante;

// One 84-byte record of trvl_crp.CFG: 42 little-endian 16-bit elements (e[0] is element 1).
struct Enreg_Cfg {
    std::array<int16_t, 42> e{};
};
// One 86-byte record of PRM_klvn.CFG: 43 elements.
struct Enreg_Prm {
    std::array<int16_t, 43> e{};
};
extern Enreg_Cfg Tampon_Cfg;                 // record buffer of the settings file
extern std::array<Enreg_Cfg, 5> Bloc_Cfg;     // records 1, 2 and 4 as read at start-up
extern QString Chemin_Cfg;                   // path of trvl_crp.CFG; empty in the alternative mode

// Identite_Etablissement: fixed-width texts padded with blanks (widths in the comments).
extern QString Nom_Etab_F, Champ2_F, Ligne2_Etab_F, Wilaya_F;  // 40, 30, 20, 20
extern QString Champ5_F, Champ6_F, Champ7_F, Champ8_F;         // 30, 38, 38, 38
extern QString Nom_Etab_A, Champ2_A, Ligne2_Etab_A, Wilaya_A;  // 40, 30, 20, 20
extern QString Champ5_A, Champ6_A, Champ7_A, Champ8_A;         // 30, 38, 38, 38

extern std::array<QString, 17> Tampon_Chaines;  // 1..16, each 40 characters
extern int16_t Mode_Alger;                      // 1 when the wilaya is ALGER
extern int16_t Region_Alger;                    // 1 Est, 2 Ouest, 3 Centre
extern int16_t Etat_Clavier;                    // keyboard toggle state, 1 or -1

extern std::array<QString, 13> Mois_F;  // 1..12, each 20 characters
extern std::array<QString, 13> Mois_A;

// Montant_Lettres: the last amount in words, lines of 68 characters.
extern std::array<QString, 6> Lignes_Montant;  // 1..5
extern int16_t Nb_Lignes_Montant;

// ---- databases and paths ----
// The workspace every database is opened in, and the open handles. A closed handle takes every
// recordset opened on it with it: after a bare reopen of Base_Principale or Base_Exercice call
// common::Reouvre_Recordsets_Principale() / common::Reouvre_Recordsets_Exercice()
// (common/base/invent_db.h), or reopen through common::Reouvre_Base_Principale() /
// common::Reouvre_Base_Exercice(), which do both.
extern db::Workspace Espace_Travail;
extern db::Database Base_Principale;  // invent.mdb (inventory) or Redoreve.mdb (library)
extern db::Database Base_Reference;   // invent00.mdb, opened read-only, never written
extern db::Database Base_Exercice;    // Perm<year>.MDB of the fiscal year in use
extern db::Database Base_Temp;        // short-lived second handle of the structure checks

// Start-up recordsets of Base_Principale, in the order the opening opens them. Only Rs_Origine,
// Rs_Affect, Rs_Textes, Rs_Tempon1, Rs_Tempon2 and Rs_Designat are used afterwards; the others
// only prove that their table exists. The library program keeps its own start-up recordsets in
// the same globals (Rs_Sortie, Rs_Textes, Rs_Tempon1, Rs_Tempon2, Rs_Auteurs, ..., Rs_Cond_Pret).
extern db::Recordset Rs_Lignes, Rs_Origine, Rs_Affect, Rs_Sortie, Rs_Salles, Rs_Textes,
    Rs_Tempon1, Rs_Tempon2, Rs_Auteurs, Rs_Themes, Rs_Editeurs, Rs_Collections, Rs_Langues,
    Rs_Cond_Pret, Rs_Classes, Rs_Fournisseurs, Rs_Clas_Des, Rs_S_Cla_Des, Rs_Desi_Per,
    Rs_Designat, Rs_Utilisateurs;
extern db::Recordset Rs_ParaPerm;   // "select * from ParaPerm" on Base_Principale
extern db::Recordset Rs_Permanent;  // table Permanent of Base_Exercice (opening check only)

extern QString Chemin_Base;            // program folder + "\invent.mdb" (library: Redoreve.mdb)
extern QString Chemin_Base_Reference;  // program folder + "\invent00.mdb"
extern QString Chemin_Base_Exercice;   // program folder + "\Perm" + year + ".MDB"
extern QString Repertoire_Windows;     // the system folder standing for the Windows directory

// ---- fiscal year and school year ----
extern std::int16_t Exercice_Initial;   // ParaPerm.P_INI
extern std::int16_t Decalage_Exercice;  // ParaPerm.P_Decalage: year closings done
extern std::int16_t Annee_Exercice;     // fiscal year of the yearly file in use
extern std::int16_t Dernier_Exercice;   // 1 when the file in use is the last year's, else 0

// The 4-byte record of Annee_Scolaire.INI.
struct Enreg_Annee_Scolaire {
    std::int16_t Annee_Debut = 0;
    std::int16_t Decalage_Annee = 0;
};
extern std::int16_t Annee_Debut;
extern std::int16_t Decalage_Annee;
extern std::int16_t Annee_Scolaire;  // first year Y of the school year Y/Y+1

// ---- values handed between windows ----
// Mode in / result out of a modal window. Inventory results: 0 refused, 1 confirmed,
// 3 year-loss warning, 8 wrong password, -1 missing file or no printer.
extern std::int16_t Mode_Dialogue;
// Values carried in Mode_Dialogue by the windows that take a mode.
namespace Mode_Archive { constexpr std::int16_t Archiver = 0, Importer = 1; }
namespace Mode_Ecrasement { constexpr std::int16_t Import = 0, Perte_Exercice = 3; }
namespace Genre_Liste { constexpr std::int16_t Editeurs = 0, Collections = 1, Themes = 2, Auteurs = 3; }

extern std::int32_t Num_Choisi;  // key of the row chosen in a list
extern QString Texte_Sql;        // the statement being built
extern QString Texte_Temp_1;     // scratch texts and hand-overs (Echange_Fiche, Fournisseur_Choisi,
extern QString Texte_Temp_2;     // the list editor's result, the book chooser's statement)
// The values bound into the `?` of the statement handed over in Texte_Temp_1 (the book
// chooser's candidates), typed as the database layer binds them; empty for a statement
// without values. Set with Texte_Temp_1, after the caller's last reopening of the database.
extern QVariantList Valeurs_Temp_1;
// Fournisseur_Choisi: the supplier's num handed to the situation window (also in Texte_Temp_2
// as text, with the heading in Texte_Temp_1).
extern std::int32_t Fournisseur_Choisi;
// Liste_Annexe: 1 while a reference list is shown as an annex of an entry window, else 0.
extern std::int16_t Liste_Annexe;
// Choix_Modal: a chooser returns the chosen key with Choix_Recherche 1, or -1 when cancelled.
extern QString Cote_Choisie;
extern QString Carte_Choisie;
extern std::int16_t Choix_Recherche;

extern const QString Date_Revision;  // "02/03/2024"

// ---- screen ----
extern int32_t Largeur_Ecran_Origine;  // screen size found at start-up, pixels
extern int32_t Hauteur_Ecran_Origine;
extern int16_t Resolution_Changee;     // 0 while the start-up size is in force, -1 once changed

}  // namespace globals
