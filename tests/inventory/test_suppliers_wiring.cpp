// The supplier registers as the program reaches them: the menu entries and icons of the main
// window by name, and the supplier button of the item register's entry card, whose purchase
// then shows in the register of the general inventory.
#include "test_suppliers_fixture.h"

#include "inventory/register/lignes_window.h"
#include "inventory/shell/actions.h"
#include "inventory/shell/menus.h"
#include "inventory/shell/wiring.h"
#include "inventory/suppliers/supplier_register.h"
#include "inventory/suppliers/supplier_register_window.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

namespace {

// Every name the program's wiring registers, so that a test leaves the registry as it found it.
const char* const kWired[] = {"Cla_Des",      "S_Cla_Des",   "designat",    "Origine",      "Affect",  "Sortie",
                              "Etats",        "Famille_Per", "desi_per",    "Origine_Perm", "Affect_Perm",
                              "Sortie_Perm",  "lignes",      "New_Sort",    "Fournisseurs", "Fournisseurs_Perm",
                              "F_Arch33",     "F_ecrase",    "Mecano2",     "Apropos",      "Site",    "Pub_Tav"};

// Runs `work` on the modal window that the next modal show opens, then closes it.
void onNextModal(std::function<void(QDialog*)> work)
{
    QTimer::singleShot(0, [work] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        work(modal);
        modal->done(0);
    });
}

}  // namespace

class SuppliersWiring : public SuppliersFixture {
protected:
    void SetUp() override
    {
        SuppliersFixture::SetUp();
        for (const char* name : kWired)
            if (!shell::windowRegistered(QString::fromLatin1(name)))
                added << QString::fromLatin1(name);
        shell::installProgramWindows();
    }
    void TearDown() override
    {
        for (const QString& name : added)
            shell::registerWindow(name, {});
        SuppliersFixture::TearDown();
    }
    QStringList added;
};

TEST_F(SuppliersWiring, MenuEntriesAndIconsOpenTheRegisterOfTheirInventory)
{
    EXPECT_TRUE(shell::featureReady(shell::Feature::Suppliers));
    EXPECT_TRUE(shell::entryAvailable("mnu_fournisseurs"));
    EXPECT_TRUE(shell::entryAvailable("PFournisseurs"));
    shell::MenuActions actions;
    QStringList opened;
    auto record = [&opened](QDialog* d) { opened << d->objectName(); };
    onNextModal(record);
    actions.run("mnu_fournisseurs");
    onNextModal(record);
    actions.runIcon(4);
    onNextModal(record);
    actions.run("PFournisseurs");
    onNextModal(record);
    actions.runIcon(5);
    // The yearly entries window opens its register by name.
    onNextModal(record);
    EXPECT_TRUE(shell::showWindow("Fournisseurs_Perm"));
    EXPECT_EQ(opened, QStringList({"Fournisseurs", "Fournisseurs", "Fournisseurs_Perm", "Fournisseurs_Perm",
                                   "Fournisseurs_Perm"}));
}

TEST_F(SuppliersWiring, SupplierButtonOfTheEntryCardThenThePurchaseOfTheItem)
{
    db::Database& main = base(suppliers::Inventory::General);
    const qint64 chaise = addProduct(suppliers::Inventory::General, "Chaise");
    add(main, "origine", "Origine, A_Origine", {"Achat", "Achat"});
    add(main, "Affect", "affectation, a_affectation", {"Salle 1", "Salle 1"});
    add(main, "etats", "etat, a_etat", {"Bon", "Bon"});

    reg::LignesWindow w;
    ASSERT_TRUE(w.load());
    w.runCommand(0);
    auto* price = w.findChild<ui::TextBox*>("Text1_2");
    price->setText("1500");
    auto* button = w.findChild<QToolButton*>("SSCommand1_7");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());

    // A new supplier entered in the register opened from the card.
    QString openedAs;
    onNextModal([&](QDialog* d) {
        openedAs = d->objectName();
        EXPECT_EQ(globals::Liste_Annexe, 1);
        auto* r = qobject_cast<suppliers::Fournisseurs*>(d);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->entryOpen());  // no supplier yet: the entry of a new one
        const QStringList typed = {"S01", "Sarl Atlas", "Rue 2", "Médéa", "RIB", "RC", "IF", "CPT", "025 12"};
        for (int b = 0; b < suppliers::kShownBoxes; ++b)
            r->findChild<ui::TextBox*>(ui::controlName("Text1", b))->setText(typed[b]);
        r->saveEntry();
    });
    button->click();
    EXPECT_EQ(openedAs, "Fournisseurs");
    EXPECT_EQ(globals::Liste_Annexe, 0);

    // The card lists it on return and keeps what was typed.
    auto* supplier = w.findChild<ui::KeyedCombo*>("Combo6");
    ASSERT_EQ(supplier->count(), 2);
    EXPECT_EQ(price->text(), "1500");
    EXPECT_FALSE(w.card()->isHidden());
    supplier->setCurrentIndex(1);
    w.findChild<ui::TextBox*>("Text1_1")->setText("12/03/2025");
    w.saveCard();
    EXPECT_TRUE(w.card()->isHidden());

    // The item's purchase is the supplier's turnover and purchase.
    suppliers::Fournisseurs r(suppliers::twin(suppliers::Inventory::General));
    EXPECT_EQ(r.suppliers().rows().cells(0).value(4), "1 500.00 ");
    r.command(3);
    ASSERT_TRUE(r.purchasesOpen());
    EXPECT_EQ(r.purchases().rows().cells(0),
              QStringList({"1", "12/03/2025", " Chaise", "1", "1500", "1 500.00 "}));
    EXPECT_EQ(r.purchases().rows().row(0).values.value(1).toLongLong(), chaise);
}
