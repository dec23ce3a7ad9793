// The one road of every print: a template of the program folder, the letterhead and the
// print's own fields written into `textes`, the caller's scratch rows, and the request to the
// report engine.
//
// Promises, in this order:
//  - The template is looked for first; when it is missing the caller's own message is shown
//    and nothing is written.
//  - `Langue_Courante` holds the print's language while the print runs and comes back to its
//    value on every path out (a missing template, a refusal, an engine error, a failed render).
//  - The first row of `textes` (added when the table is empty) gets the letterhead in the
//    print's language (the full form, or the short form with the wilaya alone) and the
//    print's own fields, in one update, on the database the print names.
//  - Every print is handed the third letterhead line of its language (the education directorate
//    of the wilaya, or of Algiers with its region) as the named value `direction`, which the
//    templates print as that line whatever `textes` holds: one text per language for all prints.
//  - The caller's scratch rows are written next (the caller may stop there: a statement that
//    found nothing), then the request is built (template, data file, selection, destination),
//    handed to the caller for any option of its own, and sent.
//  - An engine error while writing is shown as "Erreur N° ..." and stops the print; a failed
//    render is shown (the preview shows its own failure) and reported as Failed.
#pragma once

#include "common/state/globals.h"
#include "common/window_designs/register_base.h"
#include "platform/report/report.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace common {

// The named value of every print that holds the third letterhead line ({param:direction}).
inline const QString kDirectionValue = QStringLiteral("direction");

enum class Letterhead {
    None,        // `textes` keeps its letterhead
    Full,        // name, second line, the education directorate of the wilaya (Lignes_Entete)
    WilayaOnly,  // name, second line, the wilaya alone
};

// What one print says of itself; every field is named, the others keep their defaults.
struct PrintJob {
    QString templateName{};      // file name in the program folder ("regist_F.RPT")
    Notice missing{};            // the print's own message when the template is missing
    std::int16_t language = -1;  // -1 French, 1 Arabic
    Letterhead letterhead = Letterhead::Full;
    // The print's own fields of the `textes` row, written with the letterhead ("ch4", "D1").
    std::vector<std::pair<QString, QVariant>> textes;
    // Where `textes` and the scratch rows are written; the engine reads this file too unless
    // `dataFile` names another.
    db::Database* database = &globals::Base_Principale;
    QString dataFile{};
    report::Selection selection{};  // every row by default; Selection::keys for a key list
    report::Destination destination = report::Destination::Preview;
    QString outputPath{};   // Pdf
    QString printerName{};  // Printer: empty for the default one
    QWidget* parent = nullptr;
    // After the template is found, before anything is written: warnings, or false to stop.
    std::function<bool()> beforeWrite{};
    // After the letterhead: the caller's scratch rows (Tempon1, ...).
    std::function<void(db::Database&)> writeRows{};
    // After the scratch rows, before the request: false stops the print (the caller said why);
    // what was written stays.
    std::function<bool()> afterWrite{};
    // The request as built, for the caller's own options before it is sent.
    std::function<void(report::Request&)> adjust{};
    db::ErrorStyle errorStyle{};
    // A failed render: its title and icon, and the text when the engine gives none.
    Notice failed{QStringLiteral("Impression impossible"), QStringLiteral("ATTENTION")};
};

enum class PrintOutcome { Printed, Refused, Failed };

// Full path of a template of the program folder.
QString templatePath(const QString& name);

PrintOutcome printReport(const PrintJob& job);

// The options every print starts from: its language (-1 French, 1 Arabic) and the third
// letterhead line of that language as the value `direction`.
report::Options printOptions(std::int16_t language);
// The request printReport sends for `job`: its template, data file, selection and destination,
// the options every print starts from, then the caller's own adjustments.
report::Request requestFor(const PrintJob& job);

// Langue_Courante set for a while and put back when the guard goes, whatever the road out.
class LanguageGuard {
public:
    explicit LanguageGuard(std::int16_t language);
    ~LanguageGuard();
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    std::int16_t kept_;
};

}  // namespace common
