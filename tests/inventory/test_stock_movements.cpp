// The entries and exits of consumables as one table of cases: the checks of the entry panel,
// the stock check at its limit with fractional quantities, what is written, and the refusals.
#include "test_stock_fixture.h"

#include "common/texts/typed_dates.h"
#include "inventory/stock/movements.h"

#include <functional>

using stock::Kind;
using stock::Movements;
using stock::SaveOutcome;

namespace {

// One save of the entry or exit panel: the stock fed in before, the edit made to the default card,
// and what must follow.
struct MovementCase {
    const char* name;
    Kind kind;
    std::vector<double> entries;  // quantities already in stock of the product (one row each)
    // Runs after the test has set valid defaults (quantity 1, price 12.50, voucher 17), so each
    // case changes only what it tests.
    std::function<void(stock::Card&)> type;
    SaveOutcome outcome;
    const char* message;  // "" when none
    // The sum of Qte for the product after the save, compared within 1e-6.
    double stockAfter;
};

// A card edit that changes the quantity alone; the literal it keeps lives as long as the program.
const auto withQuantity = [](const char* q) { return [q](stock::Card& c) { c.quantity = q; }; };

// Worked limits: for an exit of exactly the stock, 0.1 + 0.2 leaves 0.3, so 0.3 is allowed and
// 0.301 is refused with the stock still at 0.3. For an exit below the stock, 1.5 − 1.25 leaves
// 0.25. A quantity of 1e39 is past the largest single-precision value. An exit of 9 against a
// stock of 1, with no service, comes out Incomplete, so completeness is checked before stock.
const MovementCase kCases[] = {
    {"EntryWritten", Kind::Entry, {}, withQuantity("5"), SaveOutcome::Saved, "", 5},
    {"EntryOfZeroIsWritten", Kind::Entry, {}, [](stock::Card& c) { c.quantity = "0"; c.price = "0"; },
     SaveOutcome::Saved, "", 0},
    {"EntryFractionalQuantity", Kind::Entry, {2}, withQuantity("0.125"), SaveOutcome::Saved, "", 2.125},
    {"EntryNegativeQuantityRefused", Kind::Entry, {3}, withQuantity("-5"), SaveOutcome::Incorrect, "Saisie incorrecte", 3},
    {"EntryNegativePriceRefused", Kind::Entry, {}, [](stock::Card& c) { c.price = "-1"; }, SaveOutcome::Incorrect,
     "Saisie incorrecte", 0},
    {"EntryQuantityBeyondSingleRefused", Kind::Entry, {}, withQuantity("1e39"), SaveOutcome::Incorrect,
     "Saisie incorrecte", 0},
    {"EntryWithoutSupplierIncomplete", Kind::Entry, {}, [](stock::Card& c) { c.supplier.reset(); },
     SaveOutcome::Incomplete, "Saisie incomplète", 0},
    {"EntryWithoutPriceIncomplete", Kind::Entry, {}, [](stock::Card& c) { c.price = "  "; }, SaveOutcome::Incomplete,
     "Saisie incomplète", 0},
    {"EntryInvoiceOfTenDigitsRefused", Kind::Entry, {}, [](stock::Card& c) { c.invoice = "1234567890"; },
     SaveOutcome::Incorrect, "Saisie incorrecte", 0},
    {"EntryOrderWithABlankRefused", Kind::Entry, {}, [](stock::Card& c) { c.purchaseOrder = "12 3"; },
     SaveOutcome::Incorrect, "Saisie incorrecte", 0},
    {"EntryImpossibleDateRefused", Kind::Entry, {}, [](stock::Card& c) { c.date = "31/02/2025"; },
     SaveOutcome::Incorrect, "Saisie incorrecte", 0},
    {"ExitOfExactlyTheStock", Kind::Exit, {0.1, 0.2}, withQuantity("0.3"), SaveOutcome::Saved, "", 0},
    {"ExitBelowTheStock", Kind::Exit, {1.5}, withQuantity("1.25"), SaveOutcome::Saved, "", 0.25},
    {"ExitAboveTheStockRefused", Kind::Exit, {0.1, 0.2}, withQuantity("0.301"), SaveOutcome::Insufficient,
     "Stock insuffisant ! ! !", 0.3},
    {"ExitOfZeroIsWritten", Kind::Exit, {4}, withQuantity("0"), SaveOutcome::Saved, "", 4},
    {"ExitNegativeQuantityRefused", Kind::Exit, {4}, withQuantity("-5"), SaveOutcome::Incorrect, "Saisie incorrecte", 4},
    {"ExitWithoutVoucherIncomplete", Kind::Exit, {4}, [](stock::Card& c) { c.voucher.clear(); },
     SaveOutcome::Incomplete, "Saisie incomplète", 4},
    {"ExitVoucherWithABlankRefused", Kind::Exit, {4}, [](stock::Card& c) { c.voucher = "12 34"; },
     SaveOutcome::Incorrect, "Saisie incorrecte", 4},
    {"ExitIncompleteBeforeTheStockCheck", Kind::Exit, {1}, [](stock::Card& c) { c.quantity = "9"; c.service.reset(); },
     SaveOutcome::Incomplete, "Saisie incomplète", 1},
};

class MovementSaves : public StockFixture, public ::testing::WithParamInterface<MovementCase> {};

TEST_P(MovementSaves, Save)
{
    // Exactly one family, product, origin, supplier and service, so startNew's defaults can only
    // pick these.
    const MovementCase& c = GetParam();
    addFamily("Fournitures");
    const qint64 product = addProduct("Craie blanche");
    addOrigin("Budget");
    addSupplier("Papeterie du Centre");
    addService("Administration");
    // Every stock row is an entry dated before the card's date of 15/03/2025.
    for (double q : c.entries)
        addMovement(product, "02/01/2025", q, true);

    Movements m(c.kind);
    ASSERT_TRUE(m.load());
    m.startNew(QDate(2025, 3, 15));
    ASSERT_TRUE(m.card.product.has_value()) << "the product has stock";
    EXPECT_EQ(*m.card.product, product);
    // Defaults that pass for both kinds: entries use the price, exits the voucher.
    m.card.quantity = "1";
    m.card.price = "12.50";
    m.card.voucher = "17";
    c.type(m.card);
    const int before = int(m.rows().size());
    // Cleared so that only the messages of this save are checked.
    messages->clear();
    EXPECT_EQ(m.save(), c.outcome);
    // An empty message string means no message may appear at all; its first character decides
    // which branch runs.
    if (*c.message)
        EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
    else
        EXPECT_EQ(messages->count(), 0) << messages->last().text.toStdString();
    EXPECT_NEAR(stockOf(product), c.stockAfter, 1e-6);
    // The list grows by one row only when the save succeeds.
    EXPECT_EQ(int(m.rows().size()), before + (c.outcome == SaveOutcome::Saved ? 1 : 0));
    const QString kind = c.kind == Kind::Entry ? "True" : "False";
    // The window's rows must match the table's rows of its own kind: E_S True for entries, False
    // for exits.
    EXPECT_EQ(count("Permanent where E_S = " + kind), int(m.rows().size()));
}

// Each test is named after its case's name, so every name must be unique and usable as an
// identifier.
INSTANTIATE_TEST_SUITE_P(Stock, MovementSaves, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using StockMovements = StockFixture;

// The row an entry writes: every column of its kind, the blank numbers as 0.
TEST_F(StockMovements, EntryRowHoldsWhatWasTyped)
{
    // One product, origin and supplier each, so the card defaults pick the keys checked below.
    const qint64 product = addProduct("Cahier");
    const qint64 origin = addOrigin("Don");
    const qint64 supplier = addSupplier("Librairie Nour");
    Movements m(Kind::Entry);
    ASSERT_TRUE(m.load());
    m.startNew(QDate(2025, 4, 2));
    m.card.quantity = "12.5";
    m.card.price = "30";
    // Nine digits are accepted; ten are refused, as in EntryInvoiceOfTenDigitsRefused.
    m.card.invoice = "999999999";
    ASSERT_EQ(m.save(), SaveOutcome::Saved);
    db::Recordset rs = yearly().openRecordset("select * from Permanent", db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("date"), "02/04/2025");
    EXPECT_EQ(rs.field("designation").toLongLong(), product);
    EXPECT_EQ(rs.field("origine").toLongLong(), origin);
    EXPECT_EQ(rs.field("fournisseur").toLongLong(), supplier);
    EXPECT_DOUBLE_EQ(rs.field("Qte").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(rs.field("Prix").toDouble(), 30);
    EXPECT_EQ(rs.field("N_facture").toLongLong(), 999999999);
    // No order number was typed, so the row holds 0.
    EXPECT_EQ(rs.field("N_BC").toLongLong(), 0);
    EXPECT_TRUE(rs.field("E_S").toBool());
    // The new row is numbered after those listed, and the next entry keeps the invoice number.
    EXPECT_EQ(m.rows().back().cells.value(0), " 1");
    // The supplier cell is the name followed by its locality, here the addSupplier default.
    EXPECT_EQ(m.rows().back().cells.value(3), " Librairie Nour Médéa");
    // The next card keeps the last invoice number and offers the next row number, 2.
    m.startNew(QDate(2025, 4, 3));
    EXPECT_EQ(m.card.invoice, "999999999");
    EXPECT_EQ(m.card.order, " 2");
}

// Deleting an entry is allowed whatever the stock: the exits it fed leave a negative stock.
TEST_F(StockMovements, EntryDeletedAfterTheExitsItFed)
{
    const qint64 product = addProduct("Encre");
    addMovement(product, "05/01/2025", 10, true);
    // 10 in and 4 out, so removing the entry leaves 0 − 4 = −4.
    addMovement(product, "06/01/2025", 4, false);
    Movements m(Kind::Entry);
    ASSERT_TRUE(m.load());
    ASSERT_EQ(m.rows().size(), 1u);
    // Answers Yes to the confirmation that removeAt asks for.
    messages->script(ui::Answer::Yes);
    EXPECT_TRUE(m.removeAt(0));
    EXPECT_EQ(messages->last().text, "Confirmer supression de ligne N°  1");
    EXPECT_TRUE(m.empty());
    EXPECT_DOUBLE_EQ(stockOf(product), -4);
    // The exit window no longer offers it, and still lists its exit.
    Movements exits(Kind::Exit);
    ASSERT_TRUE(exits.load());
    // With a stock of −4, the product is no longer offered for an exit.
    EXPECT_TRUE(exits.products().empty());
    EXPECT_EQ(exits.rows().size(), 1u);
    // The exit was stored as −4, but its quantity cell shows 4.
    EXPECT_EQ(exits.rows().front().cells.value(3), " 4");
}

// The exit list offers the products in stock only; a product without rows has no stock value.
TEST_F(StockMovements, ProductListsFollowTheStock)
{
    // Stocks: a = 3, b = 2 − 2 = 0, and c has no rows, so its sum is empty and shows as " ".
    const qint64 a = addProduct("Agrafes"), b = addProduct("Buvard"), c = addProduct("Colle");
    addMovement(a, "05/01/2025", 3, true);
    addMovement(b, "05/01/2025", 2, true);
    addMovement(b, "06/01/2025", 2, false);
    Movements entries(Kind::Entry);
    ASSERT_TRUE(entries.load());
    ASSERT_EQ(entries.products().size(), 3u);
    EXPECT_EQ(entries.product(a)->stockText(), " 3");
    EXPECT_EQ(entries.product(b)->stockText(), " 0");
    EXPECT_EQ(entries.product(c)->stockText(), " ");
    // The exit list keeps only a stock above zero, so only a is offered.
    Movements exits(Kind::Exit);
    ASSERT_TRUE(exits.load());
    ASSERT_EQ(exits.products().size(), 1u);
    EXPECT_EQ(exits.products().front().key, a);
}

// Movement keys run past 32 767; a reference beyond its 16-bit column is refused, not cut.
TEST_F(StockMovements, KeysAre32BitAndReferencesAreNotCut)
{
    const qint64 product = addProduct("Craie");
    addSupplier("Papeterie");
    addOrigin("Budget");
    // Num 40000 is past 32 767, the largest signed 16-bit value.
    yearly().execute("insert into Permanent (Num, [date], designation, Qte, E_S, Suppr) values (40000, ?, ?, 5, True, False)",
                     {db::dateParam("02/01/2025"), product});
    // The window is constructed before the service row exists but loaded after it, so the list
    // still finds service 40000.
    Movements m(Kind::Exit);
    yearly().execute("insert into Affect (num, affectation) values (40000, ?)", {"Cantine"});
    ASSERT_TRUE(m.load());
    m.startNew(QDate(2025, 2, 1));
    m.card.quantity = "1";
    m.card.voucher = "3";
    m.card.service = 40000;
    // The service key does not fit the exit's column, so the save is refused and nothing is
    // written.
    EXPECT_EQ(m.save(), SaveOutcome::OutOfRange);
    EXPECT_TRUE(messages->last().text.contains("32 767"));
    EXPECT_EQ(count("Permanent where E_S = False"), 0);

    Movements e(Kind::Entry);
    ASSERT_TRUE(e.load());
    e.startNew(QDate(2025, 2, 1));
    e.card.quantity = "1";
    e.card.price = "1";
    ASSERT_EQ(e.save(), SaveOutcome::Saved);
    // The new key is the highest one, 40000, plus 1.
    EXPECT_EQ(e.rows().back().num, 40001);
    messages->script(ui::Answer::Yes);
    // Row 1 is the new entry; row 0 is the one inserted by hand with Num 40000.
    EXPECT_TRUE(e.removeAt(1));
    EXPECT_EQ(count("Permanent where Num = 40001"), 0);
    EXPECT_EQ(count("Permanent where Num = 40000"), 1);
}

// An exit reopens the yearly file before it writes; the lists are read on the new handle.
TEST_F(StockMovements, ExitSaveReopensTheYearlyFile)
{
    const qint64 product = addProduct("Gomme");
    addService("Bibliothèque");
    addMovement(product, "02/01/2025", 5, true);
    Movements m(Kind::Exit);
    ASSERT_TRUE(m.load());
    m.startNew(QDate(2025, 2, 1));
    m.card.quantity = "5";
    m.card.voucher = "8";
    ASSERT_EQ(m.save(), SaveOutcome::Saved);
    // After the reopen, both the file and the movement recordset must be open again.
    EXPECT_TRUE(globals::Base_Exercice.isOpen());
    EXPECT_TRUE(globals::Rs_Permanent.isOpen());
    // 5 in and 5 out leave 0, so no product is offered and the card has none.
    EXPECT_TRUE(m.products().empty());  // the whole stock went out
    EXPECT_FALSE(m.card.product.has_value());
    EXPECT_EQ(m.rows().back().cells, (QStringList{" 1", "01/02/2025", "Gomme", "5", " Bibliothèque", "8"}));
}

// A closed yearly database is never read: the windows refuse to open on it.
TEST_F(StockMovements, ClosedYearlyDatabaseIsRefused)
{
    // Closes the yearly file before load, so load must refuse to open.
    common::Ferme_Base_Exercice();
    Movements m(Kind::Entry);
    EXPECT_FALSE(m.load());
    EXPECT_TRUE(m.rows().empty());
}

TEST(StockNumbers, TypedNumbers)
{
    // Quantities are counted in thousandths: 0.3 gives 300, and " 2 " gives 2000 once the spaces
    // are trimmed.
    EXPECT_EQ(stock::quantityOf("0.3"), 300);
    EXPECT_EQ(stock::quantityOf(" 2 "), 2000);
    EXPECT_FALSE(stock::quantityOf("-0.001"));
    EXPECT_FALSE(stock::quantityOf("abc"));
    // 4e38 is above the largest single-precision value, about 3.4e38.
    EXPECT_FALSE(stock::quantityOf("4e38"));
    // Leading zeros are accepted within nine digits; ten digits are refused.
    EXPECT_EQ(stock::wholeNumberOf("000000123"), 123);
    EXPECT_FALSE(stock::wholeNumberOf("1234567890"));
    EXPECT_FALSE(stock::wholeNumberOf("-5"));
    EXPECT_FALSE(stock::wholeNumberOf("1 2"));
    // 2025 is not a leap year, but 2024 is.
    EXPECT_FALSE(common::typedDate("29/02/2025").isValid());
    EXPECT_EQ(common::typedDate("29/02/2024"), QDate(2024, 2, 29));
}

}  // namespace
