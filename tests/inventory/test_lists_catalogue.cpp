// The catalogue design: designations (main database) and consumable products (yearly
// database), one table of cases over both members.
#include "inventory/lists/catalogue.h"
#include "inventory/lists/catalogue_window.h"
#include "platform/ui/entry.h"
#include "platform/ui/grid.h"
#include "test_lists_fixture.h"

#include <QComboBox>

using lists::Catalogue;
using lists::ListKind;

namespace {

// One catalogue member as a test case: yearly picks the yearly database over the main one.
// blockSql inserts a row that keeps the record in use and allowSql one that does not (empty when
// the member has none). blocked, blockedIcon and duplicate are the text and icon that a refused
// delete or a taken name must show.
struct CatalogueCase {
    ListKind kind;
    bool yearly;
    QString parentTable, parentColumns;  // where the parents live
    QString blockSql, allowSql;          // (one ? for the key)
    QString blocked;
    ui::Icon blockedIcon;
    QString duplicate;
};
// Lets gtest print a case in failure output, with the kind shown as its integer value.
void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << int(c.kind); }


// Designations live in the main database with parents in s_Cla_Des, and products in the yearly
// database with parents in Famille. A written-off register row (suppr True) does not keep a
// designation, so that member has an allowSql; products have none.
std::vector<CatalogueCase> catalogueCases()
{
    return {
        {ListKind::Designat, false, "s_Cla_Des", "Code_S_cla, Code_Cla, Denom, A_Denom",
         "insert into lignes (n_inscri, suppr, designation) values (1, False, ?)",
         "insert into lignes (n_inscri, suppr, designation) values (2, True, ?)",
         "Cette fiche ne peut pas être effacée ", ui::Icon::None, "Cette désignation est dans la liste"},
        // Every movement of the year keeps a product, the opening rows included.
        {ListKind::Desi_Per, true, "Famille", "fam, a_fam",
         "insert into permanent (designation, fournisseur, Qte, E_S) values (?, -1, 5, True)", QString(),
         "Cette fiche ne peut pas être supprimée ", ui::Icon::Critical, "Cette Désignation est dans la liste"},
    };
}

class CatalogueTest : public ListsFixture, public ::testing::WithParamInterface<CatalogueCase> {
protected:
    const lists::CatalogueMember& member() const { return lists::catalogueMember(GetParam().kind); }
    db::Database& base() const { return GetParam().yearly ? year() : main(); }
    bool perm() const { return GetParam().kind == ListKind::Desi_Per; }
    // Columns in the order addRow writes and dump reads: the member's first three list fields,
    // with Unite added for products. A dumped row therefore reads as names, parent key and, for
    // products, the unit.
    QString fields() const
    {
        return member().list.fields[0] + "," + member().list.fields[1] + "," + member().list.fields[2] +
               (perm() ? ",Unite" : "");
    }
    // Inserts a parent named alike in both languages and returns its key; designation parents also
    // take 1 for Code_S_cla and Code_Cla.
    qint64 addParent(const QString& name)
    {
        return perm() ? add(base(), "Famille", "fam, a_fam", {name, name})
                      : add(base(), "s_Cla_Des", "Code_S_cla, Code_Cla, Denom, A_Denom", {1, 1, name, name});
    }
    // Writes a row straight to the table, past Catalogue's checks, with the values in fields()
    // order.
    qint64 addRow(const QString& f, const QString& a, qint64 parent)
    {
        QVariantList v{f, a, parent};
        if (perm()) v << "Kg";
        return add(base(), member().list.table, fields(), v);
    }
    // Goes through Catalogue as the entry panel would. parent is an index into the parents sorted
    // by name (0 the first, -1 none), not a key, and the unit is set whichever member is tested.
    Catalogue::Save addNew(Catalogue& l, const QString& f, const QString& a, int parent = 0)
    {
        l.startNew();
        l.french = f;
        l.arabic = a;
        l.unit = "Kg";
        l.parent = parent;
        return l.save();
    }
};

TEST_P(CatalogueTest, EmptyTableThenFirstRecord)
{
    const qint64 p = addParent("Bureau");
    Catalogue l(member());
    l.load();
    EXPECT_EQ(l.count(), 0);
    // With no record, products open in new mode with the grid disabled and designations the other
    // way round; nothing can be modified or removed, and no message appears.
    EXPECT_EQ(l.gridEnabled(), !perm());
    EXPECT_EQ(l.newMode(), perm());
    EXPECT_FALSE(l.startModify());
    EXPECT_EQ(l.remove(), Catalogue::Delete::Nothing);
    EXPECT_EQ(messages->count(), 0);

    // Both names are trimmed before writing, so " Table " is stored as "Table". The grid shows it
    // again with one leading blank, as it does the parent's name in the last column.
    EXPECT_EQ(addNew(l, " Table ", " طاولة "), Catalogue::Save::Written);
    ASSERT_EQ(l.count(), 1);
    EXPECT_TRUE(l.gridEnabled());
    EXPECT_EQ(l.cells(0)[1], " Table");
    EXPECT_EQ(l.cells(0).last(), " Bureau");
    EXPECT_EQ(dump(base(), member().list.table, fields()).value(0),
              "Table|طاولة|" + QString::number(p) + (perm() ? "|Kg" : ""));
}

// No parent exists, so index -1 chooses none: the save is refused as incomplete and the table
// stays empty.
TEST_P(CatalogueTest, NoParentToChooseRefusesTheSave)
{
    Catalogue l(member());
    l.load();
    EXPECT_EQ(addNew(l, "Table", "طاولة", -1), Catalogue::Save::Incomplete);
    EXPECT_EQ(messages->last().text, "Saisie incomplète");
    EXPECT_EQ(count(base(), member().list.table), 0);
}

TEST_P(CatalogueTest, DuplicateInEitherLanguageOverTheWholeTable)
{
    const qint64 p = addParent("Bureau");
    addRow("Armoire", "خزانة", p);
    addRow("Bureau", "مكتب", p);
    Catalogue l(member());
    l.load();
    // A filter hides "Armoire": its names are still taken.
    ASSERT_TRUE(l.filter("B", 0));
    ASSERT_EQ(l.count(), 1);
    const QStringList before = dump(base(), member().list.table, fields());
    // "Armoire" is taken in French, then at the next save "خزانة" is taken in Arabic; either one
    // alone refuses the save, and the dump stays the same.
    EXPECT_EQ(addNew(l, "Armoire", "جديد"), Catalogue::Save::Duplicate);
    EXPECT_EQ(messages->last().text, GetParam().duplicate);
    EXPECT_EQ(messages->last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(addNew(l, "Chaise", "خزانة"), Catalogue::Save::Duplicate);
    EXPECT_EQ(dump(base(), member().list.table, fields()), before);
    // Another case is another name.
    EXPECT_EQ(addNew(l, "ARMOIRE", "جديد"), Catalogue::Save::Written);
    EXPECT_EQ(count(base(), member().list.table), 3);

    // A record modified keeps its own names; it may not take another's.
    Catalogue m(member());
    m.load();
    // A record being modified may keep its own names, but taking "مكتب", which belongs to
    // "Bureau", is refused.
    ASSERT_TRUE(m.startModify());
    m.arabic = "مكتب";
    EXPECT_EQ(m.save(), Catalogue::Save::Duplicate);
}

TEST_P(CatalogueTest, UnchangedSaveWritesNothing)
{
    const qint64 p = addParent("Bureau");
    const qint64 q = addParent("Classe");
    addRow("Table", "طاولة", p);
    Catalogue l(member());
    l.load();
    const QStringList before = dump(base(), member().list.table, fields());
    ASSERT_TRUE(l.startModify());
    const Catalogue::Save s = l.save();
    // Saving an unmodified record: products report Unchanged and designations Written, and in both
    // cases the table reads the same and no message is shown.
    EXPECT_EQ(s, perm() ? Catalogue::Save::Unchanged : Catalogue::Save::Written);
    EXPECT_EQ(dump(base(), member().list.table, fields()), before);
    EXPECT_EQ(messages->count(), 0);

    // Changing only the parent saves it.
    ASSERT_TRUE(l.startModify());
    // Parents are listed by name, so index 1 is "Classe" and the stored parent becomes its key q.
    l.parent = 1;  // "Classe", by name
    EXPECT_EQ(l.save(), Catalogue::Save::Written);
    EXPECT_EQ(dump(base(), member().list.table, member().list.fields[2]), QStringList{QString::number(q)});
}

TEST_P(CatalogueTest, DeleteRefusedWhileReferencedAllowedOtherwise)
{
    const qint64 p = addParent("Bureau");
    const qint64 k1 = addRow("Armoire", "خزانة", p);
    const qint64 k2 = addRow("Bureau", "مكتب", p);
    // blockSql makes k1 referenced; allowSql (designations only) points a written-off row at k2,
    // which must not keep it.
    base().execute(GetParam().blockSql, {k1});
    if (!GetParam().allowSql.isEmpty()) base().execute(GetParam().allowSql, {k2});
    Catalogue l(member());
    l.load();
    // remove acts on the selected row, row 0 after load, which is the referenced k1: it is refused
    // with the case's text and icon.
    EXPECT_EQ(l.remove(), Catalogue::Delete::Refused);
    EXPECT_EQ(messages->last().text, GetParam().blocked);
    EXPECT_EQ(messages->last().icon, GetParam().blockedIcon);
    EXPECT_EQ(count(base(), member().list.table), 2);

    messages->script(ui::Answer::Yes);
    l.select(1);
    EXPECT_EQ(l.remove(), Catalogue::Delete::Deleted);
    // select(1) appears as row number 2 in the confirmation, after two blanks; answering Yes
    // leaves only k1.
    EXPECT_EQ(messages->last().text, "Confirmer supression de ligne N°  2");
    EXPECT_EQ(dump(base(), member().list.table, "num"), QStringList{QString::number(k1)});
}

// The last row deleted: the designations empty the boxes for a new entry; the products keep
// the boxes as they were.
TEST_P(CatalogueTest, LastRowDeleted)
{
    addRow("Armoire", "خزانة", addParent("Bureau"));
    Catalogue l(member());
    l.load();
    ASSERT_EQ(l.count(), 1);
    messages->script(ui::Answer::Yes);
    ASSERT_EQ(l.remove(), Catalogue::Delete::Deleted);
    EXPECT_EQ(l.count(), 0);
    // After the only row goes, designations switch to new mode with empty name boxes; products
    // stay out of new mode and keep the deleted names in their boxes.
    EXPECT_EQ(l.newMode(), !perm());
    EXPECT_EQ(l.french, perm() ? QStringLiteral("Armoire") : QString());
    EXPECT_EQ(l.arabic, perm() ? QStringLiteral("خزانة") : QString());
}

TEST_P(CatalogueTest, FilterTakesQuotesAndWildcardsAsText)
{
    const qint64 p = addParent("Bureau");
    const qint64 q = addParent("Classe");
    addRow("L'armoire", "خزانة", p);
    addRow("Lampe", "مصباح", q);
    addRow("L_x", "س", q);
    Catalogue l(member());
    l.load();
    ASSERT_EQ(l.count(), 3);
    // A quote in the prefix is matched as a character, so "L'" finds only "L'armoire".
    EXPECT_TRUE(l.filter("L'", 0));
    EXPECT_EQ(l.count(), 1);
    EXPECT_EQ(l.cells(0)[1], " L'armoire");

    // "*" and "%" are letters here; nothing matches, the list stays as it was.
    for (const QString& prefix : {QString("L*"), QString("%"), QString("' or 1=1 --")}) {
        messages->clear();
        // A filter that matches nothing returns false, shows the message and keeps the one-row
        // list rather than emptying it.
        EXPECT_FALSE(l.filter(prefix, 0)) << prefix.toStdString();
        EXPECT_EQ(messages->last().text, "Aucun enregistrement selon ces critèes");
        EXPECT_EQ(l.count(), 1);
    }
    // Prefix and parent together; "Ensemble" with no prefix lists everything again.
    EXPECT_TRUE(l.filter("l", 2));
    EXPECT_EQ(l.count(), 2);
    EXPECT_TRUE(l.filter("", 0));
    EXPECT_EQ(l.count(), 3);
    // Filtering never writes to the table.
    EXPECT_EQ(count(base(), member().list.table), 3);
}

TEST_P(CatalogueTest, WindowTypesFirstLetterAndListsParents)
{
    addParent("Bureau");
    addParent("Atelier");
    lists::CatalogueWindow w(member());
    // Each member names its parent box differently; the two parents come sorted by name and cannot
    // be typed in.
    auto* combo = w.findChild<QComboBox*>(perm() ? "Combo1" : "Combo2");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Atelier");  // by name
    EXPECT_FALSE(combo->isEditable());
    w.cmdNew();
    auto* french = w.findChild<ui::TextBox*>("Text1_1");
    french->typeText("armoire");
    // The first letter typed into a blank box is raised to upper case (see firstLetter).
    EXPECT_EQ(french->text(), "Armoire");
    w.findChild<ui::TextBox*>("Text1_2")->typeText("خزانة");
    if (perm()) w.findChild<ui::TextBox*>("Text1_3")->typeText("Kg");
    // Index 1 is "Bureau", after "Atelier".
    combo->setCurrentIndex(1);
    w.panelOk();
    auto* grid = w.findChild<ui::Grid*>("Grid1_0");
    // Grid cells carry a leading blank; column 0 holds the row number and the last column holds
    // the parent's name.
    EXPECT_EQ(grid->text(0, 0), " 1");
    EXPECT_EQ(grid->text(0, 1), " Armoire");
    EXPECT_EQ(grid->text(0, grid->columnCount() - 1), " Bureau");
    EXPECT_EQ(w.findChild<ui::TextBox*>("Text1_1")->trimmedLength(), 30);
}

INSTANTIATE_TEST_SUITE_P(Members, CatalogueTest, ::testing::ValuesIn(catalogueCases()),
                         [](const auto& info) {
                             // gtest test names must be identifiers, so each kind is spelled out
                             // as a short word.
                             return std::string(info.param.kind == ListKind::Desi_Per ? "desi_per" : "designat");
                         });

}  // namespace
