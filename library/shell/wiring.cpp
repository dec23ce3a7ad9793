#include "library/shell/wiring.h"

#include "library/books/books.h"
#include "library/shell/main_window.h"

#include <QApplication>

namespace lib {

void installProgramWindows()
{
    registerWindow(QStringLiteral("J_livres"), [] { showBookRegister(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("edit_fich"), [] { showBookCards(QApplication::activeWindow()); });
}

}  // namespace lib
