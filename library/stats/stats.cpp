/*
 * Opens each statistics window as a local on the stack, loads it where it has a load step and runs
 * it modally. Each function returns only once its window is closed.
 */
#include "library/stats/stats.h"

#include "library/stats/activity_window.h"
#include "library/stats/loan_statement_window.h"
#include "library/stats/monthly_window.h"
#include "library/stats/numbers.h"
#include "library/stats/overdue_window.h"

namespace lib {

void showOverdueLoans(QWidget* parent)
{
    stats::retard w(parent);
    w.load();
    w.showModal();
}

void showSubscriberLoans(QWidget* parent)
{
    stats::LoanStatementWindow w(stats::Member::Subscriber, parent);
    w.load();
    w.showModal();
}

void showTitleBorrowers(QWidget* parent)
{
    stats::LoanStatementWindow w(stats::Member::Title, parent);
    w.load();
    w.showModal();
}

void showActivityReport(QWidget* parent)
{
    stats::F_Rapp w(parent);
    w.load();
    w.showModal();
}

void showMonthlyReport(QWidget* parent)
{
    stats::F_Rapp2 w(parent);
    w.load();
    w.showModal();
}

void showGeneralNumbers(QWidget* parent)
{
    // There is no load step here: the card counts its numbers in its constructor.
    stats::Fnombres w(parent);
    w.showModal();
}

}  // namespace lib
