// The backups of ARCHIVES: dated generations, the shut-down copy that never takes a damaged
// file, and the last good backup.
#include "common/base/backup_offers.h"
#include "common/file_safety/backup_copy.h"
#include "common/file_safety/replace_files.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "support/version_files.h"
#include "support/damaged_files.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

using testsupport::makeVersion;
using testsupport::versionOf;

namespace {

const QDateTime kWhen(QDate(2025, 3, 14), QTime(15, 30, 0));

void setTime(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

class Backups : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.filePath(name); }
    QString archives() const { return dir.filePath("ARCHIVES"); }
    QStringList inArchives() const { return QDir(archives()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    ui::MessageInterceptor messages;
};

TEST(GenerationNames, BaseNameDateTimeExtension)
{
    EXPECT_EQ(common::generationName("invent.MDB", kWhen), "invent_20250314_153000.MDB");
    EXPECT_EQ(common::generationName("Perm2024.MDB", kWhen), "Perm2024_20250314_153000.MDB");
    EXPECT_EQ(common::generationName("Redoreve.mdb", kWhen), "Redoreve_20250314_153000.mdb");

    struct Case {
        const char* candidate;
        bool generation;
    };
    for (const Case& c : {Case{"invent_20250314_153000.MDB", true}, Case{"INVENT_20250314_153000.mdb", true},
                          Case{"invent_20250314_153000_2.MDB", true}, Case{"invent.MDB", false},
                          Case{"invent_2025.MDB", false}, Case{"invent00_20250314_153000.MDB", false},
                          Case{"Perm2024_20250314_153000.MDB", false}})
        EXPECT_EQ(common::isGenerationOf(c.candidate, "invent.MDB"), c.generation) << c.candidate;
}

// The rename never goes over a file, and `keep` decides how many generations stay.
TEST_F(Backups, KeptGenerationNeverOverwritesAndKeepsAsAsked)
{
    QDir().mkpath(archives());
    makeVersion(file("ARCHIVES/invent_20250314_153000.MDB"), "first");
    makeVersion(file("ARCHIVES/invent_20240101_080000.MDB"), "older");
    makeVersion(file("ARCHIVES/Perm2024_20240101_080000.MDB"), "yearly");
    makeVersion(file("invent.MDB"), "second");

    const QString kept = common::keepGeneration(file("invent.MDB"), archives(), kWhen, 0);
    EXPECT_EQ(QFileInfo(kept).fileName(), "invent_20250314_153000_2.MDB");
    EXPECT_EQ(versionOf(kept), "second");
    EXPECT_EQ(versionOf(file("ARCHIVES/invent_20250314_153000.MDB")), "first");
    EXPECT_FALSE(QFile::exists(file("invent.MDB")));
    EXPECT_EQ(common::generationsOf(archives(), "invent.MDB"),
              (QStringList{"invent_20250314_153000_2.MDB", "invent_20250314_153000.MDB", "invent_20240101_080000.MDB"}));

    // One kept: only the generation just made stays; other files' generations are not touched.
    makeVersion(file("invent.MDB"), "third");
    const QString last = common::keepGeneration(file("invent.MDB"), archives(), QDateTime(QDate(2025, 3, 15), QTime(9, 0)), 1);
    EXPECT_EQ(inArchives(), (QStringList{"Perm2024_20240101_080000.MDB", "invent_20250315_090000.MDB"}));
    EXPECT_EQ(versionOf(last), "third");

    // A file that is not there is not kept.
    EXPECT_TRUE(common::keepGeneration(file("absent.MDB"), archives(), kWhen, 1).isEmpty());
}

TEST_F(Backups, ShutDownCopyKeepsOnePreviousGeneration)
{
    makeVersion(file("invent.mdb"), "monday");
    common::BackupResult r = common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes"});
    ASSERT_TRUE(r.copied) << r.reason.toStdString();
    EXPECT_TRUE(r.generation.isEmpty());
    EXPECT_EQ(inArchives(), QStringList{"invent.MDB"});
    setTime(file("ARCHIVES/invent.MDB"), kWhen);
    // A read-only backup is replaced all the same.
    os::setAttributes(file("ARCHIVES/invent.MDB"), os::ReadOnly);

    makeVersion(file("invent.mdb"), "tuesday");
    r = common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes"});
    ASSERT_TRUE(r.copied) << r.reason.toStdString();
    EXPECT_EQ(inArchives(), (QStringList{"invent.MDB", "invent_20250314_153000.MDB"}));
    EXPECT_EQ(versionOf(file("ARCHIVES/invent.MDB")), "tuesday");
    EXPECT_EQ(versionOf(r.generation), "monday");

    setTime(file("ARCHIVES/invent.MDB"), kWhen.addDays(1));
    makeVersion(file("invent.mdb"), "wednesday");
    ASSERT_TRUE(common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes"}).copied);
    EXPECT_EQ(inArchives(), (QStringList{"invent.MDB", "invent_20250315_153000.MDB"}));
    EXPECT_EQ(versionOf(file("ARCHIVES/invent_20250315_153000.MDB")), "tuesday");
}

// A shut-down copy that cannot be put on the disk is not made: said as a copy that cannot be
// written (a full disk as such), the former backup back under its name, nothing else left.
TEST_F(Backups, ShutDownCopyThatCannotBeSyncedIsNotMade)
{
    makeVersion(file("invent.mdb"), "monday");
    ASSERT_TRUE(common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes"}).copied);
    makeVersion(file("invent.mdb"), "tuesday");
    const struct {
        int failure;
        QString reason;
    } cases[] = {{EIO, "la copie ne peut être écrite dans " + archives()},
                 {ENOSPC, "le disque de " + archives() + " est plein (espace disque insuffisant)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        os::testing::failSyncs([&](const QString& path) { return QFileInfo(path).fileName().startsWith(".copy-") ? c.failure : 0; });
        const common::BackupResult r = common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes"});
        os::testing::failSyncs({});
        EXPECT_FALSE(r.copied);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(QDir(archives()).entryList(QDir::Files | QDir::Hidden), QStringList{"invent.MDB"});
        EXPECT_EQ(versionOf(file("ARCHIVES/invent.MDB")), "monday");
    }
}

// A database of `lignes` rows in lignes, and, when given, `designat` rows in designat and
// `tempon` rows in the print table Tempon1.
void makeRows(const QString& path, int lignes, int designat = -1, int tempon = 0)
{
    QFile::remove(path);
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.createDatabase(path);
    d.execute("CREATE TABLE lignes (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, v TEXT(10))");
    d.execute("CREATE TABLE Tempon1 (design TEXT(90))");
    if (designat >= 0) d.execute("CREATE TABLE designat (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, designation TEXT(30))");
    db::Transaction t(ws);
    for (int i = 0; i < lignes; ++i) d.execute("INSERT INTO lignes (v) VALUES (?)", {QString("ligne")});
    for (int i = 0; i < designat; ++i) d.execute("INSERT INTO designat (designation) VALUES (?)", {QString("table")});
    for (int i = 0; i < tempon; ++i) d.execute("INSERT INTO Tempon1 (design) VALUES (?)", {QString("imprimé")});
    t.commit();
    d.close();
    ws.close();
}

int lignesIn(const QString& path)
{
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(path, true);
    int n = 0;
    {
        db::Recordset rs = d.openRecordset("select count(*) from lignes", db::RecordsetType::Snapshot);
        n = rs.field(0).toInt();
    }
    d.close();
    ws.close();
    return n;
}

// A shut-down copy over a backup, with the generation before it when there is one: a copy that
// holds rows the file taking its place lacks is kept under a name of its own, never rotated away.
struct FullerCase {
    const char* name;
    int generation;  // rows of lignes in invent_20240101_080000.MDB, -1: none
    int backup;      // in ARCHIVES\invent.MDB, made at kWhen
    int source;      // in the live file
    bool backupHasMore = false;  // the backup also holds designat, which the live file lacks
    int backupTempon = 0;        // rows of the print table Tempon1 in the backup
    QStringList after{};         // "<file>:<rows of lignes>" in ARCHIVES after the shut-down
    int kept = 0;                // copies told as kept
};

const FullerCase kFullerCases[] = {
    {"FullerBackupIsKeptUnderANameOfItsOwn", -1, 50, 20, false, 0,
     {"invent.MDB:20", "invent20250314153000.MDB:50"}, 1},
    {"GrowingFileKeepsItsGenerationAsBefore", -1, 20, 30, false, 0,
     {"invent.MDB:30", "invent_20250314_153000.MDB:20"}, 0},
    {"RowsOfThePrintTablesAreNoData", -1, 20, 20, false, 100,
     {"invent.MDB:20", "invent_20250314_153000.MDB:20"}, 0},
    {"TableTheNewCopyLacksKeepsTheBackup", -1, 20, 20, true, 0,
     {"invent.MDB:20", "invent20250314153000.MDB:20"}, 1},
    {"FullerGenerationIsKeptInsteadOfPruned", 50, 20, 30, false, 0,
     {"invent.MDB:30", "invent20240101080000.MDB:50", "invent_20250314_153000.MDB:20"}, 1},
    {"LeanerGenerationIsPruned", 10, 20, 30, false, 0,
     {"invent.MDB:30", "invent_20250314_153000.MDB:20"}, 0},
};

class FullerBackups : public Backups, public ::testing::WithParamInterface<FullerCase> {
protected:
    // Each file of ARCHIVES with the rows of its lignes.
    QStringList listing() const
    {
        QStringList out;
        for (const QString& f : inArchives()) out << f + ":" + QString::number(lignesIn(file("ARCHIVES/" + f)));
        return out;
    }
    int mostInArchives() const
    {
        int most = 0;
        for (const QString& f : inArchives()) most = std::max(most, lignesIn(file("ARCHIVES/" + f)));
        return most;
    }
};

TEST_P(FullerBackups, NoShutDownTakesAwayTheLastCopyOfRows)
{
    const FullerCase& c = GetParam();
    QDir().mkpath(archives());
    if (c.generation >= 0) makeRows(file("ARCHIVES/invent_20240101_080000.MDB"), c.generation);
    makeRows(file("ARCHIVES/invent.MDB"), c.backup, c.backupHasMore ? 5 : -1, c.backupTempon);
    setTime(file("ARCHIVES/invent.MDB"), kWhen);
    makeRows(file("invent.mdb"), c.source);
    const int most = std::max({c.generation, c.backup, c.source});

    const common::BackupResult r = common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes"});
    ASSERT_TRUE(r.copied) << r.reason.toStdString();
    EXPECT_EQ(listing(), c.after);
    ASSERT_EQ(r.kept.size(), c.kept);
    const QString told = common::exitCopyKeptText(file("invent.mdb"), r.kept);
    if (c.kept > 0) {
        EXPECT_TRUE(told.startsWith("La sauvegarde ARCHIVES\\" + QFileInfo(r.kept.front().from).fileName() + " du "))
            << told.toStdString();
        EXPECT_TRUE(told.contains(" a plus de lignes que la base invent.mdb copiée à cette fermeture : elle est conservée "
                                  "sous le nom ARCHIVES\\" + QFileInfo(r.kept.front().kept).fileName() +
                                  ", que les fermetures du programme ne remplacent pas."))
            << told.toStdString();
    } else {
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    }

    // The shut-downs after it, each a day later, leave the rows somewhere in ARCHIVES.
    for (int day = 1; day <= 2; ++day) {
        setTime(file("ARCHIVES/invent.MDB"), kWhen.addDays(day));
        makeRows(file("invent.mdb"), c.source);
        ASSERT_TRUE(common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes"}).copied);
    }
    EXPECT_EQ(mostInArchives(), most) << listing().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Common, FullerBackups, ::testing::ValuesIn(kFullerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A shut-down copy that cannot be written gives the fuller backup its name back, kept as it was.
TEST_F(Backups, FullerBackupGetsItsNameBackWhenTheCopyFails)
{
    QDir().mkpath(archives());
    makeRows(file("ARCHIVES/invent.MDB"), 50);
    makeRows(file("invent.mdb"), 400);
    {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(file("invent.mdb"));
        d.execute("DELETE FROM lignes WHERE Num > 20");
        d.close();
        ws.close();
    }
    const QByteArray backup = damaged::read(file("ARCHIVES/invent.MDB"));
    common::BackupResult r;
    {
        testsupport::FileSizeLimit full(QFileInfo(file("ARCHIVES/invent.MDB")).size());
        r = common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes"});
    }
    EXPECT_FALSE(r.copied);
    EXPECT_TRUE(r.kept.isEmpty());
    EXPECT_EQ(inArchives(), QStringList{"invent.MDB"});
    EXPECT_EQ(damaged::read(file("ARCHIVES/invent.MDB")), backup);
}

// A file that fails its check never takes the place of a backup: it stays with its generation.
class RefusedBackup : public Backups, public ::testing::WithParamInterface<damaged::Damage> {};

TEST_P(RefusedBackup, LeavesTheBackupAndSaysWhy)
{
    makeVersion(file("invent.mdb"), "good");
    {
        // Enough pages for the damage to fall inside the file.
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(file("invent.mdb"));
        d.execute("CREATE TABLE designat (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, designation TEXT(30))");
        for (int i = 0; i < 400; ++i) d.execute("INSERT INTO lignes (v) VALUES (?)", {QString("ligne")});
        for (int i = 0; i < 50; ++i) d.execute("INSERT INTO designat (designation) VALUES (?)", {QString(30, 'd')});
        d.close();
        ws.close();
    }
    ASSERT_TRUE(common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes", "designat"}).copied);
    const QByteArray backup = damaged::read(file("ARCHIVES/invent.MDB"));
    ASSERT_TRUE(damaged::apply(GetParam(), file("invent.mdb"), GetParam() == damaged::Damage::WithoutOneTable ? "lignes" : "designat"));

    const common::BackupResult r =
        common::backUpDatabase(file("invent.mdb"), archives(), "invent.MDB", {"lignes", "designat"});
    EXPECT_FALSE(r.copied);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(damaged::read(file("ARCHIVES/invent.MDB")), backup);
    EXPECT_EQ(inArchives(), QStringList{"invent.MDB"});
}

INSTANTIATE_TEST_SUITE_P(Common, RefusedBackup, ::testing::ValuesIn(damaged::kAll),
                         [](const auto& info) { return std::string(damaged::name(info.param)); });

TEST_F(Backups, LastGoodBackupPassesOverADamagedOne)
{
    QDir().mkpath(archives());
    makeVersion(file("ARCHIVES/invent_20250314_153000.MDB"), "kept");
    damaged::write(file("ARCHIVES/invent.MDB"), "abîmé");
    EXPECT_EQ(QFileInfo(common::lastGoodBackup(archives(), "invent.mdb", {"lignes"})).fileName(),
              "invent_20250314_153000.MDB");
    EXPECT_TRUE(common::lastGoodBackup(archives(), "invent.mdb", {"designat"}).isEmpty());
}

// The names the year closing and its cancellation keep a yearly file under never collide, and
// are not generations: the shut-down's pruning of generations leaves them.
TEST_F(Backups, KeptCopiesTakeAFreeNameAndOutliveTheShutDownCopies)
{
    QDir().mkpath(archives());
    EXPECT_EQ(QFileInfo(common::keptPath(archives(), "Perm2026.MDB", kWhen)).fileName(), "Perm202620250314153000.MDB");
    makeVersion(file("ARCHIVES/Perm202620250314153000.MDB"), "first");
    EXPECT_EQ(QFileInfo(common::keptPath(archives(), "Perm2026.MDB", kWhen)).fileName(), "Perm202620250314153000_2.MDB");
    makeVersion(file("ARCHIVES/Perm202620250314153000_2.MDB"), "second");
    EXPECT_EQ(QFileInfo(common::keptPath(archives(), "Perm2026.MDB", kWhen)).fileName(), "Perm202620250314153000_3.MDB");

    struct Case {
        const char* candidate;
        bool kept;
    };
    for (const Case& c : {Case{"Perm202620250314153000.MDB", true}, Case{"PERM202620250314153000.mdb", true},
                          Case{"Perm202620250314153000_2.MDB", true}, Case{"Perm2026.MDB", false},
                          Case{"Perm2026_20250314_153000.MDB", false}, Case{"Perm202720250314153000.MDB", false},
                          Case{"Perm202620251399153000.MDB", false}})
        EXPECT_EQ(common::isKeptCopyOf(c.candidate, "Perm2026.MDB"), c.kept) << c.candidate;

    for (const char* day : {"monday", "tuesday", "wednesday"}) {
        makeVersion(file("Perm2026.MDB"), day);
        ASSERT_TRUE(common::backUpDatabase(file("Perm2026.MDB"), archives(), "Perm2026.MDB", {"lignes"}).copied);
    }
    EXPECT_EQ(versionOf(file("ARCHIVES/Perm202620250314153000.MDB")), "first");
    EXPECT_EQ(versionOf(file("ARCHIVES/Perm202620250314153000_2.MDB")), "second");
}

// The last good backup is the newest of every name a yearly file is kept under: the shut-down's
// backup (as new as its last change), its generations and the closing's kept copies (as new as
// the time in their names), passing over those that fail their check.
TEST_F(Backups, LastGoodBackupIsTheNewestUnderEveryName)
{
    struct Case {
        const char* name;
        QDateTime backupTime;     // of ARCHIVES/Perm2026.MDB
        bool keptDamaged;         // the newest kept copy
        const char* offered;
    };
    const Case cases[] = {
        {"KeptCopyNewerThanTheBackup", kWhen, false, "Perm202620250320100000_2.MDB"},
        {"DamagedKeptCopyPassedOver", kWhen, true, "Perm202620250320100000.MDB"},
        {"BackupNewerThanEveryCopy", kWhen.addMonths(1), false, "Perm2026.MDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(archives()).removeRecursively();
        QDir().mkpath(archives());
        makeVersion(file("ARCHIVES/Perm2026.MDB"), "backup");
        setTime(file("ARCHIVES/Perm2026.MDB"), c.backupTime);
        makeVersion(file("ARCHIVES/Perm2026_20250301_080000.MDB"), "generation");
        makeVersion(file("ARCHIVES/Perm202620250320100000.MDB"), "kept");
        makeVersion(file("ARCHIVES/Perm202620250320100000_2.MDB"), "kept again");
        if (c.keptDamaged) {
            ASSERT_TRUE(damaged::write(file("ARCHIVES/Perm202620250320100000_2.MDB"), "abîmé"));
        }
        makeVersion(file("ARCHIVES/Perm2027_20250401_080000.MDB"), "other year");
        EXPECT_EQ(QFileInfo(common::lastGoodBackup(archives(), "Perm2026.MDB", {"lignes"})).fileName(), c.offered);
    }
}

// A backup that cannot be taken back into a missing database's place is said with its cause and
// the folder it could not be written in (here a read-only medium), and the file is made anew.
TEST_F(Backups, BackupThatCannotBeTakenBackSaysWhy)
{
    QDir().mkpath(archives());
    makeVersion(file("ARCHIVES/invent.mdb"), "shut-down");
    const QString folder = QFileInfo(dir.path()).absoluteFilePath();
    os::testing::setMediumFault([&](const QString& path) {
        const QString p = QFileInfo(path).absoluteFilePath();
        return QFileInfo(p).absolutePath() == folder ? EROFS : 0;
    });
    messages.script(ui::Answer::Yes);
    const common::MissingFileChoice choice =
        common::offerBackupForMissing(file("invent.mdb"), archives(), "invent.mdb", {"lignes"}, "créer", "T");
    os::testing::setMediumFault({});
    EXPECT_EQ(choice, common::MissingFileChoice::MadeAnew);
    EXPECT_FALSE(QFile::exists(file("invent.mdb")));
    // Then the backup passed over is kept from the shut-downs of the file made anew, and said.
    ASSERT_GE(messages.count(), 3);
    const ui::MessageRecord& failed = messages.messages().at(messages.count() - 2);
    EXPECT_TRUE(failed.text.startsWith("La sauvegarde ARCHIVES\\invent.mdb du ")) << failed.text.toStdString();
    EXPECT_TRUE(failed.text.contains("lecture seule") && failed.text.contains(QDir::toNativeSeparators(dir.path())))
        << failed.text.toStdString();
    EXPECT_EQ(failed.title, "T");
    EXPECT_TRUE(messages.last().text.startsWith("Les sauvegardes plus récentes")) << messages.last().text.toStdString();
}

// The dated archives of ARCHIVES are backups too: a day's folder holds every database by its
// name, a day's ".SVR" file is the library database. The newest sound copy is offered, named
// with its date, and what was entered after it is said to be lost.
TEST_F(Backups, LastGoodBackupLooksInsideTheDatedArchives)
{
    const QDateTime shutDown(QDate(2025, 3, 14), QTime(6, 28));
    const QDateTime archived(QDate(2025, 3, 14), QTime(6, 53));
    struct Case {
        const char* name;
        const char* database;  // the file asked for
        const char* archive;   // its copy in a dated archive, made at `archived`
        bool archiveDamaged;
        const char* offered;  // relative to ARCHIVES
        const char* label;
    };
    const Case cases[] = {
        {"LibraryFileNewerThanTheShutDownCopy", "Redoreve.mdb", "20250314.SVR", false, "20250314.SVR",
         "ARCHIVES\\20250314.SVR du 14/03/2025 à 06:53"},
        {"InventoryFolderHoldsTheLibraryDatabase", "Redoreve.mdb", "20250314.QZV/Redoreve.mdb", false,
         "20250314.QZV/Redoreve.mdb", "ARCHIVES\\20250314.QZV\\Redoreve.mdb du 14/03/2025 à 06:53"},
        {"InventoryFolderHoldsTheYear", "Perm2026.MDB", "20250314.QZV/Perm2026.mdb", false, "20250314.QZV/Perm2026.mdb",
         "ARCHIVES\\20250314.QZV\\Perm2026.mdb du 14/03/2025 à 06:53"},
        {"DamagedArchivePassedOver", "Redoreve.mdb", "20250314.SVR", true, "Redoreve.mdb",
         "ARCHIVES\\Redoreve.mdb du 14/03/2025 à 06:28"},
        {"UnfinishedArchiveIsNoBackup", "Perm2026.MDB", "20250314.QZV.tmp/Perm2026.mdb", false, "Perm2026.MDB",
         "ARCHIVES\\Perm2026.MDB du 14/03/2025 à 06:28"},
        {"ArchiveOfAnotherFileIsNoBackup", "invent.mdb", "20250314.SVR", false, "invent.mdb",
         "ARCHIVES\\invent.mdb du 14/03/2025 à 06:28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(archives()).removeRecursively();
        QDir().mkpath(QFileInfo(file(QStringLiteral("ARCHIVES/") + c.archive)).path());
        makeVersion(file(QStringLiteral("ARCHIVES/") + c.database), "shut-down");
        setTime(file(QStringLiteral("ARCHIVES/") + c.database), shutDown);
        const QString archive = file(QStringLiteral("ARCHIVES/") + c.archive);
        makeVersion(archive, "archived");
        if (c.archiveDamaged) {
            ASSERT_TRUE(damaged::write(archive, "abîmé"));
        }
        setTime(archive, archived);
        const QString offered = common::lastGoodBackup(archives(), c.database, {"lignes"});
        EXPECT_EQ(offered, file(QStringLiteral("ARCHIVES/") + c.offered));
        EXPECT_EQ(common::backupLabel(offered), c.label);

        // The offer names the copy's date and what is lost; taking it copies it, leaving it as it was.
        const QByteArray before = damaged::read(offered);
        messages.clear();
        messages.script(ui::Answer::Yes);
        ASSERT_EQ(common::offerBackupOrRepair("Le fichier est endommagé.", offered, true, "quitter", "T"),
                  common::LostTablesChoice::Backup);
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Oui : reprendre la dernière sauvegarde (") + c.label +
                                                  ") ; ce qui a été saisi après le " +
                                                  QString(c.label).section(" du ", 1) + " sera perdu"))
            << messages.last().text.toStdString();
        makeVersion(file(c.database), "damaged");
        ASSERT_TRUE(common::restoreBackup(file(c.database), offered, {"lignes"}, "T"));
        EXPECT_EQ(versionOf(file(c.database)), c.archiveDamaged || QString(c.offered) == c.database ? "shut-down" : "archived");
        EXPECT_EQ(damaged::read(offered), before);
        EXPECT_EQ(QFileInfo(offered).lastModified(), c.archiveDamaged || QString(c.offered) == c.database ? shutDown : archived);
        QFile::remove(file(c.database));
        QFile::remove(common::oldFileFor(file(c.database)));
    }
}

}  // namespace
