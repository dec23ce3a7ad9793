// Statements in the engine's dialect, and values bound as data.
#include "db_fixture.h"

#include "support/file_size_limit.h"

#include <QFile>

namespace {

// Both tables name their key constraint MaCle, and pret has no key to livre, so the join case
// pairs rows only by equal cote text.
const QStringList kSchema = {
    "CREATE TABLE livre ( cote text(10), Titre TEXT(40), D_edition DATE, suppr YESNO, prix DOUBLE, "
    " tome SMALLINT, Num COUNTER CONSTRAINT MaCle PRIMARY KEY);",
    "CREATE TABLE pret ( cote text(10), carte TEXT(10), Num COUNTER CONSTRAINT MaCle PRIMARY KEY);",
};

// Each test starts from a file built by makeDb with kSchema and the six rows inserted in SetUp;
// every expected count below depends on exactly those rows.
class Statements : public DbTest {
protected:
    db::Database d;
    void SetUp() override
    {
        d = makeDb("Redoreve.mdb", kSchema);
        const QString ins = "insert into livre (cote, Titre, D_edition, suppr, prix, tome) values (?, ?, ?, ?, ?, ?)";
        // Dates are bound day first through db::dateParam, while the select cases write them as
        // #month/day/year#, so 15/03/2024 is matched by #03/15/2024#.
        d.execute(ins, {"A1", "École des femmes", db::dateParam("15/03/2024"), false, 12.5, 1});
        d.execute(ins, {"B2", "école buissonnière", db::dateParam("01/02/2024"), true, 3.0, 2});
        // An empty QVariant binds a null date, so C3 falls out of every D_edition comparison: the
        // range case counts only A1 and B2, and the 1901 case counts only D4.
        d.execute(ins, {"C3", "Zèbres*", QVariant(), false, 0.0, 3});
        // The %, _ and [x] in this title are the characters the like cases below search for.
        d.execute(ins, {"D4", "100% _pur_ [x]", db::dateParam("29/02/1900"), false, 1.0, 4});
        d.execute("insert into pret (cote, carte) values ('A1', 'K1')");
        // A double-quoted literal is taken as text here, just as the single-quoted one above.
        d.execute("insert into pret (cote, carte) values (\"B2\", 'K2')");
    }
    // Opens a Dynaset with params bound and returns its recordCount.
    int count(const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = d.openRecordset(sql, db::RecordsetType::Dynaset, params);
        return rs.recordCount();
    }
};

// A write the file cannot take for want of room is told as a full disk (3026), as a copy's is.
TEST_F(Statements, AWriteWithoutRoomIsADiskFull)
{
    // text stays empty unless a db::Error is caught, so the check after the block also fails when
    // the write succeeds.
    QString text;
    {
        // The limit object lives only in this block; the count check runs after it is destroyed.
        testsupport::FileSizeLimit full(0);
        try {
            // Thirty characters replace A1's title; the final count expects the old title still
            // there, so the refused update leaves the row unchanged.
            d.execute("update livre set Titre = ? where cote = 'A1'", {QString(30, QChar(u'x'))});
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::err::DiskFull);
            text = e.description();
        }
    }
    EXPECT_EQ(text, "Espace disque insuffisant.");
    EXPECT_EQ(count("select * from livre where Titre = 'École des femmes'"), 1);
}

TEST_F(Statements, DialectShapesSelectTheRightRows)
{
    struct Case {
        const char* sql;
        QVariantList params;
        int rows;
    };
    // Worked counts: suppr = False gives 3 because only B2 was inserted true; 'É*' gives 2, so É
    // and é compare alike; '?#' takes all four cotes; '[!A-B]*' takes C3 and D4; '*' +
    // likeLiteral("*") finds only "Zèbres*"; the quoted-condition text bound as a value matches
    // nothing.
    const Case cases[] = {
        {"select * from livre A where A.tome = 2", {}, 1},
        {"select * from [livre] where [Titre] = 'École des femmes'", {}, 1},
        {"select livre.cote, carte from livre, pret where livre.cote = pret.cote", {}, 2},
        {"select * from livre where D_edition = #03/15/2024#", {}, 1},
        {"select * from livre where D_edition >= #2/1/2024# and D_edition <= #03/15/2024#", {}, 2},
        {"select * from livre where D_edition < #01/01/1901#", {}, 1},
        {"select * from livre where suppr = False", {}, 3},
        {"select * from livre where suppr = True", {}, 1},
        {"select * from livre where suppr = ?", {true}, 1},
        {"select * from livre where titre like '*cole*'", {}, 2},
        {"select * from livre where titre like 'É*'", {}, 2},
        {"select * from livre where cote like '?#'", {}, 4},
        {"select * from livre where cote like '[A-B]*'", {}, 2},
        {"select * from livre where cote like '[!A-B]*'", {}, 2},
        {"select * from livre where titre like ?", {"*" + db::likeLiteral("*")}, 1},
        {"select * from livre where titre like ?", {"*" + db::likeLiteral("[x]")}, 1},
        {"select * from livre where titre like ?", {"*%*"}, 1},
        {"select * from livre where titre like ?", {"*_pur_*"}, 1},
        {"select * from livre where titre like ?", {"*" + db::likeLiteral("?") + "*"}, 0},
        {"select * from livre where titre = ?", {"x' or '1'='1"}, 0},
        {"select * from livre where cote = ? or cote = ?", {"A1", "Z9"}, 1},
        {"select count(cote) As C1 from pret where cote = 'A1'", {}, 1},
        {"select distinct suppr from livre", {}, 2},
        {"select top 2 * from livre order by tome", {}, 2},
        {"select * from livre where cote & titre = 'A1École des femmes'", {}, 1},
    };
    // The statement is streamed into the failure message so a wrong count names its case.
    for (const Case& c : cases) EXPECT_EQ(count(c.sql, c.params), c.rows) << c.sql;
}

TEST_F(Statements, ActionStatementsReportTheirRows)
{
    // The price is bound as the text "7.25" and read back as the double 7.25, so bound text is
    // converted to the column's type.
    EXPECT_EQ(d.execute("Update livre set prix = ? where cote = ?", {"7.25", "A1"}), 1);
    // The count returned is the rows affected: both pret rows from SetUp.
    EXPECT_EQ(d.execute("Delete * from pret"), 2);
    // Only B2 has suppr true, and in the next statement only C3 has tome 3, so each reports 1.
    EXPECT_EQ(d.execute("Delete livre.* from livre where suppr = True"), 1);
    EXPECT_EQ(d.execute("DELETE FROM livre WHERE tome = 3;"), 1);
    db::Recordset rs = d.openRecordset("select prix from livre where cote = 'A1'");
    EXPECT_DOUBLE_EQ(rs.field("prix").toDouble(), 7.25);
}

TEST_F(Statements, SqlLookingValuesStayData)
{
    // Bound as a parameter, this condition-looking text is stored and matched as plain data.
    const QString evil = "' or 1=1--";
    d.execute("insert into pret (cote, carte) values (?, ?)", {evil, "K3"});
    db::Recordset rs = d.openRecordset("select * from pret where cote = ?", db::RecordsetType::Dynaset, {evil});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("cote").toString(), evil);
    EXPECT_TRUE(d.hasTable("livre"));
    // execute refuses a row-returning select with 3065; rows are read through openRecordset.
    EXPECT_EQ(errorOf([&] { d.execute("select * from livre"); }), 3065);
    EXPECT_EQ(errorOf([&] { d.execute("insert into pret (cote) values (?)"); }), db::err::TooFewParameters);
}

TEST_F(Statements, InsertIntoAnotherFileByName)
{
    // The other file's table has its columns in another order: the copy goes by field name.
    QDir().mkpath(file("l'école"));
    // The folder name holds an apostrophe, so this path is only ever bound, never spliced into
    // statement text.
    const QString mainPath = file("l'école/invent.mdb");
    db::Database main = ws.createDatabase(mainPath);
    main.execute("CREATE TABLE clas_des (denom text(30), code text(3), Num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    // ref lists its columns in another order and adds a_denom, which main lacks; the copy still
    // succeeds.
    db::Database ref = makeDb("invent00.mdb", {"CREATE TABLE clas_des ( code text(3), denom text(30),a_denom text(30), "
                                               " Num COUNTER CONSTRAINT MaCle PRIMARY KEY);"});
    ref.execute("insert into clas_des (code, denom, Num) values ('A', 'Mobilier', 7)");
    ref.close();
    // Reopened with a true second argument; the delete on it is expected to fail with 3027.
    ref = ws.openDatabase(file("invent00.mdb"), true);
    // Held open across the inserts, so copying into main works while main has a Table recordset
    // open.
    db::Recordset before = main.openRecordset("clas_des", db::RecordsetType::Table);  // stays open meanwhile

    EXPECT_EQ(ref.execute("Insert into clas_des IN ? select * from clas_des", {mainPath}), 1);
    EXPECT_EQ(errorOf([&] { ref.execute("delete * from clas_des"); }), 3027);
    // The refresh of the creation script inside one transaction: both files' handles take part.
    ws.beginTrans();
    main.execute("Delete * from clas_des");
    EXPECT_EQ(ref.execute("Insert into clas_des IN ? select * from clas_des where code = 'A'", {mainPath}), 1);
    ws.commitTrans();
    db::Recordset rs = main.openRecordset("select * from clas_des");
    ASSERT_EQ(rs.recordCount(), 1);
    // Num is a COUNTER yet reads back 7, the source value, so the copy keeps counter values.
    EXPECT_EQ(rs.field("Num").toInt(), 7);
    EXPECT_EQ(rs.field("denom").toString(), "Mobilier");
    EXPECT_EQ(rs.field("code").toString(), "A");

    // The path quoted in the statement itself, as the programs write it.
    const QString plain = file("main2.mdb");
    db::Database m2 = ws.createDatabase(plain);
    m2.execute("CREATE TABLE clas_des (code text(3), denom text(30), Num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    ws.beginTrans();  // the other file takes part in the workspace's transaction
    // Here the path is spliced into single quotes, which works because main2.mdb's path has no
    // apostrophe.
    EXPECT_EQ(ref.execute("Insert into clas_des IN '" + plain + "'  select * from clas_des"), 1);
    ws.rollback();
    // The rollback undid the insert into m2, so the other file took part in the transaction.
    EXPECT_EQ(m2.openRecordset("clas_des").recordCount(), 0);
    m2.close();  // not open in this program: the other file is attached to the source's handle
    // m2 is closed, yet the insert still reaches the file through ref.
    EXPECT_EQ(ref.execute("Insert into clas_des IN '" + plain + "'  select * from clas_des"), 1);
    EXPECT_EQ(ws.openDatabase(plain).openRecordset("clas_des").recordCount(), 1);
    // A missing target gives FileNotFound, and the next check shows the file was not created.
    EXPECT_EQ(errorOf([&] { ref.execute("Insert into clas_des IN ? select * from clas_des", {file("absent.mdb")}); }),
              db::err::FileNotFound);
    EXPECT_FALSE(QFile::exists(file("absent.mdb")));
}

TEST_F(Statements, DefinitionsKeepTheirDeclaredTypes)
{
    d.execute("CREATE TABLE Permanent ( [date] DATE, designation SMALLINT, Prix DOUBLE , Qte SINGLE, "
              " N_BC INTEGER, E_S YESNO, Num COUNTER CONSTRAINT MaCle PRIMARY KEY);");
    d.execute(" ALTER TABLE permanent  ADD COLUMN Obs TEXT(40);");
    // Looked up in capitals though created as Permanent, so table names match regardless of case.
    const db::TableDef t = d.tableDef("PERMANENT");
    ASSERT_EQ(t.fieldCount(), 8);
    const db::FieldType want[] = {db::FieldType::Date,    db::FieldType::SmallInt, db::FieldType::Double,
                                  db::FieldType::Single,  db::FieldType::Integer,  db::FieldType::YesNo,
                                  db::FieldType::Counter, db::FieldType::Text};
    // Obs comes last in want, so ALTER TABLE appends after the declared columns.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.fields[size_t(i)].type, want[i]) << i;
    EXPECT_EQ(t.fields[0].name, "date");
    EXPECT_EQ(t.fields[7].name, "Obs");
    EXPECT_EQ(t.fields[7].size, 40);
    // obs differs from Obs only in case and is refused with 3191.
    EXPECT_EQ(errorOf([&] { d.execute("ALTER TABLE permanent ADD COLUMN obs TEXT(5)"); }), 3191);
    // livre already exists from SetUp, so creating it again gives 3010.
    EXPECT_EQ(errorOf([&] { d.execute("CREATE TABLE livre (x TEXT(3))"); }), 3010);
}

}  // namespace
