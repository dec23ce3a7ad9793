// The inventory by section and sub-section (window form3b, modeless, once): a section and one
// of its sub-sections chosen in two lists, the recap and the detail of the sub-section on two
// tabs, printed in Arabic or French with a typed date.
#pragma once

#include "inventory/reports/section.h"
#include "inventory/reports/sheet_window.h"

namespace ui {
class KeyedCombo;
}

namespace reports {

class form3b : public SheetWindow {
    Q_OBJECT
public:
    explicit form3b(QWidget* parent = nullptr);

    SectionInventory& inventory() { return inventory_; }
    ui::KeyedCombo* sections() const { return sections_; }
    ui::KeyedCombo* subSections() const { return subSections_; }

    // Reloads the sections and chooses the first (Initialise_Les_Combo_1).
    void Initialise_Les_Combo_1();
    // Reloads the sub-sections of the chosen section and chooses the first (the grids follow).
    void Initialise_Les_Combo_2();
    // A section chosen in Combo1 (then Initialise_Les_Combo_2).
    void chooseSection(int index);
    // A sub-section chosen from the list of Combo2; -1 for text typed into it.
    void chooseSubSection(int index);

protected:
    const SheetSource& sheets() const override { return inventory_; }

private:
    void fillSubSections();

    SectionInventory inventory_;
    ui::KeyedCombo* sections_ = nullptr;
    ui::KeyedCombo* subSections_ = nullptr;
};

}  // namespace reports
