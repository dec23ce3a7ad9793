// F_Rapp: the activity report over a period, over ActivityReport.
#pragma once

#include "library/stats/activity.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace lib::stats {

// The F_Rapp window owns one ActivityReport and the widgets that show it. The accessors hand out
// its report and controls so they can be driven from outside the window.
class F_Rapp : public ui::Window {
    Q_OBJECT
public:
    explicit F_Rapp(QWidget* parent = nullptr);
    void load(const QDate& today = QDate::currentDate());  // Form_Load

    void cmdExecuter();      // Image1(0)
    void cmdFermer();        // Image1(1)
    void cmdAutreChoix();    // Image2(0)
    void cmdImprimer();      // Image2(1)

    ActivityReport& report() { return report_; }
    // i must be 0 for the first date or 1 for the last.
    ui::DateBox* date(int i) const { return dates_[i]; }
    QCheckBox* autresCriteres() const { return check_; }
    // i runs from 0 to 2: Genre, Langue, Classes.
    QRadioButton* option(int i) const { return options_[i]; }
    ui::Grid* grid() const { return grid_; }
    // column must be 2 to 9, because entries 0 and 1 are null.
    QLabel* total(int column) const { return totals_[column]; }  // TT(2) to TT(9)
    ui::Panel3D* criteria() const { return criteria_; }
    // The frame holding the options, visible only while the check box is on.
    QWidget* optionsFrame() const { return frame_; }
    ui::Panel3D* breakdownTitle() const { return breakdown_; }
    ui::Panel3D* periodText() const { return period_; }

private:
    void showReport();

    ActivityReport report_;
    ui::DateBox* dates_[2] = {};
    QCheckBox* check_ = nullptr;
    QRadioButton* options_[3] = {};
    ui::Grid* grid_ = nullptr;
    QLabel* totals_[10] = {};
    ui::Panel3D* criteria_ = nullptr;
    QWidget* frame_ = nullptr;
    ui::Panel3D* breakdown_ = nullptr;
    ui::Panel3D* period_ = nullptr;
};

}  // namespace lib::stats
