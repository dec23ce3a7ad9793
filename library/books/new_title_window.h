// The window livres_N: a new title with its copies, opened by the book register under
// Echange_Fiche. Its state and its save are NewTitle's; the window shows the form.
#pragma once

#include "library/books/new_title.h"
#include "platform/ui/window.h"

class QLabel;

namespace lib {

class TitleForm;

class livres_N : public ui::Window {
    Q_OBJECT
public:
    explicit livres_N(QWidget* parent = nullptr);
    // The loading: lists, boxes preset. False after an engine error (reported).
    bool load();

    NewTitle& title() { return title_; }
    TitleForm* form() const { return form_; }
    // Image2(0): the save; the window closes unless a check refused it.
    void cmdEnregistrer();
    // Image2(1): nothing saved, "-1".
    void cmdQuitter();
    // SSCommand1(k): the list editor, then the list again.
    void cmdListe(int kind);

private:
    NewTitle title_;
    TitleForm* form_ = nullptr;
};

// The register's Nouveau: shows livres_N modally (Texte_Temp_2 is "-1" when nothing was saved).
void showNewTitle(QWidget* parent);

}  // namespace lib
