// The supplier register of one inventory (general or permanent): the suppliers not
// removed, by establishment, each with its turnover; the entry of a new supplier, the
// modification and the guarded deletion of the chosen one; the hand-over of the chosen
// supplier to its situation window. The window Fournisseurs only shows this state.
#pragma once

#include "common/window_designs/keyed_list.h"
#include "inventory/suppliers/supplier_twins.h"

#include <QString>
#include <array>
#include <optional>

namespace suppliers {

// The thirteen boxes of the entry panel, in the order the fields are written: the nine shown
// boxes Text1(0) to Text1(8), then the four hidden Arabic ones Text2(1) to Text2(4).
enum Box { Code, Etab, Nom, Prenom, Adresse, RC, If, Compte, Telephone, A_nom, A_prenom, A_etab, A_adresse };
constexpr int kShownBoxes = 9;
constexpr int kBoxCount = 13;

// Columns of the supplier grid.
enum SupplierColumn { ColNumber, ColCode, ColEtab, ColTelephone, ColTurnover };

class SupplierRegister {
public:
    enum class Save { Incomplete, Gone, Written };
    using Removal = keyed::List::Removal;

    explicit SupplierRegister(const SupplierTwin& twin);
    const SupplierTwin& twin() const { return twin_; }
    const keyed::List& rows() const { return list_; }

    // The list, at the window's load: an empty table leaves the new mode on.
    void load();
    int count() const { return list_.count(); }
    bool isEmpty() const { return list_.isEmpty(); }

    // The chosen supplier: row 0 after the load and after a deletion; a click chooses another.
    int chosenRow() const { return list_.selectedRow(); }
    void choose(int row);
    std::optional<qint64> chosenKey() const { return list_.selectedKey(); }
    // The establishment of the chosen row as the grid shows it, trimmed.
    QString chosenName() const;

    // The sum of the listed suppliers' turnovers, as the total label shows it: blank unless
    // above 0. Only the inventory that has a grand total fills it.
    QString grandTotalText() const { return grandTotal_; }

    // ---- the entry panel
    std::array<QString, kBoxCount> boxes;
    bool newMode() const { return list_.newMode(); }
    void startNew();
    // Fills the boxes from the chosen supplier as the table holds it now. False when the list
    // is empty or the supplier is no longer in the table ("Enregistrement introuvable ").
    bool startModify();
    // Every shown box filled, then the record written: a new supplier at the foot of the list
    // with a blank turnover, a modified one in its row. Gone: the supplier to modify is no
    // longer in the table; nothing is written.
    Save save();

    // The guarded deletion of the chosen supplier; the rows after it are numbered again and
    // row 0 is chosen.
    Removal remove();

    // Fournisseur_Choisi: the chosen supplier's num in Texte_Temp_2, its establishment and
    // telephone in Texte_Temp_1.
    void handOver() const;

private:
    QStringList cellsOf(const keyed::Row& row, int number, const QString& turnover) const;
    void renumber();

    const SupplierTwin& twin_;
    keyed::List list_;
    QString grandTotal_;
};

}  // namespace suppliers
