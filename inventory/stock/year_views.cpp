#include "inventory/stock/year_views.h"

#include "common/globals.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "inventory/stock/movements.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QHash>

namespace stock {

namespace {

db::Database& yearly() { return globals::Base_Exercice; }

QVariant dateValue(const QDate& date) { return db::dateParam(textfmt::dateText(date)); }

qint64 qteOf(const db::Recordset& rs)
{
    const QVariant q = rs.field("Qte");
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
    return key.isNull() ? QString() : names.value(key.toLongLong());
}

common::Notice missingTemplate(const QString& name)
{
    return {QStringLiteral("Fichier '") + name + QStringLiteral("' absent"), QStringLiteral("ATTENTION")};
}

common::PrintJob jobFor(const QString& templateName, bool arabic, const PrintTarget& target)
{
    common::PrintJob job;
    job.templateName = templateName;
    job.missing = missingTemplate(templateName);
    job.language = arabic ? 1 : -1;
    job.letterhead = common::Letterhead::WilayaOnly;
    job.database = &globals::Base_Exercice;
    job.destination = target.destination;
    job.outputPath = target.outputPath;
    job.parent = target.parent;
    report::Request* sent = target.sent;
    job.adjust = [arabic, sent](report::Request& request) {
        request.options.language = arabic ? report::Language::Arabic : report::Language::French;
        if (sent)
            *sent = request;
    };
    return job;
}

}  // namespace

QString StockLine::stockText() const { return stock && *stock != 0 ? quantityText(*stock) : QString(); }

std::vector<StockLine> stockAt(const QDate& date, qint64 family)
{
    QHash<qint64, qint64> sums;
    {
        db::Recordset rs = yearly().openRecordset(
            QStringLiteral("select designation, sum(qte) AS C1 from permanent where [date] <= ? group by designation"),
            db::RecordsetType::Snapshot, {dateValue(date)});
        for (; !rs.eof(); rs.moveNext())
            if (!rs.field("C1").isNull())
                sums.insert(rs.field("designation").toLongLong(), textfmt::thousandths(rs.field("C1").toDouble()));
    }
    db::Recordset rs =
        family < 0
            ? yearly().openRecordset(QStringLiteral("select * from desi_per order by desi"), db::RecordsetType::Snapshot)
            : yearly().openRecordset(QStringLiteral("select * from desi_per where famille = ? order by desi"),
                                     db::RecordsetType::Snapshot, {family});
    std::vector<StockLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        StockLine line;
        line.key = rs.field("num").toLongLong();
        line.name = rs.text("desi");
        if (sums.contains(line.key))
            line.stock = sums.value(line.key);
        out.push_back(std::move(line));
    }
    return out;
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
        balance += line.quantity;
        line.balance = balance;
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<JournalLine> journalOf(const QDate& first, const QDate& last)
{
    QHash<qint64, QString> products, suppliers;
    {
        db::Recordset rs = yearly().openRecordset(QStringLiteral("select * from desi_per"), db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            products.insert(rs.field("num").toLongLong(), rs.text("desi"));
        db::Recordset f = yearly().openRecordset(QStringLiteral("select * from fournisseurs"), db::RecordsetType::Snapshot);
        for (; !f.eof(); f.moveNext())
            suppliers.insert(f.field("num").toLongLong(), f.text("etab"));
    }
    const QHash<qint64, QString> services = serviceNames(false);
    db::Recordset rs = yearly().openRecordset(
        QStringLiteral("select * from permanent where suppr = False and [date] >= ? and [date] <= ? order by [date], Num"),
        db::RecordsetType::Snapshot, {dateValue(first), dateValue(last)});
    std::vector<JournalLine> out;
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
        if (q > 0) {
            const QVariant supplier = rs.field("fournisseur");
            const qint64 s = supplier.isNull() ? 0 : supplier.toLongLong();
            if (s < 0)
                cells[3] = date.startsWith(QLatin1String("01/01")) ? QStringLiteral("Stock repris au 01/01") : QString();
            else
                cells[3] = suppliers.value(s);  // a supplier no longer listed shows blank
            cells[4] = quantityText(q);
            const QVariant prix = rs.field("Prix");
            cells[5] = prix.isNull() ? QString() : textfmt::str(prix.toDouble());
        } else {
            cells[6] = serviceOf(services, rs.field("Service"));
            cells[7] = quantityText(-q);
        }
        line.cells = cells;
        out.push_back(std::move(line));
    }
    return out;
}

// ---------------------------------------------------------------- prints

common::PrintOutcome printSituation(const std::vector<StockLine>& lines, bool hideZero, bool arabic,
                                    const PrintTarget& target)
{
    common::PrintJob job = jobFor(arabic ? QStringLiteral("eta_stoa.RPT") : QStringLiteral("eta_stoc.rpt"), arabic, target);
    job.writeRows = [&lines, hideZero](db::Database& base) {
        base.execute(QStringLiteral("delete from tempon1"));
        db::Recordset rs = base.openRecordset(QStringLiteral("select * from Tempon1"), db::RecordsetType::Dynaset);
        for (const StockLine& line : lines) {
            const QString stock = line.stockText().trimmed();
            if (hideZero && stock.isEmpty())
                continue;
            rs.addNew();
            rs.setField("design", line.name.trimmed());
            // The stock as the grid shows it, at most three decimals.
            rs.setField("nombre", stock);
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
    QString unit = QStringLiteral(".........."), price;
    job.beforeWrite = [&] {
        try {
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
    common::PrintJob job;
    job.templateName = QStringLiteral("r2_per_F.RPT");
    job.missing = {QStringLiteral("Fichier '\\r2_per_F.RPT' absent"), QStringLiteral("ATTENTION")};
    job.language = -1;  // French whatever the screen's language
    job.letterhead = common::Letterhead::WilayaOnly;
    job.database = &globals::Base_Exercice;
    job.textes = {{QStringLiteral("D1"), db::dateParam(first.trimmed())}, {QStringLiteral("D2"), db::dateParam(last.trimmed())}};
    job.destination = target.destination;
    job.outputPath = target.outputPath;
    job.parent = target.parent;
    report::Request* sent = target.sent;
    job.adjust = [sent](report::Request& request) {
        if (sent)
            *sent = request;
    };
    job.writeRows = [&lines](db::Database& base) {
        base.execute(QStringLiteral("delete from tempon1"));
        db::Recordset rs = base.openRecordset(QStringLiteral("select * from Tempon1"), db::RecordsetType::Dynaset);
        for (const JournalLine& line : lines) {
            rs.addNew();
            rs.setField("num_sal", line.cells.value(1));
            rs.setField("design", line.cells.value(2).trimmed());
            rs.setField("etat", line.cells.value(4));
            rs.setField("numero", QString::number(line.num));
            rs.update();
        }
    };
    return common::printReport(job);
}

}  // namespace stock
