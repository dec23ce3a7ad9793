// The guards of the menu entries, each refusal on an empty table, and the level-2 prompt of
// the protected operations through their handlers.
#include "shell_fixture.h"

#include "inventory/shell/actions.h"
#include "inventory/shell/guards.h"
#include "inventory/shell/menus.h"

namespace {

class Guards : public ShellTest {
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Set before the database is created, because the creation below goes through this
        // workspace.
        globals::Espace_Travail = db::Workspace::local();
        // Every table at the current layout, all empty.
        db::Database d = globals::Espace_Travail.createDatabase(path("invent.mdb"));
        schema::createCurrentLayout(d);
        // Closed before the copy, so the yearly file starts with the same empty tables as the main
        // one.
        d.close();
        QFile::copy(path("invent.mdb"), path("Perm2024.MDB"));
        globals::Base_Principale = globals::Espace_Travail.openDatabase(path("invent.mdb"));
        // The path is kept apart from the open handle; a refusal about the closed yearly database
        // quotes it, as the test checking for "Perm2024.MDB" shows.
        globals::Chemin_Base_Exercice = path("Perm2024.MDB");
        globals::Base_Exercice = globals::Espace_Travail.openDatabase(globals::Chemin_Base_Exercice);
        // The closing question quotes this year ("exercice 2024").
        globals::Annee_Exercice = 2024;
    }
    void addRow(db::Database& d, const QString& sql) { d.execute(sql); }
};

// One state of the tables and the outcome that the guard of one menu entry must give for it.
struct GuardCase {
    const char* entry;
    // Split on "|" and run in order, so "a|b" runs a then b; "" runs nothing.
    const char* rows;      // statements run on the main database first ("|" between)
    const char* yearRows;  // the same on the yearly database
    const char* refusal;   // "" when the guard passes
    // None in every case that passes, since no message is shown.
    ui::Icon icon;
    const char* title;     // "" for the program's title
};

// Rows for the same entry follow its checks in order. mnu_designation asks first for a section,
// then for a sub-section. mnu_recap_periodique passes only when the product is in the yearly
// database. For mnu_sortie_mobil and mnu_invent_salle the rows tell apart lines with suppr set and
// lines without it. Each case starts from cleared tables, so the order of the rows changes no
// outcome.
const GuardCase kGuards[] = {
    {"mnu_designation", "", "", "Auncun section saisie", ui::Icon::Information, "Attention"},
    {"mnu_designation", "insert into clas_des (code) values ('A')", "", "Auncune sous section saisie",
     ui::Icon::Information, "Attention"},
    {"mnu_designation", "insert into clas_des (code) values ('A')|insert into s_Cla_Des (Code_Cla) values (1)", "", "",
     ui::Icon::None, ""},
    {"mnu_mobilier", "", "", "Initialisation des désignations inexistante", ui::Icon::Critical, "ATTENTION"},
    {"mnu_mobilier", "insert into designat (designation) values ('Table')", "", "", ui::Icon::None, ""},
    {"mnu_sortie_mobil", "insert into lignes (n_inscri, suppr) values (1, False)", "", "Aucun article à réformé",
     ui::Icon::Critical, "EL TARVEL"},
    {"mnu_sortie_mobil", "insert into lignes (n_inscri, suppr) values (1, True)", "", "", ui::Icon::None, ""},
    {"mnu_BC", "", "", "Fichier 'Bcomm_00.mdb' absent", ui::Icon::Critical, "EL TARVEL"},
    {"mnu_BC2", "", "", "Fichier 'Bcomm_00.mdb' absent", ui::Icon::Critical, "EL TARVEL"},
    {"mnu_invent_salle", "insert into lignes (n_inscri, suppr) values (1, True)", "", " aucune lignes d'inventaire",
     ui::Icon::None, ""},
    {"mnu_invent_permanant", "", "", " aucune lignes d'inventaire", ui::Icon::None, ""},
    {"mnu_inv_section", "insert into lignes (n_inscri, suppr) values (1, True)", "", "Aucune ligne d'inventaire",
     ui::Icon::None, ""},
    {"mnu_inv_section", "insert into lignes (n_inscri, suppr) values (1, False)", "",
     "Initialisation des sections requise", ui::Icon::None, ""},
    {"mnu_inv_section", "insert into lignes (n_inscri, suppr) values (1, False)|insert into clas_des (code) values ('A')",
     "", "Initialisation des Sous-sections requise", ui::Icon::None, ""},
    {"mnu_produits_permanent", "insert into Famille (fam) values ('Papier')", "", "Auncune Famille de produit saisie",
     ui::Icon::Information, "Attention"},
    {"mnu_entree_produit", "insert into desi_per (desi) values ('Craie')", "", "Initialisation des produits inexistante",
     ui::Icon::Critical, "ATTENTION"},
    {"mnu_sorties_produits", "", "", "Initialisation des produits omise", ui::Icon::Critical, "ATTENTION"},
    {"mnu_fiche_stock", "", "", "Initialisation des produits inexistante", ui::Icon::Critical, "ATTENTION"},
    {"mnu_recap_periodique", "", "", "Initialisation des produits inexistante", ui::Icon::Critical, "ATTENTION"},
    {"mnu_recap_periodique", "", "insert into desi_per (desi) values ('Craie')", "", ui::Icon::None, ""},
    {"mnu_origine", "", "", "", ui::Icon::None, ""},
};

TEST_F(Guards, EachRefusalOnAnEmptyTable)
{
    for (const GuardCase& c : kGuards) {
        SCOPED_TRACE(std::string(c.entry) + " / " + c.rows + " / " + c.yearRows);
        // Only the main database receives lignes rows in this table, so only it is cleared.
        globals::Base_Principale.execute("Delete * from lignes");
        // Cleared on both databases, so no row left by the previous case can make a guard pass.
        for (const char* t : {"clas_des", "s_Cla_Des", "designat", "Famille", "desi_per"}) {
            globals::Base_Principale.execute(QStringLiteral("Delete * from ") + t);
            globals::Base_Exercice.execute(QStringLiteral("Delete * from ") + t);
        }
        // SkipEmptyParts turns an empty field into no statement at all, not into an empty one.
        for (const QString& s : QString::fromUtf8(c.rows).split('|', Qt::SkipEmptyParts))
            globals::Base_Principale.execute(s);
        for (const QString& s : QString::fromUtf8(c.yearRows).split('|', Qt::SkipEmptyParts))
            globals::Base_Exercice.execute(s);
        // An empty result means the entry may open; a value carries the text, icon and title of
        // the refusal.
        const shell::GuardResult r = shell::guardFor(QString::fromLatin1(c.entry));
        // An empty refusal string, tested by its first character, marks a case where the guard
        // must pass.
        if (!*c.refusal) {
            // On failure, prints the refusal that came back anyway.
            EXPECT_FALSE(r.has_value()) << (r ? r->text.toStdString() : "");
            continue;
        }
        // ASSERT keeps r from being read when it is empty, but it also ends the whole loop, so any
        // later cases go unchecked.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->text, QString::fromUtf8(c.refusal));
        EXPECT_EQ(r->icon, c.icon);
        EXPECT_EQ(r->title, QString::fromUtf8(c.title));
    }
}

TEST_F(Guards, PurchasingNeedsOnlyItsTemplate)
{
    // The name is all capitals while the refusal names 'Bcomm_00.mdb', so the guard must find the
    // file whatever case its name has.
    QFile::copy(path("invent.mdb"), path("BCOMM_00.MDB"));  // any case of the name
    EXPECT_FALSE(shell::guardFor("mnu_BC").has_value());
    EXPECT_FALSE(shell::guardFor("mnu_BC2").has_value());
}

TEST_F(Guards, ClosedYearlyDatabaseIsNamedAndNoStatementRuns)
{
    // Only the handle is closed; the file stays on disk, so the refusal can still name it.
    globals::Base_Exercice.close();
    for (const char* entry : {"mnu_entree_produit", "mnu_sorties_produits", "mnu_fiche_stock", "mnu_recap_periodique",
                              "mnu_produits_permanent", "mnu_famille", "PFournisseurs", "mnu_cloture"}) {
        SCOPED_TRACE(entry);
        const shell::GuardResult r = shell::guardFor(entry);
        ASSERT_TRUE(r.has_value());
        // The refusal names the yearly file by the path stored in Chemin_Base_Exercice.
        EXPECT_TRUE(r->text.contains("Perm2024.MDB"));
        EXPECT_EQ(r->icon, ui::Icon::Critical);
    }
    // Repair, archive, another year and purchasing stay usable.
    for (const char* entry : {"mnu_mecano", "Arch_1", "Arch_2", "mnuvoir", "mnu_fournisseurs"})
        EXPECT_FALSE(shell::guardFor(entry).has_value()) << entry;
}

TEST_F(Guards, HandlerShowsTheRefusalAndOpensNothing)
{
    int shown = 0;
    // Windows are found by name; the callback counts how often "lignes" is shown.
    shell::registerWindow("lignes", [&] { ++shown; });
    shell::MenuActions actions;
    // designat is empty here, so the guard refuses before any window opens.
    actions.handle("mnu_mobilier");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(messages->last().text, "Initialisation des désignations inexistante");
    globals::Base_Principale.execute("insert into designat (designation) values ('Chaise')");
    actions.handle("mnu_mobilier");
    EXPECT_EQ(shown, 1);
    // The callback captures a local by reference, so it is cleared before that local goes out of
    // scope.
    shell::registerWindow("lignes", {});
}

// An entry opens its window once its feature has landed; until then it does nothing, even with
// a window of that name registered. The table states which have landed.
TEST_F(Guards, EntriesOfLaterFeaturesAreInert)
{
    // One designation lets mnu_mobilier pass its guard, so its count depends only on whether its
    // window is wired.
    globals::Base_Principale.execute("insert into designat (designation) values ('Chaise')");
    const struct {
        const char* entry;
        const char* window;
        // 0 marks an entry that opens nothing; for mnu_fiche_stock the yearly file also holds no
        // product here, so its guard would refuse as well.
        int shown;
    } cases[] = {{"mnu_mobilier", "lignes", 1},           {"mnu_etats", "Etats", 1},
                 {"PFournisseurs", "Fournisseurs_Perm", 1}, {"mnu_fiche_stock", "fich_stock", 0},
                 {"mnu_origine", "Origine", 1}};
    for (const auto& c : cases) {
        int shown = 0;
        // Registered and cleared on each pass, because the callback refers to this pass's counter.
        shell::registerWindow(c.window, [&] { ++shown; });
        shell::MenuActions actions;
        actions.run(c.entry);
        EXPECT_EQ(shown, c.shown) << c.entry;
        shell::registerWindow(c.window, {});
    }
}

// The entries and exits of consumables: their menu entries and icons 8 and 9 open them once
// the yearly file holds a product; the stock, journal and fiscal-year entries are available.
TEST_F(Guards, EntriesAndExitsOfConsumablesOpen)
{
    int entries = 0, exits = 0;
    shell::registerWindow("perma", [&] { ++entries; });
    shell::registerWindow("sort_perma", [&] { ++exits; });
    shell::MenuActions actions;
    // No product in the yearly file yet, so the exit window stays closed and the refusal is shown.
    actions.run("mnu_sorties_produits");
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(messages->last().text, "Initialisation des produits omise");
    // The product goes into the yearly database; a row in the main database would not satisfy
    // these guards.
    globals::Base_Exercice.execute("insert into desi_per (desi) values ('Craie')");
    actions.run("mnu_entree_produit");
    // Icons 8 and 9 open the same windows as the two menu entries, so each count reaches 2: one
    // from the menu and one from the icon.
    actions.runIcon(8);
    actions.run("mnu_sorties_produits");
    actions.runIcon(9);
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(shell::iconAvailable(8));
    EXPECT_TRUE(shell::iconAvailable(9));
    for (const char* ready : {"mnu_fiche_stock", "mnu_recap_periodique", "mnu_cloture", "mnu_annuleclotore", "mnuvoir"})
        EXPECT_TRUE(shell::entryAvailable(ready)) << ready;
    shell::registerWindow("perma", {});
    shell::registerWindow("sort_perma", {});
}

// ---- the level-2 prompt

struct Level2Case {
    const char* name;
    const char* password2;  // "" when none is set
    bool alternative;
    // Answers given in turn to one prompt; when the list is exhausted the prompt counts as
    // cancelled.
    QStringList entries;    // typed in turn; running out is a cancel
    bool proceeds;
    // How often each protected handler opens the prompt; all the tries of one case happen within
    // that one prompt.
    int prompts;
};

class Level2 : public ShellTest, public ::testing::WithParamInterface<Level2Case> {};

// " cle2 " and "CLE2" both match "Cle2", so blanks around the answer and letter case do not
// matter. Four wrong tries refuse the operation. With no level-2 password, or with alternative
// settings, nothing is asked and the operation goes ahead.
const Level2Case kLevel2[] = {
    {"EmptyNothingAsked", "", false, {}, true, 0},
    {"Answered", "Cle2", false, {" cle2 "}, true, 1},
    {"AnsweredAtFourthTry", "Cle2", false, {"a", "b", "c", "CLE2"}, true, 1},
    {"Cancelled", "Cle2", false, {}, false, 1},
    {"WrongFourTimes", "Cle2", false, {"a", "b", "c", "d"}, false, 1},
    {"AlternativeSettingsNotAsked", "Cle2", true, {}, true, 0},
};

TEST_P(Level2, ThroughImportAndRepairHandlers)
{
    const Level2Case& c = GetParam();
    Delivery d;
    d.password2 = QString::fromLatin1(c.password2);
    d.alternative = c.alternative;
    // Writes the settings the case describes, including its level-2 password.
    deliver(d);
    // With alternative settings there is no settings path, and the prompt is then skipped.
    globals::Chemin_Cfg = c.alternative ? QString() : common::settingsPath();
    // Record 2 of the settings file is loaded, the one these handlers read before asking.
    globals::Bloc_Cfg[2] = common::readCfgRecord(path("trvl_crp.CFG"), 2);
    // Mode_Dialogue must already be 2 when the prompt opens, and the level asked must be 2.
    shell::setLevelPrompt([this, c](int level) {
        EXPECT_EQ(level, 2);
        EXPECT_EQ(globals::Mode_Dialogue, 2);
        return scripted(level, c.entries);
    });

    // Stand-in windows record the mode they were shown with; the warning confirms.
    QList<int> warned, archive, repair;
    // The warning window records the mode it opened with, then sets 1 to stand for the user
    // confirming.
    shell::registerWindow("F_ecrase", [&] { warned << globals::Mode_Dialogue; globals::Mode_Dialogue = 1; });
    shell::registerWindow("F_Arch33", [&] { archive << globals::Mode_Dialogue; });
    shell::registerWindow("Mecano2", [&] { repair << 1; });
    // A value no handler sets, so a handler that gives up can be seen to leave the mode alone.
    globals::Mode_Dialogue = 7;  // what an earlier window left

    shell::MenuActions actions;
    actions.handle("Arch_2");
    if (c.proceeds) {
        // The warning opens with mode 0, and the archive window sees the 1 the warning left.
        EXPECT_EQ(warned, QList<int>{0});
        EXPECT_EQ(archive, QList<int>{1});
    } else {
        EXPECT_TRUE(warned.isEmpty());
        EXPECT_TRUE(archive.isEmpty());
        EXPECT_EQ(globals::Mode_Dialogue, 7);  // nothing set for the next window
    }
    actions.handle("mnu_mecano");
    EXPECT_EQ(repair.size(), c.proceeds ? 1 : 0);
    // Two handlers, each prompting c.prompts times: "Answered" expects 2 prompts and
    // "EmptyNothingAsked" expects 0.
    EXPECT_EQ(prompts, 2 * c.prompts);
    if (QString(c.name) == "WrongFourTimes") {
        EXPECT_TRUE(hasMessage("opération refusée"));
    }
    if (QString(c.name) == "Cancelled") {
        // A cancelled prompt shows no message at all.
        EXPECT_EQ(messages->count(), 0);
    }

    for (const char* w : {"F_ecrase", "F_Arch33", "Mecano2"})
        shell::registerWindow(w, {});
}

// Each instance is named after its case, as in
// Inventory/Level2.ThroughImportAndRepairHandlers/Cancelled.
INSTANTIATE_TEST_SUITE_P(Inventory, Level2, ::testing::ValuesIn(kLevel2),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Guards, YearClosingAsksLevel2BeforeItsQuestion)
{
    Delivery d;
    d.password2 = "Cle2";
    d.templateDb = false;
    d.workgroup = false;
    deliver(d);
    globals::Chemin_Cfg = common::settingsPath();
    globals::Bloc_Cfg[2] = common::readCfgRecord(path("trvl_crp.CFG"), 2);
    globals::Langue_Courante = -1;
    // An empty answer list cancels the prompt.
    shell::setLevelPrompt([this](int level) { return scripted(level, {}); });  // cancelled
    int closings = 0;
    shell::registerWindow("Effectue_Cloture_Exercice_Perm", [&] { ++closings; });
    shell::MenuActions actions;
    actions.handle("mnu_cloture");
    // One prompt and no message: the prompt comes before the closing question, and cancelling it
    // stops the handler.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(messages->count(), 0);  // the closing question never came
    EXPECT_EQ(closings, 0);

    shell::setLevelPrompt([this](int level) { return scripted(level, {"cle2"}); });
    // The closing question is answered Yes.
    messages->script(ui::Answer::Yes);
    int recaptions = 0;
    // The handler calls bascule once after the closing window has run.
    actions.bascule = [&] { ++recaptions; };
    actions.handle("mnu_cloture");
    EXPECT_EQ(messages->last().text, "Confirmer clôture définitive de l'exercice 2024");
    EXPECT_EQ(messages->last().title, "***  EL TARVEL  ***");
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(recaptions, 1);
    shell::registerWindow("Effectue_Cloture_Exercice_Perm", {});
}

}  // namespace
