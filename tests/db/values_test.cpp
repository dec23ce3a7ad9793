// Conversions of written values, dates, accented letters and table definitions.
#include "db_fixture.h"

#include <cmath>

namespace {

// Values gives every test a fresh table t with one field of each type under test. Num is the
// primary key, so a second row with Num = 1 is refused.
class Values : public DbTest {
protected:
    db::Database d;
    void SetUp() override
    {
        // s is TEXT(5), so five characters fit and six do not; n is SMALLINT, so it holds -32768
        // to 32767. The declared order fixes the field indexes: s is fields[0], Num is fields[7],
        // eight fields in all.
        d = makeDb("lib.mdb", {"CREATE TABLE t (s TEXT(5), n SMALLINT, l INTEGER, r SINGLE, x DOUBLE, "
                               "d DATE, b YESNO, Num COUNTER CONSTRAINT MaCle PRIMARY KEY)"});
    }
};

// Each case goes into a new row. An accepted write is saved and read back from the last row; a
// refused one is cancelled, so no row is stored for it.
TEST_F(Values, WritesAreConvertedOrRefusedAsTheEngineDid)
{
    // field names the column, in is the value written and error is the expected error number, 0
    // for success.
    struct Case {
        const char* field;
        QVariant in;
        QVariant out;  // expected read-back, when no error
        int error;
    };
    // Some traced cases: " 12 " is trimmed to 12, 2.5 into SMALLINT reads back as 2, and 32768 is
    // one past SMALLINT's top. "3,5" reads as 3.5 with a decimal comma, 42 into text reads back as
    // "42", and "Vrai" becomes true. 31/04 and 29/02/2023 are days that do not exist, so they are
    // a type mismatch.
    const Case cases[] = {
        {"n", " 12 ", 12, 0},
        {"n", 32767, 32767, 0},
        {"n", 32768, {}, db::err::Overflow},
        {"n", -32769, {}, db::err::Overflow},
        {"n", "abc", {}, db::err::TypeMismatch},
        {"n", "", {}, db::err::TypeMismatch},
        {"n", 2.5, 2, 0},
        {"l", "70000", 70000, 0},
        {"l", 3000000000.0, {}, db::err::Overflow},
        {"r", "0.1", 0.1, 0},
        {"x", "3,5", 3.5, 0},
        {"x", "trois", {}, db::err::TypeMismatch},
        {"s", "12345", "12345", 0},
        {"s", "123456", {}, db::err::FieldTooSmall},
        {"s", 42, "42", 0},
        {"d", "15/03/2024", QDate(2024, 3, 15), 0},
        {"d", QDate(2024, 2, 29), QDate(2024, 2, 29), 0},
        {"d", "31/04/2024", {}, db::err::TypeMismatch},
        {"d", "29/02/2023", {}, db::err::TypeMismatch},
        {"d", "pas une date", {}, db::err::TypeMismatch},
        {"b", true, true, 0},
        {"b", "Vrai", true, 0},
        {"b", 0, false, 0},
    };
    // One recordset serves every case, and rows are added one after another, so moveLast after
    // update is expected to land on the row just written.
    db::Recordset rs = d.openRecordset("t", db::RecordsetType::Table);
    for (const Case& c : cases) {
        rs.addNew();
        // errorOf runs the write and gives the number of the error it raised, or 0 when none was
        // raised.
        const int e = errorOf([&] { rs.setField(c.field, c.in); });
        EXPECT_EQ(e, c.error) << c.field << " " << c.in.toString().toStdString();
        if (e == 0) {
            rs.update();
            rs.moveLast();
            EXPECT_EQ(rs.field(c.field), c.out) << c.field << " " << c.in.toString().toStdString();
        } else {
            // A refused write leaves the new row pending; cancelling it lets the next addNew start
            // clean.
            rs.cancelUpdate();
        }
    }
    rs.addNew();
    EXPECT_EQ(rs.field("b"), QVariant(false));  // YESNO is false in a new row
    rs.update();
    // The stored false is found by value, so at least this row matches.
    db::Recordset back = d.openRecordset("select b from t where b = False");
    EXPECT_GE(back.recordCount(), 1);
}

// Statements keep the same limits as recordset writes, whether the value comes as a parameter or
// as a literal.
TEST_F(Values, StatementsRefuseValuesTheTableCannotHold)
{
    EXPECT_EQ(errorOf([&] { d.execute("insert into t (n) values (?)", {40000}); }), db::err::Overflow);
    EXPECT_EQ(errorOf([&] { d.execute("insert into t (s) values (?)", {"trop long"}); }), db::err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { d.execute("insert into t (n) values ('douze')"); }), db::err::TypeMismatch);
    // A date given as plain text in a statement parameter is refused, unlike a recordset write.
    // db::dateParam turns text into a date parameter and itself refuses a day that does not exist.
    EXPECT_EQ(errorOf([&] { d.execute("insert into t (d) values (?)", {"15/03/2024"}); }), db::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { db::dateParam("30/02/2024"); }), db::err::TypeMismatch);
    // Both inserts run inside one errorOf, so the error measured comes from the second one, which
    // reuses key 1.
    EXPECT_EQ(errorOf([&] { d.execute("insert into t (Num) values (1)"); d.execute("insert into t (Num) values (1)"); }),
              db::err::DuplicateKey);
    // A statement that fails changes no row.
    d.execute("insert into t (n) values (1)");
    d.execute("insert into t (n) values (32767)");
    // 1 + 1 = 2 fits but 32767 + 1 does not. Finding no row with n = 2 afterwards shows that the
    // row which fit was left unchanged too.
    EXPECT_EQ(errorOf([&] { d.execute("update t set n = n + 1"); }), db::err::Overflow);
    EXPECT_EQ(d.openRecordset("select * from t where n = 2").recordCount(), 0);
}

// 1900 and 2100 are not leap years, yet 29 February of each is stored and read back as the same
// text.
TEST_F(Values, DaysOutsideTheCalendarAreKeptAsTyped)
{
    // Each day is written once through a recordset and once through dateParam; the query by the
    // same parameter finds both, so the two roads store one value.
    for (const char* day : {"29/02/1900", "29/02/2100"}) {
        db::Recordset rs = d.openRecordset("t", db::RecordsetType::Table);
        rs.addNew();
        rs.setField("d", day);
        rs.update();
        rs.moveLast();
        EXPECT_EQ(rs.text("d"), day);
        d.execute("insert into t (d) values (?)", {db::dateParam(day)});
        EXPECT_EQ(d.openRecordset("select * from t where d = ?", db::RecordsetType::Dynaset, {db::dateParam(day)}).recordCount(), 2);
    }
    // Only read as 1 March does the literal fall after the two 29/02/1900 rows; the 2100 rows are
    // later, so the count is two.
    EXPECT_EQ(d.openRecordset("select * from t where d < #03/01/1900#").recordCount(), 2);
    db::Recordset rs = d.openRecordset("t");
    rs.addNew();
    // Typed text is read day first: 05/06/2024 gives 5 June, and the text form comes back as
    // typed.
    rs.setField("d", "05/06/2024");
    rs.update();
    rs.moveLast();
    EXPECT_EQ(rs.field("d"), QVariant(QDate(2024, 6, 5)));
    EXPECT_EQ(rs.text("d"), "05/06/2024");
}

// Comparisons ignore case but not accents: 'École' matches école and ÉCOLE but not Ecole.
TEST_F(Values, AccentedLettersFoldWithTheirCase)
{
    // noms is made in the test, so its counter starts with these inserts; Élève, the fifth,
    // carries 5.
    d.execute("CREATE TABLE noms (nom TEXT(20), num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    for (const char* n : {"école", "ÉCOLE", "Ecole", "zèbre", "Élève", "abc"})
        d.execute("insert into noms (nom) values (?)", {QString::fromUtf8(n)});
    EXPECT_EQ(d.openRecordset("select * from noms where nom = 'École'").recordCount(), 2);
    // 'é*' takes école, ÉCOLE and Élève: three.
    EXPECT_EQ(d.openRecordset("select * from noms where nom like 'é*'").recordCount(), 3);
    // école and ÉCOLE fold into one value, leaving five of the six names.
    EXPECT_EQ(d.openRecordset("select distinct nom from noms").recordCount(), 5);
    db::Recordset g = d.openRecordset("select nom, count(*) as c1 from noms group by nom order by nom");
    QStringList order;
    // Names are cut to two lowercase letters so the check holds whichever spelling of the folded
    // group comes back.
    for (; !g.eof(); g.moveNext()) order << g.text("nom").left(2).toLower();
    // The unaccented Ecole sorts before the accented groups, and zèbre sorts last.
    EXPECT_EQ(order, QStringList({"ab", "ec", "éc", "él", "zè"}));
    db::Recordset rs = d.openRecordset("noms");
    EXPECT_TRUE(rs.findFirst("nom = ?", {"ÉLÈVE"}));
    EXPECT_EQ(rs.field("num").toInt(), 5);
}

// Table and field definitions made inside a transaction are undone by rollback like data; made
// outside one, they stay with their properties.
TEST_F(Values, TableDefinitionsAndAppendedFieldsFollowTheTransaction)
{
    db::FieldDef obs = fieldDef("Obs", db::FieldType::Text, 40);
    obs.allowZeroLength = true;
    ws.beginTrans();
    d.appendField("t", obs);
    d.createTable({"Classes", {fieldDef("Num", db::FieldType::Integer), fieldDef("Classe", db::FieldType::Text, 20)}});
    // The table is found under "T" as well as "t"; the eight fields plus Obs make nine.
    EXPECT_EQ(d.tableDef("T").fieldCount(), 9);
    ws.rollback();
    EXPECT_EQ(d.tableDef("t").fieldCount(), 8);
    EXPECT_FALSE(d.hasTable("classes"));
    EXPECT_EQ(errorOf([&] { d.tableDef("Classes"); }), db::err::ItemNotFound);

    d.appendField("t", obs);
    db::FieldDef unite = fieldDef("Unite", db::FieldType::SmallInt);
    unite.defaultValue = 7;
    unite.required = true;
    d.appendField("t", unite);
    // Appended fields follow the original eight, so Obs is at 8 and Unite at 9, each keeping its
    // size, zero-length, default and required settings.
    const db::TableDef def = d.tableDef("t");
    ASSERT_EQ(def.fieldCount(), 10);
    EXPECT_EQ(def.fields[8].name, "Obs");
    EXPECT_EQ(def.fields[8].size, 40);
    EXPECT_TRUE(def.fields[8].allowZeroLength);
    EXPECT_EQ(def.fields[9].defaultValue, QVariant(7));
    EXPECT_TRUE(def.fields[9].required);
    EXPECT_EQ(def.fields[7].type, db::FieldType::Counter);
    EXPECT_EQ(def.fields[0].size, 5);
    EXPECT_FALSE(def.fields[0].allowZeroLength);
    EXPECT_EQ(errorOf([&] { d.appendField("absente", obs); }), db::err::ItemNotFound);
    // Only t remains, because Classes went with the rollback.
    EXPECT_EQ(d.tableDefs().size(), 1u);
}

// Every way of naming a missing table raises TableNotFound; an unknown column in a select raises
// TooFewParameters instead.
TEST_F(Values, MissingTablesAndColumnsCarryTheirNumbers)
{
    EXPECT_EQ(errorOf([&] { d.openRecordset("Clas_des"); }), db::err::TableNotFound);
    EXPECT_EQ(errorOf([&] { d.openRecordset("select * from Clas_des"); }), db::err::TableNotFound);
    EXPECT_EQ(errorOf([&] { d.execute("Delete * from Clas_des"); }), db::err::TableNotFound);
    EXPECT_EQ(errorOf([&] { d.openRecordset("select code from t "); }), db::err::TooFewParameters);
    // The error is caught here so its description can be checked for the table's name; FAIL is
    // reached only if nothing is raised.
    try {
        d.openRecordset("select * from tempon1");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains("tempon1"));
    }
    // Committing with no transaction begun is an error, not a no-op.
    EXPECT_EQ(errorOf([&] { ws.commitTrans(); }), db::err::NotInTransaction);
}

}  // namespace
