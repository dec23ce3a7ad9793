// The two-language code list: one table of rows (counter key `num`, a French and an Arabic
// name), listed in a grid, with new, modify and a guarded delete. A member description says
// what each of the eight windows does differently; CodeList holds the list's state and does
// the work on the keyed list, the window only shows it.
#pragma once

#include "common/window_designs/keyed_list.h"
#include "inventory/lists/list_common.h"
#include "inventory/lists/lists.h"

#include <QString>
#include <QStringList>

namespace lists {

// Blanks written around the names in the cells: before the French, after the Arabic.
struct Margins {
    int before = 0;
    int after = 0;
};

struct CodeListMember {
    ListKind kind{};
    // The table with its French and Arabic names (fields 0 and 1), the grid's two columns, the
    // duplicate notice and the deletion guard.
    keyed::Member list{};
    int boxLength = 50;  // designed characters per name box
    int widthTwips = 0, heightTwips = 0;  // window
    Margins loaded{};  // in a row read by the loading
    Margins saved{};   // in a row written by a save
    bool trimCells = true;  // the boxes take the cells trimmed
    QString titleBar{};     // window title (blanks where it is set to blanks)
    QString titleFrench{}, titleArabic{}, subtitle{};
    QString quitArabic{}, modifyArabic{};  // the Arabic captions that differ between members
};

const CodeListMember& codeListMember(ListKind kind);

class CodeList : public ListState {
public:
    enum class Save { Incomplete, Unchanged, Duplicate, Written };

    explicit CodeList(const CodeListMember& member);

    const CodeListMember& member() const { return m_; }
    int boxLength() const { return boxLength_; }

    // Opens the list; an empty table gives new mode with nothing selected.
    void load();

    // A click on a grid row (the blank row of an empty list only blanks the boxes).
    void select(int row) override;

    // The two boxes and the values they received at the last selection.
    QString french, arabic;
    QString frenchRef, arabicRef;

    // Commands: New always opens the entry panel; Modify (startModify) only when the list has
    // rows.
    void startNew();
    // OK of the entry panel (Saisie_Complete, then Enregistre_Fiche); every outcome but
    // Incomplete closes the panel.
    Save save();
    // Delete (Supprime_Fiche).
    Delete remove();

private:
    QStringList cellsOf(const QString& french, const QString& arabic, Margins margins) const;

    const CodeListMember& m_;
    int boxLength_;
};

}  // namespace lists
