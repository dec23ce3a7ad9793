/*
 * Runs a report print from a PrintJob. printReport switches Langue_Courante for the whole call,
 * refuses when the template file is missing or the job's own checks say no, then writes the
 * letterhead and the job's `textes` values into the `textes` row of the job's database along with
 * the job's rows, and finally builds a report::Request and prints it. An hourglass stands over the
 * writing and the printing and is taken down before any message. The outcome is Refused, Failed or
 * Printed.
 */
#include "common/window_designs/print.h"

#include "common/texts/entry.h"
#include "common/window_designs/letterhead.h"
#include "common/texts/messages.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <optional>

namespace common {

// The destructor puts the kept language back at any exit from the scope, by return or by
// exception.
LanguageGuard::LanguageGuard(std::int16_t language) : kept_(globals::Langue_Courante)
{
    globals::Langue_Courante = language;
}

LanguageGuard::~LanguageGuard() { globals::Langue_Courante = kept_; }

QString templatePath(const QString& name)
{
    // The template is looked for in the program's folder.
    return os::resolve(os::join(os::programFolder(), "\\" + name));
}

namespace {

void writeTextes(const PrintJob& job)
{
    // A letterhead other than Full or WilayaOnly gives no lines.
    std::optional<Entete> head;
    if (job.letterhead == Letterhead::Full)
        head = Lignes_Entete(job.language);
    else if (job.letterhead == Letterhead::WilayaOnly)
        head = Lignes_Entete_Wilaya(job.language);
    // With no lines and no values the `textes` table is not opened at all.
    if (!head && job.textes.empty())
        return;
    // The job's database is written, not Base_Principale as in Ecrit_Entete_Textes.
    db::Recordset rs = job.database->openRecordset(QStringLiteral("textes"));
    if (rs.eof() && rs.bof()) {
        rs.addNew();
    } else {
        rs.moveFirst();
        rs.edit();
    }
    if (head) {
        rs.setField(QStringLiteral("ch1"), head->ch1);
        rs.setField(QStringLiteral("ch2"), head->ch2);
        rs.setField(QStringLiteral("ch3"), head->ch3);
    }
    for (const auto& [field, value] : job.textes)
        rs.setField(field, value);
    rs.update();
}

}  // namespace

report::Options printOptions(std::int16_t language)
{
    report::Options options;
    options.language = language == 1 ? report::Language::Arabic : report::Language::French;
    // One third letterhead line per language for every print, whatever its `textes` row holds.
    if (const auto head = Lignes_Entete(language))
        options.values.set(kDirectionValue, head->ch3);
    return options;
}

report::Request requestFor(const PrintJob& job)
{
    report::Request request;
    request.templatePath = templatePath(job.templateName);
    // An empty data file means the job's database file.
    request.dataFile = job.dataFile.isEmpty() ? job.database->path() : job.dataFile;
    request.selection = job.selection;
    request.destination = job.destination;
    request.outputPath = job.outputPath;
    request.printerName = job.printerName;
    request.parent = job.parent;
    request.options = printOptions(job.language);
    // adjust runs last, so it can override anything set above, options included.
    if (job.adjust)
        job.adjust(request);
    return request;
}

PrintOutcome printReport(const PrintJob& job)
{
    LanguageGuard language(job.language);
    const QString path = templatePath(job.templateName);
    if (!Fichier_Existe(path, 0)) {
        job.missing.show();
        return PrintOutcome::Refused;
    }
    if (job.beforeWrite && !job.beforeWrite())
        return PrintOutcome::Refused;

    // Held in an optional so it can be taken down around messages and put up again.
    std::optional<ui::Hourglass> hourglass(std::in_place);
    try {
        writeTextes(job);
        if (job.writeRows)
            job.writeRows(*job.database);
    } catch (const db::Error& e) {
        hourglass.reset();
        common::showEngineError(e, {.style = job.errorStyle});
        return PrintOutcome::Failed;
    }
    if (job.afterWrite) {
        // Its refusal is a message: not under the hourglass.
        hourglass.reset();
        if (!job.afterWrite())
            return PrintOutcome::Refused;
        hourglass.emplace();
    }

    const report::Request request = requestFor(job);
    report::Result result;
    try {
        result = report::print(request);
    } catch (const report::Error& e) {
        // A report::Error becomes a failed result so both kinds of failure take one path.
        result.ok = false;
        result.message = e.message();
    }
    hourglass.reset();
    if (result.ok)
        return PrintOutcome::Printed;
    // The preview shows its own failure.
    if (request.destination != report::Destination::Preview)
        Notice{result.message.isEmpty() ? job.failed.text : result.message, job.failed.title, job.failed.icon}
            .show();
    return PrintOutcome::Failed;
}

}  // namespace common
