// The window rech_livre: the book chooser under Choix_Modal (book_chooser.h says how a window
// calls it). The candidates and the choice are BookChooser's.
#pragma once

#include "library/books/book_chooser.h"
#include "library/books/title_criteria.h"
#include "platform/ui/window.h"

#include <memory>

class QCheckBox;

namespace ui {
class Grid;
class HintLabel;
class KeyedCombo;
class PictureCommand;
class TextBox;
}  // namespace ui

namespace lib {

class rech_livre : public ui::Window {
    Q_OBJECT
public:
    explicit rech_livre(QWidget* parent = nullptr);
    // The caller's candidates (Texte_Temp_1, Valeurs_Temp_1) and the lists.
    void load();

    BookChooser& chooser() { return chooser_; }
    ui::Grid* grid() const { return grid_; }
    ui::PictureCommand* button(int i) const { return buttons_[i]; }
    QWidget* searchPanel() const { return panel_; }
    QCheckBox* check(int i) const { return criteria_->check(i); }
    ui::TextBox* titleBox() const { return criteria_->title(); }
    ui::KeyedCombo* authorList() const { return criteria_->authors(); }
    ui::KeyedCombo* themeList() const { return criteria_->themes(); }

    void clickRow(int row);
    void cmdAutreCritere();  // SSCommand1(0)
    void cmdSelectionner();  // SSCommand1(1), double-click
    void cmdAnnuler();       // SSCommand1(2)
    void validateSearch();   // Image2(0)
    void cancelSearch();     // Image2(1)

private:
    void showRows();
    void closeSearch();

    BookChooser chooser_;
    ui::Grid* grid_ = nullptr;
    ui::HintLabel* hint_ = nullptr;
    ui::PictureCommand* buttons_[3] = {};
    QWidget* panel_ = nullptr;
    std::unique_ptr<TitleCriteria> criteria_;
    int current_ = 0;
};

}  // namespace lib
