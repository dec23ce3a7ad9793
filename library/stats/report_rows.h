// What the library's statistics share: the text forms of their counts and ratios, the scratch
// rows of Tempon3 their prints read in the order written, and the period of whole days a
// report counts over.
//
// Promises:
//  - Counts are 64-bit from the statement to the printed figure: no total wraps, however many
//    loans the library holds.
//  - A label longer than M1 (30 characters) is cut to fit, never refused by the database.
//  - Tempon3 is emptied and written in one transaction, rows in the order given.
#pragma once

#include "common/window_designs/print.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace lib::stats {

inline constexpr int kLabelWidth = 30;  // Tempon3.M1

// A count as a cell shows it: " 12" (one leading blank), empty for 0.
QString countCell(qint64 n);
// A count with no leading blank, empty for 0.
QString plainCount(qint64 n);
// part / whole x 100 with the picture "##.00": "33.33", ".50", "150.00".
QString ratioText(qint64 part, qint64 whole);
// The numeric value of a cell (0 when empty).
double cellValue(const QString& cell);

// One scratch row: M1 and M2 up to M9 (the fields after the last given stay at their default).
struct ScratchRow {
    QString label;
    std::vector<double> numbers;
};
// "Delete * from tempon3", then the rows in order. Throws db::Error.
void writeTempon3(db::Database& base, const std::vector<ScratchRow>& rows);
// The scratch rows of a count table: each row's label (cell 1) and its counts (cells 2 to last).
template <class Row>
std::vector<ScratchRow> countRows(const std::vector<Row>& rows, int last)
{
    std::vector<ScratchRow> scratch;
    scratch.reserve(rows.size());
    for (const Row& r : rows) {
        ScratchRow s{r.cells[1], {}};
        for (int c = 2; c <= last; ++c)
            s.numbers.push_back(cellValue(r.cells[size_t(c)]));
        scratch.push_back(std::move(s));
    }
    return scratch;
}
// Prints a count report in the program's language: its `textes` fields written, its rows in
// Tempon3 in order; a missing template is named ("Fichier <name> absent").
common::PrintOutcome printCounts(const QString& templateName, std::vector<std::pair<QString, QVariant>> textes,
                                 const std::vector<ScratchRow>& rows, report::Destination destination,
                                 const QString& outputPath, QWidget* parent);

}  // namespace lib::stats
