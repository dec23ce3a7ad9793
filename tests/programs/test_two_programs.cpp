// The two programs on one program folder: El_tarvel (this process, its start-up and its year
// work run here) is held between two steps of a year closing or of its cancellation while the
// other program starts on the folder and runs to its end (support: the project's program-folder
// builder and the programs themselves). The journal of the work under way is its own: the other
// start-up leaves it and its files alone, and the work completes as if alone.
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/invent_db.h"
#include "common/file_safety/replace_files.h"
#include "inventory/shell/school_year.h"
#include "inventory/shell/startup.h"
#include "inventory/stock/fiscal_year.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"
#include "program_runs.h"
#include "support/display_standin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct TwoProgramsCase {
    const char* name;
    const char* other;  // the program started meanwhile
    QStringList arguments;
    bool cancellation;
    const char* told = nullptr;  // what the other program says of the work under way, when it meets it
};

const TwoProgramsCase kCases[] = {
    {"SorvaneDuringAClosing", SORVANE_EXE, {QStringLiteral("VVW_9970")}, false},
    {"SorvaneDuringACancellation", SORVANE_EXE, {QStringLiteral("VVW_9970")}, true},
    {"ElTarvelDuringAClosing", EL_TARVEL_EXE, {}, false},
    // Held after the year's file went into ARCHIVES, before the step back of the year counter:
    // the other start finds that file missing and must not take it back.
    {"ElTarvelDuringACancellation", EL_TARVEL_EXE, {}, true,
     "Le fichier Perm2026.MDB est absent du dossier du programme.\nUne autre opération sur les bases de ce dossier est en "
     "cours (dans El Tarvel ou El Sorvane) : rien n'est changé.\nLe programme continue sans l'inventaire permanent"},
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

class TwoPrograms : public programs::LaidOutFolder<TwoProgramsCase> {
protected:
    void SetUp() override
    {
        programs::LaidOutFolder<TwoProgramsCase>::SetUp();
        if (HasFatalFailure()) return;
        qputenv("ECOLE_PROGRAM_DIR", program().toUtf8());
        qputenv("ECOLE_SYSTEM_DIR", dir.filePath(QStringLiteral("system")).toUtf8());
        qputenv("ECOLE_PRINTERS", "PDF");
        common::setEndProgramHook([](int) {});
        testsupport::displayStandIn().reset();
        shell::StartupHooks hooks;
        hooks.initialYear = [] { return shell::savePermYear(QStringLiteral("2025")); };
        ASSERT_EQ(shell::runStartup(hooks), shell::StartupResult::Ready);
        ASSERT_EQ(globals::Annee_Exercice, 2025);
    }
    void TearDown() override
    {
        common::testing::setBeforeStep({});
        common::Ferme_Base_Invent();
        common::Ferme_Base_Exercice();
        globals::Rs_ParaPerm = db::Recordset();
        globals::Espace_Travail.close();
        common::setEndProgramHook({});
    }

    QString file(const QString& name) const { return QDir(program()).filePath(name); }

    // The other program, started on the folder and run to its end without a person.
    int runOther()
    {
        const programs::Run r = programs::runProgram(GetParam().other, GetParam().arguments, dir, QStringLiteral("shots"));
        otherSaid = r.said;
        return r.exitCode;
    }

    ui::MessageInterceptor messages;
    QString otherSaid;
};

TEST_P(TwoPrograms, TheOtherStartLeavesTheWorkUnderWayAlone)
{
    const bool cancellation = GetParam().cancellation;
    // The other program ran once on the folder, and made its database there.
    ASSERT_EQ(runOther(), 0) << otherSaid.toStdString();
    if (cancellation) {
        ASSERT_TRUE(stock::closeFiscalYear());
    }
    const QString year2026 = file(QStringLiteral("Perm2026.MDB"));
    // Held once the work has moved its first file: the new year placed, or the year kept aside.
    int exitCode = -2;
    QByteArray journalBefore, journalAfter;
    bool placedBefore = false, placedAfter = false;
    common::testing::setBeforeStep([&](int done) {
        if (done != 2 || exitCode != -2) return;
        journalBefore = bytesOf(file(QStringLiteral("remplace.jnl")));
        placedBefore = QFileInfo::exists(year2026);
        exitCode = runOther();
        journalAfter = bytesOf(file(QStringLiteral("remplace.jnl")));
        placedAfter = QFileInfo::exists(year2026);
    });
    EXPECT_TRUE(cancellation ? stock::cancelLastClosing() : stock::closeFiscalYear()) << messages.last().text.toStdString();
    common::testing::setBeforeStep({});

    ASSERT_NE(exitCode, -2) << "the work was never held";
    EXPECT_EQ(exitCode, 0) << otherSaid.toStdString();
    EXPECT_NE(journalBefore, QByteArray("<none>"));
    EXPECT_EQ(journalAfter, journalBefore) << otherSaid.toStdString();
    EXPECT_EQ(placedAfter, placedBefore);
    EXPECT_FALSE(otherSaid.contains(QStringLiteral("remis en place"))) << otherSaid.toStdString();
    EXPECT_FALSE(otherSaid.contains(QStringLiteral("défaite"))) << otherSaid.toStdString();
    if (GetParam().told) {
        EXPECT_TRUE(otherSaid.contains(QString::fromUtf8(GetParam().told))) << otherSaid.toStdString();
    }

    // Each program says what is so: the year in place, its file where it belongs.
    EXPECT_EQ(messages.last().text, cancellation ? QStringLiteral("annulation terminée") : QStringLiteral("Clôture terminée"));
    EXPECT_EQ(globals::Annee_Exercice, cancellation ? 2025 : 2026);
    EXPECT_EQ(QFileInfo::exists(year2026), !cancellation);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("remplace.jnl"))));
    EXPECT_TRUE(QDir(program()).entryList({QStringLiteral("*.new")}, QDir::Files).isEmpty());
    if (cancellation) {
        EXPECT_EQ(QDir(file(QStringLiteral("ARCHIVES"))).entryList({QStringLiteral("Perm2026??????????????.MDB")}, QDir::Files).size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, TwoPrograms, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
