// The four prints of the purchasing window: the orders list, the invoices list, one order and
// one invoice with its amount in words. Each writes its headings into the first row of
// `textes` of the purchasing database and runs its template on that database.
//
// - The lists follow Langue_Courante and select the documents the list shows (by key), so a
//   document whose date a modification changed still prints; the printed period is the first
//   and last date of the list's last filling.
// - One order or invoice follows its frame's option ("Arabe" / "Français"); Langue_Courante is
//   set to that language while the letterhead is written and put back on every path.
// - An invoice total of 1 000 000 000 or more is refused before `textes` is written: its words
//   would need a fourth line.
#pragma once

#include "inventory/purchasing/documents.h"
#include "platform/report/report.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QWidget;

namespace purchasing {

struct PrintTarget {
    report::Destination destination = report::Destination::Preview;
    QString outputPath;  // Pdf
    QWidget* parent = nullptr;
};

// One print: its template, the language of its letterhead, the fields of `textes` it writes
// besides the letterhead, and what the report engine is handed.
struct PrintJob {
    QString templateName;
    std::int16_t language = -1;  // 1 Arabic, -1 French
    std::vector<std::pair<QString, QString>> fields;
    report::Selection selection;
    report::Options options;
};

// "BC_RCP_" + "A.RPT" for Arabic, + "L.RPT" for French.
QString templateName(const QString& prefix, bool arabic);

// Imprime_Liste_Bons / Imprime_Liste_Factures.
PrintJob listJob(const DocumentList& list, bool arabic);
// Imprime_Bon / Imprime_Facture of the document in the frame; false (with the message) when
// the invoice's total cannot be written in words on three lines.
bool documentJob(const DocumentFrame& frame, PrintJob& job);

// The print path of this window: the template checked ("Fichier '<name>' absent"), the
// letterhead and the job's fields written into `textes` (the row added when the table is
// empty), then the print sent. False when refused or failed (reported).
bool sendPrint(db::Database& base, const QString& dataFile, const PrintJob& job, const PrintTarget& target);

// The toolbar's "Imprimer": "Etat vide ! ! !" for an empty list.
bool printList(Purchasing& purchasing, Kind kind, const PrintTarget& target = {});
// The print image of a frame: "Aucune donnée ! ! !" without a line; otherwise the save's checks
// and the save, then the print when it saved. Returns the save's outcome (Refused when
// nothing was saved or printed for lack of a line).
SaveOutcome printFromFrame(Purchasing& purchasing, Kind kind, const PrintTarget& target = {});

}  // namespace purchasing
