/*
 * Builds and runs the purchasing window's prints: the list print of orders or invoices, and the
 * print of the document held in an entry frame. baseJob fills what both jobs share: template,
 * missing-file message, language, letterhead, database and its path, and target. listJob and
 * documentJob then add their texts, their selection and a request adjustment. printFromFrame saves
 * the frame first and prints only on Saved, so the printed lines are the stored ones under the
 * frame's key.
 */
#include "inventory/purchasing/prints.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "common/texts/words.h"

namespace purchasing {

namespace {

// A date of a print: reversed for an Arabic print, as typed for a French one.
QString printedDate(const QString& date, bool arabic)
{
    return arabic ? common::Inverse_Date(date) : date.trimmed();
}

common::PrintJob baseJob(Purchasing& purchasing, const QString& name, bool arabic, const PrintTarget& target)
{
    common::PrintJob job;
    job.templateName = name;
    job.missing = {QStringLiteral("Fichier '") + name + QStringLiteral("' absent"), QStringLiteral("ATTENTION")};
    job.language = arabic ? 1 : -1;
    job.letterhead = common::Letterhead::WilayaOnly;
    job.database = &purchasing.database();
    job.dataFile = purchasing.databasePath();
    job.destination = target.destination;
    job.outputPath = target.outputPath;
    job.parent = target.parent;
    return job;
}

}  // namespace

QString templateName(const QString& prefix, bool arabic)
{
    // For example, prefix "FACTUR_" gives "FACTUR_A.RPT" for an Arabic print and "FACTUR_L.RPT"
    // for a French one.
    return prefix + (arabic ? QStringLiteral("A.RPT") : QStringLiteral("L.RPT"));
}

common::PrintJob listJob(Purchasing& purchasing, Kind kind, bool arabic, const PrintTarget& target)
{
    const DocumentList& list = purchasing.list(kind);
    common::PrintJob job = baseJob(
        purchasing, templateName(kind == Kind::Order ? QStringLiteral("BC_RCP_") : QStringLiteral("F_RCP_"), arabic),
        arabic, target);
    // The period of the last filling that listed any document; both texts stay empty if no filling
    // ever listed one.
    job.textes = {{"ch4", printedDate(list.firstDate(), arabic)}, {"ch5", printedDate(list.lastDate(), arabic)}};
    // The documents the list shows, whatever their dates are now.
    job.selection = report::Selection::keys(list.def().header + QStringLiteral(".num"), list.keys());
    const report::Language language = arabic ? report::Language::Arabic : report::Language::French;
    job.adjust = [language](report::Request& request) { request.options.language = language; };
    return job;
}

common::PrintJob documentJob(Purchasing& purchasing, Kind kind, const PrintTarget& target)
{
    const DocumentFrame& frame = purchasing.frame(kind);
    const bool invoice = kind == Kind::Invoice;
    const bool arabic = frame.arabicPrint;
    common::PrintJob job = baseJob(
        purchasing, templateName(invoice ? QStringLiteral("FACTUR_") : QStringLiteral("BCOMMD_"), arabic), arabic,
        target);
    // Box 0 is the date, printed through printedDate; boxes 1 to 4 go out trimmed under their own
    // text names.
    job.textes = {{"ch5", frame.box(2).trimmed()},
                  {"ch6", frame.box(3).trimmed()},
                  {"ch7", frame.box(4).trimmed()},
                  {"ch8", frame.box(1).trimmed()},
                  {"ch9", printedDate(frame.box(0), arabic)}};
    // The figure the frame shows is the one printed and written in words.
    const double total = textfmt::val(frame.totalText());
    if (invoice) {
        job.textes.push_back({"ch14", frame.box(5).trimmed()});
        job.textes.push_back({"ch15", frame.box(6).trimmed()});
        job.textes.push_back({"ch16", frame.box(7).trimmed()});
        // Words are printed only when the amount fits, its conversion succeeds and it takes at
        // most three lines, since only ch11 to ch13 receive them.
        const bool written = common::fitsInWords(total) &&
                             (arabic ? common::Montant_Lettres_A(total) : common::Montant_Lettres_F(total)) &&
                             globals::Nb_Lignes_Montant <= 3;
        if (written) {
            // Only the lines of this amount: a shorter amount leaves no line of an earlier one.
            for (int k = 1; k <= 3; ++k)
                job.textes.push_back({QStringLiteral("ch%1").arg(10 + k),
                                      k <= globals::Nb_Lignes_Montant ? globals::Lignes_Montant[size_t(k)] : QString()});
        } else {
            // When the words cannot be written, the hook shows the too-large-amount message and
            // answers false instead of printing.
            job.beforeWrite = [] {
                common::refuseAmountTooLarge();
                return false;
            };
        }
    }
    const KindDef& def = frame.def();
    job.selection = report::Selection(
        report::Term{def.lines + "." + def.link, report::Compare::Equal, report::Value(frame.key)});
    const report::Language language = arabic ? report::Language::Arabic : report::Language::French;
    job.adjust = [language, total](report::Request& request) {
        request.options.language = language;
        request.options.values.set(QStringLiteral("total"), report::Value(total));
    };
    return job;
}

bool printList(Purchasing& purchasing, Kind kind, const PrintTarget& target)
{
    // An empty list is refused before any job is built.
    if (purchasing.list(kind).empty()) {
        refuse(QStringLiteral("Etat vide ! ! !"), QStringLiteral("Attention"));
        return false;
    }
    // The list print's language follows the global Langue_Courante, not a frame's print option.
    return common::printReport(listJob(purchasing, kind, globals::Langue_Courante == 1, target)) ==
           common::PrintOutcome::Printed;
}

SaveOutcome printFromFrame(Purchasing& purchasing, Kind kind, const PrintTarget& target)
{
    // Checked before the save, so an empty frame gets this message rather than the save's "Aucun
    // produit" refusal.
    if (purchasing.frame(kind).lineCount() == 0) {
        refuse(QStringLiteral("Aucune donnée ! ! !"), QStringLiteral("ATTENTION"));
        return SaveOutcome::Refused;
    }
    const SaveOutcome saved = purchasing.save(kind);
    // The print's own outcome is dropped; the caller gets the save outcome, so Failed or Lost
    // still reach it.
    if (saved == SaveOutcome::Saved)
        common::printReport(documentJob(purchasing, kind, target));
    return saved;
}

}  // namespace purchasing
