// What the start-ups of both programs settle of a work a stop cut short (the temporaries of the
// copies and whole-file writes, the swap journal, the archive record): every act is told, and a
// rename, removal or journal write that fails leaves its record for the next start, which
// finishes the work.
#include "common/file_safety/archive_record.h"
#include "common/file_safety/copies.h"
#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/leftovers.h"
#include "common/file_safety/recovery.h"
#include "settling_told.h"
#include "common/file_safety/replace_files.h"
#include "platform/os/folder_handle.h"
#include "platform/ui/message.h"
#include "support/crafted_journals.h"
#include "support/version_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using testsupport::makeVersion;
using testsupport::versionOf;

using crafted::write;

namespace {

class Settling : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        ASSERT_TRUE(QDir(root).mkpath("prog/ARCHIVES"));
        ASSERT_TRUE(QDir(root).mkpath("sys"));
        ASSERT_TRUE(QDir(root).mkpath("archive"));
        qputenv("ECOLE_PROGRAM_DIR", prog().toUtf8());
        qputenv("ECOLE_SYSTEM_DIR", at("sys").toUtf8());
        for (const char* name : {"invent.mdb", "Redoreve.mdb"}) {
            makeVersion(in(name), "old");
            makeVersion(at(QString("archive/") + name), "new");
        }
    }
    void TearDown() override
    {
        common::testing::setActFails({});
        common::testing::setJournalWriteFails({});
        common::testing::setInterruptAfter(-1);
        common::testing::setBeforeStep({});
        os::testing::abandonCopiesAfter(-1);
        os::testing::setBeforeWholeFileRename({});
    }
    QString at(const QString& name) const { return QDir(root).filePath(name); }
    QString prog() const { return at("prog"); }
    QString in(const QString& name) const { return QDir(prog()).filePath(name); }
    QStringList hidden(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // An import of both databases stopped after `operations` operations of its swap.
    void stoppedImport(int operations)
    {
        std::vector<common::FileReplacement> set;
        for (const char* name : {"invent.mdb", "Redoreve.mdb"})
            set.push_back({in(name), at(QString("archive/") + name), false, {"lignes"}});
        common::testing::setInterruptAfter(operations);
        ASSERT_TRUE(common::replaceDatabaseFiles(set).interrupted);
        common::testing::setInterruptAfter(-1);
    }
    // What each start of either program settles, in its order.
    void start()
    {
        settleAndTell("EL SORVANE");
        recoverAndTell(prog(), "EL SORVANE");
        archivesAndTell(in("ARCHIVES"), "EL SORVANE");
    }
    QString told() const
    {
        QStringList texts;
        for (const ui::MessageRecord& m : messages.messages()) texts << m.text;
        return texts.join("\n--\n");
    }

    QTemporaryDir dir;
    QString root;
    ui::MessageInterceptor messages;
};

struct FailingCase {
    const char* name;
    void (*lay)(Settling&);
    const char* failing;  // the end of the path whose rename or removal fails, or the journal that cannot be written
    bool journal;         // a journal's writing fails (otherwise an act of the guarded road)
    // True while the work is left undone.
    bool (*left)(const Settling&);
};

bool swapLeft(const Settling& t)
{
    return QFile::exists(t.in("remplace.jnl")) || versionOf(t.in("invent.mdb")) != "old" ||
           versionOf(t.in("Redoreve.mdb")) != "old" || !QDir(t.prog()).entryList({"*.new*", "*.old"}, QDir::Files).isEmpty();
}

bool temporaryLeft(const Settling& t)
{
    return !QDir(t.in("ARCHIVES")).entryList({".copy-*", "copie-*.jnl"}, QDir::Files | QDir::Hidden).isEmpty();
}

void abandonedCopy(Settling& t)
{
    os::testing::abandonCopiesAfter(0);
    common::CopyFailure failure;
    EXPECT_FALSE(common::copyWithReason(t.in("invent.mdb"), t.in("ARCHIVES/invent.mdb"), failure));
    os::testing::abandonCopiesAfter(-1);
    ASSERT_EQ(t.hidden(t.in("ARCHIVES")).filter(".copy-").size(), 1);
}

void archiveStopped(Settling& t)
{
    const QString archive = t.at("cle/20261213.SVR");
    QDir().mkpath(t.at("cle"));
    ASSERT_TRUE(common::recordArchive(archive));
    makeVersion(archive + ".tmp", "half");
    ASSERT_TRUE(common::recordArchiveTemporary(archive, archive + ".tmp"));
}

bool archiveLeft(const Settling& t)
{
    return QFile::exists(t.at("cle/20261213.SVR.tmp")) || QFile::exists(t.in("ARCHIVES/remplace.jnl"));
}

const FailingCase kFailing[] = {
    {"OriginalThatCannotBePutBack", [](Settling& t) { t.stoppedImport(3); }, "/invent.mdb.old", false, swapLeft},
    {"NewFileThatCannotBeRemoved", [](Settling& t) { t.stoppedImport(0); }, "/Redoreve.mdb.new", false, swapLeft},
    {"SideFileOfANewFileThatCannotBeRemoved",
     [](Settling& t) {
         common::testing::setBeforeStep([&t](int) { write(t.in("Redoreve.mdb.new-journal"), "half written"); });
         t.stoppedImport(0);
     },
     "/Redoreve.mdb.new-journal", false, swapLeft},
    {"SwapJournalThatCannotBeWritten", [](Settling& t) { t.stoppedImport(3); }, "prog/remplace.jnl", true, swapLeft},
    {"TemporaryThatCannotBeRemoved", abandonedCopy, "/.copy-", false, temporaryLeft},
    {"TemporaryRecordThatCannotBeWritten", abandonedCopy, "/copie-", true, temporaryLeft},
    {"ArchiveTemporaryThatCannotBeRemoved", archiveStopped, "/20261213.SVR.tmp", false, archiveLeft},
    {"ArchiveRecordThatCannotBeWritten", archiveStopped, "/ARCHIVES/remplace.jnl", true, archiveLeft},
};

class FailingAct : public Settling, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(FailingAct, IsToldAndKeptForTheNextStart)
{
    const FailingCase& c = GetParam();
    c.lay(*this);
    common::testing::setBeforeStep({});
    ASSERT_TRUE(c.left(*this));
    const QString failing = c.failing;
    const auto fails = [failing](const QString& path) { return path.contains(failing); };
    if (c.journal)
        common::testing::setJournalWriteFails(fails);
    else
        common::testing::setActFails(fails);
    start();
    common::testing::setActFails({});
    common::testing::setJournalWriteFails({});
    EXPECT_TRUE(c.left(*this));
    EXPECT_TRUE(told().contains("prochain démarrage du programme")) << told().toStdString();

    messages.clear();
    start();
    EXPECT_FALSE(c.left(*this)) << told().toStdString();
    EXPECT_FALSE(told().contains("prochain démarrage")) << told().toStdString();
    EXPECT_EQ(versionOf(in("invent.mdb")), "old");
}

INSTANTIATE_TEST_SUITE_P(Common, FailingAct, ::testing::ValuesIn(kFailing),
                         [](const ::testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.name); });

// A temporary of a whole-file write that a stop left (a settings file, a journal) goes at the next
// start once no writer holds it, and that is told; one still being written stays.
TEST_F(Settling, WholeFileWriteStoppedHalfWayLeavesNothingAfterTheNextStart)
{
    for (const QString& folder : {prog(), in("ARCHIVES"), at("sys")}) write(QDir(folder).filePath(".write-3f9k2a"), "half");
    write(in(".write-inuse1"), "being written");
    const int fd = ::open(QFile::encodeName(in(".write-inuse1")).constData(), O_RDONLY);
    ASSERT_TRUE(os::holdLock(fd));
    ASSERT_TRUE(QDir(prog()).mkpath(".write-folder"));
    write(in("settings.cfg"), "the user's settings");

    start();
    EXPECT_EQ(hidden(prog()).filter(".write-"), QStringList{".write-inuse1"});
    EXPECT_TRUE(hidden(in("ARCHIVES")).filter(".write-").isEmpty());
    EXPECT_TRUE(hidden(at("sys")).filter(".write-").isEmpty());
    EXPECT_TRUE(QFileInfo(in(".write-folder")).isDir());
    EXPECT_TRUE(told().contains("retirés :\n.write-3f9k2a\nARCHIVES\\.write-3f9k2a\n" + QDir::toNativeSeparators(at("sys/.write-3f9k2a"))))
        << told().toStdString();
    // What has its name but is no file of a write is told once, and stays.
    EXPECT_TRUE(told().contains("rien n'a été fait") && told().contains(".write-folder")) << told().toStdString();

    ::close(fd);
    messages.clear();
    start();
    EXPECT_TRUE(hidden(prog()).filter(".write-").isEmpty());
    EXPECT_TRUE(told().contains(".write-inuse1")) << told().toStdString();
    EXPECT_FALSE(told().contains(".write-folder")) << told().toStdString();
    EXPECT_EQ(hidden(prog()), (QStringList{"Redoreve.mdb", "invent.mdb", "settings.cfg"}));

    // A write under way holds its temporary: a start meanwhile never takes it for one a stop left.
    bool started = false;
    os::testing::setBeforeWholeFileRename([&](const QString& temporary) {
        if (started) return;
        started = true;
        start();
        EXPECT_TRUE(QFile::exists(temporary));
    });
    const bool written = os::writeWholeFile(in("settings.cfg"), "new settings");
    os::testing::setBeforeWholeFileRename({});
    EXPECT_TRUE(started);
    EXPECT_TRUE(written);
    QFile settings(in("settings.cfg"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), "new settings");
}

// The memory of the leftovers already told that cannot be written is said: they will be told again.
TEST_F(Settling, LeftoversWhoseMemoryCannotBeWrittenAreToldAgain)
{
    write(in("Redoreve.mdb.new"), "not ours");
    common::testing::setJournalWriteFails([](const QString& path) { return path.endsWith("/restes.jnl"); });
    start();
    EXPECT_TRUE(told().contains("Redoreve.mdb.new") && told().contains("ils seront signalés de nouveau")) << told().toStdString();
    common::testing::setJournalWriteFails({});
    messages.clear();
    start();
    EXPECT_TRUE(told().contains("Redoreve.mdb.new")) << told().toStdString();
    EXPECT_FALSE(told().contains("signalés de nouveau")) << told().toStdString();
    messages.clear();
    start();
    EXPECT_EQ(messages.count(), 0) << told().toStdString();
}

}  // namespace
