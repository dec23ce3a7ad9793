// The book register's work: the listed titles with their names, the filters (bound texts,
// quotes and wildcards typed), the rows handed back by the title windows, the deletion of a
// title, and the catalogue's scratch rows, letterhead and language.
#include "test_books_fixture.h"

#include "common/window_designs/print.h"
#include "library/books/book_cards.h"
#include "library/books/book_register.h"
#include "support/print_fit.h"
#include "support/today.h"

using common::FilterOutcome;
using lib::BookCell;
using lib::BookRegister;

// The inventory numbers 9 (two copies), 11, 100 and 200 give the order H1, C1, B1, B2. In title
// order the list is B2, B1, C1, H1. The "%" and "[" in "100% [vrai]" let filters test typed
// wildcard characters.
class BookRegisterTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        miserables = addTitle(QStringLiteral("H1"), QStringLiteral("Les Misérables"), hugo, roman, 9, 2);
        peste = addTitle(QStringLiteral("C1"), QStringLiteral("La Peste"), camus, -1, 11);
        rire = addTitle(QStringLiteral("B1"), QStringLiteral("L'homme qui rit"), balzac, histoire, 100);
        cent = addTitle(QStringLiteral("B2"), QStringLiteral("100% [vrai]"), balzac, roman, 200);
    }
    qint64 miserables = 0, peste = 0, rire = 0, cent = 0;
};

TEST_F(BookRegisterTest, ListsEveryTitleByTitleWithItsNames)
{
    BookRegister r;
    ASSERT_TRUE(r.load());
    EXPECT_EQ(shownColumn(r, BookCell::Titre),
              (QStringList{" 100% [vrai]", " L'homme qui rit", " La Peste", " Les Misérables"}));
    // Ordre numbers the listed rows from 1, following the title order.
    EXPECT_EQ(shownColumn(r, BookCell::Ordre), (QStringList{" 1", " 2", " 3", " 4"}));
    EXPECT_EQ(shownColumn(r, BookCell::Auteur), (QStringList{" Balzac", " Balzac", " Camus", " Hugo"}));
    EXPECT_EQ(shownColumn(r, BookCell::Theme), (QStringList{" Roman", " Histoire", " ", " Roman"}));
    EXPECT_EQ(shownColumn(r, BookCell::Exemplaires), (QStringList{" 1", " 1", " 1", " 2"}));
    EXPECT_EQ(shownColumn(r, BookCell::Cote), (QStringList{"B2", "B1", "C1", "H1"}));
    // key gives the Num of a row. Row 3 is Les Misérables.
    EXPECT_EQ(r.key(3), miserables);
    // The lists of the filter, by French name.
    EXPECT_EQ(r.authors().names(), (QStringList{"Balzac", "Camus", "Hugo"}));
}

namespace {

struct FilterCase {
    const char* name;
    const char* cote;   // the call-number filter when not null
    const char* title;  // else the criteria filter
    bool author;        // Balzac chosen
    bool theme;         // Roman chosen
    FilterOutcome outcome;
    const char* message;
    QStringList cotes;  // listed afterwards
};

}  // namespace

TEST_F(BookRegisterTest, Filters)
{
    const QStringList all{"B2", "B1", "C1", "H1"};
    // A call-number filter matches the whole number, case-insensitively: "C" finds nothing, while
    // "c1" finds C1. A blank number is refused. The criteria filter lists by inventory number and
    // takes typed "*", "%" and "[" literally. Whenever nothing matches, the previous list stays,
    // which the "all" column records.
    const FilterCase cases[] = {
        {"call number", "C1", nullptr, false, false, FilterOutcome::Listed, nullptr, {"C1"}},
        {"call number typed in lower case", "c1", nullptr, false, false, FilterOutcome::Listed, nullptr, {"C1"}},
        {"call number part", "C", nullptr, false, false, FilterOutcome::Empty,
         "Aucun enregistrement ne correspond à ce critère", all},
        {"call number blank", "  ", nullptr, false, false, FilterOutcome::Refused, "Numéro omis", all},
        {"call number with a quote", "B'1", nullptr, false, false, FilterOutcome::Empty,
         "Aucun enregistrement ne correspond à ce critère", all},
        {"nothing chosen, by inventory number", nullptr, "", false, false, FilterOutcome::Listed, nullptr,
         {"H1", "C1", "B1", "B2"}},
        {"title part", nullptr, "pes", false, false, FilterOutcome::Listed, nullptr, {"C1"}},
        {"a quote in the title", nullptr, "L'homme", false, false, FilterOutcome::Listed, nullptr, {"B1"}},
        {"a typed star is a star", nullptr, "*", false, false, FilterOutcome::Empty,
         "Aucun enregistrement ne correspond à ces critères", all},
        {"a typed percent and bracket", nullptr, "% [v", false, false, FilterOutcome::Listed, nullptr, {"B2"}},
        {"author", nullptr, "", true, false, FilterOutcome::Listed, nullptr, {"B1", "B2"}},
        {"author and theme", nullptr, "", true, true, FilterOutcome::Listed, nullptr, {"B2"}},
        {"author and a title of another", nullptr, "Peste", true, false, FilterOutcome::Empty,
         "Aucun enregistrement ne correspond à ces critères", all},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        BookRegister r;
        ASSERT_TRUE(r.load());
        messages->clear();
        // A case with a call number runs the call-number filter. Any other case runs the criteria
        // filter with Balzac and Roman picked according to its flags.
        const FilterOutcome out =
            c.cote ? r.filterCote(QString::fromUtf8(c.cote))
                   : r.filterCriteria(QString::fromUtf8(c.title), c.author ? std::optional<qint64>(balzac) : std::nullopt,
                                      c.theme ? std::optional<qint64>(roman) : std::nullopt);
        EXPECT_EQ(out, c.outcome);
        if (c.message) {
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(messages->count(), 0);
        }
        EXPECT_EQ(shownColumn(r, BookCell::Cote), c.cotes);
    }
}

TEST_F(BookRegisterTest, NullTitlesAreLeftOutOfTheCriteria)
{
    exec(QStringLiteral("update livre set Titre = Null where Num = ?"), {peste});
    BookRegister r;
    ASSERT_TRUE(r.load());
    EXPECT_EQ(r.filterCriteria(QString(), std::nullopt, std::nullopt), FilterOutcome::Listed);
    // Even with empty criteria, the title with a null Titre is left out. The rest follow inventory
    // order: 9, 100, 200.
    EXPECT_EQ(shownColumn(r, BookCell::Cote), (QStringList{"H1", "B1", "B2"}));
    // Showing everything brings the null title back.
    EXPECT_EQ(r.showAll(), FilterOutcome::Listed);
    EXPECT_EQ(r.count(), 4);
}

TEST_F(BookRegisterTest, RowsHandedBackByTheTitleWindows)
{
    BookRegister r;
    ASSERT_TRUE(r.load());
    ASSERT_EQ(r.filterCote(QStringLiteral("C1")), FilterOutcome::Listed);
    // Nouveau: appended at the end whatever the filter.
    globals::Texte_Temp_2 = QStringLiteral("-1");
    EXPECT_FALSE(r.afterNew());
    // Hands back key 77 with its call number, title, author, theme and copy count, in that order.
    lib::rendFiche(77, {"Z1", "Zadig", "Voltaire", "Conte", "2"});
    // The title is appended after the one row that is listed, so its Ordre is " 2", and the chosen
    // row stays at 0.
    EXPECT_TRUE(r.afterNew());
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.key(1), 77);
    EXPECT_EQ(r.cellText(1, int(BookCell::Ordre)), " 2");
    EXPECT_EQ(r.cellText(1, int(BookCell::Cote)), " Z1");
    EXPECT_EQ(r.cellText(1, int(BookCell::Auteur)), " Voltaire");
    EXPECT_EQ(r.cellText(1, int(BookCell::Exemplaires)), " 2");
    EXPECT_EQ(r.chosen(), 0);  // the chosen row stays
    // Modifier: the chosen row rewritten, its key kept.
    lib::rendFiche(peste, {"C1", "La Peste (poche)", "Camus", "Roman", "1"});
    EXPECT_TRUE(r.afterModify());
    EXPECT_EQ(r.cellText(0, int(BookCell::Titre)), " La Peste (poche)");
    EXPECT_EQ(r.cellText(0, int(BookCell::Ordre)), " 1");
    EXPECT_EQ(r.key(0), peste);
}

TEST_F(BookRegisterTest, AnEmptyRegisterTakesTheNewTitleOnItsFirstRow)
{
    exec(QStringLiteral("delete from livre"));
    BookRegister r;
    ASSERT_TRUE(r.load());
    EXPECT_TRUE(r.empty());
    // With no rows, asking for a title to modify is refused with a message.
    EXPECT_FALSE(r.titleToModify());
    EXPECT_EQ(messages->last().text, "Aucun titre à modifier");
    EXPECT_EQ(messages->last().title, "Sorvane");
    EXPECT_EQ(r.deleteChosen(), BookRegister::Deletion::Nothing);
    lib::rendFiche(5, {"A1", "Un", "", "", "1"});
    // A title handed back to an empty register takes row 0 with Ordre " 1".
    EXPECT_TRUE(r.afterNew());
    EXPECT_EQ(r.count(), 1);
    EXPECT_EQ(r.cellText(0, int(BookCell::Ordre)), " 1");
}

TEST_F(BookRegisterTest, DeletionOfATitle)
{
    // C1 gets an unreturned loan and B1 a returned one.
    addSubscriber(QStringLiteral("E1"), QStringLiteral("Benali"), QStringLiteral("Amine"));
    addLoan(QStringLiteral("E1"), QStringLiteral("C1"), QDate(2024, 4, 1));
    addLoan(QStringLiteral("E1"), QStringLiteral("B1"), QDate(2024, 2, 1), true);
    BookRegister r;
    ASSERT_TRUE(r.load());

    // Row 3, with two copies, is refused until the other copy is deleted.
    r.choose(3);  // Les Misérables, two copies
    EXPECT_EQ(r.deleteChosen(), BookRegister::Deletion::Refused);
    EXPECT_EQ(messages->last().text, "Suppression des autres exemplaires préalable");
    EXPECT_EQ(messages->last().title, "EL SORVANE");

    // Row 2 has an open loan, so it is refused and the title stays in livre.
    r.choose(2);  // La Peste, lent and not returned
    EXPECT_EQ(r.deleteChosen(), BookRegister::Deletion::Refused);
    EXPECT_EQ(messages->last().text, "Restitution des prêts requise");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_EQ(count(QStringLiteral("livre where Num = ?"), {peste}), 1);

    // The copy count is read when the command runs, not from the row.
    exec(QStringLiteral("insert into inscri (n_inscri, cote, disponible) values (101, 'B1', True)"));
    r.choose(1);
    EXPECT_EQ(r.deleteChosen(), BookRegister::Deletion::Refused);
    EXPECT_EQ(messages->last().text, "Suppression des autres exemplaires préalable");
    exec(QStringLiteral("delete from inscri where n_inscri = 101"));

    // Once copy 101 is gone, B1 goes too, with its copies. The returned loan is kept.
    EXPECT_EQ(r.deleteChosen(), BookRegister::Deletion::Deleted);
    EXPECT_EQ(messages->last().text, "Titre supprimé avec succès");
    EXPECT_EQ(count(QStringLiteral("livre where Num = ?"), {rire}), 0);
    EXPECT_EQ(count(QStringLiteral("inscri where cote = 'B1'")), 0);
    EXPECT_EQ(count(QStringLiteral("pret where cote = 'B1'")), 1);  // returned loans stay
    EXPECT_EQ(shownColumn(r, BookCell::Ordre), (QStringList{" 1", " 3", " 4"}));  // no renumbering
    // The chosen index stays at 1, which now points at La Peste.
    EXPECT_EQ(r.chosen(), 1);

    // A title appended by Nouveau that the list statement does not yield.
    ASSERT_EQ(r.filterCote(QStringLiteral("H1")), FilterOutcome::Listed);
    const qint64 other = addTitle(QStringLiteral("Z1"), QStringLiteral("Zadig"), -1, -1, 300);
    lib::rendFiche(other, {"Z1", "Zadig", "", "", "1"});
    ASSERT_TRUE(r.afterNew());
    r.choose(1);
    // The deletion looks the title up through the list statement, which does not yield Zadig, so
    // it is refused.
    EXPECT_EQ(r.deleteChosen(), BookRegister::Deletion::Refused);
    EXPECT_EQ(messages->last().text, "Ce numéro n'existe pas");
    EXPECT_EQ(messages->last().icon, ui::Icon::None);
}

TEST_F(BookRegisterTest, OneTitleListedIsNotDeleted)
{
    BookRegister r;
    ASSERT_TRUE(r.load());
    ASSERT_EQ(r.filterCote(QStringLiteral("C1")), FilterOutcome::Listed);
    messages->clear();
    EXPECT_EQ(r.deleteChosen(), BookRegister::Deletion::Nothing);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(BookRegisterTest, TheCatalogueWritesTheListedTitlesInRowOrder)
{
    // The test checks the print date against either of the days the helper allows, which covers a
    // run that crosses midnight.
    const testsupport::Today today;
    BookRegister r;
    ASSERT_TRUE(r.load());
    lib::rendFiche(cent, {"B2", "100% [vrai]", "Balzac", "Roman", "1"});
    // B2 is handed back and appended, so it is listed twice: first and last.
    ASSERT_TRUE(r.afterNew());  // the same title listed again, last
    for (bool arabic : {true, false}) {
        SCOPED_TRACE(arabic ? "Arabe" : "Latin");
        const QString pdf = dir.filePath(arabic ? QStringLiteral("catalogue-ar.pdf") : QStringLiteral("catalogue-fr.pdf"));
        // The catalogue is printed once in each language, and the current language comes back as
        // -1 afterwards.
        ASSERT_TRUE(r.printCatalogue(arabic, report::Destination::Pdf, pdf));
        EXPECT_TRUE(QFileInfo::exists(pdf));
        EXPECT_EQ(globals::Langue_Courante, -1);
        // Tempon1 holds each listed row's Num in row order, including the repeated cent.
        EXPECT_EQ(values(QStringLiteral("select numero from Tempon1")),
                  (QVariantList{cent, rire, peste, miserables, cent}));
        db::Recordset t = globals::Base_Principale.openRecordset(QStringLiteral("textes"));
        EXPECT_EQ(t.text("ch1"), arabic ? QString::fromUtf8("ثانوية التجارب") : QStringLiteral("Lycée des Essais"));
        // The test expects ch5 to be empty and ch7 to hold a single space.
        EXPECT_EQ(t.text("ch5"), "");
        EXPECT_EQ(t.text("ch7"), " ");
        t.close();
        const report::Document doc = report::build(common::templatePath(BookRegister::catalogueTemplate(arabic)),
                                                   globals::Chemin_Base, {},
                                                   {.language = arabic ? report::Language::Arabic
                                                                       : report::Language::French,
                                                    .variant = {},
                                                    .values = {}});
        // There is one rendered row for each of the five listed rows, the duplicate included.
        EXPECT_EQ(doc.rowCount, 5);
        const QString text = doc.text();
        EXPECT_LT(text.indexOf(QStringLiteral("100% [vrai]")), text.indexOf(QStringLiteral("Misérables")));
        EXPECT_TRUE(text.contains(arabic ? QString::fromUtf8("هوغو") : QStringLiteral("Hugo")));
        // The day of the print in the form of every print of its language.
        EXPECT_TRUE(today.onEitherDay([&](const QDate& d) {
            return text.contains(d.toString(arabic ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("dd/MM/yyyy"))) &&
                   !text.contains(d.toString(arabic ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("yyyy/MM/dd")));
        }));
    }
}

// A call number of ten characters and the highest inventory number print whole in the catalogue,
// in both languages, and on a book card.
TEST_F(BookRegisterTest, CallAndInventoryNumbersPrintWhole)
{
    // A ten-character call number and the highest number, 32767, test the widest values.
    const QString cote = QStringLiteral("MW20250418");
    const qint64 longest = addTitle(cote, QStringLiteral("Les Misérables, tome premier"), hugo, roman, 32767);
    BookRegister r;
    ASSERT_TRUE(r.load());
    ASSERT_EQ(r.filterCote(cote), FilterOutcome::Listed);
    for (bool arabic : {true, false}) {
        SCOPED_TRACE(arabic ? "Arabe" : "Latin");
        const report::Options options{.language = arabic ? report::Language::Arabic : report::Language::French,
                                      .variant = {},
                                      .values = {}};
        ASSERT_TRUE(r.printCatalogue(arabic, report::Destination::Pdf, dir.filePath(QStringLiteral("catalogue.pdf"))));
        // The scratch table is emptied and refilled with only the long title, so the cards
        // template renders that one row.
        exec(QStringLiteral("Delete * from Tempon1"));
        exec(QStringLiteral("insert into Tempon1 (numero) values (?)"), {longest});
        for (const QString& templ : {BookRegister::catalogueTemplate(arabic), lib::BookCards::cardsTemplate()}) {
            SCOPED_TRACE(templ.toStdString());
            const report::Document doc = report::build(common::templatePath(templ), globals::Chemin_Base, {}, options);
            EXPECT_TRUE(doc.text().contains(cote));
            // cutTexts lists the rendered texts that do not fit their fields. An empty list means
            // each value printed whole.
            const QStringList cut = printfit::cutTexts(doc);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
        }
    }
}

TEST_F(BookRegisterTest, AMissingCatalogueTemplateTouchesNothing)
{
    // Only the French catalogue template is removed, and the print uses French (false).
    QFile::remove(prog(QStringLiteral("Catalg_F.rpt")));
    exec(QStringLiteral("insert into Tempon1 (numero) values (42)"));
    BookRegister r;
    ASSERT_TRUE(r.load());
    EXPECT_FALSE(r.printCatalogue(false, report::Destination::Pdf, dir.filePath(QStringLiteral("x.pdf"))));
    EXPECT_EQ(messages->last().text, "Fichier Catalg_F.rpt absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    // The refusal comes before the scratch table is touched, so 42 stays and the language is
    // unchanged.
    EXPECT_EQ(values(QStringLiteral("select numero from Tempon1")), (QVariantList{42}));
    EXPECT_EQ(globals::Langue_Courante, -1);
}
