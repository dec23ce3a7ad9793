// The purchases panel of both registers: a supplier's entries with their amounts and total, the
// correction and the deletion of a purchase in the general inventory, and the hand-over to the
// situation window.
#include "test_suppliers_fixture.h"

#include "inventory/suppliers/supplier_purchases.h"
#include "inventory/suppliers/supplier_register_window.h"
#include "platform/ui/ui.h"
#include "support/widgets.h"

using suppliers::Inventory;
using suppliers::Fournisseurs;
using suppliers::SupplierPurchases;

using testsupport::child;

// Each test starts from two designations of the main database, Chaise and Armoire, and two general
// suppliers; Alpha gets code A01 and telephone "021 00", while Beta keeps the defaults of
// addSupplier, including telephone "025 50 10 10" that the hand-over test expects.
class SupplierPurchasesTest : public SuppliersFixture {
protected:
    void SetUp() override
    {
        SuppliersFixture::SetUp();
        chaise = addProduct(Inventory::General, "Chaise");
        armoire = addProduct(Inventory::General, "Armoire");
        alpha = addSupplier(Inventory::General, "Alpha", "A01", "021 00");
        beta = addSupplier(Inventory::General, "Beta");
    }
    // The general inventory's database, the one base() maps Inventory::General to, where the
    // purchases in Permanent are counted and edited.
    db::Database& main() { return base(Inventory::General); }
    // Label10 holds the purchases total as its formatted picture, leading blanks included, so the
    // tests compare the exact string.
    QString totalLabel(Fournisseurs& w) { return child<QLabel>(&w, "Label10")->text(); }

    // Row keys returned by insertRow in SetUp; zero only before SetUp runs.
    qint64 chaise = 0, armoire = 0, alpha = 0, beta = 0;
};

// Alpha, the first supplier, has no purchase at all, so command 3 must refuse with an information
// message rather than open an empty panel.
TEST_F(SupplierPurchasesTest, SupplierWithoutPurchaseKeepsThePanelClosed)
{
    Fournisseurs w(suppliers::twin(Inventory::General));
    w.command(3);
    EXPECT_FALSE(w.purchasesOpen());
    EXPECT_EQ(messages->last().text, "Aucun achat effectué");
    EXPECT_EQ(messages->last().icon, ui::Icon::Information);
    EXPECT_EQ(messages->last().title, "Attention");
}

// Five rows are written but four are listed: the exit (E_S false) is left out, and the rows come
// ordered by date, so the 01/02 purchase is N° 1 though it was added second.
TEST_F(SupplierPurchasesTest, PurchasesByDateWithAmountsAndTotal)
{
    addPurchase(Inventory::General, alpha, "03/02/2025", 1, 234.5, armoire);
    addPurchase(Inventory::General, alpha, "01/02/2025", 2, 1000, chaise);
    addPurchase(Inventory::General, alpha, "04/02/2025", 1, 0, chaise);     // no amount, adds nothing
    // Product key 999 has no designation row; the purchase is still listed and counted, with a
    // blank name.
    addPurchase(Inventory::General, alpha, "05/02/2025", 1, 10, 999);       // product gone: blank name
    addPurchase(Inventory::General, alpha, "06/02/2025", 1, 999, chaise, false);  // not an entry
    Fournisseurs w(suppliers::twin(Inventory::General));
    w.command(3);
    ASSERT_TRUE(w.purchasesOpen());
    EXPECT_EQ(child<QLabel>(&w, "Label8_1")->text(), "Alpha");
    const keyed::List& rows = w.purchases().rows();
    ASSERT_EQ(rows.count(), 4);
    EXPECT_EQ(rows.cells(0), QStringList({"1", "01/02/2025", " Chaise", "2", "1000", "2 000.00 "}));
    EXPECT_EQ(rows.cells(1), QStringList({"2", "03/02/2025", " Armoire", "1", "234.5", " 234.50 "}));
    EXPECT_EQ(rows.cells(2), QStringList({"3", "04/02/2025", " Chaise", "1", "0", ""}));
    EXPECT_EQ(rows.cells(3), QStringList({"4", "05/02/2025", "", "1", "10", " 10.00 "}));
    // The total adds the listed amounts: 2 × 1000 + 1 × 234.5 + 1 × 0 + 1 × 10 = 2244.50, shown as
    // " 2 244.50 ".
    EXPECT_EQ(totalLabel(w), " 2 244.50 ");  // the pictures keep their blanks
    EXPECT_EQ(child<ui::Grid>(&w, "Grid1")->text(1, 5), " 234.50 ");
    // Command 1 of the panel is its Quitter, which closes the panel.
    w.purchasesCommand(1);
    EXPECT_FALSE(w.purchasesOpen());
}

// In both inventories the panel covers the register's command row: its own commands are the only ones
// in sight and under the pointer (one "Quitter", not two).
TEST_F(SupplierPurchasesTest, PanelCoversTheRegistersCommandRow)
{
    addPurchase(Inventory::General, alpha, "01/02/2025", 2, 1000, chaise);
    const qint64 p = addProduct(Inventory::Permanent, "Craie");
    // The permanent register reads Base_Exercice, so that inventory gets its own product, supplier
    // and purchase.
    addPurchase(Inventory::Permanent, addSupplier(Inventory::Permanent, "Alpha"), "03/02/2025", 4, 12.5, p);
    for (Inventory inventory : {Inventory::General, Inventory::Permanent}) {
        SCOPED_TRACE(inventory == Inventory::General ? "general" : "permanent");
        Fournisseurs w(suppliers::twin(inventory));
        w.command(3);
        ASSERT_TRUE(w.purchasesOpen());
        QWidget* panel = child<QWidget>(&w, "SSPanel3");
        // Image3_0 to Image3_4 are the register's five commands; the widget found at each one's
        // centre must be the panel or lie inside it.
        for (int k = 0; k < 5; ++k) {
            QWidget* command = child<QWidget>(&w, ui::controlName("Image3", k));
            // childAt takes the window's coordinates, so each centre is mapped from the command's
            // own coordinates first.
            const QPoint centre = command->mapTo(&w, command->rect().center());
            QWidget* seen = w.childAt(centre);
            EXPECT_TRUE(seen == panel || panel->isAncestorOf(seen)) << k;
        }
        // The panel's Quitter closes it and shows the register's commands again.
        QWidget* quit = child<QWidget>(panel, "Image1_1");
        EXPECT_TRUE(panel->isAncestorOf(quit));
        w.purchasesCommand(1);
        // Image3_4 is the register's Quitter; once the panel is closed, it must again be the
        // widget under its own centre.
        QWidget* registerQuit = child<QWidget>(&w, "Image3_4");
        QWidget* seen = w.childAt(registerQuit->mapTo(&w, registerQuit->rect().center()));
        EXPECT_TRUE(seen == registerQuit || registerQuit->isAncestorOf(seen));
    }
}

// The total is 4 × 12.5 + 1 × 100 = 150.00 over both suppliers; the opening stock, with supplier
// -1, would make it 210 if it were counted.
TEST_F(SupplierPurchasesTest, PermanentPanelShowsTheTurnoverOfAllSuppliers)
{
    const qint64 p = addProduct(Inventory::Permanent, "Craie");
    const qint64 a = addSupplier(Inventory::Permanent, "Alpha");
    const qint64 b = addSupplier(Inventory::Permanent, "Beta");
    addPurchase(Inventory::Permanent, a, "03/02/2025", 4, 12.5, p);
    addPurchase(Inventory::Permanent, b, "04/02/2025", 1, 100, p);
    addPurchase(Inventory::Permanent, -1, "01/01/2025", 30, 2, p);  // the opening stock of the year
    Fournisseurs w(suppliers::twin(Inventory::Permanent));
    w.command(3);
    ASSERT_TRUE(w.purchasesOpen());
    EXPECT_EQ(w.purchases().rows().cells(0), QStringList({"1", "03/02/2025", " Craie", "4", "12.5", " 50.00 "}));
    EXPECT_EQ(totalLabel(w), "  150.00 ");
    // No correction and no deletion here.
    EXPECT_EQ(w.findChild<QWidget*>("Image1_2"), nullptr);
    EXPECT_EQ(w.findChild<QWidget*>("Image1_3"), nullptr);
    // Without a correction panel, a double click on a purchase opens nothing.
    w.doubleClickPurchase(0);
    EXPECT_FALSE(w.correctionOpen());
}

TEST_F(SupplierPurchasesTest, CorrectionOfAPurchase)
{
    addPurchase(Inventory::General, alpha, "01/02/2025", 2, 1000, chaise);
    const qint64 second = addPurchase(Inventory::General, alpha, "03/02/2025", 1, 234.5, armoire);
    Fournisseurs w(suppliers::twin(Inventory::General));
    w.command(3);
    w.doubleClickPurchase(1);
    ASSERT_TRUE(w.correctionOpen());
    // The purchases panel stays disabled while the correction is open and is enabled again after a
    // successful save.
    EXPECT_FALSE(child<QWidget>(&w, "SSPanel3")->isEnabled());
    EXPECT_EQ(child<QLabel>(&w, "Label13")->text(), " Armoire");
    auto* date = child<ui::TextBox>(&w, "Text3_0");
    auto* qte = child<ui::TextBox>(&w, "Text3_1");
    auto* prix = child<ui::TextBox>(&w, "Text3_2");
    EXPECT_EQ(date->text(), "03/02/2025");
    EXPECT_EQ(qte->text(), "1");
    EXPECT_EQ(prix->text(), "234.5");

    // Each refused input keeps the correction open and writes nothing; the cases cover the date's
    // length, blank quantity or price, and dates of ten characters that are not real days.
    struct Refusal {
        const char* date;
        const char* qte;
        const char* prix;
        const char* message;
    };
    // A date of other than ten characters, a blank box, and ten characters that are no day.
    for (const Refusal& r : {Refusal{"03/02/202", "1", "2", "Saisie incorrecte"},
                             Refusal{"03/02/2025", " ", "2", "Saisie incorrecte"},
                             Refusal{"03/02/2025", "1", "", "Saisie incorrecte"},
                             Refusal{"31/02/2024", "1", "2", "Date incorrecte"},
                             Refusal{"29/02/1900", "1", "2", "Date incorrecte"}}) {
        SCOPED_TRACE(r.date);
        date->setText(r.date);
        qte->setText(r.qte);
        prix->setText(r.prix);
        messages->clear();
        w.saveCorrection();
        EXPECT_EQ(messages->last().text, r.message);
        EXPECT_EQ(messages->last().title, "ATTENTION");
        EXPECT_TRUE(w.correctionOpen());
    }
    // After every refusal, the second purchase still carries its old price.
    EXPECT_EQ(count(main(), "Permanent where num = ? and Prix = 234.5", {second}), 1);

    // A valid correction: 3 × 0.7 = 2.10, so the total becomes 2000 + 2.10 = 2002.10.
    date->setText("10/02/2025");
    qte->setText("3");
    prix->setText("0.7");
    messages->clear();
    w.saveCorrection();
    EXPECT_EQ(messages->last().text, "Correction sauvegardée avec succès");
    EXPECT_FALSE(w.correctionOpen());
    EXPECT_TRUE(child<QWidget>(&w, "SSPanel3")->isEnabled());
    EXPECT_EQ(w.purchases().rows().cells(1), QStringList({"2", "10/02/2025", " Armoire", "3", "0.7", " 2.10 "}));
    // After the save, the choice goes back to the first row.
    EXPECT_EQ(w.purchases().chosenRow(), 0);
    EXPECT_EQ(totalLabel(w), " 2 002.10 ");
    // The stored row is read back to check that the new date was written while the designation was
    // kept.
    db::Recordset rs = main().openRecordset("select * from Permanent where num = ?", db::RecordsetType::Snapshot, {second});
    EXPECT_EQ(rs.text("date"), "10/02/2025");
    EXPECT_EQ(rs.field("designation").toLongLong(), armoire);  // the product is never changed
    // The supplier's turnover in the list waits for the next opening.
    EXPECT_EQ(w.suppliers().rows().cells(0).value(4), "2 234.50 ");

    // A purchase deleted meanwhile: nothing written, the panel closes.
    w.doubleClickPurchase(1);
    // The row is deleted between opening the correction and saving it.
    main().execute("delete from Permanent where num = ?", {second});
    messages->clear();
    w.saveCorrection();
    EXPECT_EQ(messages->last().text, "Enregistrement introuvable ");
    EXPECT_FALSE(w.correctionOpen());
    // Only the first purchase remains, so the failed save wrote nothing back.
    EXPECT_EQ(count(main(), "Permanent"), 1);
}

// Three purchases; clicking row 1 chooses the second, and the question names it N° 2, its place
// counted from one.
TEST_F(SupplierPurchasesTest, DeletionOfPurchases)
{
    addPurchase(Inventory::General, alpha, "01/02/2025", 2, 1000, chaise);
    const qint64 second = addPurchase(Inventory::General, alpha, "02/02/2025", 1, 234.5, armoire);
    addPurchase(Inventory::General, alpha, "03/02/2025", 1, 10, armoire);
    Fournisseurs w(suppliers::twin(Inventory::General));
    w.command(3);
    w.clickPurchase(1);

    // A No answer leaves all three rows in the table.
    messages->script(ui::Answer::No);
    w.purchasesCommand(3);
    EXPECT_EQ(messages->last().text, "Confirmer supression de la ligne N° 2");
    EXPECT_EQ(messages->last().title, "Confirmation");
    EXPECT_EQ(count(main(), "Permanent"), 3);

    messages->clear();
    messages->script(ui::Answer::Yes);
    w.purchasesCommand(3);
    EXPECT_EQ(messages->last().text, "Ligne supprimée avec succès");
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(messages->last().icon, ui::Icon::Information);
    EXPECT_EQ(count(main(), "Permanent where num = ?", {second}), 0);
    // The list is rebuilt: the former third row is now N° 2 with 10.00, and the total is 2000 + 10
    // = 2010.00.
    const keyed::List& rows = w.purchases().rows();
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.cells(1).value(0), "2");
    EXPECT_EQ(rows.cells(1).value(5), " 10.00 ");
    EXPECT_EQ(w.purchases().chosenRow(), 0);
    EXPECT_EQ(totalLabel(w), " 2 010.00 ");

    // The last one closes the panel; ZOOM then finds nothing.
    w.clickPurchase(1);
    messages->script(ui::Answer::Yes);
    w.purchasesCommand(3);
    // Two deletions leave one purchase, and the panel is still open.
    EXPECT_EQ(w.purchases().count(), 1);
    messages->clear();
    messages->script(ui::Answer::Yes);
    // Deleting the last purchase closes the panel with a warning instead of showing an empty list.
    w.purchasesCommand(3);
    EXPECT_EQ(messages->last().text, "Plus aucun produit");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_FALSE(w.purchasesOpen());
    EXPECT_EQ(count(main(), "Permanent"), 0);
    // Reopening the panel now finds no purchase of Alpha.
    w.command(3);
    EXPECT_EQ(messages->last().text, "Aucun achat effectué");
}

// Nothing is clicked, so the first row is the chosen one; its row is deleted straight in the
// database, and the answered question is followed by a refusal, while the on-screen list keeps
// both rows.
TEST_F(SupplierPurchasesTest, PurchaseDeletedBehindThePanelIsNotFound)
{
    const qint64 first = addPurchase(Inventory::General, alpha, "01/02/2025", 2, 1000, chaise);
    addPurchase(Inventory::General, alpha, "02/02/2025", 1, 10, chaise);
    Fournisseurs w(suppliers::twin(Inventory::General));
    w.command(3);
    main().execute("delete from Permanent where num = ?", {first});
    messages->script(ui::Answer::Yes);
    w.purchasesCommand(3);
    EXPECT_EQ(messages->last().text, "Produit introuvable");
    EXPECT_EQ(messages->count(), 2);  // the question, then the refusal
    EXPECT_EQ(w.purchases().count(), 2);
    EXPECT_EQ(count(main(), "Permanent"), 1);
}

TEST_F(SupplierPurchasesTest, ImprimerHandsTheChosenSupplierOver)
{
    addPurchase(Inventory::General, beta, "01/02/2025", 1, 5, chaise);
    Fournisseurs w(suppliers::twin(Inventory::General));
    // A new supplier saved meanwhile leaves the chosen one in place.
    w.clickRow(1);
    w.command(0);
    // The entry boxes hold Gamma as a new supplier; only the first kShownBoxes values are copied
    // into the Text1_ boxes that saveEntry reads.
    w.suppliers().boxes = {"X", "Gamma", "a", "b", "c", "d", "e", "f", "g"};
    for (int b = 0; b < suppliers::kShownBoxes; ++b)
        child<ui::TextBox>(&w, ui::controlName("Text1", b))->setText(w.suppliers().boxes[size_t(b)]);
    // Saving Gamma must not move the choice away from Beta, which was clicked before the new
    // entry.
    w.saveEntry();
    w.command(3);
    ASSERT_TRUE(w.purchasesOpen());
    EXPECT_EQ(child<QLabel>(&w, "Label8_1")->text(), "Beta");

    bool commandsHidden = false;
    // The test swaps in its own openSituation to look at the state at the moment of the hand-over:
    // the register commands are hidden and the globals hold Beta's key and its name, two blanks
    // and its telephone.
    w.openSituation = [&] {
        commandsHidden = child<QWidget>(&w, "Image3_0")->isHidden();
        EXPECT_EQ(globals::Texte_Temp_2, QString::number(beta));
        EXPECT_EQ(globals::Texte_Temp_1, "Beta  025 50 10 10");
    };
    w.purchasesCommand(0);
    EXPECT_TRUE(commandsHidden);
    // Once the situation window returns, the register commands are shown again and the purchases
    // panel stays open.
    EXPECT_FALSE(child<QWidget>(&w, "Image3_0")->isHidden());
    EXPECT_TRUE(w.purchasesOpen());
}
