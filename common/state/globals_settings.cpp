// Definitions of the language, identity, settings and screen globals.
#include "common/state/globals.h"

namespace globals {

// Starts at 1, Arabic in the header's coding, where -1 means French.
int16_t Langue_Courante = 1;

Enreg_Cfg Tampon_Cfg;
std::array<Enreg_Cfg, 5> Bloc_Cfg;
QString Chemin_Cfg;

QString Nom_Etab_F, Champ2_F, Ligne2_Etab_F, Wilaya_F;
QString Champ5_F, Champ6_F, Champ7_F, Champ8_F;
QString Nom_Etab_A, Champ2_A, Ligne2_Etab_A, Wilaya_A;
QString Champ5_A, Champ6_A, Champ7_A, Champ8_A;

// Each array is one longer than its highest index, so element 0 stays unused.
std::array<QString, 17> Tampon_Chaines;
int16_t Mode_Alger = 0;
int16_t Region_Alger = 1;
// Starts at 1, one of the toggle's two values, the other being -1.
int16_t Etat_Clavier = 1;

std::array<QString, 13> Mois_F;
std::array<QString, 13> Mois_A;

std::array<QString, 6> Lignes_Montant;
int16_t Nb_Lignes_Montant = 0;

int32_t Largeur_Ecran_Origine = 0;
int32_t Hauteur_Ecran_Origine = 0;
// 0 means the screen size found at start-up is still in force.
int16_t Resolution_Changee = 0;

}  // namespace globals
