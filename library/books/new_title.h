// The new-title window's own work, without a window (livres_N): the boxes preset with the next
// inventory number, the four lists, and the save of the title with its copies.
//
// Promises:
//  - Every refusal comes before anything is written and keeps the entry as typed: the boxes
//    required, at least one copy, the volume within the volumes, the dates, the copy numbers
//    n .. n+N-1 whole numbers within 1 .. 32 767 and none held by a copy, the call number held
//    by no copy.
//  - A save that passed its checks closes the library database and reopens it, then writes
//    the title and all its copies in one transaction: an engine error leaves none of them,
//    shows "Erreur n° " with the number and the description, and hands back "-1".
//  - A save hands back the new title's Num with its sign blank in Texte_Temp_2 and the
//    register's row in Tampon_Chaines slots 1 to 5 (Retour_Livre), written after the reopening.
#pragma once

#include "library/books/title_entry.h"

#include <QDate>
#include <optional>

namespace lib {

class NewTitle {
public:
    // Initialise_Saisie and the lists, the next inventory number. Engine errors reach the caller.
    void load(const QDate& today = QDate::currentDate());
    TitleEntry entry;
    const TitleLists& lists() const { return lists_; }
    // After the list editor of kind k: the list again, the entry it handed back in
    // Texte_Temp_2 chosen (the entry for none when it is in no entry or the text is empty).
    void reloadList(int kind);

    // The number proposed: one more than the highest copy; none when that is 32 767.
    static std::optional<int> nextInventoryNumber();

    // Enregistre_Titre.
    SaveOutcome save();

private:
    bool checkNumbers(int& first, int& copies) const;
    TitleLists lists_;
};

}  // namespace lib
