// The repair of a file cut short or with a page overwritten: every row on a page that can still be
// reached from its table's root is kept, true to what was written, and at least as many rows of
// each table as the sqlite3 shell's .recover reads from the same file; the counter, the index and
// the check of the repaired file as before.
#include "db_fixture.h"
#include "support/wait.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <map>
#include <vector>

namespace {

// A yearly file in small: a reference table, a table of movements with text and an index, whose
// last movements were deleted, so that its counter stands above its last row.
constexpr int kReferences = 40;
constexpr int kMovements = 20000;
constexpr int kDeletedAtTheEnd = 7;
const QStringList kTables{"designat", "Permanent"};

QString referenceText(int num) { return QStringLiteral("Désignation %1").arg(num); }
QString movementText(int num) { return QStringLiteral("Sortie n° %1 vers la salle %2, bon du magasin").arg(num).arg(num % 37); }

// Where each row of the sound file lies: for every leaf page of a table, its rows and the pages
// above it up to the root, as SQLite's own page statistics give them.
struct Leaf {
    QString table;
    qint64 page = 0;
    int rows = 0;
    std::vector<qint64> above;
};
struct Layout {
    qint64 pageSize = 0;
    std::vector<Leaf> leaves;
};

Layout layoutOf(const QString& path)
{
    Layout out;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT name, path, pageno, pagetype, ncell FROM dbstat", -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    std::map<QString, qint64> pageAt;  // table + path -> page
    std::vector<std::pair<Leaf, QString>> leaves;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QString where = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        pageAt[table + where] = sqlite3_column_int64(st, 2);
        if (QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) == "leaf")
            leaves.push_back({{table, sqlite3_column_int64(st, 2), sqlite3_column_int(st, 4), {}}, where});
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out.pageSize = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    for (auto& [leaf, where] : leaves) {
        // "/" is the root, "/003/" its fourth child, "/003/01a/" a child of that one.
        for (qsizetype cut = where.indexOf(u'/'); cut >= 0 && cut < where.size() - 1; cut = where.indexOf(u'/', cut + 1))
            leaf.above.push_back(pageAt[leaf.table + where.left(cut + 1)]);
        out.leaves.push_back(leaf);
    }
    return out;
}

// What befalls the first page, which holds the file's header and the schema.
enum class FirstPage {
    Sound,
    PageCountTooSmall,  // the header says the file has two pages
    TreeHeaderLost,     // the schema's page header overwritten
    CellsLost,          // the schema's entries overwritten
    Zeroed,             // the whole page, the file's header with it
};

// A schema that fits in the first page, or that spreads over pages of its own below it (a file of
// many tables, as the programs' are).
enum class Schema { OnePage, SeveralPages };

struct Spoil {
    const char* name;
    double kept;            // the part of the file's size kept, 1 when it is whole
    bool atAPageEdge;       // the cut is moved back to the edge of a page
    bool middleLeafScrawled;  // the leaf page of Permanent nearest the middle of the file is overwritten
    FirstPage firstPage = FirstPage::Sound;
    Schema schema = Schema::OnePage;
};

const Spoil kSpoils[] = {
    {"CutToAQuarter", 0.25, true, false},
    {"CutInHalf", 0.5, true, false},
    {"CutToThreeQuarters", 0.75, true, false},
    {"CutInsideAPage", 0.5, false, false},
    {"PageInTheMiddleOverwritten", 1, true, true},
    {"SchemaPageHeaderOverwritten", 1, true, false, FirstPage::TreeHeaderLost},
    {"SchemaEntriesOverwritten", 1, true, false, FirstPage::CellsLost},
    {"FirstPageZeroed", 1, true, false, FirstPage::Zeroed},
    {"FirstPageZeroedAndCutInHalf", 0.5, true, false, FirstPage::Zeroed},
    {"SchemaEntriesOverwrittenAndAPageInTheMiddle", 1, true, true, FirstPage::CellsLost},
    {"WideSchemaPageCountTooSmall", 1, true, false, FirstPage::PageCountTooSmall, Schema::SeveralPages},
    {"WideSchemaEntriesOverwritten", 1, true, false, FirstPage::CellsLost, Schema::SeveralPages},
    {"WideSchemaFirstPageZeroed", 1, true, false, FirstPage::Zeroed, Schema::SeveralPages},
};

void makeTables(db::Database& d, Schema schema)
{
    d.execute("CREATE TABLE designat (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, designation TEXT(40))");
    d.execute("CREATE TABLE Permanent (num COUNTER CONSTRAINT MaCle PRIMARY KEY, designation INTEGER, "
              "obs TEXT(80), Qte DOUBLE)");
    d.execute("CREATE INDEX par_designation ON Permanent (designation)");
    if (schema == Schema::OnePage) return;
    // The letterhead table of the programs' files: its statement alone fills most of a page.
    QStringList lines;
    for (int i = 1; i <= 40; ++i) lines << QStringLiteral("ch%1 TEXT(120)").arg(i);
    d.execute("CREATE TABLE textes (" + lines.join(", ") + ")");
}

// An empty database of the yearly file's kind, as its creation makes it.
void makeModel(const QString& path, Schema schema)
{
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.createDatabase(path);
    makeTables(d, schema);
    d.close();
    ws.close();
}

void spoilFirstPage(QFile& f, FirstPage damage, Schema schema, qint64 pageSize)
{
    const auto overwrite = [&f](qint64 at, const QByteArray& bytes) {
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    ASSERT_TRUE(f.seek(0));
    const QByteArray first = f.read(pageSize);
    // The first page is an interior page of the schema's tree exactly when the schema spreads.
    ASSERT_EQ(first[100] == '\x05', schema == Schema::SeveralPages);
    switch (damage) {
    case FirstPage::Sound: break;
    case FirstPage::PageCountTooSmall: overwrite(28, QByteArray("\0\0\0\2", 4)); break;
    case FirstPage::TreeHeaderLost: overwrite(100, QByteArray(8, '\xF7')); break;
    case FirstPage::CellsLost: {
        const qint64 cells = (uchar(first[105]) << 8) | uchar(first[106]);  // where the page's cells begin
        ASSERT_GT(cells, 108);
        overwrite(cells, QByteArray(int(pageSize - cells), '\xA5'));
        break;
    }
    case FirstPage::Zeroed: overwrite(0, QByteArray(int(pageSize), '\0')); break;
    }
}

class RepairOfSpoiltFile : public DbTest, public ::testing::WithParamInterface<Spoil> {
protected:
    static void SetUpTestSuite()
    {
        sound_ = new QTemporaryDir;
        for (const Schema schema : {Schema::OnePage, Schema::SeveralPages}) {
            QDir(sound_->path()).mkdir(QString::number(int(schema)));
            makeSoundFile(schema);
            layouts_[int(schema)] = new Layout(layoutOf(soundFile(schema)));
        }
    }
    static void makeSoundFile(Schema schema)
    {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(soundFile(schema));
        makeTables(d, schema);
        ws.beginTrans();
        for (int i = 1; i <= kReferences; ++i) d.execute("insert into designat (designation) values (?)", {referenceText(i)});
        for (int i = 1; i <= kMovements; ++i)
            d.execute("insert into Permanent (designation, obs, Qte) values (?, ?, ?)",
                      {1 + i % kReferences, movementText(i), i * 0.25});
        d.execute("delete * from Permanent where num > ?", {kMovements - kDeletedAtTheEnd});
        ws.commitTrans();
        d.close();
        ws.close();
    }
    static void TearDownTestSuite()
    {
        for (Layout*& layout : layouts_) {
            delete layout;
            layout = nullptr;
        }
        delete sound_;
    }
    static QString soundFile(Schema schema) { return sound_->filePath(QStringLiteral("%1/Perm2026.MDB").arg(int(schema))); }

    // The spoilt copy at file("Perm2026.MDB"); tells which pages are whole and which was cut through.
    void spoil(const Spoil& s)
    {
        layout_ = layouts_[int(s.schema)];
        schema_ = s.schema;
        QFile::remove(file("Perm2026.MDB"));
        ASSERT_TRUE(QFile::copy(soundFile(s.schema), file("Perm2026.MDB")));
        QFile f(file("Perm2026.MDB"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pageSize = layout_->pageSize;
        const qint64 pages = f.size() / pageSize;
        qint64 kept = qint64(double(f.size()) * s.kept);
        if (s.atAPageEdge) kept -= kept % pageSize;
        else kept += pageSize / 2 - kept % pageSize;  // within the page, past its cells' pointers
        ASSERT_TRUE(f.resize(kept));
        lastWhole_ = kept / pageSize;
        cutThrough_ = kept % pageSize ? lastWhole_ + 1 : 0;
        scrawled_ = 0;
        if (s.middleLeafScrawled) {
            for (const Leaf& l : layout_->leaves)
                if (l.table == "Permanent" && (scrawled_ == 0 || qAbs(l.page - pages / 2) < qAbs(scrawled_ - pages / 2)))
                    scrawled_ = l.page;
            ASSERT_TRUE(f.seek((scrawled_ - 1) * pageSize));
            f.write(QByteArray(int(pageSize), '\xA5'));
        }
        spoilFirstPage(f, s.firstPage, s.schema, pageSize);
    }
    // The repair as the programs ask for it, knowing the file's kind.
    int repair()
    {
        return errorOf([&] {
            db::repairDatabase(file("Perm2026.MDB"), {}, [this](const QString& path) { makeModel(path, schema_); });
        });
    }
    bool whole(qint64 page) const { return page <= lastWhole_ && page != scrawled_; }
    bool partly(qint64 page) const { return whole(page) || page == cutThrough_; }
    // Rows on the leaves still reached from the root: all of them whole, or (`orCut`) a page cut
    // through taken as holding all its rows.
    QMap<QString, int> reachable(bool orCut) const
    {
        QMap<QString, int> rows;
        for (const Leaf& l : layout_->leaves) {
            bool reached = orCut ? partly(l.page) : whole(l.page);
            for (qint64 p : l.above) reached = reached && (orCut ? partly(p) : whole(p));
            if (reached) rows[l.table] += l.rows;
        }
        return rows;
    }
    int rows(const QString& path, const QString& table)
    {
        return db::Workspace::local().openDatabase(path, true).openRecordset(table, db::RecordsetType::Table).recordCount();
    }

    static QTemporaryDir* sound_;
    static Layout* layouts_[2];
    const Layout* layout_ = nullptr;
    Schema schema_ = Schema::OnePage;
    qint64 lastWhole_ = 0, cutThrough_ = 0, scrawled_ = 0;
};

QTemporaryDir* RepairOfSpoiltFile::sound_ = nullptr;
Layout* RepairOfSpoiltFile::layouts_[2] = {};

TEST_P(RepairOfSpoiltFile, KeepsEveryRowOnAPageStillReached)
{
    const Spoil& s = GetParam();
    spoil(s);
    const QMap<QString, int> least = reachable(false), most = reachable(true);
    ASSERT_EQ(least.value("sqlite_sequence"), 2);  // the counters lie in the first pages, as does
    ASSERT_EQ(least.value("designat"), kReferences);  // the reference table
    ASSERT_GT(least.value("Permanent"), 0);
    // Movements are lost where the file is cut or a page of them overwritten, and only there.
    ASSERT_EQ(least.value("Permanent") < kMovements - kDeletedAtTheEnd, s.kept < 1 || s.middleLeafScrawled);
    ASSERT_FALSE(db::checkDatabase(file("Perm2026.MDB")));
    ASSERT_EQ(repair(), 0);
    EXPECT_TRUE(db::checkDatabase(file("Perm2026.MDB")));

    for (const QString& t : kTables) {
        EXPECT_GE(rows(file("Perm2026.MDB"), t), least.value(t)) << t.toStdString();
        EXPECT_LE(rows(file("Perm2026.MDB"), t), most.value(t)) << t.toStdString();
    }
    // Every row kept is the one written, none made up of what the damage left.
    db::Database d = ws.openDatabase(file("Perm2026.MDB"));
    for (db::Recordset rs = d.openRecordset("select num, designation from designat"); !rs.eof(); rs.moveNext())
        EXPECT_EQ(rs.text("designation"), referenceText(rs.field("num").toInt()));
    int previous = 0;
    for (db::Recordset rs = d.openRecordset("select num, designation, obs, Qte from Permanent order by num"); !rs.eof();
         rs.moveNext()) {
        const int num = rs.field("num").toInt();
        EXPECT_GT(num, previous);
        previous = num;
        ASSERT_EQ(rs.text("obs"), movementText(num));
        ASSERT_EQ(rs.field("designation").toInt(), 1 + num % kReferences);
        ASSERT_EQ(rs.field("Qte").toDouble(), num * 0.25);
    }
    // The counter never gives out a number twice; the index is made again over the rows kept.
    db::Recordset added = d.openRecordset("Permanent");
    added.addNew();
    EXPECT_EQ(added.field("num").toInt(), kMovements + 1);
    added.cancelUpdate();
    d.close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file("Perm2026.MDB")).constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'par_designation'", -1, &st,
                       nullptr);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// The rows of each table the shell's .recover writes out for the file at `path` as they were
// written, whether it puts them back in their table or, not knowing their table, in its table
// lost_and_found: a row it makes up of the zeros past the end of a file cut inside a page is not
// counted. Empty, with a failure, when the shell could not recover the file.
QMap<QString, int> recoveredByTheShell(const QString& shell, const QString& path)
{
    QProcess p;
    p.start(shell, {"-cmd", QStringLiteral(".load %1 sqlite3_recoversupport_init").arg(RECOVER_SUPPORT_EXTENSION), path,
                    ".recover"});
    if (!p.waitForFinished(testsupport::kHangCeilingMs) || p.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 .recover: " << p.readAllStandardError().constData();
        return {};
    }
    const QString reference = "INSERT OR IGNORE INTO 'designat'('Num', 'designation') VALUES (";
    const QString movement = "INSERT OR IGNORE INTO 'Permanent'('num', 'designation', 'obs', 'Qte') VALUES (";
    // (root page, page, fields, rowid, first field, ...): the key's own field is empty.
    const QString lost = "INSERT INTO lost_and_found VALUES(";
    QMap<QString, int> rows;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // The row's values from its key on, and the table it holds the fields of.
        QString values, table;
        if (line.startsWith(reference)) values = line.mid(reference.size()), table = "designat";
        if (line.startsWith(movement)) values = line.mid(movement.size()), table = "Permanent";
        if (line.startsWith(lost)) {
            const QString fields = line.mid(lost.size()).section(", ", 2);
            values = fields.section(", ", 1, 1) + ", " + fields.section(", ", 3);
            table = fields.startsWith("2, ") ? "designat" : fields.startsWith("4, ") ? "Permanent" : QString();
        }
        const int num = values.section(u',', 0, 0).toInt();
        if (table == "designat" && values.startsWith(QStringLiteral("%1, '%2'").arg(num).arg(referenceText(num))))
            ++rows[table];
        if (table == "Permanent" &&
            values.startsWith(QStringLiteral("%1, %2, '%3', ").arg(num).arg(1 + num % kReferences).arg(movementText(num))))
            ++rows[table];
    }
    return rows;
}

TEST_P(RepairOfSpoiltFile, KeepsAtLeastWhatTheShellRecovers)
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) GTEST_SKIP() << "no sqlite3 shell to compare with";
    const Spoil& s = GetParam();
    spoil(s);
    const QMap<QString, int> recovered = recoveredByTheShell(shell, file("Perm2026.MDB"));
    // The shell reads nothing of a file whose header is lost; of any other, every reference.
    const bool read = s.firstPage != FirstPage::Zeroed;
    ASSERT_EQ(recovered.value("designat"), read ? kReferences : 0);
    ASSERT_EQ(recovered.value("Permanent") > 0, read);
    ASSERT_EQ(repair(), 0);
    for (const QString& t : kTables) EXPECT_GE(rows(file("Perm2026.MDB"), t), recovered.value(t)) << t.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Db, RepairOfSpoiltFile, ::testing::ValuesIn(kSpoils),
                         [](const auto& info) { return std::string(info.param.name); });

// What is no database at all, or one in which no table can be found, is not repaired: its engine
// error, and the file left as it was.
class RepairOfNothingReadable : public DbTest {};

TEST_F(RepairOfNothingReadable, FailsWithTheEngineErrorAndLeavesTheFile)
{
    const QString designat = "CREATE TABLE designat (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, designation TEXT(40))";
    makeDb("schema.mdb", {designat, "insert into designat (designation) values ('Chaise')"}).close();
    const auto model = [&designat](const QString& path) { db::Workspace::local().createDatabase(path).execute(designat); };
    QFile sound(file("schema.mdb"));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray soundBytes = sound.readAll();
    sound.close();
    // The first page past the header; every page past it.
    const QByteArray schemaLost = QByteArray(soundBytes).replace(100, 4096 - 100, QByteArray(4096 - 100, '\xF7'));
    const QByteArray everyPageLost = soundBytes.left(100) + QByteArray(soundBytes.size() - 100, '\xF7');
    struct Case {
        const char* name;
        QByteArray bytes;
        bool kindKnown;  // the repair is given a model of the file's kind
        int error;
    };
    const Case cases[] = {
        {"Empty", QByteArray(), true, db::err::Damaged},
        {"Text", QByteArray("Standard Jet DB, or any other text").repeated(300), true, db::err::NotADatabase},
        {"HeaderThenGarbage", QByteArray("SQLite format 3\0", 16) + QByteArray(8192, '\xA5'), true, db::err::NotADatabase},
        {"SchemaLostOfAKindUnknown", schemaLost, false, db::err::Damaged},
        {"EveryPageLost", everyPageLost, true, db::err::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(file("invent.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(errorOf([&] { db::repairDatabase(file("invent.mdb"), {}, c.kindKnown ? model : db::MakeModel()); }),
                  c.error);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
        f.close();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"invent.mdb", "schema.mdb"}));
    }
}

}  // namespace

namespace {

// The text a damaged file holds for its schema is the file's, not ours: the repair runs only its
// first statement, and only a CREATE of the entry's own kind.
TEST_F(RepairOfNothingReadable, SchemaTextRunsOnlyAsTheCreateOfItsEntry)
{
    {
        db::Database d = makeDb("invent.mdb", {"CREATE TABLE designat (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, designation TEXT(40))",
                                               "CREATE TABLE autre (v TEXT(40))", "CREATE INDEX par_v ON autre (v)"});
        for (int i = 0; i < 3000; ++i) d.execute("insert into designat (designation) values (?)", {QString("Chaise %1").arg(i)});
        d.close();
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file("invent.mdb")).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "PRAGMA writable_schema=ON;"
                           "UPDATE sqlite_master SET sql = sql || '; CREATE TABLE intrus (x)' WHERE name = 'designat';"
                           "UPDATE sqlite_master SET sql = 'DROP TABLE designat' WHERE name = 'par_v';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    QFile f(file("invent.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() * 3 / 4 - (f.size() * 3 / 4) % 4096));
    f.close();

    db::repairDatabase(file("invent.mdb"));
    db::Database repaired = db::Workspace::local().openDatabase(file("invent.mdb"), true);
    EXPECT_TRUE(repaired.hasTable("designat"));
    EXPECT_GT(repaired.openRecordset("designat", db::RecordsetType::Table).recordCount(), 0);
    EXPECT_FALSE(repaired.hasTable("intrus"));
}

}  // namespace
