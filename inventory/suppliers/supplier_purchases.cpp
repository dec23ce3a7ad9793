/*
 * Shows one supplier's purchases from the inventory's Permanent table in a keyed::List and handles
 * the correction and deletion of the chosen one. load() first reads the products table into
 * products_, a map from number to name. It then loads the supplier's entries with E_S true, by
 * date and number, turning each into six cells and adding its amount to an AmountSum. correct()
 * writes the selected row and then reloads everything. remove() keeps the loaded rows, renumbers
 * them and sums their stored quantity and price again.
 */
#include "inventory/suppliers/supplier_purchases.h"

#include "common/texts/entry.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "inventory/suppliers/amounts.h"
#include "platform/ui/message.h"

namespace suppliers {

namespace {

// Fields of the member, in this order.
enum Field { FDate, FDesignation, FQte, FPrix };

// The four fields are in the order of the Field enum, which indexes row.values in load(),
// correct() and remove(). The six columns follow PurchaseColumn: a row number, the four fields and
// the amount.
keyed::Member makeMember(const SupplierTwin& t)
{
    const Qt::Alignment centre = Qt::AlignCenter;
    return {
        .base = t.base,
        .table = QStringLiteral("Permanent"),
        .key = QStringLiteral("num"),
        .fields = {"date", "designation", "Qte", "Prix"},
        // The amounts and the quantity are whole; the designation takes the room left.
        .columns = {{.heading = QStringLiteral("N°"), .twips = 560, .alignment = centre},
                    {.heading = QStringLiteral("Date"), .twips = 1270, .alignment = centre},
                    {.heading = QStringLiteral("Désignation"), .twips = 2900, .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                     .kind = ui::ColumnKind::Name},
                    {.heading = QStringLiteral("Quantité"), .twips = 900, .alignment = centre, .kind = ui::ColumnKind::Figure},
                    {.heading = QStringLiteral("P.U."), .twips = 840, .alignment = centre, .kind = ui::ColumnKind::Figure},
                    {.heading = QStringLiteral("Montant"), .twips = 1300, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .kind = ui::ColumnKind::Figure}},
        .deletion = {.question = {.french = QStringLiteral("Confirmer supression de la ligne N° "),
                                  .title = QStringLiteral("Confirmation"),
                                  .blankBeforeNumber = false},
                     .gone = {.french = QStringLiteral("Produit introuvable")}},
    };
}

// The total label: the sum when it is above 0, stars when it cannot be carried.
QString shownTotal(const AmountSum& total)
{
    // A sum that is too large shows the stars text; a sum of 0 or below shows a blank label.
    if (total.tooLarge())
        return kTooLargeText;
    return total.centimes() > 0 ? suppliers::totalText(total.centimes()) : QString();
}

// A number as the old runtime turns it into plain text: no leading blank, a zero before the
// point, the single-precision quantity at its own digits.
QString plainNumber(const QVariant& v, bool single)
{
    // A null value gives an empty cell. Otherwise the number is formatted with up to 15
    // significant digits, after singleDecimal when single is set: 0.5 gives "0.5" and 3.0 gives
    // "3".
    if (v.isNull())
        return QString();
    return QString::number(single ? singleDecimal(v.toDouble()) : v.toDouble(), 'g', 15);
}

}  // namespace

// Each member is built once, on the first call, and lives for the rest of the program. Any twin
// whose inventory is not General gets the permanent member.
const keyed::Member& SupplierPurchases::member(const SupplierTwin& t)
{
    static const keyed::Member general = makeMember(twin(Inventory::General));
    static const keyed::Member permanent = makeMember(twin(Inventory::Permanent));
    return t.inventory == Inventory::General ? general : permanent;
}

// list_ is declared after twin_, so it is built from the member of the twin passed in.
SupplierPurchases::SupplierPurchases(const SupplierTwin& twin) : twin_(twin), list_(member(twin)) {}

bool SupplierPurchases::open(qint64 supplier)
{
    // supplier_ is kept even when the supplier has no purchases.
    supplier_ = supplier;
    load();
    if (list_.isEmpty()) {
        ui::message(QStringLiteral("Aucun achat effectué"), ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral("Attention"));
        return false;
    }
    return true;
}

void SupplierPurchases::load()
{
    // Cleared so that a product removed from the table no longer names rows on a reload.
    products_.clear();
    {
        // Table and field names are the inventory's own, never typed.
        db::Recordset rs = database(twin_).openRecordset(
            QStringLiteral("select num, %1 from %2").arg(twin_.productField, twin_.productsTable),
            db::RecordsetType::Snapshot);
        // The recordset sits in its own block, so it is closed before the list is loaded.
        for (; !rs.eof(); rs.moveNext())
            products_.insert(rs.field(0).toLongLong(), rs.field(1).toString());
    }
    AmountSum total;
    list_.load(QStringLiteral("select * from Permanent where E_S = True and fournisseur = ? order by [date], num"),
               {supplier_}, [&](const keyed::Row& row, int number) {
                   // The designation holds a product number. A null number, or one missing from
                   // products_, leaves the product cell blank; a name that is found is shown after
                   // one leading space.
                   const QVariant designation = row.values.value(FDesignation);
                   QString product;
                   if (!designation.isNull()) {
                       const auto it = products_.constFind(designation.toLongLong());
                       if (it != products_.constEnd())
                           product = u' ' + *it;
                   }
                   const RowAmount amount = rowAmount(row.values.value(FQte), row.values.value(FPrix));
                   total.add(amount);
                   // Only an amount of kind Centimes gives a figure; every other kind counts as 0
                   // for the cell.
                   const qint64 centimes = amount.kind == RowAmount::Kind::Centimes ? amount.centimes : 0;
                   // The cells follow PurchaseColumn. The amount cell shows stars when the amount
                   // is too large, the figure when it is above 0, and is blank otherwise.
                   return QStringList{QString::number(number),
                                      textfmt::dateCell(row.values.value(FDate)),
                                      product,
                                      plainNumber(row.values.value(FQte), true),
                                      plainNumber(row.values.value(FPrix), false),
                                      amount.kind == RowAmount::Kind::TooLarge ? kTooLargeText
                                      : centimes > 0                           ? amountCell(centimes)
                                                                               : QString()};
               });
    // The total is shown only for twins with correctsPurchases; for the others it stays blank.
    total_ = twin_.correctsPurchases ? shownTotal(total) : QString();
    if (!list_.isEmpty())
        list_.select(0);
}

void SupplierPurchases::choose(int row)
{
    // A row outside the list is ignored and the current choice stays.
    if (row >= 0 && row < list_.count())
        list_.select(row);
}

SupplierPurchases::Boxes SupplierPurchases::correctionBoxes() const
{
    if (list_.isEmpty())
        return {};
    // The boxes come from the shown cells, not from the stored values, so the product keeps its
    // leading space and the quantity keeps its display form.
    const QStringList& c = list_.cells(list_.selectedRow());
    return {c.value(PurProduct), c.value(PurDate), c.value(PurQuantity), c.value(PurPrice)};
}

SupplierPurchases::Correction SupplierPurchases::correct(const Boxes& typed)
{
    const QString date = typed.date;
    // The date must be exactly ten characters once trimmed, and the quantity and price must not be
    // blank.
    if (date.trimmed().size() != 10 || typed.quantity.trimmed().isEmpty() || typed.price.trimmed().isEmpty()) {
        ui::message(QStringLiteral("Saisie incorrecte"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return Correction::Refused;
    }
    // The date is written only as the real day it names; ten characters that name none are said
    // as the date box says them.
    if (!common::typedDate(date).isValid()) {
        // The date box's own invalid-date message is shown.
        common::DateRange().invalid.show();
        return Correction::Refused;
    }
    if (list_.isEmpty())
        return Correction::Gone;
    // Leaving new mode makes write() replace the selected row instead of adding one.
    list_.setNewMode(false);
    const keyed::Row& row = list_.row(list_.selectedRow());
    // Values follow the Field order. The designation is the stored product number, so a typed
    // product box never changes it.
    const QVariantList values{db::dateParam(date), row.values.value(FDesignation), textfmt::val(typed.quantity),
                              textfmt::val(typed.price)};
    // The old cells are passed in; load() below rebuilds them from the table anyway.
    if (list_.write(values, row.cells) < 0) {
        ui::message(QStringLiteral("Enregistrement introuvable "));
        return Correction::Gone;
    }
    ui::message(QStringLiteral("Correction sauvegardée avec succès"));
    // The reload recomputes every amount and the total, and selects row 0 again.
    load();
    return Correction::Saved;
}

SupplierPurchases::Deletion SupplierPurchases::remove()
{
    switch (list_.remove()) {
    case keyed::List::Removal::Nothing:
    // A removal that was refused is reported the same way as having nothing to remove.
    case keyed::List::Removal::Refused: return Deletion::Nothing;
    case keyed::List::Removal::NotConfirmed: return Deletion::NotConfirmed;
    case keyed::List::Removal::Gone: return Deletion::Gone;
    case keyed::List::Removal::Deleted: break;
    }
    // With no rows left, the total label is cleared and no renumbering is needed.
    if (list_.isEmpty()) {
        total_.clear();
        ui::message(QStringLiteral("Plus aucun produit"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return Deletion::LastDeleted;
    }
    renumber();
    // The total is rebuilt from each kept row's stored quantity and price, not from its amount
    // cell.
    AmountSum total;
    for (int i = 0; i < list_.count(); ++i)
        total.add(rowAmount(list_.row(i).values.value(FQte), list_.row(i).values.value(FPrix)));
    total_ = shownTotal(total);
    ui::message(QStringLiteral("Ligne supprimée avec succès"), ui::Buttons::Ok, ui::Icon::Information,
                QStringLiteral("EL TARVEL"));
    return Deletion::Deleted;
}

void SupplierPurchases::renumber()
{
    for (int i = 0; i < list_.count(); ++i) {
        QStringList cells = list_.cells(i);
        // Rows are renumbered 1 to n, so after deleting row 2 of 4, the old rows 3 and 4 become 2
        // and 3.
        cells[PurNumber] = QString::number(i + 1);
        list_.setCells(i, cells);
    }
}

}  // namespace suppliers
