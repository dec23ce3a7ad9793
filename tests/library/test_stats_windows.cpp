// The statistics windows offscreen, through their handlers: the overdue list and its date
// panel, the two loan statements with their choosers, the two reports with their panels, the
// general numbers, and the main window's entries that open them.
#include "test_stats_fixture.h"

#include "library/books/book_chooser.h"
#include "library/loans/subscriber_chooser.h"
#include "program_windows.h"
#include "library/stats/activity_window.h"
#include "library/stats/loan_statement_window.h"
#include "library/stats/monthly_window.h"
#include "library/stats/numbers.h"
#include "library/stats/overdue_window.h"
#include "support/widgets.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace lib::stats;

// On 1 March 2024 the fixture's loans give three overdue rows, and on 29 February 2024 they give
// two. While the date panel is open, image1(0) stays disabled. A cancelled date must leave the
// list, its title and the list's own date at the last accepted date, which is 29/02/2024 here.
TEST_F(StatsTest, TheOverdueWindowKeepsTheDateOfItsListAfterACancelledDate)
{
    retard w;
    w.load({2024, 3, 1});
    EXPECT_EQ(w.grid()->rowCount(), 3);
    EXPECT_TRUE(w.titre()->text().endsWith(QStringLiteral("01/03/2024")));
    EXPECT_TRUE(w.option(1)->isChecked());  // "Latin"
    EXPECT_EQ(w.dateBox()->text(), "01/03/2024");

    w.cmdAutreDate();
    EXPECT_FALSE(w.datePanel()->isHidden());
    EXPECT_FALSE(w.image1(0)->isEnabled());
    w.dateBox()->setText(QStringLiteral("29/02/2024"));
    w.cmdAccepter();
    EXPECT_TRUE(w.datePanel()->isHidden());
    EXPECT_TRUE(w.image1(0)->isEnabled());
    EXPECT_EQ(w.grid()->rowCount(), 2);
    // Column 7 of the first row is checked against the fixture's loans for the accepted date.
    EXPECT_EQ(w.grid()->text(0, 7), "14");

    // A date typed, then cancelled: the list, its title and the print's date stay.
    w.cmdAutreDate();
    // The typed 2030 date is cancelled, so it must not reach the grid, the title or the date the
    // list keeps for printing.
    w.dateBox()->setText(QStringLiteral("01/01/2030"));
    w.cmdAnnuler();
    EXPECT_EQ(w.grid()->rowCount(), 2);
    EXPECT_TRUE(w.titre()->text().endsWith(QStringLiteral("29/02/2024")));
    EXPECT_EQ(w.list().date(), QDate(2024, 2, 29));
    // Printing goes through list(), not the window, and writes the list's date into column D1 of
    // table textes, which the next check reads back.
    EXPECT_EQ(w.list().print(false, report::Destination::Pdf, pdf(QStringLiteral("r.pdf"))),
              common::PrintOutcome::Printed);
    EXPECT_EQ(field(QStringLiteral("select D1 from textes")).toDate(), QDate(2024, 2, 29));

    // A ten-character text that is no date keeps the panel open.
    w.cmdAutreDate();
    // The text fits the ten-character dd/mm/yyyy shape, but February 2024 has only 29 days, so
    // cmdAccepter refuses it and leaves the panel open.
    w.dateBox()->setText(QStringLiteral("30/02/2024"));
    w.cmdAccepter();
    EXPECT_EQ(messages->last().text, "Date incorrecte");
    EXPECT_FALSE(w.datePanel()->isHidden());
}

TEST_F(StatsTest, TheOverdueWindowSpeaksArabicWhenTheProgramDoes)
{
    // A language of 1 selects Arabic. The title's date then reads year first, as 2024/03/01.
    globals::Langue_Courante = 1;
    retard w;
    w.load({2024, 3, 1});
    EXPECT_TRUE(w.titre()->text().endsWith(QStringLiteral("2024/03/01")));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1_7"))->text(), QStringLiteral("تأخر"));
}

TEST_F(StatsTest, TheSubscriberStatementTakesTheChosenCardAndLists)
{
    LoanStatementWindow w(Member::Subscriber);
    w.load();
    EXPECT_EQ(w.objectName(), "statis1");
    EXPECT_FALSE(w.choiceFrame()->isHidden());
    // cmdChoisir reads what the chooser leaves in Carte_Choisie and Choix_Recherche, so this
    // lambda sets both as a real choice would. The empty function passed right after the call puts
    // back the normal chooser for later tests.
    lib::replaceSubscriberChooser([](QWidget*) {
        globals::Carte_Choisie = QStringLiteral("E2");
        globals::Choix_Recherche = 1;
    });
    w.cmdChoisir();
    lib::replaceSubscriberChooser({});
    EXPECT_EQ(w.box()->text(), "E2");
    // The found labels and the grid cells carry a leading blank, while listed(0) joins the name
    // and first name with no leading blank.
    EXPECT_EQ(w.found(0)->text(), " HADDAD");
    EXPECT_EQ(w.found(1)->text(), " Sara");
    // When loans exist, cmdAfficher hides the choice frame and fills one row for the card's single
    // loan.
    w.cmdAfficher();
    EXPECT_TRUE(w.choiceFrame()->isHidden());
    EXPECT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->text(0, 2), " La Peste");
    EXPECT_EQ(w.listed(0)->text(), "HADDAD Sara");
    // cmdAutreChoix brings the frame back and disables the list panel behind it. cmdFermerCadre
    // re-enables the list panel.
    w.cmdAutreChoix();
    EXPECT_FALSE(w.choiceFrame()->isHidden());
    EXPECT_FALSE(w.listPanel()->isEnabled());
    w.cmdFermerCadre();
    EXPECT_TRUE(w.listPanel()->isEnabled());
}

// The call number is typed as the loans' search takes it: capitals, no blank.
TEST_F(StatsTest, TheTitleStatementTakesACallNumberAsPrinted)
{
    LoanStatementWindow w(Member::Title);
    w.load();
    // type() sends real keystrokes, so the box's key filter applies. setText would bypass that
    // filter, and the expected text would not be produced.
    testsupport::type(w.box(), QStringLiteral("t 1"));
    EXPECT_EQ(w.box()->text(), "T1");
    w.cmdChercher();
    EXPECT_EQ(w.found(0)->text(), " Les Misérables");
}

TEST_F(StatsTest, TheTitleStatementKeepsItsChoiceWhenTheChooserIsCancelled)
{
    LoanStatementWindow w(Member::Title);
    w.load();
    // The title statement is named "statis", while the subscriber statement is named "statis1".
    EXPECT_EQ(w.objectName(), "statis");
    w.box()->setText(QStringLiteral("T1"));
    w.cmdChercher();
    EXPECT_EQ(w.found(0)->text(), " Les Misérables");
    // A Choix_Recherche of -1 is how a cancelled chooser reports back. The box and the found
    // labels must keep T1 and its author.
    lib::replaceBookChooser([](QWidget*) { globals::Choix_Recherche = -1; });
    w.cmdChoisir();
    lib::replaceBookChooser({});
    EXPECT_EQ(w.box()->text(), "T1");
    EXPECT_EQ(w.found(1)->text(), " Hugo");
    // No loan: the frame stays.
    exec(QStringLiteral("Delete * from pret where cote = 'T1'"));
    w.cmdAfficher();
    EXPECT_EQ(messages->last().text, "Aucun prêt rencontré pour ce titre");
    EXPECT_EQ(messages->last().title, "EL SORVANE");
    EXPECT_FALSE(w.choiceFrame()->isHidden());
}

TEST_F(StatsTest, TheActivityWindowRunsTheChosenBreakdownAndHidesItsCriteria)
{
    F_Rapp w;
    // load() puts its date into date(0). The options frame stays hidden until autresCriteres is
    // checked, and option(2) gives the breakdown by classes.
    w.load({2024, 2, 29});
    EXPECT_EQ(w.date(0)->text(), "29/02/2024");
    EXPECT_TRUE(w.optionsFrame()->isHidden());
    EXPECT_EQ(w.breakdownTitle()->caption(), "Période du ");
    w.autresCriteres()->setChecked(true);
    EXPECT_FALSE(w.optionsFrame()->isHidden());
    w.option(2)->setChecked(true);
    w.date(0)->setText(QStringLiteral("01/02/2024"));
    w.cmdExecuter();
    EXPECT_TRUE(w.criteria()->isHidden());
    EXPECT_EQ(w.breakdownTitle()->caption(), "Activité selon les classes");
    EXPECT_EQ(w.periodText()->caption(), "Période du 01/02/2024 au 29/02/2024");
    EXPECT_EQ(w.grid()->rowCount(), 3);
    EXPECT_EQ(w.grid()->text(1, 1), " 1AS");
    EXPECT_EQ(w.total(4)->text(), " 4");
    EXPECT_EQ(w.total(9)->text(), "100");
    // A refused period leaves everything as shown.
    w.cmdAutreChoix();
    w.date(1)->setText(QStringLiteral("01/01/2024"));
    w.cmdExecuter();
    EXPECT_EQ(messages->last().text, "Plage de dates incorrecte");
    EXPECT_FALSE(w.criteria()->isHidden());
    EXPECT_EQ(w.total(4)->text(), " 4");
    // The Arabic label beside an option chooses it.
    QLabel* lab = w.findChild<QLabel*>(QStringLiteral("Lab4_1"));
    // The release is sent straight to the label with sendEvent, so the window never has to be
    // shown. The point (2, 2) lies inside the label.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(lab, &release);
    EXPECT_TRUE(w.option(1)->isChecked());
}

TEST_F(StatsTest, TheMonthlyWindowProposesTheCurrentMonthAndComputes)
{
    F_Rapp2 w;
    // A load date of 10 February selects row 1 of the twelve months, since row 0 is January.
    // Mois_F is indexed by month number, so row 1 matches Mois_F[2].
    w.load({2024, 2, 10});
    EXPECT_EQ(w.months()->count(), 12);
    EXPECT_EQ(w.months()->currentRow(), 1);
    EXPECT_EQ(w.months()->item(1)->text(), globals::Mois_F[2]);
    EXPECT_EQ(w.year()->text(), "2024");
    EXPECT_EQ(w.schoolYear()->text(), "2020/2021");
    w.cmdCalculer();
    EXPECT_TRUE(w.choice()->isHidden());
    EXPECT_EQ(w.grid()->rowCount(), 3);
    EXPECT_EQ(w.grid()->text(0, 6), "100.00");
    EXPECT_EQ(w.total(6)->text(), "100.00");
    EXPECT_EQ(w.teachers()->text(), "0");
    // 2024 is a leap year, so the computed period ends on 29/02/2024.
    EXPECT_EQ(w.periodText()->caption(), "Du : 01/02/2024     Au : 29/02/2024");
    w.freeLine(0)->setText(QStringLiteral("Le Petit Prince"));
    // Editing a free line updates report().freeLines straight away, without a recalculation.
    EXPECT_EQ(w.report().freeLines[0], "Le Petit Prince");
    w.cmdAutreChoix();
    // A two-digit year is refused, and the choice panel stays visible.
    w.year()->setText(QStringLiteral("24"));
    w.cmdCalculer();
    EXPECT_EQ(messages->last().text, "Année incorrecte");
    EXPECT_FALSE(w.choice()->isHidden());
}

TEST_F(StatsTest, TheMonthlyWindowInArabic)
{
    globals::Langue_Courante = 1;
    F_Rapp2 w;
    w.load({2024, 2, 10});
    // Mois_A is also indexed by month number, so row 0 shows Mois_A[1]. In Arabic the school year
    // and the period dates are written in reverse order.
    EXPECT_EQ(w.months()->item(0)->text(), globals::Mois_A[1]);
    EXPECT_EQ(w.schoolYear()->text(), "2021/2020");
    w.cmdCalculer();
    EXPECT_EQ(w.periodText()->caption(), QStringLiteral("من : 2024/02/01     إلى : 2024/02/29"));
}

TEST_F(StatsTest, TheGeneralNumbersCardShowsItsCountsAndClosesOnAClick)
{
    Fnombres w;
    EXPECT_EQ(w.label(3)->text(), "4");
    EXPECT_EQ(w.label(4)->text(), "3");
    EXPECT_EQ(w.label(0)->text(), "Abonnés");
    // The window is shown first so that isVisible can prove the click on label(5) hid it.
    w.show();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w.label(5), &release);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(StatsTest, TheProgramRegistersItsStatistics)
{
    // The inner block destroys the first Form1 before the windows are installed. Its mnu_rpp entry
    // stays disabled while no program windows are registered.
    libtest::removeProgramWindows();
    {
        lib::Form1 before;
        EXPECT_FALSE(before.menu(QStringLiteral("mnu_rpp"))->isEnabled());
    }
    // The six menu entries are checked one by one, and each failure names its entry through the
    // streamed text.
    const libtest::InstalledProgramWindows installed;
    lib::Form1 after;
    for (const char* entry : {"mnu_rpp", "R_Mens", "Mnu_retard_jour", "mnu_EL_li", "mnu_li_el", "Numque"})
        EXPECT_TRUE(after.menu(QString::fromLatin1(entry))->isEnabled()) << entry;
}
