// The inventory by section and sub-section without its window: the lists and both sheets as a
// table of cases, and the print's texts and Tempon1 rows.
#include "test_reports_fixture.h"

#include "inventory/reports/section.h"

#include <functional>

using reports::SectionInventory;
using reports::Sheet;

using testsupport::joined;

// Declared ahead because SectionCase holds a callback that takes a SectionFill.
class SectionFill;

// act gets both the fixture and the inventory, so each case decides when to load and what to
// choose. printable is expected the same for both sheets.
struct SectionCase {
    const char* name;
    std::function<void(SectionFill&, SectionInventory&)> act;
    QStringList recap, detail;
    bool printable;
};

class SectionFill : public ReportsFixture, public ::testing::WithParamInterface<SectionCase> {
public:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // Chairs and tables in the first sub-section (Tables et bureaux d'élèves) of the first
        // section.
        base().execute("update designat set Code_S_Cla = 1 where num <> ?", {ordinateur});
        addFull(1, "01/09/2023", chaise, salle1, bon);
        addFull(2, "01/09/2023", chaise, salle2, bon);
        addFull(3, "02/09/2023", table, salle1, use);
        // This chair is given a date as fourth argument and stays out of every sheet.
        addItem(4, "01/09/2023", chaise, "01/02/2024");
        addFull(5, "03/09/2023", ordinateur, salle1, bon);
    }
    // Uses the same name for both languages.
    qint64 addDesignation(const QString& name, int subSection)
    {
        return add("designat", "designation, a_designation, Code_S_Cla", {name, name, subSection});
    }
    qint64 addSection(const QString& code, const QString& name)
    {
        return add("clas_des", "code, denom, a_denom", {code, name, name});
    }
    using ReportsFixture::addFull;
    qint64 good() const { return bon; }
    // Ignores its argument and always gives salle1.
    qint64 salle(int) const { return salle1; }
};

TEST_P(SectionFill, ListsAndSheets)
{
    const SectionCase& c = GetParam();
    SectionInventory inventory;
    c.act(*this, inventory);
    EXPECT_EQ(joined(inventory.rows(Sheet::Recap)), c.recap);
    EXPECT_EQ(joined(inventory.rows(Sheet::Detail)), c.detail);
    // printable is false both when the sheets are empty and when no sub-section is chosen.
    EXPECT_EQ(inventory.printable(Sheet::Recap), c.printable);
    EXPECT_EQ(inventory.printable(Sheet::Detail), c.printable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionFill,
    ::testing::Values(
        SectionCase{"FirstSectionAndSubSectionAtLoad",
                    [](SectionFill&, SectionInventory& inv) {
                        inv.load();
                        ASSERT_EQ(inv.section(), 0);
                        // Section entries read code, two spaces, then name. At load, index 0 is
                        // chosen for both lists.
                        EXPECT_EQ(inv.sections()[0].text, "MOB  Mobilier scolaire");
                        ASSERT_EQ(inv.subSections().size(), 4u);
                        EXPECT_EQ(inv.subSections()[0].text, "101  Tables et bureaux d'élèves");
                        EXPECT_EQ(inv.subSection(), 0);
                    },
                    {"1||Chaise|2|Bon|", "2||Table|1|Usé|"},
                    {"1|1|Chaise|1||", "2|2|Chaise|1||", "3|3|Table|1||"},
                    true},
        SectionCase{"ArabicEntries",
                    [](SectionFill&, SectionInventory& inv) {
                        // Set before load, so the list entries come out in Arabic.
                        globals::Langue_Courante = 1;
                        inv.load();
                        EXPECT_EQ(inv.sections()[1].text, QString::fromUtf8("INF  العتاد الإعلامي"));
                        // Choosing the second section refills its sub-sections and takes the first
                        // of them, code 5, where the computer sits.
                        inv.chooseSection(1);
                        EXPECT_EQ(inv.subSections()[0].text, QString::fromUtf8("201  الحواسيب"));
                    },
                    {"1||Ordinateur|1|Bon|"},  // the sheets stay French
                    {"1|5|Ordinateur|1||"},
                    true},
        SectionCase{"SameNameCountedTogether",
                    [](SectionFill& f, SectionInventory& inv) {
                        // A new Chaise in sub-section 3, which is index 2 of the first section.
                        // The fixture's chairs in sub-section 1 stay out.
                        const qint64 other = f.addDesignation("Chaise", 3);
                        f.addFull(6, "01/09/2023", other, f.salle(1), f.good());
                        f.addFull(7, "01/09/2023", other, f.salle(1), f.good());
                        inv.load();
                        inv.chooseSubSection(2);  // Armoires et rayonnages
                    },
                    {"1||Chaise|2|Bon|"},
                    {"1|6|Chaise|1||", "2|7|Chaise|1||"},
                    true},
        SectionCase{"SubSectionWithoutItems",
                    [](SectionFill&, SectionInventory& inv) {
                        inv.load();
                        // Index 3 holds no designation, so both sheets are empty and neither
                        // prints.
                        inv.chooseSubSection(3);
                    },
                    {}, {}, false},
        SectionCase{"SectionWithoutSubSectionsClearsBoth",
                    [](SectionFill& f, SectionInventory& inv) {
                        // Added last, the section comes ninth (index 8) and has no sub-section.
                        f.addSection("DIV", "Divers");
                        inv.load();
                        ASSERT_EQ(inv.sections().size(), 9u);
                        inv.chooseSection(8);
                        EXPECT_TRUE(inv.subSections().empty());
                        EXPECT_EQ(inv.subSection(), -1);
                    },
                    {}, {}, false},
        SectionCase{"TypedTextChoosesNone",
                    [](SectionFill&, SectionInventory& inv) {
                        inv.load();
                        // -1 chooses no sub-section. The sheets keep the rows already shown, but
                        // neither is printable.
                        inv.chooseSubSection(-1);
                        EXPECT_EQ(inv.subSection(), -1);
                    },
                    {"1||Chaise|2|Bon|", "2||Table|1|Usé|"},
                    {"1|1|Chaise|1||", "2|2|Chaise|1||", "3|3|Table|1||"},
                    false}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// A chair (Bon) and a padded "  Armoire" (Usé) in Salle 1, both in sub-section 1, with the
// inventory loaded on the first section and sub-section.
class SectionPrint : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        base().execute("update designat set Code_S_Cla = 1");
        armoire = add("designat", "designation, a_designation, Code_S_Cla", {"  Armoire", QString::fromUtf8("خزانة"), 1});
        addFull(1, "01/09/2023", chaise, salle1, bon);
        addFull(2, "01/09/2023", armoire, salle1, use);
        inventory.load();
    }
    SectionInventory inventory;
    qint64 armoire = 0;
};

TEST_F(SectionPrint, ArabicRecapIsCountedAgainAtPrintTime)
{
    // The padded name sorts ahead of "Chaise" in the recap.
    ASSERT_EQ(joined(inventory.rows(Sheet::Recap)), QStringList({"1||  Armoire|1|Usé|", "2||Chaise|1|Bon|"}));
    addFull(3, "05/09/2023", chaise, salle2, bon);  // registered after the sheet was shown
    EXPECT_EQ(inventory.print(Sheet::Recap, true, "10/09/2024", {report::Destination::Pdf, pdf("r.pdf")}),
              common::PrintOutcome::Printed);
    // The recount finds the chair added after display, giving a count of 2, and writes Arabic
    // names and states.
    EXPECT_EQ(scratch("Tempon1", {"num_sal", "design", "nombre", "etat", "Obs"}),
              QStringList({QString::fromUtf8("1|خزانة|1|مستعمل|<null>"), QString::fromUtf8("2|كرسي|2|جيد|<null>")}));
    EXPECT_EQ(textes("ch1").toString(), QString::fromUtf8("ثانوية ابن خلدون"));
    EXPECT_EQ(textes("ch10").toString(), QString::fromUtf8("الأثاث المدرسي"));  // the section
    EXPECT_EQ(textes("ch11").toString(), "2023/2024");
    // The Arabic print stores the date reversed, as year/month/day.
    EXPECT_EQ(textes("ch12").toString(), "2024/09/10");
    EXPECT_EQ(textes("ch15").toString(), QString::fromUtf8(" حــوصــلـة "));
    EXPECT_EQ(joined(inventory.rows(Sheet::Recap)).size(), 2);  // the screen is not refreshed
}

TEST_F(SectionPrint, FrenchDetailIsTheSheetAsShown)
{
    // The padded date is stored as "10/09/2024". The detail keeps registration order and leaves
    // the state blank.
    EXPECT_EQ(inventory.print(Sheet::Detail, false, " 10/09/2024 ", {report::Destination::Pdf, pdf("d.pdf")}),
              common::PrintOutcome::Printed);
    EXPECT_EQ(scratch("Tempon1", {"num_sal", "design", "nombre", "etat", "Obs"}),
              QStringList({"1|Chaise|1||<null>", "2|  Armoire|1||<null>"}));
    EXPECT_EQ(textes("ch3").toString(), "MEDEA");
    EXPECT_EQ(textes("ch10").toString(), "Mobilier scolaire");
    EXPECT_EQ(textes("ch12").toString(), "10/09/2024");
    EXPECT_EQ(textes("ch15").toString(), "Détail");
}

TEST_F(SectionPrint, BlankDateInArabicIsTheBlankReversedForm)
{
    ASSERT_EQ(inventory.print(Sheet::Detail, true, "", {report::Destination::Pdf, pdf("d.pdf")}),
              common::PrintOutcome::Printed);
    // A blank date in Arabic gets the dotted placeholder form.
    EXPECT_EQ(textes("ch12").toString(), "..../.../...");
    EXPECT_EQ(textes("ch15").toString(), QString::fromUtf8("تــفــصــيــل"));
}

TEST_F(SectionPrint, ASectionRemovedSincePrintsABlankHeading)
{
    // Section 1 is removed after load, so its name can no longer be found for ch10.
    base().execute("delete from clas_des where num = 1");
    EXPECT_EQ(inventory.print(Sheet::Recap, false, "10/09/2024", {report::Destination::Pdf, pdf("r.pdf")}),
              common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch10").toString(), "");
}

TEST_F(SectionPrint, NothingChosenPrintsNothing)
{
    // With nothing chosen the print is refused before any text is written, without a message.
    inventory.chooseSubSection(-1);
    EXPECT_EQ(inventory.print(Sheet::Recap, false, "10/09/2024", {report::Destination::Pdf, pdf("r.pdf")}),
              common::PrintOutcome::Refused);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(textes("ch15").toString(), "");
}

TEST_F(SectionPrint, MissingTemplateIsSaidAndNothingIsWritten)
{
    // The Arabic recap needs p_sal.RPT. Without it the print is refused and ch15 stays empty.
    QFile::remove(path("p_sal.RPT"));
    EXPECT_EQ(inventory.print(Sheet::Recap, true, "10/09/2024", {report::Destination::Pdf, pdf("r.pdf")}),
              common::PrintOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Fichier '\\p_sal.RPT' absent");
    EXPECT_EQ(textes("ch15").toString(), "");
}
