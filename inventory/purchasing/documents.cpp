/*
 * Holds the data side of the purchasing window for two kinds of document, orders and invoices,
 * each described by a KindDef that names its header table, its line table and its link field. A
 * DocumentList fills the header rows of one kind, and a DocumentFrame holds the boxes and lines of
 * the document being entered; Purchasing owns the database and one list and one frame per kind.
 * Opening a document copies its header into the frame's boxes and its lines into the grid. Saving
 * checks the frame, then in one transaction writes the header and replaces all its lines, and then
 * updates the list. Importing copies an order's supplier details and lines into the invoice frame.
 */
#include "inventory/purchasing/documents.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "common/texts/words.h"
#include "inventory/purchasing/purchasing_db.h"
#include "platform/ui/message.h"


namespace purchasing {

namespace {

constexpr int kMostLines = 32767;  // the line count is 16-bit

// Box of each header field, in the order the opening copies them.
struct HeaderBox {
    const char* field;
    int box;
};
// An order copies five header fields; an invoice copies the same five plus Id_F, N_Compte and
// Agence into boxes 5 to 7.
const HeaderBox kOrderHeader[] = {
    {"Date", 0}, {"numero", 1}, {"fournisseur", 2}, {"tel", 3}, {"ville", 4}};
const HeaderBox kInvoiceHeader[] = {{"Date", 0},     {"numero", 1}, {"fournisseur", 2}, {"tel", 3},
                                    {"ville", 4},    {"Id_F", 5},   {"N_Compte", 6},    {"Agence", 7}};

// Reads the header row at the recordset's current position without moving it.
ListRow rowOf(const db::Recordset& rs)
{
    ListRow r;
    r.num = rs.field("num").toLongLong();
    r.date = rs.text("Date");
    r.numero = rs.text("numero");
    r.fournisseur = rs.text("fournisseur");
    r.tel = rs.text("tel");
    r.ville = rs.text("ville");
    r.total = rs.field("total").toDouble();
    r.nombre = rs.field("nombre").toInt();
    return r;
}

}  // namespace

const KindDef& defOf(Kind kind)
{
    // The last two numbers are the box count and the first line box: an order has 8 boxes with its
    // line typed in boxes 5 to 7, and an invoice has 11 with its line in boxes 8 to 10.
    static const KindDef order{Kind::Order, "Bons", "Details", "num_bon", 8, 5};
    static const KindDef invoice{Kind::Invoice, "Factures", "Fact_Detail", "num_Fact", 11, 8};
    return kind == Kind::Order ? order : invoice;
}

void refuse(const QString& text, const QString& title)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, title);
}

QString amountText(double amount)
{
    // Every amount cell takes this form: two decimals followed by a trailing blank.
    return textfmt::format(amount, QStringLiteral("### ##0.00")) + u' ';
}

QString typedFigure(const QString& typed)
{
    const QString t = typed.trimmed();
    const qsizetype point = t.indexOf(u'.');
    // Counts the decimals typed: "1.5" is shown with two decimals, while "1.2345" keeps all four.
    const qsizetype decimals = point < 0 ? 0 : t.size() - point - 1;
    if (decimals <= 2)
        return amountText(textfmt::val(t));
    return textfmt::format(textfmt::val(t), QStringLiteral("### ##0.") + QString(decimals, u'0')) + u' ';
}

QString lineAmount(double amount)
{
    // A zero or negative amount leaves the cell blank.
    return amount > 0 ? amountText(amount) : QString();
}

QString totalOfCells(const QStringList& cells)
{
    // MoneySum adds up the cells and exposes the sum in centimes; a sum of zero centimes or less
    // shows as blank.
    textfmt::MoneySum sum;
    for (const QString& c : cells)
        sum.add(textfmt::val(c));
    return sum.centimes() > 0 ? amountText(sum.value()) : QString();
}

// Seven cells, one per grid column; a zero total or a zero line count shows as blank.
QStringList ListRow::cells() const
{
    return {date,
            numero,
            fournisseur,
            tel,
            ville,
            total > 0 ? amountText(total) : QString(),
            nombre > 0 ? textfmt::str(nombre) : QString()};
}

// ---------------------------------------------------------------- lists

namespace {

// Every listing is sorted by date and then by number, under one ordering that has an empty name.
common::ListingMember listingMember(const KindDef& def, db::Database* database)
{
    return {
        .window = QStringLiteral("F_BC"),
        .database = database,
        .select = "select * from " + def.header,
        .orders = {{QString(), QStringLiteral(" order by date,num")}},
        .cells = 7,
    };
}

}  // namespace

// listMember comes from the MemberHolder base, so that base must be constructed before Listing for
// the reference it receives to be valid.
DocumentList::DocumentList(const KindDef& def, db::Database* database)
    : detail::MemberHolder{listingMember(def, database)}, common::Listing<ListRow>(listMember), def_(def)
{
}

common::Statement DocumentList::periodStatement(const QVariant& first, const QVariant& last) const
{
    // Both dates are inclusive bounds, and the rows keep the date-then-number order of the full
    // listing.
    return {"select * from " + def_.header + " where date >= ? and date <= ? order by date,num", {first, last}};
}

void DocumentList::read(db::Recordset& rs, std::vector<ListRow>& out) const
{
    for (; !rs.eof(); rs.moveNext())
        out.push_back(rowOf(rs));
}

void DocumentList::filled()
{
    if (empty())
        return;  // the period keeps the dates of the last filling that found documents
    // The first and last dates of the list become the period, because the rows are sorted by date.
    firstDate_ = row(0).date;
    lastDate_ = row(count() - 1).date;
    choose(0);
}

QStringList DocumentList::cells(int i) const
{
    // A row out of range, such as the blank row of an empty list, gives seven empty cells.
    if (i < 0 || i >= count())
        return QStringList(7, QString());
    return row(i).cells();
}

void DocumentList::choose(int r)
{
    common::Listing<ListRow>::choose(r);
    // Choosing an order also stores its key, narrowed to 32 bits, in globals::Num_Choisi; choosing
    // an invoice does not.
    if (def_.kind == Kind::Order && !empty())
        globals::Num_Choisi = std::int32_t(chosenKey());
}

qint64 DocumentList::chosenKey() const
{
    // 0 stands for "no document" when the list is empty.
    return empty() ? 0 : key(chosen());
}

QString DocumentList::totalText() const
{
    QStringList amounts;
    // The total is added up from the total cells as displayed, so it agrees with what the grid
    // shows.
    for (const ListRow& r : rows())
        amounts << r.cells().at(5);
    return totalOfCells(amounts);
}

void DocumentList::rewrite(int r, const ListRow& values)
{
    if (r >= 0 && r < count())
        replace(r, values);
}

void DocumentList::removeRow(int r)
{
    if (r < 0 || r >= count())
        return;
    remove(r);
    // After any removal the first row is chosen, whichever row was removed.
    choose(0);
}

// ---------------------------------------------------------------- frames

DocumentFrame::DocumentFrame(const KindDef& def) : def_(def), boxes_(size_t(def.boxCount)) {}

// Writing the text a box already holds does not mark the frame modified; a box index out of range
// is ignored.
void DocumentFrame::setBox(int i, const QString& text)
{
    if (i < 0 || i >= def_.boxCount || boxes_[size_t(i)] == text)
        return;
    boxes_[size_t(i)] = text;
    modified = true;
}

QStringList DocumentFrame::gridRow(int row) const
{
    if (row < 0 || row >= lineCount())
        return QStringList(5, QString());
    return lines_[size_t(row)];
}

void DocumentFrame::prepare(const QDate& today)
{
    // Boxes 1 to 7 are cleared and box 0 takes today's date. These changes mark the frame
    // modified, so callers reset modified after prepare.
    for (int i = 1; i <= 7; ++i)
        setBox(i, QString());
    total_.clear();
    setBox(0, textfmt::dateText(today));
    lines_.clear();
    chosenLine = 0;
}

bool DocumentFrame::checkLine() const
{
    const int d = def_.firstLineBox;
    // After trimming, the date box must hold exactly ten characters, and the number box, the
    // supplier box and the three line boxes must not be blank.
    const bool complete = box(0).trimmed().size() == 10 && !box(1).trimmed().isEmpty() &&
                          !box(2).trimmed().isEmpty() && !box(d).trimmed().isEmpty() &&
                          !box(d + 1).trimmed().isEmpty() && !box(d + 2).trimmed().isEmpty();
    if (!complete)
        refuse(QStringLiteral("Saisie incomplète"), QStringLiteral("EL TARVEL"));
    return complete;
}

bool DocumentFrame::addLine()
{
    if (lineCount() >= kMostLines) {
        refuse(QStringLiteral("Nombre de lignes maximum atteint"), QStringLiteral("EL TARVEL"));
        return false;
    }
    const int d = def_.firstLineBox;
    const QString q = box(d + 1).trimmed(), pu = box(d + 2).trimmed();
    // The amount is the unit price times the quantity: 3 at 2.50 gives 7.50.
    const double amount = textfmt::val(pu) * textfmt::val(q);
    if (!carries(amount)) {
        // The boxes hold figures whose product no cell or total can carry: such a line would
        // show no amount and count for nothing.
        common::refuseAmountTooLarge();
        return false;
    }
    // The new line is numbered after the last one. Quantity and price keep the decimals typed, and
    // the amount shows two.
    lines_.push_back({textfmt::str(lineCount() + 1), box(d).trimmed(), typedFigure(q), typedFigure(pu), lineAmount(amount)});
    // Only the three line boxes are cleared, so the header stays in place for the next line.
    for (int i = d; i <= d + 2; ++i)
        setBox(i, QString());
    computeTotal();
    return true;
}

bool DocumentFrame::carries(double amount) const
{
    // The new amount is rounded to centimes, half away from zero, and then each existing line's
    // amount is added to it. An overflow at any step empties the optional, and the amount is
    // refused.
    std::optional<qint64> sum = textfmt::scaled(amount, 2, textfmt::Rounding::HalfAwayFromZero);
    for (const QStringList& l : lines_) {
        if (!sum)
            break;
        sum = textfmt::addCentimes(*sum, textfmt::centimes(textfmt::val(l.at(4))));
    }
    return sum.has_value();
}

LineRemoval DocumentFrame::removeChosenLine()
{
    // After the last line of the grid went, no line is chosen until the user clicks one.
    if (lineCount() == 0 || chosenLine < 0 || chosenLine >= lineCount())
        return LineRemoval::Nothing;
    const QString question =
        QStringLiteral("Confirmer supression de la ligne N° ") + textfmt::str(chosenLine + 1);
    if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation")) !=
        ui::Answer::Yes)
        return LineRemoval::Declined;
    lines_.erase(lines_.begin() + chosenLine);
    for (int r = 0; r < lineCount(); ++r)
        lines_[size_t(r)][0] = textfmt::str(r + 1);
    if (chosenLine >= lineCount())
        chosenLine = -1;
    computeTotal();
    modified = true;
    return LineRemoval::Removed;
}

bool DocumentFrame::checkSave(int& focus) const
{
    focus = -1;
    const QString title = QStringLiteral("EL TARVEL");
    if (lineCount() == 0) {
        refuse(QStringLiteral("Aucun produit ! ! !"), title);
        return false;
    }
    // The last empty box among date, number and supplier is kept. An order puts focus on it; an
    // invoice sets no focus.
    int lastEmpty = -1;
    for (int i = 0; i <= 2; ++i)
        if (box(i).trimmed().isEmpty())
            lastEmpty = i;
    if (lastEmpty >= 0) {
        refuse(QStringLiteral("Saisie incomplète"), title);
        if (def_.kind == Kind::Order)
            focus = lastEmpty;
        return false;
    }
    // A click on a command does not leave the date box, so its own check may not have run.
    if (!common::typedDay(box(0))) {
        refuse(QStringLiteral("Date incorrecte"), title);
        focus = 0;
        return false;
    }
    return true;
}

void DocumentFrame::loadLines(db::Recordset& rs)
{
    lines_.clear();
    for (; !rs.eof(); rs.moveNext()) {
        // Stored quantities and prices are shown with two decimals, whatever was typed when they
        // were entered.
        const double q = rs.field("q").toDouble(), pu = rs.field("pu").toDouble();
        lines_.push_back({textfmt::str(lineCount() + 1), rs.text("produit"), amountText(q), amountText(pu),
                          lineAmount(q * pu)});
    }
}

void DocumentFrame::computeTotal()
{
    QStringList amounts;
    for (const QStringList& l : lines_)
        amounts << l.at(4);
    total_ = totalOfCells(amounts);
}

// ---------------------------------------------------------------- the window's work

Purchasing::Purchasing()
    : orders(defOf(Kind::Order), &base_), invoices(defOf(Kind::Invoice), &base_), orderFrame(defOf(Kind::Order)),
      invoiceFrame(defOf(Kind::Invoice))
{
}

// Closing in the destructor releases the database on every path that ends the window.
Purchasing::~Purchasing()
{
    quit();
}

bool Purchasing::load()
{
    const OpenResult opened = openDatabase(base_, path_);
    if (!opened.ok) {
        refuse(opened.message, opened.title);
        return false;
    }
    try {
        // Both lists are filled when the window opens; a failure closes the database again.
        orders.fill(orders.loadStatement());
        invoices.fill(invoices.loadStatement());
    } catch (const db::Error& e) {
        // The file passed its checks but cannot be read: the window does not go on.
        showError(e);
        quit();
        return false;
    }
    // The import choice starts on the first order.
    importRow_ = 0;
    return true;
}

void Purchasing::quit()
{
    base_.close();
}

bool Purchasing::reopen()
{
    // The database is closed and opened again from its path. If that fails, base_ is left as an
    // empty Database and the error is shown.
    base_.close();
    try {
        base_ = globals::Espace_Travail.openDatabase(path_, false);
    } catch (const db::Error& e) {
        base_ = db::Database();
        showError(e);
        return false;
    }
    return true;
}

void Purchasing::showError(const db::Error& e) const
{
    refuse(errorText(e, path_), QStringLiteral("EL TARVEL"));
}

bool Purchasing::fillList(Kind kind)
{
    try {
        list(kind).fill();
    } catch (const db::Error& e) {
        showError(e);
        return false;
    }
    // A refill of the orders sets the import row back to 0, because the old index may now point to
    // a different order.
    if (kind == Kind::Order)
        importRow_ = 0;
    return true;
}

void Purchasing::startNew(Kind kind, const QDate& today)
{
    DocumentFrame& f = frame(kind);
    f.isNew = true;
    f.prepare(today);
    // Key 0 marks a document that has no header row yet; write takes the key of the new row.
    f.key = 0;
    // modified is reset after prepare, whose box changes would otherwise count as edits.
    f.modified = false;
}

bool Purchasing::startModify(Kind kind, const QDate& today)
{
    DocumentList& l = list(kind);
    if (l.empty())
        return false;
    DocumentFrame& f = frame(kind);
    f.isNew = false;
    f.prepare(today);
    // listRow records the list row so that save can later rewrite that row with the header as
    // stored.
    f.listRow = l.chosen();
    openDocument(kind, l.chosenKey());
    f.modified = false;
    return true;
}

ListRow Purchasing::readHeader(const KindDef& def, qint64 key, bool* found)
{
    // found reports whether the key still has a header row; without one, an empty row is returned.
    db::Recordset rs = base_.openRecordset("select * from " + def.header + " where num = ?",
                                           db::RecordsetType::Snapshot, {key});
    *found = !rs.eof();
    return *found ? rowOf(rs) : ListRow();
}

void Purchasing::openDocument(Kind kind, qint64 key)
{
    DocumentFrame& f = frame(kind);
    const KindDef& def = f.def();
    f.key = key;
    try {
        db::Recordset head = base_.openRecordset("select * from " + def.header + " where num = ?",
                                                 db::RecordsetType::Snapshot, {key});
        if (!head.eof()) {
            const auto copy = [&](const HeaderBox& h) {
                // A Null field leaves its box as prepare left it, so a missing telephone stays
                // blank.
                if (!head.field(h.field).isNull())
                    f.setBox(h.box, head.text(h.field));
            };
            if (kind == Kind::Order)
                for (const HeaderBox& h : kOrderHeader) copy(h);
            else
                for (const HeaderBox& h : kInvoiceHeader) copy(h);
        }
        db::Recordset lines = base_.openRecordset(
            "select * from " + def.lines + " where " + def.link + " = ? order by ordre",
            db::RecordsetType::Snapshot, {key});
        // An error part way through leaves the boxes read so far in place; the total is still
        // worked out from whatever lines the frame holds.
        f.loadLines(lines);
    } catch (const db::Error& e) {
        showError(e);
    }
    f.computeTotal();
}

bool Purchasing::deleteChosen(Kind kind)
{
    DocumentList& l = list(kind);
    if (l.empty())
        return false;
    const int row = l.chosen();
    if (ui::message(QStringLiteral("Confirmer supression de la ligne ") + QString::number(row + 1),
                    ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation")) != ui::Answer::Yes)
        return false;
    const qint64 key = l.row(row).num;
    int deleted = 0;
    try {
        // The header only: lines are read under the key of an existing header alone.
        deleted = base_.execute("delete from " + l.def().header + " where num = ?", {key});
    } catch (const db::Error& e) {
        showError(e);
        return false;
    }
    // When no row is deleted, for example because the header is already gone, the list stays
    // unchanged.
    if (deleted == 0)
        return false;
    l.removeRow(row);
    if (kind == Kind::Order)
        importRow_ = 0;
    return true;
}

SaveOutcome Purchasing::save(Kind kind)
{
    DocumentFrame& f = frame(kind);
    refusedFocus_ = -1;
    int focus = -1;
    if (!f.checkSave(focus)) {
        refusedFocus_ = focus;
        return SaveOutcome::Refused;
    }
    // A frame that was not modified counts as saved without touching the database.
    if (!f.modified)
        return SaveOutcome::Saved;
    // A new document needs the database reopened first; if that fails, the entry is reported as
    // lost.
    if (f.isNew && !reopen())
        return SaveOutcome::Lost;
    if (!write(kind))
        return SaveOutcome::Failed;

    DocumentList& l = list(kind);
    if (f.isNew) {
        // A new order's key becomes the chosen order, and the whole list is filled again so the
        // new row takes its place by date.
        if (kind == Kind::Order)
            globals::Num_Choisi = std::int32_t(f.key);
        fillList(kind);
    } else {
        try {
            bool found = false;
            // A modified document rewrites only its own list row from the header as stored. An
            // error here leaves the old row shown, and the save still counts as done.
            const ListRow r = readHeader(f.def(), f.key, &found);
            if (found)
                l.rewrite(f.listRow, r);
        } catch (const db::Error& e) {
            showError(e);
        }
    }
    f.isNew = false;
    f.modified = false;
    return SaveOutcome::Saved;
}

bool Purchasing::write(Kind kind)
{
    DocumentFrame& f = frame(kind);
    const KindDef& def = f.def();
    try {
        // The header and its lines stand or fall together.
        db::Transaction transaction(globals::Espace_Travail);
        db::Recordset head;
        qint64 key = f.key;
        if (f.isNew) {
            head = base_.openRecordset(def.header, db::RecordsetType::Table);
            head.addNew();
            // The new row's key is read right after addNew, before update runs.
            key = head.field("num").toLongLong();
        } else {
            head = base_.openRecordset("select * from " + def.header + " where num = ?",
                                       db::RecordsetType::Dynaset, {key});
            // A header that has been deleted meanwhile makes the write fail through the same error
            // path as any engine error.
            if (head.eof())
                throw db::Error(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
            head.edit();
        }
        head.setField("Date", db::dateParam(f.box(0).trimmed()));
        head.setField("numero", f.box(1).trimmed());
        head.setField("fournisseur", f.box(2).trimmed());
        // An empty telephone box keeps what the row holds (Null in a new row).
        if (!f.box(3).trimmed().isEmpty())
            head.setField("tel", f.box(3).trimmed());
        head.setField("ville", f.box(4).trimmed());
        // The total is stored from the frame's total text, so it matches the grid to the centime.
        head.setField("total", textfmt::val(f.totalText()));
        head.setField("nombre", f.lineCount());
        if (kind == Kind::Invoice) {
            // The invoice's bank boxes are stored without trimming.
            head.setField("Id_F", f.box(5));
            head.setField("N_Compte", f.box(6));
            head.setField("Agence", f.box(7));
        }
        head.update();
        head.close();

        // All lines of the document are deleted and written again in grid order, with Ordre
        // counting from 1, so removed and renumbered lines need no matching.
        base_.execute("delete from " + def.lines + " where " + def.link + " = ?", {key});
        const QString insert = "insert into " + def.lines + " (" + def.link +
                               ", Ordre, produit, q, pu) values (?, ?, ?, ?, ?)";
        for (int i = 0; i < f.lineCount(); ++i) {
            const QStringList cells = f.gridRow(i);
            base_.execute(insert, {key, i + 1, cells.at(1).trimmed(), textfmt::val(cells.at(2)),
                                   textfmt::val(cells.at(3))});
        }
        transaction.commit();
        // The key is kept only after the commit, so a new document that fails to save keeps key 0.
        f.key = key;
    } catch (const db::Error& e) {
        showError(e);
        return false;
    }
    return true;
}

Purchasing::FilterResult Purchasing::applyFilter(bool wantOrders, bool wantInvoices, const QString& from,
                                                 const QString& to)
{
    FilterResult result;
    const QString title = QStringLiteral("ATTENTION");
    if (!wantOrders && !wantInvoices) {
        refuse(QStringLiteral("Domaine non précisé"), title);
        return result;
    }
    // The confirm image and Enter run the filter without the boxes' own check, so a date that
    // is no day is refused here too.
    static const common::DateRange rules{
        .field = QStringLiteral("date"),
        .swapReversed = false,
        .incomplete = {QStringLiteral("Saisie incomplète"), title},
        .invalid = {QStringLiteral("Date incorrecte"), title},
        .reversed = {QStringLiteral("Non concordance de dates ? ? ?"), title},
    };
    QString first = from, last = to;
    const std::optional<common::Condition> period = common::dateCondition(first, last, rules);
    if (!period)
        return result;
    auto filterOne = [&](Kind kind, const QString& none) {
        DocumentList& l = list(kind);
        const auto outcome = l.adopt(l.periodStatement(period->params.value(0), period->params.value(1)),
                                     common::Notice{none, QStringLiteral("Attention")});
        if (outcome != common::FilterOutcome::Listed)
            return false;
        if (kind == Kind::Order)
            importRow_ = 0;
        return true;
    };
    if (wantOrders)
        result.orders = filterOne(Kind::Order, QStringLiteral("Aucun bon de commande durant cette période"));
    if (wantInvoices)
        result.invoices = filterOne(Kind::Invoice, QStringLiteral("Aucune Facture durant cette période"));
    // The filter succeeds when either kind found documents; orders found and invoices not found
    // still gives ok.
    result.ok = result.orders || result.invoices;
    return result;
}

bool Purchasing::openImport()
{
    if (orders.empty()) {
        refuse(QStringLiteral("Aucun BC disponible"), QStringLiteral("ATTENTION"));
        return false;
    }
    return true;
}

void Purchasing::chooseImportRow(int row)
{
    // Row 0 is accepted even when there are no orders, which matches the blank row of an empty
    // grid.
    if (row >= 0 && row < std::max(1, orders.count()))
        importRow_ = row;
}

bool Purchasing::confirmImport()
{
    // With an empty order list, row 0 is out of range, so nothing is imported.
    if (importRow_ < 0 || importRow_ >= orders.count())
        return false;
    // Cell 1 holds the order's number, which the question shows.
    const QString number = orders.cells(importRow_).at(1);
    if (ui::message(QStringLiteral("Confirmer importation du BC N° ") + number, ui::Buttons::YesNo,
                    ui::Icon::Question, QStringLiteral("Confirmatio")) != ui::Answer::Yes)
        return false;
    importOrder(orders.row(importRow_).num);
    return true;
}

void Purchasing::importOrder(qint64 key)
{
    DocumentFrame& f = invoiceFrame;
    try {
        db::Recordset head = base_.openRecordset("select * from Bons where num = ?", db::RecordsetType::Snapshot,
                                                 {key});
        if (!head.eof()) {
            // Only the supplier, telephone and city come from the order; the invoice's date,
            // number and bank boxes keep what was typed.
            const std::pair<const char*, int> copied[] = {{"fournisseur", 2}, {"tel", 3}, {"ville", 4}};
            for (const auto& [field, box] : copied)
                if (!head.field(field).isNull())
                    f.setBox(box, head.text(field));
        }
        db::Recordset lines = base_.openRecordset("select * from Details where num_bon = ? order by ordre",
                                                  db::RecordsetType::Snapshot, {key});
        // The order's lines take the place of any the frame held, so that the grid, the count
        // and the total agree.
        f.loadLines(lines);
        // The frame is marked modified even when nothing changed, so the invoice is written on the
        // next save.
        f.modified = true;
    } catch (const db::Error& e) {
        showError(e);
    }
    f.computeTotal();
}

}  // namespace purchasing
