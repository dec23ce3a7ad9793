// The register over a period without its window: the proposed period, the search's checks and
// list, and the French print with its selection bound.
#include "test_reports_fixture.h"

#include "inventory/reports/period.h"

using reports::PeriodRegister;

namespace {

// Reads the first 8 columns of each of the r.count() listed rows from the model and joins each row
// with "|".
QStringList cellsOf(const PeriodRegister& r)
{
    QStringList rows;
    for (int i = 0; i < r.count(); ++i) {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << r.model()->text(i, c);
        rows << cells.join('|');
    }
    return rows;
}

// One refused search: the dates typed and the message text and title expected.
struct Refusal {
    const char* name;
    const char* from;
    const char* to;
    const char* text;
    const char* title;
};

}  // namespace

// Four items in September 2003, covering the cases the period search has to handle.
class PeriodFixture : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        addFull(1, "05/09/2003", chaise, salle1, bon);
        addFull(2, "10/09/2003", table, salle2, bon);
        addItem(3, "07/09/2003", chaise, "01/01/2004");  // written off
        addFull(4, "20/09/2003", 999, 888, bon);         // references that no longer exist
    }
};

TEST_F(PeriodFixture, ProposesTheOldestAndNewestEntryInService)
{
    // The newest date, 20/09, is item 4's, so items whose references no longer exist still count
    // toward the proposed period.
    EXPECT_EQ(PeriodRegister::proposedPeriod(), std::make_pair(QString("05/09/2003"), QString("20/09/2003")));
    // With every item written off, no period is proposed and both ends come back as empty strings.
    base().execute("update lignes set suppr = True");
    EXPECT_EQ(PeriodRegister::proposedPeriod(), std::make_pair(QString(), QString()));
}

TEST_F(PeriodFixture, BothEndsIncludedWrittenOffLeftOut)
{
    PeriodRegister r;
    ASSERT_EQ(r.search("05/09/2003", "10/09/2003"), common::FilterOutcome::Listed);
    // Item 3 (07/09) falls inside the period but is written off and left out. Names come with a
    // leading space and the price as 1500.
    EXPECT_EQ(cellsOf(r), QStringList({"1|05/09/2003| Chaise| Achat|1500| Salle 1||",
                                       "2|10/09/2003| Table| Achat|1500| Salle 2||"}));
    EXPECT_EQ(r.firstDate(), "05/09/2003");
    EXPECT_EQ(r.lastDate().toDate(), QDate(2003, 9, 10));
    // One day; names that no longer exist leave their cells empty.
    ASSERT_EQ(r.search("20/09/2003", "20/09/2003"), common::FilterOutcome::Listed);
    EXPECT_EQ(cellsOf(r), QStringList({"4|20/09/2003|| Achat|1500|||"}));
    EXPECT_EQ(messages->count(), 0);
}

class PeriodRefusal : public PeriodFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PeriodRefusal, RefusedAndTheListStays)
{
    const Refusal& c = GetParam();
    PeriodRegister r;
    // A good search first gives a list and a first date for the refusal to leave unchanged.
    ASSERT_EQ(r.search("01/09/2003", "30/09/2003"), common::FilterOutcome::Listed);
    const QStringList before = cellsOf(r);
    // Any outcome other than Listed counts as refused.
    EXPECT_NE(r.search(c.from, c.to), common::FilterOutcome::Listed);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, QString::fromUtf8(c.text));
    EXPECT_EQ(messages->last().title, QString::fromUtf8(c.title));
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_EQ(cellsOf(r), before);
    // The first date stays the one from the last accepted search.
    EXPECT_EQ(r.firstDate(), "01/09/2003");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodRefusal,
    ::testing::Values(Refusal{"ShortDate", "1/9/2003", "30/09/2003", "Saisie des dates incorrecte", "Attention"},
                      Refusal{"BlankDate", "01/09/2003", "", "Saisie des dates incorrecte", "Attention"},
                      Refusal{"NoSuchDay", "31/04/2003", "30/09/2003", "Saisie des dates incorrecte", "Attention"},
                      Refusal{"NotADate", "01/09/2003", "ab/cd/efgh", "Saisie des dates incorrecte", "Attention"},
                      Refusal{"Reversed", "30/09/2003", "01/09/2003", "Non concordance de dates ? ? ?", "ATTENTION"},
                      Refusal{"NothingInPeriod", "01/01/2010", "31/12/2010", "Aucun mouvement durant cette période",
                              "ATTENTION"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(PeriodFixture, FrenchPrintFromTheArabicInterface)
{
    // The Arabic interface is set, yet the period register prints from the French template
    // reg_pe_F.RPT.
    globals::Langue_Courante = 1;
    PeriodRegister r;
    ASSERT_EQ(r.search("05/09/2003", "10/09/2003"), common::FilterOutcome::Listed);
    EXPECT_EQ(r.print({report::Destination::Pdf, pdf("p.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(globals::Langue_Courante, 1);
    EXPECT_EQ(textes("ch1").toString(), "Lycée Ibn Khaldoun");
    // The French letterhead is stored with a leading space.
    EXPECT_EQ(textes("ch3").toString(), " Direction de l'Education de : MEDEA");
    EXPECT_EQ(textes("D1").toDate(), QDate(2003, 9, 5));
    EXPECT_EQ(textes("D2").toDate(), QDate(2003, 9, 10));
    // Binding lignes.num to printKeys limits the template to the listed items.
    const QString text = built("reg_pe_F.RPT", report::Selection::keys("lignes.num", r.printKeys()));
    EXPECT_TRUE(text.contains("Registre d'inventaire de la période")) << text.toStdString();
    EXPECT_TRUE(text.contains("du 05/09/2003 au 10/09/2003"));
    EXPECT_TRUE(text.contains("1 | 05/09/2003 | Chaise | Achat | 1 500.00 | Salle 1"));
    // Two items at 1500 each give 3 000.00.
    EXPECT_TRUE(text.contains("2 articles, valeur totale | 3 000.00"));
}

TEST_F(PeriodFixture, AlgiersLetterheadNamesTheRegion)
{
    // In Algiers mode the letterhead names a region: 3 gives "Centre", with the spacing shown.
    globals::Mode_Alger = 1;
    globals::Region_Alger = 3;
    PeriodRegister r;
    ASSERT_EQ(r.search("05/09/2003", "10/09/2003"), common::FilterOutcome::Listed);
    ASSERT_EQ(r.print({report::Destination::Pdf, pdf("p.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch3").toString(), " Direction de l'Education d'Alger   Centre");
}

TEST_F(PeriodFixture, MissingTemplateIsSaidAndTheLanguageComesBack)
{
    globals::Langue_Courante = 1;
    QFile::remove(path("reg_pe_F.RPT"));
    PeriodRegister r;
    ASSERT_EQ(r.search("05/09/2003", "10/09/2003"), common::FilterOutcome::Listed);
    EXPECT_EQ(r.print({report::Destination::Pdf, pdf("p.pdf")}), common::PrintOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Fichier '\\reg_pe_F.RPT' absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(globals::Langue_Courante, 1);
    // D1 stays null, so the dates are only written after the template is found.
    EXPECT_TRUE(textes("D1").isNull());
}

TEST_F(PeriodFixture, NothingListedPrintsNothing)
{
    PeriodRegister r;
    // Without a search nothing is listed, so the print is refused without a message.
    EXPECT_EQ(r.print({report::Destination::Pdf, pdf("p.pdf")}), common::PrintOutcome::Refused);
    EXPECT_EQ(messages->count(), 0);
}

// items are registered, printed is the expected number of print keys and of template rows, and
// warnings is the expected number of messages.
struct BoundCase {
    const char* name;
    int items;
    int printed;
    int warnings;
};

class PeriodBound : public ReportsFixture, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(PeriodBound, PrintsAtMostTwoThousand)
{
    const BoundCase& c = GetParam();
    {
        // Inserts every row in one transaction, committed at the end.
        db::Transaction t(globals::Espace_Travail);
        for (int i = 1; i <= c.items; ++i)
            base().execute("insert into lignes (n_inscri, date_entree, designation, Origine, affectation, etat,"
                           " fournisseur, prix, suppr, Sortie) values (?, ?, ?, ?, ?, ?, -1, 10, False, 0)",
                           {i, db::dateParam("01/10/2023"), chaise, achat, salle1, bon});
        t.commit();
    }
    PeriodRegister r;
    ASSERT_EQ(r.search("01/10/2023", "01/10/2023"), common::FilterOutcome::Listed);
    // The list holds every item, 2001 included. Only the print is capped.
    EXPECT_EQ(r.count(), c.items);
    EXPECT_EQ(r.print({report::Destination::Pdf, pdf("p.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(messages->count(), c.warnings);
    if (c.warnings) {
        EXPECT_EQ(messages->last().text, "Impression limitée à 2 000 articles maximum");
        EXPECT_EQ(messages->last().title, "ATTENTION");
    }
    // printKeys holds at most 2000 keys. Past that, one warning is shown and the print still goes
    // ahead.
    EXPECT_EQ(int(r.printKeys().size()), c.printed);
    const report::Document doc =
        report::build(path("reg_pe_F.RPT"), globals::Chemin_Base, report::Selection::keys("lignes.num", r.printKeys()));
    EXPECT_EQ(doc.rowCount, c.printed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PeriodBound,
                         ::testing::Values(BoundCase{"OneItem", 1, 1, 0}, BoundCase{"TwoThousand", 2000, 2000, 0},
                                           BoundCase{"TwoThousandAndOne", 2001, 2000, 1}),
                         [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });
