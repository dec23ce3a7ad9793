// The loan side of the subscriber file: the history with its count against the loan limit, the
// search of a title, Pret_Possible and the loan row, and the return.
#include "test_loans_fixture.h"

#include "library/loans/subscriber_file.h"

using lib::LoanDesk;
using lib::SubscriberFile;

// Four titles are set up: A1 with two copies, and B2, C3 and D4 with one copy each. There are
// three subscribers: E1, a pupil in class 2 "1AS"; P1, a teacher; and E2, a pupil in class 1.
class LendingTest : public LoansTest {
protected:
    void SetUp() override
    {
        LoansTest::SetUp();
        addTitle(QStringLiteral("A1"), QStringLiteral("Les Misérables"), 2, hugo, roman, 1);
        addTitle(QStringLiteral("B2"), QStringLiteral("Histoire de l'Algérie"), 1, camus, histoire, 0);
        addTitle(QStringLiteral("C3"), QStringLiteral("L'Étranger"), 1, camus, roman, 2);
        // D4 has no author and no theme (-1 for both) and takes the default language 1.
        addTitle(QStringLiteral("D4"), QStringLiteral("100% réussite"), 1);
        pupil = addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Karim", .classe = 2});
        teacher = addSubscriber({.carte = "P1", .nom = "HADDAD", .prenom = "Samia", .proffession = 1});
        addSubscriber({.carte = "E2", .nom = "AMRANI", .prenom = "Lina", .classe = 1});
    }
    std::unique_ptr<SubscriberFile> open(qint64 num)
    {
        // The subscriber number is handed to the file as text in Texte_Temp_2, so it must be set
        // before load.
        globals::Texte_Temp_2 = QString::number(num);
        auto f = std::make_unique<SubscriberFile>();
        // EXPECT is used here instead of ASSERT, because a googletest fatal assertion cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(f->load());
        return f;
    }
    // The title of a call number on tab "Prêt", as a search that finds it alone leaves it.
    static bool find(LoanDesk& d, const QString& cote)
    {
        // The criteria are reset. Then the title box (1) is ticked with an empty text, and the
        // call-number box (0) is ticked with the call number.
        d.criteria = {};
        d.criteria[1] = true;
        d.titreText.clear();
        d.criteria[0] = true;
        d.coteText = cote;
        // The chooser is used only if more than one title matches. It then picks this call number,
        // as a user choosing it in the list would.
        d.setChooser([cote] {
            globals::Cote_Choisie = cote;
            globals::Choix_Recherche = 1;
        });
        return d.Recherche_Livre();
    }
    // Each field is filled from one pret row by loans(), so the defaults here never show in a
    // result.
    struct Loan {
        QString carte, cote;
        QDate pret, due;
        QVariant theme;
        int langue = -1, sexe = -1, proffession = -1, classe = 0, niveau = -1, cycle = -1;
        bool restitution = true;
    };
    static std::vector<Loan> loans()
    {
        std::vector<Loan> out;
        // The rows are ordered by Num, so back() is always the loan written last.
        db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select * from pret order by Num"),
                                                                  db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out.push_back({rs.text("carte"), rs.text("cote"), rs.field("date_pret").toDate(),
                           rs.field("Date_rest").toDate(), rs.field("Num_Theme"), rs.field("Langue").toInt(),
                           rs.field("Sexe").toInt(), rs.field("proffession").toInt(), rs.field("Num_Classe").toInt(),
                           rs.field("Niveau").toInt(), rs.field("Cycle").toInt(), rs.field("restitution").toBool()});
        return out;
    }
    qint64 pupil = 0, teacher = 0;
};

// ---------------------------------------------------------------- the loan road

namespace {

struct RoadCase {
    const char* name;
    bool teacher;
    const char* cote;
    std::vector<std::tuple<const char*, const char*, bool>> before;  // card, call number, returned
    // pupilLimit is saved as the fourth loan condition before the case runs. The teacher limit
    // stays at 3, and the durations stay at 21 and 14 days.
    int pupilLimit;                                                  // Nbre_Livre_E
    const char* message;                                             // empty: lent
};

class LoanRoad : public LendingTest, public ::testing::WithParamInterface<RoadCase> {};

}  // namespace

TEST_P(LoanRoad, LendsWithinTheCopiesAndTheLimit)
{
    const RoadCase& c = GetParam();
    ASSERT_TRUE(lib::Enregistre_Conditions({21, 3, 14, c.pupilLimit}));
    // Earlier loans are dated 2 January 2025; those marked returned were returned on 5 January.
    for (const auto& [carte, cote, returned] : c.before)
        addLoan(QString::fromLatin1(carte), QString::fromLatin1(cote), QDate(2025, 1, 2),
                returned ? QVariant(QDate(2025, 1, 5)) : QVariant());
    const size_t before = loans().size();
    auto f = open(c.teacher ? teacher : pupil);
    LoanDesk& d = f->loans();
    // The search succeeds even when every copy is out, so any refusal tested here comes from
    // lend() and not from the search.
    ASSERT_TRUE(find(d, QString::fromLatin1(c.cote)));
    EXPECT_EQ(d.loanTitle().cote, QString::fromLatin1(c.cote));
    d.loanDate = QStringLiteral("10/01/2025");
    // The messages are cleared after the search, so the comparison sees only what lend() showed.
    messages->clear();

    const bool lent = d.lend();
    const QString expected = QString::fromUtf8(c.message);
    if (expected.isEmpty()) {
        ASSERT_TRUE(lent);
        EXPECT_EQ(texts(), QStringList{"Prêt validé"});
        EXPECT_EQ(messages->last().title, ui::programTitle());
        ASSERT_EQ(loans().size(), before + 1);
        const Loan l = loans().back();
        EXPECT_EQ(l.carte, c.teacher ? "P1" : "E1");
        EXPECT_EQ(l.cote, QString::fromLatin1(c.cote));
        EXPECT_EQ(l.pret, QDate(2025, 1, 10));
        // For a loan on 10 January, a teacher's due date is 31 January (21 days) and a pupil's is
        // 24 January (14 days).
        EXPECT_EQ(l.due, QDate(2025, 1, 10).addDays(c.teacher ? 21 : 14));
        EXPECT_FALSE(l.restitution);
        // The history shows it as an open loan.
        EXPECT_EQ(d.history().back().cote, QString::fromLatin1(c.cote));
        // An open loan has an empty restitution text in the history.
        EXPECT_EQ(d.history().back().restitution, "");
    } else {
        EXPECT_FALSE(lent);
        EXPECT_EQ(texts(), QStringList{expected});
        EXPECT_EQ(messages->last().icon, ui::Icon::None);
        EXPECT_EQ(loans().size(), before);
    }
}

// OneCopyLeftOfTwo lends because A1 has two copies. CopyBackAfterAReturn lends because a returned
// loan holds no copy. HeldByTheSubscriber refuses even though a copy remains. PupilAtHisLimit
// counts two open loans against a limit of 2. TeacherBelowHisLimit has the same two loans against
// a limit of 3. LimitOfNothing refuses with no loans at all. In the last case the loan of Z9, a
// call number with no title, is not counted, so one open loan is under the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoanRoad,
    ::testing::Values(
        RoadCase{"AvailableCopyToAPupil", false, "A1", {}, 2, ""},
        RoadCase{"AvailableCopyToATeacher", true, "A1", {}, 2, ""},
        RoadCase{"OneCopyLeftOfTwo", false, "A1", {{"E2", "A1", false}}, 2, ""},
        RoadCase{"EveryCopyOut", false, "B2", {{"E2", "B2", false}}, 2, "Livre non disponible actuellement"},
        RoadCase{"CopyBackAfterAReturn", false, "B2", {{"E2", "B2", true}}, 2, ""},
        RoadCase{"HeldByTheSubscriber", false, "A1", {{"E1", "A1", false}}, 2,
                 "Livre actuellement emprunté par cet abonné"},
        RoadCase{"BorrowedAndReturnedBefore", false, "A1", {{"E1", "A1", true}}, 2, ""},
        RoadCase{"PupilAtHisLimit", false, "A1", {{"E1", "B2", false}, {"E1", "C3", false}}, 2,
                 "Limite de prêts atteinte"},
        RoadCase{"TeacherBelowHisLimit", true, "A1", {{"P1", "B2", false}, {"P1", "C3", false}}, 2, ""},
        RoadCase{"LimitOfNothing", false, "A1", {}, 0, "Limite de prêts atteinte"},
        RoadCase{"LoanOfADeletedTitleNoLongerCounts", false, "A1", {{"E1", "B2", false}, {"E1", "Z9", false}}, 2,
                 ""}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

TEST_F(LendingTest, TheLoanRowCarriesWhatTheStatisticsRead)
{
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    ASSERT_TRUE(find(d, QStringLiteral("A1")));
    // 28 February 2024 plus 14 days is 13 March, because 2024 has a 29 February.
    d.loanDate = QStringLiteral("28/02/2024");
    ASSERT_TRUE(d.lend());
    Loan l = loans().back();
    EXPECT_EQ(l.due, QDate(2024, 3, 13));
    // The theme and language come from title A1. The class, niveau and cycle come from the pupil's
    // class 2: 2, 1 and 2.
    EXPECT_EQ(l.theme.toLongLong(), roman);
    EXPECT_EQ(l.langue, 1);
    EXPECT_EQ(l.sexe, 0);
    EXPECT_EQ(l.proffession, 0);
    EXPECT_EQ(l.classe, 2);
    EXPECT_EQ(l.niveau, 1);
    EXPECT_EQ(l.cycle, 2);

    // Status, sex and class on screen, saved or not; the loan length of the stored profession.
    f->entry.etudiant = false;
    f->entry.masculin = false;
    ASSERT_TRUE(find(d, QStringLiteral("C3")));
    ASSERT_TRUE(d.lend());
    l = loans().back();
    EXPECT_EQ(l.due, QDate(2024, 3, 13));
    EXPECT_EQ(l.sexe, 1);
    EXPECT_EQ(l.proffession, 1);
    EXPECT_EQ(l.classe, -1);
    EXPECT_EQ(l.niveau, 0);
    EXPECT_EQ(l.langue, 2);
}

TEST_F(LendingTest, APupilWithoutAClassLendsWithClassMinusOne)
{
    // A pupil with class -1 gets class -1, niveau 0 and cycle 0 on the loan row.
    exec(QStringLiteral("update abonne set num_classe = -1 where Num = ?"), {pupil});
    auto f = open(pupil);
    ASSERT_TRUE(find(f->loans(), QStringLiteral("D4")));
    f->loans().loanDate = QStringLiteral("10/01/2025");
    ASSERT_TRUE(f->loans().lend());
    const Loan l = loans().back();
    EXPECT_EQ(l.classe, -1);
    EXPECT_EQ(l.niveau, 0);
    EXPECT_EQ(l.cycle, 0);
    // A title without theme leaves the statistics' default.
    EXPECT_EQ(l.theme.toInt(), -1);
}

TEST_F(LendingTest, AnInvalidLoanDateIsRefused)
{
    auto f = open(pupil);
    ASSERT_TRUE(find(f->loans(), QStringLiteral("A1")));
    // The date 31/02/2025 does not exist, 10/01/25 has a two-digit year, and the empty text is not
    // a date. Each gives the same message, and no loan row is written.
    for (const char* date : {"31/02/2025", "10/01/25", ""}) {
        f->loans().loanDate = QString::fromLatin1(date);
        messages->clear();
        EXPECT_FALSE(f->loans().lend()) << date;
        EXPECT_EQ(texts(), QStringList{"Date Incorrecte"});
    }
    EXPECT_TRUE(loans().empty());
}

// ---------------------------------------------------------------- the history

TEST_F(LendingTest, TheHistoryListsTheLoansByDateWithTheirDuration)
{
    // The history leaves out E2's loan, because it belongs to another subscriber, and the Z9 loan,
    // because it has no title. The three remaining loans are listed by loan date: A1 on 2 January,
    // B2 on 20 January and C3 on 1 February.
    addLoan(QStringLiteral("E1"), QStringLiteral("C3"), QDate(2025, 2, 1));
    addLoan(QStringLiteral("E1"), QStringLiteral("A1"), QDate(2025, 1, 2), QDate(2025, 1, 5));
    addLoan(QStringLiteral("E1"), QStringLiteral("B2"), QDate(2025, 1, 20), QDate(2025, 1, 20));
    addLoan(QStringLiteral("E2"), QStringLiteral("D4"), QDate(2025, 1, 1));
    addLoan(QStringLiteral("E1"), QStringLiteral("Z9"), QDate(2025, 1, 1));  // no such title
    auto f = open(pupil);
    const auto& h = f->loans().history();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].cote, "A1");
    // The history cell is shown with a leading space before the title.
    EXPECT_EQ(h[0].titre, " Les Misérables");
    EXPECT_EQ(h[0].pret, "02/01/2025");
    EXPECT_EQ(h[0].restitution, "05/01/2025");
    // The duration is the return date minus the loan date in days: 5 − 2 = 3.
    EXPECT_EQ(h[0].duree, "3");
    EXPECT_EQ(h[1].cote, "B2");
    EXPECT_EQ(h[1].duree, "");  // returned on the day of the loan
    EXPECT_EQ(h[2].cote, "C3");
    EXPECT_EQ(h[2].restitution, "");
    EXPECT_EQ(h[2].duree, "");
    // Only C3 counts as open. The open Z9 loan has no title and is left out, so 1 is below the
    // limit of 2 and a new loan is allowed.
    EXPECT_EQ(f->loans().openLoans(), 1);
    EXPECT_EQ(f->loans().countOpenLoans(), 1);
    EXPECT_TRUE(f->loans().newLoanEnabled());
    // Row 0 is chosen: a returned loan gives no "Restitution".
    EXPECT_EQ(f->loans().selectedRow(), 0);
    EXPECT_FALSE(f->loans().returnEnabled());
    // Row 2 is the open C3 loan, so Restitution becomes available.
    f->loans().selectRow(2);
    EXPECT_TRUE(f->loans().returnEnabled());
}

TEST_F(LendingTest, NewLoanFollowsTheLimitEvenWithoutHistory)
{
    // With a limit of 1 and no loans, the history holds one blank row, nothing is selected, and 0
    // < 1 allows a new loan.
    ASSERT_TRUE(lib::Enregistre_Conditions({21, 3, 14, 1}));
    {
        auto f = open(pupil);
        EXPECT_EQ(f->loans().history().size(), 1u);  // the blank row
        EXPECT_TRUE(f->loans().newLoanEnabled());
        EXPECT_FALSE(f->loans().returnEnabled());
        EXPECT_EQ(f->loans().selectedRow(), -1);
    }
    // The first file is destroyed at the closing brace, before this one opens. A limit of 0
    // disables a new loan even when the history is empty.
    ASSERT_TRUE(lib::Enregistre_Conditions({21, 3, 14, 0}));
    auto f = open(pupil);
    EXPECT_FALSE(f->loans().newLoanEnabled());
}

TEST_F(LendingTest, AtTheLimitNewLoanIsDisabledUntilAReturn)
{
    // Two open loans reach the limit of 2.
    addLoan(QStringLiteral("E1"), QStringLiteral("A1"), QDate(2025, 1, 2));
    addLoan(QStringLiteral("E1"), QStringLiteral("B2"), QDate(2025, 1, 3));
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    EXPECT_FALSE(d.newLoanEnabled());
    // The history is in date order, so row 1 is the B2 loan of 3 January.
    d.selectRow(1);
    // Restitution fills the return panel with the chosen title's author and theme, and with the
    // given date as dd/MM/yyyy text.
    ASSERT_TRUE(d.Restitution(QDate(2025, 1, 9)));
    EXPECT_EQ(d.returnTitle().cote, "B2");
    EXPECT_EQ(d.returnTitle().auteur, "Camus");
    EXPECT_EQ(d.returnTitle().theme, "Histoire");
    EXPECT_EQ(d.returnDate, "09/01/2025");
    // giveBack reloads the history and re-evaluates the limit. It shows no message when it
    // succeeds.
    ASSERT_TRUE(d.giveBack());
    EXPECT_TRUE(d.newLoanEnabled());
    EXPECT_EQ(d.history()[1].restitution, "09/01/2025");
    EXPECT_EQ(d.history()[0].restitution, "");
    EXPECT_EQ(messages->count(), 0);
}

// ---------------------------------------------------------------- returns

TEST_F(LendingTest, AReturnNeedsACompleteDateNotBeforeTheLoan)
{
    addLoan(QStringLiteral("E1"), QStringLiteral("A1"), QDate(2025, 1, 10));
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    // With no explicit choice, Restitution works on the selected row 0, which is the only loan.
    ASSERT_TRUE(d.Restitution());
    // The three dates are a day before the loan, a three-digit year and a day 32. Each is refused,
    // and restitution stays False.
    for (const char* date : {"09/01/2025", "10/01/202", "32/01/2025"}) {
        d.returnDate = QString::fromLatin1(date);
        messages->clear();
        EXPECT_FALSE(d.giveBack()) << date;
        EXPECT_EQ(texts(), QStringList{"Date Incorrecte"});
        EXPECT_EQ(count(QStringLiteral("pret where restitution = True")), 0);
    }
    d.returnDate = QStringLiteral("10/01/2025");
    ASSERT_TRUE(d.giveBack());
    // A return on the day of the loan is accepted, and it fills date_rest_eff.
    EXPECT_EQ(field(QStringLiteral("select date_rest_eff from pret")).toDate(), QDate(2025, 1, 10));
    // The due date stays the due date.
    EXPECT_EQ(field(QStringLiteral("select Date_rest from pret")).toDate(), QDate(2025, 1, 24));
}

TEST_F(LendingTest, OfSeveralOpenLoansOfOneTitleTheEarliestIsClosed)
{
    addLoan(QStringLiteral("E1"), QStringLiteral("A1"), QDate(2025, 1, 12));
    addLoan(QStringLiteral("E1"), QStringLiteral("A1"), QDate(2025, 1, 3));
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    // Row 1 is the 12 January loan, because the history is in date order. The row closed is still
    // the 3 January loan, so the return is not tied to the date of the chosen row.
    d.selectRow(1);
    ASSERT_TRUE(d.Restitution());
    // Before the later loan, after the earlier one: the earliest is the one closed.
    d.returnDate = QStringLiteral("05/01/2025");
    ASSERT_TRUE(d.giveBack());
    EXPECT_EQ(field(QStringLiteral("select date_pret from pret where restitution = True")).toDate(), QDate(2025, 1, 3));
    EXPECT_EQ(count(QStringLiteral("pret where restitution = False")), 1);
}

TEST_F(LendingTest, TheReturnButtonNeedsARowOfAKnownTitle)
{
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    // When no row is selected, Restitution refuses with "Sélection omise".
    EXPECT_FALSE(d.Restitution());
    EXPECT_EQ(texts(), QStringList{"Sélection omise"});
    // The blank row of an empty history, clicked.
    d.selectRow(0);
    EXPECT_TRUE(d.returnEnabled());
    messages->clear();
    EXPECT_FALSE(d.Restitution());
    EXPECT_EQ(texts(), QStringList{"Données non concordantes"});
}

TEST_F(LendingTest, AReturnOfALoanNoLongerOpenWritesNothing)
{
    addLoan(QStringLiteral("E1"), QStringLiteral("A1"), QDate(2025, 1, 2));
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    ASSERT_TRUE(d.Restitution());
    // The loan is closed outside the desk, between Restitution and giveBack.
    exec(QStringLiteral("update pret set restitution = True, date_rest_eff = ?"), {QDate(2025, 1, 4)});
    d.returnDate = QStringLiteral("06/01/2025");
    // giveBack still reports success, but it leaves the 4 January return date in place instead of
    // writing 6 January.
    EXPECT_TRUE(d.giveBack());
    EXPECT_EQ(d.history()[0].restitution, "04/01/2025");
}

// ---------------------------------------------------------------- the search

TEST_F(LendingTest, TheSearchNeedsACriterion)
{
    auto f = open(pupil);
    // No box is ticked on a fresh file, so the search stops with a warning before it runs a query.
    EXPECT_FALSE(f->loans().Recherche_Livre());
    EXPECT_EQ(texts(), QStringList{"Aucun critère sélectionné ! ! !"});
    EXPECT_EQ(messages->last().title, "ATTENTION");
}

namespace {

struct SearchCase {
    const char* name;
    int box;  // 0 call number, 1 title
    const char* text;
    const char* found;  // empty: "Recherche infructueuse"
};

class TitleSearch : public LendingTest, public ::testing::WithParamInterface<SearchCase> {};

}  // namespace

TEST_P(TitleSearch, TypedTextMatchesItself)
{
    const SearchCase& c = GetParam();
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    d.criteria[size_t(c.box)] = true;
    (c.box == 0 ? d.coteText : d.titreText) = QString::fromUtf8(c.text);
    bool chooserShown = false;
    // The flag records whether the chooser was called. A single match or no match must not open
    // it.
    d.setChooser([&] { chooserShown = true; });
    const bool ok = d.Recherche_Livre();
    EXPECT_FALSE(chooserShown);
    if (*c.found) {
        ASSERT_TRUE(ok);
        EXPECT_EQ(d.loanTitle().cote, QString::fromLatin1(c.found));
        EXPECT_EQ(messages->count(), 0);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(texts(), QStringList{"Recherche infructueuse"});
        EXPECT_EQ(messages->last().title, "EL SORVANE");
    }
}

// "l'étr" finds "L'Étranger" regardless of case, with the quote and the accented capital included.
// The characters %, _, *, ? and [] are matched literally, not as pattern characters. A call number
// matches when it contains the typed text, as "3" does in C3; "#" does not stand for a digit.
INSTANTIATE_TEST_SUITE_P(Cases, TitleSearch,
                         ::testing::Values(SearchCase{"TitleWithAQuote", 1, "l'étr", "C3"},
                                           SearchCase{"PercentSign", 1, "100%", "D4"},
                                           SearchCase{"PercentIsNoWildcard", 1, "Les%Mis", ""},
                                           SearchCase{"UnderscoreIsNoWildcard", 1, "Les_Mis", ""},
                                           SearchCase{"StarIsNoWildcard", 1, "L*", ""},
                                           SearchCase{"QuestionMarkIsNoWildcard", 1, "Le? Mis", ""},
                                           SearchCase{"BracketIsNoClass", 1, "[L]", ""},
                                           SearchCase{"CallNumberContained", 0, "3", "C3"},
                                           SearchCase{"CallNumberHashIsNoDigit", 0, "#", ""}),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(LendingTest, SeveralTitlesGoThroughTheChooser)
{
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    // Box 3 is the theme. d.theme holds the index of the theme in the themes() list, not its key.
    d.criteria[3] = true;
    d.theme = d.themes().indexOf(roman);
    QString statement;
    QVariantList values;
    // The chooser receives the statement in Texte_Temp_1 and its bound values in Valeurs_Temp_1.
    // It answers through Cote_Choisie and Choix_Recherche. A1 and C3 both have the theme Roman, so
    // the chooser is used.
    d.setChooser([&] {
        statement = globals::Texte_Temp_1;
        values = globals::Valeurs_Temp_1;
        globals::Cote_Choisie = QStringLiteral("C3");
        globals::Choix_Recherche = 1;
    });
    ASSERT_TRUE(d.Recherche_Livre());
    // The theme is passed as a bound value and is not pasted into the statement text.
    EXPECT_EQ(statement, "select * from livre where suppr = False and theme = ?");
    EXPECT_EQ(values, QVariantList{roman});
    EXPECT_EQ(d.loanTitle().cote, "C3");
    EXPECT_EQ(d.loanTitle().titre, "L'Étranger");
    EXPECT_EQ(d.loanTitle().auteur, "Camus");
    EXPECT_EQ(d.loanTitle().theme, "Roman");

    // Cancelled, or a title that is not among the results: nothing more, no message.
    for (const char* chosen : {"", "B2"}) {
        d.setChooser([chosen] {
            globals::Cote_Choisie = QString::fromLatin1(chosen);
            globals::Choix_Recherche = *chosen ? 1 : -1;
        });
        EXPECT_FALSE(d.Recherche_Livre());
        EXPECT_EQ(d.loanTitle().cote, "C3");
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(LendingTest, ATickedBoxWithoutAChoiceOffersEveryTitle)
{
    // After every author is deleted, the author list offers no choice, so the author stays at -1.
    exec(QStringLiteral("Delete * from Auteurs"));
    auto f = open(pupil);
    LoanDesk& d = f->loans();
    d.criteria[2] = true;
    EXPECT_EQ(d.author, -1);
    int offered = 0;
    d.setChooser([&] {
        // The chooser runs the statement it was given. Since no author is chosen, the statement
        // does not restrict the author, and it returns all four titles that are not removed.
        db::Recordset rs = globals::Base_Principale.openRecordset(globals::Texte_Temp_1, db::RecordsetType::Snapshot,
                                                                  globals::Valeurs_Temp_1);
        offered = rs.recordCount();
        // The chooser then cancels, so the search returns false.
        globals::Choix_Recherche = -1;
    });
    EXPECT_FALSE(d.Recherche_Livre());
    EXPECT_EQ(offered, 4);
}
