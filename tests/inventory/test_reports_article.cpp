// The inventory by article without its window: the counts of the chosen designation as a
// table of cases, and the print's texts and Tempon2 rows.
#include "test_reports_fixture.h"

#include "inventory/reports/article.h"

#include <functional>

using reports::ArticleInventory;

namespace {

// Turns each row into "a|b|c" text, so a whole table compares in one expectation.
QStringList joined(const std::vector<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r.join('|');
    return out;
}

}  // namespace

// Declared ahead because ArticleCase holds a function taking ArticleFill&.
class ArticleFill;

// One case: the interface language (-1 or 1), a function filling the base, and the expected rows
// in joined form.
struct ArticleCase {
    const char* name;
    std::int16_t language;
    std::function<void(ArticleFill&)> items;
    QStringList rows;
};

// The using declarations and accessors make the fixture's helpers and reference keys public, so
// the case lambdas outside the class can call them.
class ArticleFill : public ReportsFixture, public ::testing::WithParamInterface<ArticleCase> {
public:
    using ReportsFixture::addFull;
    using ReportsFixture::addItem;
    qint64 chair() const { return chaise; }
    qint64 room(int n) const { return n == 1 ? salle1 : salle2; }
    qint64 good() const { return bon; }
    // Adds an assignment whose French and Arabic names are the same text.
    qint64 addRoom(const QString& name) { return add("Affect", "affectation, a_affectation", {name, name}); }
};

TEST_P(ArticleFill, CountsOfTheFirstDesignation)
{
    const ArticleCase& c = GetParam();
    // Fills the base before load, so the inventory reads the case's items.
    c.items(*this);
    globals::Langue_Courante = c.language;
    ArticleInventory inventory;
    inventory.load();
    // After load, the first designation (Chaise) is chosen, shown in the interface language.
    ASSERT_EQ(inventory.chosen(), 0);
    EXPECT_EQ(inventory.designations()[0].text, c.language == 1 ? QString::fromUtf8("كرسي") : QStringLiteral("Chaise"));
    EXPECT_EQ(joined(inventory.rows()), c.rows);
}

// Rows read "|assignment|count|date", one per date and assignment. Written-off items and an
// assignment key with no row (555) are left out. The 25-character name keeps its first 20
// characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArticleFill,
    ::testing::Values(
        ArticleCase{"OneDateTwoAssignments", -1,
                    [](ArticleFill& t) {
                        t.addFull(1, "01/09/2023", t.chair(), t.room(1), t.good());
                        t.addFull(2, "01/09/2023", t.chair(), t.room(1), t.good());
                        t.addFull(3, "01/09/2023", t.chair(), t.room(2), t.good());
                    },
                    {"|Salle 1|2|01/09/2023", "|Salle 2|1|01/09/2023"}},
        ArticleCase{"TwoDatesOneAssignment", -1,
                    [](ArticleFill& t) {
                        t.addFull(1, "01/09/2023", t.chair(), t.room(1), t.good());
                        t.addFull(2, "15/01/2024", t.chair(), t.room(1), t.good());
                    },
                    {"|Salle 1|1|01/09/2023", "|Salle 1|1|15/01/2024"}},
        ArticleCase{"WrittenOffAndUnassignedLeftOut", -1,
                    [](ArticleFill& t) {
                        t.addFull(1, "01/09/2023", t.chair(), t.room(1), t.good());
                        t.addItem(2, "01/09/2023", t.chair(), "02/02/2024");
                        t.addFull(3, "01/09/2023", t.chair(), 555, t.good());
                    },
                    {"|Salle 1|1|01/09/2023"}},
        ArticleCase{"LongAssignmentCutToTwenty", -1,
                    [](ArticleFill& t) {
                        const qint64 long25 = t.addRoom("Laboratoire de physique 2");
                        t.addFull(1, "01/09/2023", t.chair(), long25, t.good());
                    },
                    {"|Laboratoire de physi|1|01/09/2023"}},
        ArticleCase{"ArabicInterface", 1,
                    [](ArticleFill& t) { t.addFull(1, "01/09/2023", t.chair(), t.room(1), t.good()); },
                    {QString::fromUtf8("|القاعة 1|1|01/09/2023")}},
        ArticleCase{"NoItem", -1, [](ArticleFill&) {}, {}}),
    [](const ::testing::TestParamInfo<ArticleCase>& info) { return std::string(info.param.name); });

// Three Chairs in service: two on 01/09/2023 in Salle 1, and one on 15/01/2024 in Salle 2.
class ArticlePrint : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        addFull(1, "01/09/2023", chaise, salle1, bon);
        addFull(2, "01/09/2023", chaise, salle1, bon);
        addFull(3, "15/01/2024", chaise, salle2, bon);
    }
};

TEST_F(ArticlePrint, FrenchPrintFromTheArabicInterface)
{
    globals::Langue_Courante = 1;
    ArticleInventory inventory;
    inventory.load();
    // false selects the French template perma.rpt; the Arabic interface setting is left as it was.
    EXPECT_EQ(inventory.print(false, {report::Destination::Pdf, pdf("a.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(textes("ch1").toString(), "Lycée Ibn Khaldoun");
    EXPECT_EQ(textes("ch3").toString(), "MEDEA");
    EXPECT_EQ(textes("ch10").toString(), "Chaise");
    // The assignments as the screen shows them.
    EXPECT_EQ(scratch("Tempon2", {"Date", "qantite", "sens_sortie"}),
              QStringList({QString::fromUtf8("01/09/2023|2|القاعة 1"), QString::fromUtf8("15/01/2024|1|القاعة 2")}));
    EXPECT_EQ(globals::Langue_Courante, 1);
    const QString fr = built("perma.rpt");
    EXPECT_TRUE(fr.contains("Inventaire par article")) << fr.toStdString();
    EXPECT_TRUE(fr.contains("01/09/2023 | " + QString::fromUtf8("القاعة 1") + " | 2"));
    EXPECT_TRUE(fr.contains("Nombre total d'articles en service | 3"));
}

TEST_F(ArticlePrint, PrintingTwiceKeepsTheSecondRowsOnly)
{
    ArticleInventory inventory;
    inventory.load();
    ASSERT_EQ(inventory.print(true, {report::Destination::Pdf, pdf("a.pdf")}), common::PrintOutcome::Printed);
    base().execute("update lignes set suppr = True where n_inscri = 3");
    // The second print follows choose(0) and replaces Tempon2's rows. The item written off in
    // between drops out, and the total falls to 2.
    inventory.choose(0);
    ASSERT_EQ(inventory.print(true, {report::Destination::Pdf, pdf("b.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(scratch("Tempon2", {"Date", "qantite", "sens_sortie"}), QStringList({"01/09/2023|2|Salle 1"}));
    // true selects the Arabic template perma_a.RPT and the Arabic designation name.
    EXPECT_EQ(textes("ch10").toString(), QString::fromUtf8("كرسي"));
    const QString ar = built("perma_a.RPT", {}, 1);
    EXPECT_TRUE(ar.contains(QString::fromUtf8("الجرد حسب المواد"))) << ar.toStdString();
    EXPECT_TRUE(ar.contains(QString::fromUtf8("العدد الإجمالي للمواد المستعملة | 2")));
}

TEST_F(ArticlePrint, NoRowSaysListeVid)
{
    ArticleInventory inventory;
    inventory.load();
    // Choosing row 1 (Table), which has no item in service, gives a refusal with no icon. ch10
    // stays blank.
    inventory.choose(1);  // Table: nothing in service
    EXPECT_EQ(inventory.print(false, {report::Destination::Pdf, pdf("a.pdf")}), common::PrintOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Liste vid");
    EXPECT_EQ(messages->last().icon, ui::Icon::None);
    EXPECT_EQ(textes("ch10").toString(), "");
}

TEST_F(ArticlePrint, AnEmptyDesignationTableOpensEmpty)
{
    base().execute("delete from designat");
    ArticleInventory inventory;
    inventory.load();
    EXPECT_TRUE(inventory.designations().empty());
    // With no designations none is chosen (-1), and printing gives the same refusal.
    EXPECT_EQ(inventory.chosen(), -1);
    EXPECT_TRUE(inventory.rows().empty());
    EXPECT_EQ(inventory.print(false), common::PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Liste vid");
}

TEST_F(ArticlePrint, MissingTemplateHasItsOwnMessage)
{
    QFile::remove(path("perma.rpt"));
    ArticleInventory inventory;
    inventory.load();
    // A missing template is refused with its own critical message. Tempon2 is left empty.
    EXPECT_EQ(inventory.print(false, {report::Destination::Pdf, pdf("a.pdf")}), common::PrintOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Fichier \\perma.rpt Absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_TRUE(scratch("Tempon2", {"qantite"}).isEmpty());
}

TEST_F(ArticlePrint, ADesignationRemovedSincePrintsABlankHeading)
{
    ArticleInventory inventory;
    inventory.load();
    // The designation is removed after load. The print still succeeds, but its heading is blank.
    base().execute("delete from designat where num = ?", {chaise});
    EXPECT_EQ(inventory.print(false, {report::Destination::Pdf, pdf("a.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch10").toString(), "");
}
