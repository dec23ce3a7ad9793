// The statistics' own work without a window: the overdue list, a subscriber's and a title's
// loans, the activity report and the monthly report, each a table of counts over the lending
// history of the fixture, with their refusals and their prints.
#include "test_stats_fixture.h"

#include "support/print_fit.h"

#include "library/stats/activity.h"
#include "library/stats/loan_statement.h"
#include "library/stats/monthly.h"
#include "library/stats/numbers.h"
#include "library/stats/overdue.h"
#include "library/stats/report_rows.h"
#include "library/books/book_chooser.h"
#include "library/loans/subscriber_chooser.h"

#include <QTextLayout>
#include <gtest/gtest.h>

using lib::stats::ActivityReport;
using lib::stats::Breakdown;
using lib::stats::LoanStatement;
using lib::stats::Member;
using lib::stats::MonthlyReport;
using lib::stats::OverdueList;

namespace {

// Joins the cells from index `from` to the end with bars, so from = 1 on ten cells gives nine
// parts; an empty cell leaves two bars side by side, and a `from` of 10 or more gives an empty
// string.
QString joined(const std::array<QString, 10>& cells, int from)
{
    QStringList out;
    for (size_t c = size_t(from); c < cells.size(); ++c)
        out << cells[c];
    return out.join(u'|');
}

}  // namespace

// ---------------------------------------------------------------- overdue loans

struct OverdueCase {
    // Becomes the instance's test name through the naming lambda of INSTANTIATE_TEST_SUITE_P, so
    // it must be a valid identifier.
    const char* name;
    QDate date;
    QStringList rows;  // card | call number | title | delay
};

// Runs the whole StatsTest setup once for each OverdueCase, so every date sees the same seven
// loans.
class OverdueCounts : public StatsTest, public ::testing::WithParamInterface<OverdueCase> {};

// Rows with an empty card are skipped because an empty result still holds one blank row; sorting
// makes the check independent of the list's order, and count() must equal the non-blank rows only.
TEST_P(OverdueCounts, ListsTheOpenLoansDueBeforeTheDate)
{
    OverdueList list;
    ASSERT_TRUE(list.load());
    ASSERT_TRUE(list.fill(GetParam().date));
    QStringList rows;
    for (const lib::stats::OverdueRow& r : list.rows())
        if (!r.carte.isEmpty())
            rows << QStringList{r.carte, r.cote, r.titre, r.retard}.join(u'|');
    rows.sort();
    EXPECT_EQ(rows, GetParam().rows);
    EXPECT_EQ(list.count(), rows.size());
    if (rows.isEmpty()) {
        EXPECT_EQ(list.rows().size(), 1u);  // one blank row
        EXPECT_EQ(list.print(false), common::PrintOutcome::Refused);
        EXPECT_EQ(messages->last().text, "Aucun retard constaté");
    }
}

// Delays traced: E2 borrowed 01/02/2024 for 14 days, due 15/02, so 14 days late on 29/02; E4 was
// due 14/03/2023, and a year crossing 29/02/2024 is 366 days, less 14 gives 352. X9 is due on
// 29/02 itself and appears only from 1 March. On 14/03/2023, E4's due day, nothing is late yet.
INSTANTIATE_TEST_SUITE_P(
    Dates, OverdueCounts,
    ::testing::Values(
        // The removed subscriber's loan (E3) is never listed; X9 has no title.
        OverdueCase{"LeapDay", {2024, 2, 29}, {"E2|T2| La Peste|14", "E4|T1| Les Misérables|352"}},
        OverdueCase{"DayAfterTheLeapDay",
                    {2024, 3, 1},
                    {"E1|X9||1", "E2|T2| La Peste|15", "E4|T1| Les Misérables|353"}},
        OverdueCase{"MidMarch2023", {2023, 3, 15}, {"E4|T1| Les Misérables|1"}},
        OverdueCase{"NothingDue", {2023, 3, 14}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each refused typing must leave the list as filled on 1 March: same date, same three late loans.
TEST_F(StatsTest, AnOverdueDateThatIsNoDateIsRefusedAndTheListStays)
{
    OverdueList list;
    ASSERT_TRUE(list.load());
    ASSERT_TRUE(list.fill({2024, 3, 1}));
    // 31/02 and 30/02 do not exist, 1/03 has a one-digit day and the last has no digits; all give
    // the same warning.
    for (const char* typed : {"31/02/2024", "1/03/2024", "30/02/2024", "aa/bb/cccc"}) {
        SCOPED_TRACE(typed);
        messages->clear();
        EXPECT_FALSE(list.accept(QString::fromLatin1(typed)));
        EXPECT_EQ(messages->last().text, "Date incorrecte");
        EXPECT_EQ(messages->last().title, "ATTENTION");
        EXPECT_EQ(list.date(), QDate(2024, 3, 1));
        EXPECT_EQ(list.count(), 3);
    }
    // Blanks around a valid date are accepted, and the list is refilled: on the leap day only E2
    // and E4 are late, as in the LeapDay case.
    EXPECT_TRUE(list.accept(QStringLiteral(" 29/02/2024 ")));
    EXPECT_EQ(list.count(), 2);
}

// title() reads the language when it is called, not when the list was filled: switching to 1
// afterwards turns the date into year/month/day. The French form has two blanks before the date.
TEST_F(StatsTest, TheOverdueTitleFollowsTheProgramsLanguage)
{
    OverdueList list;
    ASSERT_TRUE(list.fill({2024, 3, 5}));
    EXPECT_EQ(list.title(), QStringLiteral("Retards dans les retours\nà la date du  05/03/2024"));
    globals::Langue_Courante = 1;
    EXPECT_TRUE(list.title().endsWith(QStringLiteral("2024/03/05")));
}

// Both templates must print the same three loans as the list: the date the list was filled with is
// written to D1 of textes, and the built report selects from it. The removed E3 is absent and E4's
// 353-day delay shows.
TEST_F(StatsTest, TheOverduePrintSelectsTheSameLoansFromTheDateOfTheList)
{
    OverdueList list;
    ASSERT_TRUE(list.load());
    ASSERT_TRUE(list.fill({2024, 3, 1}));
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabe" : "Latin");
        const QString file = pdf(arabic ? QStringLiteral("retard-ar.pdf") : QStringLiteral("retard-fr.pdf"));
        EXPECT_EQ(list.print(arabic, report::Destination::Pdf, file), common::PrintOutcome::Printed);
        // The print leaves the program language at -1 whichever template it used.
        EXPECT_EQ(globals::Langue_Courante, -1);
        EXPECT_EQ(textes("ch1"), arabic ? QStringLiteral("ثانوية التجارب") : QStringLiteral("Lycée des Essais"));
        EXPECT_EQ(field(QStringLiteral("select D1 from textes")).toDate(), QDate(2024, 3, 1));
        const report::Document doc = built(OverdueList::templateName(arabic));
        EXPECT_EQ(doc.rowCount, 3);
        const QString text = doc.text();
        EXPECT_TRUE(text.contains(QStringLiteral("HADDAD")));
        EXPECT_FALSE(text.contains(QStringLiteral("AMRANI")));  // removed
        EXPECT_TRUE(text.contains(QStringLiteral("353")));
        EXPECT_TRUE(text.contains(arabic ? QStringLiteral("2024/03/01") : QStringLiteral("01/03/2024")));
    }
}

// Without the French template the print is refused before writing anything: D1 of textes stays
// null.
TEST_F(StatsTest, AMissingOverdueTemplateTouchesNothing)
{
    QFile::remove(prog(QStringLiteral("retard_f.rpt")));
    OverdueList list;
    ASSERT_TRUE(list.fill({2024, 3, 1}));
    EXPECT_EQ(list.print(false), common::PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Fichier \\retard_f.rpt absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_TRUE(field(QStringLiteral("select D1 from textes")).isNull());
}

// ---------------------------------------------------------------- one subscriber, one title

TEST_F(StatsTest, ASubscribersLoansComeOldestFirstWithTheDueDateOfTheReturnedOnes)
{
    // E1 has two loans, listed by loan date. The returned one shows 14/02/2024, its due date
    // (31/01 plus 14 days), not the return on 05/02, and 14 days; the open X9 loan has no title,
    // author, due date or days.
    LoanStatement s(Member::Subscriber);
    ASSERT_TRUE(s.load());
    s.setTyped(QStringLiteral("E1"));
    ASSERT_TRUE(s.lookUp());
    EXPECT_EQ(s.firstName(), " BENALI");
    EXPECT_EQ(s.secondName(), " Amine");
    ASSERT_TRUE(s.list());
    ASSERT_EQ(s.rows().size(), 2u);
    EXPECT_EQ(QStringList(s.rows()[0].cells.begin(), s.rows()[0].cells.end()),
              (QStringList{"1", "T1", " Les Misérables", " Hugo", "31/01/2024", "14/02/2024", "14"}));
    // An open loan of a call number of no title.
    EXPECT_EQ(QStringList(s.rows()[1].cells.begin(), s.rows()[1].cells.end()),
              (QStringList{"2", "X9", "", "", "15/02/2024", "", ""}));
    // The heading name joins the two looked-up names without their leading blanks.
    EXPECT_EQ(s.listedFirst(), "BENALI Amine");
    // Typing empties the names found.
    s.setTyped(QStringLiteral("E"));
    // setTyped clears the names found by the last lookUp, so a half-typed card shows no name.
    EXPECT_EQ(s.firstName(), "");
}

// lookUp refuses E3 because the subscriber is removed, yet list() still finds E3's one loan, the
// leap-day T1, with a blank heading name.
TEST_F(StatsTest, ARemovedSubscriberIsNotFoundButTheirLoansStillList)
{
    LoanStatement s(Member::Subscriber);
    ASSERT_TRUE(s.load());
    s.setTyped(QStringLiteral("E3"));
    EXPECT_FALSE(s.lookUp());
    EXPECT_EQ(messages->last().text, "Ce numéro de carte n'existe pas");
    ASSERT_TRUE(s.list());
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(s.listedFirst().trimmed(), "");
}

// A typed text with quotes must be looked up as the whole text it is: no card or call number
// equals it, so both lookUp and list fail and the table falls back to one blank row.
TEST_F(StatsTest, CardsAndCallNumbersAreComparedAsTheTextsTheyAre)
{
    for (Member m : {Member::Subscriber, Member::Title}) {
        LoanStatement s(m);
        ASSERT_TRUE(s.load());
        for (const char* typed : {"E1' or '1'='1", "T1' --"}) {
            messages->clear();
            s.setTyped(QString::fromLatin1(typed));
            EXPECT_FALSE(s.lookUp());
            EXPECT_FALSE(s.list());
            EXPECT_TRUE(messages->last().text.startsWith(QStringLiteral("Aucun prêt rencontré")));
            EXPECT_EQ(s.rows().size(), 1u);
        }
    }
}

// T1 was lent three times, listed by loan date: E4 in 2023 (open), E1 in January 2024 (returned,
// due 14/02, 14 days) and the removed E3 on the leap day (open).
TEST_F(StatsTest, ATitlesBorrowersIncludeRemovedSubscribers)
{
    LoanStatement s(Member::Title);
    ASSERT_TRUE(s.load());
    s.setTyped(QStringLiteral("T1"));
    ASSERT_TRUE(s.lookUp());
    EXPECT_EQ(s.firstName(), " Les Misérables");
    EXPECT_EQ(s.secondName(), " Hugo");
    ASSERT_TRUE(s.list());
    QStringList rows;
    for (const lib::stats::StatementRow& r : s.rows())
        rows << QStringList(r.cells.begin(), r.cells.end()).join(u'|');
    EXPECT_EQ(rows, (QStringList{"1|E4| ZITOUNI| Omar|28/02/2023||", "2|E1| BENALI| Amine|31/01/2024|14/02/2024|14",
                                 "3|E3| AMRANI| Lina|29/02/2024||"}));
    EXPECT_EQ(s.listedFirst(), "Les Misérables");
    EXPECT_EQ(s.listedSecond(), "Hugo");
    // In Arabic the author's own name.
    globals::Langue_Courante = 1;
    ASSERT_TRUE(s.lookUp());
    EXPECT_EQ(s.secondName(), QStringLiteral(" هوغو"));
    // A title without a known author shows one blank.
    s.setTyped(QStringLiteral("T3"));
    ASSERT_TRUE(s.lookUp());
    EXPECT_EQ(s.secondName(), " ");
    s.setTyped(QStringLiteral("ZZ"));
    EXPECT_FALSE(s.lookUp());
    EXPECT_EQ(messages->last().text, "Titre inexistant ! ! !");
    // An empty box gives a different refusal from an unknown call number.
    s.setTyped(QString());
    EXPECT_FALSE(s.lookUp());
    EXPECT_EQ(messages->last().text, "Critère omis");
}

// Each chooser is replaced by a lambda that sets the globals a real chooser would. Choix_Recherche
// -1 means no choice: choose() returns false and keeps E1 and its names. With 1, the card in
// Carte_Choisie is typed and looked up at once.
TEST_F(StatsTest, TheChoosersHandBackACardOrACallNumber)
{
    LoanStatement subscriber(Member::Subscriber);
    ASSERT_TRUE(subscriber.load());
    subscriber.setTyped(QStringLiteral("E1"));
    ASSERT_TRUE(subscriber.lookUp());
    lib::replaceSubscriberChooser([](QWidget*) { globals::Choix_Recherche = -1; });
    EXPECT_FALSE(subscriber.choose());
    EXPECT_EQ(subscriber.typed(), "E1");
    EXPECT_EQ(subscriber.firstName(), " BENALI");
    lib::replaceSubscriberChooser([](QWidget*) {
        globals::Carte_Choisie = QStringLiteral("E2");
        globals::Choix_Recherche = 1;
    });
    EXPECT_TRUE(subscriber.choose());
    EXPECT_EQ(subscriber.typed(), "E2");
    EXPECT_EQ(subscriber.firstName(), " HADDAD");
    // Passing an empty function drops the replacement before the next chooser is set.
    lib::replaceSubscriberChooser({});

    LoanStatement title(Member::Title);
    ASSERT_TRUE(title.load());
    QString statement;
    // Starts non-empty so the emptiness checked below shows choose() wrote Valeurs_Temp_1.
    QVariantList values{1};
    lib::replaceBookChooser([&](QWidget*) {
        statement = globals::Texte_Temp_1;
        values = globals::Valeurs_Temp_1;
        globals::Cote_Choisie = QStringLiteral("T2");
        globals::Choix_Recherche = 1;
    });
    EXPECT_TRUE(title.choose());
    // The book chooser gets its query through Texte_Temp_1: titles that are not removed, by
    // n_inscri.
    EXPECT_EQ(statement, "select * from livre where suppr = False order by n_inscri");
    EXPECT_TRUE(values.isEmpty());
    EXPECT_EQ(title.typed(), "T2");
    EXPECT_EQ(title.firstName(), " La Peste");
    // This lambda leaves Cote_Choisie at T2 and Choix_Recherche at 1 from the pick before, yet
    // choose() reports no choice and keeps T2 and its names.
    lib::replaceBookChooser([](QWidget*) {});  // closed without a choice, the last one still set
    EXPECT_FALSE(title.choose());
    EXPECT_EQ(title.typed(), "T2");
    EXPECT_EQ(title.firstName(), " La Peste");
    lib::replaceBookChooser({});
}

// For each kind of statement, `first` is the textes field that gets the typed key, and the next
// two fields hold the two looked-up names: subscriber ch11, ch12, ch13; title ch10, ch11, ch12.
// `rows` and `shown` check the built report.
TEST_F(StatsTest, TheStatementPrintsWriteTheirOwnFieldsAndSelectTheirLoans)
{
    struct Case {
        Member member;
        const char* typed;
        const char* first;
        int rows;
        const char* shown;
    };
    for (const Case& c : {Case{Member::Subscriber, "E1", "ch11", 2, "Misérables"},
                          Case{Member::Title, "T1", "ch10", 3, "ZITOUNI"}}) {
        LoanStatement s(c.member);
        ASSERT_TRUE(s.load());
        s.setTyped(QString::fromLatin1(c.typed));
        ASSERT_TRUE(s.lookUp());
        for (bool arabic : {false, true}) {
            SCOPED_TRACE(s.templateName(arabic).toStdString());
            const QString file = pdf(QFileInfo(s.templateName(arabic)).completeBaseName() + QStringLiteral(".pdf"));
            EXPECT_EQ(s.print(arabic, report::Destination::Pdf, file), common::PrintOutcome::Printed);
            EXPECT_EQ(globals::Langue_Courante, -1);
            // "ch11" gives 11, so the name fields are ch12 and ch13.
            const int f = QString::fromLatin1(c.first).mid(2).toInt();
            EXPECT_EQ(textes(c.first), QString::fromLatin1(c.typed));
            EXPECT_EQ(textes(QStringLiteral("ch%1").arg(f + 1).toLatin1().constData()), s.firstName());
            EXPECT_EQ(textes(QStringLiteral("ch%1").arg(f + 2).toLatin1().constData()), s.secondName());
            // The selection repeats the key the print filters on, so the built report must show
            // E1's 2 loans or T1's 3 borrowers.
            const report::Document doc = built(
                s.templateName(arabic),
                report::Selection(report::Term{c.member == Member::Subscriber ? QStringLiteral("pret.carte")
                                                                               : QStringLiteral("pret.cote"),
                                               report::Compare::Equal, report::Value(QString::fromLatin1(c.typed))}));
            EXPECT_EQ(doc.rowCount, c.rows);
            EXPECT_TRUE(doc.text().contains(QString::fromUtf8(c.shown)));
        }
    }
    // A statement never looked up has no key and is refused; the message is the same for both
    // kinds of statement.
    LoanStatement empty(Member::Title);
    EXPECT_EQ(empty.print(false), common::PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Aucun livre sélectionné");
}

namespace {

// Where a part of a right-to-left line lands on the page, laid out as the print lays it out:
// its left and right edges, in the line's own units.
std::pair<double, double> visualSpan(const QString& line, const QString& part)
{
    // If `part` is not in the line, the check fails here and the spans below are measured from the
    // line's start.
    const qsizetype at = line.indexOf(part);
    EXPECT_GE(at, 0) << part.toStdString() << " in " << line.toStdString();
    QTextLayout layout(line, QFont(QStringLiteral("Noto Sans Arabic"), 12));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    // A width of 2000 keeps the whole line on one QTextLine, so every cursor place can be compared
    // on one axis.
    l.setLineWidth(2000);
    layout.endLayout();
    // Inner cursor places only: at the edge of a run a place has two sides.
    double lo = 1e9, hi = -1e9;
    // For a one-character part the loop never runs and the span stays {1e9, -1e9}.
    for (qsizetype i = at + 1; i < at + part.size(); ++i) {
        lo = std::min(lo, l.cursorToX(int(i)));
        hi = std::max(hi, l.cursorToX(int(i)));
    }
    return {lo, hi};
}

// The cell of the first page that begins with `label`.
QString cellWith(const report::Document& doc, const QString& label)
{
    // Only the first page is searched, and the first cell whose text starts with the label wins.
    for (const report::Cell& c : doc.pages.at(0).cells)
        if (c.text.startsWith(label))
            return c.text;
    // Reports the failure but returns an empty string so the caller goes on.
    ADD_FAILURE() << "no cell holds " << label.toStdString();
    return QString();
}

}  // namespace

// In an Arabic heading cell each value must lie wholly to the left of its label. A Latin name of
// two words keeps its own left-to-right order inside, and no other label's value may share the
// cell.
TEST_F(StatsTest, TheArabicStatementHeadingsGiveEachValueAfterItsOwnLabel)
{
    struct Case {
        const char* name;
        Member member;
        const char* typed;
        // Each label with the value that follows it, read right to left; a Latin name whole, in its order.
        std::vector<std::pair<const char*, QStringList>> lines;
    };
    // SubscriberLoans checks two labels, TitleBorrowers three, each on its own cell of the Arabic
    // print.
    const Case cases[] = {
        {"SubscriberLoans", Member::Subscriber, "E1",
         {{"رقم البطاقة", {"E1"}}, {"الـمـنـخـرط", {"BENALI Amine"}}}},
        {"TitleBorrowers", Member::Title, "T1",
         {{"رقم الكتاب", {"T1"}}, {"الـعـنـوان", {"Les Misérables"}}, {"الـمـؤلـف", {"Hugo"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanStatement s(c.member);
        ASSERT_TRUE(s.load());
        s.setTyped(QString::fromLatin1(c.typed));
        ASSERT_TRUE(s.lookUp());
        ASSERT_EQ(s.print(true, report::Destination::Pdf, pdf(QStringLiteral("heading.pdf"))),
                  common::PrintOutcome::Printed);
        const report::Document doc = built(s.templateName(true));
        for (const auto& [label, values] : c.lines) {
            const QString text = cellWith(doc, QString::fromUtf8(label));
            const auto labelAt = visualSpan(text, QString::fromUtf8(label));
            // Each value must end left of where the previous one began, starting from the label's
            // left edge.
            double edge = labelAt.first;
            for (const QString& v : values) {
                // Whole, left of what comes before it, and in its own order inside.
                const auto at = visualSpan(text, v);
                EXPECT_LT(at.second, edge) << v.toStdString();
                edge = at.first;
                const qsizetype space = v.indexOf(u' ');
                if (space > 0) {
                    EXPECT_LT(visualSpan(text, v.left(space)).second, visualSpan(text, v.mid(space + 1)).first)
                        << v.toStdString();
                }
            }
            // No other subscriber's or title's value shares the line.
            for (const auto& [other, otherValues] : c.lines) {
                // Compares pointers to the same string literals in `lines`, so only the entry
                // itself is skipped.
                if (other == label)
                    continue;
                for (const QString& v : otherValues)
                    EXPECT_FALSE(text.contains(v)) << v.toStdString() << " with " << label;
            }
        }
    }
}

// Adds a 35-letter title, a long teacher's name and ten-character card and call number, then
// checks that none of the six loan templates cuts any text.
TEST_F(StatsTest, TheLoanPrintsShowALongTitleAndItsBorrowerWhole)
{
    // A title of thirty-five letters, overdue with a teacher of a long name, under a card and a
    // call number of ten characters: every print that names them shows them whole.
    const QString title = QStringLiteral("Histoire de l'Algérie contemporaine");
    const QString name = QStringLiteral("BENABDELLAH");
    const QString card = QStringLiteral("MW20250417"), cote = QStringLiteral("MW20250418");
    addSubscriber({.carte = "MW20250417", .nom = "BENABDELLAH", .prenom = "Abdelkader", .proffession = 1, .sexe = 0});
    addTitle(QStringLiteral("MW20250418"), title, 1, hugo, roman, 1);
    // The teacher's loan of 01/03/2024 for 21 days is due 22/03, so the overdue list of 1 June
    // includes it.
    lend("MW20250417", "MW20250418", {2024, 3, 1}, 21, false, 0, 1, -1, roman, 1);
    const auto loansOf = [](const char* field, const char* key) {
        return report::Selection(report::Term{QString::fromLatin1(field), report::Compare::Equal,
                                              report::Value(QString::fromLatin1(key))});
    };
    struct Case {
        const char* name;
        const char* templ;
        report::Selection selection;
        QStringList shown;  // on the rows
    };
    const Case cases[] = {
        {"OverdueArabic", "retard_A.RPT", {}, {title, name, card, cote}},
        {"OverdueFrench", "retard_f.rpt", {}, {title, name, card, cote}},
        {"SubscriberLoansArabic", "Reg_Sor_A.RPT", loansOf("pret.carte", "MW20250417"), {title, cote}},
        {"SubscriberLoansFrench", "El_LI_f.rpt", loansOf("pret.carte", "MW20250417"), {title, cote}},
        {"TitleBorrowersArabic", "Li_El_A.RPT", loansOf("pret.cote", "MW20250418"), {name, card}},
        {"TitleBorrowersFrench", "Li_El_f.rpt", loansOf("pret.cote", "MW20250418"), {name, card}},
    };
    // Only the overdue list is printed: it writes the date the two retard templates select from,
    // while the statement templates get their key through the selection below.
    OverdueList overdue;
    ASSERT_TRUE(overdue.load());
    ASSERT_TRUE(overdue.fill({2024, 6, 1}));
    ASSERT_EQ(overdue.print(false, report::Destination::Pdf, pdf(QStringLiteral("overdue.pdf"))),
              common::PrintOutcome::Printed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const report::Document doc = built(QString::fromLatin1(c.templ), c.selection);
        for (const QString& text : c.shown)
            ASSERT_TRUE(doc.text().contains(text)) << text.toStdString();
        // cutTexts returns the texts the layout had to cut; an empty list means everything shows
        // whole.
        const QStringList cut = printfit::cutTexts(doc);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
    }
}

// A box of blanks counts as no key: one refusal message, no PDF written, and the key field (ch11
// or ch10) stays empty.
TEST_F(StatsTest, AStatementBoxOfBlanksPrintsNothing)
{
    for (Member member : {Member::Subscriber, Member::Title}) {
        LoanStatement s(member);
        ASSERT_TRUE(s.load());
        s.setTyped(QStringLiteral("   "));
        messages->clear();
        EXPECT_EQ(s.print(false, report::Destination::Pdf, pdf(QStringLiteral("blank.pdf"))),
                  common::PrintOutcome::Refused);
        EXPECT_EQ(messages->last().text, "Aucun livre sélectionné");
        EXPECT_EQ(messages->count(), 1);
        EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("blank.pdf"))));
        EXPECT_EQ(textes(member == Member::Subscriber ? "ch11" : "ch10"), QString());
    }
}

// ---------------------------------------------------------------- activity report

struct ActivityCase {
    // Name of the instance's test, passed through the naming lambda.
    const char* name;
    const char* first;
    const char* last;
    Breakdown breakdown;
    QStringList rows;  // columns 1 to 9
    QString totals;    // TT(2) to TT(9)
    QString period;
};

// Runs the full SetUp for each ActivityCase.
class ActivityCounts : public StatsTest, public ::testing::WithParamInterface<ActivityCase> {};

// Rows are compared from cell 1, since cell 0 is the row number, and totals from cell 2.
TEST_P(ActivityCounts, CountsTheLoansAndReturnsOfThePeriod)
{
    const ActivityCase& c = GetParam();
    ActivityReport r;
    ASSERT_TRUE(r.run(QString::fromLatin1(c.first), QString::fromLatin1(c.last), c.breakdown));
    QStringList rows;
    for (const lib::stats::ActivityRow& row : r.rows())
        rows << joined(row.cells, 1);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(joined(r.totals(), 2), c.totals);
    EXPECT_EQ(r.period(), c.period);
}

// February 2024 holds four loans: E2, E3 and E4 on the leap day, and E1's X9, two with Sexe 0 and
// two with Sexe 1, all pupils. Returns are the returned loans dated in the period: in February
// only E4's leap-day loan. From 31/01 to 01/03, E1's January loan and the teacher's 1 March loan
// join: 1 of 6 is 16.67 and 5 of 6 is 83.33. By theme, E4's T3 and X9 have theme -1 and fall in no
// row, hence 50.00 each of 2. Totals show 100 where rows show 100.00.
INSTANTIATE_TEST_SUITE_P(
    Periods, ActivityCounts,
    ::testing::Values(
        ActivityCase{"LeapFebruaryGlobal", "01/02/2024", "29/02/2024", Breakdown::Global,
                     {" Enseignants||||||||", " Etudiants| 2| 2| 4|100.00| 1|| 1|100.00"},
                     " 2| 2| 4|100| 1|| 1|100", "Période du 01/02/2024 au 29/02/2024"},
        ActivityCase{"AcrossTwoMonthEnds", "31/01/2024", "01/03/2024", Breakdown::Global,
                     {" Enseignants| 1|| 1|16.67||||", " Etudiants| 3| 2| 5|83.33| 2|| 2|100.00"},
                     " 4| 2| 6|100| 2|| 2|100", "Période du 31/01/2024 au 01/03/2024"},
        ActivityCase{"LeapFebruaryByTheme", "01/02/2024", "29/02/2024", Breakdown::Theme,
                     {" Roman|| 1| 1|50.00||||", " Histoire|| 1| 1|50.00||||"},
                     "| 2| 2|100||||", "Période du 01/02/2024 au 29/02/2024"},
        ActivityCase{"LeapFebruaryByLanguage", "01/02/2024", "29/02/2024", Breakdown::Language,
                     {" Langue Arabe|| 1| 1|25.00||||", " Langue Française|| 1| 1|25.00||||",
                      " Langue Anglaise| 1|| 1|25.00| 1|| 1|100.00", " Autres Langues| 1|| 1|25.00||||"},
                     " 2| 2| 4|100| 1|| 1|100", "Période du 01/02/2024 au 29/02/2024"},
        ActivityCase{"LeapFebruaryByClass", "01/02/2024", "29/02/2024", Breakdown::Class,
                     {" 4AM| 1| 1| 2|50.00||||", " 1AS| 1| 1| 2|50.00| 1|| 1|100.00", " 2AS||||||||"},
                     " 2| 2| 4|100| 1|| 1|100", "Période du 01/02/2024 au 29/02/2024"},
        ActivityCase{"TheLeapDayAlone", "29/02/2024", "29/02/2024", Breakdown::Class,
                     {" 4AM||||||||", " 1AS| 1| 1| 2|100.00| 1|| 1|100.00", " 2AS||||||||"},
                     " 1| 1| 2|100| 1|| 1|100", "Journée du 29/02/2024"},
        ActivityCase{"AMonthWithoutLoans", "01/06/2024", "30/06/2024", Breakdown::Theme,
                     {" Roman||||||||", " Histoire||||||||"}, "|||||||", "Période du 01/06/2024 au 30/06/2024"}),
    [](const auto& info) { return std::string(info.param.name); });

// A share below one has no leading zero: 1/200 gives .50, while 1/3 gives 33.33. Row numbers in
// the language breakdown carry a leading blank (" 4"), those of the global one do not.
TEST_F(StatsTest, TheActivityRowsAreNumberedAndTheShareOfOneInTwoHundredHasNoLeadingZero)
{
    EXPECT_EQ(lib::stats::ratioText(1, 200), ".50");
    EXPECT_EQ(lib::stats::ratioText(1, 3), "33.33");
    EXPECT_EQ(lib::stats::ratioText(3, 2), "150.00");
    ActivityReport r;
    ASSERT_TRUE(r.run(QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), Breakdown::Language));
    EXPECT_EQ(r.rows()[3].cells[0], " 4");
    ASSERT_TRUE(r.run(QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), Breakdown::Global));
    EXPECT_EQ(r.rows()[1].cells[0], "2");
    EXPECT_EQ(r.title(), "Activité globale");
}

// Each refused run must leave the title, period and totals of the February run as they were (total
// cell 4 stays " 4"). The cases are a one-digit day, 31 February, 29 February of a non-leap year
// and a first date after the last.
TEST_F(StatsTest, AnActivityPeriodThatIsNoPeriodChangesNothing)
{
    ActivityReport r;
    ASSERT_TRUE(r.run(QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), Breakdown::Global));
    struct Case {
        const char* first;
        const char* last;
        const char* message;
    };
    for (const Case& c : {Case{"01/02/2024", "1/03/2024", "Saisie incomplète"},
                          Case{"31/02/2024", "01/03/2024", "Date incorrecte"},
                          Case{"29/02/2023", "01/03/2023", "Date incorrecte"},
                          Case{"02/03/2024", "01/03/2024", "Plage de dates incorrecte"}}) {
        SCOPED_TRACE(c.first);
        EXPECT_FALSE(r.run(QString::fromLatin1(c.first), QString::fromLatin1(c.last), Breakdown::Theme));
        EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages->last().title, "ATTENTION");
        EXPECT_EQ(r.title(), "Activité globale");
        EXPECT_EQ(r.period(), "Période du 01/02/2024 au 29/02/2024");
        EXPECT_EQ(r.totals()[4], " 4");
    }
}

// With no themes the run is refused but not without change: rows fall to one, the title and period
// follow the new request, and only the totals stay from the last run.
TEST_F(StatsTest, AnActivityByThemeWithoutThemesKeepsTheLastTotals)
{
    ActivityReport r;
    ASSERT_TRUE(r.run(QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), Breakdown::Global));
    exec(QStringLiteral("Delete * from Themes"));
    EXPECT_FALSE(r.run(QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024"), Breakdown::Theme));
    EXPECT_EQ(messages->last().text, "Initialisation des thèmes requise");
    EXPECT_EQ(r.rows().size(), 1u);
    EXPECT_EQ(r.title(), "Activité selon les genres");
    EXPECT_EQ(r.period(), "Journée du 01/03/2024");
    EXPECT_EQ(r.totals()[4], " 4");
}

// 40000 is above 32767 and 65535, so the counts and totals must not wrap. The inserts are
// committed once at the end of the block.
TEST_F(StatsTest, ActivityCountsGoPastSixteenBits)
{
    // 40 000 loans of one day: beyond what a 16-bit total holds.
    {
        db::Transaction t(globals::Espace_Travail);
        for (int i = 0; i < 40000; ++i)
            exec(QStringLiteral("insert into pret (carte, cote, date_pret, Date_rest, restitution, Sexe, proffession,"
                                " num_classe, num_Theme, Langue) values ('E1', 'T1', ?, ?, True, 0, 0, 1, ?, 0)"),
                 {QDate(2025, 5, 5), QDate(2025, 5, 19), roman});
        t.commit();
    }
    ActivityReport r;
    ASSERT_TRUE(r.run(QStringLiteral("05/05/2025"), QStringLiteral("05/05/2025"), Breakdown::Theme));
    // All 40000 loans have theme roman, so they land in row 0.
    EXPECT_EQ(r.rows()[0].cells[4], " 40000");
    EXPECT_EQ(r.totals()[4], " 40000");
    EXPECT_EQ(r.totals()[8], " 40000");
    MonthlyReport m;
    ASSERT_TRUE(m.compute(5, QStringLiteral("2025")));
    // Row 0 is 4AM with two pupils, E1 and E2, and the share is loans per pupil × 100: 40000 / 2 ×
    // 100 = 2000000.00.
    EXPECT_EQ(m.rows()[0].cells[5], "40000");
    EXPECT_EQ(m.rows()[0].cells[6], "2000000.00");
    EXPECT_EQ(m.totals()[5], "40000");
}

// The label gets a leading blank, so 30 x's make 31 characters and M1 keeps 30: a blank and 29
// x's. Rows are written to Tempon3 in grid order; scratch() reads the numbers back as doubles, so
// 50.00 reads as 50. ch12 to ch19 follow total cells 2 to 9: here cell 3 is 2 and cell 5 is 100,
// the others empty.
TEST_F(StatsTest, TheActivityPrintWritesItsRowsInGridOrderAndCutsLongLabels)
{
    // A theme name of 30 characters: with its leading blank the label is one too long for M1.
    exec(QStringLiteral("insert into Themes (Themes, A_themes) values (?, '')"), {QString(30, u'x')});
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "fr");
        globals::Langue_Courante = arabic ? 1 : -1;
        ActivityReport r;
        ASSERT_TRUE(r.run(QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), Breakdown::Theme));
        const QString file = pdf(arabic ? QStringLiteral("activite-ar.pdf") : QStringLiteral("activite-fr.pdf"));
        EXPECT_EQ(r.print(report::Destination::Pdf, file), common::PrintOutcome::Printed);
        // Unlike the overdue print, the activity print leaves the program's language as it found
        // it.
        EXPECT_EQ(globals::Langue_Courante, arabic ? 1 : -1);
        EXPECT_EQ(scratch(9), (QStringList{" Roman|0|1|1|50|0|0|0|0", " Histoire|0|1|1|50|0|0|0|0",
                                           QString(u' ' + QString(29, u'x')) + "|0|0|0|0|0|0|0|0"}));
        EXPECT_EQ(textes("ch4"), arabic ? QStringLiteral("الـنـشاط حـسـب الـصـنـف") : QStringLiteral("Activité selon les genres"));
        EXPECT_EQ(textes("ch5"), arabic ? QStringLiteral(" مــن 2024/02/01 إلـى 2024/02/29")
                                        : QStringLiteral("Période du 01/02/2024 au 29/02/2024"));
        EXPECT_EQ(textes("ch13"), "2");
        EXPECT_EQ(textes("ch15"), "100");
        // A column of none shows no total, as it shows no count; nor does its share.
        EXPECT_EQ(textes("ch12"), "");
        EXPECT_EQ(textes("ch16"), "");
        EXPECT_EQ(textes("ch17"), "");
        EXPECT_EQ(textes("ch19"), "");
        const report::Document doc = built(ActivityReport::templateName());
        // Three rows, the two themes of SetUp and the long one, with Roman before Histoire as in
        // the grid.
        EXPECT_EQ(doc.rowCount, 3);
        EXPECT_LT(doc.text().indexOf(QStringLiteral("Roman")), doc.text().indexOf(QStringLiteral("Histoire")));
    }
}

// Printing before any run writes one row of zeros, and ch4 gets the period text with no dates.
TEST_F(StatsTest, AnActivityPrintBeforeAnyRunWritesOneEmptyRow)
{
    ActivityReport r;
    EXPECT_EQ(r.print(report::Destination::Pdf, pdf(QStringLiteral("vide.pdf"))), common::PrintOutcome::Printed);
    EXPECT_EQ(scratch(9), QStringList{"|0|0|0|0|0|0|0|0"});
    EXPECT_EQ(textes("ch4"), "Période du ");
    EXPECT_EQ(textes("ch12"), "");
    // Without fich_a.rpt the activity print is refused; this message has no backslash and no icon,
    // unlike the overdue one.
    QFile::remove(prog(QStringLiteral("fich_a.rpt")));
    EXPECT_EQ(r.print(report::Destination::Pdf, pdf(QStringLiteral("x.pdf"))), common::PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Fichier fich_a.rpt absent");
    EXPECT_EQ(messages->last().icon, ui::Icon::None);
}

// ---------------------------------------------------------------- monthly report

struct MonthlyCase {
    // Name of the instance's test, passed through the naming lambda.
    const char* name;
    int month;
    const char* year;
    QStringList rows;  // columns 0 to 6
    QString totals;    // TT(2) to TT(6)
    QString teachers;
    QString period;
};

// Runs the full SetUp for each MonthlyCase.
class MonthlyCounts : public StatsTest, public ::testing::WithParamInterface<MonthlyCase> {};

// Totals are compared from cell 2, teachers and period separately.
TEST_P(MonthlyCounts, CountsTheLoansOfTheMonthByClass)
{
    const MonthlyCase& c = GetParam();
    MonthlyReport m;
    ASSERT_TRUE(m.compute(c.month, QString::fromLatin1(c.year)));
    QStringList rows;
    for (const lib::stats::MonthlyRow& r : m.rows())
        rows << QStringList(r.cells.begin(), r.cells.end()).join(u'|');
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(QStringList(m.totals().begin() + 2, m.totals().end()).join(u'|'), c.totals);
    EXPECT_EQ(m.teachers(), c.teachers);
    EXPECT_EQ(m.period(), c.period);
}

// The removed pupil E3 still counts among the pupils of 1AS.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthlyCounts,
    ::testing::Values(
        MonthlyCase{"LeapFebruary", 2, "2024",
                    {"1| 4AM|2|1|1|2|100.00", "2| 1AS|2|1|1|2|100.00", "3| 2AS|||||"},
                    "4|2|2|4|100.00", "0", "Du : 01/02/2024     Au : 29/02/2024"},
        MonthlyCase{"PlainFebruary", 2, "2023",
                    {"1| 4AM|2||||", "2| 1AS|2|1||1|50.00", "3| 2AS|||||"},
                    "4|1||1|25.00", "0", "Du : 01/02/2023     Au : 28/02/2023"},
        MonthlyCase{"JanuaryEndsOnTheThirtyFirst", 1, "2024",
                    {"1| 4AM|2|1||1|50.00", "2| 1AS|2||||", "3| 2AS|||||"},
                    "4|1||1|25.00", "0", "Du : 01/01/2024     Au : 31/01/2024"},
        MonthlyCase{"MarchOnlyTheTeacher", 3, "2024",
                    {"1| 4AM|2||||", "2| 1AS|2||||", "3| 2AS|||||"},
                    "4||||", "1", "Du : 01/03/2024     Au : 31/03/2024"},
        MonthlyCase{"AprilHasThirtyDays", 4, "2024",
                    {"1| 4AM|2||||", "2| 1AS|2||||", "3| 2AS|||||"},
                    "4||||", "0", "Du : 01/04/2024     Au : 30/04/2024"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each refused year must keep the February 2024 totals and period. A year with blanks around it is
// trimmed and accepted.
TEST_F(StatsTest, AYearOfOtherThanFourDigitsIsRefused)
{
    MonthlyReport m;
    ASSERT_TRUE(m.compute(2, QStringLiteral("2024")));
    for (const char* year : {"202", "20 4", "abcd", "20245", ""}) {
        SCOPED_TRACE(year);
        EXPECT_FALSE(m.compute(3, QString::fromLatin1(year)));
        EXPECT_EQ(messages->last().text, "Année incorrecte");
        EXPECT_EQ(messages->last().title, "ATTENTION");
        EXPECT_EQ(m.totals()[5], "4");
        EXPECT_EQ(m.period(), "Du : 01/02/2024     Au : 29/02/2024");
    }
    EXPECT_TRUE(m.compute(2, QStringLiteral(" 2024 ")));
}

// Without classes the report is refused, yet the period is set and one empty row stays.
TEST_F(StatsTest, AMonthlyReportWithoutClassesSaysSo)
{
    exec(QStringLiteral("Delete * from Classes"));
    MonthlyReport m;
    EXPECT_FALSE(m.compute(2, QStringLiteral("2024")));
    EXPECT_EQ(messages->last().text, "Initialisation des classes requise");
    EXPECT_EQ(m.rows().size(), 1u);
    EXPECT_EQ(m.period(), "Du : 01/02/2024     Au : 29/02/2024");
}

TEST_F(StatsTest, TheMonthlyPrintWritesItsFieldsAndRowsInTheLanguageOfTheProgram)
{
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "fr");
        globals::Langue_Courante = arabic ? 1 : -1;
        MonthlyReport m;
        ASSERT_TRUE(m.compute(2, QStringLiteral("2024")));
        // The four free lines go to ch21 to ch24; ch21 and ch23 are checked, and the empty ones in
        // between keep their places.
        m.freeLines = {QStringLiteral("Le Petit Prince"), QString(), QStringLiteral("RAS"), QString()};
        const QString file = pdf(arabic ? QStringLiteral("mensuel-ar.pdf") : QStringLiteral("mensuel-fr.pdf"));
        EXPECT_EQ(m.print(report::Destination::Pdf, file), common::PrintOutcome::Printed);
        // The rows written to Tempon3 are the same in both languages; empty counts are written as
        // 0 and 100.00 reads back as 100.
        EXPECT_EQ(scratch(6), (QStringList{" 4AM|2|1|1|2|100", " 1AS|2|1|1|2|100", " 2AS|0|0|0|0|0"}));
        EXPECT_EQ(textes("ch4"), MonthlyReport::reportTitle());
        EXPECT_EQ(textes("ch5"), arabic ? QStringLiteral("من : 2024/02/01     إلى : 2024/02/29")
                                        : QStringLiteral("Du : 01/02/2024     Au : 29/02/2024"));
        EXPECT_EQ(textes("ch16"), "100.00");
        EXPECT_EQ(textes("ch20"), "0");
        EXPECT_EQ(textes("ch21"), "Le Petit Prince");
        EXPECT_EQ(textes("ch23"), "RAS");
        // The two years are reversed in Arabic.
        EXPECT_EQ(textes("ch25"), arabic ? QStringLiteral("2021/2020") : QStringLiteral("2020/2021"));
        const report::Document doc = built(MonthlyReport::templateName());
        EXPECT_EQ(doc.rowCount, 3);
        EXPECT_TRUE(doc.text().contains(QStringLiteral("Le Petit Prince")));
    }
}

// ---------------------------------------------------------------- general numbers

TEST_F(StatsTest, TheGeneralNumbersLeaveRemovedSubscribersAndTitlesOut)
{
    // Counts subscribers and titles that are not removed: E1, E2, E4 and P1; T1, T2 and T3, each
    // once whatever its copies.
    auto n = lib::stats::countGeneralNumbers();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->subscribers, 4);  // E3 is removed
    EXPECT_EQ(n->titles, 3);       // once each, whatever their copies
    // Bringing E3 back and removing T3 moves the counts to 5 and 2.
    exec(QStringLiteral("update abonne set suppr = False"));
    exec(QStringLiteral("update livre set suppr = True where cote = 'T3'"));
    n = lib::stats::countGeneralNumbers();
    EXPECT_EQ(n->subscribers, 5);
    EXPECT_EQ(n->titles, 2);
    exec(QStringLiteral("Delete * from abonne"));
    // With no subscribers at all the count is still returned, as 0.
    EXPECT_EQ(lib::stats::countGeneralNumbers()->subscribers, 0);
}
