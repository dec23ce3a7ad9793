// The keyed list's promises, on a small table of its own: rows and keys in the statement's
// order, selection, the duplicate test, the write of an entry and the guarded deletion.
#include "common/state/globals.h"
#include "common/window_designs/keyed_list.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using keyed::List;

// Names (French, Arabic) with a code, and a table whose rows refer to a name.
class KeyedListTest : public ::testing::Test {
protected:
    // Each test gets a fresh database in its own temporary folder: 'noms' has a counter key, two
    // names of 12 letters and a code of 5, and 'usages' points at a 'noms' row; the member
    // compares fields 0 and 1 as stored and field 2 with the stored value trimmed, and refuses to
    // delete a row that 'usages' refers to.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        globals::Espace_Travail = db::Workspace::local();
        globals::Base_Principale = globals::Espace_Travail.createDatabase(dir.filePath("noms.mdb"));
        base().execute("create table noms (num COUNTER, nom TEXT(12), a_nom TEXT(12), code TEXT(5))");
        base().execute("create table usages (num COUNTER, ref INTEGER)");
        // With the language at -1 the member's French texts are shown; at 1, its Arabic ones.
        globals::Langue_Courante = -1;
        // The interceptor records each message instead of showing it, and answers questions as the
        // test scripts them.
        messages = std::make_unique<ui::MessageInterceptor>();
        member = keyed::Member{
            .base = keyed::Base::Principale,
            .table = "noms",
            .fields = {"nom", "a_nom", "code"},
            .duplicates = {.fields = {{.field = 0}, {.field = 1}, {.field = 2, .trimStored = true}},
                           .whenNew = {.french = "Déjà là", .icon = ui::Icon::Exclamation, .title = "ATTENTION"},
                           .whenModified = {.french = "déjà là"}},
            .deletion = {.guardSql = "select count(*) from usages where ref = ?",
                         .guardRefusal = {.french = "En usage"},
                         .question = {.french = "Supprimer la ligne N° ", .arabic = "حذف ", .title = "Confirmation"},
                         .done = {.french = "Supprimé", .arabic = "تم"}},
        };
    }
    void TearDown() override
    {
        messages.reset();
        globals::Base_Principale.close();
        globals::Espace_Travail.close();
        globals::Langue_Courante = -1;
    }

    static db::Database& base() { return globals::Base_Principale; }
    // The new row's key is read back as the highest counter, which holds because rows are added
    // one at a time.
    static qint64 add(const QString& nom, const QString& aNom, const QVariant& code = QVariant())
    {
        base().execute("insert into noms (nom, a_nom, code) values (?, ?, ?)", {nom, aNom, code});
        db::Recordset rs = base().openRecordset("select max(num) from noms");
        return rs.field(0).toLongLong();
    }
    // Rows come in key order as "nom|a_nom|code"; a code left null shows as empty text.
    static QStringList stored()
    {
        QStringList out;
        db::Recordset rs = base().openRecordset("select nom, a_nom, code from noms order by num");
        for (; !rs.eof(); rs.moveNext()) out << rs.text("nom") + "|" + rs.text("a_nom") + "|" + rs.text("code");
        return out;
    }
    // Loads the table by French name; a row shows its number and its two names.
    static void load(List& l)
    {
        // The number passed to the callback is one-based: the second row shows "2".
        l.load("select * from noms order by nom", {}, [](const keyed::Row& r, int n) {
            return QStringList{QString::number(n), r.text(0), r.text(1)};
        });
    }

    QTemporaryDir dir;
    keyed::Member member;
    std::unique_ptr<ui::MessageInterceptor> messages;
};

TEST_F(KeyedListTest, RowsKeepTheirKeysInTheStatementsOrder)
{
    const qint64 b = add("Beta", "ب");
    // Beta is added first, yet Alpha comes first in the keys, since they follow the statement's
    // ordering by name and not the insertion order.
    const qint64 a = add("Alpha", "أ");
    List l(member);
    load(l);
    ASSERT_EQ(l.count(), 2);
    EXPECT_EQ(l.keys(), (QList<qint64>{a, b}));
    EXPECT_EQ(l.cells(1), (QStringList{"2", "Beta", "ب"}));
    EXPECT_EQ(l.rowOfKey(b), 1);
    EXPECT_EQ(l.rowOfKey(b + a), -1);
    // After a load, the first row is both selected and current.
    EXPECT_EQ(l.selectedRow(), 0);
    EXPECT_EQ(l.currentRow(), 0);
    EXPECT_FALSE(l.newMode());

    l.select(1);
    // Selecting a row also sets the global Num_Choisi to its key.
    EXPECT_EQ(globals::Num_Choisi, b);
    EXPECT_EQ(l.selectedKey(), b);
    // Swapping rows moves their keys along with their cells.
    l.swapRows(0, 1);
    EXPECT_EQ(l.keys(), (QList<qint64>{b, a}));
    EXPECT_EQ(l.cells(0)[1], "Beta");

    // The row as the table holds it now; none once it is gone.
    base().execute("update noms set nom = 'Bêta' where num = ?", {b});
    // reread fetches the row by its key as the table holds it now; once the record is deleted it
    // returns an empty optional.
    EXPECT_EQ(l.reread(0).value_or(QVariantList{}).value(0), QVariant("Bêta"));
    base().execute("delete from noms where num = ?", {b});
    EXPECT_FALSE(l.reread(0));
}

TEST_F(KeyedListTest, EmptyTableSetsNewModeOnlyWhenTheMemberSaysSo)
{
    List plain(member);
    load(plain);
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_FALSE(plain.newMode());
    EXPECT_FALSE(plain.selectedKey());
    member.emptyMeansNew = true;
    List opening(member);
    load(opening);
    EXPECT_TRUE(opening.newMode());
    // A box takes no more than the column holds.
    EXPECT_EQ(opening.boxLength(0, 30), 12);
    EXPECT_EQ(opening.boxLength(2, 3), 3);
}

struct DuplicateCase {
    const char* name;
    // The entry holds three values in the member's field order; wholeTable picks the scope;
    // refused and notice are the expected result and last message text, empty where no notice is
    // expected.
    bool modify;   // the entry modifies the selected row ("Alpha")
    QStringList entry;
    bool wholeTable;
    bool refused;
    const char* notice;
};

class KeyedDuplicates : public KeyedListTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(KeyedDuplicates, ComparesTheTrimmedEntryWithTheStoredRows)
{
    // Alpha's code is stored with blanks around it and Beta's is null, so trimming applies to the
    // stored side.
    add("Alpha", "أ", " A1 ");
    add("Beta", "ب", QVariant());
    add("Zeta", "ز", "Z9");
    member.duplicates.scope =
        GetParam().wholeTable ? keyed::Duplicates::Scope::WholeTable : keyed::Duplicates::Scope::ListedRows;
    List l(member);
    // Only the first two rows are listed; "Zeta" is in the table alone.
    l.load("select * from noms where nom < 'Y' order by nom", {}, [](const keyed::Row&, int) { return QStringList(); });
    l.select(0);
    // A modification leaves the selected row, Alpha, out of the comparison; a new entry compares
    // against every row in scope.
    l.setNewMode(!GetParam().modify);
    QVariantList entry;
    for (const QString& v : GetParam().entry) entry << v;
    EXPECT_EQ(l.duplicate(entry), GetParam().refused);
    EXPECT_EQ(messages->last().text, QString::fromUtf8(GetParam().notice));
}

// A match is case-sensitive ("BETA" passes), a stored " A1 " matches "A1", and the notice tells a
// new entry ("Déjà là") from a modification ("déjà là").
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyedDuplicates,
    ::testing::Values(DuplicateCase{"FrenchNameTrimmed", false, {" Beta ", "x", "q"}, false, true, "Déjà là"},
                      DuplicateCase{"ArabicName", false, {"x", "ب", "q"}, false, true, "Déjà là"},
                      DuplicateCase{"OtherCaseIsAnotherName", false, {"BETA", "x", "q"}, false, false, ""},
                      DuplicateCase{"StoredCodeTrimmed", false, {"x", "y", "A1"}, false, true, "Déjà là"},
                      DuplicateCase{"EmptyStoredCodeMatchesNothing", false, {"x", "y", " "}, false, false, ""},
                      DuplicateCase{"OwnRowLeftOutOfAModification", true, {"Alpha", "أ", "A1"}, false, false, ""},
                      DuplicateCase{"AnotherRowInAModification", true, {"Beta", "أ", "A1"}, false, true, "déjà là"},
                      DuplicateCase{"RowOutsideTheListIgnored", false, {"Zeta", "y", "q"}, false, false, ""},
                      DuplicateCase{"RowOutsideTheListInTheTable", false, {"Zeta", "y", "q"}, true, true, "Déjà là"},
                      DuplicateCase{"OwnRowLeftOutOfTheTable", true, {"Alpha", "y", "q"}, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyedListTest, NoComparedFieldStoresNamesTwice)
{
    add("Alpha", "أ");
    // With no compared fields, duplicate never refuses and shows nothing, so the same names are
    // stored twice.
    member.duplicates = {};
    List l(member);
    load(l);
    l.setNewMode(true);
    EXPECT_FALSE(l.duplicate({"Alpha", "أ", ""}));
    EXPECT_EQ(l.write({"Alpha", "أ", QVariant()}, {"2", "Alpha", "أ"}), 1);
    EXPECT_EQ(stored(), (QStringList{"Alpha|أ|", "Alpha|أ|"}));
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(KeyedListTest, WritesNewRecordsAtTheFootAndModifiedOnesInPlace)
{
    add("Beta", "ب");
    List l(member);
    load(l);
    l.setNewMode(true);
    // A new entry is appended at the foot, so write returns row 1; it also leaves new mode and
    // makes that row current.
    EXPECT_EQ(l.write({"Alpha", "أ", "A1"}, {"x", "Alpha", "أ"}), 1);
    EXPECT_FALSE(l.newMode());
    EXPECT_EQ(l.currentRow(), 1);
    EXPECT_EQ(l.selectedRow(), 0);  // the member leaves the selection where it was
    EXPECT_EQ(l.cells(1), (QStringList{"x", "Alpha", "أ"}));
    EXPECT_EQ(l.key(1), l.keys().last());
    EXPECT_EQ(stored(), (QStringList{"Beta|ب|", "Alpha|أ|A1"}));

    l.select(1);
    // Outside new mode, the write updates the selected row's record in place.
    EXPECT_EQ(l.write({"Alef", "أ", "A1"}, {"x", "Alef", "أ"}), 1);
    EXPECT_EQ(stored(), (QStringList{"Beta|ب|", "Alef|أ|A1"}));
    EXPECT_EQ(l.row(1).text(0), "Alef");

    // A key given by the owner; the new row selected when the member says so.
    member.newRowSelected = true;
    List own(member);
    load(own);
    own.setNewMode(true);
    // The third argument is the key to use; the list already has two rows, so the new one lands at
    // row 2.
    EXPECT_EQ(own.write({"Gamma", "ج", "G"}, {}, 40), 2);
    EXPECT_EQ(own.key(2), 40);
    EXPECT_EQ(own.selectedRow(), 2);

    // A record gone meanwhile is not written again.
    base().execute("delete from noms where num = 40");
    // The selected row's record, key 40, has been deleted, so write returns -1 and adds nothing.
    EXPECT_EQ(own.write({"Gamma", "ج", "G"}, {}), -1);
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(KeyedListTest, DeletionGuardedAskedAndAnnounced)
{
    const qint64 a = add("Alpha", "أ");
    const qint64 b = add("Beta", "ب");
    add("Gamma", "ج");
    base().execute("insert into usages (ref) values (?)", {a});
    List l(member);
    load(l);

    // Row 0, Alpha, is counted by the guard query in 'usages', so removal is refused with an
    // OK-only notice and no question.
    EXPECT_EQ(l.remove(), List::Removal::Refused);
    EXPECT_EQ(messages->last().text, "En usage");
    EXPECT_EQ(messages->last().buttons, ui::Buttons::Ok);

    l.select(2);
    messages->script(ui::Answer::No);
    EXPECT_EQ(l.remove(), List::Removal::NotConfirmed);
    // The question is the French prefix, which ends in a blank, then one more blank, then the
    // one-based number of the selected row 2.
    EXPECT_EQ(messages->last().text, "Supprimer la ligne N°  3");
    EXPECT_EQ(messages->last().icon, ui::Icon::Question);
    EXPECT_EQ(messages->last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(l.count(), 3);

    globals::Langue_Courante = 1;
    messages->script(ui::Answer::Yes);
    // After deletion the row leaves the list, and the selection and Num_Choisi return to row 0.
    EXPECT_EQ(l.remove(), List::Removal::Deleted);
    EXPECT_EQ(messages->messages()[messages->count() - 2].text, "حذف  3");
    EXPECT_EQ(messages->last().text, "تم");
    EXPECT_EQ(l.keys(), (QList<qint64>{a, b}));
    EXPECT_EQ(l.selectedRow(), 0);
    EXPECT_EQ(globals::Num_Choisi, a);
    EXPECT_EQ(stored(), (QStringList{"Alpha|أ|", "Beta|ب|"}));
}

TEST_F(KeyedListTest, LastRowKeptWhenTheMemberSaysSo)
{
    add("Alpha", "أ");
    member.deletion.keepsLastRow = true;
    member.deletion.lastRowRefusal = {.french = "Suppression non autorisée", .icon = ui::Icon::Information};
    member.deletion.question.blankBeforeNumber = false;
    List l(member);
    // Nothing is loaded yet, so remove returns Nothing.
    EXPECT_EQ(l.remove(), List::Removal::Nothing);  // nothing listed yet
    load(l);
    // The only row is kept because keepsLastRow is set.
    EXPECT_EQ(l.remove(), List::Removal::Refused);
    EXPECT_EQ(messages->last().text, "Suppression non autorisée");

    add("Beta", "ب");
    load(l);
    l.select(1);
    messages->script(ui::Answer::Yes);
    EXPECT_EQ(l.remove(), List::Removal::Deleted);
    // With blankBeforeNumber off, the number follows the prefix directly.
    EXPECT_EQ(messages->messages()[messages->count() - 2].text, "Supprimer la ligne N° 2");
    EXPECT_EQ(l.count(), 1);
}

TEST_F(KeyedListTest, RecordGoneMeanwhileIsFoundMissingAfterTheQuestion)
{
    const qint64 a = add("Alpha", "أ");
    const qint64 b = add("Beta", "ب");
    member.deletion.gone = {.french = "Introuvable"};
    List l(member);
    load(l);
    l.select(1);
    base().execute("delete from noms where num = ?", {b});
    messages->script(ui::Answer::Yes);
    // The question is asked first, and only then is the record found missing; the list and its
    // selection stay as they were.
    EXPECT_EQ(l.remove(), List::Removal::Gone);
    ASSERT_EQ(messages->count(), 2);
    EXPECT_EQ(messages->messages()[0].buttons, ui::Buttons::YesNo);  // asked first
    EXPECT_EQ(messages->last().text, "Introuvable");
    EXPECT_EQ(l.keys(), (QList<qint64>{a, b}));  // the list as it was
    EXPECT_EQ(l.selectedRow(), 1);
}

}  // namespace
