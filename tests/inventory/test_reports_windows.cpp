// The report windows offscreen, driven through their handlers: what each shows at opening, the
// choices, the print of the tab on view, the modeless windows that exist once and outlive a
// reopening of the database, and the main window's entries that reach them.
#include "test_reports_fixture.h"

#include "common/base/invent_db.h"
#include "inventory/reports/article_window.h"
#include "inventory/reports/assignment_window.h"
#include "inventory/reports/period_window.h"
#include "inventory/reports/reports.h"
#include "inventory/reports/section_window.h"
#include "inventory/shell/actions.h"
#include "inventory/shell/menus.h"
#include "inventory/shell/wiring.h"
#include "platform/ui/ui.h"
#include "support/today.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using reports::Sheet;

namespace {

QStringList rowsOf(const ui::Grid* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->rowTexts(r).join('|');
    return out;
}

}  // namespace

class ReportWindows : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // Every designation except the computer is put in subsection 1, so the section window's
        // first subsection lists only the chairs and the computer never appears there.
        base().execute("update designat set Code_S_Cla = 1 where num <> ?", {ordinateur});
        // Two chairs go to room 1, one in each state, and only item 1 carries a note. The dates
        // 01/09 to 03/09/2023 are also the bounds the period window offers at opening.
        addFull(1, "01/09/2023", chaise, salle1, bon, "Neuve");
        addFull(2, "02/09/2023", chaise, salle1, use);
        addFull(3, "03/09/2023", ordinateur, salle2, bon);
    }
    void TearDown() override
    {
        // These modeless windows are left open by showOnce and by the menu entries, and are
        // registered under these keys. Deleting them here makes the next test's showOnce build a
        // fresh window.
        for (const char* key : {"reports::form3b", "reports::Form3"})
            if (QWidget* w = ui::openWindow(key))
                delete w;
        ReportsFixture::TearDown();
    }
};

TEST_F(ReportWindows, AssignmentWindowOpensOnTheFirstAssignment)
{
    const testsupport::Today today;
    reports::inv_salF w;
    EXPECT_EQ(w.objectName(), "inv_salF");
    EXPECT_EQ(w.windowTitle(), "Inventaire Par Affectations");
    EXPECT_EQ(w.assignments()->currentIndex(), 0);
    // The recap of room 1 starts with a row of dashes, then has one row per chair. The second
    // column shows '---' here; the section window leaves it empty.
    EXPECT_EQ(rowsOf(w.grid(Sheet::Recap)),
              QStringList({"-----|-----|-----------|-----------|-----------|-----------", "1|---|Chaise|1|Bon|",
                           "2|---|Chaise|1|Usé|"}));
    // The first detail row is skipped. The later rows carry the item number in the second column
    // and the note "Neuve" in the last one.
    EXPECT_EQ(rowsOf(w.grid(Sheet::Detail)).mid(1), QStringList({"1|1|Chaise|1|Bon|Neuve", "2|2|Chaise|1|Usé|"}));
    EXPECT_TRUE(today.writtenAs(w.dateBox()->text(), "dd/MM/yyyy"));
    EXPECT_TRUE(w.frenchOption()->isChecked());
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_EQ(w.findChild<QLabel*>("Label3_12")->text(), "Désignation");

    // Another assignment refills both sheets; the print takes the tab on view.
    w.chooseAssignment(1);
    EXPECT_EQ(w.assignments()->currentText(), "Salle 2");
    EXPECT_EQ(rowsOf(w.grid(Sheet::Recap)).mid(1), QStringList({"1|---|Ordinateur|1|Bon|"}));
    w.tabs()->setCurrentIndex(1);
    w.dateBox()->setText("15/06/2024");
    // Tab 1 is on view, so the print fills ch15 with "(Détail)", ch10 with the assignment and ch12
    // with the typed date. The printed rows go into Tempon1.
    EXPECT_EQ(w.printCurrent(pdf("d.pdf")), common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch15").toString(), "(Détail)");
    EXPECT_EQ(textes("ch10").toString(), "Salle 2");
    EXPECT_EQ(textes("ch12").toString(), "15/06/2024");
    EXPECT_EQ(scratch("Tempon1", {"num_sal", "design"}), QStringList({"3|Ordinateur"}));
}

TEST_F(ReportWindows, AssignmentWindowInArabicWithoutAssignments)
{
    globals::Langue_Courante = 1;
    base().execute("delete from Affect");
    reports::inv_salF w;
    EXPECT_EQ(w.assignments()->count(), 0);
    // With no assignment the recap still holds two rows: the dash row and one empty row.
    EXPECT_EQ(w.grid(Sheet::Recap)->rowCount(), 2);  // the dashes and one empty row
    EXPECT_EQ(w.grid(Sheet::Detail)->rowTexts(1).join(""), "");
    EXPECT_EQ(w.arabicOption()->text(), QString::fromUtf8("عـربـية"));
    EXPECT_EQ(w.findChild<QLabel*>("Label3_2")->text(), QString::fromUtf8("الـمادة"));
    EXPECT_EQ(w.findChild<QLabel*>("Label1_0")->text(), "Affectation");
    // An empty report is refused silently. The article window, by contrast, says "Liste vid".
    EXPECT_EQ(w.printCurrent(pdf("r.pdf")), common::PrintOutcome::Refused);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(ReportWindows, SectionWindowExistsOnceAndOutlivesAReopening)
{
    // The second call returns the first window's pointer, so only one section window exists.
    auto* w = ui::showOnce<reports::form3b>([] { return new reports::form3b(); });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ui::showOnce<reports::form3b>([] { return new reports::form3b(); }), w);
    EXPECT_EQ(w->sections()->currentText(), "MOB  Mobilier scolaire");
    EXPECT_EQ(w->subSections()->currentText(), "101  Tables et bureaux d'élèves");
    EXPECT_EQ(rowsOf(w->grid(Sheet::Recap)), QStringList({"1||Chaise|1|Bon|", "2||Chaise|1|Usé|"}));

    // The register (or the import, or the repair) reopens the database under the window.
    common::Reouvre_Base_Principale();
    addFull(4, "04/09/2023", chaise, salle2, bon);
    w->chooseSubSection(0);
    EXPECT_EQ(rowsOf(w->grid(Sheet::Detail)).size(), 3);
    // With the Arabic option the print writes the section's Arabic name. The counts 2 and 1 match
    // the good chairs 1 and 4 and the worn chair 2.
    w->arabicOption()->setChecked(true);
    EXPECT_EQ(w->printCurrent(pdf("r.pdf")), common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch10").toString(), QString::fromUtf8("الأثاث المدرسي"));
    EXPECT_EQ(scratch("Tempon1", {"design", "nombre"}),
              QStringList({QString::fromUtf8("كرسي|2"), QString::fromUtf8("كرسي|1")}));
    // quit() leaves the deletion to the event loop. The deferred deletes must be flushed before
    // the lookup can report the window gone.
    w->quit();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::openWindow("reports::form3b"), nullptr);
}

TEST_F(ReportWindows, SectionWithoutSubSectionsEmptiesTheWindowAndTypedTextPrintsNothing)
{
    // This section has no subsections. It is the one reached at index 8 below.
    add("clas_des", "code, denom, a_denom", {"DIV", "Divers", "Divers"});
    reports::form3b w;
    w.chooseSection(8);
    EXPECT_EQ(w.sections()->currentText(), "DIV  Divers");
    EXPECT_EQ(w.subSections()->count(), 0);
    EXPECT_EQ(w.subSections()->currentText(), "");
    // With no subsection, each sheet shrinks to one empty row of six cells.
    EXPECT_EQ(rowsOf(w.grid(Sheet::Recap)), QStringList({"|||||"}));
    EXPECT_EQ(rowsOf(w.grid(Sheet::Detail)), QStringList({"|||||"}));
    EXPECT_EQ(w.printCurrent(pdf("r.pdf")), common::PrintOutcome::Refused);

    w.chooseSection(0);
    EXPECT_EQ(rowsOf(w.grid(Sheet::Recap)).size(), 2);
    w.subSections()->lineEdit()->setText("Tables");
    // setText alone does not emit textEdited, so the signal is raised by hand to act like typing.
    // The typed text leaves no subsection chosen (-1), and the print is refused with no message
    // and no file.
    emit w.subSections()->lineEdit()->textEdited("Tables");
    EXPECT_EQ(w.inventory().subSection(), -1);
    EXPECT_EQ(w.printCurrent(pdf("r.pdf")), common::PrintOutcome::Refused);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_FALSE(QFile::exists(pdf("r.pdf")));
}

TEST_F(ReportWindows, ArticleWindowExistsOnceAndOutlivesAReopening)
{
    globals::Langue_Courante = 1;
    auto* w = ui::showOnce<reports::Form3>([] { return new reports::Form3(); });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ui::showOnce<reports::Form3>([] { return new reports::Form3(); }), w);
    EXPECT_EQ(w->windowTitle(), "Inventaire par Article");
    EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), QString::fromUtf8("التعيين"));
    EXPECT_EQ(w->designations()->currentText(), QString::fromUtf8("كرسي"));
    // There is one row per chair in service, with an empty first column, the room, the quantity
    // and the date.
    EXPECT_EQ(rowsOf(w->grid()), QStringList({QString::fromUtf8("|القاعة 1|1|01/09/2023"),
                                              QString::fromUtf8("|القاعة 1|1|02/09/2023")}));

    // The window outlives the reopening. Index 2 is the computer, whose one item is in room 2.
    common::Reouvre_Base_Principale();
    w->chooseDesignation(2);  // Ordinateur
    EXPECT_EQ(w->designations()->currentText(), QString::fromUtf8("حاسوب"));
    EXPECT_EQ(rowsOf(w->grid()), QStringList({QString::fromUtf8("|القاعة 2|1|03/09/2023")}));
    EXPECT_EQ(w->printCounts(pdf("a.pdf")), common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch10").toString(), "Ordinateur");  // "Latin" is on at opening
    EXPECT_EQ(scratch("Tempon2", {"Date", "qantite"}), QStringList({"03/09/2023|1"}));

    // No item has the designation Table, so the grid holds one empty row of four cells. Printing
    // then refuses and shows a message.
    w->chooseDesignation(1);  // Table: nothing in service
    EXPECT_EQ(rowsOf(w->grid()), QStringList({"|||"}));
    EXPECT_EQ(w->printCounts(pdf("b.pdf")), common::PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Liste vid");
}

TEST_F(ReportWindows, PeriodWindowSearchesListsAndPrints)
{
    globals::Langue_Courante = 1;
    reports::periode w;
    EXPECT_EQ(w.windowTitle(), " ");
    // At opening the bounds are the first and last movement dates, and only command 1 is visible.
    EXPECT_EQ(w.date(0)->text(), "01/09/2023");
    EXPECT_EQ(w.date(1)->text(), "03/09/2023");
    EXPECT_FALSE(w.dateFrame()->isHidden());
    EXPECT_TRUE(w.command(0)->isHidden());
    EXPECT_TRUE(w.command(2)->isHidden());
    EXPECT_FALSE(w.command(1)->isHidden());
    EXPECT_EQ(w.findChild<QLabel*>("Label1_1")->text(), QString::fromUtf8("الـمادة"));
    EXPECT_EQ(w.command(0)->caption(), "Imprimer");

    w.date(1)->setText("02/09/2023");
    // A search that finds movements hides the date frame and shows the print command. Row 1 is
    // item 2, the movement of 02/09.
    w.search();
    EXPECT_TRUE(w.dateFrame()->isHidden());
    EXPECT_FALSE(w.command(0)->isHidden());
    EXPECT_EQ(w.grid()->rowTexts(1).join('|'), "2|02/09/2023| Chaise| Achat|1500| Salle 1||");

    // Other dates, then a search that finds nothing: the list stays, print hidden.
    w.runCommand(2);
    EXPECT_FALSE(w.dateFrame()->isHidden());
    EXPECT_TRUE(w.command(0)->isHidden());
    w.date(0)->setText("01/01/2020");
    w.date(1)->setText("31/01/2020");
    // A January 2020 search finds nothing. A message is shown, the frame stays visible and the
    // earlier two-row list is kept.
    w.search();
    EXPECT_EQ(messages->last().text, "Aucun mouvement durant cette période");
    EXPECT_FALSE(w.dateFrame()->isHidden());
    EXPECT_EQ(w.grid()->rowCount(), 2);

    w.date(0)->setText("01/09/2023");
    w.date(1)->setText("02/09/2023");
    w.search();
    EXPECT_EQ(w.printPeriod(pdf("p.pdf")), common::PrintOutcome::Printed);
    EXPECT_TRUE(QFile::exists(pdf("p.pdf")));
    EXPECT_EQ(textes("ch1").toString(), "Lycée Ibn Khaldoun");
    // The print leaves the language global as it was before printing.
    EXPECT_EQ(globals::Langue_Courante, 1);
}

TEST_F(ReportWindows, MainWindowEntriesReachTheReports)
{
    shell::installProgramWindows();
    // Every window the entries open must be registered by name before the entries are run.
    for (const char* name : {"inv_salF", "form3b", "Form3", "periode", "mnu_mat_num", "mnu_recap_article"})
        EXPECT_TRUE(shell::windowRegistered(name)) << name;
    for (const char* entry : {"mnu_invent_salle", "mnu_invent_permanant", "mnu_inv_section", "mnu_recap_mens",
                              "mnu_mat_num", "mnu_recap_article"})
        EXPECT_TRUE(shell::entryAvailable(entry)) << entry;
    EXPECT_TRUE(shell::iconAvailable(7));

    shell::MenuActions actions;
    // The entry is run twice, yet only one Form3 is among the top-level widgets.
    actions.run("mnu_invent_permanant");
    actions.run("mnu_invent_permanant");
    EXPECT_NE(ui::openWindow("reports::Form3"), nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().count(ui::openWindow("reports::Form3")), 1);
    actions.run("mnu_inv_section");
    EXPECT_NE(ui::openWindow("reports::form3b"), nullptr);
    EXPECT_EQ(messages->count(), 0);
}
