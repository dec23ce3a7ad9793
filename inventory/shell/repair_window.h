// Mecano2, the repair window: "Réparer la base" repairs and compacts the main and the yearly
// database (maintenance.h), then the window closes. Reached from the menu (the program goes on)
// or from Repare_Et_Quitte when a database cannot be opened (the program ends afterwards, unless
// the repair could not be made and the user took the last good backup in its place).
#pragma once

#include "inventory/shell/maintenance.h"
#include "platform/ui/window.h"

class QPushButton;

namespace shell {

class Mecano2 : public ui::Window {
    Q_OBJECT
public:
    explicit Mecano2(maint::RepairContext context, QWidget* parent = nullptr);
    void cmdReparer();  // SSCommand2(0): repairs, then the window unloads
    void cmdFermer();   // Image1: unloads without repairing
    QPushButton* reparer() const { return repair_; }
    // After the repair of Repare_Et_Quitte: the program goes on (maint::repairDatabases).
    bool wentOn() const { return wentOn_; }

private:
    maint::RepairContext context_;
    QPushButton* repair_ = nullptr;
    bool wentOn_ = false;
};

// "Réparer la base" of the main window's menu (the level-2 prompt runs before, in the handler).
void showRepair(QWidget* parent);
// Makes Mecano2 the repair window of Repare_Et_Quitte (common/base/hooks.h); shown once at a time.
void installRepairWindow();
// installRepairWindow(), and F_Arch33, F_ecrase, Mecano2, Apropos, Site and Pub_Tav registered
// under their names with the menu handlers (actions.h); they show over the active window.
void installMaintenanceWindows();

}  // namespace shell
