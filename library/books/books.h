// The windows of the books as the rest of the program opens them.
#pragma once

class QWidget;

namespace lib {

// J_livres, from the main window's "&Livres" and its toolbar icon: modal, nothing in or out.
void showBookRegister(QWidget* parent);
// edit_fich: the book cards (no menu opens it; it is registered with the others).
void showBookCards(QWidget* parent);

}  // namespace lib
