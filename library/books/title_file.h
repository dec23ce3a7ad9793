// The title window's own work, without a window (livres): the title shown with its references,
// the change test against the values it was shown with, the save through the second handle,
// and the copies with the open loans laid over them and the removal of one copy.
//
// Promises:
//  - A reference that matches no entry shows the entry for none and is set to -1 in the title
//    at once; a title without the reference (-1) shows the entry for none.
//  - The save writes nothing when nothing changed; its checks refuse before anything is written
//    and keep the window; once it has closed the shared handle, every way out reopens the
//    library database (Ouvre_Base_Biblio) before the hand-back is written.
//  - The removal of a copy and the title's new copy count are written in one transaction, and
//    the register's row is handed back with the new count and the author and theme stored in
//    the title, named by their numbers whatever list was read again meanwhile.
//  - The call number of the copies and of their loans, and the card of a borrower, are bound.
#pragma once

#include "library/books/title_entry.h"

#include <vector>

namespace lib {

// One row of the copies grid: a copy, and the open loan laid over it when there is one.
struct CopyRow {
    QString ordre, inscri;        // order number from 1, the copy's inventory number
    QString datePret, carte, nom;  // the loan's date and card, the borrower's name
};

class TitleFile {
public:
    // The title whose Num is handed in Texte_Temp_2; false when no title has it (Texte_Temp_2
    // is then "-1"). Engine errors reach the caller.
    bool load();
    qint64 num() const { return num_; }
    TitleEntry entry;  // as the window shows and the user edits it
    const TitleEntry& shown() const { return initial_; }
    const TitleLists& lists() const { return lists_; }
    QString authorName() const;  // Label1(15): the author stored in the title

    // The copies with their open loans; a title without copies shows none.
    const std::vector<CopyRow>& copies() const { return copies_; }
    // The removal picture shows on a row without loan when the grid has more than one row.
    bool removable(int row) const;

    // After the list editor of kind k: the list again, the entry handed back chosen.
    void reloadList(int kind);
    // Titre_Modifie.
    bool modified() const;
    // Enregistre_Correction.
    SaveOutcome save();

    enum class Removal { Nothing, Refused, Cancelled, Failed, Removed };
    // Supprime_Exemplaire of a row of the copies grid, after its confirmation.
    Removal removeCopy(int row);

private:
    void readCopies();
    void reopen();
    // The name of the reference stored in the title (not of the entry chosen since).
    QString storedName(int kind) const;

    qint64 num_ = 0;
    TitleEntry initial_;
    std::array<qint64, 4> stored_{};  // the references as stored, kNone when none
    TitleLists lists_;
    std::vector<CopyRow> copies_;
};

}  // namespace lib
