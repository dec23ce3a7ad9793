// The entry and saving roads of orders and invoices: lines and their cells, frame totals,
// refusals, the header and its lines written together, re-saves of stored documents.
#include "test_purchasing_fixture.h"

#include <sqlite3.h>

using purchasing::DocumentFrame;
using purchasing::Kind;
using purchasing::LineRemoval;
using purchasing::Purchasing;
using purchasing::SaveOutcome;

namespace {

struct Line {
    const char* what;
    const char* q;
    const char* pu;
};

// One road through a save: the header typed over a prepared frame, the lines added before it, and
// what must follow, either a refusal (message and focus) or a stored header whose total and line
// count are checked.
struct SaveCase {
    const char* name;
    Kind kind;
    const char* date;
    const char* number;
    const char* supplier;
    std::vector<Line> lines;
    const char* message;  // refusal, or nullptr when saved
    int focus;            // box the refusal asks the focus for
    // The frame total as the frame shows it, with space-grouped thousands and a trailing space; it
    // is empty when the total is 0, as in "all amounts zero".
    const char* totalLabel;
    // Only read when the case is saved; refused cases carry 0 and never reach the stored rows.
    double storedTotal;
};

}  // namespace

// Adds nothing to the fixture; the tests use its messages recorder and the count, header, line and
// store helpers.
class PurchasingSave : public PurchasingFixture {};

// Every case shares one loaded Purchasing and its database, so earlier cases leave stored
// documents behind and the counts below are taken as differences.
TEST_F(PurchasingSave, SavingRoads)
{
    // Worked totals: "centimes" is 3×0.1 + 1×0.19 + 2×0.005 = 0.30 + 0.19 + 0.01 = 0.50;
    // "thousands" is 12×4500.5 = 54006 plus 98000 = 152006. A supplier of one space counts as
    // missing. The focus is 1 for a missing number, 2 for missing date and supplier, 0 for a bad
    // date and -1 for the invoice with no supplier.
    const SaveCase cases[] = {
        {"order of one line", Kind::Order, "15/03/2024", "BC-1", "Sarl Alpha", {{"Chaise", "2", "1500"}}, nullptr, -1,
         "3 000.00 ", 3000},
        {"invoice of one line", Kind::Invoice, "15/03/2024", "F-1", "Sarl Alpha", {{"Chaise", "2", "1500"}}, nullptr,
         -1, "3 000.00 ", 3000},
        {"centimes add up exactly", Kind::Order, "15/03/2024", "BC-2", "Papeterie",
         {{"Stylo", "3", "0.1"}, {"Gomme", "1", "0.19"}, {"Craie", "2", "0.005"}}, nullptr, -1, " 0.50 ", 0.5},
        {"thousands", Kind::Invoice, "16/03/2024", "F-2", "Sarl Beta",
         {{"Tables", "12", "4500.5"}, {"Armoire", "1", "98000"}}, nullptr, -1, "152 006.00 ", 152006},
        {"all amounts zero", Kind::Order, "15/03/2024", "BC-3", "Sarl Alpha",
         {{"Echantillon", "0", "12"}, {"Gratuit", "3", "0"}}, nullptr, -1, "", 0},
        {"order without a line", Kind::Order, "15/03/2024", "BC-4", "Sarl Alpha", {}, "Aucun produit ! ! !", -1, "",
         0},
        {"invoice without a line", Kind::Invoice, "15/03/2024", "F-4", "Sarl Alpha", {}, "Aucun produit ! ! !", -1, "",
         0},
        {"order without a number", Kind::Order, "15/03/2024", "", "Sarl Alpha", {{"Chaise", "1", "10"}},
         "Saisie incomplète", 1, " 10.00 ", 0},
        {"order without date and supplier", Kind::Order, "", "BC-5", " ", {{"Chaise", "1", "10"}},
         "Saisie incomplète", 2, " 10.00 ", 0},
        {"invoice without a supplier", Kind::Invoice, "15/03/2024", "F-5", "", {{"Chaise", "1", "10"}},
         "Saisie incomplète", -1, " 10.00 ", 0},
        {"impossible date", Kind::Order, "31/04/2023", "BC-6", "Sarl Alpha", {{"Chaise", "1", "10"}},
         "Date incorrecte", 0, " 10.00 ", 0},
        {"partly typed date", Kind::Invoice, "15/03/20", "F-6", "Sarl Alpha", {{"Chaise", "1", "10"}},
         "Date incorrecte", 0, " 10.00 ", 0},
    };
    // One object and one load for every case; each case then begins with startNew.
    Purchasing p;
    ASSERT_TRUE(p.load());
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Orders and invoices keep their headers and lines in different tables, so each case picks
        // its own pair.
        const QString headers = c.kind == Kind::Order ? "Bons" : "Factures";
        const QString lines = c.kind == Kind::Order ? "Details" : "Fact_Detail";
        // Counts before the case, so a saved case must add exactly one header and one line per
        // typed line, and a refused case must add nothing.
        const int headersBefore = count(p, headers), linesBefore = count(p, lines);
        // A fixed date gives the prepared date box a known value to check.
        p.startNew(c.kind, QDate(2024, 3, 1));
        DocumentFrame& f = p.frame(c.kind);
        // A freshly prepared frame starts unmodified.
        EXPECT_FALSE(f.modified);
        // The date box holds today's date once the frame is prepared.
        EXPECT_EQ(f.box(0), "01/03/2024");
        // Lines need a complete header; the case's header is typed over it afterwards.
        header(f, "15/03/2024", "N-0", "Fournisseur");
        // The lines go in while the placeholder header is complete, because adding a line needs
        // one; the refusal cases still have their lines.
        for (const Line& l : c.lines)
            line(f, l.what, l.q, l.pu);
        // The case's own header replaces the placeholder only now, so the save sees it as the case
        // wrote it.
        f.setBox(0, c.date);
        f.setBox(1, c.number);
        f.setBox(2, c.supplier);
        // The total is shown before any save and follows only the lines, so refused cases show it
        // as well.
        EXPECT_EQ(f.totalText(), QString::fromUtf8(c.totalLabel));
        // Cleared so that only the save's own messages are counted.
        messages->clear();

        const SaveOutcome out = p.save(c.kind);
        // A refusal gives one critical message titled "EL TARVEL", names the box to focus, writes
        // no header and leaves the frame new with all its lines.
        if (c.message) {
            EXPECT_EQ(out, SaveOutcome::Refused);
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages->last().title, "EL TARVEL");
            EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
            EXPECT_EQ(p.refusedFocus(), c.focus);
            EXPECT_EQ(count(p, headers), headersBefore);
            EXPECT_TRUE(f.isNew);  // the frame keeps its input
            EXPECT_EQ(f.lineCount(), int(c.lines.size()));
            // Skips the stored-row checks, which only a saved case has.
            continue;
        }
        // A save shows no message and leaves the frame stored and unmodified.
        EXPECT_EQ(out, SaveOutcome::Saved);
        EXPECT_EQ(messages->count(), 0);
        EXPECT_FALSE(f.isNew);
        EXPECT_FALSE(f.modified);
        EXPECT_EQ(count(p, headers), headersBefore + 1);
        EXPECT_EQ(count(p, lines), linesBefore + int(c.lines.size()));
        // The save has set f.key to the new header's num, which finds the row just written.
        db::Recordset h = p.database().openRecordset("select * from " + headers + " where num = ?",
                                                     db::RecordsetType::Snapshot, {f.key});
        ASSERT_FALSE(h.eof());
        EXPECT_EQ(h.text("Date"), QString::fromUtf8(c.date));
        EXPECT_EQ(h.text("numero"), QString::fromUtf8(c.number));
        EXPECT_EQ(h.text("fournisseur"), QString::fromUtf8(c.supplier));
        // The stored total is numeric: 3000 for "3 000.00 ", 0.5 for " 0.50 ".
        EXPECT_DOUBLE_EQ(h.field("total").toDouble(), c.storedTotal);
        // The header's nombre counts the lines written with it.
        EXPECT_EQ(h.field("nombre").toInt(), int(c.lines.size()));
        // The lines are found through the kind's link column from def() and read back in their
        // Ordre, which starts at 1.
        db::Recordset l = p.database().openRecordset(
            "select * from " + lines + " where " + f.def().link + " = ? order by Ordre", db::RecordsetType::Snapshot,
            {f.key});
        // Advances the loop index and the recordset together, so line i is compared with row i.
        for (size_t i = 0; i < c.lines.size(); ++i, l.moveNext()) {
            ASSERT_FALSE(l.eof());
            EXPECT_EQ(l.field("Ordre").toInt(), int(i + 1));
            EXPECT_EQ(l.text("produit"), QString::fromUtf8(c.lines[i].what));
            // Compared as numbers: the typed "0.1" is stored as 0.1, not as the text.
            EXPECT_DOUBLE_EQ(l.field("q").toDouble(), QString(c.lines[i].q).toDouble());
            EXPECT_DOUBLE_EQ(l.field("pu").toDouble(), QString(c.lines[i].pu).toDouble());
        }
        // The new document is listed; its row shows the stored total and the line count.
        const purchasing::DocumentList& list = p.list(c.kind);
        // The document list gains the new key; its row index is where that key stands among the
        // keys.
        const auto keys = list.keys();
        const auto at = std::find(keys.begin(), keys.end(), f.key);
        ASSERT_NE(at, keys.end());
        const QStringList cells = list.cells(int(at - keys.begin()));
        EXPECT_EQ(cells[5], QString::fromUtf8(c.totalLabel));
        // The line count is shown with a leading space, e.g. 2 lines give " 2".
        EXPECT_EQ(cells[6], " " + QString::number(c.lines.size()));
    }
}

// A typed line shows its figures as the opened document will: in the amounts' pattern, a figure
// typed with more decimals whole; a line of no amount shows none.
TEST_F(PurchasingSave, TypedLinesShowAsTheOpenedDocumentShowsThem)
{
    Purchasing p;
    ASSERT_TRUE(p.load());
    p.startNew(Kind::Order, QDate(2024, 3, 1));
    DocumentFrame& f = p.frame(Kind::Order);
    header(f, "15/03/2024", "BC-9", "Sarl Alpha");
    // Before any line the grid still shows one row of five empty cells.
    EXPECT_EQ(f.gridRows(), 1);
    EXPECT_EQ(f.gridRow(0), QStringList(5, QString()));
    // Spaces around the designation and the quantity do not reach the grid: " Chaise " shows as
    // "Chaise" and " 2 " as " 2.00 ".
    line(f, " Chaise ", " 2 ", "1500");
    line(f, "Table", "1.5", "3000");
    line(f, "Craie", "3", "0.99");
    line(f, "Gratuit", "4", "0");
    // Amounts are quantity times price: 1.5×3000 = 4500.00 and 3×0.99 = 2.97; "Gratuit" at 4×0
    // shows no amount at all.
    const QList<QStringList> shown{{" 1", "Chaise", " 2.00 ", "1 500.00 ", "3 000.00 "},
                                   {" 2", "Table", " 1.50 ", "3 000.00 ", "4 500.00 "},
                                   {" 3", "Craie", " 3.00 ", " 0.99 ", " 2.97 "},
                                   {" 4", "Gratuit", " 4.00 ", " 0.00 ", ""}};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(f.gridRow(r), shown[r]) << r;
    // 3000 + 4500 + 2.97 = 7502.97; the zero line adds nothing.
    EXPECT_EQ(f.totalText(), "7 502.97 ");
    // The line boxes are emptied by the addition, which counts as a change.
    for (int i = 5; i <= 7; ++i)
        EXPECT_TRUE(f.box(i).isEmpty());
    EXPECT_TRUE(f.modified);

    // The stored order is opened again and must show the same rows it showed when typed.
    ASSERT_EQ(p.save(Kind::Order), SaveOutcome::Saved);
    ASSERT_TRUE(p.startModify(Kind::Order, QDate(2024, 3, 20)));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(p.orderFrame.gridRow(r), shown[r]) << r;

    // A price typed to the thousandth shows whole and is saved as typed.
    p.startNew(Kind::Order, QDate(2024, 3, 1));
    header(f, "16/03/2024", "BC-10", "Sarl Alpha");
    line(f, "Punaises", "1000", "0.005");
    // 1000 × 0.005 = 5.00; the price keeps its third decimal on screen instead of being rounded to
    // two.
    EXPECT_EQ(f.gridRow(0), (QStringList{" 1", "Punaises", "1 000.00 ", " 0.005 ", " 5.00 "}));
    ASSERT_EQ(p.save(Kind::Order), SaveOutcome::Saved);
    db::Recordset l = p.database().openRecordset("select pu from Details where produit = ?", db::RecordsetType::Snapshot,
                                                 {QStringLiteral("Punaises")});
    // The stored price is 0.005 as typed, not 0.01.
    EXPECT_DOUBLE_EQ(l.field("pu").toDouble(), 0.005);
}

TEST_F(PurchasingSave, LineChecks)
{
    // One line check: which header or line box is blanked (-1 for none), the date typed, and
    // whether the line is accepted.
    struct Case {
        const char* name;
        int emptied;  // the box left empty, or -1
        const char* date;
        bool added;
    };
    // Boxes 1 and 2 are the number and supplier, 5 to 7 the designation, quantity and price;
    // "15/03/202" is one character short.
    const Case cases[] = {
        {"complete", -1, "15/03/2024", true},
        {"date not complete", -1, "15/03/202", false},
        {"no number", 1, "15/03/2024", false},
        {"no supplier", 2, "15/03/2024", false},
        {"no designation", 5, "15/03/2024", false},
        {"no quantity", 6, "15/03/2024", false},
        {"no unit price", 7, "15/03/2024", false},
        // The line check looks at the date's length only; the save tests the day itself.
        {"impossible day", -1, "31/02/2023", true},
    };
    Purchasing p;
    ASSERT_TRUE(p.load());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.startNew(Kind::Order, QDate(2024, 3, 1));
        DocumentFrame& f = p.frame(Kind::Order);
        // The fifth argument fills the telephone, which the line check does not need.
        header(f, c.date, "BC-1", "Sarl Alpha", "021 00 00 00");
        f.setBox(5, "Chaise");
        f.setBox(6, "1");
        f.setBox(7, "10");
        // Two spaces, so a box of blanks counts as empty.
        if (c.emptied >= 0)
            f.setBox(c.emptied, "  ");
        messages->clear();
        // checkLine returns the acceptance directly; a refusal shows exactly one "Saisie
        // incomplète" message.
        EXPECT_EQ(f.checkLine(), c.added);
        EXPECT_EQ(messages->count(), c.added ? 0 : 1);
        if (!c.added) {
            EXPECT_EQ(messages->last().text, "Saisie incomplète");
            EXPECT_EQ(messages->last().title, "EL TARVEL");
        }
    }
}

// The quantity and price boxes hold figures whose product can pass what a cell or the total can
// carry: such a line is refused aloud and kept in its boxes, never shown without an amount and
// counted as nothing.
TEST_F(PurchasingSave, ALineNoTotalCanCarryIsRefused)
{
    // before holds the lines already accepted; total is the frame total after the attempt, whether
    // or not the line was taken.
    struct Case {
        const char* name;
        std::vector<Line> before;  // lines already in the frame
        Line line;
        bool added;
        const char* total;  // the frame total afterwards
    };
    // The first product is near 1e21 and is refused on an empty frame, so the total stays "". The
    // second, 123456789012 × 1001.25 = 123611109998265, is taken. In the third, 5e11 × 1e5 = 5e16
    // is already in the frame, and a second such line would bring it to 1e17, so it is refused.
    const Case cases[] = {
        {"the largest figures of both boxes", {}, {"Serveur", "999999999999", "999999999.99"}, false, ""},
        {"a large line that can be carried", {}, {"Serveur", "123456789012", "1001.25"}, true,
         "123611109998 265.00 "},
        {"a line the total cannot carry beside the others",
         {{"Lot A", "500000000000", "100000"}},
         {"Lot B", "500000000000", "100000"},
         false,
         "50000000000000 000.00 "},
    };
    Purchasing p;
    ASSERT_TRUE(p.load());
    // Each case runs for both kinds, on a freshly prepared frame each time.
    for (const Kind kind : {Kind::Order, Kind::Invoice})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == Kind::Order ? "order: " : "invoice: ") + c.name);
            p.startNew(kind, QDate(2024, 3, 1));
            DocumentFrame& f = p.frame(kind);
            header(f, "15/03/2024", "BC-1", "Sarl Alpha");
            for (const Line& l : c.before)
                line(f, l.what, l.q, l.pu);
            // The line boxes start at a kind-dependent index, 5 for orders and 8 for invoices in
            // the tests here.
            const int d = f.def().firstLineBox;
            f.setBox(d, c.line.what);
            f.setBox(d + 1, c.line.q);
            f.setBox(d + 2, c.line.pu);
            messages->clear();
            // addLine is called directly, without the checks of the line helper, so its return
            // shows the amount check alone.
            EXPECT_EQ(f.addLine(), c.added);
            // The line count grows only when the line is accepted.
            EXPECT_EQ(f.lineCount(), int(c.before.size()) + (c.added ? 1 : 0));
            EXPECT_EQ(f.totalText(), c.total);
            if (c.added) {
                EXPECT_EQ(messages->count(), 0);
                continue;
            }
            ASSERT_EQ(messages->count(), 1);
            // This refusal is titled "ATTENTION", unlike the "EL TARVEL" of the incomplete-entry
            // messages.
            EXPECT_EQ(messages->last().text, "Montant trop élevé pour être écrit en lettres");
            EXPECT_EQ(messages->last().title, "ATTENTION");
            // The refused line stays typed, to be corrected.
            EXPECT_EQ(f.box(d + 1), c.line.q);
            EXPECT_EQ(f.box(d + 2), c.line.pu);
        }
}

// Preparing a new invoice keeps what was typed in its line boxes, while preparing a new order
// empties the order's designation box.
TEST_F(PurchasingSave, InvoicePreparationKeepsItsLineBoxes)
{
    Purchasing p;
    ASSERT_TRUE(p.load());
    p.startNew(Kind::Invoice, QDate(2024, 3, 1));
    // Boxes 8 and 9 are the invoice's designation and quantity; box 5 is the order's designation.
    p.invoiceFrame.setBox(8, "Encre");
    p.invoiceFrame.setBox(9, "4");
    p.orderFrame.setBox(5, "Papier");
    p.startNew(Kind::Invoice, QDate(2024, 3, 2));
    p.startNew(Kind::Order, QDate(2024, 3, 2));
    EXPECT_EQ(p.invoiceFrame.box(8), "Encre");
    EXPECT_EQ(p.invoiceFrame.box(9), "4");
    EXPECT_EQ(p.orderFrame.box(5), "");
    // The kept boxes do not mark the invoice as modified.
    EXPECT_FALSE(p.invoiceFrame.modified);
}

// The number, supplier and city are trimmed before being stored, but the three bank boxes are
// written as typed.
TEST_F(PurchasingSave, InvoiceBankFieldsKeepTheirBlanks)
{
    Purchasing p;
    ASSERT_TRUE(p.load());
    p.startNew(Kind::Invoice, QDate(2024, 3, 1));
    DocumentFrame& f = p.invoiceFrame;
    // The telephone is left empty and the city padded.
    header(f, "15/03/2024", " F-10 ", " Sarl Alpha ", "", " Blida ");
    // The invoice's boxes 5 to 7 hold Id_F, N_Compte and Agence, as the stored fields below show.
    f.setBox(5, " 0001 2345 ");
    f.setBox(6, "");
    f.setBox(7, "BNA  Blida");
    line(f, "Encre", "4", "250");
    ASSERT_EQ(p.save(Kind::Invoice), SaveOutcome::Saved);
    db::Recordset h = p.database().openRecordset("select * from Factures where num = ?", db::RecordsetType::Snapshot,
                                                 {f.key});
    EXPECT_EQ(h.text("numero"), "F-10");
    EXPECT_EQ(h.text("fournisseur"), "Sarl Alpha");
    EXPECT_EQ(h.text("ville"), "Blida");
    // An empty telephone is stored as null, while an empty account number is stored as an empty
    // string.
    EXPECT_TRUE(h.field("tel").isNull());
    EXPECT_EQ(h.field("Id_F").toString(), " 0001 2345 ");
    EXPECT_FALSE(h.field("N_Compte").isNull());
    EXPECT_EQ(h.field("N_Compte").toString(), "");
    // The double space inside the agency survives.
    EXPECT_EQ(h.field("Agence").toString(), "BNA  Blida");
}

// A telephone emptied while modifying does not erase the stored one; other changed fields are
// still written.
TEST_F(PurchasingSave, EmptiedTelephoneKeepsTheStoredOne)
{
    Purchasing p;
    ASSERT_TRUE(p.load());
    // store returns the new header's num, used below to read each row back.
    const qint64 blank = store(p, Kind::Order, "10/03/2024", "BC-1", "Sarl Alpha", {{"Chaise", "1", "10"}});
    const qint64 withTel =
        store(p, Kind::Order, "11/03/2024", "BC-2", "Sarl Beta", {{"Table", "1", "20"}}, "021 11 22 33", "Blida");
    db::Recordset rs = p.database().openRecordset("select tel from Bons where num = ?", db::RecordsetType::Snapshot,
                                                  {blank});
    EXPECT_TRUE(rs.field("tel").isNull());
    // A null telephone shows as an empty cell in column 3 of the list.
    EXPECT_EQ(p.orders.cells(0)[3], "");

    // Modify the second order with its telephone box emptied.
    p.orders.choose(1);
    ASSERT_TRUE(p.startModify(Kind::Order, QDate(2024, 3, 20)));
    EXPECT_EQ(p.orderFrame.box(3), "021 11 22 33");
    p.orderFrame.setBox(3, "");
    p.orderFrame.setBox(2, "Sarl Beta et fils");
    ASSERT_EQ(p.save(Kind::Order), SaveOutcome::Saved);
    rs = p.database().openRecordset("select * from Bons where num = ?", db::RecordsetType::Snapshot, {withTel});
    // The emptied box left the stored telephone as it was, while the new supplier went through,
    // both in the table and in the list.
    EXPECT_EQ(rs.text("tel"), "021 11 22 33");
    EXPECT_EQ(rs.text("fournisseur"), "Sarl Beta et fils");
    EXPECT_EQ(p.orders.cells(1)[3], "021 11 22 33");
    EXPECT_EQ(p.orders.cells(1)[2], "Sarl Beta et fils");
}

// Values stored with more than two decimals are shown rounded, and a save writes the rounded
// values.
TEST_F(PurchasingSave, ResaveWritesTheTwoDecimalValuesTheFrameShows)
{
    Purchasing p;
    ASSERT_TRUE(p.load());
    // Inserted straight into the tables, bypassing the frame; the header's total of 11.25 differs
    // from what the frame will compute.
    p.database().execute("insert into Bons ([Date], numero, fournisseur, ville, total, nombre) values (?, ?, ?, ?, ?, ?)",
                         {QDate(2024, 2, 1), "BC-7", "Sarl Alpha", "", 11.25, 2});
    // Both lines name header 1 through num_bon.
    p.database().execute("insert into Details (num_bon, Ordre, produit, q, pu) values (1, 1, 'Encre', 1.125, 10.005)");
    p.database().execute("insert into Details (num_bon, Ordre, produit, q, pu) values (1, 2, 'Gratuit', 2, 0)");
    // Loading again makes the list see the rows inserted directly.
    ASSERT_TRUE(p.load());
    ASSERT_TRUE(p.startModify(Kind::Order, QDate(2024, 3, 20)));
    DocumentFrame& f = p.orderFrame;
    EXPECT_FALSE(f.modified);
    EXPECT_EQ(f.box(0), "01/02/2024");
    EXPECT_EQ(f.lineCount(), 2);
    // 1.125 shows as 1.13 and 10.005 as 10.01; the amount comes from the stored values, 1.125 ×
    // 10.005 = 11.255625, shown as 11.26.
    EXPECT_EQ(f.gridRow(0), (QStringList{" 1", "Encre", " 1.13 ", " 10.01 ", " 11.26 "}));
    // A line whose amount is not above 0 shows no amount and adds nothing.
    EXPECT_EQ(f.gridRow(1), (QStringList{" 2", "Gratuit", " 2.00 ", " 0.00 ", ""}));
    EXPECT_EQ(f.totalText(), " 11.26 ");

    // A real change, so that the save writes the header and its lines.
    f.setBox(4, "Blida");
    ASSERT_EQ(p.save(Kind::Order), SaveOutcome::Saved);
    db::Recordset l = p.database().openRecordset("select * from Details where num_bon = 1 order by Ordre");
    // The lines are written with the two-decimal figures the frame showed.
    EXPECT_DOUBLE_EQ(l.field("q").toDouble(), 1.13);
    EXPECT_DOUBLE_EQ(l.field("pu").toDouble(), 10.01);
    l.moveNext();
    EXPECT_DOUBLE_EQ(l.field("q").toDouble(), 2);
    db::Recordset h = p.database().openRecordset("select * from Bons where num = 1");
    // The header total becomes the frame's 11.26 in place of the inserted 11.25.
    EXPECT_DOUBLE_EQ(h.field("total").toDouble(), 11.26);
    EXPECT_EQ(h.text("ville"), "Blida");
}

// Saving a stored document with no change writes nothing at all, so a change made by another
// writer meanwhile survives.
TEST_F(PurchasingSave, AnUnchangedDocumentWritesNothing)
{
    Purchasing p;
    ASSERT_TRUE(p.load());
    store(p, Kind::Invoice, "10/03/2024", "F-1", "Sarl Alpha", {{"Chaise", "1", "10"}});
    ASSERT_TRUE(p.startModify(Kind::Invoice, QDate(2024, 3, 20)));
    // Another writer changes the row meanwhile: a save with nothing changed leaves it so.
    p.database().execute("update Factures set fournisseur = 'Changé ailleurs'");
    messages->clear();
    // Still reported as saved, with no message.
    EXPECT_EQ(p.save(Kind::Invoice), SaveOutcome::Saved);
    EXPECT_EQ(messages->count(), 0);
    db::Recordset h = p.database().openRecordset("select fournisseur from Factures");
    EXPECT_EQ(h.text("fournisseur"), "Changé ailleurs");
}

TEST_F(PurchasingSave, LineRemoval)
{
    // One removal: the chosen line (0-based), the answer to the confirmation, the outcome, the
    // lines left in order, the total and the chosen line afterwards.
    struct Case {
        const char* name;
        int chosen;
        ui::Answer answer;
        LineRemoval outcome;
        QStringList designations;  // the lines left, in order
        const char* total;
        int chosenAfter;
    };
    // Lines are A 10, B 20 and C 30, so 60 in all: removing B leaves 40, removing C leaves 30.
    const Case cases[] = {
        {"second of three", 1, ui::Answer::Yes, LineRemoval::Removed, {"A", "C"}, " 40.00 ", 1},
        {"declined", 1, ui::Answer::No, LineRemoval::Declined, {"A", "B", "C"}, " 60.00 ", 1},
        // The last line of the grid: afterwards no line is chosen until one is clicked.
        {"last of three", 2, ui::Answer::Yes, LineRemoval::Removed, {"A", "B"}, " 30.00 ", -1},
    };
    Purchasing p;
    ASSERT_TRUE(p.load());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.startNew(Kind::Order, QDate(2024, 3, 1));
        DocumentFrame& f = p.orderFrame;
        header(f, "15/03/2024", "BC-1", "Sarl Alpha");
        line(f, "A", "1", "10");
        line(f, "B", "1", "20");
        line(f, "C", "1", "30");
        // Reset, so the check below shows whether the removal itself marks a change.
        f.modified = false;
        f.chosenLine = c.chosen;
        messages->clear();
        // The scripted answer is given to the next confirmation.
        messages->script(c.answer);
        EXPECT_EQ(f.removeChosenLine(), c.outcome);
        ASSERT_EQ(messages->count(), 1);
        // The confirmation gives the 1-based line number, chosen + 1.
        EXPECT_EQ(messages->last().text, "Confirmer supression de la ligne N°  " + QString::number(c.chosen + 1));
        EXPECT_EQ(messages->last().title, "Confirmation");
        EXPECT_EQ(messages->last().buttons, ui::Buttons::YesNo);
        QStringList left;
        for (int r = 0; r < f.lineCount(); ++r) {
            left << f.gridRow(r)[1];
            // The lines left are renumbered from 1 in the first column.
            EXPECT_EQ(f.gridRow(r)[0], " " + QString::number(r + 1));
        }
        EXPECT_EQ(left, c.designations);
        EXPECT_EQ(f.totalText(), QString::fromUtf8(c.total));
        EXPECT_EQ(f.chosenLine, c.chosenAfter);
        // Only an actual removal marks the frame modified; a declined one does not.
        EXPECT_EQ(f.modified, c.outcome == LineRemoval::Removed);
        if (c.chosenAfter < 0) {
            // The next removal neither fails nor removes a line nobody chose.
            messages->clear();
            // With no line chosen, the removal returns Nothing and asks nothing.
            EXPECT_EQ(f.removeChosenLine(), LineRemoval::Nothing);
            EXPECT_EQ(messages->count(), 0);
            EXPECT_EQ(f.lineCount(), 2);
        }
    }
}

TEST_F(PurchasingSave, RemovingLinesOfAStoredOrderIsSavedAlone)
{
    Purchasing p;
    ASSERT_TRUE(p.load());
    // Stored total 10 + 2×20 + 3×30 = 140; removing B (40) leaves 100.
    store(p, Kind::Order, "10/03/2024", "BC-1", "Sarl Alpha", {{"A", "1", "10"}, {"B", "2", "20"}, {"C", "3", "30"}});
    ASSERT_TRUE(p.startModify(Kind::Order, QDate(2024, 3, 20)));
    p.orderFrame.chosenLine = 1;
    messages->script(ui::Answer::Yes);
    ASSERT_EQ(p.orderFrame.removeChosenLine(), LineRemoval::Removed);
    // The removal reaches the table only through this save.
    ASSERT_EQ(p.save(Kind::Order), SaveOutcome::Saved);
    db::Recordset l = p.database().openRecordset("select * from Details order by Ordre");
    // The stored lines are renumbered: C goes from Ordre 3 to 2.
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(l.text("produit"), "A");
    EXPECT_EQ(l.field("Ordre").toInt(), 1);
    l.moveNext();
    EXPECT_EQ(l.text("produit"), "C");
    EXPECT_EQ(l.field("Ordre").toInt(), 2);
    // The list row shows the new total and count, and the list total follows.
    EXPECT_EQ(p.orders.cells(0)[5], " 100.00 ");
    EXPECT_EQ(p.orders.cells(0)[6], " 2");
    EXPECT_EQ(p.orders.totalText(), " 100.00 ");

    // The only line removed: the grid keeps one blank row.
    ASSERT_TRUE(p.startModify(Kind::Order, QDate(2024, 3, 20)));
    for (int i = 0; i < 2; ++i) {
        p.orderFrame.chosenLine = 0;
        messages->script(ui::Answer::Yes);
        ASSERT_EQ(p.orderFrame.removeChosenLine(), LineRemoval::Removed);
    }
    EXPECT_EQ(p.orderFrame.lineCount(), 0);
    // With no line left the grid still keeps one blank row, and the total shows nothing.
    EXPECT_EQ(p.orderFrame.gridRows(), 1);
    EXPECT_EQ(p.orderFrame.gridRow(0), QStringList(5, QString()));
    EXPECT_EQ(p.orderFrame.totalText(), "");
}

TEST_F(PurchasingSave, AFailureBetweenTheHeaderAndItsLinesWritesNothing)
{
    // A trigger refuses a line named "Refusé", after the header and the lines before it were written.
    ASSERT_TRUE(purchasing::createFromTemplate().ok);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path("BCOMMAND.mdb").toUtf8().constData(), &raw), SQLITE_OK);
    for (const char* table : {"Details", "Fact_Detail"}) {
        // Aborts any insert of a line named "Refusé" into either lines table.
        const QByteArray sql = QByteArray("CREATE TRIGGER refuse_") + table + " BEFORE INSERT ON " + table +
                               " WHEN NEW.produit = 'Refusé' BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Closed before Purchasing opens the file.
    sqlite3_close(raw);

    struct Case {
        const char* name;
        Kind kind;
        bool modify;
    };
    const Case cases[] = {
        {"new order", Kind::Order, false},
        {"new invoice", Kind::Invoice, false},
        {"modified order", Kind::Order, true},
        {"modified invoice", Kind::Invoice, true},
    };
    Purchasing p;
    ASSERT_TRUE(p.load());
    // One stored order and one invoice, each with the single line A, are what must survive each
    // failed save.
    store(p, Kind::Order, "10/03/2024", "BC-1", "Sarl Alpha", {{"A", "1", "10"}});
    store(p, Kind::Invoice, "10/03/2024", "F-1", "Sarl Alpha", {{"A", "1", "10"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString headers = c.kind == Kind::Order ? "Bons" : "Factures";
        const QString lines = c.kind == Kind::Order ? "Details" : "Fact_Detail";
        // Modified cases reopen the stored document; new cases start a blank one with their own
        // header.
        if (c.modify)
            ASSERT_TRUE(p.startModify(c.kind, QDate(2024, 3, 20)));
        else
            p.startNew(c.kind, QDate(2024, 3, 20));
        DocumentFrame& f = p.frame(c.kind);
        if (c.modify)
            f.setBox(2, "Sarl Gamma");
        else
            header(f, "12/03/2024", "X-1", "Sarl Gamma");
        // The accepted line is written before the refused one, so the failure comes after part of
        // the save is done.
        line(f, "Accepté", "1", "5");
        line(f, "Refusé", "1", "5");
        messages->clear();
        // A failed save gives one critical message starting "Erreur N° ".
        EXPECT_EQ(p.save(c.kind), SaveOutcome::Failed);
        ASSERT_EQ(messages->count(), 1);
        EXPECT_TRUE(messages->last().text.startsWith("Erreur N° "));
        EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
        // The stored documents are as they were, and no header without its lines was left.
        EXPECT_EQ(count(p, headers), 1);
        db::Recordset h = p.database().openRecordset("select * from " + headers);
        EXPECT_EQ(h.text("fournisseur"), "Sarl Alpha");
        EXPECT_EQ(h.field("nombre").toInt(), 1);
        db::Recordset l = p.database().openRecordset("select * from " + lines);
        ASSERT_EQ(l.recordCount(), 1);
        EXPECT_EQ(l.text("produit"), "A");
        // The list still shows only the stored document with its old supplier.
        EXPECT_EQ(p.list(c.kind).count(), 1);
        EXPECT_EQ(p.list(c.kind).cells(0)[2], "Sarl Alpha");
        // The frame keeps what was typed, ready for another try.
        EXPECT_TRUE(f.modified);
        EXPECT_EQ(f.isNew, !c.modify);
        EXPECT_EQ(f.box(2), "Sarl Gamma");
    }
}

TEST_F(PurchasingSave, ADatabaseThatCannotBeOpenedAgainEndsTheWindow)
{
    Purchasing p;
    ASSERT_TRUE(p.load());
    p.startNew(Kind::Order, QDate(2024, 3, 1));
    header(p.orderFrame, "15/03/2024", "BC-1", "Sarl Alpha");
    line(p.orderFrame, "Chaise", "1", "10");
    // The file goes away while the window is open: the save of a new order reopens it first.
    ASSERT_TRUE(QFile::rename(path("BCOMMAND.mdb"), path("ailleurs.mdb")));
    messages->clear();
    // The save reports Lost with an error message and leaves the window closed.
    EXPECT_EQ(p.save(Kind::Order), SaveOutcome::Lost);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.startsWith("Erreur N° "));
    EXPECT_FALSE(p.isOpen());
    // No new file is created at the old path.
    EXPECT_FALSE(QFile::exists(path("BCOMMAND.mdb")));
    // The moved file holds no order, so nothing of the save reached it.
    db::Database moved = globals::Espace_Travail.openDatabase(path("ailleurs.mdb"));
    db::Recordset rs = moved.openRecordset("select count(*) from Bons");
    EXPECT_EQ(rs.field(0).toInt(), 0);
}
