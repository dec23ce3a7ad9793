// What the inventory by assignment (inv_salF) and the inventory by section (form3b) share:
// the two sheets of six cells they show (the recap, the detail) and their print on
// p_sal.RPT (Arabic) or p_salf.rpt (French). The templates read row 1 of `textes` (ch1 to ch3
// with the wilaya alone, ch10 the assignment or section, ch11 the school year, ch12 the date,
// ch15 the kind of sheet) and the rows of Tempon1 in the order they were written.
//
// The two windows fill the same templates differently; what each writes is its own (the
// cells trimmed or not, the observation or none, the recap copied or run again), so the
// shared print takes the finished texts and rows.
#pragma once

#include "common/window_designs/print.h"
#include "inventory/reports/lookups.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>


namespace reports {

// The two sheets, numbered as the tabs that show them.
enum class Sheet { Recap = 0, Detail = 1 };

// The six cells of a sheet row: order number, inventory number, designation, count, state,
// observation.
using SheetRow = QStringList;
constexpr int kSheetCells = 6;

// One row of Tempon1 for the sheet templates.
struct SheetLine {
    QString numSal{}, design{}, nombre{}, etat{};
    std::optional<QString> obs{};  // none: Obs is not written
};

struct SheetPrint {
    bool arabic = false;
    QString ch10{}, ch12{}, ch15{};
    // The rows, made when the print writes them (after the texts, so a statement run there
    // sees the database at print time).
    std::function<std::vector<SheetLine>()> lines{};
    Output output{};
};

// What a sheet window shows and prints (the inventory by assignment, by section): the rows of
// each sheet and the print of one.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual const std::vector<SheetRow>& rows(Sheet sheet) const = 0;
    virtual common::PrintOutcome print(Sheet sheet, bool arabic, const QString& date, const Output& output) const = 0;
};

QString sheetTemplate(bool arabic);
common::PrintOutcome printSheet(const SheetPrint& print);

// Empties Tempon1 and writes the lines, in order.
void writeSheetLines(db::Database& database, const std::vector<SheetLine>& lines);

}  // namespace reports
