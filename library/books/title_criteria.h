// The title, author and theme criteria of the book windows (the register's "Divers" page, the
// chooser's search panel, the cards' filter panel): a title box, an author list and a theme
// list, one under the other, each beside its caption. The windows differ only by the look
// below; the criteria they apply stay theirs.
#pragma once

#include "library/books/name_lists.h"

#include <QString>
#include <optional>

class QCheckBox;
class QWidget;

namespace ui {
class KeyedCombo;
class TextBox;
}  // namespace ui

namespace lib {

struct TitleCriteriaLook {
    // Check boxes that show their input (hidden until checked), or plain labels.
    bool checks = true;
    QString captionBase;  // SSCheck1 or Label3, indices 0 to 2
    QString titleName;    // the title box
    int captionLeft = 0, captionTop = 0, captionWidth = 0, captionHeight = 330;
    int inputLeft = 0, inputTop = 0, inputWidth = 0;  // twips; rows 420 twips apart
    bool rightToLeftLists = false;  // the author and theme lists written right to left
};

class TitleCriteria {
public:
    // Builds the captions and inputs on parent.
    TitleCriteria(QWidget* parent, const TitleCriteriaLook& look);

    QCheckBox* check(int i) const { return checks_[i]; }  // null with labels
    ui::TextBox* title() const { return title_; }
    ui::KeyedCombo* authors() const { return authors_; }
    ui::KeyedCombo* themes() const { return themes_; }
    // The lists filled from the names read at the window's load, nothing chosen.
    void fill(const RefNames& authors, const RefNames& themes);
    std::optional<qint64> author() const;
    std::optional<qint64> theme() const;

private:
    QCheckBox* checks_[3] = {};
    ui::TextBox* title_ = nullptr;
    ui::KeyedCombo* authors_ = nullptr;
    ui::KeyedCombo* themes_ = nullptr;
};

}  // namespace lib
