/*
 * Builds the print jobs of the movement prints and reads and writes the voucher's signatories
 * file. Each print checks its template, then its input, then the yearly database, and returns
 * Refused at the first failure. It then fills a PrintJob made by yearlyJob with texts keyed "chN"
 * and a selection over Permanent, and hands it to common::printReport. Signatories travel as six
 * quoted lines: encodeSignatories writes them, and decodeSignatories reads them back over the
 * defaults, padding or cutting each to kSignatoryWidth.
 */
#include "inventory/stock/stock_prints.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/window_designs/letterhead.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "inventory/stock/movements.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFile>

namespace stock {

namespace {

const QString kAttention = QStringLiteral("ATTENTION");
const QString kEntries = QStringLiteral("S3_PermF.RPT");
const QString kExits = QStringLiteral("S4_PermF.RPT");

// Each refusal shows one critical message with a single OK button under the ATTENTION title; the
// caller still returns its own outcome.
void refuse(const QString& text) { ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, kAttention); }

common::Notice missingTemplate(const QString& name)
{
    // The same notice is shown by templateFound and carried in the job as its missing-template
    // notice.
    return {QStringLiteral("Fichier '\\") + name + QStringLiteral("' absent"), kAttention};
}

bool templateFound(const QString& name)
{
    // On absence the notice is shown here, so callers only need to return Refused.
    if (common::Fichier_Existe(common::templatePath(name), 0))
        return true;
    missingTemplate(name).show();
    return false;
}

// The period as typed: two calendar days the date check takes, the second not before the first.
bool period(const QString& first, const QString& last, QDate& d1, QDate& d2)
{
    // The check works on copies, and first and last stay as typed for the printed headings.
    QString from = first, to = last;
    const auto rules = common::calendarPeriod({QStringLiteral("Saisie incorrecte"), kAttention});
    const auto typed = common::typedPeriod(from, to, rules);
    // On a refused period, d1 and d2 are left untouched.
    if (!typed)
        return false;
    d1 = typed.firstDate();
    d2 = typed.lastDate();
    return true;
}

report::Selection periodSelection(const QDate& d1, const QDate& d2, bool entries)
{
    // Both ends are included, and E_S equal to `entries` keeps entries when true and exits when
    // false. For example, 01/01 to 31/01 with false keeps the exit rows dated in January.
    return report::Selection(report::Term{"Permanent.date", report::Compare::GreaterOrEqual, d1})
        .add(report::Logic::And, {"Permanent.date", report::Compare::LessOrEqual, d2, true}, QStringLiteral("And"))
        .add(report::Logic::And, {"Permanent.E_S", report::Compare::Equal, entries, true}, QStringLiteral("And"));
}

// The column headings of the exit list and voucher, in the current language.
std::vector<std::pair<QString, QVariant>> headings(bool arabic)
{
    // The keys ch17 to ch23 are the same in both languages; only the texts change.
    const auto h = [arabic](const char* fr, const char* ar) { return arabic ? QString::fromUtf8(ar) : QString::fromUtf8(fr); };
    return {{QStringLiteral("ch17"), h("N°", "رقم")},
            {QStringLiteral("ch18"), h("Date", "تاريخ")},
            {QStringLiteral("ch19"), h("Désignation", "تعريف")},
            {QStringLiteral("ch20"), h("Q", "كم")},
            {QStringLiteral("ch21"), h("Affectation", "تخصيص")},
            {QStringLiteral("ch22"), h("Bon N°", "رقم الوصل")},
            {QStringLiteral("ch23"), h("Observations", "ملاحظة")}};
}

common::PrintJob exitJob(const PrintTarget& target)
{
    // Language 1 (Arabic) when Langue_Courante is 1, else -1 (French), always with the full
    // letterhead.
    return yearlyJob(kExits, missingTemplate(kExits), globals::Langue_Courante == 1 ? 1 : -1, common::Letterhead::Full,
                     target);
}

bool yearlyReady()
{
    // Shared last check of every print, made after the template and input checks.
    if (globals::Base_Exercice.isOpen())
        return true;
    refuse(QStringLiteral("Base de données non ouverte"));
    return false;
}

}  // namespace

// ---------------------------------------------------------------- signatories

Signatories defaultSignatories()
{
    return {QStringLiteral("Le Directeur"), QString(), QStringLiteral("L'Intendant"), QString(),
            QStringLiteral("Le Magasinier"), QString()};
}

// The file name carries its own leading backslash, joined to the program folder and then resolved.
QString signatoriesPath() { return os::resolve(os::join(os::programFolder(), QStringLiteral("\\Dir_Data.TXT"))); }

QByteArray encodeSignatories(const Signatories& texts)
{
    // Each text has its quotes doubled, is converted to ANSI, is enclosed in quotes and is ended
    // by CRLF. For example, a"b becomes "a""b" followed by CRLF.
    QByteArray bytes;
    for (const QString& t : texts) {
        QString quoted = t;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        bytes += '"' + os::toAnsi(quoted) + "\"\r\n";
    }
    return bytes;
}

Signatories decodeSignatories(const QByteArray& bytes)
{
    // A file with fewer than six items keeps the defaults for the rest, and items past the sixth
    // are ignored.
    Signatories out = defaultSignatories();
    const QString text = os::fromAnsi(bytes);
    int pos = 0, item = 0;
    const int n = int(text.size());
    // Items as the sequential read takes them: blanks skipped, a quoted text up to its closing
    // quote (a doubled quote inside is one quote), else up to a comma or the end of the line.
    while (item < 6 && pos < n) {
        // An empty line reaches the unquoted branch with nothing to read, so it yields an empty
        // item that replaces the default.
        while (pos < n && (text[pos] == u' ' || text[pos] == u'\t'))
            ++pos;
        if (pos >= n)
            break;
        QString value;
        if (text[pos] == u'"') {
            ++pos;
            // A quote left open ends with its line.
            while (pos < n && text[pos] != u'\r' && text[pos] != u'\n') {
                if (text[pos] == u'"') {
                    // A doubled quote adds one quote and skips both characters.
                    if (pos + 1 < n && text[pos + 1] == u'"') {
                        value += u'"';
                        pos += 2;
                        continue;
                    }
                    // The closing quote is consumed, and the item's text ends here.
                    ++pos;
                    break;
                }
                value += text[pos++];
            }
            // What follows the closing quote up to the separator is not part of the item.
            while (pos < n && text[pos] != u',' && text[pos] != u'\r' && text[pos] != u'\n')
                ++pos;
        } else {
            // An unquoted item runs up to a comma or the line end and is trimmed; quoted items
            // keep their blanks.
            while (pos < n && text[pos] != u',' && text[pos] != u'\r' && text[pos] != u'\n')
                value += text[pos++];
            value = value.trimmed();
        }
        // A comma lets the next item start on the same line; otherwise CR, LF or CRLF is consumed.
        // For example, "A",B then CRLF yields A, then B.
        if (pos < n && text[pos] == u',')
            ++pos;
        else {
            if (pos < n && text[pos] == u'\r')
                ++pos;
            if (pos < n && text[pos] == u'\n')
                ++pos;
        }
        out[size_t(item++)] = value;
    }
    for (QString& t : out)
        t = textfmt::fixedWidth(t, kSignatoryWidth);
    return out;
}

Signatories readSignatories(const QString& path)
{
    QFile f(path);
    // A missing or unopenable file gives the padded defaults, the same result as decoding an empty
    // file.
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
        Signatories d = defaultSignatories();
        for (QString& t : d)
            t = textfmt::fixedWidth(t, kSignatoryWidth);
        return d;
    }
    return decodeSignatories(f.readAll());
}

bool writeSignatories(const QString& path, const Signatories& texts)
{
    return os::writeWholeFile(path, encodeSignatories(texts));
}

// ---------------------------------------------------------------- prints

common::PrintJob yearlyJob(const QString& templateName, const common::Notice& missing, std::int16_t language,
                           common::Letterhead letterhead, const PrintTarget& target)
{
    common::PrintJob job;
    job.templateName = templateName;
    job.missing = missing;
    job.language = language;
    job.letterhead = letterhead;
    // The job points at the global yearly database itself.
    job.database = &globals::Base_Exercice;
    job.destination = target.destination;
    job.outputPath = target.outputPath;
    job.parent = target.parent;
    report::Request* sent = target.sent;
    // The lambda captures the language flag and the `sent` pointer by value, so it does not refer
    // to `target` after this function returns. It sets the request's language and copies the whole
    // request into `sent` when one is given.
    job.adjust = [arabic = language == 1, sent](report::Request& request) {
        request.options.language = arabic ? report::Language::Arabic : report::Language::French;
        if (sent)
            *sent = request;
    };
    return job;
}

common::PrintOutcome printEntries(const QString& first, const QString& last, const PrintTarget& target)
{
    QDate d1, d2;
    // Short-circuit order: a missing template is reported before a bad period, and a bad period
    // before a closed database.
    if (!templateFound(kEntries) || !period(first, last, d1, d2) || !yearlyReady())
        return common::PrintOutcome::Refused;
    // The template is French only.
    common::PrintJob job = yearlyJob(kEntries, missingTemplate(kEntries), -1, common::Letterhead::Full, target);
    // ch5 and ch6 show the period's texts as typed, trimmed, not the parsed dates.
    job.textes = {{QStringLiteral("ch5"), first.trimmed()}, {QStringLiteral("ch6"), last.trimmed()}};
    job.selection = periodSelection(d1, d2, true);
    return common::printReport(job);
}

common::PrintOutcome printExitList(const QString& first, const QString& last, const PrintTarget& target)
{
    QDate d1, d2;
    if (!templateFound(kExits) || !period(first, last, d1, d2) || !yearlyReady())
        return common::PrintOutcome::Refused;
    common::PrintJob job = exitJob(target);
    const bool arabic = job.language == 1;
    // The Arabic headings pass each date through Inverse_Date; the French ones show it as typed.
    job.textes = arabic ? std::vector<std::pair<QString, QVariant>>{
                              {QStringLiteral("ch5"), QString::fromUtf8(" جدول الخروج بين :  ") + common::Inverse_Date(first.trimmed())},
                              {QStringLiteral("ch6"), QString::fromUtf8(" و :  ") + common::Inverse_Date(last.trimmed())}}
                        : std::vector<std::pair<QString, QVariant>>{
                              {QStringLiteral("ch5"), QStringLiteral("Etat des sorties entre le : ") + first.trimmed()},
                              {QStringLiteral("ch6"), QStringLiteral("et le : ") + last.trimmed()}};
    // A list printed after a voucher shows neither its place-and-date line nor its signatories.
    for (int k = 10; k <= 16; ++k)
        job.textes.emplace_back(QStringLiteral("ch%1").arg(k), QString());
    // Headings are appended after ch5 to ch16, so every exit print sets the same keys.
    for (auto& h : headings(arabic))
        job.textes.push_back(std::move(h));
    // False selects the exits.
    job.selection = periodSelection(d1, d2, false);
    return common::printReport(job);
}

common::PrintOutcome printVoucher(const QString& number, const Signatories& signatories, const PrintTarget& target)
{
    // Order of refusals: template, empty number, non-numeric number, then the closed database.
    if (!templateFound(kExits))
        return common::PrintOutcome::Refused;
    if (number.trimmed().isEmpty()) {
        refuse(QStringLiteral("N° du bon de sortie omis"));
        return common::PrintOutcome::Refused;
    }
    // Empty when the text is not a whole number; the value is bound as a query parameter below.
    const std::optional<qint32> voucher = wholeNumberOf(number);
    if (!voucher) {
        refuse(QStringLiteral("Saisie incorrecte"));
        return common::PrintOutcome::Refused;
    }
    if (!yearlyReady())
        return common::PrintOutcome::Refused;
    QString date;
    try {
        db::Recordset rs = globals::Base_Exercice.openRecordset(
            QStringLiteral("select [date] from Permanent where N_bon_sortie = ? order by Date"),
            db::RecordsetType::Snapshot, {*voucher});
        // A number that no row carries is refused before anything is printed.
        if (rs.eof()) {
            refuse(QStringLiteral("Aucune sortie rencontrée"));
            return common::PrintOutcome::Refused;
        }
        // The voucher is dated by the latest of its rows.
        rs.moveLast();
        date = rs.text("date");
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return common::PrintOutcome::Failed;
    }
    common::PrintJob job = exitJob(target);
    const bool arabic = job.language == 1;
    // With no header lines for the language, the place is empty and the line starts with " Le " or
    // its Arabic counterpart.
    const QString place = common::Lignes_Entete(job.language) ? common::Lignes_Entete(job.language)->ch2 : QString();
    const QString caption = arabic ? QString::fromUtf8("رقم  الـوصل") : QStringLiteral("Bon de sortie N°");
    // ch6 is set to a single space, and ch10 holds the place and the latest row's date.
    job.textes = {{QStringLiteral("ch5"), caption + QStringLiteral(" : ") + QString::number(*voucher)},
                  {QStringLiteral("ch6"), QStringLiteral(" ")},
                  {QStringLiteral("ch10"), place + (arabic ? QString::fromUtf8(" في ") : QStringLiteral(" Le ")) + date}};
    for (int k = 0; k < 6; ++k)
        job.textes.emplace_back(QStringLiteral("ch%1").arg(11 + k), signatories[size_t(k)].trimmed());
    for (auto& h : headings(arabic))
        job.textes.push_back(std::move(h));
    // Only the voucher number selects, with no date or direction condition, widened to qint64.
    job.selection = report::Selection(report::Term{"Permanent.N_bon_sortie", report::Compare::Equal, qint64(*voucher)});
    return common::printReport(job);
}

}  // namespace stock
