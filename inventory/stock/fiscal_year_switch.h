// Putting another fiscal year in place for the rest of the run (the year chooser's work, without
// its window), as a result the window tells.
//
// Promises:
//  - A chosen year whose file is missing (Missing) or fails its check (Refused: yearFileSound
//    told what is wrong and offered the last good copy or the repair) changes nothing.
//  - Otherwise the year in place is closed, Annee_Exercice, Chemin_Base_Exercice and
//    Dernier_Exercice (1 for the last year of the list, else 0) name the chosen year, and its
//    file is opened (Ouvre_Base_Exercice, which tells why it cannot): Opened.
//  - A chosen file that does not open puts the former year's globals back and opens its file
//    again: NotOpened when it opens, NeitherOpened when it does not either (no yearly database
//    is open then; closedYearRefusal() says so).
#pragma once

#include <QString>

namespace stock {

enum class YearSwitch { Opened, Missing, Refused, NotOpened, NeitherOpened };

struct YearSwitchResult {
    YearSwitch outcome = YearSwitch::Refused;
    int chosen = 0;   // the year asked for
    int inPlace = 0;  // the year in place afterwards (its file open unless NeitherOpened)
    QString file{};   // the chosen year's file
};

YearSwitchResult switchFiscalYear(int year);

}  // namespace stock
