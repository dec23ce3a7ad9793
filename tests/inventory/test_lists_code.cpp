// The two-language code lists, one table of cases over the eight members.
#include "inventory/lists/code_list.h"
#include "inventory/lists/code_list_window.h"
#include "inventory/lists/lists.h"
#include "platform/ui/entry.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture.h"
#include "test_lists_fixture.h"

#include <QApplication>
#include <QTimer>

using lists::CodeList;
using lists::ListKind;

namespace {

// One code-list member as a test case: yearly picks the yearly database, blocked and duplicate are
// the expected refusal texts, and width is the box length that boxLength must report.
struct CodeCase {
    ListKind kind;
    bool yearly;
    QString blockSql;  // a row that keeps the entry in use (one ? for the key)
    QString allowSql;  // a row that does not (empty: none)
    QString blocked;
    QString duplicate;
    int width;         // characters a name box takes
};
// Lets gtest print a case in failure output, with the kind shown as its integer value.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << int(c.kind); }


// Register rows for the column named by %1: entry number 1 is still in service (suppr False) and
// number 2 is written off (suppr True).
const QString kInServiceLigne = "insert into lignes (n_inscri, suppr, %1) values (1, False, ?)";
const QString kWrittenOffLigne = "insert into lignes (n_inscri, suppr, %1) values (2, True, ?)";

// There are two refusal texts, and the second ends in a blank. A written-off register row keeps
// Sortie and Sortie_Perm while an in-service one does not, and the reverse holds for Etats,
// Origine and Affect. Origine_Perm and Affect_Perm are kept by permanent rows, with an in-service
// register row as the allowed case. Famille_Per is kept by a desi_per row and has no allowed case.
std::vector<CodeCase> codeCases()
{
    const QString sup = "Cette fiche ne peut pas être supprimée", eff = "Cette fiche ne peut pas être effacée ";
    return {
        // The permanent inventory's origins and services are kept by its movements, not by the
        // yearly copy of the register.
        {ListKind::Origine_Perm, true, "insert into permanent (designation, origine, Qte) values (1, ?, 2)",
         kInServiceLigne.arg("Origine"), sup, "Cet Origine est dans la liste", 50},
        {ListKind::Affect_Perm, true, "insert into permanent (designation, Service, Qte) values (1, ?, -2)",
         kInServiceLigne.arg("affectation"), eff, "Cette Affectation est dans la liste", 30},
        {ListKind::Famille_Per, true, "insert into desi_per (desi, a_desi, famille) values ('Craie', 'طباشير', ?)",
         QString(), eff, "Cette Famille est dans la liste", 30},
        {ListKind::Etats, false, kInServiceLigne.arg("etat"), kWrittenOffLigne.arg("etat"), sup,
         "Cette Etat est dans la liste", 50},
        {ListKind::Origine, false, kInServiceLigne.arg("Origine"), kWrittenOffLigne.arg("Origine"), sup,
         "Cet Origine est dans la liste", 50},
        {ListKind::Sortie, false, kWrittenOffLigne.arg("Sortie"), kInServiceLigne.arg("Sortie"), sup,
         "Cette Sortie est dans la liste", 50},
        {ListKind::Affect, false, kInServiceLigne.arg("affectation"), kWrittenOffLigne.arg("affectation"), sup,
         "Cette Affectation est dans la liste", 30},
        {ListKind::Sortie_Perm, true, kWrittenOffLigne.arg("Sortie"), kInServiceLigne.arg("Sortie"), eff,
         "Cette Sortie est dans la liste", 50},
    };
}

class CodeListTest : public ListsFixture, public ::testing::WithParamInterface<CodeCase> {
protected:
    const lists::CodeListMember& member() const { return lists::codeListMember(GetParam().kind); }
    db::Database& base() const { return GetParam().yearly ? year() : main(); }
    // The French and Arabic columns, the member's first two list fields, in the order addRow
    // writes and dump reads.
    QString fields() const { return member().list.fields[0] + "," + member().list.fields[1]; }
    qint64 addRow(const QString& f, const QString& a)
    {
        return add(base(), member().list.table, fields(), {f, a});
    }
    // New entry through the list, as the entry panel's OK does.
    CodeList::Save addNew(CodeList& l, const QString& f, const QString& a)
    {
        l.startNew();
        l.french = f;
        l.arabic = a;
        return l.save();
    }
};

TEST_P(CodeListTest, EmptyTableThenFirstEntry)
{
    CodeList l(member());
    l.load();
    EXPECT_EQ(l.count(), 0);
    // An empty code list opens in new mode for every member; with no row nothing can be modified
    // or removed, and no message appears.
    EXPECT_TRUE(l.newMode());
    EXPECT_FALSE(l.startModify());
    EXPECT_EQ(l.remove(), CodeList::Delete::Nothing);
    EXPECT_EQ(messages->count(), 0);

    // Blanks around both names are dropped, so "  Achat " is stored as "Achat".
    EXPECT_EQ(addNew(l, "  Achat ", " شراء "), CodeList::Save::Written);
    ASSERT_EQ(l.count(), 1);
    EXPECT_FALSE(l.newMode());
    EXPECT_EQ(dump(base(), member().list.table, fields()), QStringList{"Achat|شراء"});
    // key(0) is the num of the stored row.
    EXPECT_EQ(dump(base(), member().list.table, "num"), QStringList{QString::number(l.key(0))});
}

TEST_P(CodeListTest, DuplicateInEitherLanguage)
{
    addRow("Achat", "شراء");
    CodeList l(member());
    l.load();
    const QStringList before = dump(base(), member().list.table, fields());

    // The new French name is trimmed before the comparison, so " Achat " meets "Achat"; the
    // warning carries the Exclamation icon and the title "ATTENTION".
    EXPECT_EQ(addNew(l, " Achat ", "جديد"), CodeList::Save::Duplicate);
    EXPECT_EQ(messages->last().text, GetParam().duplicate);
    EXPECT_EQ(messages->last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(addNew(l, "Autre", "شراء"), CodeList::Save::Duplicate);
    EXPECT_EQ(dump(base(), member().list.table, fields()), before);

    // Case counts: another case is another name.
    EXPECT_EQ(addNew(l, "ACHAT", "جديد"), CodeList::Save::Written);
    // "ACHAT" was written beside "Achat", so the list now holds two rows.
    ASSERT_EQ(l.count(), 2);

    // A correction may keep its own names but not take another row's.
    l.select(1);
    // Row 1 is the new "ACHAT"; it may keep its own names, but "شراء" belongs to row 0.
    ASSERT_TRUE(l.startModify());
    l.arabic = "شراء";
    EXPECT_EQ(l.save(), CodeList::Save::Duplicate);
}

TEST_P(CodeListTest, UnchangedSaveWritesNothing)
{
    addRow("Don", "هبة");
    CodeList l(member());
    l.load();
    ASSERT_TRUE(l.startModify());
    const int before = messages->count();
    // A save with nothing changed after startModify reports Unchanged, shows no message and leaves
    // the row as it was.
    EXPECT_EQ(l.save(), CodeList::Save::Unchanged);
    EXPECT_EQ(messages->count(), before);
    EXPECT_EQ(dump(base(), member().list.table, fields()), QStringList{"Don|هبة"});

    // Blank boxes are incomplete, whatever their reference values.
    l.startNew();
    l.french = "  ";
    l.arabic = "x";
    EXPECT_EQ(l.save(), CodeList::Save::Incomplete);
    EXPECT_EQ(messages->last().text, "Saisie incomplète");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
}

TEST_P(CodeListTest, DeleteRefusedWhileReferencedAllowedOtherwise)
{
    const qint64 k1 = addRow("Don", "هبة");
    const qint64 k2 = addRow("Achat", "شراء");
    const qint64 k3 = addRow("Legs", "وصية");
    // blockSql keeps k1 in use; k3 gets the allowSql row, which must not keep it; k2 has no
    // reference at all.
    base().execute(GetParam().blockSql, {k1});
    if (!GetParam().allowSql.isEmpty()) base().execute(GetParam().allowSql, {k3});

    CodeList l(member());
    l.load();
    ASSERT_EQ(l.count(), 3);
    l.select(0);
    // The refusal is an OK-only message with no icon, and all three rows remain.
    EXPECT_EQ(l.remove(), CodeList::Delete::Refused);
    EXPECT_EQ(messages->last().text, GetParam().blocked);
    EXPECT_EQ(messages->last().buttons, ui::Buttons::Ok);
    EXPECT_EQ(messages->last().icon, ui::Icon::None);
    EXPECT_EQ(count(base(), member().list.table), 3);

    // Answering No deletes nothing; the row number shown is the selected index plus one, after two
    // blanks.
    messages->script(ui::Answer::No);
    l.select(2);
    EXPECT_EQ(l.remove(), CodeList::Delete::NotConfirmed);
    EXPECT_EQ(messages->last().text, "Confirmer supression de ligne N°  3");
    EXPECT_EQ(messages->last().title, "Confirmation");

    messages->script(ui::Answer::Yes);
    EXPECT_EQ(l.remove(), CodeList::Delete::Deleted);
    EXPECT_EQ(l.count(), 2);
    // After a delete, the selection goes back to row 0.
    EXPECT_EQ(l.selectedRow(), 0);
    EXPECT_EQ(dump(base(), member().list.table, "num"), (QStringList{QString::number(k1), QString::number(k2)}));

    // Deleting the only unreferenced row left: then the last one once its reference is gone.
    messages->script(ui::Answer::Yes);
    // Row 1 is now k2, which nothing references.
    l.select(1);
    EXPECT_EQ(l.remove(), CodeList::Delete::Deleted);
    // Clearing every referencing table in this database frees k1. remove then deletes the selected
    // row 0, and the emptied list falls back to new mode.
    base().execute("delete from lignes");
    base().execute("delete from permanent");
    base().execute("delete from desi_per");
    messages->script(ui::Answer::Yes);
    EXPECT_EQ(l.remove(), CodeList::Delete::Deleted);
    EXPECT_EQ(l.count(), 0);
    EXPECT_TRUE(l.newMode());
}

TEST_P(CodeListTest, BoxesTakeTheColumnWidth)
{
    CodeList l(member());
    l.load();
    // 50 or 30 characters, depending on the member.
    EXPECT_EQ(l.boxLength(), GetParam().width);
}

TEST_P(CodeListTest, WindowShowsRowsWithMarginsAndTypesFirstLetter)
{
    addRow("Don", "هبة");
    lists::CodeListWindow w(member());
    auto* grid = w.findChild<ui::Grid*>("Grid1_0");
    ASSERT_NE(grid, nullptr);
    // Loaded rows are padded per member: loaded.before blanks ahead of the French name and
    // loaded.after blanks after the Arabic one, with row 0 highlighted.
    EXPECT_EQ(grid->text(0, 0), QString(member().loaded.before, ' ') + "Don");
    EXPECT_EQ(grid->text(0, 1), "هبة" + QString(member().loaded.after, ' '));
    EXPECT_EQ(grid->highlightedRow(), 0);

    w.cmdNew();
    auto* french = w.findChild<ui::TextBox*>("Text1_1");
    auto* arabic = w.findChild<ui::TextBox*>("Text1_2");
    french->typeText("achat");
    // The first letter typed into a blank box is raised to upper case (see firstLetter).
    EXPECT_EQ(french->text(), "Achat");
    arabic->typeText("شراء");
    w.panelOk();
    // A row added through the panel takes the saved.before margin rather than the loaded one, and
    // the grid cursor moves to it.
    EXPECT_EQ(grid->text(1, 0), QString(member().saved.before, ' ') + "Achat");
    EXPECT_EQ(grid->currentGridRow(), 1);
    // The list's own selection follows the new row only for members with newRowSelected.
    EXPECT_EQ(w.list().selectedRow(), member().list.newRowSelected ? 1 : 0);
    // The highlight stays on the row selected before, in every member (those that select the
    // new row do not highlight it).
    EXPECT_EQ(grid->highlightedRow(), 0);
    // The grid row carries the same key as the matching list row.
    EXPECT_EQ(grid->key(1), std::optional<qint64>(w.list().key(1)));
}

// A name at the full width of its box, received with the blanks of its cell, is never cut: an
// unchanged save writes nothing, a change of the other name keeps it whole, and the width
// counts the name without the blanks typed around it.
TEST_P(CodeListTest, FullWidthNameIsNeverCutByItsBlanks)
{
    // Each name fills its box: for width 30, that is 29 "N" then "z", and 30 Arabic letters. The
    // final "z" shows whether the last letter survives.
    const int w = GetParam().width;
    const QString longFrench = QString("N").repeated(w - 1) + "z", longArabic = QString::fromUtf8("ب").repeated(w);
    addRow(longFrench, longArabic);
    lists::CodeListWindow win(member());
    auto* french = win.findChild<ui::TextBox*>("Text1_1");
    auto* arabic = win.findChild<ui::TextBox*>("Text1_2");

    // Modify fills the boxes from the cells, margins included; once trimmed, each name comes back
    // whole.
    win.cmdModify();
    EXPECT_EQ(french->text().trimmed(), longFrench);
    EXPECT_EQ(arabic->text().trimmed(), longArabic);
    messages->clear();
    // An untouched save writes nothing and shows no message, so the margins were not taken as a
    // change.
    win.panelOk();
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(dump(base(), member().list.table, fields()), QStringList{longFrench + "|" + longArabic});

    win.cmdModify();
    arabic->setText(QString::fromUtf8("ج").repeated(w));
    // The cursor moves to the end of the French box; a further letter is refused because the name
    // already fills the width.
    french->end(false);
    french->typeText("X");  // past the width: refused
    EXPECT_EQ(french->text().trimmed(), longFrench);
    // Only the Arabic change is written, and the French name stays at full length.
    win.panelOk();
    EXPECT_EQ(dump(base(), member().list.table, fields()),
              QStringList{longFrench + "|" + QString::fromUtf8("ج").repeated(w)});

    // A blank typed before a full-width name does not take its last letter.
    win.cmdNew();
    // The blank typed before the w letters, and the one after the Arabic letters, are not counted:
    // both names are stored whole, as the second row in key order.
    french->typeText(" " + QString("M").repeated(w));
    arabic->typeText(QString::fromUtf8("د").repeated(w) + " ");
    win.panelOk();
    EXPECT_EQ(dump(base(), member().list.table, fields()).value(1),
              QString("M").repeated(w) + "|" + QString::fromUtf8("د").repeated(w));
}

// The window's name, so that a case is named by its member.
std::string memberName(ListKind kind)
{
    // Only the eight kinds used by codeCases are listed; any other kind falls to "other".
    switch (kind) {
    case ListKind::Origine_Perm: return "Origine_Perm";
    case ListKind::Affect_Perm: return "Affect_Perm";
    case ListKind::Famille_Per: return "Famille_Per";
    case ListKind::Etats: return "Etats";
    case ListKind::Origine: return "Origine";
    case ListKind::Sortie: return "Sortie";
    case ListKind::Affect: return "Affect";
    case ListKind::Sortie_Perm: return "Sortie_Perm";
    default: return "other";
    }
}

// Cases are named by member, so a failure names its window.
INSTANTIATE_TEST_SUITE_P(Members, CodeListTest, ::testing::ValuesIn(codeCases()),
                         [](const auto& info) { return memberName(info.param.kind); });

TEST(ListsFirstLetter, LowersCodes97To132WhileTheBoxIsBlank)
{
    // box is the box's text before the key, code is the key's character code, and expected is what
    // firstLetter returns. Only codes 97 to 132 typed into a blank box (empty or blanks only) are
    // reduced by 32: 'a' (97) gives 'A' (65), 123 gives 91 and 132 gives 100. Codes 96 and 133,
    // 'A', and any code typed into a box holding "B" come back unchanged.
    struct {
        const char* box;
        int code, expected;
    } cases[] = {
        {"", 'a', 'A'}, {"   ", 'z', 'Z'}, {"B", 'a', 'a'}, {"", 123, 91}, {"", 132, 100}, {"", 133, 133},
        {"", 96, 96},   {"", 'A', 'A'},
    };
    for (const auto& c : cases) EXPECT_EQ(lists::firstLetter(c.box, c.code), c.expected) << c.box << c.code;
}

}  // namespace

namespace {

// A plain fixture with no parameters.
class ListsAnnexTest : public ListsFixture {};

TEST_F(ListsAnnexTest, AnnexFlagHeldWhileTheWindowIsOpen)
{
    // One origin row in the yearly database, so the list has something to show.
    add(year(), "origine", "Origine, A_Origine", {"Achat", "شراء"});
    int seen = -1;
    // The zero-delay timer fires only once an event loop runs, which the test expects to happen
    // inside showAnnexList while its window is open. It records the flag, then unloads each
    // visible ui::Window so the call can return.
    QTimer::singleShot(0, [&] {
        seen = globals::Liste_Annexe;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<ui::Window*>(w); win && win->isVisible()) win->unload();
    });
    lists::showAnnexList(ListKind::Origine_Perm, nullptr);
    // The flag was 1 while the window was open and is 0 again once showAnnexList returns.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(globals::Liste_Annexe, 0);
}

}  // namespace
