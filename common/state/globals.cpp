// Definitions of the program-wide databases, paths, fiscal-year state and hand-over values.
#include "common/state/globals.h"

namespace globals {

db::Workspace Espace_Travail;
db::Database Base_Principale;
db::Database Base_Reference;
db::Database Base_Exercice;
db::Database Base_Temp;

db::Recordset Rs_Lignes, Rs_Origine, Rs_Affect, Rs_Sortie, Rs_Salles, Rs_Textes, Rs_Tempon1,
    Rs_Tempon2, Rs_Auteurs, Rs_Themes, Rs_Editeurs, Rs_Collections, Rs_Langues, Rs_Cond_Pret,
    Rs_Classes, Rs_Fournisseurs, Rs_Clas_Des, Rs_S_Cla_Des, Rs_Desi_Per, Rs_Designat,
    Rs_Utilisateurs;
db::Recordset Rs_ParaPerm;
db::Recordset Rs_Permanent;

QString Chemin_Base;
QString Chemin_Base_Reference;
QString Chemin_Base_Exercice;
QString Repertoire_Windows;

std::int16_t Exercice_Initial = 0;
std::int16_t Decalage_Exercice = 0;
std::int16_t Annee_Exercice = 0;
// Every other fiscal value starts at 0, but Dernier_Exercice starts at 1. Until it is set to 0,
// the yearly file in use counts as the last year's.
std::int16_t Dernier_Exercice = 1;

std::int16_t Annee_Debut = 0;
std::int16_t Decalage_Annee = 0;
std::int16_t Annee_Scolaire = 0;

std::int16_t Mode_Dialogue = 0;
std::int32_t Num_Choisi = 0;
QString Texte_Sql;
QString Texte_Temp_1;
// Starts empty, so a statement handed over in Texte_Temp_1 before any values are set binds
// nothing.
QVariantList Valeurs_Temp_1;
QString Texte_Temp_2;
std::int32_t Fournisseur_Choisi = -1;
std::int16_t Liste_Annexe = 0;
QString Cote_Choisie;
QString Carte_Choisie;
std::int16_t Choix_Recherche = 0;

// A constant text set here, not computed at run time. The header's comment repeats it, so both
// must change together.
const QString Date_Revision = QStringLiteral("02/03/2024");

}  // namespace globals
