// The window rech_abon: the subscriber chooser under Choix_Modal (subscriber_chooser.h says how a
// window calls it). The list and the choice are SubscriberChooser's.
#pragma once

#include "library/loans/subscriber_chooser.h"
#include "platform/ui/window.h"

namespace ui {
class Grid;
class HintLabel;
class PictureCommand;
class TextBox;
}  // namespace ui

namespace lib {

class rech_abon : public ui::Window {
    Q_OBJECT
public:
    explicit rech_abon(QWidget* parent = nullptr);
    // Every subscriber not removed.
    void load();

    SubscriberChooser& chooser() { return chooser_; }
    ui::Grid* grid() const { return grid_; }
    ui::PictureCommand* command(int i) const { return commands_[i]; }  // Image1(0..2)
    QWidget* criteriaPanel() const { return panel_; }
    ui::TextBox* partBox(int i) const { return parts_[i]; }  // Text1(0), Text1(1)

    // A click on a data row (0 the first under the heading).
    void clickRow(int row);
    void cmdAutreCritere();  // Image1(0)
    void cmdSelection();     // Image1(1), double-click
    void cmdAnnuler();       // Image1(2)
    void cmdRechercher();    // Image2(0)
    void closeCriteria();    // Image2(1)

private:
    void showRows();

    SubscriberChooser chooser_;
    ui::Grid* grid_ = nullptr;
    ui::HintLabel* hint_ = nullptr;
    ui::PictureCommand* commands_[3] = {};
    QWidget* panel_ = nullptr;
    ui::TextBox* parts_[2] = {};
};

}  // namespace lib
