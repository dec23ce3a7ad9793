/*
 * Exercises the os layer against a temporary tree whose program and system folders are given to it
 * through environment variables. The tests cover path resolution without regard to case, attribute
 * and existence checks, copies and renames with their progress, failures and sync order,
 * whole-file writes, the Windows-1256 conversion, locks seen from a helper child process, program
 * start, and process-wide settings. Most tests derive from OsTest, whose SetUp must succeed before
 * any path is built; the helper binary's path comes from OS_TEST_CHILD. Syncs hooks
 * os::testing::failSyncs to record syncs and make them fail, and the parameterised suites build
 * guard objects that live exactly as long as the call under test.
 */
#include "platform/os/os.h"
#include "support/display_standin.h"
#include "support/file_size_limit.h"
#include "support/unreadable_file.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// Gives each test a fresh temporary root with prog and sys paths beneath it; only prog is created
// here, so a sys folder found afterwards was made by the os layer.
class OsTest : public ::testing::Test {
protected:
    // The variables are set per test so os::programFolder and os::systemFolder answer with this
    // test's folders; an invalid temporary root stops the test before any path is built.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        program = root.filePath(QStringLiteral("prog"));
        system = root.filePath(QStringLiteral("sys"));
        QDir().mkpath(program);
        qputenv("ECOLE_PROGRAM_DIR", program.toLocal8Bit());
        qputenv("ECOLE_SYSTEM_DIR", system.toLocal8Bit());
    }
    // Clears ECOLE_PRINTERS along with the folder variables, so a later test sees none of the
    // values this one set.
    void TearDown() override {
        qunsetenv("ECOLE_PROGRAM_DIR");
        qunsetenv("ECOLE_SYSTEM_DIR");
        qunsetenv("ECOLE_PRINTERS");
    }
    // Creates any missing parent folders, writes the content and returns the full path spelled as
    // given; the default content is one byte, so the file is never empty.
    QString write(const QString& relative, const QByteArray& content = "x") {
        const QString path = program + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // Gives an empty array both for an empty file and for one that cannot be opened, so callers
    // compare against expected content rather than test for existence.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Removed with its contents when the fixture is destroyed, which keeps each test's files apart
    // from the next test's.
    QTemporaryDir root;
    QString program;
    QString system;
};

TEST_F(OsTest, FoldersComeFromTheEnvironmentAndTheSystemFolderIsCreated) {
    EXPECT_EQ(os::programFolder(), program);
    EXPECT_EQ(os::systemFolder(), system);
    EXPECT_TRUE(QFileInfo(system).isDir());

    qunsetenv("ECOLE_SYSTEM_DIR");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("cfg")).toLocal8Bit());
    const QString perUser = os::systemFolder();
    // With XDG_CONFIG_HOME at root/cfg, the expected folder is root/cfg/ecole-admin/windows, and
    // it must already exist once systemFolder returns.
    EXPECT_EQ(perUser, root.filePath(QStringLiteral("cfg/ecole-admin/windows")));
    EXPECT_TRUE(QFileInfo(perUser).isDir());
    qputenv("XDG_CONFIG_HOME", oldXdg);
}

TEST_F(OsTest, NamesAreResolvedWithoutRegardToCase) {
    write(QStringLiteral("ARCHIVES/invent.mdb"));
    write(QStringLiteral("Sorvane"));
    // Only Sorvane gets the owner execute bit, which is what lets the .EXE case below drop the
    // extension; notes stays non-executable.
    QFile::setPermissions(program + QStringLiteral("/Sorvane"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    write(QStringLiteral("notes"));
    const struct {
        const char* written;
        const char* found;
    } cases[] = {
        {"\\invent.MDB", "invent.MDB"},  // missing: kept as written
        {"\\Archives\\INVENT.mdb", "ARCHIVES/invent.mdb"},
        {"archives//invent.MDB", "ARCHIVES/invent.mdb"},
        {"\\Archives\\Perm2025.MDB", "ARCHIVES/Perm2025.MDB"},
        {"\\nowhere\\x.mdb", "nowhere/x.mdb"},
        {"\\Sorvane.EXE", "Sorvane"},       // the executable without extension
        {"\\notes.EXE", "notes.EXE"},       // not executable: not taken for a program
    };
    // Each written path is compared with the program folder plus the found spelling, with forward
    // slashes; for example \Archives\INVENT.mdb becomes ARCHIVES/invent.mdb because both parts
    // exist in another case, while \nowhere\x.mdb keeps its spelling because nothing matches.
    for (const auto& c : cases)
        EXPECT_EQ(os::join(program, QString::fromUtf8(c.written)),
                  program + QLatin1Char('/') + QString::fromUtf8(c.found))
            << c.written;
    // The trailing backslash is dropped and the folder's on-disk case is returned.
    EXPECT_EQ(os::resolve(program + QStringLiteral("\\archives\\")), program + QStringLiteral("/ARCHIVES"));

    // An exact match wins over a match without case.
    write(QStringLiteral("a.txt"));
    // Two files that differ only in case can both exist here, so each spelling must resolve to
    // itself rather than to whichever matching entry is found first.
    write(QStringLiteral("A.TXT"));
    EXPECT_EQ(os::join(program, QStringLiteral("A.TXT")), program + QStringLiteral("/A.TXT"));
    EXPECT_EQ(os::join(program, QStringLiteral("a.txt")), program + QStringLiteral("/a.txt"));
}

// The attribute argument filters the match: Normal accepts files only, Directory accepts folders
// as well as files, and Hidden is needed for a dot-name. The wildcards * and ? also match without
// regard to case.
TEST_F(OsTest, FileExistsFollowsTheAttributeArgument) {
    write(QStringLiteral("invent.mdb"));
    write(QStringLiteral(".hidden"));
    // A folder named like a file, so only the attribute argument tells it apart from a file.
    QDir().mkpath(program + QStringLiteral("/20250101.QZV"));
    const struct {
        const char* path;
        int attributes;
        bool found;
    } cases[] = {
        {"\\INVENT.MDB", os::Normal, true},
        {"\\invent.mdb", os::Directory, true},
        {"\\20250101.qzv", os::Normal, false},  // a folder needs Directory
        {"\\20250101.qzv", os::Directory, true},
        {"\\*.QZV", os::Normal, false},
        {"\\*.QZV", os::Directory, true},
        {"\\inv?nt.*", os::Normal, true},
        {"\\absent.mdb", os::Directory, false},
        {"\\missing\\invent.mdb", os::Normal, false},
        {"\\.HIDDEN", os::Normal, false},
        {"\\.HIDDEN", os::Hidden, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::fileExists(program + QString::fromUtf8(c.path), c.attributes), c.found)
            << c.path << " " << c.attributes;
    // folderExists also matches without regard to case, and it is false for a plain file.
    EXPECT_TRUE(os::folderExists(program + QStringLiteral("\\20250101.Qzv")));
    EXPECT_FALSE(os::folderExists(program + QStringLiteral("\\invent.mdb")));
}

TEST_F(OsTest, ReadOnlyIsTheWriteBitAndRoundTrips) {
    const QString file = write(QStringLiteral("trvl_crp.CFG"));
    const QString asWritten = program + QStringLiteral("\\TRVL_CRP.cfg");
    // The path is given in another case and with a backslash, so attributes must resolve it the
    // way join does; a plain writable file reports Archive.
    EXPECT_EQ(os::attributes(asWritten), os::Archive);
    ASSERT_TRUE(os::setAttributes(asWritten, os::ReadOnly));
    EXPECT_EQ(os::attributes(asWritten), os::Archive | os::ReadOnly);
    EXPECT_FALSE(QFileInfo(file).permissions() & QFileDevice::WriteOwner);
    ASSERT_TRUE(os::setAttributes(asWritten, os::Normal));
    EXPECT_EQ(os::attributes(asWritten), os::Archive);
    EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::WriteOwner);

    // A folder reports Directory alone; a missing path reports -1, and setting attributes on it
    // fails.
    EXPECT_EQ(os::attributes(program), os::Directory);
    EXPECT_EQ(os::attributes(program + QStringLiteral("/absent")), -1);
    EXPECT_FALSE(os::setAttributes(program + QStringLiteral("/absent"), os::Normal));
}

// A copy told part by part: the bytes written so far out of the file's size, the whole at the
// end; the copy is the same file with the same permissions as one made without telling.
// The rights the process has in effect, not those of its real user: root without its override
// may not write in a read-only folder, as the database engine finds when it makes its journal.
TEST_F(OsTest, FolderWriteAccessIsTheRightInEffect) {
    // The file is written before the folder is made read-only, so fileAccess below has an existing
    // file inside that folder to check.
    write(QStringLiteral("invent.mdb"));
    EXPECT_EQ(os::folderWriteAccess(program), os::Access::Allowed);
    EXPECT_EQ(os::folderWriteAccess(program + QStringLiteral("/absent")), os::Access::Missing);
    // A path that names a file rather than a folder is reported as Other, not as Missing or
    // Denied.
    EXPECT_EQ(os::folderWriteAccess(program + QStringLiteral("/invent.mdb")), os::Access::Other);
    // The guard makes the folder read-only while it lives; holds() reports whether the refusal is
    // actually observed here, and the test skips when it is not.
    const testsupport::ReadOnlyFolder readOnly(program);
    if (!readOnly.holds())
        GTEST_SKIP() << "the permission does not bite here";
    EXPECT_EQ(os::folderWriteAccess(program), os::Access::Denied);
    // The file inside the read-only folder keeps its own write permission, so write access to it
    // is still Allowed.
    EXPECT_EQ(os::fileAccess(program + QStringLiteral("/invent.mdb"), true), os::Access::Allowed);
}

TEST_F(OsTest, CopyTellsItsProgressInBytes) {
    // The size is 2 * 1024 * 1024 + 5000 = 2102152 bytes, so several progress reports are
    // expected. The byte pattern from i * 7 means a block written out of order or dropped would
    // show up in the content comparison.
    QByteArray data(2 * 1024 * 1024 + 5000, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i) data[i] = char(i * 7);
    const QString source = write(QStringLiteral("Perm2026.MDB"), data);
    // Owner read and write only, so the permission comparison below shows that the copy takes the
    // source's mode rather than a default one.
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    std::vector<std::pair<qint64, qint64>> told;
    ASSERT_TRUE(os::copyFile(source, program + QStringLiteral("/copie.MDB"), nullptr,
                             [&](qint64 done, qint64 total) { told.emplace_back(done, total); }));
    const qint64 size = data.size();
    // More than two reports are required, so a copy that reports only its start and its end fails
    // this check.
    ASSERT_GT(told.size(), 2u);
    // Every report before the last carries the full size as its total, a done count below that
    // size, and a count strictly greater than the one before; the last report must be exactly
    // (size, size).
    for (std::size_t i = 0; i + 1 < told.size(); ++i) {
        EXPECT_EQ(told[i].second, size);
        EXPECT_LT(told[i].first, size);
        EXPECT_LT(told[i].first, told[i + 1].first);
    }
    EXPECT_EQ(told.back(), std::make_pair(size, size));
    EXPECT_EQ(read(program + QStringLiteral("/copie.MDB")), data);
    EXPECT_EQ(QFileInfo(program + QStringLiteral("/copie.MDB")).permissions(), QFileInfo(source).permissions());

    told.clear();
    write(QStringLiteral("vide.MDB"), QByteArray());
    ASSERT_TRUE(os::copyFile(program + QStringLiteral("/vide.MDB"), program + QStringLiteral("/vide2.MDB"), nullptr,
                             [&](qint64 done, qint64 total) { told.emplace_back(done, total); }));
    // An empty source is reported once, as (0, 0).
    EXPECT_EQ(told, (std::vector<std::pair<qint64, qint64>>{{0, 0}}));
    // A missing source must fail before any report, so the callback fails the test if it is ever
    // called.
    EXPECT_FALSE(os::copyFile(program + QStringLiteral("/absent"), program + QStringLiteral("/y"), nullptr,
                              [&](qint64, qint64) { ADD_FAILURE() << "nothing to tell"; }));
}

// The target is named in another case with backslashes and is read-only, yet its content must be
// replaced; listing with Hidden shows that neither a second spelling nor a hidden temporary
// remains beside it.
TEST_F(OsTest, CopyOverwritesEvenAReadOnlyTarget) {
    write(QStringLiteral("invent.mdb"), "new data");
    const QString target = write(QStringLiteral("ARCHIVES/invent.mdb"), "old");
    ASSERT_TRUE(os::setAttributes(target, os::ReadOnly));

    EXPECT_TRUE(os::copyFile(program + QStringLiteral("\\invent.mdb"), program + QStringLiteral("\\Archives\\invent.MDB")));
    EXPECT_EQ(read(target), QByteArray("new data"));
    EXPECT_EQ(QDir(program + QStringLiteral("/ARCHIVES")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("invent.mdb")});  // no second file, no leftover

    // A missing source and a target in a folder that does not exist both fail, and neither leaves
    // x behind.
    EXPECT_FALSE(os::copyFile(program + QStringLiteral("/absent"), program + QStringLiteral("/x")));
    EXPECT_FALSE(os::copyFile(program + QStringLiteral("/invent.mdb"), program + QStringLiteral("/nofolder/x")));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/x")));
}

// The target exists under another case, so renameFile refuses and both files keep their content.
// The source name is itself resolved without regard to case, as PROV.mdb below shows.
TEST_F(OsTest, RenameRefusesAnExistingTarget) {
    write(QStringLiteral("invent.mdb"), "main");
    write(QStringLiteral("prov.mdb"), "prov");
    EXPECT_FALSE(os::renameFile(program + QStringLiteral("/prov.mdb"), program + QStringLiteral("\\INVENT.MDB")));
    EXPECT_EQ(read(program + QStringLiteral("/invent.mdb")), QByteArray("main"));
    EXPECT_EQ(read(program + QStringLiteral("/prov.mdb")), QByteArray("prov"));

    EXPECT_TRUE(os::renameFile(program + QStringLiteral("\\PROV.mdb"), program + QStringLiteral("\\invent.new")));
    EXPECT_EQ(read(program + QStringLiteral("/invent.new")), QByteArray("prov"));
    // After the move the old name is gone, so renaming it again fails.
    EXPECT_FALSE(os::renameFile(program + QStringLiteral("/prov.mdb"), program + QStringLiteral("/other")));

    // The same file under another case is a rename, not a clash.
    EXPECT_TRUE(os::renameFile(program + QStringLiteral("/invent.new"), program + QStringLiteral("/INVENT.NEW")));
    // The check uses the new spelling exactly as it was passed.
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/INVENT.NEW")));
}

TEST_F(OsTest, FoldersAndListings) {
    EXPECT_TRUE(os::makeFolder(program + QStringLiteral("\\ARCHIVES\\20250102.QZV")));
    EXPECT_TRUE(os::makeFolder(program + QStringLiteral("\\Archives\\20250101.QZV")));  // same ARCHIVES
    // notes.txt.d is a folder, so it appears in neither listing: its name does not match *.qzv,
    // and listFiles leaves folders out.
    os::makeFolder(program + QStringLiteral("\\ARCHIVES\\notes.txt.d"));
    write(QStringLiteral("ARCHIVES/20250101.QZV/invent.mdb"));
    write(QStringLiteral("ARCHIVES/20250101.QZV/Redoreve.MDB"));
    write(QStringLiteral("ARCHIVES/20250101.QZV/readme.txt"));

    // The listings are spelled as on disk and sorted so that upper-case names come before
    // lower-case ones, as the order Redoreve.MDB then invent.mdb shows.
    EXPECT_EQ(os::listFolders(program + QStringLiteral("\\archives"), QStringLiteral("*.qzv")),
              (QStringList{QStringLiteral("20250101.QZV"), QStringLiteral("20250102.QZV")}));
    EXPECT_EQ(os::listFiles(program + QStringLiteral("\\archives\\20250101.qzv"), QStringLiteral("*.MDB")),
              (QStringList{QStringLiteral("Redoreve.MDB"), QStringLiteral("invent.mdb")}));
    // ARCHIVES holds only folders, so listing its files with * gives an empty list.
    EXPECT_EQ(os::listFiles(program + QStringLiteral("/ARCHIVES"), QStringLiteral("*")), QStringList());

    // removeFolder fails while the folder holds files; once each file has been removed through
    // listFiles, it succeeds.
    EXPECT_FALSE(os::removeFolder(program + QStringLiteral("\\archives\\20250101.qzv")));  // not empty
    for (const QString& f : os::listFiles(program + QStringLiteral("/ARCHIVES/20250101.QZV"), QStringLiteral("*")))
        EXPECT_TRUE(os::removeFile(program + QStringLiteral("/ARCHIVES/20250101.QZV/") + f));
    EXPECT_TRUE(os::removeFolder(program + QStringLiteral("\\archives\\20250101.qzv")));
    EXPECT_FALSE(os::folderExists(program + QStringLiteral("/ARCHIVES/20250101.QZV")));
    // removeFile refuses a path that names a folder.
    EXPECT_FALSE(os::removeFile(program + QStringLiteral("/ARCHIVES/20250102.QZV")));  // a folder
}

TEST(OsEncoding, Windows1256CarriesFrenchAndArabic) {
    const QString french = QStringLiteral("Élève à l'école: ç ù â ê î ô û ë ï ü œ è é");
    const QString arabic = QStringLiteral(" مـديـريـة  الـتـربـية  لـولايــة ، ؟ ؛");
    // Arabic text must survive the round trip whole, including the tatweel marks and the Arabic
    // punctuation.
    EXPECT_EQ(os::fromAnsi(os::toAnsi(arabic)), arabic);
    // Upper-case accented letters are not in the code page.
    EXPECT_EQ(os::fromAnsi(os::toAnsi(french)), QString(french).replace(0, 1, QLatin1Char('?')));

    const struct {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"é", "\xE9"}, {"ç", "\xE7"}, {"œ", "\x9C"}, {"ا", "\xC7"}, {"ـ", "\xDC"}, {"ي", "\xED"},
        {"€", "\x80"}, {"A1;", "A1;"}, {"日", "?"},  {"😀", "?"},
    };
    // Each character must map to its listed bytes; a character outside the code page, even one
    // outside the Basic Multilingual Plane, becomes a single question mark.
    for (const auto& c : cases) EXPECT_EQ(os::toAnsi(QString::fromUtf8(c.text)), c.bytes) << c.text;

    // All 256 byte values are built, and fromAnsi followed by toAnsi must give them back
    // unchanged, so no byte is lost to a replacement character.
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(os::toAnsi(os::fromAnsi(all)), all);  // every byte is a character and back
}

// The child takes the lock and reports the result on stdout. waitForReadyRead has a ceiling so a
// child that hangs fails the test, and the lock file must be in lower case in the system folder.
TEST_F(OsTest, InstanceLockIsSeenFromAnotherProcess) {
    QProcess holder;
    holder.start(QStringLiteral(OS_TEST_CHILD), {QStringLiteral("hold"), QStringLiteral("Sorvane")});
    ASSERT_TRUE(holder.waitForReadyRead(testsupport::kHangCeilingMs));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));
    EXPECT_TRUE(QFileInfo::exists(system + QStringLiteral("/sorvane.lock")));

    // instanceRunning matches the held name without regard to case and is false for any other
    // name; a second acquire from this process is Busy while the child holds the lock.
    EXPECT_TRUE(os::instanceRunning(QStringLiteral("Sorvane")));
    EXPECT_TRUE(os::instanceRunning(QStringLiteral("SORVANE")));
    EXPECT_FALSE(os::instanceRunning(QStringLiteral("El_tarvel")));
    EXPECT_EQ(os::acquireInstanceLock(QStringLiteral("Sorvane")), os::InstanceLock::Busy);

    // Closing the child's stdin gives it EOF so it exits; the lock must go with the process, with
    // no explicit release.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(testsupport::kHangCeilingMs));
    EXPECT_FALSE(os::instanceRunning(QStringLiteral("Sorvane")));  // dropped with its holder

    // Asks a separate process in lower case, so both the cross-process view and the
    // case-insensitive match are checked.
    auto probe = [] {
        QProcess p;
        p.start(QStringLiteral(OS_TEST_CHILD), {QStringLiteral("probe"), QStringLiteral("sorvane")});
        p.waitForFinished(testsupport::kHangCeilingMs);
        return p.readAllStandardOutput().trimmed();
    };
    ASSERT_EQ(os::acquireInstanceLock(QStringLiteral("Sorvane")), os::InstanceLock::Taken);
    EXPECT_EQ(probe(), QByteArray("running"));
    EXPECT_TRUE(os::instanceRunning(QStringLiteral("Sorvane")));
    // After an explicit release, another process must see the lock free.
    os::releaseInstanceLock(QStringLiteral("Sorvane"));
    EXPECT_EQ(probe(), QByteArray("free"));
}

// A lock that is not taken says why: the system's refusal (a system folder the process may not
// write, a lock file it may not write) apart from another copy holding it, and a lock that
// cannot be set there at all (its name taken by a folder). Nothing is held then.
struct LockCase {
    // Also used as the suffix of the generated test name.
    const char* name;
    // The refusal, for as long as the guard lives, and whether it bites here.
    std::function<std::pair<std::shared_ptr<void>, bool>(const QString& system)> refuse;
    // What acquireInstanceLock must report while the refusal is in force.
    os::InstanceLock expected;
};

// Each parameter runs with its own OsTest fixture, so refuse receives that test's system folder.
class InstanceLockRefused : public OsTest, public ::testing::WithParamInterface<LockCase> {};

// The guard lives only inside the inner block, so the refusal is lifted before releaseInstanceLock
// runs at the end.
TEST_P(InstanceLockRefused, SaysWhy) {
    const QString lock = os::instanceLockPath(QStringLiteral("Sorvane"));
    // instanceLockPath gives the same lower-case path that the child-process test saw.
    EXPECT_EQ(lock, system + QStringLiteral("/sorvane.lock"));
    {
        // When bites is false the refusal has no effect here, and the test skips instead of
        // failing.
        const auto [guard, bites] = GetParam().refuse(system);
        if (!bites)
            GTEST_SKIP() << "the permission does not bite here";
        EXPECT_EQ(os::acquireInstanceLock(QStringLiteral("Sorvane")), GetParam().expected);
        // After a refusal nothing is held, so instanceRunning is false.
        EXPECT_FALSE(os::instanceRunning(QStringLiteral("Sorvane")));
    }
    os::releaseInstanceLock(QStringLiteral("Sorvane"));
}

INSTANTIATE_TEST_SUITE_P(
    Os, InstanceLockRefused,
    ::testing::Values(
        LockCase{"SystemFolderReadOnly",
                 [](const QString& system) {
                     // The system folder is created first, so the read-only guard has an existing
                     // folder to act on.
                     QDir().mkpath(system);
                     auto folder = std::make_shared<testsupport::ReadOnlyFolder>(system);
                     return std::pair<std::shared_ptr<void>, bool>{folder, folder->holds()};
                 },
                 os::InstanceLock::Denied},
        LockCase{"LockFileOfAnotherUser",
                 [](const QString& system) {
                     QDir().mkpath(system);
                     // An empty lock file is created first, and then the testsupport guard acts on
                     // it; holds() tells whether writing it is really refused here.
                     EXPECT_TRUE(QFile(system + QStringLiteral("/sorvane.lock")).open(QIODevice::WriteOnly));
                     auto file = std::make_shared<testsupport::ForeignReadOnlyFile>(system + QStringLiteral("/sorvane.lock"));
                     return std::pair<std::shared_ptr<void>, bool>{file, file->holds()};
                 },
                 os::InstanceLock::Denied},
        LockCase{"LockNameTakenByAFolder",
                 [](const QString& system) {
                     // There is no guard: a folder at the lock's path makes the lock Unavailable
                     // rather than Denied, and the result of mkpath serves as the bites flag.
                     return std::pair<std::shared_ptr<void>, bool>{nullptr,
                                                                   QDir().mkpath(system + QStringLiteral("/sorvane.lock"))};
                 },
                 os::InstanceLock::Unavailable}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder's work lock: another process's take is Busy while one holds it; this process takes
// it again while it holds it; the holder's end drops it.
TEST_F(OsTest, FolderLockIsSeenFromAnotherProcess) {
    // The child locks the program folder itself rather than a named instance.
    QProcess holder;
    holder.start(QStringLiteral(OS_TEST_CHILD), {QStringLiteral("folder"), program});
    ASSERT_TRUE(holder.waitForReadyRead(testsupport::kHangCeilingMs));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));
    EXPECT_EQ(os::lockFolder(program), os::FolderLock::Busy);
    // Another process holding the lock leaves no entry in the folder, not even a hidden one.
    EXPECT_TRUE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());  // nothing written
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(testsupport::kHangCeilingMs));

    // Once the child has exited, the lock is free. Taking it twice in this process, the second
    // time with a trailing slash, succeeds both times, while another process still gets busy.
    ASSERT_EQ(os::lockFolder(program), os::FolderLock::Taken);
    EXPECT_EQ(os::lockFolder(program + QStringLiteral("/")), os::FolderLock::Taken);  // the same folder, again
    QProcess other;
    other.start(QStringLiteral(OS_TEST_CHILD), {QStringLiteral("folder"), program});
    ASSERT_TRUE(other.waitForReadyRead(testsupport::kHangCeilingMs));
    EXPECT_EQ(other.readLine().trimmed(), QByteArray("busy"));
    other.closeWriteChannel();
    other.waitForFinished(testsupport::kHangCeilingMs);
    // unlockFolder is called once for each take.
    os::unlockFolder(program);
    os::unlockFolder(program);
    // A folder that does not exist cannot be locked at all.
    EXPECT_EQ(os::lockFolder(root.filePath(QStringLiteral("absent"))), os::FolderLock::Unavailable);
}

// A copy that runs out of room says so, leaves no part of itself and keeps the former target.
TEST_F(OsTest, CopyTellsAFullDisk) {
    // A 256 KiB source under a 64 KiB file size limit: the copy must stop partway, report NoSpace,
    // keep the former target and leave no temporary.
    const QString source = write(QStringLiteral("big.mdb"), QByteArray(256 * 1024, 'b'));
    const QString target = write(QStringLiteral("Archives/big.mdb"), "former");
    os::CopyError why = os::CopyError::None;
    {
        // The limit lasts only for this block, so the later successful copy runs without it.
        testsupport::FileSizeLimit full(64 * 1024);
        EXPECT_FALSE(os::copyFile(source, target, &why));
    }
    EXPECT_EQ(why, os::CopyError::NoSpace);
    EXPECT_EQ(read(target), QByteArray("former"));
    EXPECT_EQ(QDir(program + QStringLiteral("/Archives")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.mdb"});
    // why is set on every call: SourceMissing for a missing source, then None after a copy that
    // succeeds.
    EXPECT_FALSE(os::copyFile(program + QStringLiteral("/absent"), target, &why));
    EXPECT_EQ(why, os::CopyError::SourceMissing);
    EXPECT_TRUE(os::copyFile(source, target, &why));
    EXPECT_EQ(why, os::CopyError::None);
    EXPECT_EQ(read(target), read(source));
}

// The names in a folder, hidden ones included: a temporary left behind shows here.
QStringList namesIn(const QString& folder) {
    // Sorted by name and including hidden and system entries, so a leftover temporary changes the
    // list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// ---- syncs

// Watches the syncs the os layer makes (os::testing::failSyncs) while it lives: the path of each,
// with what `watched` held at that moment, and fails those `failing` answers an errno for.
class Syncs {
public:
    explicit Syncs(QString watched, std::function<int(const QString& path)> failing = {}) {
        os::testing::failSyncs([this, watched = std::move(watched), failing = std::move(failing)](const QString& path) {
            QFile f(watched);
            seen.push_back({path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>")});
            return failing ? failing(path) : 0;
        });
    }
    // Clearing the hook on destruction gives later code ordinary syncs again; copying is deleted
    // because the hook captures this.
    ~Syncs() { os::testing::failSyncs({}); }
    Syncs(const Syncs&) = delete;
    Syncs& operator=(const Syncs&) = delete;
    // One entry for each sync, in the order the syncs happened.
    std::vector<std::pair<QString, QByteArray>> seen;
};

// A copy's data is on the disk before the copy takes the target's name (the target still holds
// what it held), and that name after it: one sync of each.
TEST_F(OsTest, CopyIsOnTheDiskBeforeItIsCalledDone) {
    // The target's content at each sync shows the order: the first sync still sees the former
    // content, so the data is synced before the rename, and the second sees the new data.
    const QString source = write(QStringLiteral("invent.mdb"), "new data");
    const QString target = write(QStringLiteral("ARCHIVES/invent.mdb"), "former");
    Syncs syncs(target);
    ASSERT_TRUE(os::copyFile(source, target));
    ASSERT_EQ(syncs.seen.size(), 2u);
    EXPECT_EQ(QFileInfo(syncs.seen[0].first).absolutePath(), program + QStringLiteral("/ARCHIVES"));
    // The temporary is made beside the target, in the same folder, with a name that begins with
    // .copy-.
    EXPECT_TRUE(QFileInfo(syncs.seen[0].first).fileName().startsWith(QLatin1String(".copy-")));
    EXPECT_EQ(syncs.seen[0].second, QByteArray("former"));
    // The second sync is of the target's folder and comes after the rename.
    EXPECT_EQ(syncs.seen[1], std::make_pair(program + QStringLiteral("/ARCHIVES"), QByteArray("new data")));
}

// A sync that fails is a failed copy, said as the copy's other failures are. Before the rename the
// target stays as it was; after it, a target that was new goes again, and one that was replaced
// holds the copy, whole. A file system that has no sync for folders has nothing to sync there.
TEST_F(OsTest, CopyWhoseSyncFailsIsAFailure) {
    struct Case {
        const char* name;
        bool former;      // a file is at the target before the copy
        bool folder;      // the folder's sync fails, else the data's
        int failure;      // its errno
        // Whether copyFile returns true.
        bool copied;
        // The reason copyFile reports through why.
        os::CopyError why;
        QByteArray after;  // what the target holds afterwards
    };
    // FolderOfAReplacedFile fails after the rename, so the target already holds the new data even
    // though the copy reports failure. FolderWithoutSync fails the folder's sync with EINVAL,
    // which counts as having no sync there, so the copy succeeds.
    const Case cases[] = {
        {"DataOverAFormerFile", true, false, EIO, false, os::CopyError::Other, "former"},
        {"DataOnAFullDisk", false, false, ENOSPC, false, os::CopyError::NoSpace, "<none>"},
        {"FolderOfANewFile", false, true, EIO, false, os::CopyError::Other, "<none>"},
        {"FolderOfAReplacedFile", true, true, EIO, false, os::CopyError::Other, "new data"},
        {"FolderWithoutSync", false, true, EINVAL, true, os::CopyError::None, "new data"},
    };
    const QString source = write(QStringLiteral("invent.mdb"), "new data");
    const QString folder = program + QStringLiteral("/ARCHIVES");
    const QString target = folder + QStringLiteral("/invent.mdb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty ARCHIVES, so a target or temporary left by the previous
        // case cannot affect this one's listing.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (c.former) write(QStringLiteral("ARCHIVES/invent.mdb"), "former");
        os::CopyError why = os::CopyError::None;
        {
            // (path == folder) == c.folder sends the failure to the folder's sync when c.folder is
            // set, and to every other sync otherwise.
            Syncs syncs(target, [&](const QString& path) { return (path == folder) == c.folder ? c.failure : 0; });
            EXPECT_EQ(os::copyFile(source, target, &why), c.copied);
        }
        EXPECT_EQ(why, c.why);
        QFile f(target);
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>"), c.after);
        // Only the target may remain afterwards: no temporary after any failure.
        EXPECT_EQ(namesIn(folder), c.after == "<none>" ? QStringList() : QStringList{"invent.mdb"});  // no temporary left
    }
}

// A rename puts what it renames on the disk before its new name, then the folder it went to and
// the one it left; a failure of any of them leaves both names as they were.
TEST_F(OsTest, RenameIsOnTheDiskOrNotMade) {
    // from is in the program folder and to is in ARCHIVES, so the rename crosses folders and both
    // folders must be synced.
    const QString from = program + QStringLiteral("/invent.mdb.rep");
    const QString to = program + QStringLiteral("/ARCHIVES/invent.mdb.new");
    QDir().mkpath(program + QStringLiteral("/ARCHIVES"));
    const QStringList order = {from, program + QStringLiteral("/ARCHIVES"), program};
    // The first pass, with an empty string, fails no sync; each later pass fails one path of
    // order.
    for (const QString& failing : QStringList{QString()} + order) {
        SCOPED_TRACE(failing.toStdString());
        // Resets for the pass by removing the previous target and rewriting the source.
        QFile::remove(to);
        write(QStringLiteral("invent.mdb.rep"), "repaired");
        std::vector<std::pair<QString, QByteArray>> seen;
        {
            Syncs syncs(from, [&](const QString& path) { return path == failing ? EIO : 0; });
            EXPECT_EQ(os::renameFile(from, to), failing.isEmpty());
            seen = syncs.seen;
        }
        if (failing.isEmpty()) {
            // Three syncs, in order: the file at its old name, then the folder it moved to, then
            // the folder it left.
            ASSERT_EQ(seen.size(), 3u);
            for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].first, order[int(i)]);
            EXPECT_EQ(seen[0].second, QByteArray("repaired"));  // synced while still at its former name
            EXPECT_EQ(read(to), QByteArray("repaired"));
            EXPECT_FALSE(QFileInfo::exists(from));
        } else {
            // After any failed sync the source keeps its content and the new name is absent, even
            // when the failure comes from a folder sync.
            EXPECT_EQ(read(from), QByteArray("repaired"));
            EXPECT_FALSE(QFileInfo::exists(to));
        }
    }
}

// ---- files written whole

// The permission bits of a file, as the file system holds them.
mode_t modeOf(const QString& path) {
    struct stat st {};
    // Masking with 07777 keeps only the permission and special bits; a failed stat gives
    // mode_t(-1), which no expected value equals.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// The new content is shorter than the former, so any leftover tail would show in the read. The
// former file's mode is kept exactly, as 0600 staying 0600 shows.
TEST_F(OsTest, FileWrittenWholeReplacesTheFormerAndKeepsItsPermissions) {
    const QString target = write(QStringLiteral("Dir_Data.TXT"), "former contents, longer than the new ones");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    // why starts as Other so the check below shows the call itself set it to None.
    os::CopyError why = os::CopyError::Other;
    ASSERT_TRUE(os::writeWholeFile(target, "new", &why));
    EXPECT_EQ(why, os::CopyError::None);
    EXPECT_EQ(read(target), QByteArray("new"));
    EXPECT_EQ(modeOf(target), 0600u);
    // Bits the umask would take from a new file stay when the former file had them.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    // Empty content gives an empty file, not a failed write.
    ASSERT_TRUE(os::writeWholeFile(target, QByteArray()));
    EXPECT_EQ(read(target), QByteArray());
    EXPECT_EQ(modeOf(target), 0666u);
    // A new file gets what a plain new file gets.
    const QString plain = write(QStringLiteral("plain"));
    ASSERT_TRUE(os::writeWholeFile(program + QStringLiteral("/R_Ecran.TXT"), "0\r\n1\r\n0\r\n"));
    EXPECT_EQ(read(program + QStringLiteral("/R_Ecran.TXT")), QByteArray("0\r\n1\r\n0\r\n"));
    // A new file is compared with one made by the fixture's write, so the expected mode follows
    // whatever umask is in force.
    EXPECT_EQ(modeOf(program + QStringLiteral("/R_Ecran.TXT")), modeOf(plain));
    // The listing shows that no temporary was left in the program folder.
    EXPECT_EQ(namesIn(program), (QStringList{"Dir_Data.TXT", "R_Ecran.TXT", "plain"}));
}

// The name is taken as given, so an exact name is not turned into another case of it.
TEST_F(OsTest, FileWrittenWholeTakesItsNameExactly) {
    write(QStringLiteral("REMPLACE.JNL"), "other");
    ASSERT_TRUE(os::writeWholeFile(program + QStringLiteral("\\remplace.jnl"), "own"));
    // Both spellings exist afterwards, each with its own content.
    EXPECT_EQ(read(program + QStringLiteral("/REMPLACE.JNL")), QByteArray("other"));
    EXPECT_EQ(read(program + QStringLiteral("/remplace.jnl")), QByteArray("own"));
}

// Both a link to an existing file and a dangling link are replaced by regular files; the file the
// first link pointed at keeps its content.
TEST_F(OsTest, FileWrittenWholeReplacesALinkAndNeverWritesThroughIt) {
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    QFile outside(elsewhere + QStringLiteral("/kept"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("outside");
    outside.close();
    const QString link = program + QStringLiteral("/remplace.jnl");
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/kept"), link));
    // Writing through this dangling link would create elsewhere/absent, which the final listing
    // rules out.
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/absent"), program + QStringLiteral("/dangling")));

    EXPECT_TRUE(os::writeWholeFile(link, "journal"));
    EXPECT_TRUE(os::writeWholeFile(program + QStringLiteral("/dangling"), "file"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read(link), QByteArray("journal"));
    EXPECT_EQ(read(elsewhere + QStringLiteral("/kept")), QByteArray("outside"));
    EXPECT_EQ(read(program + QStringLiteral("/dangling")), QByteArray("file"));
    // Only kept remains in the outside folder.
    EXPECT_EQ(namesIn(elsewhere), QStringList{"kept"});
}

// Every way of failing leaves the former file byte for byte (or no file), no temporary beside
// it, and says why.
struct WholeFileFailure {
    const char* name;
    bool former;  // a file is there before the write
    // The reason writeWholeFile must report.
    os::CopyError why;
    // Sets the failure up for `target` in `folder`; what it returns lives while the write runs.
    std::function<std::shared_ptr<void>(const QString& folder, QString& target)> arrange;
};

// Parameterised over kWholeFileFailures; arrange may change target before the write.
class WholeFileFailures : public OsTest, public ::testing::WithParamInterface<WholeFileFailure> {};

// Quotes and a CRLF ending, so a byte-for-byte comparison catches any rewriting of the former
// file.
const QByteArray kFormer("\"Le Directeur\",\"M. Amrani\"\r\n");
// 4096 bytes, more than any size limit set below, so the full-disk cases can never fit.
const QByteArray kNew(4096, 'n');

TEST_P(WholeFileFailures, LeaveTheFormerFileAndNoTemporary) {
    const WholeFileFailure& c = GetParam();
    QString target = program + QStringLiteral("/Dir_Data.TXT");
    if (c.former) write(QStringLiteral("Dir_Data.TXT"), kFormer);
    QStringList before;
    os::CopyError why = os::CopyError::None;
    {
        // before is taken after arrange, so any folder or file that arrange creates is part of the
        // expected listing; the guard is released before the listing is compared again.
        const std::shared_ptr<void> failing = c.arrange(program, target);
        before = namesIn(program);
        EXPECT_FALSE(os::writeWholeFile(target, kNew, &why));
    }
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(namesIn(program), before);
    if (c.former) {
        EXPECT_EQ(read(program + QStringLiteral("/Dir_Data.TXT")), kFormer);
    }
}

// FullDiskOverAFormerFile sets the limit to the former file's size, so the former fits but kNew
// does not. NoRightToWrite requires its guard to take effect, and the last two cases point target
// at a path the write cannot create.
const WholeFileFailure kWholeFileFailures[] = {
    {"FullDiskOverAFormerFile", true, os::CopyError::NoSpace,
     [](const QString&, QString&) { return std::make_shared<testsupport::FileSizeLimit>(kFormer.size()); }},
    {"FullDiskForANewFile", false, os::CopyError::NoSpace,
     [](const QString&, QString&) { return std::make_shared<testsupport::FileSizeLimit>(16); }},
    {"NoRightToWrite", true, os::CopyError::Denied,
     [](const QString& folder, QString&) {
         auto guard = std::make_shared<testsupport::UnreadableFile>(folder + QStringLiteral("/Dir_Data.TXT"));
         EXPECT_TRUE(guard->holds());
         return guard;
     }},
    {"NoSuchFolder", false, os::CopyError::Other,
     [](const QString& folder, QString& target) {
         target = folder + QStringLiteral("/absent/Dir_Data.TXT");
         return std::shared_ptr<void>();
     }},
    {"FolderUnderTheName", false, os::CopyError::Other,
     [](const QString& folder, QString& target) {
         // A folder holds the target's name, so writeWholeFile cannot replace it and reports
         // Other.
         QDir(folder).mkdir(QStringLiteral("Dir_Data.TXT"));
         target = folder + QStringLiteral("/Dir_Data.TXT");
         return std::shared_ptr<void>();
     }},
};

INSTANTIATE_TEST_SUITE_P(Os, WholeFileFailures, ::testing::ValuesIn(kWholeFileFailures),
                         [](const ::testing::TestParamInfo<WholeFileFailure>& info) {
                             return std::string(info.param.name);
                         });

// The helper is copied into the program folder, keeping its permissions, so it can be started by
// the bare name OS_TEST_CHILD.EXE and then by full path with a backslash. The arguments include
// spaces, quotes, shell metacharacters, an empty string and non-ASCII text, and each must arrive
// unchanged.
TEST_F(OsTest, StartedProgramReceivesItsArgumentsUnchanged) {
    ASSERT_TRUE(os::copyFile(QStringLiteral(OS_TEST_CHILD), program + QStringLiteral("/os_test_child")));
    const QStringList passed = {QStringLiteral("VVW_9970"), QStringLiteral("two words"),
                                QStringLiteral("\"quoted\" 'single'"), QStringLiteral("a; rm -rf x && $HOME `id`"),
                                QString(), QStringLiteral("élève مكتبة")};
    const QString programs[] = {QStringLiteral("OS_TEST_CHILD.EXE"),
                                program + QStringLiteral("\\Os_Test_Child.EXE")};
    int n = 0;
    for (const QString& name : programs) {
        // Each program gets its own output file, args0 and then args1.
        const QString out = root.filePath(QStringLiteral("args%1").arg(n++));
        ASSERT_TRUE(os::startProgram(name, QStringList{QStringLiteral("args"), out} + passed, true)) << name.toStdString();
        // The child writes to a .part file and renames it, so once the file exists its content is
        // complete.
        ASSERT_TRUE(testsupport::waitUntil([&] { return QFileInfo::exists(out); })) << name.toStdString();
        QStringList received;
        const QByteArray bytes = read(out);
        // Each argument ends with a NUL, so split leaves one extra empty piece at the end. For
        // example, the arguments a, an empty one, and b give the bytes a\0\0b\0, which split into
        // a, '', b, '', and mid keeps the first three.
        for (const QByteArray& a : bytes.split('\0').mid(0, bytes.count('\0'))) received << QString::fromUtf8(a);
        EXPECT_EQ(received, passed) << name.toStdString();
    }
    // A program that cannot be found and a missing document both give false.
    EXPECT_FALSE(os::startProgram(QStringLiteral("Absent_program_xyz.EXE"), {}));
    EXPECT_FALSE(os::openDocument(program + QStringLiteral("/DADODIZI.CHM")));  // missing
}

// The settings are process-wide, so the refused formats leave dd/MM/yyyy in place. Separators that
// are empty, a digit, a space or two characters are refused, leaving the last accepted one.
TEST(OsSettings, DateFormatAndDecimalSeparatorAreProcessWide) {
    EXPECT_FALSE(os::shortDateFormat().isEmpty());
    EXPECT_TRUE(os::setShortDateFormat(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(os::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    for (const char* refused : {"", "dd/MM", "hello", "dd/MM/yyyy hh:mm"})
        EXPECT_FALSE(os::setShortDateFormat(QString::fromUtf8(refused))) << refused;
    EXPECT_EQ(os::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));

    EXPECT_TRUE(os::setDecimalSeparator(QStringLiteral(",")));
    EXPECT_TRUE(os::setDecimalSeparator(QStringLiteral(".")));
    for (const char* refused : {"", "5", " ", ".."})
        EXPECT_FALSE(os::setDecimalSeparator(QString::fromUtf8(refused))) << refused;
    EXPECT_EQ(os::decimalSeparator(), QStringLiteral("."));
}

TEST(OsEnvironment, BeepsAreCounted) {
    // Counted relative to the value before, so beeps made earlier in the process do not matter.
    const int before = os::beepCount();
    os::beep();
    os::beep();
    EXPECT_EQ(os::beepCount(), before + 2);
}

TEST_F(OsTest, PrinterListCanBeReplaced) {
    // An empty ECOLE_PRINTERS gives no printers and no default; a list separated by semicolons is
    // split in order, and its first entry is the default.
    qputenv("ECOLE_PRINTERS", "");
    EXPECT_TRUE(os::printers().isEmpty());
    EXPECT_TRUE(os::defaultPrinter().isEmpty());
    qputenv("ECOLE_PRINTERS", "Bureau;Salle 2");
    EXPECT_EQ(os::printers(), (QStringList{QStringLiteral("Bureau"), QStringLiteral("Salle 2")}));
    EXPECT_EQ(os::defaultPrinter(), QStringLiteral("Bureau"));
}

// DISPLAY is saved and removed and the display keyboard hook is set to null, so resolution queries
// give 0 by 0 and changes and toggles fail. testsupport::displayStandIn() is reinstalled
// afterwards, and DISPLAY is restored only if it had a value.
TEST(OsEnvironment, WithoutADisplayResolutionAndKeyboardReportFailure) {
    // The real services, without the stand-in every test runs with, and without a display.
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    os::setDisplayKeyboard(nullptr);
    EXPECT_FALSE(os::changeResolution(1024, 768));
    const os::Resolution r = os::currentResolution();
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
    EXPECT_FALSE(os::toggleKeyboardLayout(true));
    os::setDisplayKeyboard(&testsupport::displayStandIn());
    if (!display.isEmpty()) qputenv("DISPLAY", display);
}

// reset() gives the testsupport object a known state with a width of 1280. Each change is recorded
// whether or not it is accepted, so the refused 800 by 600 is the second entry, and each toggle is
// recorded with its argument.
TEST(OsEnvironment, AStandInAnswersForTheDisplayAndTheKeyboard) {
    testsupport::DisplayStandIn& standIn = testsupport::displayStandIn();
    standIn.reset();
    EXPECT_EQ(os::currentResolution().width, 1280);
    EXPECT_TRUE(os::changeResolution(1024, 768));
    EXPECT_EQ(os::currentResolution().height, 768);
    standIn.acceptChanges = false;
    EXPECT_FALSE(os::changeResolution(800, 600));
    ASSERT_EQ(standIn.changes.size(), 2u);
    EXPECT_EQ(standIn.changes[1].width, 800);
    EXPECT_TRUE(os::toggleKeyboardLayout(true));
    EXPECT_EQ(standIn.toggles, std::vector<bool>{true});
    standIn.reset();
}

}  // namespace
