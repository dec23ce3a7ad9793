// The book chooser under Choix_Modal: the caller's statement with its bound values, the choice
// and the cancellation, nothing handed back without a candidate, and the chooser's own search.
#include "test_books_fixture.h"

#include "library/books/book_chooser.h"
#include "library/books/book_chooser_window.h"

#include <QCheckBox>

using lib::BookChooser;

// The titles get inventory numbers 30, 4 and 100, so ordering on n_inscri gives C1, H1, B1.
class ChooserTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        addTitle(QStringLiteral("H1"), QStringLiteral("Les Misérables"), hugo, roman, 30);
        addTitle(QStringLiteral("C1"), QStringLiteral("La Peste"), camus, -1, 4);
        addTitle(QStringLiteral("B1"), QStringLiteral("L'homme qui rit"), balzac, histoire, 100);
        // "AVANT" is a marker value. Any write to Cote_Choisie replaces it, so tests can check
        // that nothing was handed back.
        globals::Cote_Choisie = QStringLiteral("AVANT");
        globals::Choix_Recherche = 0;
    }
    // The chooser takes its statement and bound values from these globals, the way a calling
    // screen leaves them.
    static void handOver(const char* sql, QVariantList values)
    {
        globals::Texte_Temp_1 = QString::fromUtf8(sql);
        globals::Valeurs_Temp_1 = std::move(values);
    }
    // Collects the call numbers of the listed rows in display order.
    static QStringList cotes(const BookChooser& c)
    {
        QStringList out;
        for (const lib::ChooserRow& r : c.rows())
            out << r.cote;
        return out;
    }
};

TEST_F(ChooserTest, ListsTheCallersCandidatesWithTheirBoundValues)
{
    // A typed text with a quote and a star, bound as the loan screen binds it.
    handOver("select * from livre where suppr = False and titre like ? order by n_inscri",
             {u'*' + db::likeLiteral(QStringLiteral("L'h")) + u'*'});
    BookChooser c;
    c.load();
    EXPECT_EQ(cotes(c), (QStringList{"B1"}));
    handOver("select * from livre where suppr = False order by n_inscri", {});
    // Calling load again reruns the statement with the new hand-over.
    c.load();
    // Compared as text, "100" < "30" < "4" would put B1 first. Numeric order 4, 30, 100 gives C1,
    // H1, B1.
    EXPECT_EQ(cotes(c), (QStringList{"C1", "H1", "B1"}));  // by number, not as text
    ASSERT_EQ(c.rows().size(), 3u);
    EXPECT_EQ(c.rows()[0].titre, " La Peste");
    EXPECT_EQ(c.rows()[0].auteur, " Camus");
    EXPECT_EQ(c.rows()[0].theme, " ");  // no theme
    EXPECT_EQ(c.rows()[2].auteur, " Balzac");  // the first author of the list is named too
    EXPECT_EQ(c.rows()[2].theme, " Histoire");
    // Loading reads Texte_Temp_1 without clearing it.
    EXPECT_EQ(globals::Texte_Temp_1, "select * from livre where suppr = False order by n_inscri");
}

TEST_F(ChooserTest, AChoiceHandsBackTheTrimmedCallNumberACancellationNothing)
{
    // Spaces around the call number let the test see that a choice trims it.
    exec(QStringLiteral("update livre set cote = ' H1 ' where cote = 'H1'"));
    // "*H1*" matches the padded " H1 ".
    handOver("select * from livre where cote like ?", {QStringLiteral("*H1*")});
    BookChooser c;
    c.load();
    // Cancelling sets Choix_Recherche to -1 and does not touch Cote_Choisie.
    c.cancel();
    EXPECT_EQ(globals::Choix_Recherche, -1);
    EXPECT_EQ(globals::Cote_Choisie, "AVANT");
    // Choosing row 0 sets Choix_Recherche to 1 and hands back "H1" without its padding.
    EXPECT_TRUE(c.choose(0));
    EXPECT_EQ(globals::Choix_Recherche, 1);
    EXPECT_EQ(globals::Cote_Choisie, "H1");
}

TEST_F(ChooserTest, WithoutACandidateTheChoiceDoesNothing)
{
    handOver("select * from livre where cote = ?", {QStringLiteral("none")});
    BookChooser c;
    c.load();
    EXPECT_TRUE(c.rows().empty());
    // Starting from -1 means a stray write of 1 would show up.
    globals::Choix_Recherche = -1;
    EXPECT_FALSE(c.choose(0));
    EXPECT_EQ(globals::Choix_Recherche, -1);
    EXPECT_EQ(globals::Cote_Choisie, "AVANT");
    // An empty call number is no choice either.
    exec(QStringLiteral("update livre set cote = '' where cote = 'C1'"));
    // This statement yields only La Peste, whose call number is now blank.
    handOver("select * from livre where Titre = ?", {QStringLiteral("La Peste")});
    c.load();
    ASSERT_EQ(c.rows().size(), 1u);
    EXPECT_FALSE(c.choose(0));
    EXPECT_EQ(globals::Cote_Choisie, "AVANT");
}

TEST_F(ChooserTest, AStatementTheEngineRefusesIsReported)
{
    // There are two placeholders but only one bound value. The engine refuses the statement, no
    // rows are listed, and exactly one error message is shown.
    handOver("select * from livre where cote = ? and titre = ?", {QStringLiteral("H1")});
    BookChooser c;
    c.load();
    EXPECT_TRUE(c.rows().empty());
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.startsWith("Erreur N° "));
}

TEST_F(ChooserTest, ItsOwnSearchRunsOverEveryTitle)
{
    handOver("select * from livre where cote = ?", {QStringLiteral("H1")});
    BookChooser c;
    c.load();
    // The search ignores the caller's statement. It started from H1 alone, yet it finds B1 among
    // every title.
    EXPECT_TRUE(c.search(QStringLiteral("L'"), std::nullopt, std::nullopt));
    EXPECT_EQ(cotes(c), (QStringList{"B1"}));
    // Empty text with no author or theme lists every title, in inventory-number order.
    EXPECT_TRUE(c.search(QString(), std::nullopt, std::nullopt));
    EXPECT_EQ(cotes(c), (QStringList{"C1", "H1", "B1"}));
    EXPECT_TRUE(c.search(QString(), camus, std::nullopt));
    EXPECT_EQ(cotes(c), (QStringList{"C1"}));
    messages->clear();
    EXPECT_FALSE(c.search(QStringLiteral("?"), std::nullopt, std::nullopt));  // a typed "?" is no wildcard
    EXPECT_EQ(messages->last().text, "Aucun enregistrement ne correspond à ces critères");
    EXPECT_EQ(messages->last().title, "EL SORVANE");
    // A search that finds nothing keeps the previous list, C1 alone.
    EXPECT_EQ(cotes(c), (QStringList{"C1"}));
}

TEST_F(ChooserTest, TheWindowChoosesOnADoubleClickAndReplacesItsCandidates)
{
    handOver("select * from livre where suppr = False order by n_inscri", {});
    lib::rech_livre w;
    w.load();
    // Row 1 is H1 because the window lists in n_inscri order: 4, 30, 100.
    EXPECT_EQ(w.grid()->text(1, 0), "H1");
    // Opening the search panel hides button 1; validating the search shows it again.
    w.cmdAutreCritere();
    EXPECT_TRUE(w.searchPanel()->isVisibleTo(&w));
    EXPECT_FALSE(w.button(1)->isVisibleTo(&w));
    w.check(0)->setChecked(true);
    w.titleBox()->setText(QStringLiteral("homme"));
    w.check(0)->setChecked(false);  // hidden, yet it still restricts the search
    w.validateSearch();
    EXPECT_FALSE(w.searchPanel()->isVisibleTo(&w));
    EXPECT_TRUE(w.button(1)->isVisibleTo(&w));
    EXPECT_EQ(w.grid()->text(0, 0), "B1");
    // Emitting the grid's double-click signal for row 0 is enough to make the choice.
    emit w.grid()->rowDoubleClicked(0);
    EXPECT_EQ(globals::Choix_Recherche, 1);
    EXPECT_EQ(globals::Cote_Choisie, "B1");
}
