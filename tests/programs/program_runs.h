// The programs as a school runs them, without a person: a program folder laid out by the
// project's builder with its sample establishment (as the demo's), and a program started on it
// with --screenshot and run to its end (support: the builder and the programs themselves).
#pragma once

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace programs {

// "<dir>/program" and "<dir>/system" laid out with the sample; the builder's errors when it failed.
inline QString layOut(const QTemporaryDir& dir)
{
    QProcess layout;
    layout.start(QStringLiteral("bash"), {QStringLiteral(MAKE_PROGRAM_FOLDER), QStringLiteral(BUILD_DIR), dir.path(),
                                          QStringLiteral("--sample")});
    if (!layout.waitForFinished(testsupport::kHangCeilingMs))
        return QStringLiteral("the program-folder builder did not end");
    return layout.exitCode() == 0 ? QString() : QString::fromUtf8(layout.readAllStandardError());
}

struct Run {
    bool finished = false;
    int exitCode = -1;  // -1: it did not end by itself
    QString said;       // its standard error: every message box, with its answer
};

// `exe` with `arguments`, then --screenshot with its pictures under "<dir>/<shots>/shot".
inline Run runProgram(const char* exe, const QStringList& arguments, const QTemporaryDir& dir, const QString& shots)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("ECOLE_PROGRAM_DIR"), dir.filePath(QStringLiteral("program")));
    env.insert(QStringLiteral("ECOLE_SYSTEM_DIR"), dir.filePath(QStringLiteral("system")));
    env.insert(QStringLiteral("ECOLE_PRINTERS"), QStringLiteral("PDF"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.filePath(QStringLiteral("program")));
    process.start(QString::fromUtf8(exe),
                  arguments + QStringList{QStringLiteral("--screenshot"), dir.filePath(shots + QStringLiteral("/shot"))});
    Run r;
    r.finished = process.waitForFinished(testsupport::kHangCeilingMs);
    if (!r.finished) {
        process.kill();
        process.waitForFinished(testsupport::kHangCeilingMs);
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.said = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// A test on a program folder of its own, laid out before each case.
template <typename Param>
class LaidOutFolder : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString laidOut = layOut(dir);
        ASSERT_TRUE(laidOut.isEmpty()) << laidOut.toStdString();
    }
    QString program() const { return dir.filePath(QStringLiteral("program")); }
    QString archives() const { return QDir(program()).filePath(QStringLiteral("ARCHIVES")); }

    QTemporaryDir dir;
};

}  // namespace programs
