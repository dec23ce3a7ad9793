// The import of a stored order into a new invoice: the chooser's confirmation, what is copied,
// lines already in the invoice frame, and the invoice saved afterwards.
#include "test_purchasing_fixture.h"

using purchasing::Kind;
using purchasing::Purchasing;
using purchasing::SaveOutcome;

// Stores two orders before each test. BC-1 has an empty telephone and one line, and BC-2 has three
// typed lines plus one written straight into Details, so the import can be checked for what it
// copies and how it rounds.
class PurchasingImport : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        ASSERT_TRUE(p.load());
        // The telephone is given empty, which the null-telephone test relies on to see the
        // invoice's own telephone box kept.
        first = store(p, Kind::Order, "05/01/2024", "BC-1", "Sarl Alpha", {{"Chaise", "4", "2500"}}, "", "Médéa");
        // Typed lines total 100 × 45.5 + 200 × 12 + 0 × 80 = 4 550 + 2 400 + 0 = 6 950. The
        // zero-quantity line is kept so the import must carry a line with no amount.
        second = store(p, Kind::Order, "15/03/2024", "BC-2", "Librairie du Port",
                       {{"Cahiers", "100", "45.5"}, {"Stylos", "200", "12"}, {"Craie", "0", "80"}}, "038 00 00 00",
                       "Annaba");
        // A line whose values carry more than two decimals, written by another program.
        p.database().execute("insert into Details (num_bon, Ordre, produit, q, pu) values (?, 4, 'Encre', 1.005, 3.333)",
                             {second});
        // The first order is made the chosen one, so the import test can check that importing row
        // 1 does not move the list's choice or Num_Choisi.
        p.orders.choose(0);
        // Messages left by the stores are dropped so each test counts only its own.
        messages->clear();
    }
    // A new invoice whose own fields are already typed.
    void newInvoice()
    {
        // The invoice date 2024-04-02 shows as "02/04/2024" in box 0, which the import must leave
        // alone.
        p.startNew(Kind::Invoice, QDate(2024, 4, 2));
        p.invoiceFrame.setBox(1, "F-77");
        p.invoiceFrame.setBox(3, "021 99 99 99");
        p.invoiceFrame.setBox(5, "ID 123");
        // Reset so a test can tell whether the import itself marks the frame modified; a declined
        // import must leave this false.
        p.invoiceFrame.modified = false;
    }

    Purchasing p;
    qint64 first = 0, second = 0;
};

TEST_F(PurchasingImport, AnOrderComesIntoTheNewInvoice)
{
    newInvoice();
    // openImport succeeds here because orders are stored; with none it refuses, as the last test
    // shows.
    ASSERT_TRUE(p.openImport());
    // Row 1 is BC-2, the second order stored.
    p.chooseImportRow(1);
    // The scripted Yes answers the confirmation that confirmImport shows.
    messages->script(ui::Answer::Yes);
    ASSERT_TRUE(p.confirmImport());
    // Only the confirmation is shown; the import itself raises no other message.
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Confirmer importation du BC N° BC-2");
    EXPECT_EQ(messages->last().title, "Confirmatio");
    EXPECT_EQ(messages->last().buttons, ui::Buttons::YesNo);

    const purchasing::DocumentFrame& f = p.invoiceFrame;
    // Boxes 0, 1 and 5 belong to the invoice and keep what was typed, while boxes 2 to 4 are taken
    // from the order.
    EXPECT_EQ(f.box(0), "02/04/2024");  // the invoice's own date and number stay
    EXPECT_EQ(f.box(1), "F-77");
    EXPECT_EQ(f.box(2), "Librairie du Port");
    EXPECT_EQ(f.box(3), "038 00 00 00");
    EXPECT_EQ(f.box(4), "Annaba");
    EXPECT_EQ(f.box(5), "ID 123");
    EXPECT_TRUE(f.isNew);
    EXPECT_TRUE(f.modified);
    // Four lines: the three typed ones and the one inserted directly into Details.
    ASSERT_EQ(f.lineCount(), 4);
    // Amount 100 × 45.50 = 4 550.00, written with a space between thousands.
    EXPECT_EQ(f.gridRow(0), (QStringList{" 1", "Cahiers", " 100.00 ", " 45.50 ", "4 550.00 "}));
    // A quantity of 0 still gives a line, but its amount cell is left empty.
    EXPECT_EQ(f.gridRow(2), (QStringList{" 3", "Craie", " 0.00 ", " 80.00 ", ""}));
    // The amount is taken from the stored values, 1.005 × 3.333 = 3.349665 → 3.35, not from the
    // shown 1.01 × 3.33 = 3.3633. The frame total is then 4 550 + 2 400 + 0 + 3.35 = 6 953.35.
    EXPECT_EQ(f.gridRow(3), (QStringList{" 4", "Encre", " 1.01 ", " 3.33 ", " 3.35 "}));
    EXPECT_EQ(f.totalText(), "6 953.35 ");
    // The chosen order of the list stays the chosen one.
    EXPECT_EQ(p.orders.chosen(), 0);
    EXPECT_EQ(globals::Num_Choisi, first);

    // Saving after an import writes one Factures header with the frame's total and line count, and
    // its lines point back to it through num_Fact.
    ASSERT_EQ(p.save(Kind::Invoice), SaveOutcome::Saved);
    db::Recordset h = p.database().openRecordset("select * from Factures");
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.text("numero"), "F-77");
    EXPECT_EQ(h.text("fournisseur"), "Librairie du Port");
    EXPECT_DOUBLE_EQ(h.field("total").toDouble(), 6953.35);
    EXPECT_EQ(h.field("nombre").toInt(), 4);
    db::Recordset l = p.database().openRecordset("select * from Fact_Detail order by Ordre");
    ASSERT_EQ(l.recordCount(), 4);
    EXPECT_EQ(l.text("produit"), "Cahiers");
    EXPECT_DOUBLE_EQ(l.field("q").toDouble(), 100);
    EXPECT_EQ(l.field("num_Fact").toLongLong(), h.field("num").toLongLong());
    // The order is untouched and still listed with its own total.
    EXPECT_EQ(count(p, "Details where num_bon = ?", {second}), 4);
    // The listed total stays 6 950.00, without the directly inserted line's 3.35.
    EXPECT_EQ(p.orders.cells(1)[5], "6 950.00 ");
}

TEST_F(PurchasingImport, AnsweringNoChangesNothing)
{
    newInvoice();
    ASSERT_TRUE(p.openImport());
    p.chooseImportRow(1);
    messages->script(ui::Answer::No);
    EXPECT_FALSE(p.confirmImport());
    // A declined import keeps the chosen import row and leaves the frame empty and unmodified.
    EXPECT_EQ(p.importRow(), 1);
    EXPECT_EQ(p.invoiceFrame.box(2), "");
    EXPECT_EQ(p.invoiceFrame.lineCount(), 0);
    EXPECT_FALSE(p.invoiceFrame.modified);
}

TEST_F(PurchasingImport, ANullTelephoneLeavesTheBoxAsItWas)
{
    newInvoice();
    // chooseImportRow works without openImport having been called first.
    p.chooseImportRow(0);
    messages->script(ui::Answer::Yes);
    ASSERT_TRUE(p.confirmImport());
    EXPECT_EQ(p.invoiceFrame.box(2), "Sarl Alpha");
    // The order's telephone is empty, so box 3 keeps the number typed by newInvoice, while the
    // town is still copied.
    EXPECT_EQ(p.invoiceFrame.box(3), "021 99 99 99");
    EXPECT_EQ(p.invoiceFrame.box(4), "Médéa");
}

TEST_F(PurchasingImport, TheOrdersLinesReplaceThoseOfTheFrame)
{
    newInvoice();
    p.invoiceFrame.setBox(0, "02/04/2024");
    p.invoiceFrame.setBox(2, "Autre");
    // Two typed lines, which the import must not keep.
    line(p.invoiceFrame, "Tapé avant", "1", "10");
    line(p.invoiceFrame, "Tapé aussi", "1", "20");
    // Two imports in a row: the frame holds the last order's lines alone.
    for (int row : {1, 0}) {
        p.chooseImportRow(row);
        messages->script(ui::Answer::Yes);
        ASSERT_TRUE(p.confirmImport());
    }
    const purchasing::DocumentFrame& f = p.invoiceFrame;
    ASSERT_EQ(f.lineCount(), 1);
    // 4 × 2 500 = 10 000.00.
    EXPECT_EQ(f.gridRow(0), (QStringList{" 1", "Chaise", " 4.00 ", "2 500.00 ", "10 000.00 "}));
    // No grid row is left over from the four-line import.
    EXPECT_EQ(f.gridRows(), 1);
    EXPECT_EQ(f.totalText(), "10 000.00 ");
    ASSERT_EQ(p.save(Kind::Invoice), SaveOutcome::Saved);
    EXPECT_EQ(count(p, "Fact_Detail"), 1);

    // An order without lines leaves the frame without lines.
    p.database().execute("delete from Details where num_bon = ?", {first});
    newInvoice();
    p.invoiceFrame.setBox(2, "Autre");
    line(p.invoiceFrame, "Tapé", "1", "10");
    // importOrder takes a key and asks nothing, so no answer is scripted; it clears the typed line
    // and leaves the total empty.
    p.importOrder(first);
    EXPECT_EQ(p.invoiceFrame.lineCount(), 0);
    EXPECT_EQ(p.invoiceFrame.totalText(), "");
}

TEST_F(PurchasingImport, NoOrderToImport)
{
    // With every order removed, the reload leaves the import with nothing to offer.
    p.database().execute("delete from Bons");
    ASSERT_TRUE(p.load());
    newInvoice();
    EXPECT_FALSE(p.openImport());
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Aucun BC disponible");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
}
