// Opening files, compaction, integrity check and repair.
#include "db_fixture.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <functional>

namespace {

class Maintenance : public DbTest {
protected:
    // A database whose rows span many pages.
    void fill(const QString& name, int count)
    {
        db::Database d = makeDb(name, {"CREATE TABLE lignes (obs TEXT(200), n_inscri SMALLINT, "
                                       "num COUNTER CONSTRAINT MaCle PRIMARY KEY)"});
        ws.beginTrans();
        for (int i = 1; i <= count; ++i)
            d.execute("insert into lignes (obs, n_inscri) values (?, ?)", {QString(150, QChar(u'a' + i % 26)), i});
        ws.commitTrans();
        d.close();
    }
    void write(const QString& path, qint64 at, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(at);
        f.write(bytes);
    }
};

TEST_F(Maintenance, MissingOrForeignFilesFailAtTheOpen)
{
    EXPECT_EQ(errorOf([&] { ws.openDatabase(file("invent.mdb")); }), db::err::FileNotFound);
    EXPECT_FALSE(QFile::exists(file("invent.mdb")));
    for (const QByteArray& content : {QByteArray(), QByteArray("Standard Jet DB, or any other text")}) {
        QFile f(file("texte.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        EXPECT_EQ(errorOf([&] { ws.openDatabase(file("texte.mdb")); }), db::err::NotADatabase);
        EXPECT_EQ(QFile(file("texte.mdb")).size(), content.size());
    }
    EXPECT_EQ(errorOf([&] { ws.createDatabase(file("texte.mdb")); }), 3204);
}

TEST_F(Maintenance, CompactionWritesANewFileOnly)
{
    fill("invent.mdb", 50);
    EXPECT_EQ(errorOf([&] { db::compactDatabase(file("invent.mdb"), file("invent.mdb")); }), 3204);
    db::compactDatabase(file("invent.mdb"), file("prov.mdb"), ";LANGID=0x0409;CP=1252;COUNTRY=0", 2);
    EXPECT_TRUE(db::checkDatabase(file("prov.mdb")));
    db::Database d = ws.openDatabase(file("prov.mdb"));
    EXPECT_EQ(d.openRecordset("lignes").recordCount(), 50);
    EXPECT_EQ(d.tableDef("lignes").fields[2].type, db::FieldType::Counter);
    EXPECT_EQ(errorOf([&] { db::compactDatabase(file("absent.mdb"), file("x.mdb")); }), db::err::FileNotFound);
}

TEST_F(Maintenance, CommittedFileIsACompleteCopyWhileOpen)
{
    fill("invent.mdb", 5);
    db::Database d = ws.openDatabase(file("invent.mdb"));
    db::Recordset rs = d.openRecordset("lignes");
    d.execute("delete * from lignes where n_inscri = 1");
    ASSERT_TRUE(QFile::copy(file("invent.mdb"), file("copie.mdb")));
    EXPECT_FALSE(QFile::exists(file("invent.mdb-wal")));
    EXPECT_TRUE(db::checkDatabase(file("copie.mdb")));
    EXPECT_EQ(db::Workspace::local().openDatabase(file("copie.mdb")).openRecordset("lignes").recordCount(), 4);
}

TEST_F(Maintenance, AFileReplacedUnderItsNameIsReadAnew)
{
    fill("invent.mdb", 3);
    fill("import.mdb", 7);
    db::Database old = ws.openDatabase(file("invent.mdb"));  // a handle left open meanwhile
    ASSERT_TRUE(QFile::remove(file("invent.mdb")));
    ASSERT_TRUE(QFile::rename(file("import.mdb"), file("invent.mdb")));
    EXPECT_EQ(ws.openDatabase(file("invent.mdb")).openRecordset("lignes").recordCount(), 7);
    EXPECT_EQ(errorOf([&] { db::repairDatabase(file("invent.mdb")); }), 0);  // sound: nothing to do
}

TEST_F(Maintenance, RepairRecoversWhatCanBeRead)
{
    fill("invent.mdb", 400);
    EXPECT_TRUE(db::checkDatabase(file("invent.mdb")));
    // Scribble over a page in the middle of the table.
    write(file("invent.mdb"), 4096 * 10 + 7, QByteArray(3000, '\xA5'));
    EXPECT_FALSE(db::checkDatabase(file("invent.mdb")));
    db::repairDatabase(file("invent.mdb"));
    EXPECT_TRUE(db::checkDatabase(file("invent.mdb")));
    EXPECT_FALSE(QFile::exists(file("invent.mdb.repair")));
    db::Database d = ws.openDatabase(file("invent.mdb"));
    db::Recordset rs = d.openRecordset("lignes");
    EXPECT_GT(rs.recordCount(), 300);
    EXPECT_LT(rs.recordCount(), 400);
    rs.moveLast();
    EXPECT_EQ(rs.field("n_inscri").toInt(), 400);  // rows after the damage are kept
    rs.addNew();
    EXPECT_EQ(rs.field("num").toInt(), 401);  // counters still never reused
    rs.cancelUpdate();
    d.close();

    // A file whose first page is gone has nothing left to read.
    fill("perm2024.mdb", 10);
    write(file("perm2024.mdb"), 16, QByteArray(4000, '\xFF'));
    EXPECT_FALSE(db::checkDatabase(file("perm2024.mdb")));
    EXPECT_NE(errorOf([&] { db::repairDatabase(file("perm2024.mdb")); }), 0);
    EXPECT_EQ(errorOf([&] { db::repairDatabase(file("absent.mdb")); }), db::err::FileNotFound);
}

// The start-up's quick check passes a sound file and fails every damaged one the integrity check
// fails.
TEST_F(Maintenance, QuickCheckFindsSpoiltPagesAndFiles)
{
    fill("sain.mdb", 400);
    EXPECT_TRUE(db::quickCheckDatabase(file("sain.mdb")));
    struct Spoil {
        const char* name;
        std::function<void(const QString& path)> apply;
    };
    const auto resize = [](const QString& path, double part) {
        QFile f(path);
        ASSERT_TRUE(f.resize(qint64(double(f.size()) * part)));
    };
    const Spoil spoils[] = {
        {"ScribbledPage", [&](const QString& p) { write(p, 4096 * 10 + 7, QByteArray(3000, '\xA5')); }},
        {"FirstPageGone", [&](const QString& p) { write(p, 16, QByteArray(4000, '\xFF')); }},
        {"CutInHalf", [&](const QString& p) { resize(p, 0.5); }},
        {"Empty", [&](const QString& p) { resize(p, 0); }},
        {"Missing", [](const QString& p) { QFile::remove(p); }},
    };
    for (const Spoil& s : spoils) {
        const QString path = file(QStringLiteral("%1.mdb").arg(s.name));
        fill(QFileInfo(path).fileName(), 400);
        s.apply(path);
        EXPECT_FALSE(db::checkDatabase(path)) << s.name;
        EXPECT_FALSE(db::quickCheckDatabase(path)) << s.name;
    }
}

// A register of loans as the library keeps them: each row looked up by its card and by its book,
// whose indexes together outgrow the page cache a check keeps, so that most look-ups read a page.
void fillLoans(db::Workspace& ws, db::Database& d, int count)
{
    d.execute("CREATE TABLE pret (carte TEXT(10), cote TEXT(10), date_pret DATE, num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    d.execute("Create index pret_carte on pret (carte)");
    d.execute("Create index pret_cote on pret (cote)");
    ws.beginTrans();
    for (int i = 1; i <= count; ++i)
        d.execute("insert into pret (carte, cote, date_pret) values (?, ?, ?)",
                  {QString::number(qint64(i) * 7919 % 1000003).rightJustified(10, u'0'),
                   QString::number(qint64(i) * 104729 % 999983).rightJustified(10, u'C'), QDate(2025, 1, 1).addDays(i % 365)});
    ws.commitTrans();
}

// A long check tells where it is: its figure moves with the engine's work on the rows (the
// reports come every so many of its steps, the same number for each row) up to the last of them,
// and reaches the whole only when the check ends; it never stalls near the end meanwhile.
TEST_F(Maintenance, LongCheckFollowsItsRowsToTheEnd)
{
    {
        db::Database d = ws.createDatabase(file("Redoreve.mdb"));
        fillLoans(ws, d, 70000);
        d.close();
    }
    const struct {
        const char* name;
        bool (*check)(const QString&, const db::Progress&);
    } checks[] = {{"Integrity", &db::checkDatabase}, {"Quick", &db::quickCheckDatabase}};
    for (const auto& c : checks) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<qint64, qint64>> told;
        ASSERT_TRUE(c.check(file("Redoreve.mdb"), [&](qint64 done, qint64 total) { told.emplace_back(done, total); }));
        ASSERT_GT(told.size(), 20u);
        const qint64 total = told.back().second;
        EXPECT_EQ(told.back().first, total);
        // The reports before the end, as shares of the whole: on a line from the first to the last.
        std::vector<double> share;
        for (std::size_t i = 0; i + 1 < told.size(); ++i) {
            EXPECT_EQ(told[i].second, total);
            EXPECT_LT(told[i].first, total);
            if (i > 0) {
                EXPECT_GE(told[i].first, told[i - 1].first);
            }
            share.push_back(double(told[i].first) / double(total));
        }
        const std::size_t n = share.size();
        double farthest = 0;
        std::size_t at = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double off = std::abs(share[i] - (share.front() + (share.back() - share.front()) * double(i) / double(n - 1)));
            if (off > farthest) farthest = off, at = i;
        }
        EXPECT_LT(farthest, 0.05) << "report " << at << " of " << n << " at " << share[at];
        EXPECT_GT(share.back(), 0.95);
        EXPECT_LT(share.front(), 0.75);
    }
}

// A check, a compaction or a repair told its progress: in pages read, never past the whole,
// always forward, whole at the end; the answer is the work's own. Work without anyone to tell
// runs as before.
TEST_F(Maintenance, ChecksAndCompactionsTellTheirProgress)
{
    fill("grand.mdb", 3000);
    fill("abime.mdb", 3000);
    write(file("abime.mdb"), 4096 * 40 + 7, QByteArray(3000, '\xA5'));
    // A compaction, then the check of what it wrote.
    const auto compacted = [this](const QString& from, const db::Progress& progress) {
        QFile::remove(file("compact.mdb"));
        db::compactDatabase(from, file("compact.mdb"), {}, 0, progress);
        return db::checkDatabase(file("compact.mdb")) && db::Workspace::local()
                                                                 .openDatabase(file("compact.mdb"))
                                                                 .openRecordset("lignes")
                                                                 .recordCount() == 3000;
    };
    const auto repaired = [](const QString& path, const db::Progress& progress) {
        db::repairDatabase(path, progress);
        return db::checkDatabase(path);
    };
    struct Case {
        const char* name;
        std::function<bool(const QString&, const db::Progress&)> work;
        const char* file;
        bool sound;
    };
    const Case cases[] = {
        {"IntegritySound", &db::checkDatabase, "grand.mdb", true},
        {"QuickSound", &db::quickCheckDatabase, "grand.mdb", true},
        {"IntegrityDamaged", &db::checkDatabase, "abime.mdb", false},
        {"QuickDamaged", &db::quickCheckDatabase, "abime.mdb", false},
        {"Compaction", compacted, "grand.mdb", true},
        {"RepairOfASoundFile", repaired, "grand.mdb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<qint64, qint64>> told;
        EXPECT_EQ(c.work(file(c.file), [&](qint64 done, qint64 total) { told.emplace_back(done, total); }), c.sound);
        ASSERT_FALSE(told.empty());
        for (std::size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].second, told.front().second);
            EXPECT_LE(told[i].first, told[i].second);
            if (i > 0) {
                EXPECT_GE(told[i].first, told[i - 1].first);
            }
        }
        EXPECT_EQ(told.back().first, told.back().second);
        if (c.sound) {
            // On the way, not whole at once (a damaged file may stop the check at its first steps).
            EXPECT_GT(told.size(), 2u);
            EXPECT_LT(told[told.size() / 2].first, told.back().second);
        }
        EXPECT_EQ(c.work(file(c.file), {}), c.sound);
    }
    // A file whose header is lost is still one by its pages; one that holds no page of a database
    // is none.
    EXPECT_TRUE(db::isDatabaseFile(file("abime.mdb")));
    write(file("abime.mdb"), 0, QByteArray(100, 'x'));
    EXPECT_TRUE(db::isDatabaseFile(file("abime.mdb")));
    write(file("abime.mdb"), 0, QByteArray(QFileInfo(file("abime.mdb")).size(), 'x'));
    EXPECT_FALSE(db::isDatabaseFile(file("abime.mdb")));
    EXPECT_FALSE(db::isDatabaseFile(file("absent.mdb")));
}

}  // namespace
