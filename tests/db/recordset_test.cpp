// Recordset semantics: moves, finds, additions, deletions, keyless tables, requery, closing.
#include "db_fixture.h"

namespace {

class Recordsets : public DbTest {
protected:
    db::Database d;
    void SetUp() override
    {
        d = makeDb("invent.mdb", {"CREATE TABLE Famille ( fam text(30), a_fam text(30), "
                                  " Num COUNTER CONSTRAINT MaCle PRIMARY KEY);",
                                  "insert into famille (fam) values ('Papier')",
                                  "insert into famille (fam) values ('Encre')",
                                  "insert into famille (fam) values ('Craie')"});
    }
    QStringList walk(db::Recordset& rs, const char* field)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.text(field);
        return out;
    }
};

TEST_F(Recordsets, AddedRowComesLastAndCanBeFound)
{
    db::Recordset rs = d.openRecordset("select * from famille order by fam");
    EXPECT_EQ(walk(rs, "fam"), QStringList({"Craie", "Encre", "Papier"}));
    rs.addNew();
    const int key = rs.field("num").toInt();
    EXPECT_EQ(key, 4);  // readable before the update
    rs.setField("fam", "Agrafes");
    rs.update();
    rs.moveLast();
    EXPECT_EQ(rs.field("Num").toInt(), key);
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_TRUE(rs.findFirst("num = ?", {key}));
    EXPECT_EQ(rs.text("fam"), "Agrafes");
    EXPECT_TRUE(rs.findFirst("NUM=2"));
    EXPECT_EQ(rs.text("FAM"), "Encre");
    EXPECT_TRUE(rs.findFirst("fam = 'papier'"));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_FALSE(rs.findNext("fam = 'papier'"));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.text("fam"), "Papier");  // a failed find leaves the cursor where it was
    rs.requery();
    EXPECT_EQ(walk(rs, "fam"), QStringList({"Agrafes", "Craie", "Encre", "Papier"}));
}

TEST_F(Recordsets, DeletedRowIsGoneAndCountersAreNotReused)
{
    db::Recordset rs = d.openRecordset("famille", db::RecordsetType::Table);
    rs.moveLast();
    EXPECT_EQ(rs.field("num").toInt(), 3);
    rs.remove();
    EXPECT_EQ(errorOf([&] { rs.field("fam"); }), 3167);
    rs.moveFirst();
    EXPECT_EQ(walk(rs, "fam"), QStringList({"Papier", "Encre"}));
    EXPECT_EQ(rs.recordCount(), 2);
    rs.addNew();
    EXPECT_EQ(rs.field("num").toInt(), 4);
    rs.setField("fam", "Gomme");
    rs.update();
    d.execute("delete * from famille where num = 4");
    d.execute("insert into famille (fam) values ('Colle')");
    db::Recordset again = d.openRecordset("select num from famille where fam = 'Colle'");
    EXPECT_EQ(again.field(0).toInt(), 5);
}

TEST_F(Recordsets, EditsTablesWithoutKey)
{
    db::TableDef def{"Paraperm", {}};
    db::FieldDef ini = fieldDef("P_INI", db::FieldType::SmallInt);
    ini.defaultValue = 0;
    db::FieldDef shift = fieldDef("P_Decalage", db::FieldType::SmallInt);
    shift.defaultValue = 0;
    def.fields = {ini, shift};
    d.createTable(def);
    db::Recordset rs = d.openRecordset("select * from ParaPerm");
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), db::err::NoCurrentRecord);
    rs.addNew();
    EXPECT_EQ(rs.field("P_Decalage").toInt(), 0);  // the default, before any write
    rs.setField("P_INI", "2024");
    rs.update();
    rs.moveFirst();
    rs.edit();
    rs.setField(1, rs.field(1).toInt() + 1);
    rs.update();
    db::Recordset check = d.openRecordset("paraperm", db::RecordsetType::Table);
    ASSERT_EQ(check.recordCount(), 1);
    EXPECT_EQ(check.field(0).toInt(), 2024);
    EXPECT_EQ(check.field("p_decalage").toInt(), 1);
    EXPECT_EQ(check.fieldCount(), 2);
    EXPECT_EQ(check.fieldName(1), "P_Decalage");
}

TEST_F(Recordsets, MovesNullsAndPositions)
{
    db::Recordset rs = d.openRecordset("select fam, a_fam from famille order by num");
    EXPECT_FALSE(rs.bof());
    EXPECT_TRUE(rs.field("a_fam").isNull());
    EXPECT_EQ(rs.text("a_fam"), "");
    EXPECT_EQ(errorOf([&] { rs.field("absent"); }), db::err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.field(5); }), db::err::ItemNotFound);
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorOf([&] { rs.field(0); }), db::err::NoCurrentRecord);
    rs.moveLast();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), db::err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.setField("fam", "x"); }), 3020);
}

TEST_F(Recordsets, FindsInAJoinedStatement)
{
    d.execute("CREATE TABLE designat (designation TEXT(30), famille SMALLINT, num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    d.execute("insert into designat (designation, famille) values ('Rame A4', 1)");
    d.execute("insert into designat (designation, famille) values ('Bâton', 3)");
    db::Recordset rs = d.openRecordset(
        "select designat.designation, fam from designat, famille where famille.num = designat.famille");
    EXPECT_TRUE(rs.findFirst("Designation = 'BÂTON'"));
    EXPECT_EQ(rs.text("fam"), "Craie");
    EXPECT_TRUE(rs.findFirst("designat.designation like ?", {"rame*"}));
    EXPECT_EQ(errorOf([&] { rs.addNew(); }), 3027);
}

TEST_F(Recordsets, UseAfterCloseRaisesAndNeverCrashes)
{
    db::Recordset rs = d.openRecordset("famille");
    db::Recordset copy = rs;
    d.close();
    EXPECT_FALSE(copy.isOpen());
    EXPECT_EQ(errorOf([&] { copy.moveNext(); }), db::err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs.field("fam"); }), db::err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { d.execute("delete * from famille"); }), db::err::ObjectClosed);
    db::Recordset never;
    EXPECT_EQ(errorOf([&] { never.eof(); }), db::err::ObjectClosed);
    db::Database reopened = ws.openDatabase(file("invent.mdb"));
    db::Recordset r2 = reopened.openRecordset("famille");
    r2.close();
    EXPECT_EQ(errorOf([&] { r2.recordCount(); }), db::err::ObjectClosed);
}

}  // namespace
