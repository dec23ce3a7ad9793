/*
 * Prints a supplier's purchases over a period, either as a statement with its total in words or as
 * a purchase list. load() must run first: it sets the supplier and proposes a period. printCommand
 * then checks the typed dates, that the supplier bought in the period and that the template
 * exists, and passes to statement or purchaseList. Both compute the total with periodTotal and
 * refuse one that is too large. They fill the job's text fields and end in send, which adds the
 * database, the row selection and the total as a report value.
 */
#include "inventory/suppliers/situation.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/window_designs/print.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "common/texts/words.h"
#include "inventory/suppliers/amounts.h"
#include "platform/ui/message.h"


namespace suppliers {

namespace {

const QString kAttention = QStringLiteral("ATTENTION");

void refuse(const QString& text, ui::Icon icon = ui::Icon::Critical, const QString& title = kAttention)
{
    ui::message(text, ui::Buttons::Ok, icon, title);
}

}  // namespace

SupplierSituation::SupplierSituation(const SupplierTwin& twin) : twin_(twin) {}

QString SupplierSituation::templateName(Choice choice)
{
    return choice == Choice::Statement ? QStringLiteral("St_Fourn.RPT") : QStringLiteral("S2_Fourn.RPT");
}

void SupplierSituation::load(const QDate& today)
{
    // The supplier key arrives as text in Texte_Temp_2 and the heading arrives in Texte_Temp_1.
    supplier_ = std::int32_t(textfmt::val(globals::Texte_Temp_2));
    heading = globals::Texte_Temp_1;
    // All three dates start at today. With no entry in the database, the proposed period stays
    // today to today.
    firstDate = lastDate = invoiceDate = textfmt::dateText(today);
    invoiceNumber.clear();
    // The default period runs over the entries of every supplier of the inventory.
    db::Recordset rs = database(twin_).openRecordset(
        QStringLiteral("select [date] from Permanent where E_S = True and [date] is not null order by [date]"),
        db::RecordsetType::Snapshot);
    // The rows are ordered by date, so the first gives the earliest entry date and moveLast gives
    // the latest.
    if (rs.eof())
        return;
    firstDate = rs.text("date");
    rs.moveLast();
    lastDate = rs.text("date");
}

SupplierSituation::Outcome SupplierSituation::printCommand(report::Destination destination, const QString& outputPath,
                                                           QWidget* parent)
{
    // The invoice date may stay blank; a text that is no day is not printed.
    if (!common::dayOrBlank(invoiceDate))
        return Outcome::Incomplete;
    QString t1 = firstDate.trimmed(), t2 = lastDate.trimmed();
    const auto rules = common::calendarPeriod({QStringLiteral("Saisie incorrecte"), kAttention});
    const auto typed = common::typedPeriod(t1, t2, rules);
    // Checked before the general failure, so a reversed period gets its own outcome.
    if (typed.refusal == common::TypedPeriod::Refusal::Reversed)
        return Outcome::Reversed;
    if (!typed)
        return Outcome::Incomplete;
    const QDate d1 = typed.firstDate(), d2 = typed.lastDate();
    {
        // Both bounds are inclusive. The recordset is scoped so it is closed before any print
        // starts.
        db::Recordset rs = database(twin_).openRecordset(
            QStringLiteral("select num from Permanent where E_S = True and fournisseur = ? and [date] >= ? and "
                           "[date] <= ? order by [date]"),
            db::RecordsetType::Snapshot, {supplier_, d1, d2});
        if (rs.eof()) {
            refuse(QStringLiteral("Aucun achat durant cette période"), ui::Icon::Information, QStringLiteral("Attention"));
            return Outcome::NoPurchase;
        }
    }
    const QString name = templateName(choice);
    // The template's presence is checked before any total is computed.
    if (!common::Fichier_Existe(common::templatePath(name), 0)) {
        refuse(QStringLiteral("Fichier '") + name + QStringLiteral("' absent"));
        return Outcome::TemplateMissing;
    }
    return choice == Choice::Statement ? statement(d1, d2, destination, outputPath, parent)
                                       : purchaseList(d1, d2, destination, outputPath, parent);
}

AmountSum SupplierSituation::periodTotal(const QDate& d1, const QDate& d2) const
{
    AmountSum total;
    db::Recordset rs = database(twin_).openRecordset(
        QStringLiteral("select Qte, Prix from Permanent where E_S = True and fournisseur = ? and [date] >= ? and "
                       "[date] <= ?"),
        db::RecordsetType::Snapshot, {supplier_, d1, d2});
    for (; !rs.eof(); rs.moveNext())
        total.add(rowAmount(rs.field(0), rs.field(1)));
    return total;
}

SupplierSituation::Outcome SupplierSituation::statement(const QDate& d1, const QDate& d2,
                                                        report::Destination destination, const QString& outputPath,
                                                        QWidget* parent)
{
    // The total of the period is the sum of its lines as they print: the figure the statement
    // prints and writes in words.
    const AmountSum total = periodTotal(d1, d2);
    // The statement also refuses a total that the amount-in-words routines cannot write.
    if (total.tooLarge() || !common::fitsInWords(total.value())) {
        common::refuseAmountTooLarge();
        return Outcome::TooLarge;
    }
    QString lines[3];
    if (!total.isNull()) {
        // A Null total leaves all three lines blank. The amount is truncated to two decimals
        // before it is written in words.
        const double amount = common::Tronque_2_Decimales(total.value());
        const bool written = arabic ? common::Montant_Lettres_A(amount) : common::Montant_Lettres_F(amount);
        // Lignes_Montant is read from index 1. With Nb_Lignes_Montant at 2, only ch11 and ch12 get
        // text and ch13 stays blank.
        for (int k = 1; written && k <= 3 && k <= globals::Nb_Lignes_Montant; ++k)
            lines[k - 1] = globals::Lignes_Montant[size_t(k)];
    }
    common::PrintJob job;
    job.templateName = templateName(Choice::Statement);
    job.textes = {{QStringLiteral("ch9"), invoiceNumber.trimmed()},
                  {QStringLiteral("ch10"), globals::Ligne2_Etab_F.trimmed() + QStringLiteral(" Le ") + invoiceDate.trimmed()},
                  {QStringLiteral("ch11"), lines[0]},
                  {QStringLiteral("ch12"), lines[1]},
                  {QStringLiteral("ch13"), lines[2]}};
    job.destination = destination;
    job.outputPath = outputPath;
    job.parent = parent;
    return send(std::move(job), d1, d2, total.value());
}

SupplierSituation::Outcome SupplierSituation::purchaseList(const QDate& d1, const QDate& d2,
                                                           report::Destination destination, const QString& outputPath,
                                                           QWidget* parent)
{
    const AmountSum total = periodTotal(d1, d2);
    // The purchase list prints no words, so only overflow refuses it.
    if (total.tooLarge()) {
        common::refuseAmountTooLarge();
        return Outcome::TooLarge;
    }
    common::PrintJob job;
    job.templateName = templateName(Choice::PurchaseList);
    // The dates print as typed and trimmed, not as the parsed d1 and d2.
    job.textes = {{QStringLiteral("ch5"), firstDate.trimmed()}, {QStringLiteral("ch6"), lastDate.trimmed()}};
    job.destination = destination;
    job.outputPath = outputPath;
    job.parent = parent;
    return send(std::move(job), d1, d2, total.value());
}

SupplierSituation::Outcome SupplierSituation::send(common::PrintJob job, const QDate& d1, const QDate& d2,
                                                   double total)
{
    job.missing = {QStringLiteral("Fichier '") + job.templateName + QStringLiteral("' absent"), kAttention};
    job.language = arabic ? 1 : -1;
    job.letterhead = twin_.letterhead;
    job.database = &database(twin_);
    job.dataFile = dataFile(twin_);
    // The rows of the period query, as the program's formula names them.
    job.selection = report::Selection(report::Term{"Permanent.date", report::Compare::GreaterOrEqual, d1})
                        .add(report::Logic::And, {"Permanent.date", report::Compare::LessOrEqual, d2, true},
                             QStringLiteral("And"))
                        .add(report::Logic::And, {"Permanent.E_S", report::Compare::Equal, true}, QStringLiteral("And"))
                        .add(report::Logic::And, {"Permanent.fournisseur", report::Compare::Equal, qint64(supplier_)},
                             QStringLiteral("and"));
    // Sets the language, the report variant and the total value on the request, and keeps the
    // request in lastRequest_.
    job.adjust = [this, total](report::Request& request) {
        request.options.language = arabic ? report::Language::Arabic : report::Language::French;
        request.options.variant = twin_.reportVariant;
        request.options.values.set(QStringLiteral("total"), total);
        lastRequest_ = request;
    };
    // A refused print is reported as a missing template. Any failure falls through to Failed.
    switch (common::printReport(job)) {
    case common::PrintOutcome::Printed: return Outcome::Printed;
    case common::PrintOutcome::Refused: return Outcome::TemplateMissing;
    case common::PrintOutcome::Failed: break;
    }
    return Outcome::Failed;
}

}  // namespace suppliers
