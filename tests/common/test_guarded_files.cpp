// The one road by which what a record names is removed or renamed (common/file_safety/guarded_files.h), and
// the records of the copies' temporaries (common/file_safety/copies.h): only the very entry recorded is acted
// on, never through a link, and a copy stopped half-way leaves nothing after the next start.
#include "common/file_safety/archive_record.h"
#include "common/file_safety/copies.h"
#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "settling_told.h"
#include "platform/os/folder_handle.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<gone>");
}

class Guarded : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        qputenv("ECOLE_PROGRAM_DIR", root.toUtf8());
        ASSERT_TRUE(QDir(root).mkpath("sys"));
        qputenv("ECOLE_SYSTEM_DIR", at("sys").toUtf8());
    }
    void TearDown() override
    {
        common::testing::setBeforeAct({});
        os::testing::abandonCopiesAfter(-1);
        os::testing::failSyncs({});
    }
    QString at(const QString& name) const { return QDir(root).filePath(name); }
    common::Recorded recorded(const QString& name, bool inodeOnly = false) const
    {
        const os::EntryInfo info = os::FolderHandle::open(root).entry(name);
        return {root, name, common::FileIdentity::of(info, inodeOnly)};
    }
    QStringList entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString root;
    ui::MessageInterceptor messages;
};

}  // namespace

// Each case lays a recorded entry, then changes what is at its name (or not): only the entry
// still recorded is removed.
TEST_F(Guarded, RemovesOnlyTheEntryItsRecordNames)
{
    struct Case {
        const char* name;
        void (*change)(Guarded&);
        common::Acted acted;
        bool gone;
    };
    const Case cases[] = {
        {"Unchanged", [](Guarded&) {}, common::Acted::Done, true},
        {"WrittenSince", [](Guarded& t) { write(t.at("invent.mdb.new"), "other bytes, longer"); }, common::Acted::Changed, false},
        {"AnotherFileUnderItsName",
         [](Guarded& t) {
             QFile::remove(t.at("invent.mdb.new"));
             write(t.at("invent.mdb.new"), "first");
         },
         common::Acted::Changed, false},
        {"ALinkUnderItsName",
         [](Guarded& t) {
             QFile::rename(t.at("invent.mdb.new"), t.at("aside"));
             QFile::link(t.at("aside"), t.at("invent.mdb.new"));
         },
         common::Acted::Link, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : entries(root)) QFile::remove(at(name));
        write(at("invent.mdb.new"), "first");
        write(at("invent.mdb.new-journal"), "its journal");
        const common::Recorded r = recorded("invent.mdb.new");
        c.change(*this);
        EXPECT_EQ(common::actOnRecorded(r, common::Act::Remove), c.acted);
        EXPECT_EQ(QFileInfo::exists(at("invent.mdb.new")) || QFileInfo(at("invent.mdb.new")).isSymLink(), !c.gone);
        // SQLite's file beside it goes with it, and only then.
        EXPECT_EQ(QFileInfo::exists(at("invent.mdb.new-journal")), !c.gone);
        if (QFileInfo::exists(at("aside"))) {
            EXPECT_EQ(read(at("aside")), "first");
        }
    }
}

// A recorded folder loses only the database files the work writes in it; what else it holds
// keeps it, and a folder reached through a link is never acted on.
TEST_F(Guarded, FolderLosesOnlyTheWorksFiles)
{
    for (const char* file : {"invent.mdb", "Perm2025.mdb", "Redoreve.mdb"}) write(at(QString("20261213.QZV.old/") + file), file);
    write(at("20261213.QZV.old/notes.txt"), "the user's");
    const common::Recorded r = recorded("20261213.QZV.old", true);
    EXPECT_EQ(common::actOnRecorded(r, common::Act::Remove), common::Acted::FolderKept);
    EXPECT_EQ(entries(at("20261213.QZV.old")), QStringList{"notes.txt"});

    ASSERT_TRUE(QDir().mkpath(at("elsewhere/20261214.QZV.tmp")));
    write(at("elsewhere/20261214.QZV.tmp/invent.mdb"), "outside");
    ASSERT_TRUE(QFile::link(at("elsewhere"), at("cle")));
    const os::EntryInfo info = os::FolderHandle::open(at("elsewhere")).entry("20261214.QZV.tmp");
    EXPECT_EQ(common::actOnRecorded({at("cle"), "20261214.QZV.tmp", common::FileIdentity::of(info, true)}, common::Act::Remove),
              common::Acted::Link);
    EXPECT_EQ(read(at("elsewhere/20261214.QZV.tmp/invent.mdb")), "outside");
}

// A link swapped in between the look and the act (held there by the hook) is never followed:
// the folder it points at keeps its database files.
TEST_F(Guarded, LinkSwappedInBetweenTheLookAndTheActIsNeverFollowed)
{
    for (const char* file : {"invent.mdb", "Redoreve.mdb"}) {
        write(at(QString("20261213.QZV.old/") + file), "recorded");
        write(at(QString("victim/") + file), "someone else's");
    }
    const common::Recorded r = recorded("20261213.QZV.old", true);
    common::testing::setBeforeAct([&](const common::Recorded&) {
        ASSERT_TRUE(QDir().rename(at("20261213.QZV.old"), at("moved")));
        ASSERT_TRUE(QFile::link(at("victim"), at("20261213.QZV.old")));
    });
    EXPECT_NE(common::actOnRecorded(r, common::Act::Remove), common::Acted::Done);
    EXPECT_EQ(read(at("victim/invent.mdb")), "someone else's");
    EXPECT_EQ(read(at("victim/Redoreve.mdb")), "someone else's");
    EXPECT_EQ(read(at("moved/invent.mdb")), "recorded");
}

// What the road renames into place is on the disk before it takes its new name, then that name
// (the folder it went to, then the one it left); a sync that fails is a failed rename, both names
// as they were.
TEST_F(Guarded, RenameIsOnTheDiskOrNotMade)
{
    ASSERT_TRUE(QDir().mkpath(at("ARCHIVES")));
    const QStringList order = {at("Perm2027.MDB"), at("ARCHIVES"), root};
    for (const QString& failing : QStringList{QString()} + order) {
        SCOPED_TRACE(failing.toStdString());
        QFile::remove(at("ARCHIVES/Perm2027.MDB"));
        write(at("Perm2027.MDB"), "the year");
        QStringList synced;
        os::testing::failSyncs([&](const QString& path) {
            synced << path;
            return path == failing ? EIO : 0;
        });
        const common::Acted acted =
            common::actOnRecorded(recorded("Perm2027.MDB"), common::Act::RenameTo, {at("ARCHIVES"), "Perm2027.MDB", {}});
        os::testing::failSyncs({});
        EXPECT_EQ(acted, failing.isEmpty() ? common::Acted::Done : common::Acted::Failed);
        const QString moved = at("ARCHIVES/Perm2027.MDB");
        EXPECT_EQ(read(failing.isEmpty() ? moved : at("Perm2027.MDB")), "the year");
        EXPECT_FALSE(QFileInfo::exists(failing.isEmpty() ? at("Perm2027.MDB") : moved));
        if (failing.isEmpty()) {
            EXPECT_EQ(synced, order);
        }
    }
}

// A copy that stops half-way (as a killed process) leaves its temporary and its record; the next
// start removes the temporary, and the record, and nothing else, and tells it. A temporary still
// written by a copy that runs stays, recorded, for a later start.
TEST_F(Guarded, TemporaryOfACopyStoppedHalfWayGoesAtTheNextStart)
{
    write(at("source.mdb"), QByteArray(1 << 20, 'x'));
    write(at("cle/20261213.SVR"), "the former archive");
    write(at("cle/.copy-abcdef"), "not recorded");
    // The key is where an archive is under way: its copies may write there.
    ASSERT_TRUE(common::recordArchive(at("cle/20261213.SVR")));
    os::testing::abandonCopiesAfter(64 * 1024);
    common::CopyFailure failure;
    EXPECT_FALSE(common::copyWithReason(at("source.mdb"), at("cle/20261213.SVR.tmp"), failure));
    os::testing::abandonCopiesAfter(-1);
    QStringList left = QDir(at("cle")).entryList({".copy-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 2);
    ASSERT_EQ(QDir(at("ARCHIVES")).entryList({"copie-*.jnl"}, QDir::Files).size(), 1);

    // A second one, still written: its lock held as the copy holds it.
    os::testing::abandonCopiesAfter(64 * 1024);
    EXPECT_FALSE(common::copyWithReason(at("source.mdb"), at("cle/other.tmp"), failure));
    os::testing::abandonCopiesAfter(-1);
    const QStringList both = QDir(at("cle")).entryList({".copy-*"}, QDir::Files | QDir::Hidden);
    QString running;
    for (const QString& name : both)
        if (!left.contains(name)) running = name;
    ASSERT_FALSE(running.isEmpty());
    const int fd = ::open(QFile::encodeName(at("cle/" + running)).constData(), O_RDONLY);
    ASSERT_TRUE(os::holdLock(fd));

    settleAndTell("EL SORVANE");
    // Compared in one order whatever the random name of the one still written.
    QStringList expected{".copy-abcdef", running};
    expected.sort();
    QStringList found = QDir(at("cle")).entryList({".copy-*"}, QDir::Files | QDir::Hidden);
    found.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(read(at("cle/20261213.SVR")), "the former archive");
    EXPECT_EQ(read(at("cle/.copy-abcdef")), "not recorded");
    EXPECT_EQ(QDir(at("ARCHIVES")).entryList({"copie-*.jnl"}, QDir::Files).size(), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Fichiers temporaires laissés par une copie ou une écriture interrompue, retirés :\n" +
                                        QDir::toNativeSeparators(at("cle/" + left.filter(QRegularExpression("^\\.copy-(?!abcdef)")).value(0))));

    ::close(fd);
    // The settling shows nothing itself: it returns what it removed.
    const common::SettledTemporaries second = common::settleTemporaries();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(second.removed, QStringList{QDir::toNativeSeparators(at("cle/" + running))});
    EXPECT_TRUE(second.failed.isEmpty());
    EXPECT_EQ(QDir(at("cle")).entryList({".copy-*"}, QDir::Files | QDir::Hidden), QStringList{".copy-abcdef"});
    EXPECT_TRUE(QDir(at("ARCHIVES")).entryList({"copie-*.jnl"}, QDir::Files).isEmpty());
}
