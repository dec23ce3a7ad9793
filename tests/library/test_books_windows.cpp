// The books' windows as a user drives them: the register with its panels and its entry
// windows, the new-title form with its typing rules, the title window's tabs and copies, and
// the registration with the main window.
#include "test_books_fixture.h"

#include "library/books/book_register_window.h"
#include "library/books/new_title_window.h"
#include "library/books/title_form.h"
#include "library/books/title_window.h"
#include "program_windows.h"
#include "support/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using testsupport::press;
using testsupport::type;

// Fixture with two titles. H1, by Hugo with theme roman, has inventory 9 and two copies. C1, by
// Camus, has no theme (-1) and inventory 11.
class BookWindows : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        addTitle(QStringLiteral("H1"), QStringLiteral("Les Misérables"), hugo, roman, 9, 2);
        addTitle(QStringLiteral("C1"), QStringLiteral("La Peste"), camus, -1, 11);
    }
    // isVisibleTo checks visibility against the window, so the tests work without showing it on
    // screen.
    static bool shown(QWidget* w, QWidget* window) { return w->isVisibleTo(window); }
};

TEST_F(BookWindows, TheRegisterOpensItsEntryWindowsAndPatchesItsRows)
{
    lib::J_livres w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1_4"))->text(), "Thème");
    // Grid cells carry a leading space before the title.
    EXPECT_EQ(w.grid()->text(0, 2), " La Peste");
    QString handedIn;
    // The New and Modify entry windows are replaced by functions that write a row and hand back
    // its register fields through rendFiche.
    w.setEntryWindows(
        [] { lib::rendFiche(addTitle("Z1", "Zadig", -1, -1, 50), {"Z1", "Zadig", "", "", "1"}); },
        [&handedIn] {
            // The register passes the chosen title's number through Texte_Temp_2, and the function
            // captures it for the check.
            handedIn = globals::Texte_Temp_2;
            lib::rendFiche(handedIn.toLongLong(), {"H1", "Les Misérables (poche)", "Hugo", "Roman", "2"});
        });
    // Row 1 is chosen before New, so the checks can show the choice survives the added row.
    emit w.grid()->rowClicked(1);
    w.runCommand(0);  // Nouveau
    // The new title is appended as row 2 rather than inserted by sort.
    EXPECT_EQ(w.grid()->text(2, 1), " Z1");
    EXPECT_EQ(w.books().chosen(), 1);
    w.runCommand(1);  // Modifier: the chosen row
    // Modify uses the chosen row's key.
    EXPECT_EQ(handedIn.toLongLong(), w.books().key(1));
    // The chosen row is patched in place, and the Zadig row is left as it was.
    EXPECT_EQ(w.grid()->text(1, 2), " Les Misérables (poche)");
    EXPECT_EQ(w.grid()->text(2, 2), " Zadig");
}

TEST_F(BookWindows, TheCriteriaPanelHidesTheCommandsButQuitter)
{
    lib::J_livres w;
    ASSERT_TRUE(w.load());
    w.runCommand(3);
    EXPECT_TRUE(shown(w.criteriaPanel(), &w));
    // Commands 0 to 4 are hidden, while command 5, Quitter, stays visible and enabled.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(shown(w.command(i), &w)) << i;
    EXPECT_TRUE(shown(w.command(5), &w));
    EXPECT_TRUE(w.command(5)->isEnabled());
    // The tabs stay hidden until option 1 is chosen.
    EXPECT_FALSE(shown(w.criteriaTab(), &w));
    w.criteriaOption(1)->setChecked(true);
    EXPECT_TRUE(shown(w.criteriaTab(), &w));
    // Tab "Numéro": capitals typed, an exact call number.
    type(w.coteBox(), QStringLiteral("c1"));
    // Lowercase letters are turned into capitals as they are typed.
    EXPECT_EQ(w.coteBox()->text(), "C1");
    w.applyCote();
    // Applying closes the panel, brings the commands back, and leaves only C1.
    EXPECT_FALSE(shown(w.criteriaPanel(), &w));
    EXPECT_TRUE(shown(w.command(0), &w));
    EXPECT_EQ(w.books().count(), 1);
    // Tab "Divers": the author list counts once chosen, checked or not.
    w.runCommand(3);
    EXPECT_TRUE(shown(w.criteriaTab(), &w));  // the panel keeps its option
    w.criteriaTab()->setCurrentIndex(1);
    // The title box stays hidden until its check is ticked.
    EXPECT_FALSE(shown(w.titleBox(), &w));
    w.check(1)->setChecked(true);
    EXPECT_TRUE(shown(w.authorList(), &w));
    // The author list opens with nothing chosen.
    EXPECT_EQ(w.authorList()->currentIndex(), -1);
    w.authorList()->setCurrentIndex(w.authorList()->indexOfKey(hugo));
    w.check(1)->setChecked(false);
    w.titleBox()->setText(QStringLiteral("Peste"));  // ignored: its box is unchecked
    w.applyCriteria();
    // Only Hugo's H1 remains, so the chosen author filtered the list even with its box unchecked.
    EXPECT_EQ(w.grid()->text(0, 1), "H1");
    EXPECT_EQ(w.books().count(), 1);
    // The reset of a tab goes back to the whole list, which hides the tabs.
    w.runCommand(3);
    w.resetCriteria();
    EXPECT_TRUE(w.criteriaOption(0)->isChecked());
    // Resetting selects option 0 and hides the tabs again.
    EXPECT_FALSE(shown(w.criteriaTab(), &w));
    w.applyWhole();
    // The whole list brings back both titles.
    EXPECT_EQ(w.books().count(), 2);
}

TEST_F(BookWindows, ThePrintPanelPrintsInTheLanguageChosenAndCloses)
{
    lib::J_livres w;
    ASSERT_TRUE(w.load());
    w.runCommand(4);
    EXPECT_TRUE(shown(w.printPanel(), &w));
    EXPECT_FALSE(shown(w.command(4), &w));
    // Arabic is the print language chosen by default.
    EXPECT_TRUE(w.printArabic()->isChecked());
    w.findChild<QRadioButton*>(QStringLiteral("SSOption2_1"))->setChecked(true);
    const QString pdf = dir.filePath(QStringLiteral("catalogue.pdf"));
    // Printing writes to the given PDF path and closes the panel.
    w.validatePrint(pdf);
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_FALSE(shown(w.printPanel(), &w));
    EXPECT_TRUE(shown(w.command(4), &w));
    // Tempon1 ends with two rows, as many as the titles in the register.
    EXPECT_EQ(values(QStringLiteral("select count(*) from Tempon1")).value(0).toInt(), 2);
}

TEST_F(BookWindows, AnEmptyRegisterSaysSoOnModifier)
{
    exec(QStringLiteral("delete from livre"));
    lib::J_livres w;
    ASSERT_TRUE(w.load());
    w.runCommand(1);
    EXPECT_EQ(messages->last().text, "Aucun titre à modifier");
    w.runCommand(2);
    // The second command on the empty register adds no further message.
    EXPECT_EQ(messages->count(), 1);
}

TEST_F(BookWindows, TheNewTitleFormTypesAndSaves)
{
    lib::livres_N w;
    ASSERT_TRUE(w.load());
    lib::TitleForm* f = w.form();
    // The proposed inventory is 12, one past the 11 given to C1.
    EXPECT_EQ(f->text1(lib::Inventaire)->text(), "12");
    // The author list starts on its blank entry, item 0.
    EXPECT_EQ(f->combo(lib::Auteur)->currentIndex(), 0);
    EXPECT_EQ(f->combo(lib::Auteur)->itemText(0), "");
    EXPECT_TRUE(f->option(0)->isChecked());
    type(f->text1(lib::Cote), QStringLiteral("ab 1"));
    // The space is dropped and the letters are capitalised.
    EXPECT_EQ(f->text1(lib::Cote)->text(), "AB1");
    type(f->text1(lib::Tomes), QStringLiteral("x2"));
    // Tomes already held "1". The letter x is refused and the 2 is appended, giving "12".
    EXPECT_EQ(f->text1(lib::Tomes)->text(), "12");
    f->text1(lib::Prix)->clear();
    type(f->text1(lib::Prix), QStringLiteral("12,5"));
    // The comma is turned into a point.
    EXPECT_EQ(f->text1(lib::Prix)->text(), "12.5");
    f->text1(lib::DateEntree)->clear();
    type(f->text1(lib::DateEntree), QStringLiteral("0103"));
    // Slashes are inserted after the day and after the month.
    EXPECT_EQ(f->text1(lib::DateEntree)->text(), "01/03/");
    press(f->text1(lib::DateEntree), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(f->text1(lib::DateEntree)->text(), "");  // a short date starts again
    type(f->text1(lib::DateEntree), QStringLiteral("01032024"));
    EXPECT_EQ(f->text1(lib::DateEntree)->text(), "01/03/2024");
    f->text1(lib::Titre)->setText(QStringLiteral("Quatrevingt-treize"));
    f->text1(lib::Tomes)->setText(QStringLiteral("1"));
    f->combo(lib::Auteur)->setCurrentIndex(f->combo(lib::Auteur)->indexOfKey(hugo));
    f->option(1)->setChecked(true);
    w.cmdEnregistrer();
    EXPECT_EQ(messages->last().text, "Enregistrement effectué avec succès");
    const qint64 num = lastNum(QStringLiteral("livre"));
    EXPECT_EQ(field(QStringLiteral("select cote from livre where Num = ?"), {num}).toString(), "AB1");
    EXPECT_EQ(field(QStringLiteral("select langue from livre where Num = ?"), {num}).toInt(), 1);
    EXPECT_EQ(field(QStringLiteral("select Auteur from livre where Num = ?"), {num}).toLongLong(), hugo);
    EXPECT_DOUBLE_EQ(field(QStringLiteral("select prix from livre where Num = ?"), {num}).toDouble(), 12.5);
}

TEST_F(BookWindows, EnterAndTheArrowsMoveAlongTheLeftColumn)
{
    lib::livres_N w;
    ASSERT_TRUE(w.load());
    // The window is shown and made active so focus and key presses take effect.
    w.show();
    QApplication::setActiveWindow(&w);
    lib::TitleForm* f = w.form();
    f->text1(lib::Prix)->setFocus();
    press(f->text1(lib::Prix), Qt::Key_Return, QStringLiteral("\r"));
    // Enter from the price, the last box in the column, wraps round to the call number.
    EXPECT_TRUE(f->text1(lib::Cote)->hasFocus());  // from the price back to the call number
    press(f->text1(lib::Cote), Qt::Key_Up);
    EXPECT_TRUE(f->text1(lib::Inventaire)->hasFocus());
    f->text1(lib::Tomes)->setFocus();
    press(f->text1(lib::Tomes), Qt::Key_Down);
    EXPECT_TRUE(f->text1(lib::Tome)->hasFocus());
    w.hide();
}

TEST_F(BookWindows, TheTitleWindowShowsItsTabsAndItsCopies)
{
    // Language 1 shows the window in Arabic, although option 2's label stays "Anglais".
    globals::Langue_Courante = 1;
    addSubscriber(QStringLiteral("E1"), QStringLiteral("Benali"), QStringLiteral("Amine"));
    addLoan(QStringLiteral("E1"), QStringLiteral("H1"), QDate(2024, 4, 1));
    // The title window reads the title number from Texte_Temp_2.
    globals::Texte_Temp_2 = QString::number(values(QStringLiteral("select Num from livre where cote = 'H1'")).value(0).toLongLong());
    lib::livres w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.tabs()->tabText(0), QString::fromUtf8("مـراجـعـة"));
    EXPECT_EQ(w.tabs()->tabText(1), QString::fromUtf8("تفاصيل و حذف"));
    EXPECT_EQ(w.form()->option(2)->text(), "Anglais");
    EXPECT_EQ(w.form()->combo(lib::Auteur)->currentText(), QString::fromUtf8("هوغو"));
    // The call number cannot be edited in the title window.
    EXPECT_FALSE(w.form()->text1(lib::Cote)->isEnabled());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1_15"))->text(), QString::fromUtf8("هوغو"));
    EXPECT_EQ(w.copiesGrid()->text(0, 4), "Benali  Amine");
    w.tabs()->setCurrentIndex(1);
    // The removal control is hidden because the first copy is on loan, and it appears once the
    // free second copy is clicked.
    EXPECT_FALSE(shown(w.removal(), &w));  // the first copy is out
    w.clickCopy(1);
    EXPECT_TRUE(shown(w.removal(), &w));
    ui::MessageInterceptor yes({ui::Answer::Yes});
    w.cmdSupprimer();
    EXPECT_EQ(yes.last().text, "Exemplaire supprimée");
    // H1's copies go from two to one.
    EXPECT_EQ(count(QStringLiteral("inscri where cote = 'H1'")), 1);
}

// A borrower's name of twenty and twenty letters shows whole: the name takes the tab's room up
// to the removal picture, and its titles follow the columns.
TEST_F(BookWindows, TheBorrowersNameTakesTheRoomOfTheCopiesTab)
{
    // This name is 23 characters with the two spaces, long enough to test the column width.
    addSubscriber(QStringLiteral("E1"), QStringLiteral("BENABDELLAH"), QStringLiteral("Abdelkader"));
    addLoan(QStringLiteral("E1"), QStringLiteral("H1"), QDate(2024, 4, 1));
    globals::Texte_Temp_2 = QString::number(values(QStringLiteral("select Num from livre where cote = 'H1'")).value(0).toLongLong());
    lib::livres w;
    ASSERT_TRUE(w.load());
    w.show();
    w.tabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ui::Grid* grid = w.copiesGrid();
    const QString name = grid->text(0, 4);
    EXPECT_EQ(name, "BENABDELLAH  Abdelkader");
    // The column is at least the name's drawn width plus 8 pixels.
    EXPECT_GE(grid->columnWidth(4), grid->fontMetrics().horizontalAdvance(name) + 8);
    const QRect cell = grid->visualRect(grid->model()->index(0, 4));
    const QPoint right = grid->viewport()->mapTo(&w, cell.topRight());
    // The cell's right edge stays left of the removal picture.
    EXPECT_LT(right.x(), w.removal()->mapTo(&w, QPoint(0, 0)).x());
    auto* title = w.findChild<QLabel*>(QStringLiteral("Label1_24"));
    // The column's heading label matches the column's width.
    EXPECT_EQ(title->width(), grid->columnWidth(4));
}

TEST_F(BookWindows, ACopyRemovedAfterAListWasReadAgainHandsBackTheStoredAuthorAndTheme)
{
    globals::Texte_Temp_2 = QString::number(values(QStringLiteral("select Num from livre where cote = 'H1'")).value(0).toLongLong());
    lib::livres w;
    ASSERT_TRUE(w.load());
    // The list editor adds a name that sorts first: every entry after it moves down one place.
    lib::replaceListEditor([](std::int16_t genre) {
        const bool authors = genre == 3;
        const QString table = authors ? QStringLiteral("Auteurs") : QStringLiteral("Themes");
        exec(QStringLiteral("insert into %1 (%1, A_%1) values (?, ?)").arg(table),
             {authors ? QStringLiteral("Aragon") : QStringLiteral("Aventure"), QStringLiteral("أ")});
        globals::Texte_Temp_2 = QString::number(lastNum(table));
    });
    // Each reload selects the new entry, and every stored entry moves down one position.
    w.cmdListe(lib::Auteur);
    w.cmdListe(lib::Theme);
    // An empty function puts back the default editor.
    lib::replaceListEditor({});
    EXPECT_EQ(w.form()->combo(lib::Auteur)->currentText(), "Aragon");
    EXPECT_EQ(w.form()->combo(lib::Theme)->currentText(), "Aventure");
    // The removal writes only the copy: the register gets the title as it is stored.
    w.tabs()->setCurrentIndex(1);
    w.clickCopy(1);
    ui::MessageInterceptor yes({ui::Answer::Yes});
    w.cmdSupprimer();
    EXPECT_EQ(yes.last().text, "Exemplaire supprimée");
    // The hand-back takes the author and theme from the row as stored, not from the shifted combo
    // positions, and livre still points at Hugo.
    EXPECT_EQ(slot(1).trimmed(), "H1");
    EXPECT_EQ(slot(3).trimmed(), "Hugo");
    EXPECT_EQ(slot(4).trimmed(), "Roman");
    EXPECT_EQ(slot(5).trimmed(), "1");
    EXPECT_EQ(field(QStringLiteral("select Auteur from livre where cote = 'H1'")).toLongLong(), hugo);
}

TEST_F(BookWindows, TheProgramRegistersItsBookWindows)
{
    // The book windows are removed first, so this Form1 must show the books menu disabled.
    libtest::removeProgramWindows();
    {
        // The inner scope destroys this Form1 before the windows are installed.
        lib::Form1 before;
        EXPECT_FALSE(before.menu(QStringLiteral("mnu_livres"))->isEnabled());
    }
    // While installed lives, the book windows are registered and the menu is enabled.
    const libtest::InstalledProgramWindows installed;
    lib::Form1 after;
    EXPECT_TRUE(after.menu(QStringLiteral("mnu_livres"))->isEnabled());
}
