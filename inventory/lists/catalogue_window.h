// The catalogue window (designations of the general inventory, consumable products).
#pragma once

#include "inventory/lists/catalogue.h"
#include "platform/ui/window.h"

class QComboBox;
class QLabel;
namespace ui {
class Grid;
class Panel3D;
class TextBox;
}  // namespace ui

namespace lists {

// A window over a Catalogue built from a CatalogueMember; its public cmd, panel, filter and
// clickRow methods are the entry points that commands call, and list() exposes the list state.
class CatalogueWindow : public ui::Window {
    Q_OBJECT
public:
    CatalogueWindow(const CatalogueMember& member, QWidget* parent = nullptr);
    Catalogue& list() { return list_; }

    void cmdNew();
    void cmdModify();
    void cmdDelete();
    void cmdFilter();
    void cmdQuit();
    void panelOk();
    void panelCancel();
    void filterApply();
    void filterCancel();
    void clickRow(int row);

protected:
    // Overrides Qt's event filter hook for the objects this window watches.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    void toBoxes();
    void fromBoxes();

    // Held by value, so the list state lives and dies with the window.
    Catalogue list_;
    // Widget pointers stay null until they are assigned.
    ui::Panel3D* listPanel_ = nullptr;
    ui::Panel3D* entryPanel_ = nullptr;
    ui::Panel3D* filterPanel_ = nullptr;
    QLabel* panelTitle_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::TextBox* french_ = nullptr;
    ui::TextBox* arabic_ = nullptr;
    ui::TextBox* unit_ = nullptr;
    ui::TextBox* prefix_ = nullptr;
    QComboBox* parentCombo_ = nullptr;
    QComboBox* filterCombo_ = nullptr;
};

}  // namespace lists
