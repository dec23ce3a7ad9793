#include "inventory/purchasing/prints.h"

#include "common/entry.h"
#include "common/globals.h"
#include "common/text_format.h"
#include "common/words.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

namespace purchasing {

namespace {

// The largest total whose words fit the three lines ch11 to ch13.
constexpr double kWordsLimit = 1000000000.0;

// Langue_Courante for the time a letterhead is written; the program's language comes back on
// every path.
class LanguageScope {
public:
    explicit LanguageScope(std::int16_t language) : kept_(globals::Langue_Courante)
    {
        globals::Langue_Courante = language;
    }
    ~LanguageScope() { globals::Langue_Courante = kept_; }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    std::int16_t kept_;
};

// A date of a print: reversed for an Arabic print, as typed for a French one.
QString printedDate(const QString& date, bool arabic)
{
    return arabic ? common::Inverse_Date(date) : date.trimmed();
}

bool isArabic(std::int16_t language)
{
    return language == 1;
}

}  // namespace

QString templateName(const QString& prefix, bool arabic)
{
    return prefix + (arabic ? QStringLiteral("A.RPT") : QStringLiteral("L.RPT"));
}

PrintJob listJob(const DocumentList& list, bool arabic)
{
    const bool orders = list.def().kind == Kind::Order;
    PrintJob job;
    job.templateName = templateName(orders ? QStringLiteral("BC_RCP_") : QStringLiteral("F_RCP_"), arabic);
    job.language = arabic ? 1 : -1;
    job.fields = {{"ch4", printedDate(list.firstDate(), arabic)}, {"ch5", printedDate(list.lastDate(), arabic)}};
    // The documents the list shows, whatever their dates are now.
    job.selection = report::Selection::keys(list.def().header + QStringLiteral(".num"), list.keys());
    job.options.language = arabic ? report::Language::Arabic : report::Language::French;
    return job;
}

bool documentJob(const DocumentFrame& frame, PrintJob& job)
{
    const bool invoice = frame.def().kind == Kind::Invoice;
    const bool arabic = frame.arabicPrint;
    job = PrintJob();
    job.templateName = templateName(invoice ? QStringLiteral("FACTUR_") : QStringLiteral("BCOMMD_"), arabic);
    job.language = arabic ? 1 : -1;
    // The figure the frame shows is the one printed and written in words.
    const double total = textfmt::val(frame.totalText());
    if (invoice) {
        const bool written = total < kWordsLimit &&
                             (arabic ? common::Montant_Lettres_A(total) : common::Montant_Lettres_F(total)) &&
                             globals::Nb_Lignes_Montant <= 3;
        if (!written) {
            ui::message(QStringLiteral("Montant trop élevé pour être écrit en lettres"), ui::Buttons::Ok,
                        ui::Icon::Critical, QStringLiteral("ATTENTION"));
            return false;
        }
    }
    job.fields = {{"ch5", frame.box(2).trimmed()},
                  {"ch6", frame.box(3).trimmed()},
                  {"ch7", frame.box(4).trimmed()},
                  {"ch8", frame.box(1).trimmed()},
                  {"ch9", printedDate(frame.box(0), arabic)}};
    if (invoice) {
        job.fields.push_back({"ch14", frame.box(5).trimmed()});
        job.fields.push_back({"ch15", frame.box(6).trimmed()});
        job.fields.push_back({"ch16", frame.box(7).trimmed()});
        // Only the lines of this amount: a shorter amount leaves no line of an earlier one.
        for (int k = 1; k <= 3; ++k)
            job.fields.push_back({QStringLiteral("ch%1").arg(10 + k),
                                  k <= globals::Nb_Lignes_Montant ? globals::Lignes_Montant[size_t(k)] : QString()});
    }
    const KindDef& def = frame.def();
    job.selection = report::Selection(report::Term{def.lines + "." + def.link, report::Compare::Equal,
                                                   report::Value(frame.key)});
    job.options.language = arabic ? report::Language::Arabic : report::Language::French;
    job.options.values.set(QStringLiteral("total"), report::Value(total));
    return true;
}

bool sendPrint(db::Database& base, const QString& dataFile, const PrintJob& job, const PrintTarget& target)
{
    const QString path = os::join(os::programFolder(), QStringLiteral("\\") + job.templateName);
    if (!common::Fichier_Existe(path, 0)) {
        refuse(QStringLiteral("Fichier '") + job.templateName + QStringLiteral("' absent"), QStringLiteral("ATTENTION"));
        return false;
    }
    try {
        const LanguageScope language(job.language);
        db::Recordset rs = base.openRecordset(QStringLiteral("select * from textes"));
        if (rs.eof()) {
            rs.addNew();
        } else {
            rs.moveFirst();
            rs.edit();
        }
        using namespace globals;
        const bool arabic = isArabic(Langue_Courante);
        rs.setField("ch1", (arabic ? Nom_Etab_A : Nom_Etab_F).trimmed());
        rs.setField("ch2", (arabic ? Ligne2_Etab_A : Ligne2_Etab_F).trimmed());
        rs.setField("ch3", (arabic ? Wilaya_A : Wilaya_F).trimmed());
        for (const auto& [name, value] : job.fields)
            rs.setField(name, value);
        rs.update();
    } catch (const db::Error& e) {
        reportEngineError(e);
        return false;
    }
    report::Request request;
    request.templatePath = path;
    request.dataFile = dataFile;
    request.selection = job.selection;
    request.destination = target.destination;
    request.outputPath = target.outputPath;
    request.parent = target.parent;
    request.options = job.options;
    const report::Result result = report::print(request);
    // The preview path shows its own failure.
    if (!result.ok && target.destination != report::Destination::Preview)
        ui::message(result.message, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
    return result.ok;
}

bool printList(Purchasing& purchasing, Kind kind, const PrintTarget& target)
{
    const DocumentList& list = purchasing.list(kind);
    if (list.empty()) {
        refuse(QStringLiteral("Etat vide ! ! !"), QStringLiteral("Attention"));
        return false;
    }
    return sendPrint(purchasing.database(), purchasing.databasePath(),
                     listJob(list, globals::Langue_Courante == 1), target);
}

SaveOutcome printFromFrame(Purchasing& purchasing, Kind kind, const PrintTarget& target)
{
    DocumentFrame& frame = purchasing.frame(kind);
    if (frame.lineCount() == 0) {
        refuse(QStringLiteral("Aucune donnée ! ! !"), QStringLiteral("ATTENTION"));
        return SaveOutcome::Refused;
    }
    const SaveOutcome saved = purchasing.save(kind);
    if (saved != SaveOutcome::Saved)
        return saved;
    // The template first, then the amount in words, then `textes`.
    const QString name =
        templateName(kind == Kind::Invoice ? QStringLiteral("FACTUR_") : QStringLiteral("BCOMMD_"), frame.arabicPrint);
    if (!common::Fichier_Existe(os::join(os::programFolder(), QStringLiteral("\\") + name), 0)) {
        refuse(QStringLiteral("Fichier '") + name + QStringLiteral("' absent"), QStringLiteral("ATTENTION"));
        return saved;
    }
    PrintJob job;
    if (documentJob(frame, job))
        sendPrint(purchasing.database(), purchasing.databasePath(), job, target);
    return saved;
}

}  // namespace purchasing
