// The date box of both programs: every box where a day is typed is wired here, once.
//
//  - Ten characters dd/mm/yyyy; the mask (Masque_Date) puts the slash after the day and after
//    the month, and the caret after the trimmed text. Taking the focus selects the whole text.
//  - A key goes through the program's date-key filter, which sees the text a selection leaves
//    (typing over a proposed date starts it again). A slash typed where the box has put one,
//    or would put one, is taken as that slash: "05/10/2026" typed whole gives 05/10/2026.
//  - Backspace types a date shorter than day and month again from its start, so it never
//    sticks on a slash the mask would put back; from 7 characters on it deletes one character.
//  - On leaving, a non-blank text that Controle_Date refuses is refused with "Date incorrecte";
//    the text stays to be corrected and the box takes the focus back. Leaving the window is
//    not leaving the box (the kit's date box says when its check runs).
//  - Since a refused text stays, a command that prints or saves the day of a box takes it
//    through the same check (typed_dates: dayOrBlank, or its own period rules), which refuses
//    with the same message while the box holds no day.
#pragma once

#include "common/texts/entry.h"

#include <QString>

#include <functional>

namespace ui {
class DateBox;
}

namespace common {

// A date-key filter: the text before the key, the key code (changed in place); the final code.
using DateKeyFilter = int (*)(const QString& text, int& key);

struct DateBoxRules {
    DateKeyFilter keys = Filtre_Touche_Date;  // El_tarvel's filter; Sorvane hands its own
    // The check on leaving runs only while this answers true (a period's boxes wait for the
    // last day); always when empty.
    std::function<bool()> checkWhen{};
};

void wireDateBox(ui::DateBox* box, DateBoxRules rules = {});

}  // namespace common
