// The nomenclature design: sections and sub-sections (with the section chooser).
#include "inventory/lists/sections.h"
#include "inventory/lists/sections_window.h"
#include "platform/ui/entry.h"
#include "platform/ui/grid.h"
#include "test_lists_fixture.h"

#include <QComboBox>
#include <QLabel>

using lists::Sections;

namespace {

// One case per design: sub picks the sub-sections of s_Cla_Des over the sections of clas_des. The
// two texts are the refusals expected for a duplicate on new and on modify; for sections they
// differ only in the case of one letter.
struct SectionsCase {
    bool sub;
    QString duplicateNew, duplicateModify;
    QString blockSql;  // a row that keeps the record in use (one ? for the key)
};
// Names each case by its table in gtest's failure output, matching the names the instantiation
// gives the tests.
void PrintTo(const SectionsCase& c, std::ostream* os) { *os << (c.sub ? "S_Cla_Des" : "Cla_Des"); }


// For sections the blocking row is a sub-section whose Code_Cla is the section's key; for
// sub-sections it is a designation whose Code_S_Cla is the sub-section's key.
std::vector<SectionsCase> sectionsCases()
{
    return {
        {false, "Cette Classe est dans la liste", "Cette classe est dans la liste",
         "insert into s_Cla_Des (Code_S_cla, Code_Cla, Denom, A_Denom) values (1, ?, 'x', 'y')"},
        {true, "Cette Sous Classe est dans la liste", "Cette Sous Classe est dans la liste",
         "insert into designat (designation, a_designation, Code_S_Cla) values ('Table', 'طاولة', ?)"},
    };
}

class SectionsTest : public ListsFixture, public ::testing::WithParamInterface<SectionsCase> {
protected:
    bool sub() const { return GetParam().sub; }
    // The table and columns read by dump and count, so a refused or unchanged save can be checked
    // row for row against the contents taken before it.
    QString table() const { return sub() ? "s_Cla_Des" : "clas_des"; }
    QString fields() const { return sub() ? "Code_S_cla,Code_Cla,Denom,A_Denom" : "code,denom,a_denom"; }
    // A section to file sub-sections under (none needed by the sections list itself).
    qint64 parentSection()
    {
        // Sections need no parent, so 0 is passed on, and addRow does not use it in that design.
        return sub() ? section("1", "Mobilier") : 0;
    }
    qint64 section(const QString& code, const QString& name)
    {
        // Always a row of clas_des, whichever design the case tests; the Arabic name is the French
        // one with a letter appended.
        return add(main(), "clas_des", "code, denom, a_denom", {code, name, name + "ع"});
    }
    // A row of the design's table; sub-sections go under `parent`.
    qint64 addRow(int code, const QString& f, const QString& a, qint64 parent)
    {
        // Sub-section codes go in as numbers, with the parent's key in Code_Cla; section codes go
        // in as text.
        if (sub()) return add(main(), "s_Cla_Des", fields(), {code, parent, f, a});
        return add(main(), "clas_des", fields(), {QString::number(code), f, a});
    }
    // Calls startNew first so the list is in its new-record state; a null code keeps whatever
    // startNew proposed, while an empty string would overwrite it.
    Sections::Save addNew(Sections& l, const QString& code, const QString& f, const QString& a)
    {
        EXPECT_TRUE(l.startNew());
        if (!code.isNull()) l.code = code;
        l.french = f;
        l.arabic = a;
        return l.save();
    }
};

// For sub-sections the table starts without any section to choose, which blocks new records until
// one is added and the list is loaded again.
TEST_P(SectionsTest, EmptyTable)
{
    Sections l(sub());
    if (sub()) {
        // No section: nothing listed, nothing to file a sub-section under, no query made.
        l.load();
        // -1 means no section is chosen, and the label falls back to a bare slash.
        EXPECT_EQ(l.chosen(), -1);
        EXPECT_EQ(l.sectionLabel(), "/");
        EXPECT_FALSE(l.startNew());
        l.showChosen();
        EXPECT_EQ(l.count(), 0);
        section("1", "Mobilier");
        l.load();
    } else {
        l.load();
    }
    EXPECT_EQ(l.count(), 0);
    EXPECT_FALSE(l.startModify());
    // With no row, remove returns Nothing without asking, so no message box is counted.
    EXPECT_EQ(l.remove(), Sections::Delete::Nothing);
    EXPECT_EQ(messages->count(), 0);

    ASSERT_TRUE(l.startNew());
    EXPECT_EQ(l.codeEditable(), true);
    if (sub()) {
        // On an empty section, the first code proposed is 1.
        EXPECT_EQ(l.code, "1");  // proposed
    }
    // Blanks around the code are dropped on save, so the cells show 1.
    l.code = " 1 ";
    l.french = "Tables";
    l.arabic = "طاولات";
    EXPECT_EQ(l.save(), Sections::Save::Written);
    ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(l.cells(0), (QStringList{"1", "Tables", "طاولات"}));
    EXPECT_EQ(count(main(), table()), 1);
}

// Each of the three tries collides on one field only: " 1" equals 1 once trimmed, the French
// Tables, and the Arabic name of Chaises. The table must be left as it was. TABLES then goes
// through, so the French names are compared case by case.
TEST_P(SectionsTest, DuplicateCodeOrNameInEitherLanguage)
{
    const qint64 s1 = parentSection();
    addRow(1, "Tables", "طاولات", s1);
    addRow(2, "Chaises", "كراسي", s1);
    Sections l(sub());
    l.load();
    ASSERT_EQ(l.count(), 2);
    const QStringList before = dump(main(), table(), fields());
    for (const auto& [code, f, a] : {std::tuple{" 1", "Neuf", "جديد"}, std::tuple{"9", "Tables", "جديد"},
                                     std::tuple{"9", "Neuf", "كراسي"}}) {
        EXPECT_EQ(addNew(l, code, f, a), Sections::Save::Duplicate) << f;
        EXPECT_EQ(messages->last().text, GetParam().duplicateNew);
        EXPECT_EQ(messages->last().icon, ui::Icon::Exclamation);
    }
    EXPECT_EQ(dump(main(), table(), fields()), before);
    EXPECT_EQ(addNew(l, "9", "TABLES", "جديد"), Sections::Save::Written);

    // Modify: another row's Arabic name is refused; its own names are kept.
    int tables = 0;
    while (l.cells(tables)[1] != "Tables") ++tables;
    // Sub-sections are listed by name and sections by code, so the row of Tables was searched for
    // rather than assumed.
    l.select(tables);
    ASSERT_TRUE(l.startModify());
    // A sub-section's code is fixed once it is saved; a section's code stays editable.
    EXPECT_EQ(l.codeEditable(), !sub());
    l.arabic = "كراسي";
    EXPECT_EQ(l.save(), Sections::Save::Duplicate);
    EXPECT_EQ(messages->last().text, GetParam().duplicateModify);
}

TEST_P(SectionsTest, UnchangedSaveWritesNothing)
{
    const qint64 s1 = parentSection();
    addRow(1, "Tables", "طاولات", s1);
    Sections l(sub());
    l.load();
    const QStringList before = dump(main(), table(), fields());
    ASSERT_TRUE(l.startModify());
    // Entering modify and saving without any change gives Unchanged, with no write and no message.
    EXPECT_EQ(l.save(), Sections::Save::Unchanged);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(dump(main(), table(), fields()), before);
}

TEST_P(SectionsTest, DeleteRefusedWhileReferencedAllowedOtherwise)
{
    const qint64 s1 = section("1", "Mobilier");
    // k1 is the row made in use: the section itself for sections, and its sub-section Tables for
    // sub-sections.
    const qint64 k1 = sub() ? addRow(1, "Tables", "طاولات", s1) : s1;
    const qint64 k2 = addRow(2, "Chaises", "كراسي", s1);
    main().execute(GetParam().blockSql, {k1});
    Sections l(sub());
    l.load();
    // By name, Tables sorts after Chaises, so it is row 1 of the sub-sections; sections keep code
    // order, which puts code 1 at row 0.
    const int row1 = sub() ? 1 : 0;  // sub-sections come by name
    l.select(row1);
    EXPECT_EQ(l.remove(), Sections::Delete::Refused);
    EXPECT_EQ(messages->last().text, "Cette fiche ne peut pas être supprimée");
    EXPECT_EQ(messages->last().icon, ui::Icon::None);
    EXPECT_EQ(messages->last().buttons, ui::Buttons::Ok);

    messages->script(ui::Answer::Yes);
    l.select(1 - row1);
    EXPECT_EQ(l.remove(), Sections::Delete::Deleted);
    // The number is the selected row counted from 1. For sections, row 1 gives 2; for
    // sub-sections, row 0 gives 1. Both equal 2 - row1.
    EXPECT_EQ(messages->last().text, QString("Confirmer supression de ligne N°  %1").arg(2 - row1));
    // Checks the deletion in the table, by the row's key, not only in the list.
    db::Recordset rs = main().openRecordset("select count(*) as n from " + table() + " where num = ?",
                                            db::RecordsetType::Snapshot, {k2});
    EXPECT_EQ(rs.field(0).toInt(), 0);
    EXPECT_EQ(l.count(), 1);
    // The row left is chosen again, in the boxes.
    EXPECT_EQ(l.selectedRow(), 0);
    EXPECT_EQ(l.french, l.cells(0)[Sections::French]);

    // The last row, once nothing refers to it: the sub-sections' grid is disabled until a new
    // one is saved; the sections' grid stays enabled.
    main().execute(sub() ? "delete from designat" : "delete from s_Cla_Des");
    messages->script(ui::Answer::Yes);
    ASSERT_EQ(l.remove(), Sections::Delete::Deleted);
    EXPECT_EQ(l.count(), 0);
    // Once emptied, only the sub-sections' grid is disabled; saving a record enables it again.
    EXPECT_EQ(l.gridEnabled(), !sub());
    ASSERT_EQ(addNew(l, "3", "Bancs", "مقاعد"), Sections::Save::Written);
    EXPECT_TRUE(l.gridEnabled());
}

TEST_P(SectionsTest, WindowListsAndTakesTheColumnWidths)
{
    const qint64 s1 = parentSection();
    addRow(1, "Tables", "طاولات", s1);
    lists::SectionsWindow w(sub());
    // Widgets are found by object name: Grid1_0 is the list, Text1_0 the code and Text1_1 the
    // French name.
    auto* grid = w.findChild<ui::Grid*>("Grid1_0");
    EXPECT_EQ(grid->text(0, 1), "Tables");
    auto* code = w.findChild<ui::TextBox*>("Text1_0");
    // The code is 5 wide for sub-sections and 3 for sections; the French name is 90 wide against
    // 30.
    EXPECT_EQ(code->trimmedLength(), sub() ? 5 : 3);
    EXPECT_EQ(w.findChild<ui::TextBox*>("Text1_1")->trimmedLength(), sub() ? 90 : 30);
    w.cmdModify();
    EXPECT_EQ(code->isReadOnly(), sub());
    w.panelCancel();
    w.cmdNew();
    EXPECT_FALSE(code->isReadOnly());
    if (sub()) {
        // The proposed code is one past the existing code 1.
        EXPECT_EQ(code->text(), "2");
        code->clear();
        code->typeText("4a2");  // digits only
        EXPECT_EQ(code->text(), "42");
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, SectionsTest, ::testing::ValuesIn(sectionsCases()),
                         [](const auto& info) { return std::string(info.param.sub ? "S_Cla_Des" : "Cla_Des"); });

class SubSectionsTest : public ListsFixture {};

// The chooser picks a section, showChosen lists that section's sub-sections, and codes need only
// be unique within the chosen section.
TEST_F(SubSectionsTest, ChooserShowsOneSectionAtATimeAndCodesStayUniqueWithin)
{
    const qint64 s1 = add(main(), "clas_des", "code, denom, a_denom", {"1", "Mobilier", "أثاث"});
    const qint64 s2 = add(main(), "clas_des", "code, denom, a_denom", {"2", "Matériel", "عتاد"});
    add(main(), "s_Cla_Des", "Code_S_cla, Code_Cla, Denom, A_Denom", {1, s1, "Tables", "طاولات"});
    add(main(), "s_Cla_Des", "Code_S_cla, Code_Cla, Denom, A_Denom", {7, s2, "Ecrans", "شاشات"});
    Sections l(true);
    l.load();
    // The first section is chosen on load; the label joins its code and name with two spaces, a
    // colon and two spaces.
    EXPECT_EQ(l.sectionLabel(), "1  :  Mobilier");
    ASSERT_EQ(l.count(), 1);

    // choose only moves the chooser; the list keeps section 1's rows until showChosen.
    l.choose(1);
    EXPECT_EQ(l.sectionLabel(), "2  :  Matériel");
    EXPECT_EQ(l.count(), 1);
    EXPECT_EQ(l.cells(0)[1], "Tables");  // nothing reloaded before OK
    l.showChosen();
    EXPECT_EQ(l.cells(0)[1], "Ecrans");

    // The same code and name as in another section are accepted; the code is proposed.
    ASSERT_TRUE(l.startNew());
    // 8 is proposed: the section's highest code, 7, plus one. Codes of section 1 do not count.
    EXPECT_EQ(l.code, "8");
    l.code = "1";
    l.french = "Tables";
    l.arabic = "طاولات";
    EXPECT_EQ(l.save(), Sections::Save::Written);
    // Two rows now have code 1; the later one by num is the new row, filed under section 2.
    db::Recordset rs = main().openRecordset("select Code_Cla from s_Cla_Des where Code_S_cla = 1 order by num");
    rs.moveLast();
    EXPECT_EQ(rs.field(0).toLongLong(), s2);

    // A code that is no 16-bit number is refused before the database sees it.
    ASSERT_TRUE(l.startNew());
    // 40000 is above 32767, the largest signed 16-bit value, so the save is Incorrect and the row
    // count stays at 3.
    l.code = "40000";
    l.french = "Imprimantes";
    l.arabic = "طابعات";
    EXPECT_EQ(l.save(), Sections::Save::Incorrect);
    EXPECT_EQ(messages->last().text, "Saisie incorrecte");
    EXPECT_EQ(count(main(), "s_Cla_Des"), 3);
}

// The last 16-bit code taken: none is proposed, and the user is told; a free lower code may be typed.
TEST_F(SubSectionsTest, NoCodeProposedPastTheLastOne)
{
    const qint64 s1 = add(main(), "clas_des", "code, denom, a_denom", {"1", "Mobilier", "أثاث"});
    // With 32766 as the highest code, 32767 is still proposed, without a warning.
    add(main(), "s_Cla_Des", "Code_S_cla, Code_Cla, Denom, A_Denom", {32766, s1, "Tables", "طاولات"});
    Sections l(true);
    l.load();
    ASSERT_TRUE(l.startNew());
    EXPECT_EQ(l.code, "32767");
    EXPECT_EQ(messages->count(), 0);
    add(main(), "s_Cla_Des", "Code_S_cla, Code_Cla, Denom, A_Denom", {32767, s1, "Chaises", "كراسي"});
    ASSERT_TRUE(l.startNew());
    // With 32767 taken, nothing is proposed and a warning titled ATTENTION says so; a lower free
    // code typed by hand is still written.
    EXPECT_EQ(l.code, "");
    EXPECT_EQ(messages->last().text, "Plus aucun code de sous-section à proposer (32 767 atteint)");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    l.code = "5";
    l.french = "Bancs";
    l.arabic = "مقاعد";
    EXPECT_EQ(l.save(), Sections::Save::Written);
}

class SectionsWindowTest : public ListsFixture {};

// A section code counts its letters, not the blanks typed around them: " MOB " is the code MOB,
// refused as a duplicate of MOB, and " MAT " is written whole.
TEST_F(SectionsWindowTest, SectionCodeWidthCountsTheCodeNotItsBlanks)
{
    // The existing section that " MOB " must collide with.
    add(main(), "clas_des", "code, denom, a_denom", {"MOB", "Mobilier", "أثاث"});
    lists::SectionsWindow w(false);
    auto* code = w.findChild<ui::TextBox*>("Text1_0");
    auto* french = w.findChild<ui::TextBox*>("Text1_1");
    auto* arabic = w.findChild<ui::TextBox*>("Text1_2");
    w.cmdNew();
    code->typeText(" MOB ");
    // The box keeps the blanks as typed; the duplicate check and the write use the trimmed code.
    EXPECT_EQ(code->text(), " MOB ");
    french->typeText("Meubles");
    arabic->typeText("مفروشات");
    w.panelOk();
    EXPECT_EQ(messages->last().text, "Cette Classe est dans la liste");
    // The refused save leaves MOB as the only row of clas_des.
    EXPECT_EQ(dump(main(), "clas_des", "code"), QStringList{"MOB"});

    w.cmdNew();
    code->typeText(" MAT ");
    // Blanks are not counted, so MAT already fills the 3-letter width and X is dropped.
    code->typeText("X");  // a fourth letter: refused
    french->typeText("Matériel");
    arabic->typeText("عتاد");
    w.panelOk();
    EXPECT_EQ(dump(main(), "clas_des", "code"), (QStringList{"MOB", "MAT"}));
}

}  // namespace
