// The supplier registers of both inventories, on the main database and on a fiscal-year file: the
// list with its turnovers, the entry of a supplier, the deletion guard on the inventory's own
// Permanent, a supplier gone behind the window's back, and the window's commands and keys.
#include "test_suppliers_fixture.h"

#include "inventory/suppliers/supplier_register.h"
#include "inventory/suppliers/supplier_register_window.h"
#include "platform/ui/ui.h"
#include "support/widgets.h"

#include <QApplication>
#include <QKeyEvent>

using suppliers::Inventory;
using suppliers::Fournisseurs;
using suppliers::SupplierRegister;

using testsupport::child;

namespace {

// Gives each parameter its suffix in the test names, so every test below runs and reports twice,
// once as General and once as Permanent.
std::string inventoryName(const ::testing::TestParamInfo<Inventory>& info)
{
    return info.param == Inventory::General ? "General" : "Permanent";
}

// Fills the nine shown boxes of the entry panel.
void fill(SupplierRegister& r, const QString& etab, const QString& code = "C9")
{
    // The values go in the order code, establishment, address, town, RIB, RC, IF, account,
    // telephone. The list later shows the telephone, the last value, as " 025 00 00 00".
    r.boxes = {code, etab, "Rue 1", "Berrouaghia", "RIB 1", "RC 1", "IF 1", "CPT 1", "025 00 00 00"};
}

}  // namespace

// Each TEST_P runs with GetParam() as the inventory under test, and the helpers send every call to
// that inventory's twin and database.
class SupplierRegisterTest : public SuppliersFixture, public ::testing::WithParamInterface<Inventory> {
protected:
    Inventory inventory() const { return GetParam(); }
    // The opposite inventory, used to plant rows that must not reach the one under test.
    Inventory other() const { return inventory() == Inventory::General ? Inventory::Permanent : Inventory::General; }
    const suppliers::SupplierTwin& twin() const { return suppliers::twin(inventory()); }
    db::Database& db() const { return base(inventory()); }
};

INSTANTIATE_TEST_SUITE_P(Inventories, SupplierRegisterTest, ::testing::Values(Inventory::General, Inventory::Permanent), inventoryName);

TEST_P(SupplierRegisterTest, ListByEstablishmentWithTurnovers)
{
    // Beta is added before Alpha yet listed second, because rows are ordered by establishment. Its
    // padded telephone is shown trimmed, behind one leading blank.
    const qint64 b = addSupplier(inventory(), "Sarl Beta", "B01", " 021 11 ");
    const qint64 a = addSupplier(inventory(), "Eurl Alpha", "A01");
    addSupplier(inventory(), "Ancien", "Z01", "0", true);  // removed: never listed
    addPurchase(inventory(), a, "05/01/2025", 1, 1234.5);
    addPurchase(inventory(), a, "06/01/2025", 3, 0.1);
    addPurchase(inventory(), a, "07/01/2025", 2, 999.0, 1, false);  // an exit counts for nothing
    // 0.7f times 100.0 is not exactly 70 in binary floating point, yet the turnover shows 70.00.
    addPurchase(inventory(), b, "07/01/2025", 0.7f, 100.0);
    // The other inventory's purchases are not this one's.
    addPurchase(other(), a, "05/01/2025", 1, 50.0);

    SupplierRegister r(twin());
    r.load();
    // Two rows, because the removed supplier is skipped.
    ASSERT_EQ(r.count(), 2);
    EXPECT_FALSE(r.newMode());
    // Alpha's turnover traced: 1 × 1234.5 + 3 × 0.1 = 1234.80. The exit of 2 × 999 and the other
    // inventory's 50 are left out.
    EXPECT_EQ(r.rows().cells(0), QStringList({"1", "A01", " Eurl Alpha", " 025 50 10 10", "1 234.80 "}));
    // The picture keeps its blank where 1 234 has a digit.
    EXPECT_EQ(r.rows().cells(1), QStringList({"2", "B01", " Sarl Beta", " 021 11", " 70.00 "}));
    EXPECT_EQ(r.rows().key(0), a);
    // After a load the first row is the chosen one. The permanent grand total is 1234.80 + 70.00 =
    // 1304.80.
    EXPECT_EQ(r.chosenRow(), 0);
    // Only the permanent inventory sums its turnovers for the purchases panel.
    EXPECT_EQ(r.grandTotalText(), inventory() == Inventory::Permanent ? QString(" 1 304.80 ") : QString());
}

TEST_P(SupplierRegisterTest, EmptyInventoryOpensTheEntryOfANewSupplier)
{
    // With no suppliers, the window's constructor itself opens the entry in new mode and leaves
    // the grid disabled.
    suppliers::Fournisseurs w(twin());
    EXPECT_EQ(w.objectName(), twin().registerName);
    EXPECT_TRUE(w.entryOpen());
    EXPECT_EQ(child<QLabel>(&w, "Label3")->text(), "NOUVEAU FOURNISSEUR");
    EXPECT_FALSE(child<ui::Grid>(&w, "Grid2")->isEnabled());
    w.cancelEntry();
    EXPECT_FALSE(w.entryOpen());
    // After the cancel, all five command images are shown even though the list is empty.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(child<QWidget>(&w, ui::controlName("Image3", i))->isHidden());
    EXPECT_FALSE(child<ui::Grid>(&w, "Grid2")->isEnabled());
    // Modifier, Supprimer and ZOOM on an empty list do nothing.
    for (int i : {1, 2, 3})
        w.command(i);
    EXPECT_FALSE(w.entryOpen());
    EXPECT_FALSE(w.purchasesOpen());
    EXPECT_EQ(messages->count(), 0);
}

TEST_P(SupplierRegisterTest, NewSupplierAtTheFootThenModifiedInPlace)
{
    addSupplier(inventory(), "Sarl Beta", "B01");
    const qint64 a = addSupplier(inventory(), "Eurl Alpha", "A01");
    addPurchase(inventory(), a, "05/01/2025", 2, 10);
    SupplierRegister r(twin());
    r.load();
    // Row 1 is Sarl Beta, since Eurl Alpha sorts first.
    r.choose(1);

    // A box holding only blanks refuses the save.
    r.startNew();
    // Only the establishment is blank here. Three spaces count as empty, so the save reports
    // Incomplete with a message that has no icon, and the table keeps its two rows.
    fill(r, "   ");
    EXPECT_EQ(r.save(), SupplierRegister::Save::Incomplete);
    EXPECT_EQ(messages->last().text, "Saisie incomplète, Tout les champs sont obligatoires");
    EXPECT_EQ(messages->last().icon, ui::Icon::None);
    EXPECT_EQ(count(db(), "fournisseurs"), 2);

    // Two suppliers may share a code; the new one comes last, numbered after the others, with a
    // blank turnover, though the list is ordered by establishment.
    fill(r, " Aaa Premier ", "A01");
    // The duplicate code A01 is accepted. The row is appended as number 3 instead of being sorted
    // in, and its turnover cell is empty.
    EXPECT_EQ(r.save(), SupplierRegister::Save::Written);
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.rows().cells(2), QStringList({"3", "A01", " Aaa Premier", " 025 00 00 00", ""}));
    EXPECT_EQ(r.chosenRow(), 1);  // the chosen supplier stays
    // Row keys are the num column, so the saved row can be read back by its key.
    db::Recordset rs = db().openRecordset("select * from fournisseurs where num = ?", db::RecordsetType::Snapshot,
                                          {r.rows().key(2)});
    EXPECT_EQ(rs.text("etab"), "Aaa Premier");
    EXPECT_EQ(rs.text("If"), "IF 1");
    // The A_ fields are stored as "*", although fill() passes no such value.
    for (const char* f : {"A_nom", "A_prenom", "A_etab", "A_adresse"})
        EXPECT_EQ(rs.text(f), "*") << f;
    EXPECT_FALSE(rs.field("suppr").toBool());

    // Modifier reads the chosen supplier as stored, trimmed; the save keeps its row and turnover.
    r.choose(0);
    // startModify returns true when the chosen supplier is found. It fills the boxes from the
    // stored row, so the establishment comes back as "Eurl Alpha", without the list's leading
    // blank.
    ASSERT_TRUE(r.startModify());
    EXPECT_EQ(r.boxes[suppliers::Etab], "Eurl Alpha");
    EXPECT_EQ(r.boxes[suppliers::A_nom], "*");
    r.boxes[suppliers::Etab] = "Eurl Alpha et Fils";
    EXPECT_EQ(r.save(), SupplierRegister::Save::Written);
    // The row keeps number 1 and its turnover of 2 × 10 = 20.00. A new row, by contrast, shows a
    // blank turnover.
    EXPECT_EQ(r.rows().cells(0), QStringList({"1", "A01", " Eurl Alpha et Fils", " 025 50 10 10", " 20.00 "}));
    EXPECT_EQ(count(db(), "fournisseurs where etab = ?", {"Eurl Alpha et Fils"}), 1);
    // Still three rows, because the save updated the row instead of inserting one.
    EXPECT_EQ(count(db(), "fournisseurs"), 3);
}

TEST_P(SupplierRegisterTest, ModifierAfterACancelledNouveauUpdatesInPlace)
{
    addSupplier(inventory(), "A");
    const qint64 b = addSupplier(inventory(), "B");
    Fournisseurs w(twin());
    // Chooses B, the second row.
    w.clickRow(1);
    // Commands 0 and 1 are Nouveau and Modifier. The cancelled Nouveau must not leave the entry in
    // new mode; if it did, the Modifier save would insert a third row.
    w.command(0);
    w.cancelEntry();
    w.command(1);
    ASSERT_TRUE(w.entryOpen());
    EXPECT_EQ(child<QLabel>(&w, "Label3")->text(), "MODIFICATION");
    // Text1_1 is the establishment box of the entry panel.
    child<ui::TextBox>(&w, "Text1_1")->setText("B modifié");
    w.saveEntry();
    EXPECT_FALSE(w.entryOpen());
    EXPECT_EQ(count(db(), "fournisseurs"), 2);
    EXPECT_EQ(count(db(), "fournisseurs where num = ? and etab = ?", {b, "B modifié"}), 1);
    EXPECT_EQ(w.suppliers().rows().cells(1).value(suppliers::ColEtab), " B modifié");
}

TEST_P(SupplierRegisterTest, DeletionGuardReadsItsInventorysOwnPermanent)
{
    // The names begin with A, B and C, so the rows come out in that order.
    const qint64 kept = addSupplier(inventory(), "A Gardé");
    const qint64 exitOnly = addSupplier(inventory(), "B Sortie");
    const qint64 elsewhere = addSupplier(inventory(), "C Ailleurs");
    addPurchase(inventory(), kept, "05/01/2025", 1, 10);
    // B has only an exit, yet that one Permanent row is enough to refuse its deletion.
    addPurchase(inventory(), exitOnly, "05/01/2025", 1, 10, 1, false);
    // Rows that name the supplier in the other inventory or among the items do not keep it.
    addPurchase(other(), elsewhere, "05/01/2025", 1, 10);
    // An item row names C and is not marked deleted; it still does not keep C.
    add(db(), "lignes", "n_inscri, fournisseur, suppr", {7, elsewhere, false});

    SupplierRegister r(twin());
    r.load();
    // Both A and B are refused with one critical message each, and no confirmation is asked.
    for (int row : {0, 1}) {
        r.choose(row);
        messages->clear();
        EXPECT_EQ(r.remove(), SupplierRegister::Removal::Refused);
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, "Suppression non autorisée\n");
        EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
        EXPECT_EQ(messages->last().title, "ATTENTION");
    }
    r.choose(2);
    messages->clear();
    messages->script(ui::Answer::No);
    // A No answer leaves the row in place; the same call answered Yes then deletes it.
    EXPECT_EQ(r.remove(), SupplierRegister::Removal::NotConfirmed);
    // The number in the question is the shown row number: index 2 plus 1.
    EXPECT_EQ(messages->last().text, "Confirmer supression de ligne N° 3");
    EXPECT_EQ(messages->last().title, "Confirmation");
    EXPECT_EQ(messages->last().buttons, ui::Buttons::YesNo);
    messages->script(ui::Answer::Yes);
    EXPECT_EQ(r.remove(), SupplierRegister::Removal::Deleted);
    EXPECT_EQ(count(db(), "fournisseurs where num = ?", {elsewhere}), 0);
    EXPECT_EQ(r.count(), 2);
}

TEST_P(SupplierRegisterTest, DeletingTheThirdOfFiveNumbersAgainAndChoosesTheFirst)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        addSupplier(inventory(), name);
    suppliers::Fournisseurs w(twin());
    // Chooses C, the third of five.
    w.clickRow(2);
    // Answers the confirmation that Supprimer asks.
    messages->script(ui::Answer::Yes);
    w.command(2);
    auto* grid = child<ui::Grid>(&w, "Grid2");
    ASSERT_EQ(grid->rowCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid->text(i, 0), QString::number(i + 1));
    EXPECT_EQ(grid->text(2, 2), " D");
    // The choice and the highlight both go back to row 0, not to a neighbour of the deleted row.
    EXPECT_EQ(w.suppliers().chosenRow(), 0);
    EXPECT_EQ(grid->highlightedRow(), 0);
}

TEST_P(SupplierRegisterTest, DeletingTheLastSupplierLeavesNouveauAndQuitter)
{
    addSupplier(inventory(), "Seul");
    // The single supplier is chosen at load, so Supprimer needs no click.
    suppliers::Fournisseurs w(twin());
    messages->script(ui::Answer::Yes);
    w.command(2);
    auto* grid = child<ui::Grid>(&w, "Grid2");
    // The grid keeps one blank row instead of none.
    EXPECT_EQ(grid->rowCount(), 1);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->text(0, c), "");
    EXPECT_FALSE(grid->isEnabled());
    // Images 1 to 3 (Modifier, Supprimer, ZOOM) are hidden, while 0 and 4 stay shown.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(child<QWidget>(&w, ui::controlName("Image3", i))->isHidden(), i >= 1 && i <= 3) << i;
    // They come back with the next showing of the commands.
    w.command(0);
    w.cancelEntry();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(child<QWidget>(&w, ui::controlName("Image3", i))->isHidden()) << i;
}

// A supplier deleted by another window while this one lists it is never modified, written or
// deleted again.
TEST_P(SupplierRegisterTest, SupplierGoneBehindTheWindow)
{
    // A is row 0 and is chosen at load.
    const qint64 a = addSupplier(inventory(), "A");
    addSupplier(inventory(), "B");
    suppliers::Fournisseurs w(twin());
    // The row is deleted straight in the table, and the window's list is not reloaded.
    db().execute("delete from fournisseurs where num = ?", {a});
    // Modifier looks the row up again and opens nothing when it is missing.
    w.command(1);
    EXPECT_FALSE(w.entryOpen());
    EXPECT_EQ(messages->last().text, "Enregistrement introuvable ");

    // Found when Modifier ran, gone at the save.
    const qint64 b = w.suppliers().rows().key(1);
    w.clickRow(1);
    w.command(1);
    ASSERT_TRUE(w.entryOpen());
    db().execute("delete from fournisseurs where num = ?", {b});
    messages->clear();
    // The save looks the supplier up again. With it gone, the save reports, closes the entry and
    // inserts nothing, so the table stays empty.
    w.saveEntry();
    EXPECT_EQ(messages->last().text, "Enregistrement introuvable ");
    EXPECT_FALSE(w.entryOpen());
    EXPECT_EQ(count(db(), "fournisseurs"), 0);

    messages->clear();
    messages->script(ui::Answer::Yes);
    // Deleting the gone row reports the same message and leaves the list at two rows.
    w.command(2);
    EXPECT_EQ(messages->last().text, "Enregistrement introuvable ");
    EXPECT_EQ(w.suppliers().count(), 2);
}

TEST_P(SupplierRegisterTest, EntryPanelKeysAndCaptions)
{
    addSupplier(inventory(), "A");
    suppliers::Fournisseurs w(twin());
    // The window is shown so that the focus moves below can be read from focusWidget().
    w.show();
    w.command(0);
    // The caption of Label4_5 comes from the twin.
    EXPECT_EQ(child<QLabel>(&w, "Label4_5")->text(), twin().rcCaption);
    auto* code = child<ui::TextBox>(&w, "Text1_0");
    auto* etab = child<ui::TextBox>(&w, "Text1_1");
    auto* rib = child<ui::TextBox>(&w, "Text1_4");
    code->typeText("abc");
    // The code is upper-cased, while the establishment and RIB boxes capitalize only the first
    // letter. The account box keeps what was typed.
    EXPECT_EQ(code->text(), "ABC");
    etab->typeText("dupont");
    EXPECT_EQ(etab->text(), "Dupont");
    rib->typeText("rib");
    EXPECT_EQ(rib->text(), "Rib");
    auto* compte = child<ui::TextBox>(&w, "Text1_7");
    compte->typeText("abc");
    EXPECT_EQ(compte->text(), "abc");
    // The code box takes at most 10 characters, and Text1_8 takes 20.
    EXPECT_EQ(code->maxLength(), 10);
    EXPECT_EQ(child<ui::TextBox>(&w, "Text1_8")->maxLength(), 20);

    code->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Down moves the focus to the next box, and Up moves it back to the previous one.
    QApplication::sendEvent(code, &down);
    EXPECT_EQ(w.focusWidget(), etab);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(etab, &up);
    EXPECT_EQ(w.focusWidget(), code);
    // Return in Text1_7 passes the focus on to Text1_8.
    emit child<ui::TextBox>(&w, "Text1_7")->returnPressed();
    EXPECT_EQ(w.focusWidget(), child<ui::TextBox>(&w, "Text1_8"));
}

TEST_P(SupplierRegisterTest, ArabicCaptions)
{
    // The language is set before the window is built, because the captions are checked straight
    // after construction.
    globals::Langue_Courante = 1;
    addSupplier(inventory(), "A");
    suppliers::Fournisseurs w(twin());
    EXPECT_EQ(child<QLabel>(&w, "Label6_3")->text(), " ظـباعـة ");
    EXPECT_EQ(child<QLabel>(&w, "Label6_0")->text(), " جـديـد ");
    // Label2_2 turns Arabic only on the General twin; the Permanent twin keeps it in French.
    EXPECT_EQ(child<QLabel>(&w, "Label2_2")->text(),
              inventory() == Inventory::General ? QString::fromUtf8("المؤسسة") : QString("Etablissement"));
    // Label2_4 stays in French on both twins.
    EXPECT_EQ(child<QLabel>(&w, "Label2_4")->text(), "Ch. d'aff");
    EXPECT_EQ(child<QLabel>(&w, "Label7_0")->text(), " ظـباعـة ");
    // Label7_2 exists only on the General window.
    EXPECT_EQ(w.findChild<QWidget*>("Label7_2") != nullptr, inventory() == Inventory::General);
    // The title that Nouveau sets follows the language too.
    w.command(0);
    EXPECT_EQ(child<QLabel>(&w, "Label3")->text(), " مـمـون  جـديــد ");
}
