// The four prints of the purchasing window: the orders list, the invoices list, one order and
// one invoice with its amount in words. Each goes through the program's print road
// (common/window_designs/print.h): its template checked first, the letterhead with the wilaya alone and its
// own fields written into the first row of `textes` of the purchasing database, then the
// report run on that database.
//
// - The lists follow Langue_Courante and select the documents the list shows (by key), so a
//   document whose date a modification changed still prints; the printed period is the first
//   and last date of the list's last filling.
// - One order or invoice follows its frame's option ("Arabe" / "Français"); the print road
//   holds Langue_Courante at that language while it runs and puts it back on every path.
// - The total printed under the amounts is the one the frame shows, which an invoice also
//   writes in words. An invoice total of 1 000 000 000 or more is refused before `textes` is
//   written: its words would need a fourth line.
#pragma once

#include "common/window_designs/print.h"
#include "inventory/purchasing/documents.h"
#include "platform/report/report.h"

#include <QString>

class QWidget;

namespace purchasing {

struct PrintTarget {
    report::Destination destination = report::Destination::Preview;
    QString outputPath;  // Pdf
    QWidget* parent = nullptr;
};

// "BC_RCP_" + "A.RPT" for Arabic, + "L.RPT" for French.
QString templateName(const QString& prefix, bool arabic);

// Imprime_Liste_Bons / Imprime_Liste_Factures as the print road takes them.
common::PrintJob listJob(Purchasing& purchasing, Kind kind, bool arabic, const PrintTarget& target = {});
// Imprime_Bon / Imprime_Facture of the document in the frame. An invoice's words are worked
// out here; a total they cannot be written for is refused by the job once its template is found.
common::PrintJob documentJob(Purchasing& purchasing, Kind kind, const PrintTarget& target = {});

// The toolbar's "Imprimer": "Etat vide ! ! !" for an empty list.
bool printList(Purchasing& purchasing, Kind kind, const PrintTarget& target = {});
// The print image of a frame: "Aucune donnée ! ! !" without a line; otherwise the save's checks
// and the save, then the print when it saved. Returns the save's outcome (Refused when
// nothing was saved or printed for lack of a line).
SaveOutcome printFromFrame(Purchasing& purchasing, Kind kind, const PrintTarget& target = {});

}  // namespace purchasing
