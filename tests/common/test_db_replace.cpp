#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/recovery.h"
#include "settling_told.h"
#include "common/base/replace_words.h"
#include "common/file_safety/replace_files.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "support/file_size_limit.h"
#include "support/version_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using testsupport::makeVersion;
using testsupport::versionOf;

namespace {

class ReplaceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("archive");
        // The records of the copies' temporaries go to the program folder's ARCHIVES.
        qputenv("ECOLE_PROGRAM_DIR", dir.path().toUtf8());
        for (const char* name : {"invent.mdb", "Redoreve.mdb"})
            makeVersion(dir.filePath(QString("archive/") + name), "new");
        reset();
    }
    // The live folder holds the old version of both files and nothing else.
    void reset() {
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
        for (const char* name : {"invent.mdb", "Redoreve.mdb"}) makeVersion(live(name), "old");
    }
    void TearDown() override {
        common::testing::setInterruptAfter(-1);
        os::testing::failSyncs({});
        common::testing::setActFails({});
    }
    QString live(const QString& name) const { return dir.filePath(name); }
    std::vector<common::FileReplacement> importSet() const {
        std::vector<common::FileReplacement> set;
        for (const char* name : {"invent.mdb", "Redoreve.mdb"})
            set.push_back({live(name), dir.filePath(QString("archive/") + name), false, {"lignes"}});
        return set;
    }
    QStringList leftovers() const {
        return QDir(dir.path()).entryList({"*.new", "*.jnl"}, QDir::Files);
    }

    QTemporaryDir dir;
    ui::MessageInterceptor messages;
};

}  // namespace

TEST_F(ReplaceFiles, SetIsSwappedAsOneAndOriginalsKept) {
    const common::ReplaceResult r = common::replaceDatabaseFiles(importSet());
    ASSERT_TRUE(r.ok) << r.description.toStdString();
    for (const char* name : {"invent.mdb", "Redoreve.mdb"}) {
        EXPECT_EQ(versionOf(live(name)), "new");
        EXPECT_EQ(versionOf(common::oldFileFor(live(name))), "old");
    }
    EXPECT_TRUE(leftovers().isEmpty());
    // A completed replacement leaves nothing for the start-up to put back.
    EXPECT_TRUE(recoverAndTell(dir.path(), "EL TARVEL").restored.isEmpty());
    EXPECT_EQ(versionOf(live("invent.mdb")), "new");
}

// A journal that cannot be written whole stops the replacement before it touches anything.
TEST_F(ReplaceFiles, JournalThatCannotBeWrittenRefusesTheReplacement) {
    common::ReplaceResult r;
    {
        testsupport::FileSizeLimit full(2);
        r = common::replaceDatabaseFiles(importSet());
    }
    EXPECT_FALSE(r.ok);
    // The disk is full, whatever room was left: said of the program folder, never of its journal.
    EXPECT_EQ(r.outcome.cause, common::Cause::DiskFull);
    EXPECT_EQ(r.outcome.number, db::err::DiskFull);
    EXPECT_EQ(r.outcome.place, QDir::toNativeSeparators(dir.path()));
    EXPECT_FALSE(r.description.contains("remplace.jnl")) << r.description.toStdString();
    for (const char* name : {"invent.mdb", "Redoreve.mdb"}) EXPECT_EQ(versionOf(live(name)), "old");
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"invent.mdb", "Redoreve.mdb"}));
}

// A sync that fails on the way (a new file's data, an original or a new file about to take its
// kept name or its place, the folder after such a rename) is a replacement that did not happen:
// said as a failed copy or swap is, the live files as they were, nothing left of the attempt.
TEST_F(ReplaceFiles, SyncThatFailsLeavesTheLiveFilesAsTheyWere) {
    struct Case {
        const char* name;
        const char* failing;  // the file whose sync fails (a copy's temporary: ".copy-")
        bool folderAfter;     // the folder's sync just after that file's, rather than the file's own
        const char* told;
    };
    const Case cases[] = {
        {"NewFileData", ".copy-", false, "Copie impossible de "},
        {"OriginalSetAside", "invent.mdb", false, "Remplacement impossible de "},
        {"FolderAfterTheOriginal", "invent.mdb", true, "Remplacement impossible de "},
        {"SecondNewFileIntoPlace", "Redoreve.mdb.new", false, "Remplacement impossible de "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        bool armed = false;  // the file's sync was seen: the folder's next fails
        os::testing::failSyncs([&](const QString& path) {
            const QString name = QFileInfo(path).fileName();
            if (armed && QFileInfo(path).canonicalFilePath() == QFileInfo(dir.path()).canonicalFilePath()) {
                armed = false;
                return EIO;
            }
            if (!(name == c.failing || (name.startsWith(c.failing) && QString(c.failing) == ".copy-"))) return 0;
            armed = c.folderAfter;
            return c.folderAfter ? 0 : EIO;
        });
        const common::ReplaceResult r = common::replaceDatabaseFiles(importSet());
        os::testing::failSyncs({});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.description.startsWith(c.told)) << r.description.toStdString();
        for (const char* name : {"invent.mdb", "Redoreve.mdb"}) EXPECT_EQ(versionOf(live(name)), "old");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"invent.mdb", "Redoreve.mdb"}));
    }
}

// The recovery shows nothing itself: it returns what it did, which the shared words say.
TEST_F(ReplaceFiles, RecoveryReturnsWhatItDidAndShowsNothing) {
    common::testing::setInterruptAfter(0);
    EXPECT_FALSE(common::replaceDatabaseFiles(importSet()).ok);
    common::testing::setInterruptAfter(-1);
    messages.clear();
    const common::Recovered done = common::recoverInterruptedReplacements(dir.path());
    EXPECT_EQ(messages.count(), 0);
    ASSERT_EQ(done.stopped.size(), 1);
    EXPECT_EQ(done.stopped.front().targets, (QStringList{"invent.mdb", "Redoreve.mdb"}));
    EXPECT_FALSE(done.stopped.front().year);
    const QList<common::Said> said = common::recoveryWords(done);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().text.startsWith("Opération interrompue avant d'avoir rien changé :\n"
                                             "remplacement de invent.mdb, Redoreve.mdb"))
        << said.front().text.toStdString();
    EXPECT_EQ(said.front().icon, ui::Icon::Information);
}

// The process dies after each file operation of the swap in turn; the start-up recovery then
// leaves either the whole old set (journal still there) or the whole new one.
TEST_F(ReplaceFiles, InterruptedAtEachStepIsRecovered) {
    const int operations = 1 + 2 * 2 + 1;  // journal, two renames per file, journal removal
    for (int stop = 0; stop <= operations; ++stop) {
        SCOPED_TRACE(stop);
        reset();
        common::testing::setInterruptAfter(stop);
        const common::ReplaceResult r = common::replaceDatabaseFiles(importSet());
        common::testing::setInterruptAfter(-1);
        EXPECT_EQ(r.ok, stop == operations);
        messages.clear();
        const QStringList restored = recoverAndTell(dir.path(), "EL TARVEL").restored;
        const QString expected = stop == operations ? "new" : "old";
        EXPECT_EQ(versionOf(live("invent.mdb")), expected);
        EXPECT_EQ(versionOf(live("Redoreve.mdb")), expected);
        EXPECT_TRUE(leftovers().isEmpty());
        // Whatever the stop left is put back or removed, and told; a replacement that went
        // through leaves nothing to tell.
        EXPECT_EQ(messages.count(), stop == operations ? 0 : 1);
        if (stop == 0) {
            EXPECT_TRUE(messages.last().text.startsWith("Opération interrompue avant d'avoir rien changé :\n"
                                                        "remplacement de invent.mdb, Redoreve.mdb"))
                << messages.last().text.toStdString();
        }
        if (stop >= 2 && stop < operations) {
            EXPECT_FALSE(restored.isEmpty());
        }
    }
}

TEST_F(ReplaceFiles, FileThatIsNotTheRightDatabaseIsRefusedAndNothingChanges) {
    QFile junk(dir.filePath("archive/invent.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(2048, 'z'));
    junk.close();
    EXPECT_FALSE(common::replaceDatabaseFiles(importSet()).ok);

    // A database without the tables its kind must hold is refused too.
    auto set = importSet();
    set[0].source = dir.filePath("archive/Redoreve.mdb");
    set[0].requiredTables = common::requiredTablesMain();
    const common::ReplaceResult r = common::replaceDatabaseFiles(set);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.description.isEmpty());
    EXPECT_EQ(versionOf(live("invent.mdb")), "old");
    EXPECT_EQ(versionOf(live("Redoreve.mdb")), "old");
    EXPECT_TRUE(leftovers().isEmpty());
}

// A database that is missing is never filled from a copy beside it on its name alone: its
// repaired copy and kept originals stay as they are, for the backup offer to weigh.
TEST_F(ReplaceFiles, MissingDatabaseIsNeverFilledFromItsCopies) {
    ASSERT_TRUE(QFile::rename(live("invent.mdb"), common::repairCopyFor(live("invent.mdb"))));
    makeVersion(common::oldFileFor(live("Redoreve.mdb")), "kept");
    QFile::remove(live("Redoreve.mdb"));
    EXPECT_TRUE(recoverAndTell(dir.path(), "EL TARVEL").restored.isEmpty());
    EXPECT_FALSE(QFile::exists(live("invent.mdb")));
    EXPECT_FALSE(QFile::exists(live("Redoreve.mdb")));
    EXPECT_EQ(versionOf(common::repairCopyFor(live("invent.mdb"))), "old");
    EXPECT_EQ(versionOf(common::oldFileFor(live("Redoreve.mdb"))), "kept");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ReplaceFiles, RepairedCopyMovedIntoPlace) {
    makeVersion(common::repairCopyFor(live("invent.mdb")), "repaired");
    const common::ReplaceResult r = common::replaceDatabaseFiles(
        {{live("invent.mdb"), common::repairCopyFor(live("invent.mdb")), true, {"lignes"}}});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(versionOf(live("invent.mdb")), "repaired");
    EXPECT_FALSE(QFile::exists(common::repairCopyFor(live("invent.mdb"))));
}

// A swap whose new files do not reopen gives every original its place back; the caller then
// opens the originals.
TEST_F(ReplaceFiles, ReopenThatFailsPutsTheOriginalsBack) {
    common::ReplaceResult r = common::replaceDatabaseFiles(importSet());
    ASSERT_TRUE(r.ok);
    int attempts = 0;
    EXPECT_FALSE(common::reopenedOrTold(common::reopenOrPutBack(r.set, [&] { ++attempts; return false; }), "EL SORVANE"));
    EXPECT_EQ(attempts, 1);
    for (const char* name : {"invent.mdb", "Redoreve.mdb"}) {
        EXPECT_EQ(versionOf(live(name)), "old");
        EXPECT_FALSE(QFile::exists(common::oldFileFor(live(name))));
    }
    EXPECT_TRUE(leftovers().isEmpty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, "EL SORVANE");
    EXPECT_TRUE(messages.last().text.contains("Base d'origine remise en place : invent.mdb, Redoreve.mdb"));

    reset();
    r = common::replaceDatabaseFiles(importSet());
    ASSERT_TRUE(r.ok);
    messages.clear();
    EXPECT_TRUE(common::reopenedOrTold(common::reopenOrPutBack(r.set, [] { return true; }), "EL SORVANE"));
    EXPECT_EQ(versionOf(live("invent.mdb")), "new");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ReplaceFiles, MissingTablesAreNamedInTheirOrder) {
    EXPECT_TRUE(common::missingTables(live("invent.mdb"), {"lignes"}).isEmpty());
    EXPECT_EQ(common::missingTables(live("invent.mdb"), {"designat", "lignes", "pret"}), (QStringList{"designat", "pret"}));
    // A file that is not a database is left to the opening, which reports it as damaged.
    QFile junk(live("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("texte");
    junk.close();
    EXPECT_TRUE(common::missingTables(live("junk.mdb"), {"lignes"}).isEmpty());
    EXPECT_TRUE(common::missingTables(live("absent.mdb"), {"lignes"}).isEmpty());
}

namespace {

// A set that goes with the step of the fiscal-year counter: the year closing (a new file where
// none was) and its cancellation (a file taken away and kept elsewhere).
class YearStepSwap : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("ARCHIVES"));
        qputenv("ECOLE_PROGRAM_DIR", dir.path().toUtf8());
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(main());
        d.execute("CREATE TABLE ParaPerm (P_INI SMALLINT, P_Decalage SMALLINT)");
        d.execute("INSERT INTO ParaPerm (P_INI, P_Decalage) VALUES (2025, 1)");
        d.close();
        ws.close();
    }
    void TearDown() override { common::testing::setInterruptAfter(-1); }
    QString main() const { return dir.filePath("invent.mdb"); }
    QString file(const QString& name) const { return dir.filePath(name); }
    int decalage() const {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(main(), true);
        int n = 0;
        {
            db::Recordset rs = d.openRecordset("select P_Decalage from ParaPerm");
            n = rs.field(0).toInt();
        }
        d.close();
        ws.close();
        return n;
    }
    common::YearStep step(int before, int after) const {
        return {main(), before, after, [this, after] {
                    db::Workspace ws = db::Workspace::local();
                    db::Database d = ws.openDatabase(main());
                    d.execute("update ParaPerm set P_Decalage = ?", {after});
                    d.close();
                    ws.close();
                }};
    }

    QTemporaryDir dir;
    ui::MessageInterceptor messages;
};

}  // namespace

// The process dies after each operation in turn (journal, rename, step, journal removal): the
// start-up keeps the set when the main database holds its step and undoes it otherwise.
TEST_F(YearStepSwap, InterruptedAtEachStepIsCompletedOrUndone) {
    const QString kept = file("ARCHIVES/Perm202620270314153000.MDB");
    for (const bool cancellation : {true, false}) {
        for (int stop = 0; stop <= 4; ++stop) {
            SCOPED_TRACE(std::string(cancellation ? "cancellation " : "closing ") + std::to_string(stop));
            for (const QString& f : {file("Perm2026.MDB"), file("Perm2026.MDB.new"), kept}) QFile::remove(f);
            const int before = cancellation ? 1 : 0, after = cancellation ? 0 : 1;
            {
                db::Workspace ws = db::Workspace::local();
                db::Database d = ws.openDatabase(main());
                d.execute("update ParaPerm set P_Decalage = ?", {before});
                d.close();
                ws.close();
            }
            std::vector<common::FileReplacement> set;
            if (cancellation) {
                makeVersion(file("Perm2026.MDB"), "year");
                set = {{file("Perm2026.MDB"), {}, false, {}, kept, true}};
            } else {
                makeVersion(file("Perm2026.MDB.new"), "new");
                set = {{file("Perm2026.MDB"), {}, false, {"lignes"}}};
            }
            const common::YearStep s = step(before, after);
            common::testing::setInterruptAfter(stop);
            const common::ReplaceResult r = common::replaceDatabaseFiles(set, &s);
            common::testing::setInterruptAfter(-1);
            EXPECT_EQ(r.ok, stop == 4);
            EXPECT_EQ(r.interrupted, stop < 4);
            messages.clear();
            recoverAndTell(dir.path(), "EL TARVEL");

            const bool complete = stop >= 3;
            EXPECT_EQ(decalage(), complete ? after : before);
            if (cancellation) {
                EXPECT_EQ(versionOf(file("Perm2026.MDB")), complete ? "missing" : "year");
                EXPECT_EQ(versionOf(kept), complete ? "year" : "missing");
            } else {
                EXPECT_EQ(versionOf(file("Perm2026.MDB")), complete ? "new" : "missing");
            }
            EXPECT_TRUE(QDir(dir.path()).entryList({"*.new", "*.jnl"}, QDir::Files).isEmpty());
            // Told whenever a journal was found: the year in place named.
            if (stop == 0) {
                ASSERT_EQ(messages.count(), 1);
                EXPECT_TRUE(messages.last().text.contains(cancellation ? "annulation de la clôture de l'exercice 2025"
                                                                       : "clôture de l'exercice 2025"))
                    << messages.last().text.toStdString();
            } else if (stop >= 1 && stop <= 3) {
                ASSERT_EQ(messages.count(), 1);
                EXPECT_TRUE(messages.last().text.contains(complete ? "menée à son terme" : "défaite"))
                    << messages.last().text.toStdString();
                EXPECT_TRUE(messages.last().text.contains(QString("l'exercice %1").arg(2025 + (complete ? after : before))))
                    << messages.last().text.toStdString();
            } else {
                EXPECT_EQ(messages.count(), 0);
            }
        }
    }
}

// ARCHIVES as a link the user made to keep it elsewhere: a cancellation stopped once it moved the
// year's file there is undone at the next start without asking, the link followed once, as the
// folder's own, and nothing below it.
TEST_F(YearStepSwap, ArchivesThatIsALinkIsFollowedOnceAndTheStopUndone)
{
    ASSERT_TRUE(QDir(dir.path()).rmdir("ARCHIVES"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("autre-disque/archives"));
    ASSERT_TRUE(QFile::link(file("autre-disque/archives"), file("ARCHIVES")));
    makeVersion(file("Perm2026.MDB"), "year");
    const QString kept = file("ARCHIVES/Perm202620270314153000.MDB");
    const common::YearStep s = step(1, 0);
    common::testing::setInterruptAfter(2);  // the journal, then the year's file moved into ARCHIVES
    EXPECT_TRUE(common::replaceDatabaseFiles({{file("Perm2026.MDB"), {}, false, {}, kept, true}}, &s).interrupted);
    common::testing::setInterruptAfter(-1);
    ASSERT_FALSE(QFile::exists(file("Perm2026.MDB")));
    ASSERT_TRUE(QFile::exists(file("autre-disque/archives/Perm202620270314153000.MDB")));
    messages.clear();
    recoverAndTell(dir.path(), "EL TARVEL");
    EXPECT_EQ(versionOf(file("Perm2026.MDB")), "year");
    EXPECT_FALSE(QFile::exists(file("autre-disque/archives/Perm202620270314153000.MDB")));
    EXPECT_FALSE(QFile::exists(file("remplace.jnl")));
    EXPECT_EQ(decalage(), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("défaite")) << messages.last().text.toStdString();
}

// A main database that cannot tell the step leaves the set and its journal for a later start.
TEST_F(YearStepSwap, UnreadableCounterWaitsForALaterStart) {
    const QString kept = file("ARCHIVES/Perm202620270314153000.MDB");
    makeVersion(file("Perm2026.MDB"), "year");
    const common::YearStep s = step(1, 0);
    common::testing::setInterruptAfter(3);
    EXPECT_TRUE(common::replaceDatabaseFiles({{file("Perm2026.MDB"), {}, false, {}, kept, true}}, &s).interrupted);
    common::testing::setInterruptAfter(-1);
    ASSERT_TRUE(QFile::rename(main(), file("invent.aside")));
    recoverAndTell(dir.path(), "EL TARVEL");
    EXPECT_TRUE(QFile::exists(file("remplace.jnl")));
    EXPECT_EQ(versionOf(kept), "year");

    ASSERT_TRUE(QFile::rename(file("invent.aside"), main()));
    recoverAndTell(dir.path(), "EL TARVEL");
    EXPECT_FALSE(QFile::exists(file("remplace.jnl")));
    EXPECT_EQ(versionOf(kept), "year");  // the step was written: the cancellation is complete
    EXPECT_EQ(decalage(), 0);
}

// Each replacement keeps the file it replaces under a name no file has: a kept file is never
// overwritten, the result names where each original went, and a stop puts back the right one.
TEST_F(ReplaceFiles, KeptNamesNeverCollide) {
    const QString target = live("invent.mdb");
    QStringList kept;
    for (const char* version : {"second", "third"}) {
        makeVersion(dir.filePath("archive/invent.mdb"), version);
        const common::ReplaceResult r = common::replaceDatabaseFiles({importSet().front()});
        ASSERT_TRUE(r.ok) << r.description.toStdString();
        ASSERT_TRUE(r.set.front().hadOriginal);
        kept << QFileInfo(r.set.front().keptAs).fileName();
    }
    EXPECT_EQ(kept, (QStringList{"invent.mdb.old", "invent.mdb_2.old"}));
    EXPECT_EQ(common::freeOldFileFor(target), live("invent.mdb_3.old"));
    EXPECT_EQ(versionOf(live("invent.mdb.old")), "old");
    EXPECT_EQ(versionOf(live("invent.mdb_2.old")), "second");

    // Stopped once the original is kept: the start-up finds the very kept file it needs.
    makeVersion(dir.filePath("archive/invent.mdb"), "fourth");
    common::testing::setInterruptAfter(2);
    EXPECT_TRUE(common::replaceDatabaseFiles({importSet().front()}).interrupted);
    common::testing::setInterruptAfter(-1);
    ASSERT_FALSE(QFile::exists(target));
    EXPECT_EQ(recoverAndTell(dir.path(), "EL TARVEL").restored, QStringList{target});
    EXPECT_EQ(versionOf(target), "third");
    EXPECT_EQ(versionOf(live("invent.mdb.old")), "old");
    EXPECT_EQ(versionOf(live("invent.mdb_2.old")), "second");
    // Missing with no journal, it stays missing: no kept original is put in place on its name.
    QFile::remove(target);
    recoverAndTell(dir.path(), "EL TARVEL");
    EXPECT_FALSE(QFile::exists(target));
}

// A file the user changed after the swap (here one made anew in the target's place) is never
// replaced by the undo: both stay, and the user is told.
TEST_F(ReplaceFiles, UndoNeverReplacesAFileChangedSince) {
    common::testing::setInterruptAfter(3);  // the journal, then invent.mdb's two renames
    EXPECT_TRUE(common::replaceDatabaseFiles(importSet()).interrupted);
    common::testing::setInterruptAfter(-1);
    makeVersion(live("invent.mdb"), "entered");
    messages.clear();
    recoverAndTell(dir.path(), "EL TARVEL");
    EXPECT_EQ(versionOf(live("invent.mdb")), "entered");
    EXPECT_EQ(versionOf(live("invent.mdb.old")), "old");
    EXPECT_EQ(versionOf(live("Redoreve.mdb")), "old");  // the other line of the set, untouched by anyone, is undone
    EXPECT_TRUE(leftovers().isEmpty());
    bool told = false;
    for (const ui::MessageRecord& m : messages.messages())
        told = told || m.text.contains("invent.mdb a changé depuis l'opération interrompue : il reste tel quel, et "
                                       "l'original est conservé sous le nom invent.mdb.old.");
    EXPECT_TRUE(told);
}

// A file being built that a stop left goes whole with SQLite's files beside it, by the identity its
// set recorded: the next file of that name is never taken for the half-written one.
TEST_F(ReplaceFiles, RecordedNewFileGoesWithItsSideFiles) {
    common::testing::setBeforeStep([&](int) {
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            QFile f(live(QString("Redoreve.mdb.new") + side));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("half written");
        }
    });
    common::testing::setInterruptAfter(0);
    EXPECT_TRUE(common::replaceDatabaseFiles(importSet()).interrupted);
    common::testing::setInterruptAfter(-1);
    common::testing::setBeforeStep({});
    ASSERT_TRUE(QFile::exists(live("Redoreve.mdb.new")));
    recoverAndTell(dir.path(), "EL SORVANE");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.new*"}, QDir::Files).isEmpty());
    EXPECT_EQ(versionOf(live("Redoreve.mdb")), "old");
}

// A ".new" that no journal names (left by an earlier version, or put there by someone) is never
// removed: the start tells it once, and a replacement refuses, naming it, rather than build over it.
TEST_F(ReplaceFiles, NewFileThatNoJournalNamesStaysAndIsToldOnce) {
    for (const char* side : {".new", ".new-journal"}) {
        QFile f(live(QString("Redoreve.mdb") + side));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not ours");
    }
    recoverAndTell(dir.path(), "EL SORVANE");
    EXPECT_EQ(QDir(dir.path()).entryList({"Redoreve.mdb.new*"}, QDir::Files),
              (QStringList{"Redoreve.mdb.new", "Redoreve.mdb.new-journal"}));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("rien n'a été fait")) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains("Redoreve.mdb.new"));
    messages.clear();
    recoverAndTell(dir.path(), "EL SORVANE");
    EXPECT_EQ(messages.count(), 0);

    const common::ReplaceResult r = common::replaceDatabaseFiles(importSet());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.description.contains("Redoreve.mdb.new")) << r.description.toStdString();
    EXPECT_EQ(versionOf(live("Redoreve.mdb")), "old");
    EXPECT_EQ(versionOf(live("invent.mdb")), "old");
    EXPECT_TRUE(QFile::exists(live("Redoreve.mdb.new-journal")));
}

// A swap journal not ours, met by a replacement or by a file the user put in place, is set aside
// and returned by its sentence: the safety code shows nothing, the program's words say it.
TEST_F(ReplaceFiles, JournalNotOursMetOnTheWayIsReturnedNotShown) {
    const auto craft = [&] {
        QFile f(live("remplace.jnl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a journal of ours\n");
    };
    craft();
    const common::ReplaceResult r = common::replaceDatabaseFiles(importSet());
    ASSERT_TRUE(r.ok) << r.description.toStdString();
    EXPECT_EQ(messages.count(), 0);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(common::setAsideText(r).startsWith("\n\nLe journal ")) << common::setAsideText(r).toStdString();
    EXPECT_TRUE(common::setAsideText(r).contains("mis de côté")) << common::setAsideText(r).toStdString();
    EXPECT_EQ(versionOf(live("invent.mdb")), "new");

    craft();
    const common::JournalFreed freed = common::settleJournalFor(live("invent.mdb"));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(freed.ok());
    const QList<common::Said> said = common::freedWords(freed, live("invent.mdb"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().text.contains("mis de côté")) << said.front().text.toStdString();
    EXPECT_FALSE(QFile::exists(live("remplace.jnl")));
}

// The journal's last writing fails: the set would be undone by the next start, so it is undone
// now and told as a failure, the year step with it.
TEST_F(ReplaceFiles, SetThatCannotLeaveTheJournalIsUndoneAndTold) {
    // Written as prepared, with each new file once made, for the swap, then out of the journal.
    common::testing::failJournalWriteFrom(5);
    const common::ReplaceResult r = common::replaceDatabaseFiles(importSet());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.description.startsWith("Le dossier du programme ne peut être écrit.")) << r.description.toStdString();
    EXPECT_FALSE(r.description.contains("remplace.jnl")) << r.description.toStdString();
    for (const char* name : {"invent.mdb", "Redoreve.mdb"}) EXPECT_EQ(versionOf(live(name)), "old");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.new", "*.old"}, QDir::Files).isEmpty());
}

// A swap that fails half-way and whose undo cannot put an original back keeps its set in the
// journal and names the file; the next start puts it back.
TEST_F(ReplaceFiles, UndoThatCannotPutAnOriginalBackIsKeptForTheNextStart) {
    int redoreve = 0;
    bool failed = false;
    // Redoreve's new file cannot take its place; then invent.mdb's new file cannot step aside.
    common::testing::setActFails([&](const QString& path) {
        if (path.endsWith("/Redoreve.mdb.new") && ++redoreve == 1) return failed = true;
        return failed && path.endsWith("/invent.mdb");
    });
    const common::ReplaceResult r = common::replaceDatabaseFiles(importSet());
    common::testing::setActFails({});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.notPutBack, QStringList{live("invent.mdb")});
    EXPECT_TRUE(r.notRemoved.isEmpty());
    EXPECT_TRUE(r.description.endsWith("\nNon remis en place : invent.mdb. Ce sera fait au prochain démarrage du programme."))
        << r.description.toStdString();
    EXPECT_EQ(versionOf(live("Redoreve.mdb")), "old");
    ASSERT_TRUE(QFile::exists(live("remplace.jnl")));

    messages.clear();
    const common::Recovered done = recoverAndTell(dir.path(), "EL TARVEL");
    EXPECT_EQ(done.restored, QStringList{QDir(common::folderKey(dir.path())).filePath("invent.mdb")});
    for (const char* name : {"invent.mdb", "Redoreve.mdb"}) EXPECT_EQ(versionOf(live(name)), "old");
    EXPECT_TRUE(leftovers().isEmpty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("fichiers remis en place :\ninvent.mdb")) << messages.last().text.toStdString();
}

// A set that waits for its year step loses the line of a file the user put in place meanwhile:
// the next start no longer acts on it.
TEST_F(YearStepSwap, FileTakenBackWhileTheSetWaitsSettlesItsLine) {
    const QString kept = file("ARCHIVES/Perm202620270314153000.MDB");
    makeVersion(file("Perm2026.MDB"), "year");
    const common::YearStep s = step(1, 0);
    common::testing::setInterruptAfter(2);  // the year's file kept aside, the step not written
    EXPECT_TRUE(common::replaceDatabaseFiles({{file("Perm2026.MDB"), {}, false, {}, kept, true}}, &s).interrupted);
    common::testing::setInterruptAfter(-1);
    ASSERT_TRUE(QFile::rename(main(), file("invent.aside")));
    recoverAndTell(dir.path(), "EL TARVEL");
    ASSERT_TRUE(QFile::exists(file("remplace.jnl")));

    makeVersion(file("Perm2026.MDB"), "taken back");
    EXPECT_TRUE(common::settleJournalFor(file("Perm2026.MDB")).ok());
    EXPECT_FALSE(QFile::exists(file("remplace.jnl")));
    ASSERT_TRUE(QFile::rename(file("invent.aside"), main()));
    recoverAndTell(dir.path(), "EL TARVEL");
    EXPECT_EQ(versionOf(file("Perm2026.MDB")), "taken back");
    EXPECT_EQ(versionOf(kept), "year");
}
