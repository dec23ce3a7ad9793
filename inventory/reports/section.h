// The inventory by section and sub-section without its window (form3b): the sections of
// clas_des, the sub-sections of the chosen section, the recap (items in service of the chosen
// sub-section counted by French designation and state names) and the detail (one row per item,
// French designation), and their print.
//
// Printing needs a sub-section chosen from the list: after a section without sub-sections
// (both sheets emptied) or while the box holds typed text, a print does nothing.
#pragma once

#include "inventory/reports/lookups.h"
#include "inventory/reports/sheet.h"

#include <vector>

namespace reports {

class SectionInventory : public SheetSource {
public:
    // Reads the sections and chooses the first, which chooses its first sub-section.
    void load();
    const std::vector<Choice>& sections() const { return sections_; }
    int section() const { return section_; }
    // Reads the sub-sections of the section at `index` and chooses the first one; a section
    // without sub-sections empties both sheets.
    void chooseSection(int index);

    const std::vector<Choice>& subSections() const { return subSections_; }
    int subSection() const { return subSection_; }
    // Fills both sheets for the sub-section at `index`; -1 (text typed into the box) chooses
    // none and leaves the sheets as they are.
    void chooseSubSection(int index);

    const std::vector<SheetRow>& rows(Sheet sheet) const override { return sheet == Sheet::Recap ? recap_ : detail_; }
    // A sub-section is chosen and the sheet has rows.
    bool printable(Sheet sheet) const;

    // Prints a sheet in Arabic or French with the date box's text; nothing when not printable.
    // The recap is counted again at print time, in the print's language; the detail is the
    // sheet as shown.
    common::PrintOutcome print(Sheet sheet, bool arabic, const QString& date, const Output& output = {}) const override;

    // The recap of a sub-section: one row per designation and state name, in French or in
    // Arabic (the order number, the name, the count, the state).
    static std::vector<QStringList> count(qint64 subSection, bool arabic);

private:
    void fillRecap(qint64 key);
    void fillDetail(qint64 key);

    std::vector<Choice> sections_, subSections_;
    int section_ = -1, subSection_ = -1;
    std::vector<SheetRow> recap_, detail_;
};

}  // namespace reports
