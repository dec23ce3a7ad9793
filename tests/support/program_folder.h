// The set-up every test of the programs starts from: a program folder and a system folder in a
// temporary directory that the programs are pointed at, printers that never reach a real one, a
// screen of 1280 x 1024 that only the display stand-in sees (support/display_standin.h),
// the end of the program and the repair window recorded instead of taken, and every message box
// intercepted. The fixtures of each test folder derive from it and add their databases.
#pragma once

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"
#include "support/display_standin.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// Public, as the tables of cases reach into their fixture.
class ProgramFolderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("prog")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sys")));
        qputenv("ECOLE_PROGRAM_DIR", programDir().toUtf8());
        qputenv("ECOLE_SYSTEM_DIR", systemDir().toUtf8());
        qputenv("ECOLE_PRINTERS", "PDF");
        ends = repairs = 0;
        endCodes.clear();
        common::setEndProgramHook([this](int code) {
            ++ends;
            endCodes << code;
        });
        common::setRepairHook([this] {
            ++repairs;
            return false;
        });
        messages = std::make_unique<ui::MessageInterceptor>();
        displayStandIn().reset();
    }
    // The derived fixture closes its databases first, then calls this.
    void TearDown() override
    {
        globals::Espace_Travail.close();
        common::setEndProgramHook({});
        common::setRepairHook({});
        messages.reset();
    }

    QString programDir() const { return dir.filePath(QStringLiteral("prog")); }
    QString systemDir() const { return dir.filePath(QStringLiteral("sys")); }
    QString path(const QString& name) const { return QDir(programDir()).filePath(name); }

    QTemporaryDir dir;
    int ends = 0;           // ends of the program asked for
    QList<int> endCodes;    // their exit codes, in order
    int repairs = 0;        // repair windows asked for
    std::unique_ptr<ui::MessageInterceptor> messages;
};

}  // namespace testsupport
