// Workspace transactions, handles sharing a file, the workgroup file and read-only opening.
#include "db_fixture.h"
#include "support/unreadable_file.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Workspaces starts each test with a.mdb, holding an empty Tempon1, and b.mdb, holding an empty
// livre. Both handles are closed at once, so each test opens the files itself.
class Workspaces : public DbTest {
protected:
    void SetUp() override
    {
        makeDb("a.mdb", {"CREATE TABLE Tempon1 (num_sal TEXT(20), Obs TEXT(40))"}).close();
        makeDb("b.mdb", {"CREATE TABLE livre (cote TEXT(10), Num COUNTER CONSTRAINT MaCle PRIMARY KEY)"}).close();
    }
    // rows counts through a separate local workspace, not through ws.
    int rows(const QString& path, const QString& table)
    {
        db::Workspace other = db::Workspace::local();
        return other.openDatabase(path).openRecordset(table).recordCount();
    }
};

// One transaction on ws covers both databases and a recordset opened before it began. The loop
// first rolls back and then commits the same work, so the rollback pass must leave both tables
// empty and no new table.
TEST_F(Workspaces, TransactionCoversEveryDatabaseAndEarlierRecordsets)
{
    db::Database a = ws.openDatabase(file("a.mdb"));
    db::Database b = ws.openDatabase(file("b.mdb"));
    db::Recordset early = b.openRecordset("select * from livre");  // opened before the begin
    for (bool commit : {false, true}) {
        ws.beginTrans();
        EXPECT_TRUE(ws.inTransaction());
        a.execute("insert into tempon1 (num_sal) values ('x')");
        early.addNew();
        early.setField("cote", "A1");
        early.update();
        // Creating a table is part of the transaction too, so hasTable follows the commit.
        b.execute("CREATE TABLE nouvelle (x TEXT(3))");
        if (commit) ws.commitTrans();
        else ws.rollback();
        EXPECT_FALSE(ws.inTransaction());
        EXPECT_EQ(rows(file("a.mdb"), "tempon1"), commit ? 1 : 0);
        EXPECT_EQ(rows(file("b.mdb"), "livre"), commit ? 1 : 0);
        EXPECT_EQ(b.hasTable("nouvelle"), commit);
    }
}

// Closing a database drops the work it has pending in ws's transaction.
TEST_F(Workspaces, ClosingADatabaseRollsBackItsPendingWork)
{
    db::Database a = ws.openDatabase(file("a.mdb"));
    ws.beginTrans();
    a.execute("insert into tempon1 (num_sal) values ('x')");
    a.close();
    EXPECT_EQ(rows(file("a.mdb"), "tempon1"), 0);
    ws.rollback();
}

TEST_F(Workspaces, FailedCommitSaysSoAndRollsBack)
{
    db::Database a = ws.openDatabase(file("a.mdb"));
    ws.beginTrans();
    a.execute("insert into tempon1 (num_sal) values ('x')");
    // Another program holds a read lock on the file: the commit cannot complete.
    sqlite3* other = nullptr;
    // A second, direct sqlite3 connection begins a transaction and steps a query, which holds a
    // read lock on the file until its COMMIT. The lock is taken before commitTrans and released
    // only after it has failed.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file("a.mdb")).constData(), &other), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_exec(other, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(other, "SELECT * FROM sqlite_master", -1, &st, nullptr);
    sqlite3_step(st);
    const int e = errorOf([&] { ws.commitTrans(); });
    sqlite3_finalize(st);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A failed commit ends the transaction and undoes the insert; nothing is left pending for
    // another try.
    EXPECT_EQ(e, 3218);
    EXPECT_FALSE(ws.inTransaction());
    EXPECT_EQ(rows(file("a.mdb"), "tempon1"), 0);
}

// Two handles on one file in one workspace share its transaction, so neither write waits for the
// other. A handle from another workspace already counts both rows before the commit.
TEST_F(Workspaces, TwoHandlesOnOneFileNeverLockEachOther)
{
    db::Database main = ws.openDatabase(file("b.mdb"));
    db::Recordset rs = main.openRecordset("livre", db::RecordsetType::Table);
    db::Database temp = ws.openDatabase(file("B.MDB"));  // the programs write either case
    ws.beginTrans();
    temp.execute("insert into livre (cote) values ('T1')");
    rs.addNew();
    rs.setField("cote", "T2");
    rs.update();
    db::Database report = db::Workspace::local().openDatabase(file("b.mdb"));
    EXPECT_EQ(report.openRecordset("livre").recordCount(), 2);
    ws.commitTrans();
    temp.close();
    // After the commit and temp's close, requery brings the table recordset up to date.
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rows(file("b.mdb"), "livre"), 2);
}

// The workgroup file does not hold the password as plain text. create compares it with the engine
// settings file, so a missing settings file, a different password or an unknown user gives
// AccountError. The user name matches in any case, and a missing or foreign workgroup file gives
// SystemDbMissing.
TEST_F(Workspaces, WorkgroupFileChecksTheEngineSettingsPassword)
{
    const QString mdw = file("system.mdw"), ini = file("QDL.INI");
    db::createWorkgroupFile(mdw, "ADMIN", "k7#Pw'9z");
    QFile raw(mdw);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("k7#Pw'9z"));
    EXPECT_EQ(errorOf([&] { db::Workspace::create(ini, "ADMIN", mdw); }), db::err::AccountError);
    db::writeEngineSettings(ini, "k7#Pw'9z");
    EXPECT_TRUE(db::Workspace::create(ini, "admin", mdw).isOpen());
    EXPECT_EQ(errorOf([&] { db::Workspace::create(ini, "invite", mdw); }), db::err::AccountError);
    db::writeEngineSettings(ini, "autre");
    EXPECT_EQ(errorOf([&] { db::Workspace::create(ini, "ADMIN", mdw); }), db::err::AccountError);
    EXPECT_EQ(errorOf([&] { db::Workspace::create(ini, "ADMIN", file("absent.mdw")); }), db::err::SystemDbMissing);
    QFile junk(file("junk.mdw"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("pas un fichier de groupe de travail");
    junk.close();
    EXPECT_EQ(errorOf([&] { db::Workspace::create(ini, "ADMIN", file("junk.mdw")); }), db::err::SystemDbMissing);
}

// A workgroup file asking for an absurd number of rounds, or with no salt or a hash of another
// size, is refused as malformed, naming the file; it never holds the start in the hash. (A hash
// of 2^31 rounds would run for the better part of an hour: a check made after it shows as a
// hang, which the run's time-out ends.)
TEST_F(Workspaces, MalformedWorkgroupFileIsRefusedAtOnce)
{
    // Each case spoils one column of users directly through sqlite3 in a newly made file and
    // expects create to refuse it.
    const QString mdw = file("system.mdw"), ini = file("QDL.INI");
    db::writeEngineSettings(ini, "k7#Pw'9z");
    const struct {
        const char* name;
        const char* update;
    } cases[] = {{"rounds at the 32-bit limit", "UPDATE users SET rounds = 2147483647"},
                 {"rounds past the bound", "UPDATE users SET rounds = 1000001"},
                 {"no rounds", "UPDATE users SET rounds = 0"},
                 {"no salt", "UPDATE users SET salt = x''"},
                 {"short hash", "UPDATE users SET hash = x'0102'"}};
    for (const auto& c : cases) {
        // The file is removed so each case starts from a new file, not the one the last case
        // spoiled.
        QFile::remove(mdw);
        db::createWorkgroupFile(mdw, "ADMIN", "k7#Pw'9z");
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(mdw).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.update, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
        sqlite3_close(raw);
        try {
            db::Workspace::create(ini, "ADMIN", mdw);
            // ADD_FAILURE rather than FAIL, so the loop goes on to the remaining cases.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::err::SystemDbMissing) << c.name;
            EXPECT_TRUE(e.description().contains("mal formé")) << c.name;
            EXPECT_TRUE(e.description().contains("system.mdw")) << c.name;
        }
    }
    // The rounds the file is written with are accepted.
    QFile::remove(mdw);
    db::createWorkgroupFile(mdw, "ADMIN", "k7#Pw'9z");
    EXPECT_TRUE(db::Workspace::create(ini, "ADMIN", mdw).isOpen());
}

// A read-only database refuses both a statement and addNew with the same number but still opens
// recordsets. Closing ws closes its databases, and a closed workspace opens nothing more.
TEST_F(Workspaces, ClosedWorkspaceAndReadOnlyDatabase)
{
    db::Database ro = ws.openDatabase(file("a.mdb"), true);
    EXPECT_TRUE(ro.readOnly());
    EXPECT_EQ(errorOf([&] { ro.execute("delete * from tempon1"); }), 3027);
    db::Recordset rs = ro.openRecordset("tempon1");
    EXPECT_EQ(errorOf([&] { rs.addNew(); }), 3027);
    ws.close();
    EXPECT_FALSE(ro.isOpen());
    EXPECT_EQ(errorOf([&] { ws.openDatabase(file("a.mdb")); }), db::err::ObjectClosed);
}

// A write the system refuses is told as such (3051 naming the file), never as a damaged or a
// missing file; what can be read is still read.
struct RefusalCase {
    // name becomes the test's name suffix in the instantiation.
    const char* name;
    testsupport::Refusal refusal;
};

// This derives from Workspaces, so each case also gets a.mdb and b.mdb.
class RefusedWrites : public Workspaces, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedWrites, AreTheSystemsRefusalAndReadsGoOn)
{
    // refused takes the chosen right away from the folder or from a.mdb; where holds() says it has
    // no effect, the case is skipped rather than failed.
    const testsupport::RefusedRight refused(GetParam().refusal, dir.path(), file("a.mdb"));
    if (!refused.holds())
        GTEST_SKIP() << "the permission does not bite here";
    db::Database d = ws.openDatabase(file("a.mdb"));
    EXPECT_EQ(d.openRecordset("tempon1").recordCount(), 0);
    try {
        d.execute("insert into tempon1 (num_sal) values (?)", {"S1"});
        ADD_FAILURE() << "the write went through";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::err::AccessDenied);
        EXPECT_TRUE(e.description().contains("a.mdb")) << e.description().toStdString();
    }
    // Reading still works after the refusal, and the table is still empty.
    EXPECT_EQ(d.openRecordset("tempon1").recordCount(), 0);
    d.close();
}

INSTANTIATE_TEST_SUITE_P(Workspaces, RefusedWrites,
                         ::testing::Values(RefusalCase{"FolderReadOnly", testsupport::Refusal::FolderReadOnly},
                                           RefusalCase{"FileReadOnly", testsupport::Refusal::FileReadOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class TransactionGuard : public Workspaces {};

// The first guard commits and keeps its row. The second is destroyed uncommitted and rolls back.
// In the third, a statement throws before commit, so unwinding rolls it back too: one row stays
// and no transaction is left open.
TEST_F(TransactionGuard, CommitsWhenAskedAndRollsBackOtherwise)
{
    db::Database a = ws.openDatabase(file("a.mdb"));
    {
        db::Transaction t(ws);
        a.execute("insert into tempon1 (num_sal) values ('kept')");
        t.commit();
    }
    {
        db::Transaction t(ws);
        a.execute("insert into tempon1 (num_sal) values ('dropped')");
    }  // no commit: an early return
    try {
        db::Transaction t(ws);
        a.execute("insert into tempon1 (num_sal) values ('dropped')");
        // colonne_inconnue is not a column of tempon1, so this throws and the commit is never
        // reached.
        a.execute("insert into tempon1 (colonne_inconnue) values ('x')");
        t.commit();
        FAIL() << "the statement should have failed";
    } catch (const db::Error&) {
    }
    EXPECT_FALSE(ws.inTransaction());
    EXPECT_EQ(rows(file("a.mdb"), "tempon1"), 1);
}

// The inner guard, destroyed uncommitted, undoes only 'inner'. The outer transaction stays open,
// and its commit keeps 'outer'.
TEST_F(TransactionGuard, AnInnerGuardUndoesOnlyItsOwnWrites)
{
    db::Database a = ws.openDatabase(file("a.mdb"));
    db::Transaction outer(ws);
    a.execute("insert into tempon1 (num_sal) values ('outer')");
    {
        db::Transaction inner(ws);
        a.execute("insert into tempon1 (num_sal) values ('inner')");
    }
    EXPECT_TRUE(ws.inTransaction());
    outer.commit();
    EXPECT_EQ(rows(file("a.mdb"), "tempon1"), 1);
}

// Closing ws while the guard lives leaves the guard nothing to undo at scope end, and the close
// does not commit the insert.
TEST_F(TransactionGuard, AClosedWorkspaceLeavesNothingToUndo)
{
    db::Database a = ws.openDatabase(file("a.mdb"));
    {
        db::Transaction t(ws);
        a.execute("insert into tempon1 (num_sal) values ('x')");
        ws.close();
    }  // the destructor must neither throw nor crash
    EXPECT_EQ(rows(file("a.mdb"), "tempon1"), 0);
}

}  // namespace
