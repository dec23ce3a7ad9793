// The two-language code list: one table of rows (counter key `num`, a French and an Arabic
// name), listed in a grid, with new, modify and a guarded delete. A member description says
// what each of the eight windows does differently; CodeList holds the list's state and does
// the work, the window only shows it.
#pragma once

#include "inventory/lists/list_common.h"
#include "inventory/lists/lists.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lists {

struct CodeListMember {
    ListKind kind;
    Base base;
    QString table, frenchField, arabicField;
    int boxLength;                // designed characters per name box
    int widthTwips, heightTwips;  // window
    int column0, column1;         // twips
    int loadBefore, loadAfter;    // blanks before the French / after the Arabic name at loading
    int saveBefore, saveAfter;    // the same in a row written by a save
    bool trimCells;               // the boxes take the cells trimmed
    bool selectNewRow;            // a new row becomes the selected row
    QString titleBar;             // window title (blanks where it is set to blanks)
    QString titleFrench, titleArabic, subtitle;
    QString quitArabic, modifyArabic;  // the Arabic captions that differ between members
    QString duplicateText;
    Guard guard;
};

const CodeListMember& codeListMember(ListKind kind);

class CodeList {
public:
    enum class Save { Incomplete, Unchanged, Duplicate, Written };
    enum class Delete { Nothing, Refused, NotConfirmed, Deleted };

    explicit CodeList(const CodeListMember& member);

    const CodeListMember& member() const { return m_; }
    int boxLength() const { return boxLength_; }

    // Opens the list; an empty table gives new mode with nothing selected.
    void load();

    // Records shown (0 for an empty list: the grid then shows one blank row).
    int count() const { return int(rows_.size()); }
    QStringList cells(int row) const;  // the cells as shown, margins included
    qint64 key(int row) const { return rows_[size_t(row)].key; }

    int selectedRow() const { return selected_; }
    int currentRow() const { return current_; }
    bool newMode() const { return newMode_; }

    // A click on a grid row (the blank row of an empty list only blanks the boxes).
    void select(int row);

    // The two boxes and the values they received at the last selection.
    QString french, arabic;
    QString frenchRef, arabicRef;

    // Commands: New always opens the entry panel; Modify only when the list has rows.
    void startNew();
    bool startModify();
    // OK of the entry panel (Saisie_Complete, then Enregistre_Fiche); every outcome but
    // Incomplete closes the panel.
    Save save();
    // Delete (Supprime_Fiche).
    Delete remove();

private:
    struct Row {
        qint64 key;
        QString french, arabic;  // as stored
        bool loaded;             // margins of the loading, else of a save
    };
    bool complete() const;
    bool duplicate(bool skipSelected) const;
    bool position(qint64 key);

    const CodeListMember& m_;
    int boxLength_;
    db::Recordset rs_;
    std::vector<Row> rows_;
    int selected_ = 0;
    int current_ = 0;
    bool newMode_ = false;
};

}  // namespace lists
