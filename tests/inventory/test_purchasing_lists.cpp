// The orders and invoices lists: their filling, totals and period, the period filter, the
// deletion of a document, and the rows a save rewrites.
#include "test_purchasing_fixture.h"

using purchasing::Kind;
using purchasing::Purchasing;
using purchasing::SaveOutcome;

// Stores four orders and one invoice, then lets each test check the lists, their totals and the
// period they show.
class PurchasingLists : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        ASSERT_TRUE(p.load());
        // Written out of date order; the lists sort by date, then num.
        march = store(p, Kind::Order, "15/03/2024", "BC-3", "Sarl Gamma", {{"Encre", "2", "1500"}}, "021 00 00 00", "Blida");
        january = store(p, Kind::Order, "05/01/2024", "BC-1", "Sarl Alpha", {{"Chaise", "4", "2500"}, {"Table", "1", "7000"}});
        // A total of 3 × 0 = 0, used to check that a zero total shows no amount.
        free_ = store(p, Kind::Order, "15/03/2024", "BC-4", "Sarl Delta", {{"Gratuit", "3", "0"}});
        // 10 × 350.25 = 3 502.50.
        june = store(p, Kind::Order, "30/06/2024", "BC-5", "Sarl Beta", {{"Papier", "10", "350.25"}});
        // The invoice goes to the invoices list only, so it never appears among the orders.
        invoice = store(p, Kind::Invoice, "20/02/2024", "F-1", "Sarl Alpha", {{"Chaise", "4", "2500"}});
        messages->clear();
    }
    // The keys of a list in its row order.
    QList<qint64> listed(Kind kind)
    {
        QList<qint64> keys;
        for (qint64 k : p.list(kind).keys())
            keys << k;
        return keys;
    }

    Purchasing p;
    qint64 march = 0, january = 0, free_ = 0, june = 0, invoice = 0;
};

TEST_F(PurchasingLists, RowsInDateOrderWithTheirCellsAndTotal)
{
    // march and free_ share 15/03/2024; march comes first because the tie is broken by num.
    EXPECT_EQ(listed(Kind::Order), (QList<qint64>{january, march, free_, june}));
    const purchasing::DocumentList& l = p.orders;
    // Cells are date, number, supplier, telephone, town, total and line count. The total is 4 × 2
    // 500 + 7 000 = 17 000.00 over 2 lines.
    EXPECT_EQ(l.cells(0), (QStringList{"05/01/2024", "BC-1", "Sarl Alpha", "", "", "17 000.00 ", " 2"}));
    EXPECT_EQ(l.cells(1), (QStringList{"15/03/2024", "BC-3", "Sarl Gamma", "021 00 00 00", "Blida", "3 000.00 ", " 1"}));
    // A total of 0 shows no amount and counts nothing.
    EXPECT_EQ(l.cells(2)[5], "");
    EXPECT_EQ(l.cells(3)[5], "3 502.50 ");
    // 17 000 + 3 000 + 0 + 3 502.50 = 23 502.50.
    EXPECT_EQ(l.totalText(), "23 502.50 ");
    EXPECT_EQ(l.firstDate(), "05/01/2024");
    EXPECT_EQ(l.lastDate(), "30/06/2024");
    // After a filling the first row is the chosen one.
    EXPECT_EQ(l.chosen(), 0);
    EXPECT_EQ(l.chosenKey(), january);
    EXPECT_EQ(globals::Num_Choisi, january);
    EXPECT_EQ(p.invoices.cells(0)[5], "10 000.00 ");
    EXPECT_EQ(p.invoices.totalText(), "10 000.00 ");
}

TEST_F(PurchasingLists, EmptyListsAndATotalOfZero)
{
    p.database().execute("delete from Bons");
    p.database().execute("update Factures set total = 0");
    ASSERT_TRUE(p.load());
    EXPECT_TRUE(p.orders.empty());
    // Asking for row 0 of an empty list gives seven empty cells rather than failing.
    EXPECT_EQ(p.orders.cells(0), QStringList(7, QString()));
    EXPECT_EQ(p.orders.totalText(), "");
    EXPECT_EQ(p.invoices.totalText(), "");
    // Modifying or deleting on an empty list does nothing and says nothing.
    EXPECT_FALSE(p.startModify(Kind::Order, QDate(2024, 7, 1)));
    EXPECT_FALSE(p.deleteChosen(Kind::Order));
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(PurchasingLists, PeriodFilter)
{
    struct Case {
        const char* name;
        bool orders, invoices;
        const char* from;
        const char* to;
        bool ok;
        QStringList messages;
        QList<qint64> ordersListed, invoicesListed;  // empty: as before
    };
    const QList<qint64> allOrders{january, march, free_, june}, allInvoices{invoice};
    // The cases run against a freshly loaded list. A refused filter leaves both lists as loaded.
    // Checks come in order: domain, complete dates, valid dates, then order of dates. With both
    // domains, a domain with nothing in the period reports it and keeps its full list while the
    // other is filtered. Only when no domain has anything is the result not ok.
    const Case cases[] = {
        {"no domain", false, false, "01/01/2024", "31/12/2024", false, {"Domaine non précisé"}, allOrders, allInvoices},
        {"date not complete", true, false, "01/01/2024", "31/12/24", false, {"Saisie incomplète"}, allOrders, allInvoices},
        {"impossible date", true, false, "31/02/2023", "31/12/2024", false, {"Date incorrecte"}, allOrders, allInvoices},
        {"not a date", true, false, "01/01/2024", "aa/bb/cccc", false, {"Date incorrecte"}, allOrders, allInvoices},
        {"reversed", true, false, "31/12/2024", "01/01/2024", false, {"Non concordance de dates ? ? ?"}, allOrders,
         allInvoices},
        {"one day", true, false, "15/03/2024", "15/03/2024", true, {}, {march, free_}, allInvoices},
        {"orders only in the period, both domains", true, true, "01/03/2024", "31/07/2024", true,
         {"Aucune Facture durant cette période"}, {march, free_, june}, allInvoices},
        {"nothing in the period", true, true, "01/08/2024", "31/08/2024", false,
         {"Aucun bon de commande durant cette période", "Aucune Facture durant cette période"}, allOrders, allInvoices},
        {"invoices only", false, true, "01/02/2024", "29/02/2024", true, {}, allOrders, {invoice}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the full lists so no earlier filter carries over.
        ASSERT_TRUE(p.load());
        messages->clear();
        const auto r = p.applyFilter(c.orders, c.invoices, c.from, c.to);
        EXPECT_EQ(r.ok, c.ok);
        QStringList shown;
        for (const auto& m : messages->messages()) {
            shown << m.text;
            EXPECT_EQ(m.icon, ui::Icon::Critical);
            // The "Aucun…" messages are titled "Attention", the input errors "ATTENTION", and all
            // are critical.
            EXPECT_EQ(m.title, m.text.startsWith("Aucun") ? "Attention" : "ATTENTION");
        }
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(listed(Kind::Order), c.ordersListed);
        EXPECT_EQ(listed(Kind::Invoice), c.invoicesListed);
    }
}

// A filtered list stays filtered across saves until load refills it.
TEST_F(PurchasingLists, AFilterLastsUntilTheWindowOpensAgain)
{
    ASSERT_TRUE(p.applyFilter(true, false, "01/03/2024", "31/03/2024").ok);
    // After filtering, the period is that of the rows kept; here only the two 15/03 orders.
    EXPECT_EQ(p.orders.firstDate(), "15/03/2024");
    EXPECT_EQ(p.orders.lastDate(), "15/03/2024");
    // A new order outside the period is saved but the filtered list does not show it.
    const qint64 april = store(p, Kind::Order, "10/04/2024", "BC-6", "Sarl Alpha", {{"Encre", "1", "10"}});
    EXPECT_EQ(count(p, "Bons where num = ?", {april}), 1);
    EXPECT_EQ(listed(Kind::Order), (QList<qint64>{march, free_}));
    ASSERT_TRUE(p.load());
    // April's order falls between free_ (15/03) and june (30/06).
    EXPECT_EQ(listed(Kind::Order), (QList<qint64>{january, march, free_, april, june}));
}

TEST_F(PurchasingLists, DeletionRemovesTheHeaderAndTheRow)
{
    struct Case {
        const char* name;
        Kind kind;
        int row;
        ui::Answer answer;
        bool deleted;
    };
    // The cases share one state and run in turn. The declined case keeps four orders. Deleting row
    // 1 (march) leaves january, free_ and june. Row 2 is then june, the last listed. The last case
    // empties the invoices list.
    const Case cases[] = {
        {"declined", Kind::Order, 1, ui::Answer::No, false},
        {"second order", Kind::Order, 1, ui::Answer::Yes, true},
        {"last order listed", Kind::Order, 2, ui::Answer::Yes, true},
        {"the only invoice", Kind::Invoice, 0, ui::Answer::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        purchasing::DocumentList& l = p.list(c.kind);
        const QString first = l.firstDate(), last = l.lastDate();
        const int before = l.count();
        // The key is taken before the deletion, which removes the row it came from.
        const qint64 key = l.row(c.row).num;
        const QString lines = c.kind == Kind::Order ? "Details where num_bon = ?" : "Fact_Detail where num_Fact = ?";
        const int linesBefore = count(p, lines, {key});
        l.choose(c.row);
        // The import row is moved off 0 so an order deletion can be seen to set it back.
        p.chooseImportRow(1);
        messages->clear();
        messages->script(c.answer);
        EXPECT_EQ(p.deleteChosen(c.kind), c.deleted);
        ASSERT_EQ(messages->count(), 1);
        // The message numbers rows from 1, so row 1 reads "ligne 2".
        EXPECT_EQ(messages->last().text, "Confirmer supression de la ligne " + QString::number(c.row + 1));
        EXPECT_EQ(messages->last().title, "Confirmation");
        const QString table = c.kind == Kind::Order ? "Bons" : "Factures";
        EXPECT_EQ(count(p, table + " where num = ?", {key}), c.deleted ? 0 : 1);
        // The document's lines stay where they are.
        EXPECT_EQ(count(p, lines, {key}), linesBefore);
        EXPECT_EQ(l.count(), before - (c.deleted ? 1 : 0));
        // The period of the list print stays that of the last filling.
        EXPECT_EQ(l.firstDate(), first);
        EXPECT_EQ(l.lastDate(), last);
        if (c.deleted) {
            EXPECT_EQ(l.chosen(), 0);
            // The invoice case empties its list, so there is no first row to compare with.
            if (!l.empty()) {
                EXPECT_EQ(l.chosenKey(), l.row(0).num);
            }
            if (c.kind == Kind::Order) {
                EXPECT_EQ(globals::Num_Choisi, l.row(0).num);
                EXPECT_EQ(p.importRow(), 0);
            }
        }
    }
    EXPECT_TRUE(p.invoices.empty());
    EXPECT_EQ(p.invoices.totalText(), "");
    // january and free_ remain: 17 000 + 0 = 17 000.00.
    EXPECT_EQ(p.orders.totalText(), "17 000.00 ");
}

TEST_F(PurchasingLists, AModificationRewritesItsRowInPlace)
{
    p.orders.choose(0);
    // Row 0 is january's order.
    ASSERT_TRUE(p.startModify(Kind::Order, QDate(2024, 7, 1)));
    p.orderFrame.setBox(0, "01/12/2024");
    p.orderFrame.setBox(2, "Sarl Alpha Frères");
    ASSERT_EQ(p.save(Kind::Order), SaveOutcome::Saved);
    // Not filled again: the row stays first, with its new cells.
    EXPECT_EQ(listed(Kind::Order), (QList<qint64>{january, march, free_, june}));
    EXPECT_EQ(p.orders.cells(0)[0], "01/12/2024");
    EXPECT_EQ(p.orders.cells(0)[2], "Sarl Alpha Frères");
    EXPECT_EQ(p.orders.firstDate(), "05/01/2024");
    EXPECT_EQ(p.orders.lastDate(), "30/06/2024");
}
