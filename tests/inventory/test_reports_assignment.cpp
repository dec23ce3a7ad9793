// The inventory by assignment without its window: the recap and the detail of the chosen
// assignment as a table of cases, and the print's texts and Tempon1 rows.
#include "test_reports_fixture.h"

#include "inventory/reports/assignment.h"

#include <functional>

using reports::AssignmentInventory;
using reports::Sheet;

using testsupport::joined;

// Declared ahead because FillCase holds a callback that takes an AssignmentFill before that class
// is defined.
class AssignmentFill;

// One case of the table. The name becomes the test's suffix, language is put into
// globals::Langue_Courante before load, items registers the case's items through the fixture, and
// recap and detail are the expected rows joined by "|".
struct FillCase {
    const char* name;
    std::int16_t language;
    std::function<void(AssignmentFill&)> items;
    QStringList recap, detail;
};

// Republishes the fixture's protected helpers and keys as public members, so the lambdas in the
// case table, which are not members, can register items with them.
class AssignmentFill : public ReportsFixture, public ::testing::WithParamInterface<FillCase> {
public:
    using ReportsFixture::addFull;
    using ReportsFixture::addItem;
    qint64 chaiseKey() const { return chaise; }
    qint64 tableKey() const { return table; }
    // Any number other than 1 gives salle2, so salle(2) and salle(5) are the same room.
    qint64 salle(int n) const { return n == 1 ? salle1 : salle2; }
    qint64 good() const { return bon; }
    qint64 worn() const { return use; }
};

TEST_P(AssignmentFill, RecapAndDetailOfTheFirstAssignment)
{
    const FillCase& c = GetParam();
    // Items are registered before load, so the load reads the rooms and the chosen room's rows
    // with them already in place.
    c.items(*this);
    // Set before load because the room list is built in this language: with 1 the first entry
    // reads in Arabic, otherwise "Salle 1".
    globals::Langue_Courante = c.language;
    AssignmentInventory inventory;
    inventory.load();
    // Both rooms are listed whatever they hold. In NoItemInService, Salle 1 is empty and still
    // counts.
    ASSERT_EQ(inventory.assignments().size(), 2u);
    EXPECT_EQ(inventory.assignments()[0].text,
              c.language == 1 ? QString::fromUtf8("القاعة 1") : QStringLiteral("Salle 1"));
    // After load no room is chosen (-1), so the sheets are only filled by the choose below.
    EXPECT_EQ(inventory.chosen(), -1);
    inventory.choose(0);
    // Recap rows read order, "---", designation, count, state and remarks. They are grouped by
    // designation and state: in InService, items 1 and 3 (Chaise, Bon) give count 2 and item 2
    // (Usé) gives count 1.
    EXPECT_EQ(joined(inventory.rows(Sheet::Recap)), c.recap);
    // Detail rows read order, registration number, designation, 1, state and remarks, one row per
    // item of the room.
    EXPECT_EQ(joined(inventory.rows(Sheet::Detail)), c.detail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignmentFill,
    ::testing::Values(
        FillCase{"InService", -1,
                 [](AssignmentFill& t) {
                     // Item 4 sits in Salle 2, so it appears in neither sheet of Salle 1. The
                     // remark "Neuve" shows only in the detail.
                     t.addFull(1, "01/09/2023", t.chaiseKey(), t.salle(1), t.good(), "Neuve");
                     t.addFull(2, "01/09/2023", t.chaiseKey(), t.salle(1), t.worn());
                     t.addFull(3, "02/09/2023", t.chaiseKey(), t.salle(1), t.good());
                     t.addFull(4, "02/09/2023", t.tableKey(), t.salle(2), t.good());
                 },
                 {"1|---|Chaise|2|Bon|", "2|---|Chaise|1|Usé|"},
                 {"1|1|Chaise|1|Bon|Neuve", "2|2|Chaise|1|Usé|", "3|3|Chaise|1|Bon|"}},
        FillCase{"WrittenOffLeftOut", -1,
                 [](AssignmentFill& t) {
                     // Only item 2 reaches the sheets. Item 1, given a date as fourth argument, is
                     // left out as the case's name says. The table added without a room still
                     // lists under Salle 1.
                     t.addItem(1, "01/09/2023", t.chaiseKey(), "05/05/2024");
                     t.addItem(2, "01/09/2023", t.tableKey());
                 },
                 {"1|---|Table|1|Bon|"}, {"1|2|Table|1|Bon|"}},
        FillCase{"MissingReferencesBlank", -1,
                 [](AssignmentFill& t) {
                     // Designation 999 and state 77 do not exist. Their detail cells stay blank
                     // and both rows drop out of the recap, which keeps only the table.
                     t.addFull(1, "01/09/2023", 999, t.salle(1), t.good());
                     t.addFull(2, "01/09/2023", t.chaiseKey(), t.salle(1), 77);
                     t.addFull(3, "01/09/2023", t.tableKey(), t.salle(1), t.good());
                 },
                 {"1|---|Table|1|Bon|"},
                 {"1|1||1|Bon|", "2|2|Chaise|1||", "3|3|Table|1|Bon|"}},
        FillCase{"NoItemInService", -1,
                 [](AssignmentFill& t) {
                     // The only item is in Salle 2, so both sheets of Salle 1 are empty.
                     t.addFull(1, "01/09/2023", t.chaiseKey(), t.salle(2), t.good());
                 },
                 {}, {}},
        FillCase{"ArabicInterface", 1,
                 [](AssignmentFill& t) {
                     // In the Arabic interface the detail takes the Arabic designation, state and
                     // remark. Item 2 has no Arabic remark and shows its French one. The recap
                     // stays French.
                     t.addFull(1, "01/09/2023", t.chaiseKey(), t.salle(1), t.good(), "Neuve", QString::fromUtf8("جديدة"));
                     t.addFull(2, "01/09/2023", t.chaiseKey(), t.salle(1), t.good(), "Réparée");
                 },
                 {"1|---|Chaise|2|Bon|"},
                 {QString::fromUtf8("1|1|كرسي|1|جيد|جديدة"), QString::fromUtf8("2|2|كرسي|1|جيد|Réparée")}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// Two chairs in Salle 1, one Bon with a padded remark and one Usé, are loaded and Salle 1 is
// chosen before each test.
class AssignmentPrint : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // The padding checks that the printed remark comes out as "Neuve" in the Tempon1 rows and
        // in the built template.
        addFull(7, "01/09/2023", chaise, salle1, bon, "  Neuve ");
        addFull(8, "01/09/2023", chaise, salle1, use);
        inventory.load();
        inventory.choose(0);
    }
    AssignmentInventory inventory;
};

TEST_F(AssignmentPrint, RecapInFrenchWritesTheTextsAndTheSheet)
{
    // false asks for the French print. The padded date " 12/0 " is expected back as "12/0".
    const auto out = inventory.print(Sheet::Recap, false, " 12/0 ", {report::Destination::Pdf, pdf("r.pdf")});
    EXPECT_EQ(out, common::PrintOutcome::Printed);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_TRUE(QFile::exists(pdf("r.pdf")));
    EXPECT_EQ(textes("ch1").toString(), "Lycée Ibn Khaldoun");
    EXPECT_EQ(textes("ch2").toString(), "Médéa");
    EXPECT_EQ(textes("ch3").toString(), "MEDEA");
    EXPECT_EQ(textes("ch10").toString(), "Salle 1");
    EXPECT_EQ(textes("ch11").toString(), "2023/2024");
    EXPECT_EQ(textes("ch12").toString(), "12/0");  // a date typed in part prints as typed
    EXPECT_EQ(textes("ch15").toString(), "(Récap)");
    // The printed recap has one row per state: each count is 1, Obs is empty and numero stays
    // null.
    EXPECT_EQ(scratch("Tempon1", {"num_sal", "design", "nombre", "etat", "Obs", "numero"}),
              QStringList({"---|Chaise|1|Bon||<null>", "---|Chaise|1|Usé||<null>"}));
}

TEST_F(AssignmentPrint, DetailInArabicFromTheFrenchInterface)
{
    // true asks for the Arabic print while the interface stays French (-1).
    const auto out = inventory.print(Sheet::Detail, true, "10/09/2024", {report::Destination::Pdf, pdf("d.pdf")});
    EXPECT_EQ(out, common::PrintOutcome::Printed);
    // The letterhead and the assignment follow the print's language, the names the screen's.
    EXPECT_EQ(textes("ch1").toString(), QString::fromUtf8("ثانوية ابن خلدون"));
    EXPECT_EQ(textes("ch3").toString(), QString::fromUtf8("المدية"));
    EXPECT_EQ(textes("ch10").toString(), QString::fromUtf8("القاعة 1"));
    EXPECT_EQ(textes("ch12").toString(), "10/09/2024");
    EXPECT_EQ(textes("ch15").toString(), QString::fromUtf8("تـفـصـيـل"));
    // num_sal holds the registration numbers 7 and 8, and the padded remark is stored as "Neuve".
    EXPECT_EQ(scratch("Tempon1", {"num_sal", "design", "nombre", "etat", "Obs"}),
              QStringList({"7|Chaise|1|Bon|Neuve", "8|Chaise|1|Usé|"}));
    // The print leaves the interface language as it found it.
    EXPECT_EQ(globals::Langue_Courante, -1);
}

TEST_F(AssignmentPrint, AnAssignmentRemovedSincePrintsABlankHeading)
{
    // The room is deleted after it was chosen, so the print can no longer find its name for ch10.
    base().execute("delete from Affect where num = ?", {salle1});
    EXPECT_EQ(inventory.print(Sheet::Recap, false, "", {report::Destination::Pdf, pdf("r.pdf")}),
              common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch10").toString(), "");
}

TEST_F(AssignmentPrint, MissingTemplateIsSaidAndNothingIsWritten)
{
    // Removing the French recap template makes the French print refuse.
    QFile::remove(path("p_salf.rpt"));
    EXPECT_EQ(inventory.print(Sheet::Recap, false, "10/09/2024", {report::Destination::Pdf, pdf("r.pdf")}),
              common::PrintOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Fichier '\\p_salf.rpt' absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    // ch10 and Tempon1 stay empty: the template is looked for before any text or row is written.
    EXPECT_EQ(textes("ch10").toString(), "");
    EXPECT_TRUE(scratch("Tempon1", {"design"}).isEmpty());
}

TEST_F(AssignmentPrint, AnEmptySheetPrintsNothingAndSaysNothing)
{
    inventory.choose(1);  // Salle 2 holds nothing
    EXPECT_EQ(inventory.print(Sheet::Detail, false, "10/09/2024", {report::Destination::Pdf, pdf("r.pdf")}),
              common::PrintOutcome::Refused);
    EXPECT_EQ(messages->count(), 0);
    // An empty sheet is refused before the PDF is produced, without a message.
    EXPECT_FALSE(QFile::exists(pdf("r.pdf")));
}

TEST_F(AssignmentPrint, TheTemplatesPrintWhatWasWritten)
{
    ASSERT_EQ(inventory.print(Sheet::Recap, false, "10/09/2024", {report::Destination::Pdf, pdf("r.pdf")}),
              common::PrintOutcome::Printed);
    // built reads the template with the French defaults, on the rows the print just wrote.
    const QString fr = built("p_salf.rpt");
    EXPECT_TRUE(fr.contains("Lycée Ibn Khaldoun | Année scolaire 2023/2024")) << fr.toStdString();
    EXPECT_TRUE(fr.contains("Direction de l'Education de : MEDEA"));
    EXPECT_TRUE(fr.contains("Inventaire du mobilier\n(Récap)"));
    EXPECT_TRUE(fr.contains("Arrêté à la date du 10/09/2024"));
    EXPECT_TRUE(fr.contains("--- | Chaise | 1 | Bon"));
    // The total counts both chairs: 1 Bon plus 1 Usé gives 2.
    EXPECT_TRUE(fr.contains("Nombre total d'articles | 2"));
    EXPECT_TRUE(fr.contains("Le Magasinier | Le Directeur"));

    ASSERT_EQ(inventory.print(Sheet::Detail, true, "10/09/2024", {report::Destination::Pdf, pdf("d.pdf")}),
              common::PrintOutcome::Printed);
    // The Arabic detail uses p_sal.RPT, built here in language 1.
    const QString ar = built("p_sal.RPT", {}, 1);
    EXPECT_TRUE(ar.contains(QString::fromUtf8("مـديـريـة  الـتـربـية  لـولايــة المدية"))) << ar.toStdString();
    EXPECT_TRUE(ar.contains(QString::fromUtf8("جرد الأثاث\nتـفـصـيـل")));
    EXPECT_TRUE(ar.contains(QString::fromUtf8("القاعة 1")));
    EXPECT_TRUE(ar.contains(QString::fromUtf8("7 | Chaise | 1 | Bon | Neuve")));
    EXPECT_TRUE(ar.contains(QString::fromUtf8("المخزني | المدير")));
}
