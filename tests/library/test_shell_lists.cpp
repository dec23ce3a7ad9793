// The list editor F_2 on each of its four lists, the classes window and the class numbering,
// and the class initialisation.
#include "test_shell_fixture.h"

#include "library/lists/classes.h"
#include "library/lists/class_init.h"
#include "library/lists/list_editor.h"

#include <QComboBox>
#include <QLabel>

using shelltest::ShellTest;

namespace {

struct ListKind {
    int16_t genre;
    const char* table;
    const char* titre;
};

class ListEditor : public ShellTest, public ::testing::WithParamInterface<ListKind> {
protected:
    std::unique_ptr<lib::F_2> open()
    {
        globals::Mode_Dialogue = GetParam().genre;
        return std::make_unique<lib::F_2>();
    }
    QVariantList names()
    {
        return values(QStringLiteral("select * from %1 order by Num").arg(QString::fromLatin1(GetParam().table)));
    }
    static void type(lib::F_2& w, const QString& fr, const QString& ar)
    {
        w.texte(0)->setText(fr);
        w.texte(1)->setText(ar);
        w.cmdValider();
    }
};

TEST_P(ListEditor, EmptyListOpensOnANewEntryAndHandsBackWhatWasAdded)
{
    started();
    auto w = open();
    EXPECT_EQ(w->findChild<ui::Panel3D*>(QStringLiteral("SSPanel1"))->caption(),
              QString::fromUtf8(GetParam().titre));
    EXPECT_TRUE(w->enSaisie());
    type(*w, QStringLiteral("  Zola "), QStringLiteral("زولا"));
    EXPECT_FALSE(w->enSaisie());
    w->cmdNouveau();
    type(*w, QStringLiteral("Balzac"), QStringLiteral("بلزاك"));
    ASSERT_EQ(w->nombreLignes(), 2);
    EXPECT_EQ(w->grid()->text(1, 0), QStringLiteral("Balzac"));
    EXPECT_EQ(w->grid()->text(0, 0), QStringLiteral("Zola"));  // stored trimmed
    const QVariantList nums = values(QStringLiteral("select Num from %1 where %1 = 'Balzac'")
                                         .arg(QString::fromLatin1(GetParam().table)));
    w->cmdQuitter();
    EXPECT_EQ(globals::Texte_Temp_2, nums.value(0).toString());
}

TEST_P(ListEditor, RefusesAMissingNameAndTheLastEntry)
{
    started();
    auto w = open();
    ui::MessageInterceptor box;
    type(*w, QStringLiteral("Seul"), QStringLiteral(" "));
    EXPECT_EQ(box.last().text, QStringLiteral("Dénomination omise"));
    EXPECT_EQ(box.last().title, QStringLiteral("ATTENTION"));
    EXPECT_TRUE(w->enSaisie());
    w->texte(1)->setText(QStringLiteral("وحيد"));
    w->cmdValider();
    w->cmdSupprimer();
    EXPECT_EQ(box.last().text, QStringLiteral("Suppression non autorisée"));
    EXPECT_EQ(w->nombreLignes(), 1);
}

TEST_P(ListEditor, ModifiesTheClickedEntryAndDeletesAfterConfirmation)
{
    started();
    const QString t = QString::fromLatin1(GetParam().table);
    for (const char* n : {"Alpha", "Beta", "Gamma"})
        exec(QStringLiteral("insert into %1 values (null, ?, ?)").arg(t),
             {QString::fromLatin1(n), QStringLiteral("ع")});
    auto w = open();
    EXPECT_FALSE(w->enSaisie());
    w->clickGrid(1);
    w->cmdModifier();
    EXPECT_EQ(w->texte(0)->text(), QStringLiteral("Beta"));
    w->texte(0)->setText(QStringLiteral("Bêta"));
    w->cmdValider();
    EXPECT_EQ(values(QStringLiteral("select %1 from %1 order by Num").arg(t)),
              (QVariantList{QStringLiteral("Alpha"), QStringLiteral("Bêta"), QStringLiteral("Gamma")}));
    ui::MessageInterceptor box({ui::Answer::No, ui::Answer::Yes});
    w->clickGrid(2);
    w->cmdSupprimer();  // No
    EXPECT_EQ(box.last().text, QStringLiteral("Confirmer suppression de la ligne N°  3"));
    EXPECT_EQ(w->nombreLignes(), 3);
    w->cmdSupprimer();  // Yes
    EXPECT_EQ(box.last().text, QStringLiteral("Suppression réussie"));
    EXPECT_EQ(w->nombreLignes(), 2);
    w->cmdQuitter();  // after a deletion: the first row
    EXPECT_EQ(globals::Texte_Temp_2,
              values(QStringLiteral("select Num from %1 where %1 = 'Alpha'").arg(t)).value(0).toString());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListEditor,
                         ::testing::Values(ListKind{0, "Editeurs", "Editeurs"},
                                           ListKind{1, "Collections", "Collections"},
                                           ListKind{2, "Themes", "Themes"},
                                           ListKind{3, "Auteurs", "Auteurs"}),
                         [](const auto& info) { return std::string(info.param.table); });

// ---- class numbers

struct NumberCase {
    const char* name;
    QList<int> classes, subscribers, loans;
    int expected;
};

class ClassNumbers : public ShellTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ClassNumbers, NewClassTakesANumberAboveEveryNumberInUse)
{
    started();
    for (int n : GetParam().classes)
        exec(QStringLiteral("insert into Classes (Num, Classe) values (?, 'c')"), {n});
    for (int n : GetParam().subscribers)
        exec(QStringLiteral("insert into abonne (carte, nom, num_classe) values (?, 'x', ?)"),
             {QString::number(n), n});
    for (int n : GetParam().loans)
        exec(QStringLiteral("insert into pret (carte, cote, Num_Classe) values ('1', 'A', ?)"), {n});
    EXPECT_EQ(lib::Prochain_Num_Classe(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassNumbers,
    ::testing::Values(NumberCase{"NoClassYet", {}, {}, {}, 1}, NumberCase{"AfterTheClasses", {1, 2, 3}, {}, {}, 4},
                      NumberCase{"AfterASubscribersClass", {1, 2}, {5}, {}, 6},
                      NumberCase{"AfterALoansClass", {1}, {-1}, {9}, 10},
                      NumberCase{"AfterTheHighestOfAll", {7}, {3}, {4}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

class ClassesWindow : public ShellTest {
protected:
    static void add(lib::F_Classe& w, const QString& name, int cycle, const QString& year)
    {
        w.cmdNouveau();
        w.texte(0)->setText(name);
        w.cycle()->setCurrentIndex(cycle);
        w.texte(1)->setText(year);
        w.cmdValider();
    }
};

TEST_F(ClassesWindow, DeletedClassNumberIsNotReusedWhileASubscriberHoldsIt)
{
    started();
    lib::F_Classe w;
    EXPECT_TRUE(w.enSaisie());  // empty table
    w.texte(0)->setText(QStringLiteral("1 AS 1"));
    w.cycle()->setCurrentIndex(2);
    w.texte(1)->setText(QStringLiteral("1"));
    w.cmdValider();
    add(w, QStringLiteral("1 AS 2"), 2, QStringLiteral("1"));
    EXPECT_EQ(values(QStringLiteral("select Num from Classes order by Num")), (QVariantList{1, 2}));
    exec(QStringLiteral("insert into abonne (carte, nom, num_classe) values ('7', 'Amine', 2)"));
    {
        ui::MessageInterceptor box({ui::Answer::Yes});
        w.clickGrid(1);
        w.cmdSupprimer();
    }
    add(w, QStringLiteral("2 AS 1"), 2, QStringLiteral("2"));
    EXPECT_EQ(values(QStringLiteral("select Num from Classes order by Num")), (QVariantList{1, 3}));
    EXPECT_EQ(values(QStringLiteral("select num_classe from abonne")), QVariantList{2});
}

struct ClassInput {
    const char* name;
    const char* year;
    const char* message;
};

class ClassesRefusal : public ClassesWindow, public ::testing::WithParamInterface<ClassInput> {};

TEST_P(ClassesRefusal, RefusesBeforeWriting)
{
    started();
    lib::F_Classe w;
    ui::MessageInterceptor box;
    w.texte(0)->setText(QString::fromUtf8(GetParam().name));
    w.texte(1)->setText(QString::fromUtf8(GetParam().year));
    w.cmdValider();
    EXPECT_EQ(box.last().text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(box.last().title, QStringLiteral("ATTENTION"));
    EXPECT_TRUE(w.enSaisie());
    EXPECT_TRUE(values(QStringLiteral("select Num from Classes")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, ClassesRefusal,
                         ::testing::Values(ClassInput{"", "1", "Dénomination omise"},
                                           ClassInput{"3 AM 1", "  ", "Dénomination omise"},
                                           ClassInput{"   ", "2", "Dénomination omise"}),
                         [](const auto& info) {
                             return std::string(info.index == 0   ? "NoName"
                                                : info.index == 1 ? "BlankYear"
                                                                  : "BlankName");
                         });

TEST_F(ClassesWindow, MovesReachTheTableOnlyAtQuit)
{
    started();
    for (int i = 1; i <= 3; ++i)
        exec(QStringLiteral("insert into Classes values (?, ?, 1, ?, ?)"),
             {i, QStringLiteral("%1 AM").arg(i), i, i});
    lib::F_Classe w;
    EXPECT_EQ(w.grid()->text(0, 1), QStringLiteral(" 1 AM"));
    const int beeps = os::beepCount();
    w.cmdMonter();  // row 0: nothing but a beep
    EXPECT_EQ(os::beepCount(), beeps + 1);
    w.cmdDescendre();
    EXPECT_EQ(w.grid()->text(1, 1), QStringLiteral(" 1 AM"));
    EXPECT_EQ(w.ligneChoisie(), 1);
    EXPECT_EQ(values(QStringLiteral("select Ordre from Classes order by Num")), (QVariantList{1, 2, 3}));
    w.cmdQuitter();
    EXPECT_EQ(values(QStringLiteral("select Ordre from Classes order by Num")), (QVariantList{1, 0, 2}));
}

TEST_F(ClassesWindow, UnchangedModificationWritesNothingAndGridShowsCycleNames)
{
    started();
    exec(QStringLiteral("insert into Classes values (4, 'Terminale', 3, 3, 0)"));
    lib::F_Classe w;
    EXPECT_EQ(w.grid()->text(0, 2), QStringLiteral("Spérieur"));
    w.cmdModifier();
    EXPECT_EQ(w.cycle()->currentIndex(), 3);
    w.cmdValider();
    EXPECT_FALSE(w.enSaisie());
    EXPECT_EQ(values(QStringLiteral("select Classe from Classes")), QVariantList{QStringLiteral("Terminale")});
}

// ---- class initialisation

TEST_F(ShellTest, InitialisationNumbersFromTheHighestLevelWithOrderEqualToNum)
{
    started();
    exec(QStringLiteral("insert into Classes values (40, 'ancienne', 0, 1, 0)"));
    ui::MessageInterceptor box;
    ASSERT_TRUE(lib::Construit_Classes(0, {0, 1, 0, 0, 0, 2}));
    EXPECT_EQ(box.last().text, QStringLiteral("Initialisation effectuée avec succès"));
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
    EXPECT_FALSE(lib::Construit_Classes(2, {0, 1, 1, 1}));
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.startsWith(QStringLiteral("Erreur N°  ")));
    EXPECT_EQ(box.last().title, QStringLiteral("DIVAREDAD"));
    EXPECT_EQ(values(QStringLiteral("select Classe from Classes")), QVariantList{QStringLiteral("anc")});
}

TEST_F(ShellTest, InitialisationWindowAsksBeforeRenumberingClassesInUse)
{
    started();
    exec(QStringLiteral("insert into Classes values (1, 'ancienne', 2, 1, 1)"));
    exec(QStringLiteral("insert into pret (carte, cote, Num_Classe) values ('1', 'A', 1)"));
    lib::F_Init w;
    ui::MessageInterceptor box({ui::Answer::No});
    w.cmdOk();
    EXPECT_EQ(box.last().text, QStringLiteral("Type d'enseignement à préciser"));
    w.choisir(1);
    w.cmdOk();
    EXPECT_TRUE(w.cadreVisible(1));
    w.cmdConstruire();
    EXPECT_EQ(box.last().text, QStringLiteral("Nombre de classes indispensable"));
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
    EXPECT_EQ(values(QStringLiteral("select Classe from Classes order by Num")),
              (QVariantList{QStringLiteral("4 ème AM 1"), QStringLiteral("4 ème AM 2"),
                            QStringLiteral("1 ère AM 1")}));
}

}  // namespace
