// F_Rapp2: the monthly report by class, over MonthlyReport.
#pragma once

#include "library/stats/monthly.h"
#include "platform/ui/ui.h"

#include <QLabel>
#include <QListWidget>

namespace lib::stats {

class F_Rapp2 : public ui::Window {
    Q_OBJECT
public:
    explicit F_Rapp2(QWidget* parent = nullptr);
    // today defaults to the current date, and a caller may load the report as of another day.
    void load(const QDate& today = QDate::currentDate());  // Form_Load

    void cmdCalculer();    // Image1(0), a double-click on a month
    void cmdFermer();      // Image1(1)
    void cmdAutreChoix();  // Image2(0)
    void cmdImprimer();    // Image2(1)

    // report_ is held by value, so the reference from report() lives as long as the window.
    MonthlyReport& report() { return report_; }
    QListWidget* months() const { return months_; }
    ui::TextBox* year() const { return year_; }
    // i must be 0 to 3, because free_ holds four boxes and the index is not checked.
    ui::TextBox* freeLine(int i) const { return free_[i]; }
    ui::Grid* grid() const { return grid_; }
    // column must be 0 to 6 to stay inside totals_, since the index is not checked.
    QLabel* total(int column) const { return totals_[column]; }  // TT(2) to TT(6)
    QLabel* teachers() const { return teachers_; }
    ui::Panel3D* choice() const { return choice_; }
    ui::Panel3D* periodText() const { return period_; }
    QLabel* schoolYear() const { return schoolYear_; }

private:
    void showReport();

    MonthlyReport report_;
    QListWidget* months_ = nullptr;
    ui::TextBox* year_ = nullptr;
    // Every control pointer starts null, and the accessors return them as they are.
    ui::TextBox* free_[4] = {};
    ui::Grid* grid_ = nullptr;
    QLabel* totals_[7] = {};
    QLabel* teachers_ = nullptr;
    QLabel* schoolYear_ = nullptr;
    ui::Panel3D* choice_ = nullptr;
    ui::Panel3D* period_ = nullptr;
};

}  // namespace lib::stats
