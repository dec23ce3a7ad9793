/*
 * Implements the stock movements of the yearly database: parsing of typed quantities and numbers,
 * the listing of one kind of movement with names resolved by key, and the Movements class.
 * Movements keeps the entry panel's choice lists, checks a card and writes it to the Permanent
 * table. load() reads families, products, choice lists and rows in that order. save() runs check()
 * then write(), and write() appends the typed row and rereads the products so stocks include the
 * new movement. Every query goes through globals::Base_Exercice as it stands at the call.
 */
#include "inventory/stock/movements.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/base/invent_db.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QHash>
#include <QRegularExpression>
#include <cfloat>
#include <cmath>

namespace stock {

namespace {

// An amount or a quantity is never cut; a name takes the room the grid has.
constexpr auto kName = ui::ColumnKind::Name;
constexpr auto kFigure = ui::ColumnKind::Figure;

const QString kAttention = QStringLiteral("ATTENTION");
// This is the top of a signed 16-bit column: check() refuses references outside -32768 to 32767.
constexpr qint64 kSmallIntMax = 32767;

void refuse(const QString& text) { ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, kAttention); }

// The global is used at each call rather than held, so after a reopening the next query reaches
// the reopened file.
db::Database& yearly() { return globals::Base_Exercice; }

QString trimmedText(const db::Recordset& rs, const char* field) { return rs.text(field).trimmed(); }

// The supplier line of the lists: the name, a blank and the locality.
QString supplierLine(const db::Recordset& rs) { return rs.text("etab") + QLatin1Char(' ') + rs.text("prenom"); }

// A designation as the list shows it, read or just saved alike: the name as stored, trimmed as
// every name is (an exit's Arabic name after a blank).
QString designationCell(Kind kind, const QString& name)
{
    // Only an exit in Arabic gets the leading blank. For example, the stored name " abc " shows as
    // " abc" for such an exit and as "abc" otherwise.
    return (kind == Kind::Exit && globals::Langue_Courante == 1 ? QStringLiteral(" ") : QString()) + name.trimmed();
}

// Both listings skip rows flagged suppr and split on E_S: True for entries, False for exits.
const QString kEntriesSql = QStringLiteral("select * from permanent where E_S = True and suppr = False");
const QString kExitsSql = QStringLiteral("select * from permanent where E_S = False and suppr = False");

// Both members are function statics, built on first use and alive for the run, so the returned
// reference stays valid. Each column index is the index of the cell that read() puts in a row.
const common::ListingMember& memberOf(Kind kind)
{
    const Qt::Alignment centre = Qt::AlignHCenter, left = Qt::AlignLeft, right = Qt::AlignRight;
    // The Arabic headings of the entries' quantity, order and invoice columns are this list's own.
    // A supplier's name and the Arabic order and invoice headings need more than their designed
    // widths in today's font: the number, the designation, the grid's room beyond its scroll bar
    // and the window's free right margin give them theirs.
    static const common::ListingMember entries{
        .window = QStringLiteral("perma"),
        .database = &globals::Base_Exercice,
        .select = kEntriesSql,
        .orders = {{QString(), QStringLiteral(" order by date,num")}},
        .cells = 8,
        .columns = {common::listingColumn(0, "Label1_7", "N° ", "رقم", 500, centre),
                    common::listingColumn(1, "Label1_0", "Date", "تاريخ", 1180, centre),
                    common::listingColumn(2, "Label1_1", "Désignation", "الـمادة", 2450, left, kName),
                    common::listingColumn(3, "Label1_2", "Fournisseur", "الـمصدر", 2600, left, kName),
                    common::listingColumn(4, "Label1_4", "Quantité", "الـكـمـيـة", 850, right, kFigure),
                    common::listingColumn(5, "Label1_3", "Prix", "الـسـعـر", 1050, right, kFigure),
                    common::listingColumn(6, "Label1_5", "N° Bon", "وصل الطلب", 1000, centre),
                    common::listingColumn(7, "Label1_6", "Fact.", "الـفـاتـورة", 900, centre)},
    };
    // The exit columns follow the exit cells of read(): number, date, designation, quantity,
    // service, voucher, six in all as cells says.
    static const common::ListingMember exits{
        .window = QStringLiteral("sort_perma"),
        .database = &globals::Base_Exercice,
        .select = kExitsSql,
        .orders = {{QString(), QStringLiteral(" order by date,num")}},
        .cells = 6,
        .columns = {common::listingColumn(0, "Label1_7", "N° ", "رقم", 850, centre),
                    common::listingColumn(1, "Label1_0", "Date", "تاريخ", 1200, centre),
                    common::listingColumn(2, "Label1_1", "Désignation", "تعريف", 2440, left, kName),
                    common::listingColumn(3, "Label1_4", "Quantité", "الكم", 1200, centre, kFigure),
                    common::listingColumn(4, "Label1_3", "Service", "المصلحة", 1800, left, kName),
                    common::listingColumn(5, "Label1_5", "N° Bon", "الوصل", 900, centre)},
    };
    return kind == Kind::Entry ? entries : exits;
}

}  // namespace

// ---------------------------------------------------------------- numbers typed

std::optional<qint64> quantityOf(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A text is refused when it is not a number, is infinite, is below 0, or is above the largest
    // single-precision value.
    if (!ok || !std::isfinite(value) || value < 0 || value > double(FLT_MAX))
        return std::nullopt;
    // A quantity three decimals cannot carry in 64 bits is no quantity either.
    return textfmt::scaled(value, 3, textfmt::Rounding::HalfAwayFromZero);
}

std::optional<qint32> wholeNumberOf(const QString& text)
{
    // One to nine digits with no sign, blank or point, so the largest value, 999999999, always
    // fits a qint32. For example, "0012" gives 12, while "-5" and "12a" give none.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return qint32(t.toInt());
}

// Divides by 1000, so 2500 shows as the text of 2.5 and -3000 as that of -3.
QString quantityText(qint64 thousandths) { return textfmt::str(double(thousandths) / 1000.0); }

// A product with no movement row shows a single blank rather than 0.
QString Product::stockText() const { return stock ? quantityText(*stock) : QStringLiteral(" "); }

std::vector<Choice> readFamilies()
{
    // Key -1 comes first so chooseFamily(-1) means every family. Each name is trimmed and then
    // prefixed with a blank.
    std::vector<Choice> families{{-1, QStringLiteral(" Ensemble")}};
    db::Recordset rs = yearly().openRecordset(QStringLiteral("select * from famille"), db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        families.push_back({rs.field("num").toLongLong(), QLatin1Char(' ') + trimmedText(rs, "fam")});
    return families;
}

// ---------------------------------------------------------------- loading

MovementList::MovementList(Kind kind) : common::Listing<Row>(memberOf(kind)), kind_(kind) {}

// The name tables are read once per load rather than once per row. The first cell is the row's
// position counted from 1, not its Num.
void MovementList::read(db::Recordset& rs, std::vector<Row>& out) const
{
    const bool arabic = globals::Langue_Courante == 1;
    // Names by key; a reference that finds nothing (an opening row's supplier -1, a deleted
    // service) shows blank.
    QHash<qint64, QString> products, others;
    {
        db::Recordset p = yearly().openRecordset(QStringLiteral("select * from desi_per"), db::RecordsetType::Snapshot);
        for (; !p.eof(); p.moveNext())
            products.insert(p.field("num").toLongLong(), p.text(arabic ? "a_desi" : "desi"));
    }
    if (kind_ == Kind::Entry) {
        db::Recordset f = yearly().openRecordset(QStringLiteral("select * from fournisseurs"), db::RecordsetType::Snapshot);
        for (; !f.eof(); f.moveNext())
            others.insert(f.field("num").toLongLong(), QLatin1Char(' ') + supplierLine(f));
    } else {
        db::Recordset a = yearly().openRecordset(QStringLiteral("select * from affect"), db::RecordsetType::Snapshot);
        for (; !a.eof(); a.moveNext())
            others.insert(a.field("num").toLongLong(),
                          QLatin1Char(' ') + a.text(arabic ? "a_affectation" : "affectation"));
    }
    // A null key shows blank, and so does a key absent from the table, because QHash::value
    // returns an empty QString then.
    const auto lookup = [](const QHash<qint64, QString>& names, const QVariant& key) {
        return key.isNull() ? QString() : names.value(key.toLongLong());
    };
    for (int position = 1; !rs.eof(); rs.moveNext(), ++position) {
        Row row;
        row.num = rs.field("Num").toLongLong();
        const QVariant qte = rs.field("Qte");
        // A null quantity counts as 0, and a 0 quantity shows as a blank cell.
        const qint64 q = qte.isNull() ? 0 : textfmt::thousandths(qte.toDouble());
        const QString date = rs.text("date");
        const QVariant product = rs.field("designation");
        if (kind_ == Kind::Entry) {
            const QVariant prix = rs.field("Prix");
            // Entry cells: an empty or zero price shows blank, and a quantity or price that is
            // shown gets a trailing blank.
            row.cells = {textfmt::str(position),
                         date,
                         designationCell(kind_, lookup(products, product)),
                         lookup(others, rs.field("fournisseur")),
                         q == 0 ? QString() : quantityText(q) + QLatin1Char(' '),
                         prix.isNull() || prix.toDouble() == 0 ? QString()
                                                               : textfmt::format(prix.toDouble(), QStringLiteral("######.00")) +
                                                                     QLatin1Char(' '),
                         rs.text("N_BC"),
                         rs.text("N_facture")};
        } else {
            // Exits are stored negative, so the sign is turned back for display. For example, a
            // stored -3 gives q = -3000 and the cell shows the text of 3.
            row.cells = {textfmt::str(position),
                         date,
                         designationCell(kind_, lookup(products, product)),
                         q == 0 ? QString() : quantityText(-q),
                         lookup(others, rs.field("Service")),
                         rs.text("N_bon_Sortie")};
        }
        out.push_back(std::move(row));
    }
}

Movements::Movements(Kind kind) : kind_(kind), list_(kind) {}

bool Movements::yearlyOpen() { return globals::Base_Exercice.isOpen(); }

// Families are read before chooseFamily, which keeps only the chosen family. counter_ takes the
// row count so the next proposed order number follows the listed rows. On an engine error, the
// lists read before it keep their new contents.
bool Movements::load()
{
    if (!yearlyOpen())
        return false;
    try {
        families_ = readFamilies();
        chooseFamily(-1);
        loadChoices();
        list_.load();
        counter_ = list_.count();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

// A product's stock is the sum of all its movement rows, entries positive and exits negative. For
// example, an entry of 5 and an exit of 2 sum to 3, which is 3000 thousandths. A null sum leaves
// the product without stock.
void Movements::chooseFamily(qint64 family)
{
    family_ = family;
    products_.clear();
    // Every product's stock in one pass: the sum of its rows.
    QHash<qint64, double> sums;
    {
        db::Recordset rs = yearly().openRecordset(
            QStringLiteral("select designation, sum(qte) AS C1 from permanent group by designation"),
            db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            if (!rs.field("C1").isNull())
                sums.insert(rs.field("designation").toLongLong(), rs.field("C1").toDouble());
    }
    // Key -1 lists every product; any other key lists only that family's products, sorted by name
    // in both cases.
    db::Recordset rs =
        family < 0
            ? yearly().openRecordset(QStringLiteral("select * from desi_per order by desi"), db::RecordsetType::Snapshot)
            : yearly().openRecordset(QStringLiteral("select * from desi_per where famille = ? order by desi"),
                                     db::RecordsetType::Snapshot, {family});
    for (; !rs.eof(); rs.moveNext()) {
        Product p;
        p.key = rs.field("num").toLongLong();
        p.name = rs.text("desi");
        if (sums.contains(p.key))
            p.stock = textfmt::thousandths(sums.value(p.key));
        // An exit takes only what is in stock.
        if (kind_ == Kind::Exit && !(p.stock && *p.stock > 0))
            continue;
        products_.push_back(p);
    }
    // A chosen product that is no longer offered is dropped from the card, for example an exit's
    // product whose stock reached 0.
    if (card.product && !product(*card.product))
        card.product.reset();
}

// All three lists are cleared, so the lists of the other kind stay empty. keep() then drops a card
// key that no longer matches an entry, including an entry's service or an exit's origin and
// supplier, since their lists are empty.
void Movements::loadChoices()
{
    origins_.clear();
    suppliers_.clear();
    services_.clear();
    if (kind_ == Kind::Entry) {
        db::Recordset o = yearly().openRecordset(QStringLiteral("select * from origine"), db::RecordsetType::Snapshot);
        for (; !o.eof(); o.moveNext())
            origins_.push_back({o.field("num").toLongLong(), trimmedText(o, "Origine")});
        db::Recordset f = yearly().openRecordset(QStringLiteral("select * from fournisseurs"), db::RecordsetType::Snapshot);
        for (; !f.eof(); f.moveNext())
            suppliers_.push_back({f.field("num").toLongLong(), supplierLine(f)});
    } else {
        const bool arabic = globals::Langue_Courante == 1;
        db::Recordset a = yearly().openRecordset(QStringLiteral("select * from affect"), db::RecordsetType::Snapshot);
        for (; !a.eof(); a.moveNext())
            services_.push_back({a.field("num").toLongLong(), trimmedText(a, arabic ? "a_affectation" : "affectation")});
    }
    const auto keep = [](std::optional<qint64>& key, const std::vector<Choice>& list) {
        if (!key)
            return;
        for (const Choice& c : list)
            if (c.key == *key)
                return;
        key.reset();
    };
    keep(card.origin, origins_);
    keep(card.supplier, suppliers_);
    keep(card.service, services_);
}

// Only the choice lists are reread here, not the movement rows. The chosen family is kept while it
// still exists and falls back to every family otherwise.
bool Movements::reloadLists()
{
    if (!yearlyOpen())
        return false;
    try {
        families_ = readFamilies();
        bool known = false;
        for (const Choice& f : families_)
            known = known || f.key == family_;
        chooseFamily(known ? family_ : -1);
        loadChoices();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

// A linear search over the offered products. The pointer is valid only until chooseFamily rebuilds
// products_.
const Product* Movements::product(qint64 key) const
{
    for (const Product& p : products_)
        if (p.key == key)
            return &p;
    return nullptr;
}

// ---------------------------------------------------------------- the entry panel

void Movements::startNew(const QDate& today)
{
    // The invoice and order numbers are saved before the card is reset so an entry can keep them.
    // The order number is counter_ + 1; for example, with 12 rows listed it is "13".
    const QString invoice = card.invoice, order = card.purchaseOrder;
    card = Card();
    if (kind_ == Kind::Entry) {
        card.invoice = invoice;
        card.purchaseOrder = order;
    }
    if (!products_.empty())
        card.product = products_.front().key;
    if (!origins_.empty())
        card.origin = origins_.front().key;
    if (!suppliers_.empty())
        card.supplier = suppliers_.front().key;
    if (!services_.empty())
        card.service = services_.front().key;
    card.order = textfmt::str(counter_ + 1);
    card.date = textfmt::dateText(today);
}

// The checks run in this order: completeness, then format, then range, then stock. The first
// failure shows its message and returns its outcome, and out may be partly filled by then.
SaveOutcome Movements::check(Checked& out) const
{
    const bool entry = kind_ == Kind::Entry;
    const auto blank = [](const QString& t) { return t.trimmed().isEmpty(); };
    // An entry needs a price, an origin and a supplier; an exit needs a voucher and a service. The
    // order, date, quantity and product are needed by both.
    if (blank(card.order) || blank(card.date) || blank(card.quantity) || !card.product ||
        (entry && (blank(card.price) || !card.origin || !card.supplier)) ||
        (!entry && (blank(card.voucher) || !card.service))) {
        refuse(QStringLiteral("Saisie incomplète"));
        return SaveOutcome::Incomplete;
    }
    out.date = common::typedDate(card.date);
    const std::optional<qint64> quantity = quantityOf(card.quantity);
    // Format errors accumulate in correct, so several bad fields give a single "Saisie
    // incorrecte".
    bool correct = out.date.isValid() && quantity.has_value();
    if (quantity)
        out.quantity = *quantity;
    if (entry) {
        bool ok = false;
        out.price = card.price.trimmed().toDouble(&ok);
        correct = correct && ok && std::isfinite(out.price) && out.price >= 0;
        // Left blank, the invoice and order numbers are 0.
        const auto number = [&](const QString& text, qint32& into) {
            if (blank(text))
                into = 0;
            else if (const auto n = wholeNumberOf(text))
                into = *n;
            else
                correct = false;
        };
        number(card.invoice, out.invoice);
        number(card.purchaseOrder, out.order);
    } else {
        const auto n = wholeNumberOf(card.voucher);
        correct = correct && n.has_value();
        out.voucher = n.value_or(0);
    }
    if (!correct) {
        refuse(QStringLiteral("Saisie incorrecte"));
        return SaveOutcome::Incorrect;
    }
    // The references are 16-bit columns: a key beyond them is never cut down to another's.
    for (const std::optional<qint64>& key : {card.product, card.origin, card.supplier, card.service}) {
        // Every reference set on the card is tested, whatever the kind. For example, a key of
        // 40000 is refused before any write.
        if (key && (*key > kSmallIntMax || *key < -kSmallIntMax - 1)) {
            refuse(QStringLiteral("Référence trop grande pour la base de l'exercice (32 767 au plus) : ") +
                   QString::number(*key));
            return SaveOutcome::OutOfRange;
        }
    }
    if (!entry) {
        const Product* p = product(*card.product);
        // A product missing from the offered list, or one without stock, counts as 0, so any
        // quantity above 0 is refused for it.
        const qint64 inStock = p && p->stock ? *p->stock : 0;
        if (out.quantity > inStock) {
            refuse(QStringLiteral("Stock insuffisant ! ! !"));
            return SaveOutcome::Insufficient;
        }
    }
    return SaveOutcome::Saved;
}

SaveOutcome Movements::save()
{
    Checked in;
    // Nothing is written unless every check held.
    if (const SaveOutcome r = check(in); r != SaveOutcome::Saved)
        return r;
    try {
        // An engine error during the write is shown and returns Failed. The listing and counter_
        // are then left as they were, because they change only after update().
        return write(in);
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return SaveOutcome::Failed;
    }
}

SaveOutcome Movements::write(const Checked& in)
{
    const bool entry = kind_ == Kind::Entry;
    // An exit reopens the yearly file before it writes.
    if (!entry)
        common::Reouvre_Base_Exercice();
    db::Recordset rs = yearly().openRecordset(QStringLiteral("Permanent"), db::RecordsetType::Table);
    rs.addNew();
    // The key is read right after addNew and kept as the listed row's key for later deletion.
    const qint64 num = rs.field("Num").toLongLong();
    rs.setField("date", in.date);
    rs.setField("designation", *card.product);
    // Quantities are stored in units with a sign: 2500 thousandths is written as 2.5 for an entry
    // and as -2.5 for an exit.
    rs.setField("Qte", double(entry ? in.quantity : -in.quantity) / 1000.0);
    rs.setField("E_S", entry);
    rs.setField("Suppr", false);
    if (entry) {
        rs.setField("Prix", in.price);
        rs.setField("origine", *card.origin);
        rs.setField("fournisseur", *card.supplier);
        rs.setField("N_facture", in.invoice);
        rs.setField("N_BC", in.order);
    } else {
        rs.setField("Service", *card.service);
        rs.setField("N_bon_Sortie", in.voucher);
    }
    rs.update();
    rs.close();

    // The row as typed, numbered after the rows listed.
    Row row;
    // The listed row is built from the typed texts, not read back from the table, and it is
    // numbered like the rows that load() listed.
    row.num = num;
    const QString order = textfmt::str(counter_ + 1);
    const Product* p = product(*card.product);
    const QString name = designationCell(kind_, p ? p->name : QString());
    if (entry) {
        QString supplier;
        // The supplier and service cells take the chosen entry's shown text with a leading blank,
        // the same form read() gives them.
        for (const Choice& c : suppliers_)
            if (c.key == *card.supplier)
                supplier = QLatin1Char(' ') + c.shown;
        row.cells = {order,
                     card.date.trimmed(),
                     name,
                     supplier,
                     card.quantity.trimmed() + QLatin1Char(' '),
                     card.price.trimmed() + QLatin1Char(' '),
                     card.purchaseOrder.trimmed(),
                     card.invoice.trimmed()};
    } else {
        QString service;
        for (const Choice& c : services_)
            if (c.key == *card.service)
                service = QLatin1Char(' ') + c.shown;
        row.cells = {order, card.date.trimmed(), name, card.quantity.trimmed(), service, card.voucher.trimmed()};
    }
    list_.append(std::move(row));
    // This moves the next order number that startNew proposes one step on.
    ++counter_;
    // The products are reread so the new movement shows in the stocks. An exit whose product
    // reaches 0 loses it from the card here.
    reloadProducts();
    if (!entry) {
        // The services are read again on the reopened file; the boxes start over.
        loadChoices();
        // Unlike startNew, the exit card is emptied without an order number or a date; only the
        // first product and service are chosen again.
        card = Card();
        if (!products_.empty())
            card.product = products_.front().key;
        if (!services_.empty())
            card.service = services_.front().key;
    }
    return SaveOutcome::Saved;
}

// The position is 0-based, while the question names it counted from 1. The row is deleted by its
// Num key and then removed from the listing.
bool Movements::removeAt(int position)
{
    if (position < 0 || position >= list_.count())
        return false;
    if (ui::message(QStringLiteral("Confirmer supression de ligne N° ") + textfmt::str(position + 1),
                    ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation")) != ui::Answer::Yes)
        return false;
    try {
        yearly().execute(QStringLiteral("delete from Permanent where Num = ?"), {list_.key(position)});
        list_.remove(position);
        reloadProducts();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

// Cell 1 holds the date in both kinds of row; value() gives an empty text if a row has no such
// cell.
QString Movements::firstDate() const { return empty() ? QString() : rows().front().cells.value(1).trimmed(); }
QString Movements::lastDate() const { return empty() ? QString() : rows().back().cells.value(1).trimmed(); }

}  // namespace stock
