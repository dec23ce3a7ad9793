#include "library/shell/wiring.h"

#include "library/books/books.h"
#include "library/loans/subscriber_register_window.h"
#include "library/shell/main_window.h"

#include <QApplication>

namespace lib {

void installProgramWindows()
{
    registerWindow(QStringLiteral("J_livres"), [] { showBookRegister(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("edit_fich"), [] { showBookCards(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("J_abon"), [] { showSubscriberRegister(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("Reintegr"), [] { showReadmission(QApplication::activeWindow()); });
}

}  // namespace lib
