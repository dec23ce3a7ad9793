// The situation of one supplier over a period (Sit_Fourn, Sit_Fourn_Perm): the supplier handed
// over by its register, the default period, the checks of the print command and its two
// prints, the statement ("Facture", St_Fourn.RPT, with the total in words) and the purchase list
// ("Etat des achats", S2_Fourn.RPT). The window Sit_Fourn only shows this state.
#pragma once

#include "inventory/suppliers/amounts.h"
#include "inventory/suppliers/supplier_twins.h"
#include "platform/report/report.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace suppliers {

class SupplierSituation {
public:
    enum class Choice { Statement, PurchaseList };  // "Facture", "Etat des achats"
    enum class Outcome { Incomplete, Reversed, NoPurchase, TemplateMissing, TooLarge, Printed, Failed };

    explicit SupplierSituation(const SupplierTwin& twin);
    const SupplierTwin& twin() const { return twin_; }

    // The window's load: the supplier number and heading of Fournisseur_Choisi, the boxes at
    // `today`, then the period from the first to the last entry of the inventory (all suppliers).
    void load(const QDate& today);
    std::int32_t supplier() const { return supplier_; }
    QString heading;  // Label2

    // The boxes and options as the window holds them.
    QString firstDate, lastDate;  // Text1(0), Text1(1)
    QString invoiceDate;          // Text1(2)
    QString invoiceNumber;        // Text2
    Choice choice = Choice::Statement;
    bool arabic = false;

    // The print command: each check in turn, the first that fails shows its message; then the
    // chosen print. The destination is the preview unless a test or a tool names a PDF.
    Outcome printCommand(report::Destination destination = report::Destination::Preview,
                         const QString& outputPath = QString(), QWidget* parent = nullptr);

    static QString templateName(Choice choice);
    // The last request sent to the report engine (for a look at what was printed).
    const report::Request& lastRequest() const { return lastRequest_; }

private:
    // The sum of the supplier's entries of the period, each as its line prints it (Null when
    // none has an amount; too large when a line or the sum cannot be carried).
    AmountSum periodTotal(const QDate& d1, const QDate& d2) const;
    Outcome statement(const QDate& d1, const QDate& d2, report::Destination destination, const QString& outputPath,
                      QWidget* parent);
    Outcome purchaseList(const QDate& d1, const QDate& d2, report::Destination destination, const QString& outputPath,
                         QWidget* parent);
    Outcome send(common::PrintJob job, const QDate& d1, const QDate& d2, double total);

    const SupplierTwin& twin_;
    std::int32_t supplier_ = 0;
    report::Request lastRequest_;
};

}  // namespace suppliers
