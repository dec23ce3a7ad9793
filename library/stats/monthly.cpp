/*
 * Computes the monthly report by class for one month of one year. It checks the month and year,
 * builds the period text, then reads the classes, the pupils per class and the month's loans per
 * class and sex. From these it fills the rows, the column totals, the loans-to-pupils ratios and
 * the teachers' loan count. print only reads what compute left in rows_, totals_, period_ and
 * teachers_, together with freeLines. A refused year changes nothing. Once the year passes,
 * period_ and rows_ are reset first, so a missing class list or a database error leaves one blank
 * row beside the previous totals and teacher count.
 */
#include "library/stats/monthly.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/base/library_db.h"
#include "library/stats/report_rows.h"
#include "platform/ui/message.h"

#include <QHash>

namespace lib::stats {

namespace {

void refuse(const QString& text)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
}

// Accepts only ASCII digits, so "2024" passes while "+202", "202" or "20245" are refused.
bool fourDigits(const QString& year)
{
    if (year.size() != 4)
        return false;
    for (QChar c : year)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Per-class loan counts: all of them, and those whose Sexe is 0. Rows with a null or other Sexe
// are only in all, and fall into all - boys.
struct Loans {
    qint64 all = 0, boys = 0;
};

}  // namespace

QString MonthlyReport::reportTitle()
{
    return globals::Langue_Courante == 1 ? QStringLiteral("تـقـرير نـشاط الـمـكـتـبة") : QStringLiteral("Rapport Mensuel");
}

QString MonthlyReport::schoolYear()
{
    const int y = globals::Annee_Scolaire;
    // The Arabic text puts the later year first: with 2023, it gives "2024/2023" instead of
    // "2023/2024".
    return globals::Langue_Courante == 1 ? QStringLiteral("%1/%2").arg(y + 1).arg(y)
                                         : QStringLiteral("%1/%2").arg(y).arg(y + 1);
}

bool MonthlyReport::compute(int month, const QString& yearText)
{
    const QString year = yearText.trimmed();
    if (!fourDigits(year) || month < 1 || month > 12) {
        refuse(QStringLiteral("Année incorrecte"));
        return false;
    }
    // For example, month 2 of "2023" gives 28 days and of "2024" gives 29; month 4 gives 30.
    int lastDay = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        lastDay = 30;
    else if (month == 2)
        lastDay = year.toInt() % 4 == 0 ? 29 : 28;
    // Month 3 of "2024" gives mm "03", from "01/03/2024" and to "31/03/2024".
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
    const QString from = QStringLiteral("01/") + mm + u'/' + year;
    const QString to = QString::number(lastDay) + u'/' + mm + u'/' + year;
    if (globals::Langue_Courante == 1)
        period_ = QStringLiteral("من : ") + common::Inverse_Date(from) + QStringLiteral("     إلى : ") +
                  common::Inverse_Date(to);
    else
        period_ = QStringLiteral("Du : ") + from + QStringLiteral("     Au : ") + to;

    // From here on, a failure leaves this single blank row.
    rows_ = {MonthlyRow{}};
    try {
        const QVariant first = db::dateParam(from), last = db::dateParam(to);
        struct Class {
            qint64 num;
            QString name;
        };
        std::vector<Class> classes;
        {
            db::Recordset rs = globals::Base_Principale.openRecordset(
                QStringLiteral("select * from classes order by ordre"), db::RecordsetType::Snapshot);
            // Classes come in ordre order, which sets the row numbers 1, 2, … below.
            for (; !rs.eof(); rs.moveNext())
                classes.push_back({rs.field("Num").toLongLong(), rs.text("Classe")});
        }
        if (classes.empty()) {
            refuse(QStringLiteral("Initialisation des classes requise"));
            return false;
        }
        // Every subscriber of a class is one of its pupils, removed or not.
        QHash<qint64, qint64> pupils;
        {
            db::Recordset rs = globals::Base_Principale.openRecordset(
                QStringLiteral("select num_classe, count(num) as S1 from Abonne group by num_classe"),
                db::RecordsetType::Snapshot);
            // Pupils with no class are skipped.
            for (; !rs.eof(); rs.moveNext())
                if (!rs.field("num_classe").isNull())
                    pupils[rs.field("num_classe").toLongLong()] += rs.field("S1").toLongLong();
        }
        QHash<qint64, Loans> loans;
        {
            db::Recordset rs = globals::Base_Principale.openRecordset(
                QStringLiteral("select num_classe, Sexe, count(*) as n From Pret where date_Pret >= ?"
                               " and date_Pret <= ? group by num_classe, Sexe"),
                db::RecordsetType::Snapshot, {first, last});
            for (; !rs.eof(); rs.moveNext()) {
                // Loans with no class are counted nowhere, not even in the totals.
                if (rs.field("num_classe").isNull())
                    continue;
                Loans& l = loans[rs.field("num_classe").toLongLong()];
                const qint64 n = rs.field("n").toLongLong();
                l.all += n;
                if (!rs.field("Sexe").isNull() && rs.field("Sexe").toInt() == 0)
                    l.boys += n;
            }
        }
        std::vector<MonthlyRow> rows;
        rows.reserve(classes.size());
        for (size_t i = 0; i < classes.size(); ++i) {
            MonthlyRow r;
            r.cells[0] = QString::number(i + 1);
            r.cells[1] = u' ' + classes[i].name;
            // value() gives a zeroed Loans for a class with no loans this month, without inserting
            // it.
            const Loans l = loans.value(classes[i].num);
            r.cells[2] = plainCount(pupils.value(classes[i].num));
            r.cells[3] = plainCount(l.boys);
            r.cells[4] = plainCount(l.all - l.boys);
            r.cells[5] = plainCount(l.all);
            rows.push_back(std::move(r));
        }
        const qint64 teachers = countOf(QStringLiteral("select count(*) From Pret where date_Pret >= ? and"
                                                       " date_Pret <= ? and Proffession = 1"),
                                        {first, last});
        // rows_ and teachers_ are replaced only after every query has succeeded.
        rows_ = std::move(rows);
        teachers_ = QString::number(teachers);
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }

    totals_ = {};
    std::array<qint64, 7> sums{};
    // The totals are summed from the displayed cells, re-read with cellValue, for columns 2 to 5.
    // sums[6] stays zero.
    for (int c = 2; c <= 5; ++c) {
        for (const MonthlyRow& r : rows_)
            sums[size_t(c)] += qint64(cellValue(r.cells[size_t(c)]));
        totals_[size_t(c)] = plainCount(sums[size_t(c)]);
    }
    // A class gets a ratio only when both its loans and its pupils are above zero; otherwise cell
    // 6 stays empty. The total ratio also needs a non-zero pupil sum.
    if (sums[5] > 0) {
        for (MonthlyRow& r : rows_) {
            const qint64 loaned = qint64(cellValue(r.cells[5])), pupils = qint64(cellValue(r.cells[2]));
            if (loaned > 0 && pupils > 0)
                r.cells[6] = ratioText(loaned, pupils);
        }
        if (sums[2] > 0)
            totals_[6] = ratioText(sums[5], sums[2]);
    }
    return true;
}

common::PrintOutcome MonthlyReport::print(report::Destination destination, const QString& outputPath,
                                          QWidget* parent) const
{
    const QString name = templateName();
    std::vector<std::pair<QString, QVariant>> textes{{QStringLiteral("ch4"), reportTitle()},
                                                     {QStringLiteral("ch5"), period_}};
    // Totals 2 to 6 go to ch12 to ch16, trimmed; the free lines go to ch21 to ch24.
    for (int c = 2; c <= 6; ++c)
        textes.emplace_back(QStringLiteral("ch%1").arg(c + 10), totals_[size_t(c)].trimmed());
    textes.emplace_back(QStringLiteral("ch20"), teachers_);
    for (int i = 0; i < 4; ++i)
        textes.emplace_back(QStringLiteral("ch%1").arg(21 + i), freeLines[size_t(i)]);
    textes.emplace_back(QStringLiteral("ch25"), schoolYear());
    return printCounts(name, std::move(textes), countRows(rows_, 6), destination, outputPath, parent);
}

}  // namespace lib::stats
