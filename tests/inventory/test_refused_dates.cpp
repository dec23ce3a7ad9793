// Every date box of El_tarvel holding a refused day: leaving its window or its panel says
// nothing and closes it, and every command that prints or saves the day refuses it with the date
// message.
#include "test_suppliers_fixture.h"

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
#include "support/date_boxes.h"

#include <QRadioButton>

#include <vector>

namespace {

using testsupport::OpenWindow;
using testsupport::RefusedDateCase;
using suppliers::Inventory;

// Fixture for the date-box cases. SetUp copies the report templates, builds the purchasing
// database and adds rows, so every window below opens on filled tables.
class RefusedDates : public SuppliersFixture {
protected:
    void SetUp() override
    {
        SuppliersFixture::SetUp();
        // ASSERT_NO_FATAL_FAILURE ends SetUp at the first failed copy, so the cases never run
        // against a directory that lacks a template.
        ASSERT_NO_FATAL_FAILURE(copyTemplates({"S3_PermF.RPT", "S4_PermF.RPT", "eta_stoa.RPT", "eta_stoc.rpt",
                                               "p_sal.RPT", "p_salf.rpt", "regist_F.RPT", "regist_A.rpt"}));
        // Builds BCOMM_00.mdb in the fixture directory before addARowOfEach fills the tables.
        purchasing::buildTemplate(path("BCOMM_00.mdb"));
        addARowOfEach();
    }
};

// An unchecked static_cast. The widget must really be a W. Each lambda below pairs it with the
// factory of the same entry, so the type always matches.
template <class W>
W* as(QWidget* w)
{
    return static_cast<W*>(w);
}

// Every window of El_tarvel that holds a date box, with the faces that show its boxes.
struct DateWindow {
    // Label handed to checkRefusedDates, so a failure names the window it came from.
    const char* name;
    // A factory that creates the window, and optionally a loader that fills it before any box is
    // reached.
    OpenWindow window;
    // One case per date box. box is the field's object name. open holds the steps that make the
    // field visible; cases without it use a field shown as soon as the window exists. leave lists
    // the controls that leave. closes names the container expected to close. take lists the print
    // or save commands that must refuse the day.
    QList<RefusedDateCase> boxes;
};

// Builds a fresh list on each call, so no case inherits widgets or lambdas from another.
std::vector<DateWindow> dateWindows()
{
    // A fixed day handed to the stock window, so its date does not depend on the machine's clock.
    const QDate today(2025, 3, 15);
    return {
        {"item register",
         {[] { return std::make_unique<reg::LignesWindow>(); }, [](QWidget* w) { as<reg::LignesWindow>(w)->load(); }},
         {{.box = "Text1_1",
           .open = [](QWidget* w) { as<reg::LignesWindow>(w)->runCommand(0); },
           .leave = {"Image1_3"},
           .closes = "SSFrame1",
           .take = {"Image1_2"}},
          {.box = "Text5",
           .open =
               [](QWidget* w) {
                   // The write-off date box is only reached after a chain of steps. Run command 2,
                   // tick Option1_1, confirm, mark the first row and go on to the write-off. This
                   // leaves SSPanel7 open with Text5 in it.
                   auto* r = as<reg::LignesWindow>(w);
                   r->runCommand(2);
                   r->findChild<QRadioButton*>("Option1_1")->setChecked(true);
                   r->confirmAction();
                   r->clickMarkRow(0);
                   r->markCurrent();
                   r->goOnWriteOff();
               },
           .leave = {"Image8_1"},
           .closes = "SSPanel7",
           .take = {"Image8_0"}},
          {.box = "Text4_1",
           .open = [](QWidget* w) { as<reg::LignesWindow>(w)->openFilter(); },
           .leave = {"Image2_3"},
           .closes = "SSTab1"},
}},
        {"written-off items",
         {[] { return std::make_unique<reg::NewSortWindow>(); }, [](QWidget* w) { as<reg::NewSortWindow>(w)->load(); }},
         {{.box = "Text4_0",
           .open = [](QWidget* w) { as<reg::NewSortWindow>(w)->openFilter(); },
           .leave = {"Image2_3"},
           .closes = "SSTab1"}}},
        {"inventory of a period",
         {[] { return std::make_unique<reports::periode>(); }},
         {{.box = "Text1_1", .leave = {"SSCommand1", "Crecettes_1"}}}},
        {"inventory by assignment",
         {[] { return std::make_unique<reports::inv_salF>(); }},
         {{.box = "Text1", .leave = {"Image2_0"}, .take = {"Image2_1"}}}},
        {"inventory by section",
         {[] { return std::make_unique<reports::form3b>(); }},
         {{.box = "Text1", .leave = {"SSCommand1_0"}, .take = {"SSCommand1_1"}}}},
        {"entries",
         {[] { return std::make_unique<stock::MovementsWindow>(stock::Kind::Entry); },
          [](QWidget* w) { as<stock::MovementsWindow>(w)->load(); }},
         {{.box = "Text1_1",
           .open = [](QWidget* w) { as<stock::MovementsWindow>(w)->runCommand(1); },
           .leave = {"Image1_1"},
           .closes = "SSFrame1",
           .take = {"Image1_0"}},
          {.box = "Text2_1",
           .open = [](QWidget* w) { as<stock::MovementsWindow>(w)->runCommand(4); },
           .leave = {"Image2_1"},
           .closes = "SSPanel3",
           .take = {"Image2_0"}}}},
        {"exits",
         {[] { return std::make_unique<stock::MovementsWindow>(stock::Kind::Exit); },
          [](QWidget* w) { as<stock::MovementsWindow>(w)->load(); }},
         {{.box = "Text1_1",
           .open = [](QWidget* w) { as<stock::MovementsWindow>(w)->runCommand(1); },
           .leave = {"Image1_0"},
           .closes = "SSFrame1",
           .take = {"Image1_1"}},
          {.box = "Text2_0",
           .open = [](QWidget* w) { as<stock::MovementsWindow>(w)->runCommand(4); },
           .leave = {"Image2_1"},
           .closes = "SSPanel3",
           .take = {"Image2_0"}}}},
        {"stock situation",
         {[today] { return std::make_unique<stock::StockWindow>(today); },
          [](QWidget* w) { as<stock::StockWindow>(w)->load(); }},
         {{.box = "Text1",
           .open = [](QWidget* w) { as<stock::StockWindow>(w)->runCommand(2); },
           .leave = {"Image2_1"},
           .closes = "SSPanel1_2"}}},
        {"movement journal",
         {[] { return std::make_unique<stock::JournalWindow>(); },
          [](QWidget* w) { as<stock::JournalWindow>(w)->load(); }},
         {{.box = "Text1_1", .leave = {"SSCommand1", "Crecettes_1"}}}},
        {"orders and invoices",
         {[] { return std::make_unique<purchasing::F_BC>(); }, [](QWidget* w) { as<purchasing::F_BC>(w)->load(); }},
         {{.box = "Text1_0",
           .open = [](QWidget* w) { as<purchasing::F_BC>(w)->runCommand(0); },
           .leave = {"Image1_4"},
           .closes = "SSFrame1",
           .take = {"Image1_2", "Image1_3"}},
          {.box = "Text3_0",
           .open = [](QWidget* w) { as<purchasing::F_BC>(w)->runCommand(7); },
           .leave = {"Image1_5"},
           .closes = "SSFrame2",
           .take = {"Image1_9", "Image1_6"}},
          {.box = "Text2_1",
           .open = [](QWidget* w) { as<purchasing::F_BC>(w)->runCommand(3); },
           .leave = {"Image2_1"},
           .closes = "SSPanel3"}}},
        {"supplier register",
         {[] { return std::make_unique<suppliers::Fournisseurs>(suppliers::twin(Inventory::General)); }},
         {{.box = "Text3_0",
           .open =
               [](QWidget* w) {
                   // The purchase panel opens only after command 3 lists purchases and the first
                   // one is double-clicked. Text3_0 lives in SSPanel4.
                   auto* f = as<suppliers::Fournisseurs>(w);
                   f->command(3);
                   f->doubleClickPurchase(0);
               },
           .leave = {"Image4_1"},
           .closes = "SSPanel4",
           .take = {"Image4_0"}}}},
        {"supplier situation",
         {[] { return std::make_unique<suppliers::Sit_Fourn>(suppliers::twin(Inventory::General)); }},
         {{.box = "Text1_0", .leave = {"Image2_1"}, .take = {"Image2_0"}},
          {.box = "Text1_1", .leave = {"Image2_1"}, .take = {"Image2_0"}},
          {.box = "Text1_2", .leave = {"Image2_1"}, .take = {"Image2_0"}}}},
    };
}

// Runs every window's cases in one test. The name is converted from Latin-1 to label its failures.
TEST_F(RefusedDates, NeitherHoldTheWindowNorReachAPrintOrASave)
{
    for (const DateWindow& w : dateWindows())
        testsupport::checkRefusedDates(QString::fromLatin1(w.name), w.window, w.boxes);
}

}  // namespace
