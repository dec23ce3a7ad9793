// The subscriber chooser's work: the search by contained parts of the names and the choice
// handed back under Choix_Modal.
#include "test_loans_fixture.h"

#include "library/loans/subscriber_chooser.h"

using lib::SubscriberChooser;

// Four subscribers: two plain ones, one whose card and surname hold a quote, and one removed
// subscriber that must never be listed.
class SubscriberChooserTest : public LoansTest {
protected:
    void SetUp() override
    {
        LoansTest::SetUp();
        addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Karim", .naissance = QDate(2008, 4, 9)});
        addSubscriber({.carte = "E2", .nom = "AMRANI", .prenom = "Lina"});
        addSubscriber({.carte = "X'1", .nom = "O'HARA", .prenom = "Ann"});
        addSubscriber({.carte = "R1", .nom = "DUPONT", .prenom = "Ali", .suppr = true});
    }
    // The cards are sorted, so the comparisons do not depend on the order of the list.
    static QStringList cards(const SubscriberChooser& c)
    {
        QStringList out;
        for (const lib::SubscriberRow& r : c.rows())
            out << r.carte;
        out.sort();
        return out;
    }
};

TEST_F(SubscriberChooserTest, OpensOnEverySubscriberNotRemoved)
{
    SubscriberChooser c;
    c.load();
    EXPECT_EQ(cards(c), (QStringList{"E1", "E2", "X'1"}));
    // Birth dates show as dd/MM/yyyy, and are empty where none was given.
    for (const lib::SubscriberRow& r : c.rows())
        EXPECT_EQ(r.naissance, r.carte == "E1" ? "09/04/2008" : "");
    // Choosing at once takes the first listed subscriber.
    ASSERT_TRUE(c.choose());
    // Choosing hands the card back in Carte_Choisie and sets Choix_Recherche to 1.
    EXPECT_EQ(globals::Carte_Choisie, c.rows().front().carte);
    EXPECT_EQ(globals::Choix_Recherche, 1);
}

namespace {

// The parts typed for the surname and the first name, with the cards expected; no cards means no
// match.
struct PartsCase {
    const char* name;
    const char* nom;
    const char* prenom;
    std::vector<const char*> cards;
};

class SubscriberChooserParts : public SubscriberChooserTest, public ::testing::WithParamInterface<PartsCase> {};

}  // namespace

TEST_P(SubscriberChooserParts, ListsThoseWhoseNamesContainTheParts)
{
    const PartsCase& p = GetParam();
    SubscriberChooser c;
    c.load();
    const bool found = c.search(QString::fromUtf8(p.nom), QString::fromUtf8(p.prenom));
    QStringList expected;
    for (const char* card : p.cards)
        expected << QString::fromLatin1(card);
    EXPECT_EQ(found, !expected.isEmpty());
    if (expected.isEmpty()) {
        // With no match, search returns false and leaves one blank row whose card is empty.
        ASSERT_EQ(c.rows().size(), 1u);
        EXPECT_EQ(c.rows().front().carte, "");
    } else {
        EXPECT_EQ(cards(c), expected);
    }
    // A search shows no message, whether it matches or not.
    EXPECT_EQ(messages->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubscriberChooserParts,
    ::testing::Values(PartsCase{"SurnamePartAnywhere", "ra", "", {"E2", "X'1"}},
                      PartsCase{"BothParts", "a", "in", {"E2"}},
                      PartsCase{"FirstNameAlone", " ", "KAR", {"E1"}},
                      PartsCase{"Quote", "o'h", "", {"X'1"}},
                      PartsCase{"RemovedNeverListed", "DUPONT", "", {}},
                      PartsCase{"StarIsNoWildcard", "B*I", "", {}},
                      PartsCase{"QuestionMarkIsNoWildcard", "BEN?LI", "", {}},
                      PartsCase{"PercentIsNoWildcard", "B%", "", {}}),
    [](const ::testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

TEST_F(SubscriberChooserTest, NeverTheHeadingNorARowOutsideTheList)
{
    // With every subscriber removed, the list holds only the blank row.
    exec(QStringLiteral("update abonne set suppr = True"));
    SubscriberChooser c;
    c.load();
    globals::Carte_Choisie = QStringLiteral("E7");
    globals::Choix_Recherche = 0;
    // Nothing listed since the window opened: the remembered row is the heading.
    EXPECT_EQ(c.remembered(), 0);
    // choose refuses the heading and leaves both globals as they were.
    EXPECT_FALSE(c.choose());
    EXPECT_EQ(globals::Carte_Choisie, "E7");
    EXPECT_EQ(globals::Choix_Recherche, 0);
    // The blank row, once clicked, hands back an empty card.
    c.click(1);
    ASSERT_TRUE(c.choose());
    EXPECT_EQ(globals::Carte_Choisie, "");
    EXPECT_EQ(globals::Choix_Recherche, 1);
}

TEST_F(SubscriberChooserTest, ARowOfAnEarlierListIsNotChosen)
{
    SubscriberChooser c;
    c.load();
    // Row 3 is remembered from the full list, and after a search with no match that row no longer
    // exists.
    c.click(3);
    EXPECT_FALSE(c.search(QStringLiteral("ZZ"), QString()));
    EXPECT_EQ(c.remembered(), 3);
    globals::Carte_Choisie = QStringLiteral("E7");
    // choose refuses a remembered row outside the current list, so the card stays E7.
    EXPECT_FALSE(c.choose());
    EXPECT_EQ(globals::Carte_Choisie, "E7");
}

TEST_F(SubscriberChooserTest, CancellingLeavesTheCardAsItWas)
{
    SubscriberChooser c;
    c.load();
    globals::Carte_Choisie = QStringLiteral("E7");
    // Cancelling sets Choix_Recherche to -1 and does not touch the card.
    c.cancel();
    EXPECT_EQ(globals::Choix_Recherche, -1);
    EXPECT_EQ(globals::Carte_Choisie, "E7");
}
