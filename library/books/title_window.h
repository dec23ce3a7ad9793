// The window livres: the file of one title, opened by the book register under Echange_Fiche.
// Tab "Correction" shows the title for correction; tab "Détail et Suppressions" its copies with
// the open loans and the removal of one copy. The work is TitleFile's.
#pragma once

#include "library/books/title_file.h"
#include "platform/ui/window.h"

class QLabel;

namespace ui {
class Grid;
class PictureCommand;
class TabPanel;
}  // namespace ui

namespace lib {

class TitleForm;

class livres : public ui::Window {
    Q_OBJECT
public:
    explicit livres(QWidget* parent = nullptr);
    // The title handed in Texte_Temp_2; false when there is none ("-1", the window is not shown)
    // or after an engine error (reported).
    bool load();

    TitleFile& title() { return title_; }
    TitleForm* form() const { return form_; }
    ui::TabPanel* tabs() const { return tabs_; }
    ui::Grid* copiesGrid() const { return grid_; }
    ui::PictureCommand* removal() const { return removal_; }

    void cmdEnregistrer();   // Image2(0)
    void cmdQuitter();       // Image2(1)
    void cmdListe(int kind);  // SSCommand1(k)
    void clickCopy(int row);  // Grid1
    void cmdSupprimer();     // Image4

private:
    void showCopies();

    TitleFile title_;
    TitleForm* form_ = nullptr;
    ui::TabPanel* tabs_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::PictureCommand* removal_ = nullptr;
    QLabel* titre_ = nullptr;
    QLabel* auteur_ = nullptr;
    int current_ = 0;
};

// The register's Modifier: shows livres modally on the title of Texte_Temp_2.
void showTitle(QWidget* parent);

}  // namespace lib
