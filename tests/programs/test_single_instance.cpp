// The library program runs once: a second start while one runs ends at once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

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

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(SORVANE_EXE), {QStringLiteral("VVW_9970")});
    ASSERT_TRUE(first.waitForStarted(10000));
    QThread::msleep(1500);  // let it take the lock
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    second.start(QStringLiteral(SORVANE_EXE), {QStringLiteral("VVW_9970")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(5000);
}
