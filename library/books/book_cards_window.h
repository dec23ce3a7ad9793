// The window edit_fich: the book cards (no menu or window of the program opens it). The list,
// its marks, the filter and the print are BookCards'.
#pragma once

#include "library/books/book_cards.h"
#include "library/books/title_criteria.h"
#include "platform/ui/window.h"

#include <memory>

class QCheckBox;
class QRadioButton;

namespace ui {
class Grid;
class KeyedCombo;
class PictureCommand;
class TextBox;
}  // namespace ui

namespace lib {

class edit_fich : public ui::Window {
    Q_OBJECT
public:
    explicit edit_fich(QWidget* parent = nullptr);
    // The lists, the signatory and every title. False after an engine error (reported).
    bool load();

    BookCards& cards() { return cards_; }
    ui::Grid* grid() const { return grid_; }
    QCheckBox* globalMark() const { return check1_; }
    QRadioButton* typeOption(int i) const { return i == 5 ? fiches_ : liste_; }
    QWidget* filterPanel() const { return panel_; }
    ui::TextBox* titleBox() const { return criteria_->title(); }
    ui::KeyedCombo* authorList() const { return criteria_->authors(); }
    ui::KeyedCombo* themeList() const { return criteria_->themes(); }

    void clickRow(int row);
    void doubleClickRow(int row);  // toggles the row's mark
    void clickGlobalMark();        // Check1, after its state changed
    void cmdQuitter();             // Image2(0)
    // Image2(1): the cards (to PDF when a path is given), or the list headings.
    bool cmdImprimer(const QString& pdfPath = QString());
    void cmdFiltre();              // Image2(2)
    void applyFilter();            // Image1(0)
    void closeFilter();            // Image1(1)

private:
    void chooseRow(int row);

    BookCards cards_;
    ui::Grid* grid_ = nullptr;
    ui::PictureCommand* images_[3] = {};
    QCheckBox* check1_ = nullptr;
    QRadioButton* fiches_ = nullptr;
    QRadioButton* liste_ = nullptr;
    QWidget* panel_ = nullptr;
    std::unique_ptr<TitleCriteria> criteria_;
};

}  // namespace lib
