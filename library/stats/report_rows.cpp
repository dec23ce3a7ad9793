/*
 * Formats counts and ratios for the statistics cells and prints count reports through the scratch
 * table Tempon3. printCounts hands printReport a job whose writeRows callback empties Tempon3 and
 * inserts the given rows in order. Each row goes in as a label in M1 and up to eight numbers in M2
 * to M9.
 */
#include "library/stats/report_rows.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/text_format.h"

namespace lib::stats {

QString countCell(qint64 n)
{
    // Example: 12 gives " 12", while 0 or a negative count gives an empty cell.
    return n > 0 ? u' ' + QString::number(n) : QString();
}

QString plainCount(qint64 n)
{
    return n > 0 ? QString::number(n) : QString();
}

QString ratioText(qint64 part, qint64 whole)
{
    // With no whole, the result is an empty text rather than a division by zero.
    if (whole <= 0)
        return QString();
    return textfmt::format(double(part) / double(whole) * 100.0, QStringLiteral("##.00"));
}

double cellValue(const QString& cell)
{
    return textfmt::val(cell);
}

void writeTempon3(db::Database& base, const std::vector<ScratchRow>& rows)
{
    // The delete and the inserts run under one transaction on the workspace. Commit is reached
    // only when every statement succeeded.
    db::Transaction t(globals::Espace_Travail);
    base.execute(QStringLiteral("Delete * from tempon3"));
    for (const ScratchRow& r : rows) {
        QString fields = QStringLiteral("M1");
        QString marks = QStringLiteral("?");
        QVariantList params{r.label.left(kLabelWidth)};
        // Numbers past the eighth are dropped. Example: three numbers give the fields "M1, M2, M3,
        // M4" and four marks.
        for (size_t i = 0; i < r.numbers.size() && i < 8; ++i) {
            fields += QStringLiteral(", M%1").arg(i + 2);
            marks += QStringLiteral(", ?");
            params << r.numbers[i];
        }
        base.execute(QStringLiteral("insert into tempon3 (%1) values (%2)").arg(fields, marks), params);
    }
    t.commit();
}

common::PrintOutcome printCounts(const QString& templateName, std::vector<std::pair<QString, QVariant>> textes,
                                 const std::vector<ScratchRow>& rows, report::Destination destination,
                                 const QString& outputPath, QWidget* parent)
{
    common::PrintJob job{
        .templateName = templateName,
        .missing = {QStringLiteral("Fichier ") + templateName + QStringLiteral(" absent"), QString(), ui::Icon::None},
        .language = globals::Langue_Courante == 1 ? std::int16_t(1) : std::int16_t(-1),
        .textes = std::move(textes),
        .destination = destination,
        .outputPath = outputPath,
        .parent = parent,
        .writeRows = [&rows](db::Database& base) { writeTempon3(base, rows); },
    };
    return common::printReport(job);
}

}  // namespace lib::stats
