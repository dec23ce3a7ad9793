// Reassignment, write-off and its cancellation in the item register.
#include "test_register_fixture.h"

#include "inventory/register/items.h"

using reg::ItemRegister;

// Five items numbered 1 to 5, all entered 05/01/2024, with the fifth already written off. The
// tests take register row i to be the item whose key is keys[i].
class RegisterMarking : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        addReferences();
        for (int n = 1; n <= 4; ++n)
            keys.push_back(addItem(n, "05/01/2024"));
        keys.push_back(addItem(5, "05/01/2024", -2, "02/02/2024"));
        // Loaded after every insert, so the register lists all five items.
        ASSERT_TRUE(r.load());
    }
    db::Recordset item(qint64 key)
    {
        // Reads the row again by its key num, so the checks see what was written to the base and
        // not the register's own copy.
        return base().openRecordset("select * from lignes where num = ?", db::RecordsetType::Snapshot, {key});
    }
    std::vector<qint64> keys;
    ItemRegister r;
};

// With no marks, reassignment is refused with a message. Unmarking row 2 and marking it again
// still gives two marks. reassign returns how many rows it changed and moves only rows 0 and 2.
TEST_F(RegisterMarking, ReassignsTheMarkedItemsTogether)
{
    EXPECT_FALSE(r.canReassign());
    EXPECT_EQ(messages->last().text, "Aucune sélection ! ! !");
    ASSERT_TRUE(r.mark(0));
    ASSERT_TRUE(r.mark(2));
    r.unmark(2);
    ASSERT_TRUE(r.mark(2));
    EXPECT_EQ(r.markCount(), 2);
    // Cleared so last() is the message reassign itself shows.
    messages->clear();
    EXPECT_EQ(r.reassign(salle2), 2);
    EXPECT_EQ(messages->last().text, "2 articles réaffecté(s)");
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(messages->last().icon, ui::Icon::Information);
    EXPECT_EQ(item(keys[0]).field("affectation").toInt(), salle2);
    EXPECT_EQ(item(keys[1]).field("affectation").toInt(), salle1);
    EXPECT_EQ(item(keys[2]).field("affectation").toInt(), salle2);
    // Column 5 of a row is its assignment name, shown with a leading space.
    EXPECT_EQ(r.cells(0)[5], " Salle 2");
}

TEST_F(RegisterMarking, WrittenOffItemCannotBeMarkedInEitherFrame)
{
    // Row 4 is item 5, written off in SetUp, so it is refused and no mark is added.
    EXPECT_FALSE(r.mark(4));
    EXPECT_EQ(messages->last().text, " Article réformé ! ! ! ");
    EXPECT_EQ(r.markCount(), 0);
}

TEST_F(RegisterMarking, WriteOffAndItsCancellation)
{
    r.mark(1);
    r.mark(3);
    const struct {
        const char* date;
        const char* message;
    } refused[] = {{"02/03/202", "Date incorrecte ! ! !"}, {"31/04/2024", "Date incorrecte ! ! !"},
                   {"", "Date incorrecte ! ! !"}};
    for (const auto& c : refused) {
        messages->clear();
        EXPECT_EQ(r.writeOff(QString::fromUtf8(c.date), usure), -1);
        EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
    }
    // Only item 5 from SetUp is written off, so none of the refused dates wrote anything.
    EXPECT_EQ(count("lignes where suppr = True"), 1);

    messages->clear();
    // Returns the number of items written off. Each written-off row loses its mark, and column 6
    // of its cells shows the exit date.
    EXPECT_EQ(r.writeOff("02/03/2024", usure), 2);
    EXPECT_EQ(messages->last().text, "2 Articles réformé(s)");
    for (int i : {1, 3}) {
        db::Recordset rs = item(keys[size_t(i)]);
        EXPECT_TRUE(rs.field("suppr").toBool());
        EXPECT_EQ(rs.text("date_sortie"), "02/03/2024");
        EXPECT_EQ(rs.field("Sortie").toInt(), usure);
        EXPECT_EQ(r.cells(i)[6], "02/03/2024");
        EXPECT_FALSE(r.marked(i));
    }
    EXPECT_EQ(r.markCount(), 0);

    // Taking item 2 back: No leaves it, Yes restores it with its assignment.
    r.choose(1);
    EXPECT_TRUE(r.chosenWrittenOff());
    messages->script(ui::Answer::No);
    EXPECT_FALSE(r.cancelWriteOff());
    EXPECT_TRUE(item(keys[1]).field("suppr").toBool());
    messages->script(ui::Answer::Yes);
    EXPECT_TRUE(r.cancelWriteOff());
    // The confirmation names the item number and its designation.
    EXPECT_EQ(messages->last().text, "Confirmer reprise de l'article N° 2 -->   Chaise");
    db::Recordset rs = item(keys[1]);
    EXPECT_FALSE(rs.field("suppr").toBool());
    EXPECT_TRUE(rs.field("date_sortie").isNull());
    EXPECT_EQ(rs.field("Sortie").toInt(), 0);
    // Taking an item back clears suppr, date_sortie and Sortie, but keeps its assignment.
    EXPECT_EQ(rs.field("affectation").toInt(), salle1);
    EXPECT_EQ(r.cells(1)[6], "");
    EXPECT_FALSE(r.chosenWrittenOff());
}

TEST_F(RegisterMarking, EmptyCauseOrAssignmentListIsRefused)
{
    // The cause and assignment tables are emptied, so the reload has no choice to offer and
    // std::nullopt stands for none chosen.
    base().execute("delete from sortie");
    base().execute("delete from Affect");
    ASSERT_TRUE(r.load());
    r.mark(0);
    EXPECT_EQ(r.writeOff("02/03/2024", std::nullopt), -1);
    EXPECT_EQ(messages->last().text, "Saisie incomplète");
    EXPECT_EQ(r.reassign(std::nullopt), -1);
    EXPECT_EQ(messages->last().text, "Saisie incomplète");
    // Still only item 5 is written off, so the refused writeOff changed nothing.
    EXPECT_EQ(count("lignes where suppr = True"), 1);
}

TEST_F(RegisterMarking, KeysPastSixteenBitsAreKeptWhole)
{
    // The explicit key 70000 does not fit in 16 bits. The row is inserted written off, so the
    // take-back below applies to it.
    base().execute("insert into lignes (num, n_inscri, date_entree, designation, Origine, affectation, etat,"
                   " fournisseur, prix, suppr, date_sortie, Sortie) values (70000, 9, ?, ?, ?, ?, ?, -1, 10, True, ?, ?)",
                   {db::dateParam("01/01/2024"), chaise, achat, salle1, bon, db::dateParam("02/02/2024"), usure});
    ASSERT_TRUE(r.load());
    // rowOfKey gives a negative row when the key is not listed.
    const int row = r.rowOfKey(70000);
    ASSERT_GE(row, 0);
    r.choose(row);
    messages->script(ui::Answer::Yes);
    EXPECT_TRUE(r.cancelWriteOff());
    EXPECT_FALSE(item(70000).field("suppr").toBool());
    // Take-back, modification, save and reassignment each have to reach the row keyed 70000.
    ASSERT_TRUE(r.startModify());
    r.card.remark = "clé large";
    EXPECT_EQ(r.save(), reg::SaveOutcome::Saved);
    EXPECT_EQ(item(70000).text("obs"), "clé large");
    ASSERT_TRUE(r.mark(row));
    EXPECT_EQ(r.reassign(salle2), 1);
    EXPECT_EQ(item(70000).field("affectation").toInt(), salle2);
}
