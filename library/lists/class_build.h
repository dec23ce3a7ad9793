// The work of the class initialisation (F_Init): the level captions of each cycle and the
// building of the whole table Classes from counts per level.
//
// Promises: Construit_Classes() reopens the database (Ouvre_Base_Biblio), then deletes every
// class and writes the new ones (Num 1, 2, ... and Ordre = Num, highest level first) in one
// transaction; any failure rolls everything back, shows "Erreur N° ..." (title "DIVAREDAD")
// and no success message.
#pragma once

#include <QStringList>
#include <vector>

namespace lib {

// Level labels of a cycle (0 primary: 5 levels, 1 middle: 4, 2 secondary: 3), index 1..n.
QStringList Libelles_Niveaux(int cycle);
// counts[L] = number of classes of level L (index 0 unused). True when built.
bool Construit_Classes(int cycle, const std::vector<int>& counts);

}  // namespace lib
