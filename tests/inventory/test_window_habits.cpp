// What every window of El_tarvel does the one way: each of its date boxes answers the typed key
// sequences alike, an engine error shows under the program's own title, and Escape and the title
// bar's close leave as its quit command does.
#include "test_suppliers_fixture.h"

#include "inventory/lists/catalogue_window.h"
#include "inventory/lists/code_list_window.h"
#include "inventory/lists/sections_window.h"
#include "inventory/purchasing/purchasing_db.h"
#include "inventory/purchasing/purchasing_window.h"
#include "inventory/register/lignes_window.h"
#include "inventory/register/new_sort_window.h"
#include "inventory/reports/article_window.h"
#include "inventory/reports/assignment_window.h"
#include "inventory/reports/period_window.h"
#include "inventory/reports/section_window.h"
#include "inventory/shell/archive_window.h"
#include "inventory/shell/info_screens.h"
#include "inventory/shell/password_windows.h"
#include "inventory/shell/repair_window.h"
#include "inventory/shell/startup_dialogs.h"
#include "inventory/stock/journal_window.h"
#include "inventory/stock/movements_window.h"
#include "inventory/stock/stock_window.h"
#include "inventory/stock/year_chooser.h"
#include "inventory/suppliers/situation_window.h"
#include "inventory/suppliers/supplier_register_window.h"
#include "support/date_boxes.h"
#include "support/widgets.h"

#include <QStyle>

#include <functional>
#include <memory>

namespace {

// Adds one step to the suppliers fixture: an order template is built at BCOMM_00.mdb in the
// fixture's folder before each test, and the orders and invoices window appears in the case lists
// of three of the tests below.
class WindowHabits : public SuppliersFixture {
protected:
    // The base SetUp runs first, so the folder that path() names is already in place when the
    // template is written into it.
    void SetUp() override
    {
        SuppliersFixture::SetUp();
        purchasing::buildTemplate(path("BCOMM_00.mdb"));
    }
};

// A label and a factory. The label names the window in the helper's failures. The factory builds a
// new window for each check, so no case sees what an earlier one left on its widgets.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

// Twelve windows, each built empty and without load(). Every date box found in each one is handed
// to testsupport::checkEveryDateBox, with the window's label to name it.
TEST_F(WindowHabits, EveryDateBoxAnswersTheTypedSequences)
{
    using suppliers::Inventory;
    // A fixed day, so the stock situation window is built on the same date whenever the test runs.
    const QDate today(2025, 3, 15);
    const WindowCase windows[] = {
        {"item register", [] { return std::make_unique<reg::LignesWindow>(); }},
        {"written-off items", [] { return std::make_unique<reg::NewSortWindow>(); }},
        {"inventory of a period", [] { return std::make_unique<reports::periode>(); }},
        {"inventory by assignment", [] { return std::make_unique<reports::inv_salF>(); }},
        {"inventory by section", [] { return std::make_unique<reports::form3b>(); }},
        {"entries", [] { return std::make_unique<stock::MovementsWindow>(stock::Kind::Entry); }},
        {"exits", [] { return std::make_unique<stock::MovementsWindow>(stock::Kind::Exit); }},
        {"stock situation", [today] { return std::make_unique<stock::StockWindow>(today); }},
        {"movement journal", [] { return std::make_unique<stock::JournalWindow>(); }},
        {"orders and invoices", [] { return std::make_unique<purchasing::F_BC>(); }},
        {"supplier register", [] { return std::make_unique<suppliers::Fournisseurs>(suppliers::twin(Inventory::General)); }},
        {"supplier situation", [] { return std::make_unique<suppliers::Sit_Fourn>(suppliers::twin(Inventory::Permanent)); }},
    };
    // The window is destroyed at the end of each pass, before the next one is built, so at most
    // one of them exists at a time.
    for (const WindowCase& w : windows) {
        const std::unique_ptr<QWidget> window = w.make();
        testsupport::checkEveryDateBox(window.get(), QString::fromLatin1(w.name));
    }
}

// The stock windows once showed their engine errors under a title of their own.
TEST_F(WindowHabits, AnEngineErrorShowsUnderTheProgramsTitle)
{
    // With the Permanent table gone from the fiscal-year base, each load() below fails inside the
    // database engine. This gives the windows a real engine error to show.
    globals::Base_Exercice.execute(QStringLiteral("drop table Permanent"));
    const QDate today(2025, 3, 15);
    // Each case builds a temporary window, runs load() alone and drops it. Only the message it
    // raised is checked.
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"entries", [] { stock::MovementsWindow(stock::Kind::Entry).load(); }},
        {"stock situation", [today] { stock::StockWindow(today).load(); }},
        {"movement journal", [] { stock::JournalWindow().load(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the messages before each case makes last() the message of this window and not
        // that of the previous one.
        messages->clear();
        c.run();
        // ASSERT rather than EXPECT: with no message, last() could not be read. A window that
        // shows nothing stops the whole test at that case.
        ASSERT_GE(messages->count(), 1);
        EXPECT_TRUE(messages->last().text.startsWith("Erreur N° "));
        EXPECT_EQ(messages->last().title, ui::programTitle());
        EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    }
}

// Every grid of an amount or a quantity holds the largest one whole, at its window's size, and
// its columns fit the grid (nothing to scroll sideways).
TEST_F(WindowHabits, AmountsAndQuantitiesAreNeverCut)
{
    using suppliers::Inventory;
    const QDate today(2025, 3, 15);
    // grid is the object name of the grid to check. figures lists the indices of its columns that
    // hold amounts or quantities.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        const char* grid;
        QList<int> figures;
    } cases[] = {
        {"item register", [] { return std::make_unique<reg::LignesWindow>(); }, "Grid1", {4}},
        {"written-off items", [] { return std::make_unique<reg::NewSortWindow>(); }, "Grid1", {3}},
        {"inventory of a period", [] { return std::make_unique<reports::periode>(); }, "Grid1", {4}},
        {"entries", [] { return std::make_unique<stock::MovementsWindow>(stock::Kind::Entry); }, "Grid1", {4, 5}},
        {"exits", [] { return std::make_unique<stock::MovementsWindow>(stock::Kind::Exit); }, "Grid1", {3}},
        {"stock situation", [today] { return std::make_unique<stock::StockWindow>(today); }, "Grid1", {2}},
        {"movement journal", [] { return std::make_unique<stock::JournalWindow>(); }, "Grid1", {4, 5, 7}},
        {"order list", [] { return std::make_unique<purchasing::F_BC>(); }, "Grid1", {5}},
        {"invoice list", [] { return std::make_unique<purchasing::F_BC>(); }, "Grid3", {5}},
        {"order lines", [] { return std::make_unique<purchasing::F_BC>(); }, "Grid2", {2, 3, 4}},
        {"invoice lines", [] { return std::make_unique<purchasing::F_BC>(); }, "Grid4", {2, 3, 4}},
        {"orders to import", [] { return std::make_unique<purchasing::F_BC>(); }, "Grid5", {5}},
        {"supplier register",
         [] { return std::make_unique<suppliers::Fournisseurs>(suppliers::twin(Inventory::General)); }, "Grid2", {4}},
        {"purchases of a supplier",
         [] { return std::make_unique<suppliers::Fournisseurs>(suppliers::twin(Inventory::Permanent)); }, "Grid1", {3, 4, 5}},
    };
    // Every case is checked twice, with Langue_Courante at -1 and then at 1 (traced as Arabic).
    // The windows are built after the value is set, so each one is laid out in that language.
    for (const int language : {-1, 1}) {
        globals::Langue_Courante = language;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == 1 ? ", Arabic" : ""));
            const std::unique_ptr<QWidget> window = c.make();
            // Showing the window gives it, and so its grid, a real geometry to measure.
            window->show();
            auto* grid = window->findChild<ui::Grid*>(QString::fromLatin1(c.grid));
            ASSERT_NE(grid, nullptr);
            // The grid's own panel may be hidden: the grid hears of its size once shown.
            for (QWidget* w = grid; w && w != window.get(); w = w->parentWidget())
                w->show();
            // Lets the pending show and resize events arrive, so the column widths read below are
            // those set for the shown size.
            QCoreApplication::processEvents();
            // Twice the focus frame's horizontal margin plus one pixel on each side. With a margin
            // metric of 2, this gives 2 * (2 + 1) = 6 pixels.
            const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
            // The width the widest figure needs. If kLargestFigure is 80 pixels wide in the grid's
            // font, largest is 80 + 6 = 86, and each listed column must be at least that wide.
            const int largest = grid->fontMetrics().horizontalAdvance(ui::kLargestFigure) + margin;
            for (int f : c.figures)
                EXPECT_GE(grid->columnWidth(f), largest) << "column " << f;
            // Every column counts, not only the figure columns, since any of them could push the
            // grid into scrolling sideways.
            int sum = 0;
            for (int col = 0; col < grid->columnCount(); ++col)
                sum += grid->columnWidth(col);
            // The room is the grid's width less both frame edges and a vertical scroll bar's
            // extent. The columns must still fit when a vertical bar appears. For example, 600 - 2
            // * 1 - 16 leaves 582 pixels.
            const int room = grid->width() - 2 * grid->frameWidth() -
                             grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
            EXPECT_LE(sum, room);
        }
    }
    // Sets the language back to -1, the value of the first pass, for the tests that follow.
    globals::Langue_Courante = -1;
}

// Escape and the title bar's close run the window's quit command in every window, but for the
// questions that must be answered.
TEST_F(WindowHabits, EscapeAndTheTitleBarsCloseLeaveAsTheQuitCommandDoes)
{
    using suppliers::Inventory;
    using testsupport::inMode;
    using testsupport::loaded;
    using testsupport::OpenedWindow;
    // A supplier, an entry and an exit: the registers open on their lists, not on a new row.
    addSupplier(Inventory::General, "Sarl Alpha");
    // The product is put in the Permanent inventory. The entry and the exit below both refer to it
    // by this id.
    const qint64 chalk = addProduct(Inventory::Permanent, "Craie");
    // An entry of 20 at 10 (E_S true, fournisseur -1) on 06/01/2025, and an exit of 5 stored as -5
    // (E_S false, Service 1) on 08/01/2025. Both are in the fiscal-year base.
    add(globals::Base_Exercice, "Permanent", "[date], designation, Qte, Prix, E_S, Suppr, fournisseur",
        {db::dateParam("06/01/2025"), chalk, 20.0, 10.0, true, false, -1});
    add(globals::Base_Exercice, "Permanent", "[date], designation, Qte, E_S, Suppr, Service",
        {db::dateParam("08/01/2025"), chalk, -5.0, false, false, 1});
    const QDate today(2025, 3, 15);
    // Some factories go through testsupport::loaded or testsupport::inMode. The others build the
    // bare window, and every one of them is handed to the same check.
    const OpenedWindow windows[] = {
        {"item register", loaded([] { return std::make_unique<reg::LignesWindow>(); })},
        {"written-off items", loaded([] { return std::make_unique<reg::NewSortWindow>(); })},
        {"inventory of a period", [] { return std::make_unique<reports::periode>(); }},
        {"inventory by assignment", [] { return std::make_unique<reports::inv_salF>(); }},
        {"inventory by section", [] { return std::make_unique<reports::form3b>(); }},
        {"inventory by article", [] { return std::make_unique<reports::Form3>(); }},
        {"entries", loaded([] { return std::make_unique<stock::MovementsWindow>(stock::Kind::Entry); })},
        {"exits", loaded([] { return std::make_unique<stock::MovementsWindow>(stock::Kind::Exit); })},
        {"stock situation", loaded([today] { return std::make_unique<stock::StockWindow>(today); })},
        {"movement journal", loaded([] { return std::make_unique<stock::JournalWindow>(); })},
        {"fiscal years", [] { return std::make_unique<stock::YearChooser>(); }},
        {"orders and invoices", loaded([] { return std::make_unique<purchasing::F_BC>(); })},
        {"supplier register", [] { return std::make_unique<suppliers::Fournisseurs>(suppliers::twin(Inventory::General)); }},
        {"supplier situation", [] { return std::make_unique<suppliers::Sit_Fourn>(suppliers::twin(Inventory::Permanent)); }},
        {"code list", [] { return std::make_unique<lists::CodeListWindow>(lists::codeListMember(lists::ListKind::Origine)); }},
        {"sections", [] { return std::make_unique<lists::SectionsWindow>(false); }},
        {"sub-sections", [] { return std::make_unique<lists::SectionsWindow>(true); }},
        {"designations", [] { return std::make_unique<lists::CatalogueWindow>(lists::catalogueMember(lists::ListKind::Designat)); }},
        {"archive", inMode(globals::Mode_Archive::Archiver, [] { return std::make_unique<shell::F_Arch33>(); })},
        {"import", inMode(globals::Mode_Archive::Importer, [] { return std::make_unique<shell::F_Arch33>(); })},
        {"repair", [] { return std::make_unique<shell::Mecano2>(shell::maint::RepairContext::Menu); }},
        {"passwords", [] { return std::make_unique<shell::New_MPS>(); }},
        {"school year", [] { return std::make_unique<shell::A_S>(); }},
        {"update notice", [] { return std::make_unique<shell::Site>(); }},
        {"other programs", [] { return std::make_unique<shell::Pub_Tav>(); }},
        {"about", [] { return std::make_unique<shell::Apropos>(); }},
    };
    // The default call, used for every window that only shows or edits and asks nothing that must
    // be answered.
    for (const OpenedWindow& w : windows)
        testsupport::checkLeftByKeys(w);

    // Windows that each ask a question of their own. Form_v2 and F_ecrase are built in a given
    // mode through inMode.
    const OpenedWindow questions[] = {
        {"first fiscal year", [] { return std::make_unique<shell::A_Perm>(); }},
        {"start-up password", inMode(1, [] { return std::make_unique<shell::Form_v2>(); })},
        {"password of the protected work", inMode(2, [] { return std::make_unique<shell::Form_v2>(); })},
        {"overwriting", inMode(globals::Mode_Ecrasement::Import, [] { return std::make_unique<shell::F_ecrase>(); })},
        {"region", [] { return std::make_unique<shell::Form_R>(); }},
    };
    // The false argument marks these windows for the question case of
    // testsupport::checkLeftByKeys.
    for (const OpenedWindow& w : questions)
        testsupport::checkLeftByKeys(w, false);
}

}  // namespace
