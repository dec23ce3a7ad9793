// The inventory by assignment (window inv_salF, modal): one assignment chosen in the list, its
// recap and detail on two tabs, printed in Arabic or French with a typed date.
#pragma once

#include "inventory/reports/assignment.h"
#include "inventory/reports/sheet_window.h"

namespace ui {
class KeyedCombo;
}

namespace reports {

class inv_salF : public SheetWindow {
    Q_OBJECT
public:
    explicit inv_salF(QWidget* parent = nullptr);

    AssignmentInventory& inventory() { return inventory_; }
    ui::KeyedCombo* assignments() const { return combo_; }
    // Fills the assignment list (only the window's load calls it).
    void initialise();
    // The assignment chosen in the list (Click of Combo1).
    void chooseAssignment(int index);

protected:
    const SheetSource& sheets() const override { return inventory_; }

private:
    AssignmentInventory inventory_;
    ui::KeyedCombo* combo_ = nullptr;
};

}  // namespace reports
