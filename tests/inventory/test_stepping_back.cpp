// Every face of every El_tarvel window that holds a panel or a date box: Escape steps back one
// level (the panel in front closes as its stop does, then the window leaves as its quit does) and
// the title bar's close leaves the window as its quit does, whatever the focus holds, and nothing
// typed is kept.
#include "test_suppliers_fixture.h"

#include "inventory/lists/catalogue_window.h"
#include "inventory/lists/code_list_window.h"
#include "inventory/lists/sections_window.h"
#include "inventory/purchasing/purchasing_db.h"
#include "inventory/purchasing/purchasing_window.h"
#include "inventory/register/lignes_window.h"
#include "inventory/register/new_sort_window.h"
#include "inventory/reports/assignment_window.h"
#include "inventory/reports/period_window.h"
#include "inventory/reports/section_window.h"
#include "inventory/stock/journal_window.h"
#include "inventory/stock/movements_window.h"
#include "inventory/stock/stock_window.h"
#include "inventory/suppliers/situation_window.h"
#include "inventory/suppliers/supplier_register_window.h"
#include "support/stepping_back.h"

#include <QRadioButton>
#include <QTabWidget>

namespace {

using suppliers::Inventory;
using testsupport::clickOn;
using testsupport::Face;
using testsupport::WindowFaces;

// Fixture whose SetUp puts at least one row behind every face, so each panel has something to
// show, and whose written() takes the snapshot that a step back must leave unchanged.
class SteppingBack : public SuppliersFixture {
protected:
    void SetUp() override
    {
        SuppliersFixture::SetUp();
        // The purchasing file is built before any Purchasing object is loaded, both below and in
        // written().
        purchasing::buildTemplate(path("BCOMM_00.mdb"));
        // Rows are added after the purchasing template, so both kinds of file exist when the tests
        // start.
        addARowOfEach();
        // A written-off item, and an order to import into an invoice.
        add(globals::Base_Principale, "lignes",
            "n_inscri, date_entree, designation, Origine, affectation, etat, fournisseur, prix, suppr, date_sortie,"
            " Sortie",
            {2, db::dateParam("04/02/2025"), 1, 1, 1, 1, -1, 500.0, true, db::dateParam("05/03/2025"), 1});
        // The order is made through the same calls a user would go through: load, startNew, fill
        // the boxes, addLine, then save. The saved order is what the "import into a new invoice"
        // face has to offer.
        purchasing::Purchasing p;
        ASSERT_TRUE(p.load());
        p.startNew(purchasing::Kind::Order, QDate(2025, 3, 1));
        purchasing::DocumentFrame& f = p.orderFrame;
        // Eight boxes, filled by index in this order; the fourth and fifth are left empty.
        const char* const boxes[] = {"01/03/2025", "BC-1", "Sarl Alpha", "", "", "Chaise", "2", "1500"};
        for (int i = 0; i < 8; ++i)
            f.setBox(i, QString::fromLatin1(boxes[i]));
        // An ASSERT here leaves SetUp at once, so a failed line is never saved.
        ASSERT_TRUE(f.addLine());
        ASSERT_EQ(p.save(purchasing::Kind::Order), purchasing::SaveOutcome::Saved);
    }

    // What the program keeps: the rows of every table a face could write. (The exits' print panel
    // writes its signatories file at its every picture, its stop included.)
    QStringList written()
    {
        QStringList out;
        // Each table's name goes in before its rows, so the same rows showing up in a different
        // table still change the snapshot.
        const auto rowsOf = [&out](db::Database& d, std::initializer_list<const char*> tables) {
            for (const char* t : tables)
                out << QString::fromLatin1(t) << testsupport::tableRows(d, QString::fromLatin1(t));
        };
        rowsOf(globals::Base_Principale,
               {"lignes", "designat", "origine", "Affect", "etats", "sortie", "fournisseurs", "Permanent", "clas_des",
                "s_Cla_Des"});
        // The yearly file has its own tables named Permanent and fournisseurs, separate from the
        // main file's.
        rowsOf(globals::Base_Exercice, {"Permanent", "desi_per", "fournisseurs"});
        // A fresh Purchasing is loaded only to reach its database. EXPECT is used rather than
        // ASSERT because ASSERT cannot return from a function that returns a value.
        purchasing::Purchasing p;
        EXPECT_TRUE(p.load());
        rowsOf(p.database(), {"Bons", "Details", "Factures", "Fact_Detail"});
        return out;
    }
};

// Unchecked cast: the caller must pass a widget that really is a W.
template <class W>
W* as(QWidget* w)
{
    return static_cast<W*>(w);
}

// A window opener that constructs W and then calls its load.
template <class W, class... Args>
testsupport::OpenWindow loadedWindow(Args... args)
{
    // The arguments are captured by value, so the factory can build a fresh window every time it
    // is called.
    return {[args...] { return std::make_unique<W>(args...); }, [](QWidget* w) { as<W>(w)->load(); }};
}

// A window opener with no load step, for windows that fill themselves when they are constructed.
template <class W, class... Args>
testsupport::OpenWindow plainWindow(Args... args)
{
    return {[args...] { return std::make_unique<W>(args...); }};
}

// Opens the controls named, one after the other, as the user clicks them.
std::function<void(QWidget*)> clicks(std::initializer_list<const char*> names)
{
    // The names are copied into a vector because an initializer_list's array does not outlive this
    // call, and the returned lambda runs later.
    const std::vector<const char*> all(names);
    return [all](QWidget* w) {
        for (const char* n : all)
            clickOn(w, n);
    };
}

// The item register's marking panel, for a reassignment or a write-off, with its first row marked.
std::function<void(QWidget*)> marking(bool writeOff, const char* goOn = nullptr)
{
    // Both are captured as pointers to string literals, which live for the whole program.
    return [writeOff, goOn](QWidget* w) {
        // Opens the action panel, picks reassignment (Option1_0) or write-off (Option1_1), and
        // goes on with Image5_0.
        clickOn(w, "Crecettes_2");
        w->findChild<QRadioButton*>(writeOff ? "Option1_1" : "Option1_0")->setChecked(true);
        clickOn(w, "Image5_0");
        // Without goOn, the face ends at the marking panel with no row marked.
        if (!goOn)
            return;
        // Row 0 comes from the rows added in SetUp; it must be marked before the reassignment or
        // write-off can go on.
        as<reg::LignesWindow>(w)->clickMarkRow(0);
        clickOn(w, writeOff ? "Image4_1" : "Image3_1");
        clickOn(w, goOn);
    };
}

// On the page of a tab control, the controls named.
std::function<void(QWidget*)> onPage(const char* tabs, int index, std::initializer_list<const char*> names)
{
    // The clicks are built once, when the face is described, not each time it is opened.
    const auto then = clicks(names);
    return [tabs, index, then](QWidget* w) {
        // The page is chosen first, so the named controls are clicked on that page.
        w->findChild<QTabWidget*>(QString::fromLatin1(tabs))->setCurrentIndex(index);
        then(w);
    };
}

// Unlike onPage, this clicks the command first, since it opens the panel, and only then chooses
// the page of its tab control.
std::function<void(QWidget*)> onTab(const char* command, const char* tabs, int index)
{
    return [command, tabs, index](QWidget* w) {
        clickOn(w, command);
        w->findChild<QTabWidget*>(QString::fromLatin1(tabs))->setCurrentIndex(index);
    };
}

// Describes each window: a title, how to open it, and its faces. A face with only a name is the
// bare window. The others give how to reach them, then the control names handed to
// checkSteppingBack: the panel, its stop, and sometimes a box.
std::vector<WindowFaces> everyWindow()
{
    // A fixed date, so the stock situation is the same on every run.
    const QDate today(2025, 3, 15);
    return {
        {"item register",
         loadedWindow<reg::LignesWindow>(),
         {{"the register"},
          {"new item", clicks({"Crecettes_0"}), "SSFrame1", "Image1_3", "Text1_3"},
          {"item modification", clicks({"Crecettes_1"}), "SSFrame1", "Image1_3", "Text1_4"},
          {"action", clicks({"Crecettes_2"}), "SSPanel4", "Image5_1"},
          {"reassignment", marking(false), "SSPanel2", "Image3_3"},
          {"write-off", marking(true), "SSPanel2", "Image4_3"},
          {"reassignment to", marking(false, "Image3_2"), "SSPanel6", "Image7_1"},
          {"cause of the write-off", marking(true, "Image4_2"), "SSPanel7", "Image8_1"},
          {"filter by number", onTab("Crecettes_5", "SSTab1", 0), "SSTab1", "Image2_1", "Text3_0"},
          {"filter by date", onTab("Crecettes_5", "SSTab1", 1), "SSTab1", "Image2_3"},
          {"print", clicks({"Crecettes_4"}), "SSPanel5", "Image6_1"}}},
        {"written-off items",
         loadedWindow<reg::NewSortWindow>(),
         {{"the register"},
          {"filter by number", onTab("Crecettes_2", "SSTab1", 0), "SSTab1", "Image2_1", "Text3_1"},
          {"filter by date", onTab("Crecettes_2", "SSTab1", 1), "SSTab1", "Image2_3"},
          {"print", clicks({"Crecettes_1"}), "SSPanel2", "Image1_1"}}},
        {"inventory of a period", plainWindow<reports::periode>(), {{"the window"}}},
        {"inventory by assignment", plainWindow<reports::inv_salF>(), {{"the window"}}},
        {"inventory by section", plainWindow<reports::form3b>(), {{"the window"}}},
        {"entries",
         loadedWindow<stock::MovementsWindow>(stock::Kind::Entry),
         {{"the list"},
          {"new entry", clicks({"Crecettes_1"}), "SSFrame1", "Image1_1", "Text1_3"},
          {"print", clicks({"Crecettes_4"}), "SSPanel3", "Image2_1"}}},
        {"exits",
         loadedWindow<stock::MovementsWindow>(stock::Kind::Exit),
         {{"the list"},
          {"new exit", clicks({"Crecettes_1"}), "SSFrame1", "Image1_0", "Text1_2"},
          {"print of the list", onTab("Crecettes_4", "SSTab1", 0), "SSPanel3", "Image2_1"},
          {"print of a voucher", onTab("Crecettes_4", "SSTab1", 1), "SSPanel3", "Image2_2", "Text3_0"}}},
        {"stock situation",
         loadedWindow<stock::StockWindow>(today),
         {{"the situation"},
          {"date", clicks({"Crecettes_2"}), "SSPanel1_2", "Image2_1"},
          {"print", clicks({"Crecettes_1"}), "SSPanel1_1", "Image1_1"}}},
        {"movement journal", loadedWindow<stock::JournalWindow>(), {{"the period"}}},
        {"orders and invoices",
         loadedWindow<purchasing::F_BC>(),
         {{"the lists"},
          {"new order", clicks({"Crecettes_0"}), "SSFrame1", "Image1_4", "Text1_5"},
          {"order modification", clicks({"Crecettes_1"}), "SSFrame1", "Image1_4", "Text1_6"},
          {"new invoice", onPage("SSTab1", 1, {"Crecettes_7"}), "SSFrame2", "Image1_5", "Text3_8"},
          {"import into a new invoice", onPage("SSTab1", 1, {"Crecettes_7", "SSCommand1"}), "SSPanel4", "Image3_1"},
          {"filter", clicks({"Crecettes_3"}), "SSPanel3", "Image2_1"}}},
        {"supplier register",
         plainWindow<suppliers::Fournisseurs>(suppliers::twin(Inventory::General)),
         {{"the register"},
          {"new supplier", clicks({"Image3_0"}), "SSPanel1_0", "Image2_1", "Text1_1"},
          {"purchases", clicks({"Image3_3"}), "SSPanel3", "Image1_1"},
          {"correction of a purchase",
           [](QWidget* w) {
               // The purchases panel has to be open before its first purchase can be
               // double-clicked for correction.
               clickOn(w, "Image3_3");
               as<suppliers::Fournisseurs>(w)->doubleClickPurchase(0);
           },
           "SSPanel4", "Image4_1"}}},
        {"supplier situation", plainWindow<suppliers::Sit_Fourn>(suppliers::twin(Inventory::General)), {{"the window"}}},
        {"origins",
         plainWindow<lists::CodeListWindow>(lists::codeListMember(lists::ListKind::Origine)),
         {{"the list"}, {"new origin", clicks({"CRecette_0"}), "SSPanel3", "Image2_1", "Text1_1"}}},
        {"sections",
         plainWindow<lists::SectionsWindow>(false),
         {{"the list"}, {"new section", clicks({"CRecette_0"}), "SSPanel2", "Image2_0", "Text1_1"}}},
        {"designations",
         plainWindow<lists::CatalogueWindow>(lists::catalogueMember(lists::ListKind::Designat)),
         {{"the list"},
          {"new designation", clicks({"CRecette_0"}), "SSPanel3", "Image1_2", "Text1_1"},
          {"filter", clicks({"CRecette_4"}), "SSPanel4", "Image2_0", "Text2"}}},
    };
}

TEST_F(SteppingBack, EveryFaceOfEveryWindow)
{
    // Every window and face runs in both languages. Only 1 is labelled Arabic in the trace; -1 is
    // French.
    for (const int language : {-1, 1}) {
        globals::Langue_Courante = language;
        // everyWindow is called again for each language. It only describes openers, so each face
        // gets new windows.
        for (const WindowFaces& w : everyWindow()) {
            SCOPED_TRACE(language == 1 ? "Arabic" : "French");
            // written is passed as a function, so checkSteppingBack can take a snapshot whenever
            // it needs to compare.
            testsupport::checkSteppingBack(w, [this] { return written(); });
        }
    }
    // Restores French for the tests that follow. The loop uses no ASSERT, so this line is always
    // reached.
    globals::Langue_Courante = -1;
}

}  // namespace
