// The statistics and reports of the library as the main window opens them, each modal with
// nothing in or out: the overdue loans (retard), the loans of one subscriber (statis1), the
// borrowers of one title (statis), the activity report (F_Rapp), the monthly report by class
// (F_Rapp2) and the general numbers (Fnombres).
#pragma once

class QWidget;

namespace lib {

void showOverdueLoans(QWidget* parent);
void showSubscriberLoans(QWidget* parent);
void showTitleBorrowers(QWidget* parent);
void showActivityReport(QWidget* parent);
void showMonthlyReport(QWidget* parent);
void showGeneralNumbers(QWidget* parent);

}  // namespace lib
