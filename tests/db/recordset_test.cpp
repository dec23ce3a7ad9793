// Recordset semantics: moves, finds, additions, deletions, keyless tables, requery, closing,
// field names, large listings and tables changed by another program.
#include "db_fixture.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Each test starts from a new invent.mdb whose Famille table holds three rows; the counter numbers
// them in insert order, so Papier is 1, Encre 2 and Craie 3, and the tests below rely on those
// numbers.
class Recordsets : public DbTest {
protected:
    // Set by SetUp before every test; tests may close it, and closing it also closes every
    // recordset opened from it.
    db::Database d;
    void SetUp() override
    {
        // The table is created as Famille and filled as famille, so the insert statements only
        // succeed because table names are matched without regard to case.
        d = makeDb("invent.mdb", {"CREATE TABLE Famille ( fam text(30), a_fam text(30), "
                                  " Num COUNTER CONSTRAINT MaCle PRIMARY KEY);",
                                  "insert into famille (fam) values ('Papier')",
                                  "insert into famille (fam) values ('Encre')",
                                  "insert into famille (fam) values ('Craie')"});
    }
    // Starts again from the first row whatever the cursor's position and stops at eof, leaving the
    // cursor there. Since moveFirst raises NoCurrentRecord on an empty recordset, it is only
    // called on recordsets that have rows.
    QStringList walk(db::Recordset& rs, const char* field)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.text(field);
        return out;
    }
};

// The statement is ordered by fam, but a row added through the recordset shows up at its end. It
// takes its place in the sort only after requery, so Agrafes then comes first.
TEST_F(Recordsets, AddedRowComesLastAndCanBeFound)
{
    db::Recordset rs = d.openRecordset("select * from famille order by fam");
    EXPECT_EQ(walk(rs, "fam"), QStringList({"Craie", "Encre", "Papier"}));
    rs.addNew();
    // The counter value is given out at addNew, so the key can be read before update writes the
    // row: 3 existing rows give 4.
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
    // Comparisons in a find ignore case: 'papier' matches Papier. findNext then searches only past
    // Papier, the last row, so it finds nothing and sets noMatch.
    EXPECT_TRUE(rs.findFirst("fam = 'papier'"));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_FALSE(rs.findNext("fam = 'papier'"));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.text("fam"), "Papier");  // a failed find leaves the cursor where it was
    rs.requery();
    EXPECT_EQ(walk(rs, "fam"), QStringList({"Agrafes", "Craie", "Encre", "Papier"}));
}

// A table-type recordset walks the rows in key order: Papier 1, Encre 2, Craie 3.
TEST_F(Recordsets, DeletedRowIsGoneAndCountersAreNotReused)
{
    db::Recordset rs = d.openRecordset("famille", db::RecordsetType::Table);
    rs.moveLast();
    EXPECT_EQ(rs.field("num").toInt(), 3);
    rs.remove();
    // After remove the cursor stays on the deleted row, and reading any field of it raises 3167
    // until the cursor moves.
    EXPECT_EQ(errorOf([&] { rs.field("fam"); }), 3167);
    rs.moveFirst();
    EXPECT_EQ(walk(rs, "fam"), QStringList({"Papier", "Encre"}));
    EXPECT_EQ(rs.recordCount(), 2);
    rs.addNew();
    EXPECT_EQ(rs.field("num").toInt(), 4);
    rs.setField("fam", "Gomme");
    rs.update();
    // Counters keep rising past numbers already given out. After 3 and then 4 are deleted, the
    // next insert still gets 5, not the highest key present plus one.
    d.execute("delete * from famille where num = 4");
    d.execute("insert into famille (fam) values ('Colle')");
    db::Recordset again = d.openRecordset("select num from famille where fam = 'Colle'");
    EXPECT_EQ(again.field(0).toInt(), 5);
}

TEST_F(Recordsets, EditsTablesWithoutKey)
{
    // The table is built from a definition with no key field, so edits cannot find their row by
    // key.
    db::TableDef def{"Paraperm", {}};
    db::FieldDef ini = fieldDef("P_INI", db::FieldType::SmallInt);
    ini.defaultValue = 0;
    db::FieldDef shift = fieldDef("P_Decalage", db::FieldType::SmallInt);
    shift.defaultValue = 0;
    def.fields = {ini, shift};
    d.createTable(def);
    db::Recordset rs = d.openRecordset("select * from ParaPerm");
    // An empty recordset is at both bof and eof right after it opens.
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), db::err::NoCurrentRecord);
    rs.addNew();
    EXPECT_EQ(rs.field("P_Decalage").toInt(), 0);  // the default, before any write
    // Text written to a SmallInt field is stored as its number, so 2024 reads back as the integer
    // 2024.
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
    // fieldName gives the case of the definition, even though the table was opened as ParaPerm and
    // paraperm.
    EXPECT_EQ(check.fieldName(1), "P_Decalage");
}

TEST_F(Recordsets, MovesNullsAndPositions)
{
    db::Recordset rs = d.openRecordset("select fam, a_fam from famille order by num");
    EXPECT_FALSE(rs.bof());
    // a_fam was never written, so field gives a null value while text turns it into an empty
    // string.
    EXPECT_TRUE(rs.field("a_fam").isNull());
    EXPECT_EQ(rs.text("a_fam"), "");
    EXPECT_EQ(errorOf([&] { rs.field("absent"); }), db::err::ItemNotFound);
    // The statement has two fields, so index 5 is out of range and fails like an unknown name.
    EXPECT_EQ(errorOf([&] { rs.field(5); }), db::err::ItemNotFound);
    // Moving back from the first row puts the cursor at bof. Reading a field there raises
    // NoCurrentRecord, and so does moving on from eof.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorOf([&] { rs.field(0); }), db::err::NoCurrentRecord);
    rs.moveLast();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), db::err::NoCurrentRecord);
    // Writing a field without a prior addNew or edit raises 3020.
    EXPECT_EQ(errorOf([&] { rs.setField("fam", "x"); }), 3020);
}

// Designat rows point to famille rows by number: 1 is Papier, 3 is Craie.
TEST_F(Recordsets, FindsInAJoinedStatement)
{
    d.execute("CREATE TABLE designat (designation TEXT(30), famille SMALLINT, num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    d.execute("insert into designat (designation, famille) values ('Rame A4', 1)");
    d.execute("insert into designat (designation, famille) values ('Bâton', 3)");
    db::Recordset rs = d.openRecordset(
        "select designat.designation, fam from designat, famille where famille.num = designat.famille");
    // Case is ignored for accented letters as well: 'BÂTON' finds 'Bâton'. In like, '*' stands for
    // any run of characters.
    EXPECT_TRUE(rs.findFirst("Designation = 'BÂTON'"));
    EXPECT_EQ(rs.text("fam"), "Craie");
    EXPECT_TRUE(rs.findFirst("designat.designation like ?", {"rame*"}));
    // A recordset over a join of two tables takes no new rows: addNew raises 3027.
    EXPECT_EQ(errorOf([&] { rs.addNew(); }), 3027);
}

TEST_F(Recordsets, UseAfterCloseRaisesAndNeverCrashes)
{
    db::Recordset rs = d.openRecordset("famille");
    // The copy shares the original's state: closing the database closes both, and each then raises
    // ObjectClosed instead of reading freed state.
    db::Recordset copy = rs;
    d.close();
    EXPECT_FALSE(copy.isOpen());
    EXPECT_EQ(errorOf([&] { copy.moveNext(); }), db::err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs.field("fam"); }), db::err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { d.execute("delete * from famille"); }), db::err::ObjectClosed);
    // A recordset that was never opened raises the same error as a closed one.
    db::Recordset never;
    EXPECT_EQ(errorOf([&] { never.eof(); }), db::err::ObjectClosed);
    db::Database reopened = ws.openDatabase(file("invent.mdb"));
    db::Recordset r2 = reopened.openRecordset("famille");
    r2.close();
    EXPECT_EQ(errorOf([&] { r2.recordCount(); }), db::err::ObjectClosed);
}

// d.* brings designat's num, which is 1 here. Names may carry brackets or a table name or alias,
// and Désignation is matched in either case.
TEST_F(Recordsets, FieldsAreFoundByNameWithoutRegardToCase)
{
    d.execute("CREATE TABLE designat ([Désignation] TEXT(30), famille SMALLINT, num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    d.execute("insert into designat ([Désignation], famille) values ('Rame A4', 1)");
    db::Recordset rs = d.openRecordset("select d.*, f.fam from designat d, famille f where f.num = d.famille");
    struct Case {
        QString name;
        QVariant value;  // invalid: 3265
    };
    const Case cases[] = {
        {"famille", 1},         {"FAMILLE", 1},         {"Famille", 1},
        {"fam", "Papier"},      {"[fam]", "Papier"},    {"designat.famille", 1},
        {"f.fam", "Papier"},    {"num", 1},             {QString::fromUtf8("Désignation"), "Rame A4"},
        {QString::fromUtf8("DÉSIGNATION"), "Rame A4"},  {"absent", {}}, {"", {}},
    };
    for (const Case& c : cases) {
        const QByteArray utf8 = c.name.toUtf8();
        for (const bool literal : {false, true}) {
            QVariant got;
            // Each name is tried both as a QString and as UTF-8 bytes, so the char-pointer
            // overload must decode UTF-8 for the accented names to match.
            const int e = errorOf([&] { got = literal ? rs.field(utf8.constData()) : rs.field(c.name); });
            EXPECT_EQ(e, c.value.isValid() ? 0 : db::err::ItemNotFound) << utf8.constData();
            if (c.value.isValid()) {
                EXPECT_EQ(got, c.value) << utf8.constData();
                EXPECT_EQ(literal ? rs.text(utf8.constData()) : rs.text(c.name), c.value.toString()) << utf8.constData();
            }
        }
    }
}

TEST_F(Recordsets, EveryListingReadsItsOwnRows)
{
    // Listings large enough that the rows of one are kept in memory for the next.
    d.execute("CREATE TABLE t (nom TEXT(30), n INTEGER, d DATE, num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    ws.beginTrans();
    for (int i = 1; i <= 3000; ++i)
        d.execute("insert into t (nom, n, d) values (?, ?, ?)", {QString::fromUtf8("Élève %1").arg(i), i, QDate(2024, 1, 1).addDays(i)});
    ws.commitTrans();
    // Passes only if each row holds n = first + its position, the matching name and date, and
    // exactly count rows were read. It returns false at the first mismatch.
    auto check = [](db::Recordset& rs, int first, int count) {
        int n = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++n) {
            const int i = first + n;
            if (rs.field("n").toInt() != i || rs.text("nom") != QString::fromUtf8("Élève %1").arg(i) ||
                rs.field("d").toDate() != QDate(2024, 1, 1).addDays(i))
                return false;
        }
        return n == count;
    };
    {
        db::Recordset all = d.openRecordset("select * from t order by num");
        EXPECT_TRUE(check(all, 1, 3000));
    }
    // The parameter 2990 keeps n from 2991 to 3000, i.e. 10 rows.
    db::Recordset few = d.openRecordset("select * from t where n > ? order by num", db::RecordsetType::Dynaset, {2990});
    EXPECT_TRUE(check(few, 2991, 10));
    db::Recordset rest = d.openRecordset("select nom, n, d from t where n <= 2000 order by n");
    EXPECT_TRUE(check(rest, 1, 2000));
    rest.moveFirst();
    rest.edit();
    rest.setField("nom", "Autre");
    rest.update();
    // Deleting 2001 to 2990 leaves 3000 - 990 = 2010 rows. Requery must still give few its own 10
    // rows, not rows kept in memory for another listing.
    d.execute("delete * from t where n > 2000 and n <= 2990");
    few.requery();
    EXPECT_TRUE(check(few, 2991, 10));
    // In key order the first row is n = 1, which the edit through rest renamed Autre.
    db::Recordset again = d.openRecordset("t", db::RecordsetType::Table);
    EXPECT_EQ(again.recordCount(), 2010);
    EXPECT_EQ(again.text("nom"), "Autre");
    again.moveLast();
    EXPECT_EQ(again.field("n").toInt(), 3000);

    // The kept rows outlive the database: another file opened next lists its own rows.
    few.close();
    rest.close();
    again.close();
    d.close();
    // Same table name and columns as the closed file, so rows kept from that file would pass for
    // this one's if they were not dropped. check then requires exactly 5.
    db::Database other = makeDb("autre.mdb", {"CREATE TABLE t (nom TEXT(30), n INTEGER, d DATE, num COUNTER CONSTRAINT MaCle PRIMARY KEY)"});
    for (int i = 1; i <= 5; ++i)
        other.execute("insert into t (nom, n, d) values (?, ?, ?)", {QString::fromUtf8("Élève %1").arg(i), i, QDate(2024, 1, 1).addDays(i)});
    db::Recordset small = other.openRecordset("select * from t order by num");
    EXPECT_TRUE(check(small, 1, 5));
    EXPECT_EQ(small.recordCount(), 5);
}

// A second SQLite connection adds a column and sets code to num * 10. The open database must read
// the new column and its values, 10 for num 1 and 30 for num 3.
TEST_F(Recordsets, ATableChangedByAnotherProgramIsReadWithItsNewColumns)
{
    // Opened before the change, it keeps its three fields.
    db::Recordset before = d.openRecordset("select * from famille order by num");
    EXPECT_EQ(before.fieldCount(), 3);
    EXPECT_EQ(d.tableDef("famille").fieldCount(), 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file("invent.mdb")).constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "ALTER TABLE famille ADD COLUMN code INTEGER; UPDATE famille SET code = num * 10",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    db::Recordset after = d.openRecordset("select * from famille order by num");
    ASSERT_EQ(after.fieldCount(), 4);
    EXPECT_EQ(after.field("code").toInt(), 10);
    EXPECT_EQ(d.tableDef("famille").fieldCount(), 4);
    db::Recordset table = d.openRecordset("famille", db::RecordsetType::Table);
    table.moveLast();
    EXPECT_EQ(table.field(3).toInt(), 30);
}

}  // namespace

namespace {

// Reuses the Recordsets fixture, so these tests also start from the three Famille rows.
class TableRecordsets : public Recordsets {};

// A table-type recordset shows the table as it stands at its first use; a statement's
// recordset keeps the rows it read when opened.
TEST_F(TableRecordsets, ShowTheTableAtTheirFirstUse)
{
    db::Recordset table = d.openRecordset("Famille", db::RecordsetType::Table);
    db::Recordset statement = d.openRecordset("select * from famille");
    // The row is inserted after both recordsets open. The table-type one, on first use, counts 4;
    // the statement one keeps the 3 it read when it opened.
    d.execute("insert into famille (fam) values ('Agrafes')");
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_EQ(statement.recordCount(), 3);
    table.moveLast();
    EXPECT_EQ(table.text("fam"), QStringLiteral("Agrafes"));
    d.execute("delete * from famille where fam = 'Agrafes'");
    // After the row is deleted again, requery brings the table-type recordset back to 3 rows.
    table.requery();
    EXPECT_EQ(table.recordCount(), 3);
}

TEST_F(TableRecordsets, AMissingTableOrAClosedDatabaseFailsAsBefore)
{
    // A missing table fails when the recordset is opened, not when it is first used.
    EXPECT_EQ(errorOf([&] { d.openRecordset("Absente", db::RecordsetType::Table); }), db::err::TableNotFound);
    db::Recordset table = d.openRecordset("Famille", db::RecordsetType::Table);
    d.close();
    EXPECT_EQ(errorOf([&] { table.moveFirst(); }), db::err::ObjectClosed);
    EXPECT_FALSE(table.isOpen());
}

}  // namespace
