// The overdue loans at a report date (retard), without a window: the list of the open loans of
// subscribers not removed whose due date falls before the date, with each one's delay, and its
// print.
//
// Promises:
//  - The report date is a date: a typed text is taken only when it is a valid dd/mm/yyyy date
//    ("Date incorrecte" otherwise, and the list stays as it was); the statement binds it.
//  - A loan due on the report date is not overdue; one due the day before is 1 day late.
//  - Returned loans, loans of removed subscribers and loans whose card is no subscriber's are
//    left out. A loan whose call number is no title's shows an empty title.
//  - The print's report date (`textes`.D1) is the date of the list shown, whatever the date
//    box holds after a cancelled change; the templates select the same loans from it.
#pragma once

#include "common/window_designs/print.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

namespace lib::stats {

struct OverdueRow {
    QString ordre, carte, nom, prenom, cote, titre, datePret, retard;  // columns 0 to 7
};

class OverdueList {
public:
    // The title look-up ("Select * from livre"); false after an engine error (reported).
    bool load();
    // Fills the list at the date; false after an engine error (reported, the list then empty).
    bool fill(const QDate& date);
    // Image2(0): the typed date accepted and listed, or "Date incorrecte" and false.
    bool accept(const QString& typed);

    // The grid's rows: one blank row when no loan is overdue.
    const std::vector<OverdueRow>& rows() const { return rows_; }
    qint64 count() const { return count_; }
    QDate date() const { return date_; }
    // The title over the list in the program's language.
    QString title() const;

    static QString templateName(bool arabic) { return arabic ? QStringLiteral("retard_A.RPT") : QStringLiteral("retard_f.rpt"); }
    // Image1(0): "Aucun retard constaté" when the list is empty; otherwise the print.
    common::PrintOutcome print(bool arabic, report::Destination destination = report::Destination::Preview,
                               const QString& outputPath = QString(), QWidget* parent = nullptr) const;

private:
    QHash<QString, QString> titles_;  // call number (folded) -> the first title holding it
    std::vector<OverdueRow> rows_{OverdueRow{}};
    qint64 count_ = 0;
    QDate date_;
};

}  // namespace lib::stats
