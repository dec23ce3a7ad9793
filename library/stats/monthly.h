// The monthly report by class (F_Rapp2), without a window: for one month of one year, each
// class's pupils (removed subscribers included), its loans of the month to boys and girls, the
// ratio of loans to pupils, the totals, the loans to teachers, four free lines and the print.
//
// Promises:
//  - The year is four digits ("Année incorrecte" otherwise, and nothing changes). February
//    has 29 days in a year divisible by 4.
//  - Loans are counted from one reading of `pret`, pupils from one of `abonne`; every value is
//    bound and every count and total is 64-bit.
//  - The print writes ch4, ch5, ch12 to ch16 and ch20 to ch25 of `textes` and one Tempon3 row
//    per grid row in grid order, labels cut to M1.
#pragma once

#include "common/window_designs/print.h"

#include <QString>
#include <array>
#include <vector>

namespace lib::stats {

struct MonthlyRow {
    std::array<QString, 7> cells;
};

class MonthlyReport {
public:
    // The title of the report (SSPanel1(0)) and the school year (Label2(9)) in the program's
    // language.
    static QString reportTitle();
    static QString schoolYear();

    // Image1(0): month 1 to 12 and the typed year. False when refused (message shown).
    bool compute(int month, const QString& year);

    const std::vector<MonthlyRow>& rows() const { return rows_; }
    const std::array<QString, 7>& totals() const { return totals_; }  // TT(2) to TT(6)
    const QString& period() const { return period_; }                 // SSPanel1(1)
    const QString& teachers() const { return teachers_; }             // Label4
    std::array<QString, 4> freeLines{};                               // Text2(0) to Text2(3)

    static QString templateName() { return globals::Langue_Courante == 1 ? QStringLiteral("lis_fi_a.RPT") : QStringLiteral("El_LI_a.rpt"); }
    common::PrintOutcome print(report::Destination destination = report::Destination::Preview,
                               const QString& outputPath = QString(), QWidget* parent = nullptr) const;

private:
    std::vector<MonthlyRow> rows_{MonthlyRow{}};
    std::array<QString, 7> totals_{};
    QString period_, teachers_;
};

}  // namespace lib::stats
