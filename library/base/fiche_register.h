// What the library's registers (titles, subscribers, removed subscribers) share without a
// window, on the register base: rows of text cells carrying the record's Num and the order
// number they were listed with, the register's side of Echange_Fiche, the two "nothing found"
// messages of their criteria, and the record of the chosen row found again on the list
// recordset before a deletion. The entry windows' side of Echange_Fiche is here too.
//
// Promises:
//  - Cell 0 of a row is its order number with its sign blank (" 3"), given when the row was
//    listed or appended; a removal leaves the other rows their numbers.
//  - After an entry window, nothing changes while Texte_Temp_2 is "-1". After a new record the
//    row goes at the end whatever the statement, its order or its filter, keyed by the number
//    handed back, its order number the new count of rows; after an existing record the chosen
//    row's cells are rewritten and its key kept. The chosen row does not move.
//  - The hand-back empties slots 1..n of Tampon_Chaines and fills each with its text trimmed,
//    cut or blank-filled to 40 characters; the other slots are left alone.
#pragma once

#include "common/window_designs/register_base.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace lib {

struct FicheRow {
    qint64 num = 0;
    QStringList cells;  // 0: the order number text; 1..n: the register's own cells
};

class FicheRegister : public common::Listing<FicheRow> {
public:
    using common::Listing<FicheRow>::Listing;

    // The text of a listed row's cell; empty for the blank row of an empty listing.
    QString cellText(int row, int cell) const override;
    // The chosen row's key; none while nothing is listed.
    std::optional<qint64> chosenKey() const;
    // The whole list again (the statement at load); "... à ce critère" when it lists nothing.
    common::FilterOutcome listWhole();

    // Ajoute_Ligne: after the entry window of a new record (`slotCount` cells from Tampon_Chaines).
    // True when a row was appended.
    bool appendHandedBack(int slotCount);
    // Recopie_Ligne: after the entry window of the chosen record. True when rewritten.
    bool rewriteHandedBack(int slotCount);

    // The list statement opened again (an entry window may have closed the handle the former
    // one stood on) and positioned on the chosen row's record; none when the statement no
    // longer yields it or nothing is listed. Engine errors reach the caller.
    std::optional<db::Recordset> findChosen() const;

protected:
    // The register's own cells 1..n of the recordset's current record.
    virtual QStringList cellsOf(const db::Recordset& rs) const = 0;

    void read(db::Recordset& rs, std::vector<FicheRow>& out) const override;
    qint64 keyOf(const FicheRow& r) const override { return r.num; }
    QString cell(const FicheRow& r, int c) const override { return r.cells.value(c); }
};

// The messages of a criteria panel that lists nothing (information icon, "EL SORVANE").
common::Notice aucunCritere();   // one criterion: "... à ce critère"
common::Notice aucunCriteres();  // several: "... à ces critères"

// The entry window's side: Texte_Temp_2 the saved record's Num with its sign blank, and the
// row's cells in Tampon_Chaines slots 1..n.
void rendFiche(qint64 num, const QStringList& cells);
// Only the slots (after a save, before the number is known).
void ecritSlots(const QStringList& cells);

}  // namespace lib
