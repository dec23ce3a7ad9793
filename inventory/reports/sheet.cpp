/*
 * Writes a sheet's lines into Tempon1 and prints them on the Arabic or French sheet template
 * through the shared report print, with the assignment or section, school year, date and sheet
 * kind as texts.
 */
#include "inventory/reports/sheet.h"

#include "inventory/reports/lookups.h"

namespace reports {

QString sheetTemplate(bool arabic)
{
    return arabic ? QStringLiteral("p_sal.RPT") : QStringLiteral("p_salf.rpt");
}

void writeSheetLines(db::Database& database, const std::vector<SheetLine>& lines)
{
    // Tempon1 is emptied first, so only this print's lines reach the template, in the order
    // written.
    database.execute(QStringLiteral("Delete * from tempon1"));
    db::Recordset rs = database.openRecordset(QStringLiteral("Tempon1"), db::RecordsetType::Table);
    for (const SheetLine& line : lines) {
        rs.addNew();
        rs.setField(QStringLiteral("num_sal"), line.numSal);
        rs.setField(QStringLiteral("design"), line.design);
        rs.setField(QStringLiteral("nombre"), line.nombre);
        rs.setField(QStringLiteral("etat"), line.etat);
        // A line without an observation leaves Obs unset on its new row.
        if (line.obs)
            rs.setField(QStringLiteral("Obs"), *line.obs);
        rs.update();
    }
}

common::PrintOutcome printSheet(const SheetPrint& print)
{
    const QString name = sheetTemplate(print.arabic);
    // Language is 1 for Arabic and -1 for French; ch11 is read from schoolYear() at each print.
    const common::PrintJob job{
        .templateName = name,
        .missing = absent(name),
        .language = std::int16_t(print.arabic ? 1 : -1),
        .letterhead = common::Letterhead::WilayaOnly,
        .textes = {{QStringLiteral("ch10"), print.ch10},
                   {QStringLiteral("ch11"), schoolYear()},
                   {QStringLiteral("ch12"), print.ch12},
                   {QStringLiteral("ch15"), print.ch15}},
        .dataFile = globals::Chemin_Base,
        .destination = print.output.destination,
        .outputPath = print.output.path,
        .parent = print.output.parent,
        .writeRows = [&print](db::Database& database) { writeSheetLines(database, print.lines()); },
    };
    return common::printReport(job);
}

}  // namespace reports
