// The activity report over a period (F_Rapp), without a window: the loans of the period and
// the returned ones among them, by theme, language, class or globally (teachers, students),
// split boys/girls, with each row's share of its column, the totals and the print.
//
// Promises:
//  - The period is two valid dd/mm/yyyy dates ("Saisie incomplète" otherwise), the last not
//    before the first ("Plage de dates incorrecte"); a refused period changes nothing.
//  - A loan counts in a row when its loan date lies in the period (both ends) and it meets the
//    row's condition; a returned loan is one whose `restitution` is true. Girls are all loans
//    minus the boys'. Every count and total is 64-bit.
//  - Each breakdown reads `pret` once, whatever its number of rows; every value is bound.
//  - Every theme, class or language has its row, with loans or not.
//  - The print writes ch4, ch5 and ch12 to ch19 of `textes` and one Tempon3 row per grid row,
//    in grid order; a label longer than M1 is cut.
#pragma once

#include "common/window_designs/print.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace lib::stats {

enum class Breakdown { Theme, Language, Class, Global };

struct ActivityRow {
    std::array<QString, 10> cells;
};

class ActivityReport {
public:
    // Image1(0): the period check, then the breakdown. False when refused (message shown).
    bool run(const QString& first, const QString& last, Breakdown breakdown);
    // The period check alone (step 3): true when the period is taken.
    bool checkPeriod(const QString& first, const QString& last);

    const std::vector<ActivityRow>& rows() const { return rows_; }
    // TT(2) to TT(9) at indices 2 to 9.
    const std::array<QString, 10>& totals() const { return totals_; }
    const QString& title() const { return title_; }    // SSPanel1(1)
    const QString& period() const { return period_; }  // SSPanel1(3)
    QDate first() const { return first_; }
    QDate last() const { return last_; }

    static QString templateName() { return globals::Langue_Courante == 1 ? QStringLiteral("Fi_Liv_a.RPT") : QStringLiteral("fich_a.rpt"); }
    // Image2(1): the print of what the window shows, in the program's language.
    common::PrintOutcome print(report::Destination destination = report::Destination::Preview,
                               const QString& outputPath = QString(), QWidget* parent = nullptr) const;

private:
    // The rows' labels and keys; false with the list's message when it is empty.
    bool count(Breakdown breakdown);
    void computeTotals();

    std::vector<ActivityRow> rows_{ActivityRow{}};
    std::array<QString, 10> totals_{};
    QString title_ = QStringLiteral("Période du ");
    QString period_ = QStringLiteral("Période du ");
    QDate first_, last_;
};

}  // namespace lib::stats
