// The window of the two-language code lists (one class for the eight members).
#pragma once

#include "inventory/lists/code_list.h"
#include "platform/ui/window.h"

namespace ui {
class Grid;
class Panel3D;
class PictureCommand;
class TextBox;
}  // namespace ui
class QLabel;

namespace lists {

class CodeListWindow : public ui::Window {
    Q_OBJECT
public:
    CodeListWindow(const CodeListMember& member, QWidget* parent = nullptr);
    CodeList& list() { return list_; }

    // Commands as the images and captions run them (tests call them too).
    void cmdNew();
    void cmdModify();
    void cmdDelete();
    void cmdQuit();
    void panelOk();
    void panelCancel();
    void clickRow(int row);

private:
    void build();
    void refresh();
    void showPanel(const QString& title);
    void hidePanel();

    CodeList list_;
    ui::Panel3D* listPanel_ = nullptr;
    ui::Panel3D* entryPanel_ = nullptr;
    ui::Panel3D* titlePanel_ = nullptr;
    QLabel* panelTitle_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::TextBox* french_ = nullptr;
    ui::TextBox* arabic_ = nullptr;
    ui::PictureCommand* commands_[4] = {};
};

}  // namespace lists
