// The inventory by article without its window (Form3): the designations of table designat and,
// for the chosen one, the items in service counted by entry date and assignment name (in the
// interface language), and its print on perma.rpt (French) or perma_a.RPT (Arabic) through
// Tempon2.
#pragma once

#include "common/window_designs/print.h"
#include "inventory/reports/lookups.h"

#include <QStringList>
#include <vector>

namespace reports {

class ArticleInventory {
public:
    // Reads the designations in the table's order, named in the interface language; chooses
    // the first when there is one.
    void load();
    const std::vector<Choice>& designations() const { return designations_; }
    int chosen() const { return chosen_; }
    // Fills the counts of the designation at `index` (none: no row).
    void choose(int index);
    // The filled rows, four cells each: observation (empty), assignment (its first 20
    // characters), number of items, entry date.
    const std::vector<QStringList>& rows() const { return rows_; }

    // Prints the counts as shown in Arabic or French; with no row it says "Liste vid".
    common::PrintOutcome print(bool arabic, const Output& output = {}) const;
    static QString templateName(bool arabic) { return arabic ? QStringLiteral("perma_a.RPT") : QStringLiteral("perma.rpt"); }

private:
    std::vector<Choice> designations_;
    int chosen_ = -1;
    std::vector<QStringList> rows_;
};

}  // namespace reports
