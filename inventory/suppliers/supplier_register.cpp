/*
 * Keeps the supplier register: the suppliers not marked deleted, sorted by etab, each with its
 * turnover summed from the Permanent entries. load() sums the entries of all suppliers in one
 * query into a hash, then fills the list. startNew() and startModify() fill the boxes and set the
 * list's mode, which save() then reads to choose between adding a row and rewriting the selected
 * one. handOver() writes the chosen supplier into globals, where the situation window reads
 * Fournisseur_Choisi.
 */
#include "inventory/suppliers/supplier_register.h"

#include "common/state/globals.h"
#include "inventory/suppliers/amounts.h"
#include "platform/ui/message.h"

#include <QHash>

namespace suppliers {

namespace {

const QString kGone = QStringLiteral("Enregistrement introuvable ");

// A supplier with any row in the inventory's Permanent cannot be deleted. emptyMeansNew is set,
// and a newly added row is not selected.
keyed::Member makeMember(const SupplierTwin& t)
{
    const Qt::Alignment centre = Qt::AlignCenter, left = Qt::AlignLeft | Qt::AlignVCenter,
                        right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        .base = t.base,
        .table = QStringLiteral("fournisseurs"),
        .key = QStringLiteral("num"),
        .fields = {"code", "etab", "nom", "prenom", "adresse", "RC", "If", "compte", "telephone", "A_nom",
                   "A_prenom", "A_etab", "A_adresse"},
        .columns = {{.heading = QStringLiteral("N°"), .twips = 590, .alignment = centre},
                    {.heading = QStringLiteral("Code"), .twips = 1290, .alignment = centre},
                    {.heading = QStringLiteral("Etablissement"), .twips = 4350, .alignment = left,
                     .kind = ui::ColumnKind::Name},
                    {.heading = QStringLiteral("Téléphone"), .twips = t.telephoneTwips, .alignment = left},
                    {.heading = QStringLiteral("Ch. d'aff"), .twips = 1200, .alignment = right,
                     .kind = ui::ColumnKind::Figure}},
        .duplicates = {},  // two suppliers may share a code or a name
        // Any row of the inventory's own Permanent keeps a supplier, whatever its E_S; the items of
        // lignes do not.
        .deletion = {.guardSql = QStringLiteral("select count(*) as n from Permanent where fournisseur = ?"),
                     .guardRefusal = {.french = QStringLiteral("Suppression non autorisée\n"),
                                      .icon = ui::Icon::Critical,
                                      .title = QStringLiteral("ATTENTION")},
                     .question = {.french = QStringLiteral("Confirmer supression de ligne N° "),
                                  .title = QStringLiteral("Confirmation"),
                                  .blankBeforeNumber = false},
                     .gone = {.french = kGone}},
        .emptyMeansNew = true,
        .newRowSelected = false,
    };
}

// Built once per inventory on the first call; any twin that is not General gets the permanent
// member.
const keyed::Member& memberOf(const SupplierTwin& t)
{
    static const keyed::Member general = makeMember(twin(Inventory::General));
    static const keyed::Member permanent = makeMember(twin(Inventory::Permanent));
    return t.inventory == Inventory::General ? general : permanent;
}

}  // namespace

SupplierRegister::SupplierRegister(const SupplierTwin& twin) : twin_(twin), list_(memberOf(twin)) {}

QStringList SupplierRegister::cellsOf(const keyed::Row& row, int number, const QString& turnover) const
{
    // The etab and telephone cells are trimmed and shown after one leading space; number is the
    // row's shown position.
    return {QString::number(number), row.text(Code), u' ' + row.text(Etab).trimmed(),
            u' ' + row.text(Telephone).trimmed(), turnover};
}

void SupplierRegister::load()
{
    // Cleared here, so the grand total stays blank unless the steps below set it.
    grandTotal_.clear();
    // The turnover of every supplier at once: the sum of qte × prix of its entries.
    QHash<qint64, AmountSum> turnovers;
    {
        db::Recordset rs = database(twin_).openRecordset(
            QStringLiteral("select fournisseur, Qte, Prix from Permanent where E_S = True"),
            db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant supplier = rs.field(0);
            // Entries without a supplier are skipped; the entries of one supplier add up in the
            // same AmountSum.
            if (!supplier.isNull())
                turnovers[supplier.toLongLong()].add(rowAmount(rs.field(1), rs.field(2)));
        }
    }
    AmountSum grand;
    list_.load(QStringLiteral("select * from Fournisseurs where suppr = False order by etab"), {},
               [&](const keyed::Row& row, int number) {
                   QString cell;
                   const auto it = turnovers.constFind(row.key);
                   // A supplier with no entries, or whose sum is null, gets a blank turnover cell
                   // and adds nothing to the grand total.
                   if (it != turnovers.constEnd() && !it->isNull()) {
                       cell = it->tooLarge() ? kTooLargeText : amountCell(it->centimes());
                       grand.add(*it);
                   }
                   return cellsOf(row, number, cell);
               });
    // The grand total exists only for twins with grandTotal set. It shows stars when too large,
    // text when above 0, and stays blank otherwise.
    if (twin_.grandTotal && grand.tooLarge())
        grandTotal_ = kTooLargeText;
    else if (twin_.grandTotal && grand.centimes() > 0)
        grandTotal_ = totalText(grand.centimes());
    if (!list_.isEmpty())
        list_.select(0);
}

void SupplierRegister::choose(int row)
{
    if (row >= 0 && row < list_.count())
        list_.select(row);
}

QString SupplierRegister::chosenName() const
{
    if (list_.isEmpty())
        return QString();
    // The name is read from the shown etab cell and trimmed, so its leading space is dropped.
    return list_.cells(list_.selectedRow()).value(ColEtab).trimmed();
}

void SupplierRegister::startNew()
{
    boxes.fill(QString());
    list_.setNewMode(true);
}

bool SupplierRegister::startModify()
{
    boxes.fill(QString());
    if (list_.isEmpty())
        return false;
    // The stored values are read again from the table rather than the cells, so fields that are
    // not shown reach the boxes too.
    const std::optional<QVariantList> stored = list_.reread(list_.selectedRow());
    if (!stored) {
        ui::message(kGone);
        return false;
    }
    for (int b = 0; b < kBoxCount; ++b) {
        const QVariant& v = stored->value(b);
        // A null field leaves its box empty; any other value is trimmed.
        if (!v.isNull())
            boxes[size_t(b)] = v.toString().trimmed();
    }
    list_.setNewMode(false);
    return true;
}

SupplierRegister::Save SupplierRegister::save()
{
    // Only the first kShownBoxes boxes are required; the first blank one stops the save.
    for (int b = 0; b < kShownBoxes; ++b)
        if (boxes[size_t(b)].trimmed().isEmpty()) {
            ui::message(QStringLiteral("Saisie incomplète, Tout les champs sont obligatoires"));
            return Save::Incomplete;
        }
    // The boxes from A_nom to A_adresse are always written as "*", whatever they held.
    for (int b = A_nom; b <= A_adresse; ++b)
        boxes[size_t(b)] = QStringLiteral("*");
    QVariantList values;
    for (const QString& box : boxes)
        values << box.trimmed();

    const bool isNew = list_.newMode();
    // A new supplier takes the position after the last row and a blank turnover; a modified one
    // keeps its row and its shown turnover.
    const int row = isNew ? list_.count() : list_.selectedRow();
    const QString turnover = isNew ? QString() : list_.cells(row).value(ColTurnover);
    // The row exists only to build the cells from the new values through cellsOf().
    keyed::Row shown{0, values, {}};
    if (list_.write(values, cellsOf(shown, row + 1, turnover)) < 0) {
        ui::message(kGone);
        return Save::Gone;
    }
    return Save::Written;
}

SupplierRegister::Removal SupplierRegister::remove()
{
    const Removal result = list_.remove();
    // Only a real deletion changes the positions, so only then are the rows renumbered.
    if (result == Removal::Deleted)
        renumber();
    return result;
}

void SupplierRegister::renumber()
{
    for (int i = 0; i < list_.count(); ++i) {
        QStringList cells = list_.cells(i);
        cells[ColNumber] = QString::number(i + 1);
        list_.setCells(i, cells);
    }
}

void SupplierRegister::handOver() const
{
    // With no supplier listed, the globals keep what they held.
    if (list_.isEmpty())
        return;
    const keyed::Row& row = list_.row(list_.selectedRow());
    // The key is narrowed to 32 bits. The heading texts use the stored etab and telephone, joined
    // by two spaces.
    globals::Fournisseur_Choisi = std::int32_t(row.key);
    globals::Texte_Temp_2 = QString::number(row.key).trimmed();
    globals::Texte_Temp_1 = row.text(Etab).trimmed() + QStringLiteral("  ") + row.text(Telephone).trimmed();
}

}  // namespace suppliers
