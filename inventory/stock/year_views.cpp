/*
 * Reads the fiscal year's database (globals::Base_Exercice) for the stock window and the movement
 * journal, and fills their prints. StockSituation and Journal are listings: the Listing base calls
 * their read() with a recordset of its rows, read() builds one line per row, and cell() gives the
 * grid's text. stockAt and cardOf compute the same stocks without a window, and every quantity is
 * held as integer thousandths. Each print builds a PrintJob whose writeRows callback empties
 * Tempon1 in the print base and refills it from lines already computed. printCard first runs
 * beforeWrite to load the card, which may refuse the print.
 */
#include "inventory/stock/year_views.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "inventory/stock/movements.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QHash>

namespace stock {

namespace {

// An amount or a quantity is never cut; a name takes the room the grid has.
constexpr auto kName = ui::ColumnKind::Name;
constexpr auto kFigure = ui::ColumnKind::Figure;

// Every query below goes through this accessor, so each one sees the yearly base as it stands when
// it runs.
db::Database& yearly() { return globals::Base_Exercice; }

QVariant dateValue(const QDate& date) { return db::dateParam(textfmt::dateText(date)); }

qint64 qteOf(const db::Recordset& rs)
{
    const QVariant q = rs.field("Qte");
    // A Null quantity counts as 0. Any other value is scaled to integer thousandths, so 2.5
    // becomes 2500.
    return q.isNull() ? 0 : textfmt::thousandths(q.toDouble());
}

// The names of the yearly file's services by key, in one language.
QHash<qint64, QString> serviceNames(bool arabic)
{
    QHash<qint64, QString> names;
    db::Recordset rs = yearly().openRecordset(QStringLiteral("select * from affect"), db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        names.insert(rs.field("num").toLongLong(), rs.text(arabic ? "a_affectation" : "affectation"));
    return names;
}

QString serviceOf(const QHash<qint64, QString>& names, const QVariant& key)
{
    // A Null Service and a key absent from the table both give an empty name.
    return key.isNull() ? QString() : names.value(key.toLongLong());
}

common::Notice missingTemplate(const QString& name)
{
    return {QStringLiteral("Fichier '") + name + QStringLiteral("' absent"), QStringLiteral("ATTENTION")};
}

const common::ListingMember& situationMember()
{
    // Built on the first call only and shared by every StockSituation for the rest of the run.
    static const common::ListingMember m{
        .window = QStringLiteral("fich_stock"),
        .database = &globals::Base_Exercice,
        .select = QStringLiteral("select * from desi_per"),
        .orders = {{QString(), QStringLiteral(" order by desi")}},
        .cells = 3,
        // French only on screen.
        .columns = {common::listingColumn(0, "Label1_1", "N°", "N°", 710, Qt::AlignHCenter),
                    common::listingColumn(1, "Label1_2", "Désignation", "Désignation", 2750, Qt::AlignLeft, kName),
                    common::listingColumn(2, "Label1_3", "Stock", "Stock", 1100, Qt::AlignHCenter, kFigure)},
    };
    return m;
}

const common::ListingMember& journalMember()
{
    const Qt::Alignment centre = Qt::AlignHCenter, left = Qt::AlignLeft;
    const common::Notice dates{QStringLiteral("Saisie des dates incorrecte"), QStringLiteral("Attention")};
    // Only rows whose suppr is False are listed. They are ordered by date and then by Num, so one
    // day's movements keep their recording order.
    static const common::ListingMember m{
        .window = QStringLiteral("periode_perm"),
        .database = &globals::Base_Exercice,
        .select = QStringLiteral("select * from permanent where suppr = False"),
        .orders = {{QString(), QStringLiteral(" order by [date], Num")}},
        .cells = 8,
        // A designation and a service's name need more than their designed 1780 and 1180 twips
        // in today's font: the number, the supplier and the quantities give them theirs.
        .columns = {common::listingColumn(0, "Label1_7", "N° ", "رقم", 600, centre),
                    common::listingColumn(1, "Label1_0", "Date", "تاريخ", 1190, centre),
                    common::listingColumn(2, "Label1_1", "Désignation", "الـمادة", 1980, left, kName),
                    common::listingColumn(3, "Label1_6", "Fournisseur", "ملاحظة", 1950, left, kName),
                    common::listingColumn(4, "Label1_8", "Q.", "Q.", 650, centre, kFigure),
                    common::listingColumn(5, "Label1_3", "Prix", "السعر", 770, centre, kFigure),
                    common::listingColumn(6, "Label1_4", "Service", "التخصيص", 1520, left, kName),
                    common::listingColumn(7, "Label1_9", "Q.", "Q.", 650, centre, kFigure)},
        .dates = {.field = QStringLiteral("[date]"),
                  .swapReversed = false,
                  .calendarDays = true,
                  .incomplete = dates,
                  .invalid = dates,
                  .reversed = {QStringLiteral("Non concordance de dates ? ? ?"), QStringLiteral("ATTENTION")}},
        .none = {QStringLiteral("Aucun mouvement durant cette période"), QStringLiteral("ATTENTION")},
    };
    return m;
}

common::PrintJob jobFor(const QString& templateName, bool arabic, const PrintTarget& target)
{
    // Arabic selects language 1 and French selects -1. The missing-template notice names the file.
    return yearlyJob(templateName, missingTemplate(templateName), arabic ? 1 : -1, common::Letterhead::WilayaOnly,
                     target);
}

}  // namespace

// No stock and a stock of exactly 0 both give an empty cell. printSituation relies on this when
// hideZero is set.
QString StockLine::stockText() const { return stock && *stock != 0 ? quantityText(*stock) : QString(); }

StockSituation::StockSituation() : common::Listing<StockLine>(situationMember()) {}

void StockSituation::list(const QDate& date, qint64 family)
{
    // Stored before fill() because read() bounds its sums with this date.
    date_ = date;
    // A negative family lists every product with the plain statement. Otherwise the family filter
    // is added before order 0, which orders by desi.
    fill(family < 0 ? loadStatement() : ordered({QStringLiteral(" where famille = ?"), {family}}, 0));
}

void StockSituation::read(db::Recordset& rs, std::vector<StockLine>& out) const
{
    QHash<qint64, qint64> sums;
    {
        // One grouped query gives each product's quantity sum over rows dated up to and including
        // date_. A Null sum leaves the product out of the hash.
        db::Recordset s = yearly().openRecordset(
            QStringLiteral("select designation, sum(qte) AS C1 from permanent where [date] <= ? group by designation"),
            db::RecordsetType::Snapshot, {dateValue(date_)});
        for (; !s.eof(); s.moveNext())
            if (!s.field("C1").isNull())
                sums.insert(s.field("designation").toLongLong(), textfmt::thousandths(s.field("C1").toDouble()));
    }
    for (; !rs.eof(); rs.moveNext()) {
        StockLine line;
        line.key = rs.field("num").toLongLong();
        // The row's place in this listing, counted from 1 and unrelated to the product key.
        line.number = int(out.size()) + 1;
        line.name = rs.text("desi");
        // A product with no row up to the date keeps an empty stock, so its cell is blank.
        if (sums.contains(line.key))
            line.stock = sums.value(line.key);
        out.push_back(std::move(line));
    }
}

QString StockSituation::cell(const StockLine& l, int c) const
{
    switch (c) {
    case 0: return textfmt::str(qint64(l.number));
    // The leading blank is part of the shown name. printCard's shownName is expected to carry it.
    case 1: return QLatin1Char(' ') + l.name;
    case 2: return l.stockText();
    default: return {};
    }
}

std::vector<StockLine> stockAt(const QDate& date, qint64 family)
{
    // A throwaway listing, so this function reuses the same query and read() as the window.
    StockSituation situation;
    situation.list(date, family);
    return situation.rows();
}

std::vector<CardLine> cardOf(qint64 product, const QDate& date, bool arabic)
{
    const QHash<qint64, QString> services = serviceNames(arabic);
    db::Recordset rs = yearly().openRecordset(
        QStringLiteral("select * from permanent where suppr = False and designation = ? and [date] <= ? "
                       "order by [date], Num"),
        db::RecordsetType::Snapshot, {product, dateValue(date)});
    std::vector<CardLine> out;
    qint64 balance = 0;
    for (; !rs.eof(); rs.moveNext()) {
        CardLine line;
        line.num = rs.field("Num").toLongLong();
        line.date = rs.text("date").trimmed();
        line.quantity = qteOf(rs);
        line.service = serviceOf(services, rs.field("Service"));
        // Quantities are signed, with exits negative. An entry of 2000 followed by an exit of -500
        // gives balances of 2000 and then 1500 thousandths.
        balance += line.quantity;
        line.balance = balance;
        out.push_back(std::move(line));
    }
    return out;
}

Journal::Journal() : common::Listing<JournalLine>(journalMember()) {}

std::pair<QString, QString> Journal::proposedPeriod()
{
    db::Recordset rs = yearly().openRecordset(
        QStringLiteral("select min([date]) as d1, max([date]) as d2 from Permanent"), db::RecordsetType::Snapshot);
    // With no row at all the minimum is Null, and the pair comes back as two empty strings.
    if (rs.eof() || rs.field("d1").isNull())
        return {};
    return {rs.text("d1").trimmed(), rs.text("d2").trimmed()};
}

common::FilterOutcome Journal::search(QString first, QString last)
{
    const common::FilterOutcome outcome = filterDates(first, last);
    // The period is remembered only when rows were listed. A refused or empty period leaves
    // first() and last() on the previous one.
    if (outcome == common::FilterOutcome::Listed) {
        first_ = first.trimmed();
        last_ = last.trimmed();
    }
    return outcome;
}

void Journal::read(db::Recordset& rs, std::vector<JournalLine>& out) const
{
    QHash<qint64, QString> products, suppliers;
    {
        // The product and supplier names are loaded once per read, not looked up row by row.
        db::Recordset p = yearly().openRecordset(QStringLiteral("select * from desi_per"), db::RecordsetType::Snapshot);
        for (; !p.eof(); p.moveNext())
            products.insert(p.field("num").toLongLong(), p.text("desi"));
        db::Recordset f = yearly().openRecordset(QStringLiteral("select * from fournisseurs"), db::RecordsetType::Snapshot);
        for (; !f.eof(); f.moveNext())
            suppliers.insert(f.field("num").toLongLong(), f.text("etab"));
    }
    const QHash<qint64, QString> services = serviceNames(false);
    // i numbers the grid rows from 1 in listing order, independent of Num.
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        JournalLine line;
        line.num = rs.field("Num").toLongLong();
        const QString date = rs.text("date").trimmed();
        const qint64 q = qteOf(rs);
        QStringList cells(8);
        cells[0] = textfmt::str(i);
        cells[1] = date;
        const QVariant product = rs.field("designation");
        cells[2] = product.isNull() ? QString() : products.value(product.toLongLong());
        // A positive quantity is an entry and fills cells 3 to 5. Zero or a negative quantity is
        // an exit and fills cells 6 and 7 with the sign removed, so a zero row shows as an exit of
        // 0.
        if (q > 0) {
            const QVariant supplier = rs.field("fournisseur");
            // A Null supplier becomes key 0 and is looked up like any other key.
            const qint64 s = supplier.isNull() ? 0 : supplier.toLongLong();
            // A negative supplier key gets the fixed label only when its date text starts with
            // 01/01, and is blank otherwise.
            if (s < 0)
                cells[3] = date.startsWith(QLatin1String("01/01")) ? QStringLiteral("Stock repris au 01/01") : QString();
            else
                cells[3] = suppliers.value(s);  // a supplier no longer listed shows blank
            cells[4] = quantityText(q);
            const QVariant prix = rs.field("Prix");
            // A Null price leaves the price cell blank.
            cells[5] = prix.isNull() ? QString() : textfmt::str(prix.toDouble());
        } else {
            cells[6] = serviceOf(services, rs.field("Service"));
            cells[7] = quantityText(-q);
        }
        line.cells = cells;
        out.push_back(std::move(line));
    }
}

// ---------------------------------------------------------------- prints

common::PrintOutcome printSituation(const std::vector<StockLine>& lines, bool hideZero, bool arabic,
                                    const PrintTarget& target)
{
    common::PrintJob job = jobFor(arabic ? QStringLiteral("eta_stoa.RPT") : QStringLiteral("eta_stoc.rpt"), arabic, target);
    // Captures lines by reference. This holds because printReport runs the callback before
    // printSituation returns.
    job.writeRows = [&lines, hideZero](db::Database& base) {
        base.execute(QStringLiteral("delete from tempon1"));
        db::Recordset rs = base.openRecordset(QStringLiteral("select * from Tempon1"), db::RecordsetType::Dynaset);
        for (const StockLine& line : lines) {
            const QString stock = line.stockText().trimmed();
            // Uses the grid's own stock text, so both absent stocks and zero stocks are skipped.
            if (hideZero && stock.isEmpty())
                continue;
            rs.addNew();
            rs.setField("design", line.name.trimmed());
            // The stock as the grid shows it, at most three decimals.
            rs.setField("nombre", stock);
            // numero receives the product key, not the row's place in the list.
            rs.setField("numero", QString::number(line.key));
            rs.update();
        }
    };
    return common::printReport(job);
}

common::PrintOutcome printCard(qint64 product, const QString& shownName, const QDate& date, bool arabic,
                               const PrintTarget& target)
{
    common::PrintJob job = jobFor(arabic ? QStringLiteral("perm_coA.RPT") : QStringLiteral("perm_con.rpt"), arabic, target);
    std::vector<CardLine> lines;
    // Unit falls back to dots when the product has no Unite. Both values and lines are filled by
    // beforeWrite and then read by writeRows, so that order is required.
    QString unit = QStringLiteral(".........."), price;
    job.beforeWrite = [&] {
        try {
            // An engine error anywhere in this loading is shown here and refuses the print, so
            // nothing is written.
            lines = cardOf(product, date, arabic);
            if (lines.empty()) {
                ui::message(QStringLiteral("Auncun mouvement"), ui::Buttons::Ok, ui::Icon::Critical,
                            QStringLiteral("Attention"));
                return false;
            }
            db::Recordset p = yearly().openRecordset(QStringLiteral("select * from desi_per where num = ?"),
                                                     db::RecordsetType::Snapshot, {product});
            if (!p.eof() && !p.field("Unite").isNull())
                unit = p.text("Unite");
            // The printed price is that of the card's first movement, looked up again by its Num.
            db::Recordset first = yearly().openRecordset(QStringLiteral("select Prix from permanent where Num = ?"),
                                                         db::RecordsetType::Snapshot, {lines.front().num});
            const double prix = first.eof() || first.field("Prix").isNull() ? 0.0 : first.field("Prix").toDouble();
            price = textfmt::str(prix);
            return true;
        } catch (const db::Error& e) {
            common::showEngineError(e);
            return false;
        }
    };
    job.writeRows = [&](db::Database& base) {
        base.execute(QStringLiteral("update textes set ch4 = ?, ch5 = ?, ch6 = ?"),
                     {shownName, unit, price.trimmed() == QLatin1String("0") ? QStringLiteral(" ") : price + QStringLiteral(" DA")});
        base.execute(QStringLiteral("delete from tempon1"));
        db::Recordset rs = base.openRecordset(QStringLiteral("select * from Tempon1"), db::RecordsetType::Dynaset);
        for (const CardLine& line : lines) {
            rs.addNew();
            rs.setField("num_sal", line.date);
            rs.setField("design", line.service);
            // Entries go to nombre and exits go to etat with their sign removed. numero always
            // carries the running balance.
            if (line.quantity > 0)
                rs.setField("nombre", quantityText(line.quantity).trimmed());
            else
                rs.setField("etat", quantityText(-line.quantity));
            rs.setField("numero", quantityText(line.balance).trimmed());
            rs.update();
        }
    };
    return common::printReport(job);
}

common::PrintOutcome printJournal(const QString& first, const QString& last, const std::vector<JournalLine>& lines,
                                  const PrintTarget& target)
{
    // French whatever the screen's language.
    common::PrintJob job =
        yearlyJob(QStringLiteral("r2_per_F.RPT"), {QStringLiteral("Fichier '\\r2_per_F.RPT' absent"), QStringLiteral("ATTENTION")},
                  -1, common::Letterhead::WilayaOnly, target);
    // Both bounds are bound as date parameters from the typed text.
    job.textes = {{QStringLiteral("D1"), db::dateParam(first.trimmed())}, {QStringLiteral("D2"), db::dateParam(last.trimmed())}};
    job.writeRows = [&lines](db::Database& base) {
        base.execute(QStringLiteral("delete from tempon1"));
        db::Recordset rs = base.openRecordset(QStringLiteral("select * from Tempon1"), db::RecordsetType::Dynaset);
        for (const JournalLine& line : lines) {
            rs.addNew();
            // Columns are taken from the grid cells: cell 1 is the date, 2 the designation and 4
            // the entry quantity.
            rs.setField("num_sal", line.cells.value(1));
            rs.setField("design", line.cells.value(2).trimmed());
            rs.setField("etat", line.cells.value(4));
            // The exit's quantity as its cell shows it, as the entry's is: the print writes no
            // number of its own.
            rs.setField("nombre", line.cells.value(7).trimmed());
            // numero receives the movement's key, not the grid's row number.
            rs.setField("numero", QString::number(line.num));
            rs.update();
        }
    };
    return common::printReport(job);
}

}  // namespace stock
