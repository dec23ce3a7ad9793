// The inventory by assignment without its window (inv_salF): the assignments of table Affect,
// the recap (items in service of the chosen assignment counted by French designation and state
// names) and the detail (one row per item, names in the interface language), and their print.
#pragma once

#include "inventory/reports/lookups.h"
#include "inventory/reports/sheet.h"

#include <vector>

namespace reports {

class AssignmentInventory : public SheetSource {
public:
    // Reads the assignments in the table's order, named in the interface language. Nothing is
    // chosen yet.
    void load();
    const std::vector<Choice>& assignments() const { return assignments_; }

    // Fills both sheets for the assignment at `index` of the list (none: both empty).
    void choose(int index);
    int chosen() const { return chosen_; }
    // The data rows of a sheet (the window shows them under its row of dashes).
    const std::vector<SheetRow>& rows(Sheet sheet) const override { return sheet == Sheet::Recap ? recap_ : detail_; }

    // Prints a sheet in Arabic or French with the date box's text. A sheet without rows
    // prints nothing and says nothing (Refused).
    common::PrintOutcome print(Sheet sheet, bool arabic, const QString& date, const Output& output = {}) const override;

private:
    void fillRecap(qint64 key);
    void fillDetail(qint64 key);

    std::vector<Choice> assignments_;
    int chosen_ = -1;
    std::vector<SheetRow> recap_, detail_;
};

}  // namespace reports
