/*
 * Each function builds its window on the stack, loads it and shows it modally; the load's result
 * is not checked, so the window shows even after a failed load.
 */
#include "library/books/books.h"

#include "library/books/book_cards_window.h"
#include "library/books/book_register_window.h"

namespace lib {

void showBookRegister(QWidget* parent)
{
    J_livres window(parent);
    window.load();
    window.showModal();
}

void showBookCards(QWidget* parent)
{
    edit_fich window(parent);
    window.load();
    window.showModal();
}

}  // namespace lib
