// bascule_1's menu states and captions, the language switch and the main window's menus.
#include "shell_fixture.h"

#include "inventory/shell/captions.h"
#include "inventory/shell/main_window.h"
#include "inventory/shell/menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

namespace {

struct StateCase {
    int16_t dernier, decalage;
    bool mnu_4, cloture, annule, voir;
};

// Each row holds the last-year flag and the closing offset, then the expected states of mnu_4,
// closing, undo closing and viewing.
TEST(MenuStates, FiscalYearTable)
{
    const StateCase cases[] = {
        {1, 0, true, true, false, false},  // last year, no closing yet
        {1, 2, true, true, true, true},    // last year after closings
        {0, 2, false, false, false, true}, // an older year viewed
    };
    for (const StateCase& c : cases) {
        const shell::FiscalYearStates s = shell::fiscalYearStates(c.dernier, c.decalage);
        EXPECT_EQ(s.mnu_4, c.mnu_4);
        EXPECT_EQ(s.mnu_cloture, c.cloture);
        EXPECT_EQ(s.mnu_annuleclotore, c.annule);
        EXPECT_EQ(s.mnuvoir, c.voir);
    }
}

// Entries must come parents first: a parent is accepted only if an earlier entry bore its name,
// and an empty parent string marks a top-level entry.
TEST(MenuTable, EveryEntryHasBothCaptionsAndAKnownParent)
{
    QStringList seen;
    for (const shell::MenuEntry& e : shell::menuEntries()) {
        EXPECT_FALSE(QString::fromUtf8(e.french).isEmpty()) << e.name;
        EXPECT_FALSE(QString::fromUtf8(e.arabic).isEmpty()) << e.name;
        if (*e.parent) {
            EXPECT_TRUE(seen.contains(e.parent)) << e.name;
        }
        seen << e.name;
    }
    // The year follows the caption after two spaces; the Arabic caption keeps its leading space.
    EXPECT_EQ(shell::menuCaption(*shell::findMenuEntry("mnu_cloture"), -1, 2014), "Clôturer l'exercice  2014");
    EXPECT_EQ(shell::menuCaption(*shell::findMenuEntry("mnu_cloture"), 1, 2014), " غلق السـنة  2014");
}

class MainWindow : public ShellTest {};

TEST_F(MainWindow, CaptionsStatesAndLanguageSwitch)
{
    using namespace globals;
    Langue_Courante = -1;
    Annee_Scolaire = 2013;
    Annee_Exercice = 2014;
    Dernier_Exercice = 1;
    Decalage_Exercice = 0;
    Nom_Etab_F = "Lycee des Oliviers    ";
    Nom_Etab_A = "ثانوية الزيتون   ";
    shell::Form1 w;
    // Before the first pass of Libelles_Icones the icons show their initial captions.
    EXPECT_EQ(w.icon(1)->caption(), "Mobiler");
    w.bascule_1();
    // The school year shows as Annee_Scolaire and the year after it; the trailing blanks of the
    // school's name are trimmed.
    EXPECT_EQ(w.label("Label1_2")->text(), "  Année Scolaire   2013/ 2014");
    EXPECT_EQ(w.label("Label3_1")->text(), "Exercice 2014");
    EXPECT_EQ(w.label("Label1_0")->text(), "Lycee des Oliviers");
    EXPECT_EQ(w.action("mnu_cloture")->text(), "Clôturer l'exercice  2014");
    EXPECT_TRUE(w.action("mnu_4")->isEnabled());
    EXPECT_FALSE(w.action("mnuvoir")->isEnabled());
    EXPECT_FALSE(w.action("mnu_classes")->isVisible());
    EXPECT_FALSE(w.action("Nouv_W")->isVisible());
    EXPECT_TRUE(w.label("Label6")->isHidden());

    // An older year viewed: backups and closings off.
    Dernier_Exercice = 0;
    Decalage_Exercice = 1;
    w.bascule_1();
    EXPECT_FALSE(w.action("mnu_4")->isEnabled());
    EXPECT_FALSE(w.action("mnu_cloture")->isEnabled());
    EXPECT_FALSE(w.action("mnu_annuleclotore")->isEnabled());
    EXPECT_TRUE(w.action("mnu_verr")->isEnabled());
    // Viewing an older year is enabled only when the year-choice feature is ready.
    EXPECT_EQ(w.action("mnuvoir")->isEnabled(), shell::featureReady(shell::Feature::YearChoice));

    const QString frenchTitle = w.menu("mnu_0")->title();
    // switchLanguage flips Langue_Courante between -1 and 1 and recaptions the menus, labels and
    // icons; the second switch must bring back the French captions seen before.
    w.switchLanguage();
    EXPECT_EQ(Langue_Courante, 1);
    EXPECT_EQ(w.menu("mnu_0")->title(), "ملـفـات");
    EXPECT_EQ(w.label("Label3_1")->text(), "  الـسـنـة   2014");
    // This heading keeps its French text in Arabic too.
    EXPECT_EQ(w.label("Label3_0")->text(), "Inventaire Permanent");  // French in both
    EXPECT_EQ(w.icon(1)->caption(), " الأثاث");
    EXPECT_EQ(w.menu("MMM")->title(), "&?");
    w.switchLanguage();
    EXPECT_EQ(Langue_Courante, -1);
    EXPECT_EQ(w.menu("mnu_0")->title(), frenchTitle);
    EXPECT_EQ(w.icon(1)->caption(), "Mobilier");
}

TEST_F(MainWindow, AlgiersRegionLine)
{
    // With Mode_Alger set, the region line is shown. In French, region 7 is shown as region 1,
    // Alger Est.
    globals::Mode_Alger = 1;
    globals::Region_Alger = 2;
    globals::Langue_Courante = 1;
    shell::Form1 w;
    w.bascule_1();
    EXPECT_FALSE(w.label("Label6")->isHidden());
    EXPECT_EQ(w.label("Label6")->text(), " مـديـريـة  الـتـربـية  لـغـرب ولايــة الـجـزائـر");
    globals::Langue_Courante = -1;
    globals::Region_Alger = 7;  // shown as region 1
    w.bascule_1();
    EXPECT_EQ(w.label("Label6")->text(), " Direction de l'éducation d'Alger Est");
}

TEST_F(MainWindow, LoadInTheAlternativeModeHidesTheLock)
{
    // A delivery without settings, in the alternative mode; the initialYear hook gives 2025 as the
    // year to save.
    Delivery d;
    d.settings = false;
    d.alternative = true;
    deliver(d);
    shell::Form1 w;
    shell::StartupHooks hooks;
    hooks.initialYear = [] { return shell::savePermYear("2025"); };
    ASSERT_TRUE(w.load(hooks));
    EXPECT_FALSE(w.action("mnu_verr")->isVisible());
    // The year caption depends on the language that load settled on.
    EXPECT_EQ(w.label("Label3_1")->text().trimmed(), globals::Langue_Courante == 1 ? "الـسـنـة   2025" : "Exercice 2025");
    EXPECT_TRUE(w.grid()->isHidden());
    EXPECT_EQ(w.grid()->columnAlignment(2), Qt::AlignCenter);
}

// Closing asks for confirmation; answering No keeps the main database open and leaves ends at 0.
TEST_F(MainWindow, ClosingAskedAndRefusedKeepsEverythingOpen)
{
    deliver();
    shell::Form1 w;
    shell::StartupHooks hooks;
    hooks.initialYear = [] { return shell::savePermYear("2025"); };
    ASSERT_TRUE(w.load(hooks));
    messages->clear();
    messages->script(ui::Answer::No);
    w.close();
    EXPECT_EQ(messages->last().text, "Veuiller Confirmer Fin de Travail !!");
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_EQ(ends, 0);
    messages->script(ui::Answer::Yes);
    // Quitting through mnu_5 with Yes ends once, closes the main database and leaves copies of
    // both databases in ARCHIVES.
    w.action("mnu_5")->trigger();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(globals::Base_Principale.isOpen());
    EXPECT_TRUE(exists("ARCHIVES/invent.MDB"));
    EXPECT_TRUE(exists("ARCHIVES/Perm2025.MDB"));
}

// The identity, region and year lines are set in 12 points, the bottom boxes' headings in 13.5;
// the permanent inventory's name and fiscal year stand on the frame's ground, transparent.
TEST_F(MainWindow, LinesInTheirDesignedSizesAndTransparentLabels)
{
    shell::Form1 w;
    // Each label's expected point size, by object name; every one must also be bold.
    const struct {
        const char* label;
        double points;
    } sizes[] = {{"Label6", 12},   {"Label1_0", 12},   {"Label1_1", 12},  {"Label1_2", 12},
                 {"Label3_1", 12}, {"Label3_0", 13.5}, {"Label3_2", 13.5}};
    for (const auto& c : sizes) {
        EXPECT_DOUBLE_EQ(w.label(c.label)->font().pointSizeF(), c.points) << c.label;
        EXPECT_TRUE(w.label(c.label)->font().bold()) << c.label;
    }
    for (const char* name : {"Label3_0", "Label3_1"}) {
        EXPECT_TRUE(w.label(name)->testAttribute(Qt::WA_TranslucentBackground)) << name;
        EXPECT_FALSE(w.label(name)->autoFillBackground()) << name;
    }
}

// The icons and entries of windows not built yet are disabled; the others are not. The table
// states which windows exist.
TEST_F(MainWindow, StubIconsAndEntriesAreDisabled)
{
    shell::Form1 w;
    // 0 language, 1 register, 2 library, 3 quit, 6 and 10 orders and invoices, 7 inventory by
    // assignment, 4 and 5 the suppliers, 8 and 9 entries and exits of consumables.
    const bool icons[11] = {true, true, true, true, true, true, true, true, true, true, true};
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(w.icon(i)->isEnabled(), icons[i]) << i;
    const struct {
        const char* entry;
        bool enabled;
    } entries[] = {{"mnu_mobilier", true},       {"mnu_sortie_mobil", true},  {"mnu_designation", true},
                   {"Arch_1", true},             {"mnu_BC", true},            {"mnu_invent_salle", true},
                   {"mnu_fournisseurs", true},  {"mnu_entree_produit", true}, {"mnu_fiche_stock", true},
                   {"PFournisseurs", true},      {"mnu_sorties_produits", true}, {"mnuvoir", true}};
    for (const auto& e : entries)
        EXPECT_EQ(w.action(e.entry)->isEnabled(), e.enabled) << e.entry;
}

namespace {
// Sends a mouse event at (3,3) in w's coordinates. A move carries no pressed button; a press or
// release carries the left one.
void mouse(QWidget* w, QEvent::Type type)
{
    QMouseEvent e(type, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST_F(MainWindow, LabelsHoverAndClicks)
{
    globals::Langue_Courante = -1;
    globals::Annee_Scolaire = 2020;
    shell::Form1 w;
    w.bascule_1();
    int schoolYearShown = 0;
    // Registers the window that Label1_2 opens; it counts its showings and sets a new school year,
    // so the recaption can be checked.
    shell::registerWindow("A_S", [&] { ++schoolYearShown; globals::Annee_Scolaire = 2024; });

    QLabel* name = w.label("Label1_0");
    mouse(name, QEvent::MouseMove);
    // Hovering the name frames it, and moving onto the form's surface removes the frame.
    EXPECT_NE(name->frameStyle(), int(QFrame::NoFrame));
    mouse(w.findChild<QWidget*>("Form1_surface"), QEvent::MouseMove);
    EXPECT_EQ(name->frameStyle(), int(QFrame::NoFrame));

    mouse(name, QEvent::MouseButtonRelease);  // the name does nothing
    EXPECT_EQ(messages->count(), 0);
    mouse(w.label("Label1_2"), QEvent::MouseButtonRelease);
    EXPECT_EQ(schoolYearShown, 1);
    EXPECT_EQ(w.label("Label1_2")->text(), "  Année Scolaire   2024/ 2025");  // re-captioned
    mouse(w.label("Label3_1"), QEvent::MouseButtonRelease);
    // Clicking the year line shows a menu hint under the program's title.
    EXPECT_TRUE(messages->last().text.startsWith("Menu --> Inventaire Permanent"));
    EXPECT_EQ(messages->last().title, "EL TARVEL");
}

}  // namespace
