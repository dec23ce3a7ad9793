// The library program runs once: a second start while one runs ends at once; a start that
// cannot take its one-copy lock says why.
#include "platform/os/os.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/prctl.h>

using testsupport::kHangCeilingMs;

namespace {

QProcessEnvironment isolatedEnvironment(const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ECOLE_PROGRAM_DIR"), dir.filePath(QStringLiteral("program")));
    env.insert(QStringLiteral("ECOLE_SYSTEM_DIR"), dir.filePath(QStringLiteral("system")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    return env;
}

// A program started without the rights that let root pass over file modes, so that a folder of
// mode 555 refuses it as it refuses any user.
void startWithoutRightsOverride(QProcess& p, const QString& program, const QStringList& arguments)
{
    p.setChildProcessModifier([] {
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    });
    p.start(program, arguments);
}

}  // namespace

// With its system folder read-only, the program says which right it lacks where, and ends with
// a failure; nothing is made in the folder.
TEST(Sorvane, ReadOnlySystemFolderIsToldAndEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QProcessEnvironment env = isolatedEnvironment(dir);
    const QString system = env.value(QStringLiteral("ECOLE_SYSTEM_DIR"));
    ASSERT_TRUE(QDir().mkpath(system));
    const QFileDevice::Permissions mode = QFile::permissions(system);
    QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QProcess probe;
    probe.setProcessEnvironment(env);
    startWithoutRightsOverride(probe, QStringLiteral("touch"), {system + QStringLiteral("/essai")});
    ASSERT_TRUE(probe.waitForFinished(kHangCeilingMs));
    if (probe.exitCode() == 0) {
        QFile::setPermissions(system, mode);
        GTEST_SKIP() << "the permission does not bite here";
    }

    QProcess sorvane;
    sorvane.setProcessEnvironment(env);
    startWithoutRightsOverride(sorvane, QStringLiteral(SORVANE_EXE),
                               {QStringLiteral("VVW_9970"), QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("vue"))});
    const bool finished = sorvane.waitForFinished(kHangCeilingMs);
    QFile::setPermissions(system, mode);
    ASSERT_TRUE(finished);
    EXPECT_EQ(sorvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sorvane.exitCode(), 1);
    const QString told = QString::fromUtf8(sorvane.readAllStandardError());
    EXPECT_TRUE(told.contains(QStringLiteral("Accès refusé au dossier ") + QDir::toNativeSeparators(system) +
                              QStringLiteral(" : le programme n'a pas le droit d'y écrire")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Le programme ne peut démarrer."))) << told.toStdString();
    EXPECT_TRUE(QDir(system).isEmpty());
}

TEST(Sorvane, SecondStartEndsAtOnceWhileOneRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QProcessEnvironment env = isolatedEnvironment(dir);
    // The lock is looked at where the programs take it.
    qputenv("ECOLE_SYSTEM_DIR", env.value(QStringLiteral("ECOLE_SYSTEM_DIR")).toUtf8());
    const QString program = QStringLiteral("Sorvane");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(SORVANE_EXE), {QStringLiteral("VVW_9970")});
    ASSERT_TRUE(first.waitForStarted(kHangCeilingMs));
    // Until it has taken the lock, or has ended without it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return os::instanceRunning(program) || first.waitForFinished(5); }));
    ASSERT_EQ(first.state(), QProcess::Running);
    ASSERT_TRUE(os::instanceRunning(program));

    // The second ends by itself, before anything else, while the first still holds the lock.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(SORVANE_EXE), {QStringLiteral("VVW_9970")});
    ASSERT_TRUE(second.waitForFinished(kHangCeilingMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(os::instanceRunning(program));

    first.kill();
    first.waitForFinished(kHangCeilingMs);
    EXPECT_FALSE(os::instanceRunning(program));  // dropped with its holder
}
