// The main window (captions in both languages, Algiers label, entries live once their
// windows are registered), the loan conditions, the key filters and the guide.
#include "test_shell_fixture.h"

#include "library/shell/guide.h"
#include "library/base/key_filters.h"
#include "library/loans/loan_conditions.h"
#include "library/shell/main_window.h"
#include "program_windows.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMouseEvent>

using shelltest::ShellTest;

namespace {

// ---- key filters

struct KeyCase {
    const char* filter;  // "espace", "decimal", "date"
    const char* text;
    int key;
    int expected;
};

class KeyFilters : public ::testing::TestWithParam<KeyCase> {};

// A case's name in words: the filter, the text before the key, the key.
std::string keyCaseName(const KeyCase& c)
{
    // Builds the part of the case name that shows the text: digits stay, '/' becomes "Slash" and
    // every other character becomes "Point", so "12.5" gives "12Point5" and "12/05/" gives
    // "12Slash05Slash".
    std::string text;
    for (const char* p = c.text; *p; ++p)
        text += (*p >= '0' && *p <= '9') ? std::string(1, *p) : std::string(*p == '/' ? "Slash" : "Point");
    std::string key;
    // Keys that are not printable letters get a word, because a test name may only hold letters,
    // digits and underscores; the default casts the code to char, so only ASCII letters and digits
    // end there, as 'x' and 'A' do in the table.
    switch (c.key) {
    case 8: key = "Backspace"; break;
    case 13: key = "Enter"; break;
    case ' ': key = "Space"; break;
    case ',': key = "Comma"; break;
    case '.': key = "Point"; break;
    case '-': key = "Minus"; break;
    case '/': key = "Slash"; break;
    case 0xE9: key = "EAcute"; break;
    case 0x0627: key = "Alef"; break;
    default: key = std::string(1, char(c.key));
    }
    // An empty text becomes "Empty" so that no part of the name is blank: {"espace", "", ' '} is
    // named "espace_Empty_Space" and {"date", "12/05", 'x'} is named "date_12Slash05_x".
    return std::string(c.filter) + "_" + (text.empty() ? "Empty" : text) + "_" + key;
}

TEST_P(KeyFilters, GiveTheKeyAnotherKeyOrNothing)
{
    // The filter text picks the call: "espace" and "decimal" name their filters, and any other
    // text, "date" in the table, goes to Filtre_Touche_Date_Annee.
    const KeyCase& c = GetParam();
    // The key is copied because the filters take it by reference and may rewrite it; the copy is
    // checked on its own after the call.
    int key = c.key;
    // The beep count is read before the call so that only the beeps from this one key are counted.
    const int beeps = os::beepCount();
    const QString text = QString::fromUtf8(c.text);
    int result = 0;
    if (QByteArray(c.filter) == "espace")
        result = lib::Filtre_Espace(key);
    else if (QByteArray(c.filter) == "decimal")
        result = lib::Filtre_Decimal_Simple(text, key);
    else
        result = lib::Filtre_Touche_Date_Annee(text, key);
    // A filter answers with the key it lets through, the same key or another, and 0 for a key it
    // swallows; the returned value and the rewritten key must both equal expected.
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(key, c.expected);
    // Only the date filter is checked for beeps: it must beep once when it swallows a nonzero key
    // and stay silent otherwise, so "" with '4' (expected 0) gives one beep and "1" with 8
    // (expected 8) gives none.
    if (QByteArray(c.filter) == "date") {
        EXPECT_EQ(os::beepCount() - beeps, (c.expected == 0 && c.key != 0) ? 1 : 0);
    }
}

// In the table a comma becomes a point on "12", and both comma and point are refused once "12.5"
// already has its point; the date filter takes '3' but not '4' as a first digit on an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyFilters,
    ::testing::Values(KeyCase{"espace", "", 'A', 'A'}, KeyCase{"espace", "", 8, 8},
                      KeyCase{"espace", "", 13, 13}, KeyCase{"espace", "", ' ', 0},
                      KeyCase{"decimal", "12", ',', '.'}, KeyCase{"decimal", "12", '.', '.'},
                      KeyCase{"decimal", "12", '-', '-'}, KeyCase{"decimal", "12", 'a', 0},
                      KeyCase{"decimal", "12", ' ', ' '}, KeyCase{"decimal", "12.5", ',', 0},
                      KeyCase{"decimal", "12.5", '.', 0}, KeyCase{"decimal", "12", 0xE9, 0},
                      KeyCase{"decimal", "12", 0x0627, 0}, KeyCase{"date", "", '3', '3'},
                      KeyCase{"date", "", 13, 13}, KeyCase{"date", "", '4', 0},
                      KeyCase{"date", "", 8, 0}, KeyCase{"date", "1", '9', '9'},
                      KeyCase{"date", "1", 8, 8}, KeyCase{"date", "1", 13, 0},
                      KeyCase{"date", "12/", '1', '1'}, KeyCase{"date", "12/", '2', 0},
                      KeyCase{"date", "12", 'x', 'x'}, KeyCase{"date", "12/05", 'x', 'x'},
                      KeyCase{"date", "12/05/", '2', '2'}, KeyCase{"date", "12/05/20", '/', 0},
                      KeyCase{"date", "12/05/202", 13, 0},
                      KeyCase{"date", "12/05/2021", 'x', 'x'}),
    [](const auto& info) { return keyCaseName(info.param); });

// ---- loan conditions

struct ConditionCase {
    // Gives the test its name, so each name must be unique and made of letters and digits.
    const char* name;
    std::array<const char*, 4> texts;
    const char* message;  // "" when accepted
    // Read only for accepted cases; refused cases leave it as {}, all zeros.
    std::array<int, 4> stored;
};

// Joins the ShellTest fixture, which gives started() and exec(), with the gtest parameter.
class LoanConditions : public ShellTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(LoanConditions, OnlyWholeNumbersFromOneTo32767AreWritten)
{
    started();
    // A window built before the save reads the stored conditions, so its four texts are what a
    // refused entry must leave in place.
    lib::F_Cond_Pret first;
    const std::array<QString, 4> before{first.texte(0)->text(), first.texte(1)->text(),
                                        first.texte(2)->text(), first.texte(3)->text()};
    // The edits go into a second window, so the snapshot in first is not touched by them.
    lib::F_Cond_Pret w;
    for (int i = 0; i < 4; ++i)
        w.texte(i)->setText(QString::fromUtf8(GetParam().texts[i]));
    // The interceptor is set up before cmdValider so that the message it shows can be read back
    // with box.last().
    ui::MessageInterceptor box;
    w.cmdValider();
    const QString expected = QString::fromUtf8(GetParam().message);
    // A third window, built after the save, reads back what was written; accepted input comes back
    // as plain numbers, so " 15 " returns as "15".
    lib::F_Cond_Pret after;
    if (expected.isEmpty()) {
        EXPECT_EQ(box.last().text, QStringLiteral("Sauvegarde effectuée avec succès"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(after.texte(i)->text(), QString::number(GetParam().stored[i]));
    } else {
        EXPECT_EQ(box.last().text, expected);
        // A refusal carries the title "ATTENTION" and must leave every stored field as it was
        // before.
        EXPECT_EQ(box.last().title, QStringLiteral("ATTENTION"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(after.texte(i)->text(), before[i]);
    }
}

// The table marks the edges: 32767 is written and 32768 is refused; a blank field gives "Saisie
// incomplète", while zero, a decimal, a negative number or letters give "Saisie incorrecte".
INSTANTIATE_TEST_SUITE_P(
    Cases, LoanConditions,
    ::testing::Values(
        ConditionCase{"Accepted", {"21", "3", "14", "2"}, "", {21, 3, 14, 2}},
        ConditionCase{"BlanksAroundAndHighest", {" 15 ", "1", "32767", "2"}, "", {15, 1, 32767, 2}},
        ConditionCase{"Blank", {"15", "  ", "7", "2"}, "Saisie incomplète", {}},
        ConditionCase{"Zero", {"0", "1", "7", "2"}, "Saisie incorrecte", {}},
        ConditionCase{"BeyondHighest", {"15", "1", "32768", "2"}, "Saisie incorrecte", {}},
        ConditionCase{"Decimal", {"15", "1.5", "7", "2"}, "Saisie incorrecte", {}},
        ConditionCase{"Negative", {"15", "1", "7", "-2"}, "Saisie incorrecte", {}},
        ConditionCase{"Letters", {"quinze", "1", "7", "2"}, "Saisie incorrecte", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, LoanConditionsInArabicShowTheRowLabelsAtTheRight)
{
    started();
    // Langue_Courante is set to 1, as the Arabic cases in this file do, before the window is built
    // so that it starts in that language.
    globals::Langue_Courante = 1;
    lib::F_Cond_Pret w;
    EXPECT_EQ(w.libelle(4)->text(), QStringLiteral("أسـتـاذ"));
    EXPECT_EQ(w.libelle(5)->text(), QStringLiteral("قاري"));
    // Label 0 is hidden and label 2 shown in this language, as the test name has the row labels on
    // the right.
    EXPECT_TRUE(w.libelle(0)->isHidden());
    EXPECT_FALSE(w.libelle(2)->isHidden());
}

// ---- main window

TEST_F(ShellTest, MainWindowCaptionsInBothLanguagesAndBackAfterTwoSwitches)
{
    started();
    // -1 is the French setting; the first basculeLangue must change it to 1.
    globals::Langue_Courante = -1;
    lib::Form1 w;
    EXPECT_EQ(w.label(QStringLiteral("Label1_0"))->text(), QStringLiteral("Lycée des Essais"));
    EXPECT_EQ(w.label(QStringLiteral("Label1_2"))->text(), QStringLiteral(" 2020/ 2021"));
    EXPECT_EQ(w.menu(QStringLiteral("mnu_cond_pret"))->text(), QStringLiteral("Conditions de &Prêt"));
    w.basculeLangue();
    EXPECT_EQ(globals::Langue_Courante, 1);
    EXPECT_EQ(w.label(QStringLiteral("Label1_0"))->text(), QStringLiteral("ثانوية التجارب"));
    // In Arabic the school year reads the other way round: " 2020/ 2021" becomes " 2021/ 2020".
    EXPECT_EQ(w.label(QStringLiteral("Label1_2"))->text(), QStringLiteral(" 2021/ 2020"));
    EXPECT_EQ(w.menu(QStringLiteral("mnu_5"))->text(), QStringLiteral("مـغادرة"));
    w.basculeLangue();
    // The second switch brings the French captions back, and Label6 and the password entry stay
    // hidden through both switches.
    EXPECT_EQ(w.menu(QStringLiteral("mnu_5"))->text(), QStringLiteral("&Quitter"));
    EXPECT_TRUE(w.label(QStringLiteral("Label6"))->isHidden());
    EXPECT_FALSE(w.menu(QStringLiteral("mnu_change_mdp"))->isVisible());
}

// The Arabic menu titles are taller than the French ones: the window keeps its French height, which
// fits a 1024 x 768 screen, in either language it starts in or switches to.
TEST_F(ShellTest, MainWindowKeepsItsHeightInBothLanguages)
{
    started();
    // The layout is activated before sizeHint is read, so the hint follows the captions now shown.
    const auto heightOf = [](lib::Form1& w) {
        w.layout()->activate();
        return w.sizeHint().height();
    };
    globals::Langue_Courante = -1;
    lib::Form1 french;
    const int height = heightOf(french);
    french.basculeLangue();
    EXPECT_EQ(heightOf(french), height);
    // Langue_Courante is 1 after the first switch, so this window is built in Arabic; the test
    // thus covers a switch to Arabic, a start in Arabic and a switch back.
    lib::Form1 arabic;
    EXPECT_EQ(heightOf(arabic), height);
    arabic.basculeLangue();
    EXPECT_EQ(heightOf(arabic), height);
    // Langue_Courante is a shared global, so it is set back to French for the tests that follow.
    globals::Langue_Courante = -1;
}

// Arabic menu titles make the menu bar taller: the banner at the window's foot rises into the gap
// over it rather than lose its bottom frame, at the height the window keeps in either language.
TEST_F(ShellTest, MainWindowBannerKeepsItsFootInBothLanguages)
{
    started();
    for (const int language : {-1, 1}) {
        SCOPED_TRACE(language == 1 ? "Arabic" : "French");
        globals::Langue_Courante = language;
        lib::Form1 w;
        w.layout()->activate();
        // The window is sized to its hint, shown and given one pass of events so that the geometry
        // read below is the laid-out one.
        w.resize(w.sizeHint());
        w.show();
        QCoreApplication::processEvents();
        QWidget* central = w.centralWidget();
        auto* banner = w.findChild<QWidget*>(QStringLiteral("Image1_0"));
        auto* frame = w.findChild<QWidget*>(QStringLiteral("Shape2_0"));
        auto* left = w.findChild<QWidget*>(QStringLiteral("Shape2_1"));
        ASSERT_TRUE(banner && frame && left);
        // The banner frame must span the banner exactly in height: same top and same height as
        // Image1_0.
        EXPECT_EQ(frame->geometry(), QRect(frame->x(), banner->y(), frame->width(), banner->height()));
        // The frame's bottom must stay more than ui::px(60) above the foot of the central widget.
        EXPECT_LT(frame->geometry().bottom(), central->height() - ui::px(60));
        // The banner frame must start below the bottom of the left picture's frame.
        EXPECT_GT(frame->y(), left->geometry().bottom());
    }
    globals::Langue_Courante = -1;
}

struct AlgiersCase {
    const char* name;
    int16_t region;
    int16_t langue;
    const char* text;
};

class AlgiersLabel : public ShellTest, public ::testing::WithParamInterface<AlgiersCase> {};

TEST_P(AlgiersLabel, ShowsTheRegionOfTheDirectorate)
{
    started();
    // Mode_Alger is 1 in every case, and with it Label6 must be shown.
    globals::Mode_Alger = 1;
    globals::Region_Alger = GetParam().region;
    globals::Langue_Courante = GetParam().langue;
    lib::Form1 w;
    EXPECT_FALSE(w.label(QStringLiteral("Label6"))->isHidden());
    EXPECT_EQ(w.label(QStringLiteral("Label6"))->text(), QString::fromUtf8(GetParam().text));
}

// Only region 2 reads "Ouest"; both 0 and the unlisted 7 read "Est".
INSTANTIATE_TEST_SUITE_P(
    Regions, AlgiersLabel,
    ::testing::Values(AlgiersCase{"WestInFrench", 2, -1, " Direction de l'éducation d'Alger Ouest"},
                      AlgiersCase{"NoneShownAsEast", 0, -1, " Direction de l'éducation d'Alger Est"},
                      AlgiersCase{"UnknownShownAsEast", 7, -1, " Direction de l'éducation d'Alger Est"},
                      AlgiersCase{"WestInArabic", 2, 1, " مـديـريـة  الـتـربـية  لـغـرب ولايــة الـجـزائـر"}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry of the main window opens its window once the program has registered it, and stays
// inert while nothing is; the program registers every window, so once it has, nothing is inert.
TEST_F(ShellTest, EntriesOpenOnceTheProgramRegistersTheirWindows)
{
    started();
    // Registrations are removed first, so the window built next sees none.
    libtest::removeProgramWindows();
    const struct {
        const char* entry;
        bool alone;  // live with no window registered: the main window opens it itself
    } cases[] = {{"mnu_livres", false}, {"mnu_abonnes", false}, {"mnu_reintegr", false}, {"mnu_rpp", false},
                 {"R_Mens", false},     {"Mnu_retard_jour", false}, {"mnu_EL_li", false}, {"mnu_li_el", false},
                 {"Numque", false},     {"MNU_Classes", true},  {"mnu_cond_pret", true}, {"mnu_auteurs", true},
                 {"Init_Cl", true},     {"Arch_1", true},       {"Arch_2", true},        {"mnu_mecano", true},
                 {"mnu_5", true},       {"Mnu_HLP", true},      {"MNU_APRPOS", true}};
    {
        // This window lives in its own block, so it is gone before the program's windows are
        // installed.
        lib::Form1 alone;
        for (const auto& c : cases)
            EXPECT_EQ(alone.menu(QString::fromLatin1(c.entry))->isEnabled(), c.alone) << c.entry;
    }
    const libtest::InstalledProgramWindows installed;
    lib::Form1 w;
    QStringList inert;
    // Collects each named action that is visible but disabled; once the windows are installed that
    // list must be empty.
    for (const QAction* a : w.findChildren<QAction*>())
        if (!a->objectName().isEmpty() && a->isVisible() && !a->isEnabled())
            inert << a->objectName();
    EXPECT_EQ(inert, QStringList());
    for (const auto& c : cases)
        EXPECT_TRUE(w.menu(QString::fromLatin1(c.entry))->isEnabled()) << c.entry;
    // The two icons Image5_3 and Image5_4 must be enabled as well.
    for (const char* icon : {"Image5_3", "Image5_4"})
        EXPECT_TRUE(w.findChild<QWidget*>(QString::fromLatin1(icon))->isEnabled()) << icon;
}

TEST_F(ShellTest, ReadmissionIsRefusedWhileNoSubscriberIsRemoved)
{
    started();
    int shown = 0;
    // The registered function only counts calls, so the test sees whether the window would open
    // without building it.
    lib::registerWindow(QStringLiteral("Reintegr"), [&shown] { ++shown; });
    lib::Form1 w;
    ui::MessageInterceptor box;
    w.menu(QStringLiteral("mnu_reintegr"))->trigger();
    EXPECT_EQ(box.last().text, QStringLiteral("Aucun abonné radié"));
    EXPECT_EQ(box.last().title, QStringLiteral("Attention"));
    EXPECT_EQ(shown, 0);
    // A subscriber stored with suppr set to True lets the guard pass, and the second trigger opens
    // the window once.
    exec(QStringLiteral("insert into abonne (carte, nom, suppr) values ('3', 'Radié', True)"));
    w.menu(QStringLiteral("mnu_reintegr"))->trigger();
    EXPECT_EQ(shown, 1);
    // An empty function is registered under the same name before the lambda's captured shown goes
    // out of scope.
    lib::registerWindow(QStringLiteral("Reintegr"), {});
}

// An engine error of the guard is shown as such, and the re-admission does not open.
TEST_F(ShellTest, ReadmissionGuardShowsAnEngineError)
{
    started();
    int shown = 0;
    lib::registerWindow(QStringLiteral("Reintegr"), [&shown] { ++shown; });
    lib::Form1 w;
    // The database is closed after the window is built, so the guard's query on the trigger fails.
    lib::Ferme_Base_Biblio();
    ui::MessageInterceptor box;
    w.menu(QStringLiteral("mnu_reintegr"))->trigger();
    // The error must be the only message shown: one box, no warning after it.
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.startsWith(QStringLiteral("Erreur N° 3420\n"))) << box.last().text.toStdString();
    EXPECT_EQ(shown, 0);
    lib::registerWindow(QStringLiteral("Reintegr"), {});
}

namespace {
// The pointer moving over a control, no button held (what only a tracking control receives).
void pointerOver(QWidget* w)
{
    // The move is sent at (3, 3) in the control, with the matching screen point and no button
    // held.
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

// The frames stand round the two pictures at first and go at the first move over the
// background; the pointer over a picture frames it; Label6 takes a border that stays.
TEST_F(ShellTest, MainWindowHoverFramesAndTheDirectorateBorder)
{
    started();
    globals::Mode_Alger = 1;
    lib::Form1 w;
    auto* frameBanner = w.findChild<QWidget*>(QStringLiteral("Shape2_0"));
    auto* frameLeft = w.findChild<QWidget*>(QStringLiteral("Shape2_1"));
    auto* label6 = w.label(QStringLiteral("Label6"));
    ASSERT_TRUE(frameBanner && frameLeft && label6);
    EXPECT_FALSE(frameBanner->isHidden());
    EXPECT_FALSE(frameLeft->isHidden());

    // The first move over Image2 must hide both frames that were shown at start.
    pointerOver(w.findChild<QWidget*>(QStringLiteral("Image2")));
    EXPECT_TRUE(frameBanner->isHidden());
    EXPECT_TRUE(frameLeft->isHidden());

    // Each picture is framed only while the pointer is over it: the left frame comes back, the
    // banner frame stays hidden.
    pointerOver(w.findChild<QWidget*>(QStringLiteral("Image1_1")));
    EXPECT_FALSE(frameLeft->isHidden());
    EXPECT_TRUE(frameBanner->isHidden());
    pointerOver(w.findChild<QWidget*>(QStringLiteral("Image1_0")));
    EXPECT_FALSE(frameBanner->isHidden());

    EXPECT_EQ(label6->frameShape(), QFrame::NoFrame);
    // The border Label6 takes on hover must stay, Box, after the pointer moves on to Image2.
    pointerOver(label6);
    EXPECT_EQ(label6->frameShape(), QFrame::Box);
    pointerOver(w.findChild<QWidget*>(QStringLiteral("Image2")));
    EXPECT_EQ(label6->frameShape(), QFrame::Box);
    EXPECT_TRUE(frameBanner->isHidden());
    EXPECT_TRUE(frameLeft->isHidden());
}

// ---- guide

TEST(Guide, BothLanguagesStartTheirSectionsOnTheSameRows)
{
    for (int langue : {-1, 1}) {
        const QStringList rows = lib::Texte_Guide(langue);
        // Both languages must give the same 28 rows, so sections can be matched row by row.
        ASSERT_EQ(rows.size(), 28);
        // The section number comes from the row's place in the list, indexOf(r) + 1: row 12 is at
        // index 2, so it must hold "(3)", and row 24 must hold "(5)".
        for (int r : {0, 7, 12, 19, 24})
            EXPECT_TRUE(rows[r].contains(QStringLiteral("(%1)").arg(QList<int>{0, 7, 12, 19, 24}.indexOf(r) + 1)))
                << langue << " row " << r;
        // Row 1 carries the same Latin text in both languages.
        EXPECT_TRUE(rows[1].contains(QStringLiteral("EL SORVANE")));
    }
    EXPECT_EQ(lib::Texte_Guide(-1)[0], QStringLiteral(" (1)  Présentation :"));
    EXPECT_EQ(lib::Texte_Guide(1)[24], QStringLiteral("(5) عـربـية / فـرنـسـية"));
}

}  // namespace
