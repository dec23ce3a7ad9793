// The purchases of one supplier as the register's purchases panel shows them: its entries of
// the inventory's Permanent by date, with the product's French name and the amount, and, in the
// general inventory, their total, the correction of a purchase's date, quantity and unit price,
// and the deletion of a purchase.
#pragma once

#include "common/window_designs/keyed_list.h"
#include "inventory/suppliers/supplier_twins.h"

#include <QHash>
#include <QString>

namespace suppliers {

enum PurchaseColumn { PurNumber, PurDate, PurProduct, PurQuantity, PurPrice, PurAmount };

class SupplierPurchases {
public:
    enum class Correction { Refused, Gone, Saved };
    enum class Deletion { Nothing, NotConfirmed, Gone, Deleted, LastDeleted };

    explicit SupplierPurchases(const SupplierTwin& twin);
    const keyed::List& rows() const { return list_; }
    static const keyed::Member& member(const SupplierTwin& twin);

    // ZOOM: the supplier's purchases; false, after "Aucun achat effectué", when it has none.
    bool open(qint64 supplier);
    int count() const { return list_.count(); }
    bool isEmpty() const { return list_.isEmpty(); }

    int chosenRow() const { return list_.selectedRow(); }
    void choose(int row);

    // Total of the shown purchases as the total label shows it, blank unless above 0.
    QString totalText() const { return total_; }

    // ---- the correction panel (the general inventory only)
    struct Boxes {
        QString product, date, quantity, price;
    };
    // The boxes filled from the chosen purchase's cells.
    Boxes correctionBoxes() const;
    // The date as a real day (ten characters that the date check takes), a quantity and a
    // price, else "Saisie incorrecte"; then the chosen purchase is written and the purchases
    // read again. Gone: it is no longer in the table ("Enregistrement introuvable ").
    Correction correct(const Boxes& typed);

    // The chosen purchase deleted after the question; the rows after it numbered again, row 0
    // chosen and the total computed again. LastDeleted: nothing is left ("Plus aucun produit").
    Deletion remove();

private:
    void load();
    void renumber();

    const SupplierTwin& twin_;
    keyed::List list_;
    qint64 supplier_ = 0;
    QHash<qint64, QString> products_;
    QString total_;
};

}  // namespace suppliers
