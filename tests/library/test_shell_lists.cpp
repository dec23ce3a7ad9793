// The name lists of F_2 on each of its four kinds, the classes of F_Classe and the class
// numbering, driven through their plain classes, each window checked once as it shows them;
// and the class initialisation.
#include "test_shell_fixture.h"

#include "library/lists/class_build.h"
#include "library/lists/class_init.h"
#include "library/lists/class_list.h"
#include "library/lists/classes.h"
#include "library/lists/list_editor.h"
#include "library/lists/name_list.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLabel>

using shelltest::ShellTest;
using Removal = keyed::List::Removal;
using Save = lib::EntryList::Save;
using Open = lib::EntryList::Open;

namespace {

// Describes one of the four lists. The table name is also the name of its name column, which is
// why the queries below write `select %1 from %1`; `genre` goes both to the list and to
// `Mode_Dialogue`; `titre` is read as UTF-8 for the window caption.
struct ListKind {
    int16_t genre;
    const char* table;
    const char* titre;
    const char* livreColumn;  // the column of a title that refers to an entry
};

// Each TEST_P of this fixture runs once per kind given at the foot of the list tests, four times
// in all.
class ListEditor : public ShellTest, public ::testing::WithParamInterface<ListKind> {
protected:
    QString table() const { return QString::fromLatin1(GetParam().table); }
    // Returns a list of the parameter's kind, already loaded from its table, so each test sees the
    // rows present when it calls this.
    lib::NameList opened()
    {
        lib::NameList l(GetParam().genre);
        l.load();
        return l;
    }
    // startNew comes first so the fields are filled for a new entry and not for the selected one;
    // the Save result is handed back for the test to check.
    static Save add(lib::NameList& l, const QString& fr, const QString& ar)
    {
        l.startNew();
        l.french = fr;
        l.arabic = ar;
        return l.save();
    }
    // The name is spliced between quotes into the SQL, so it serves only names without a quote.
    // value(0) gives the first Num found, or an invalid QVariant when none matches.
    QVariant numOf(const QString& name)
    {
        return values(QStringLiteral("select Num from %1 where %1 = '%2'").arg(table(), name)).value(0);
    }
};

TEST_P(ListEditor, EmptyListOpensOnANewEntryAndHandsBackWhatWasAdded)
{
    started();
    lib::NameList l = opened();
    // An empty list opens in new mode, and handBack gives an empty string while no row exists.
    EXPECT_EQ(l.count(), 0);
    EXPECT_TRUE(l.newMode());
    EXPECT_EQ(l.handBack(), QString());
    EXPECT_EQ(add(l, QStringLiteral("  Zola "), QStringLiteral("زولا")), Save::Written);
    EXPECT_EQ(add(l, QStringLiteral("Balzac"), QStringLiteral("بلزاك")), Save::Written);
    ASSERT_EQ(l.count(), 2);
    // A new entry stays at the foot, numbered, and is the one handed back.
    EXPECT_EQ(l.rows().cells(1), (QStringList{QStringLiteral("Balzac"), QStringLiteral("بلزاك"), QStringLiteral(" 2")}));
    EXPECT_EQ(l.rows().cells(0)[0], QStringLiteral("Zola"));  // stored trimmed
    // Balzac, added second, is selected at row 1, and handBack gives its Num from the table as
    // text.
    EXPECT_EQ(l.selectedRow(), 1);
    EXPECT_EQ(l.handBack(), numOf(QStringLiteral("Balzac")).toString());
}

TEST_P(ListEditor, RefusesAMissingNameAndTheLastEntry)
{
    started();
    lib::NameList l = opened();
    ui::MessageInterceptor box;
    // An Arabic name of one blank counts as omitted: the save stops at Incomplete with an
    // ATTENTION message, and the list stays in new mode.
    EXPECT_EQ(add(l, QStringLiteral("Seul"), QStringLiteral(" ")), Save::Incomplete);
    EXPECT_EQ(box.last().text, QStringLiteral("Dénomination omise"));
    EXPECT_EQ(box.last().title, QStringLiteral("ATTENTION"));
    EXPECT_TRUE(l.newMode());
    // No new startNew is needed: the entry still being typed is completed and saved.
    l.arabic = QStringLiteral("وحيد");
    EXPECT_EQ(l.save(), Save::Written);
    // Removing the only entry is refused, with its own message and title, and the count stays at
    // 1.
    EXPECT_EQ(l.remove(), Removal::Refused);
    EXPECT_EQ(box.last().text, QStringLiteral("Suppression non autorisée"));
    EXPECT_EQ(box.last().title, QStringLiteral("EL SORVANE"));
    EXPECT_EQ(l.count(), 1);
}

TEST_P(ListEditor, ModifiesTheClickedEntryAndDeletesAfterConfirmation)
{
    started();
    // Three rows are written straight to the table, so the list opens on existing rows and not in
    // new mode.
    for (const char* n : {"Alpha", "Beta", "Gamma"})
        exec(QStringLiteral("insert into %1 values (null, ?, ?)").arg(table()), {QString::fromLatin1(n), QStringLiteral("ع")});
    lib::NameList l = opened();
    EXPECT_FALSE(l.newMode());

    // A click while a new entry is typed selects nothing; after the cancel it does.
    l.startNew();
    // While a new entry is typed the click is ignored and row 0 stays selected. After cancel the
    // same click selects row 1.
    l.click(1);
    EXPECT_EQ(l.selectedRow(), 0);
    l.cancel();
    l.click(1);
    // startModify fills `french` from the selected row, here Beta.
    ASSERT_EQ(l.startModify(), Open::Opened);
    EXPECT_EQ(l.french, QStringLiteral("Beta"));
    // With no field edited the save writes nothing and reports Unchanged.
    EXPECT_EQ(l.save(), Save::Unchanged);
    l.french = QStringLiteral("Bêta ");  // a blank more is a change; the name is stored trimmed
    EXPECT_EQ(l.save(), Save::Written);
    // Ordering by Num shows that the row was changed in place and not added at the end.
    EXPECT_EQ(values(QStringLiteral("select %1 from %1 order by Num").arg(table())),
              (QVariantList{QStringLiteral("Alpha"), QStringLiteral("Bêta"), QStringLiteral("Gamma")}));
    EXPECT_EQ(l.rows().cells(1)[0], QStringLiteral("Bêta"));

    // The scripted answers are used in order: No for the first remove, Yes for the second.
    ui::MessageInterceptor box({ui::Answer::No, ui::Answer::Yes});
    l.click(2);
    EXPECT_EQ(l.remove(), Removal::NotConfirmed);
    // The question names the clicked row, index 2, as N° 3.
    EXPECT_EQ(box.last().text, QStringLiteral("Confirmer suppression de la ligne N°  3"));
    EXPECT_EQ(box.last().title, QStringLiteral("EL SORVANE"));
    EXPECT_EQ(l.count(), 3);
    EXPECT_EQ(l.remove(), Removal::Deleted);
    EXPECT_EQ(box.last().text, QStringLiteral("Suppression réussie"));
    EXPECT_EQ(l.count(), 2);
    EXPECT_EQ(l.handBack(), numOf(QStringLiteral("Alpha")).toString());  // after a deletion: the first row
}

// The list editor keeps plain name lists: a name given twice is stored twice, and an entry
// that titles refer to is deleted all the same, the titles keeping their reference.
TEST_P(ListEditor, StoresDuplicatesAndChecksNoReference)
{
    started();
    lib::NameList l = opened();
    // One Yes is scripted for the single removal below. Adding twice uses no box at all, since the
    // count stays 0.
    ui::MessageInterceptor box({ui::Answer::Yes});
    EXPECT_EQ(add(l, QStringLiteral("Hugo"), QStringLiteral("هوغو")), Save::Written);
    EXPECT_EQ(add(l, QStringLiteral("Hugo"), QStringLiteral("هوغو")), Save::Written);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(l.count(), 2);
    // Ordering by Num tells which of the two Hugo rows was stored first.
    const QVariantList nums = values(QStringLiteral("select Num from %1 where %1 = 'Hugo' order by Num").arg(table()));
    ASSERT_EQ(nums.size(), 2);

    // A title is made to refer to the first Hugo through the kind's column in livre. That row is
    // then removed all the same.
    exec(QStringLiteral("insert into livre (cote, Titre, %1) values ('A1', 'Les Misérables', ?)")
             .arg(QString::fromLatin1(GetParam().livreColumn)),
         {nums[0]});
    l.click(0);
    EXPECT_EQ(l.remove(), Removal::Deleted);
    EXPECT_EQ(box.last().text, QStringLiteral("Suppression réussie"));
    // Only the second Hugo is left, while the title still holds the first one's Num.
    EXPECT_EQ(values(QStringLiteral("select Num from %1").arg(table())), QVariantList{nums[1]});
    EXPECT_EQ(values(QStringLiteral("select %1 from livre").arg(QString::fromLatin1(GetParam().livreColumn))),
              QVariantList{nums[0]});
}

// The window only shows the list: its title, the panel open on an empty list, the rows in the
// grid, the commands that need a row, and what it hands back.
TEST_P(ListEditor, WindowShowsTheList)
{
    started();
    // The kind is taken from this global, so it must be set before the window is built.
    globals::Mode_Dialogue = GetParam().genre;
    lib::F_2 w;
    EXPECT_EQ(w.findChild<ui::Panel3D*>(QStringLiteral("SSPanel1"))->caption(), QString::fromUtf8(GetParam().titre));
    // On an empty list the window opens in entry mode and its entry panel reads "Nouveau".
    EXPECT_TRUE(w.enSaisie());
    EXPECT_EQ(w.findChild<ui::Panel3D*>(QStringLiteral("SSPanel2"))->caption(), QStringLiteral("Nouveau"));
    w.cmdAnnuler();
    EXPECT_FALSE(w.enSaisie());
    // Image2_1 stays hidden while the list has no row and shows once one exists; the test checks
    // this again after the save.
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("Image2_1"))->isHidden());
    w.cmdNouveau();
    w.texte(0)->setText(QStringLiteral("Zola"));
    w.texte(1)->setText(QStringLiteral("زولا"));
    // The signal is emitted directly, so the save runs without a key event.
    emit w.texte(0)->returnPressed();  // Enter in the French box validates
    EXPECT_FALSE(w.enSaisie());
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("Image2_1"))->isHidden());
    EXPECT_EQ(w.grid()->text(0, 0), QStringLiteral("Zola"));
    // Column 2 of the grid holds the row number, " 1".
    EXPECT_EQ(w.grid()->text(0, 2), QStringLiteral(" 1"));
    EXPECT_EQ(w.grid()->highlightedRow(), 0);
    // cmdModifier fills both boxes from the highlighted row and captions the panel "Modification".
    w.cmdModifier();
    EXPECT_EQ(w.texte(1)->text(), QStringLiteral("زولا"));
    EXPECT_EQ(w.findChild<ui::Panel3D*>(QStringLiteral("SSPanel2"))->caption(), QStringLiteral("Modification"));
    w.cmdAnnuler();
    w.cmdQuitter();
    // At quit the window leaves in Texte_Temp_2 the Num of the row handed back, here the only row.
    EXPECT_EQ(globals::Texte_Temp_2, values(QStringLiteral("select Num from %1").arg(table())).value(0).toString());
}

// The width of a name box counts the name, not the blanks typed around it: a full-width name
// typed after a blank is stored whole, and a letter past the width is refused.
TEST_P(ListEditor, FullWidthNameTypedAfterABlankIsStoredWhole)
{
    started();
    globals::Mode_Dialogue = GetParam().genre;
    lib::F_2 w;
    // The name is 30 characters, 29 N and a final z. The X typed next is refused, so 30 is the
    // width under test.
    const QString name = QString(QStringLiteral("N")).repeated(29) + QStringLiteral("z");
    // The leading blank is accepted beyond the 30 characters because it is not counted.
    w.texte(0)->typeText(QStringLiteral(" ") + name);
    w.texte(0)->typeText(QStringLiteral("X"));
    EXPECT_EQ(w.texte(0)->text(), QStringLiteral(" ") + name);
    // The Arabic box gets 30 letters plus a trailing blank. Only the French column is checked in
    // the table below.
    w.texte(1)->typeText(QString(QStringLiteral("ب")).repeated(30) + QStringLiteral(" "));
    w.cmdValider();
    // The French name is stored without its leading blank and with its final z.
    EXPECT_EQ(values(QStringLiteral("select %1 from %1").arg(table())), QVariantList{name});
}

// The entry panel: its caption on its own top line; "Dénomination" over the French box at the
// left, "الـتـسـمـية" over the Arabic box at the right; nothing drawn across a box.
TEST_P(ListEditor, EachNameStandsUnderItsOwnHeading)
{
    started();
    globals::Mode_Dialogue = GetParam().genre;
    lib::F_2 w;
    // The window is shown and its events processed so that the layouts have given each widget its
    // real geometry.
    w.show();
    QApplication::processEvents();
    auto* panel = w.findChild<ui::Panel3D*>(QStringLiteral("SSPanel2"));
    ASSERT_TRUE(panel && panel->isVisible());
    const QRect caption = panel->captionLabel()->geometry();
    const QRect headF = w.findChild<QLabel*>(QStringLiteral("Label2_0"))->geometry();
    const QRect headA = w.findChild<QLabel*>(QStringLiteral("Label2_1"))->geometry();
    const QRect boxF = w.texte(0)->geometry(), boxA = w.texte(1)->geometry();
    EXPECT_EQ(panel->caption(), QStringLiteral("Nouveau"));
    // Top to bottom, the order is: caption, French heading, French box, Arabic heading, Arabic
    // box. The French heading lines up with its box's left edge, the Arabic one with its box's
    // right edge.
    EXPECT_LE(caption.bottom(), headF.top());
    EXPECT_LE(headF.bottom(), boxF.top());
    EXPECT_EQ(headF.left(), boxF.left());
    EXPECT_LE(boxF.bottom(), headA.top());
    EXPECT_LE(headA.bottom(), boxA.top());
    EXPECT_EQ(headA.right(), boxA.right());
    for (const QRect& r : {headF, headA, boxF, boxA})
        EXPECT_FALSE(caption.intersects(r));
    // The headings are drawn at their box's side: the French at the left, the Arabic at the right.
    const auto inkColumns = [](QLabel* label) {
        const QImage image = label->grab().toImage();
        const QRgb ground = image.pixel(0, 0);
        int first = image.width(), last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != ground) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair<int, int>{first, image.width() - 1 - last};
    };
    const auto [leftF, rightF] = inkColumns(w.findChild<QLabel*>(QStringLiteral("Label2_0")));
    const auto [leftA, rightA] = inkColumns(w.findChild<QLabel*>(QStringLiteral("Label2_1")));
    // Under 4 blank columns on the text's own side and over 20 on the other side means the heading
    // is drawn at that side.
    EXPECT_LT(leftF, 4);
    EXPECT_GT(rightF, 20);
    EXPECT_LT(rightA, 4);
    EXPECT_GT(leftA, 20);
    // And the Arabic name stands at the right of its box.
    w.texte(1)->setText(QStringLiteral("زولا"));
    const QImage box = w.texte(1)->grab().toImage();
    // The ground is read at the box's centre. A 4-pixel margin is skipped on each side so the
    // border is not counted as ink.
    const QRgb ground = box.pixel(box.width() / 2, box.height() / 2);
    int first = box.width();
    for (int x = 4; x < box.width() - 4; ++x)
        for (int y = 4; y < box.height() - 4; ++y)
            if (box.pixel(x, y) != ground)
                first = std::min(first, x);
    // The first ink column lying past the middle means the Arabic text begins in the right half.
    EXPECT_GT(first, box.width() / 2);
}

// The test names come from the table names: Editeurs, Collections, Themes, Auteurs.
INSTANTIATE_TEST_SUITE_P(Kinds, ListEditor,
                         ::testing::Values(ListKind{0, "Editeurs", "Editeurs", "editeur"},
                                           ListKind{1, "Collections", "Collections", "Collection"},
                                           ListKind{2, "Themes", "Themes", "theme"},
                                           ListKind{3, "Auteurs", "Auteurs", "Auteur"}),
                         [](const auto& info) { return std::string(info.param.table); });

// ---- class numbers

struct NumberCase {
    const char* name;
    // Numbers to write as class numbers, as subscribers' class numbers, and as loans' class
    // numbers; `expected` is the number the next class should take.
    QList<int> classes, subscribers, loans;
    int expected;
};

class ClassNumbers : public ShellTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ClassNumbers, NewClassTakesANumberAboveEveryNumberInUse)
{
    started();
    // The three loops seed Classes, abonne and pret. Each subscriber's card is its own class
    // number as text, so the cards differ.
    for (int n : GetParam().classes)
        exec(QStringLiteral("insert into Classes (Num, Classe) values (?, 'c')"), {n});
    for (int n : GetParam().subscribers)
        exec(QStringLiteral("insert into abonne (carte, nom, num_classe) values (?, 'x', ?)"),
             {QString::number(n), n});
    for (int n : GetParam().loans)
        exec(QStringLiteral("insert into pret (carte, cote, Num_Classe) values ('1', 'A', ?)"), {n});
    // The expected number is one above the highest in any of the three tables, or 1 when all are
    // empty. For example, classes {1,2} and a subscriber on 5 give 6. Classes {1}, a subscriber on
    // -1 and a loan on 9 give 10, so a negative number is never the highest.
    EXPECT_EQ(lib::Prochain_Num_Classe(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassNumbers,
    ::testing::Values(NumberCase{"EmptyTables", {}, {}, {}, 1}, NumberCase{"ClassesOnly", {1, 2, 3}, {}, {}, 4},
                      NumberCase{"SubscriberAbove", {1, 2}, {5}, {}, 6},
                      NumberCase{"LoanAbove", {1}, {-1}, {9}, 10},
                      NumberCase{"ClassAbove", {7}, {3}, {4}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

class ClassesList : public ShellTest {
protected:
    static lib::ClassList opened()
    {
        lib::ClassList l;
        l.load();
        return l;
    }
    // Same order as the name-list helper: startNew, then the fields, then save. `cycle` is an int,
    // `year` is text.
    static Save add(lib::ClassList& l, const QString& name, int cycle, const QString& year)
    {
        l.startNew();
        l.name = name;
        l.cycle = cycle;
        l.year = year;
        return l.save();
    }
};

TEST_F(ClassesList, DeletedClassNumberIsNotReusedWhileASubscriberHoldsIt)
{
    started();
    lib::ClassList l = opened();
    // With no class yet, the list opens in new mode.
    EXPECT_TRUE(l.newMode());  // empty table
    EXPECT_EQ(add(l, QStringLiteral("1 AS 1"), 2, QStringLiteral("1")), Save::Written);
    EXPECT_EQ(add(l, QStringLiteral("1 AS 2"), 2, QStringLiteral("1")), Save::Written);
    EXPECT_EQ(values(QStringLiteral("select Num from Classes order by Num")), (QVariantList{1, 2}));
    // The subscriber is given class 2, which is then deleted below.
    exec(QStringLiteral("insert into abonne (carte, nom, num_classe) values ('7', 'Amine', 2)"));
    {
        // The interceptor is scoped, so its Yes answers only this removal.
        ui::MessageInterceptor box({ui::Answer::Yes});
        l.click(1);
        EXPECT_EQ(l.remove(), Removal::Deleted);
    }
    // The save result is ignored; the table is checked instead. The new class takes 3 and not the
    // freed 2, because a subscriber still holds 2.
    add(l, QStringLiteral("2 AS 1"), 2, QStringLiteral("2"));
    EXPECT_EQ(values(QStringLiteral("select Num from Classes order by Num")), (QVariantList{1, 3}));
    // Deleting the class leaves the subscriber's number as it was.
    EXPECT_EQ(values(QStringLiteral("select num_classe from abonne")), QVariantList{2});
}

// The test name, the class name typed, the year typed, and the message that must be shown.
struct ClassInput {
    const char* name;
    const char* className;
    const char* year;
    const char* message;
};

// Derives from ClassesList to reuse its opened and add helpers.
class ClassesRefusal : public ClassesList, public ::testing::WithParamInterface<ClassInput> {};

TEST_P(ClassesRefusal, RefusesBeforeWriting)
{
    started();
    lib::ClassList l = opened();
    ui::MessageInterceptor box;
    const Save s = add(l, QString::fromUtf8(GetParam().className), 0, QString::fromUtf8(GetParam().year));
    // Either refusal is accepted here; the message tells which one is expected.
    EXPECT_TRUE(s == Save::Incomplete || s == Save::Incorrect);
    EXPECT_EQ(box.last().text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(box.last().title, QStringLiteral("ATTENTION"));
    EXPECT_TRUE(l.newMode());
    // A refusal leaves the table empty and the list in new mode.
    EXPECT_TRUE(values(QStringLiteral("select Num from Classes")).isEmpty());
}

// A blank year or a blank name is reported as an omitted name. A year of 40000 is reported as
// incorrect input instead.
INSTANTIATE_TEST_SUITE_P(Inputs, ClassesRefusal,
                         ::testing::Values(ClassInput{"NoName", "", "1", "Dénomination omise"},
                                           ClassInput{"BlankYear", "3 AM 1", "  ", "Dénomination omise"},
                                           ClassInput{"BlankName", "   ", "2", "Dénomination omise"},
                                           ClassInput{"YearTooLarge", "3 AM 1", "40000", "Saisie incorrecte"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassesList, MovesReachTheTableOnlyAtQuit)
{
    started();
    // Three classes, each given cycle 1 and with Niveau and Ordre equal to its Num.
    for (int i = 1; i <= 3; ++i)
        exec(QStringLiteral("insert into Classes values (?, ?, 1, ?, ?)"), {i, QStringLiteral("%1 AM").arg(i), i, i});
    lib::ClassList l = opened();
    // Class names in the grid carry a leading blank.
    EXPECT_EQ(l.rows().cells(0)[1], QStringLiteral(" 1 AM"));
    const int beeps = os::beepCount();
    // Moving up from row 0 returns false and only beeps; the beep count rises by one.
    EXPECT_FALSE(l.move(-1));  // row 0: nothing but a beep
    EXPECT_EQ(os::beepCount(), beeps + 1);
    EXPECT_TRUE(l.move(+1));
    EXPECT_EQ(l.rows().cells(1), (QStringList{QStringLiteral(" 2"), QStringLiteral(" 1 AM"), QStringLiteral("Moyen"),
                                              QStringLiteral("1")}));
    // The move carries the class's name, cycle and year down a row, while the first column keeps
    // its row numbers.
    EXPECT_EQ(l.rows().cells(0)[0], QStringLiteral(" 1"));  // the numbers stay where they are
    EXPECT_EQ(l.selectedRow(), 1);
    EXPECT_TRUE(l.orderChanged());
    // Until saveOrder, Ordre in the table is untouched even though orderChanged is true.
    EXPECT_EQ(values(QStringLiteral("select Ordre from Classes order by Num")), (QVariantList{1, 2, 3}));
    l.saveOrder();
    // The Ordre written is each class's zero-based position. 2 AM is now first (0), 1 AM second
    // (1), 3 AM third (2), which read by Num gives {1, 0, 2}.
    EXPECT_EQ(values(QStringLiteral("select Ordre from Classes order by Num")), (QVariantList{1, 0, 2}));
}

TEST_F(ClassesList, UnchangedModificationWritesNothingAndGridShowsCycleNames)
{
    started();
    // A single class with cycle 3 and Ordre 0.
    exec(QStringLiteral("insert into Classes values (4, 'Terminale', 3, 3, 0)"));
    lib::ClassList l = opened();
    EXPECT_EQ(l.rows().cells(0)[2], QStringLiteral("Spérieur"));
    ASSERT_EQ(l.startModify(), Open::Opened);
    EXPECT_EQ(l.cycle, 3);
    EXPECT_EQ(l.save(), Save::Unchanged);
    // The trailing blank alone makes the save a write.
    l.year = QStringLiteral("3 ");  // a trailing blank is a change
    EXPECT_EQ(l.save(), Save::Written);
    EXPECT_EQ(l.rows().cells(0)[2], QStringLiteral("Supérieur"));  // the list's text until the next load
    // Only the year was edited, so the class name stays as inserted.
    EXPECT_EQ(values(QStringLiteral("select Classe from Classes")), QVariantList{QStringLiteral("Terminale")});
}

TEST_F(ClassesList, ArabicAsksAndAnnouncesTheDeletionInArabic)
{
    started();
    exec(QStringLiteral("insert into Classes values (1, '1 AM 1', 1, 1, 0)"));
    exec(QStringLiteral("insert into Classes values (2, '1 AM 2', 1, 1, 1)"));
    // Arabic is chosen before the list is opened and before removal. Both the question and the
    // success message come out in Arabic.
    globals::Langue_Courante = 1;
    lib::ClassList l = opened();
    ui::MessageInterceptor box({ui::Answer::Yes});
    l.click(1);
    EXPECT_EQ(l.remove(), Removal::Deleted);
    ASSERT_EQ(box.count(), 2);
    // The question carries 2 for the second row, the one clicked.
    EXPECT_EQ(box.messages()[0].text, QStringLiteral("تـأكـيـد  حـذف    2"));
    EXPECT_EQ(box.messages()[1].text, QStringLiteral("تـم  الـحـذف  بنجـاح"));
    EXPECT_EQ(box.messages()[1].title, QStringLiteral("EL SORVANE"));
    EXPECT_EQ(values(QStringLiteral("select Num from Classes")), QVariantList{1});
}

// The window shows the list and hands its events to it; the order reaches the table at quit.
TEST_F(ClassesList, WindowShowsTheListAndWritesTheOrderAtQuit)
{
    started();
    // A window opened on an empty Classes table starts in entry mode, with Label4_0 reading
    // "Nouveau".
    lib::F_Classe empty;
    EXPECT_TRUE(empty.enSaisie());
    EXPECT_EQ(empty.findChild<QLabel*>(QStringLiteral("Label4_0"))->text(), QStringLiteral("Nouveau"));
    empty.texte(0)->setText(QStringLiteral("1 AS 1"));
    // Cycle index 2 shows as "Secondaire" in the grid row below.
    empty.cycle()->setCurrentIndex(2);
    empty.texte(1)->setText(QStringLiteral("1"));
    empty.cmdValider();
    EXPECT_FALSE(empty.enSaisie());
    EXPECT_EQ(empty.grid()->rowTexts(0),
              (QStringList{QStringLiteral(" 1"), QStringLiteral(" 1 AS 1"), QStringLiteral("Secondaire"),
                           QStringLiteral("1")}));
    empty.cmdNouveau();
    EXPECT_EQ(empty.cycle()->currentIndex(), 2);  // the cycle keeps its last choice
    empty.cmdAnnuler();
    empty.cmdQuitter();

    // The second class is given Ordre 1, so by Ordre it first sits below class 1.
    exec(QStringLiteral("insert into Classes values (2, '1 AS 2', 2, 1, 1)"));
    lib::F_Classe w;
    EXPECT_FALSE(w.enSaisie());
    EXPECT_EQ(w.grid()->text(1, 1), QStringLiteral(" 1 AS 2"));
    // Row 1 is selected and moved up. The grid highlight and ligneChoisie both follow it to row 0.
    w.clickGrid(1);
    w.cmdMonter();
    EXPECT_EQ(w.grid()->text(0, 1), QStringLiteral(" 1 AS 2"));
    EXPECT_EQ(w.grid()->highlightedRow(), 0);
    EXPECT_EQ(w.ligneChoisie(), 0);
    w.cmdQuitter();
    // The new order reaches Ordre only at cmdQuitter, so by Ordre the table reads 2, then 1.
    EXPECT_EQ(values(QStringLiteral("select Num from Classes order by Ordre")), (QVariantList{2, 1}));
}

// ---- class initialisation

TEST_F(ShellTest, InitialisationNumbersFromTheHighestLevelWithOrderEqualToNum)
{
    started();
    // A former class numbered 40 is there before the build; afterwards only the built classes
    // remain.
    exec(QStringLiteral("insert into Classes values (40, 'ancienne', 0, 1, 0)"));
    ui::MessageInterceptor box;
    // With first argument 0 the names end in "AP". The list holds a count per level: here 2 at
    // index 5 and 1 at index 1. Classes are numbered from the highest level down: "5 ème AP 1" as
    // 1, "5 ème AP 2" as 2, "1 ère AP 1" as 3.
    ASSERT_TRUE(lib::Construit_Classes(0, {0, 1, 0, 0, 0, 2}));
    EXPECT_EQ(box.last().text, QStringLiteral("Initialisation effectuée avec succès"));
    // Initialisation messages carry the title DIVAREDAD, not EL SORVANE.
    EXPECT_EQ(box.last().title, QStringLiteral("DIVAREDAD"));
    EXPECT_EQ(values(QStringLiteral("select Classe from Classes order by Num")),
              (QVariantList{QStringLiteral("5 ème AP 1"), QStringLiteral("5 ème AP 2"),
                            QStringLiteral("1 ère AP 1")}));
    EXPECT_EQ(values(QStringLiteral("select Ordre from Classes order by Num")), (QVariantList{1, 2, 3}));
    EXPECT_EQ(values(QStringLiteral("select Num from Classes order by Num")), (QVariantList{1, 2, 3}));
    EXPECT_EQ(values(QStringLiteral("select Niveau from Classes order by Num")), (QVariantList{5, 5, 1}));
}

TEST_F(ShellTest, InitialisationThatCannotWriteAClassKeepsTheFormerClasses)
{
    started();
    exec(QStringLiteral("insert into Classes values (1, 'ancienne', 2, 1, 1)"));
    // A name longer than the field allows makes the first insert fail.
    exec(QStringLiteral("drop table Classes"));
    exec(QStringLiteral("create table Classes (Num INTEGER, Classe TEXT(3), Cycle SMALLINT, "
                        "Niveau SMALLINT, Ordre SMALLINT)"));
    exec(QStringLiteral("insert into Classes values (1, 'anc', 2, 1, 1)"));
    ui::MessageInterceptor box;
    // The build reports failure and shows a single numbered error.
    EXPECT_FALSE(lib::Construit_Classes(2, {0, 1, 1, 1}));
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.startsWith(QStringLiteral("Erreur N°  ")));
    EXPECT_EQ(box.last().title, QStringLiteral("DIVAREDAD"));
    // The former class is still there after the failed build.
    EXPECT_EQ(values(QStringLiteral("select Classe from Classes")), QVariantList{QStringLiteral("anc")});
}

TEST_F(ShellTest, InitialisationWindowAsksBeforeRenumberingClassesInUse)
{
    started();
    exec(QStringLiteral("insert into Classes values (1, 'ancienne', 2, 1, 1)"));
    // A loan uses class 1, which triggers the question before renumbering.
    exec(QStringLiteral("insert into pret (carte, cote, Num_Classe) values ('1', 'A', 1)"));
    lib::F_Init w;
    // The interceptor answers No until `script` switches it to Yes below.
    ui::MessageInterceptor box({ui::Answer::No});
    // OK without a chosen type of teaching shows a message and goes no further.
    w.cmdOk();
    EXPECT_EQ(box.last().text, QStringLiteral("Type d'enseignement à préciser"));
    // After choosing option 1 and OK, frame 1 is visible.
    w.choisir(1);
    w.cmdOk();
    EXPECT_TRUE(w.cadreVisible(1));
    // Building with no counts entered is refused with its own message.
    w.cmdConstruire();
    EXPECT_EQ(box.last().text, QStringLiteral("Nombre de classes indispensable"));
    // 2 classes at level 4 and 1 at level 1 make the total " 3", printed with a leading blank.
    w.compte(1, 4)->setText(QStringLiteral("2"));
    w.compte(1, 1)->setText(QStringLiteral("1"));
    EXPECT_EQ(w.total(1)->text(), QStringLiteral(" 3"));
    w.cmdConstruire();  // the question, answered No
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("prêts")));
    EXPECT_FALSE(w.construit());
    EXPECT_EQ(values(QStringLiteral("select Classe from Classes")), QVariantList{QStringLiteral("ancienne")});
    box.script(ui::Answer::Yes);
    w.cmdConstruire();
    EXPECT_TRUE(w.construit());
    // With option 1 the names end in "AM". The level-4 classes come first, as in the AP build
    // above.
    EXPECT_EQ(values(QStringLiteral("select Classe from Classes order by Num")),
              (QVariantList{QStringLiteral("4 ème AM 1"), QStringLiteral("4 ème AM 2"),
                            QStringLiteral("1 ère AM 1")}));
}

}  // namespace

namespace {

// The pointer moving over a control, no button held (what only a tracking control receives).
void pointerOver(QWidget* w)
{
    // A move to (3, 3) inside the widget with no button pressed, built as the event a tracking
    // control receives.
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    // sendEvent delivers at once, so the colours can be read on the next line.
    QApplication::sendEvent(w, &e);
}

// The colour read is the palette's WindowText role.
QColor textColour(QWidget* w) { return w->palette().color(QPalette::WindowText); }

}  // namespace

// The pointer over an option or its Arabic label turns both red; over the panel's ground every
// option is black again.
TEST_F(ShellTest, InitialisationOptionsTurnRedUnderThePointer)
{
    // This test never calls started(); the window is built without the start-up.
    lib::F_Init w;
    // Only option 1 and its Arabic label turn red; options 0 and 2 stay black.
    pointerOver(w.option(1));
    for (int i = 0; i < 3; ++i) {
        const QColor expected = i == 1 ? QColor(Qt::red) : QColor(Qt::black);
        EXPECT_EQ(textColour(w.option(i)), expected) << i;
        EXPECT_EQ(textColour(w.libelleArabe(i)), expected) << i;
    }
    // Moving onto another option's Arabic label moves the red there and turns the former one black
    // again.
    pointerOver(w.libelleArabe(2));
    EXPECT_EQ(textColour(w.option(2)), QColor(Qt::red));
    EXPECT_EQ(textColour(w.option(1)), QColor(Qt::black));
    // Over the panel's ground, every option and every label is black.
    pointerOver(w.findChild<QWidget*>(QStringLiteral("SSPanel1")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textColour(w.option(i)), QColor(Qt::black)) << i;
        EXPECT_EQ(textColour(w.libelleArabe(i)), QColor(Qt::black)) << i;
    }
}
