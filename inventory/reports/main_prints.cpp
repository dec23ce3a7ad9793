/*
 * Builds the print jobs for the two menu prints and hands them to common::printReport. Both start
 * from mainPrint, which supplies the template for the interface language, language code 1 for
 * Arabic or -1 for French, the wilaya-only letterhead and the main database file. The recap adds a
 * writeRows step that refills Tempon1 with one row per designation. It also adds an afterWrite
 * check that refuses the print when no row was written.
 */
#include "inventory/reports/main_prints.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "inventory/reports/lookups.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

namespace reports {

namespace {

bool interfaceArabic() { return globals::Langue_Courante == 1; }

common::PrintJob mainPrint(const QString& name, const Output& output)
{
    return {
        .templateName = name,
        .missing = absent(name),
        .language = std::int16_t(interfaceArabic() ? 1 : -1),
        .letterhead = common::Letterhead::WilayaOnly,
        .textes = {},
        .dataFile = globals::Chemin_Base,
        .destination = output.destination,
        .outputPath = output.path,
        .parent = output.parent,
    };
}

}  // namespace

QString numberedMaterialTemplate(bool arabic)
{
    return arabic ? QStringLiteral("mat_num_A.RPT") : QStringLiteral("mat_num_f.rpt");
}

QString recapByArticleTemplate(bool arabic)
{
    return arabic ? QStringLiteral("rec_ar_A.RPT") : QStringLiteral("rec_ar_f.rpt");
}

common::PrintOutcome printNumberedMaterial(const Output& output)
{
    return common::printReport(mainPrint(numberedMaterialTemplate(interfaceArabic()), output));
}

common::PrintOutcome printRecapByArticle(const Output& output)
{
    // Set by writeRows and read by afterWrite; both capture it by reference, so they must run
    // inside printReport while this frame lives.
    int written = 0;
    common::PrintJob job = mainPrint(recapByArticleTemplate(interfaceArabic()), output);
    job.writeRows = [&written](db::Database& database) {
        // Emptied first so rows of an earlier print never mix into this one.
        database.execute(QStringLiteral("Delete * from tempon1"));
        // Counted by key: two designations of one name give two rows.
        globals::Texte_Sql = QStringLiteral("select distinct designation AS A1,count(designation) As S1") +
                             QStringLiteral(" from lignes  where suppr = false ") +
                             QStringLiteral(" GROUP BY designation");
        // Uses the database printReport passes in, not Base_Principale.
        db::Recordset counts = database.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot);
        db::Recordset rs = database.openRecordset(QStringLiteral("Tempon1"), db::RecordsetType::Table);
        // written counts the rows added: three designations in service give 3.
        for (; !counts.eof(); counts.moveNext(), ++written) {
            rs.addNew();
            rs.setField(QStringLiteral("numero"), counts.text(QStringLiteral("A1")));
            // The number as the old runtime's Str wrote it: a blank before it.
            rs.setField(QStringLiteral("nombre"), textfmt::str(counts.field(QStringLiteral("S1")).toInt()));
            rs.update();
        }
    };
    // The letterhead is written and Tempon1 emptied before the refusal.
    job.afterWrite = [&written] {
        // No row shows the message and returns false, which refuses the print.
        if (written > 0)
            return true;
        ui::message(QStringLiteral("Auncune Désignation"));
        return false;
    };
    return common::printReport(job);
}

}  // namespace reports
