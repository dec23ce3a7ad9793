// The sections window and the sub-sections window (with its section chooser).
#pragma once

#include "inventory/lists/sections.h"
#include "platform/ui/window.h"

class QComboBox;
class QLabel;
namespace ui {
class Frame3D;
class Grid;
class Panel3D;
class TabPanel;
class TextBox;
}  // namespace ui

namespace lists {

// A modal window over one Sections state; its images, grid and boxes call the public command
// methods.
class SectionsWindow : public ui::Window {
    Q_OBJECT
public:
    explicit SectionsWindow(bool sub, QWidget* parent = nullptr);
    // Gives direct access to the state the window shows. A change made through it appears only at
    // the next refresh.
    Sections& list() { return list_; }

    void cmdNew();
    void cmdModify();
    void cmdDelete();
    void cmdQuit();
    void panelOk();
    void panelCancel();
    void openChooser();
    void chooserOk();
    void clickRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    void openPanel(const QString& title);

    // The state is built in the initializer before build runs, because build reads sub() and the
    // member's columns from it.
    Sections list_;
    ui::TabPanel* tab_ = nullptr;
    ui::Panel3D* panel_ = nullptr;
    QLabel* panelTitle_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::TextBox* code_ = nullptr;
    ui::TextBox* french_ = nullptr;
    ui::TextBox* arabic_ = nullptr;
    // Null in the sections window, which has no chooser; refresh checks for null before using it.
    QLabel* sectionLabel_ = nullptr;
    ui::Frame3D* chooser_ = nullptr;
    QComboBox* combo_ = nullptr;
};

}  // namespace lists
