/*
 * Binds each window name the shell opens by to a function that shows the matching books, loans or
 * stats window. The shell reaches those windows only through these names.
 */
#include "library/shell/wiring.h"

#include "library/books/books.h"
#include "library/loans/subscriber_register_window.h"
#include "library/shell/main_window.h"
#include "library/stats/stats.h"

#include <QApplication>

namespace lib {

void installProgramWindows()
{
    // Each lambda reads the active window when it runs, not when it is registered, so the window
    // that opens is parented to whatever window is in front at that moment.
    registerWindow(QStringLiteral("J_livres"), [] { showBookRegister(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("edit_fich"), [] { showBookCards(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("J_abon"), [] { showSubscriberRegister(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("Reintegr"), [] { showReadmission(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("retard"), [] { showOverdueLoans(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("statis1"), [] { showSubscriberLoans(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("statis"), [] { showTitleBorrowers(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("F_Rapp"), [] { showActivityReport(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("F_Rapp2"), [] { showMonthlyReport(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("Fnombres"), [] { showGeneralNumbers(QApplication::activeWindow()); });
}

}  // namespace lib
