// retard: the overdue loans at a date, over OverdueList.
#pragma once

#include "library/stats/overdue.h"
#include "platform/ui/ui.h"

#include <QLabel>
#include <QRadioButton>

namespace lib::stats {

class retard : public ui::Window {
    Q_OBJECT
public:
    explicit retard(QWidget* parent = nullptr);
    // Form_Load: today's list.
    void load(const QDate& today = QDate::currentDate());

    void cmdImprimer();   // Image1(0)
    void cmdAutreDate();  // Image1(1)
    void cmdAccepter();   // Image2(0), Enter in the date box
    void cmdAnnuler();    // Image2(1)

    OverdueList& list() { return list_; }
    ui::Grid* grid() const { return grid_; }
    ui::DateBox* dateBox() const { return date_; }
    QLabel* titre() const { return title_; }
    QRadioButton* option(int i) const { return options_[i]; }
    ui::Panel3D* datePanel() const { return panel_; }
    ui::PictureCommand* image1(int i) const { return commands_[i]; }

private:
    void showList();

    OverdueList list_;
    ui::Grid* grid_ = nullptr;
    QLabel* title_ = nullptr;
    ui::DateBox* date_ = nullptr;
    ui::Panel3D* panel_ = nullptr;
    QRadioButton* options_[2] = {};
    ui::PictureCommand* commands_[3] = {};
};

}  // namespace lib::stats
