// Program-wide state of the library program alone. What both programs share, the library's
// start-up recordsets (Rs_Sortie ... Rs_Cond_Pret), Genre_Liste and the chooser results
// (Choix_Recherche, Cote_Choisie, Carte_Choisie) included, lives in common/state/globals.h.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <cstdint>

namespace lib {

// Subscribers ("select * from abonne "), opened afresh by the subscriber entry windows.
extern db::Recordset Rs_Abonne;

// Table of a list kind of the list editor F_2 (Genre_Liste): its French name is field 1,
// its Arabic name field 2. Empty for an unknown kind.
QString tableListe(int16_t genre);

// Echange_Fiche: number of Tampon_Chaines slots an entry window hands back to its register.
inline constexpr int Retour_Livre = 5;   // call number, title, author, theme, copies
inline constexpr int Retour_Abonne = 6;  // card, surname, first name, birth date, kind, class/address

}  // namespace lib
