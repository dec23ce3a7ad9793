// The library program runs once: a second start while one runs ends at once.
#include "platform/os/os.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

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

}  // namespace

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
