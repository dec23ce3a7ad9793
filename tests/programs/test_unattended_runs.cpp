// Both programs run with --screenshot to their end without a person, on a program folder laid
// out as the demo lays it out: on a good folder through the confirmed shut-down and its copies,
// and on one whose database was cut in half without ever copying it over its good backup.
// The time limit only guards against a run that would wait for a person.
#include "common/file_safety/replace_files.h"
#include "program_runs.h"
#include "support/damaged_files.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct Program {
    const char* name;
    const char* exe;
    QStringList arguments;       // before --screenshot
    const char* database;        // in the program folder
    const char* confirmation;    // the shut-down question as written out
    QStringList copies;          // name patterns of the shut-down copies in ARCHIVES
    QStringList (*tables)();
    const char* repairWindow;    // what a database without a backup leads to, when it is a window
};

const Program kPrograms[] = {
    {"El_tarvel", EL_TARVEL_EXE, {}, "invent.mdb", "message [Inventaire] Oui: Veuiller Confirmer Fin de Travail !!",
     {QStringLiteral("invent.MDB"), QStringLiteral("Perm*.MDB")}, common::requiredTablesMain, "-Mecano2.png"},
    {"Sorvane", SORVANE_EXE, {QStringLiteral("VVW_9970")}, "Redoreve.mdb",
     "message [EL SORVANE] Oui: Veuiller Confirmer Fin de Travail !!", {QStringLiteral("Redoreve.mdb")},
     common::requiredTablesLibrary, nullptr},
};

struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QString errors;
    QStringList pictures;  // file names, in order
};

class UnattendedRuns : public programs::LaidOutFolder<Program> {
protected:
    Outcome run(const QString& shots)
    {
        const Program& p = GetParam();
        const programs::Run ran = programs::runProgram(p.exe, p.arguments, dir, shots);
        Outcome r;
        r.finished = ran.finished;
        r.exitCode = ran.exitCode;
        r.errors = ran.said;
        r.pictures = QDir(dir.filePath(shots)).entryList({QStringLiteral("shot-*.png")}, QDir::Files, QDir::Name);
        for (const QString& f : r.pictures) {
            EXPECT_FALSE(QImage(QDir(dir.filePath(shots)).filePath(f)).isNull()) << f.toStdString();
        }
        return r;
    }

    // The shut-down copies in ARCHIVES with their bytes.
    QMap<QString, QByteArray> copies() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& f : QDir(archives()).entryList(GetParam().copies, QDir::Files))
            out.insert(f, damaged::read(QDir(archives()).filePath(f)));
        return out;
    }
};

TEST_P(UnattendedRuns, GoodFolderEndsThroughTheConfirmedShutDownAndItsCopies)
{
    const Program& p = GetParam();
    const Outcome r = run(QStringLiteral("good"));
    ASSERT_TRUE(r.finished) << p.name << " waited for a person:\n" << r.errors.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // The main window in both languages, then the shut-down question, answered Yes.
    EXPECT_EQ(r.pictures.filter(QStringLiteral("-Form1.png")).size(), 2) << r.pictures.join(' ').toStdString();
    ASSERT_FALSE(r.pictures.isEmpty());
    EXPECT_TRUE(r.pictures.last().endsWith(QStringLiteral("-message.png")));
    EXPECT_TRUE(r.errors.contains(QString::fromUtf8(p.confirmation))) << r.errors.toStdString();

    const QMap<QString, QByteArray> made = copies();
    EXPECT_EQ(made.size(), p.copies.size()) << made.keys().join(' ').toStdString();
    for (auto it = made.cbegin(); it != made.cend(); ++it) {
        const QStringList tables = QFileInfo(it.key()).fileName().startsWith(QStringLiteral("Perm"))
                                       ? common::requiredTablesYearly()
                                       : p.tables();
        EXPECT_EQ(common::checkDatabaseFile(QDir(archives()).filePath(it.key()), tables), QString()) << it.key().toStdString();
    }
}

// The start-up meets a database cut in half, with its good copies in ARCHIVES or with none (El_tarvel's
// repair window then opens): the run ends, and no copy is ever replaced by the damaged file.
TEST_P(UnattendedRuns, DatabaseCutInHalfEndsWithoutWaitingAndKeepsTheGoodCopies)
{
    const Program& p = GetParam();
    ASSERT_TRUE(run(QStringLiteral("first")).finished);
    const QMap<QString, QByteArray> good = copies();
    ASSERT_EQ(good.size(), p.copies.size());
    const QString database = QDir(program()).filePath(QString::fromUtf8(p.database));

    for (const bool withBackups : {true, false}) {
        SCOPED_TRACE(withBackups ? "with its copies in ARCHIVES" : "without copies");
        if (!withBackups) {
            ASSERT_TRUE(QDir(archives()).removeRecursively());
        }
        ASSERT_TRUE(damaged::apply(damaged::Damage::CutInHalf, database, QString()));
        const QString shots = withBackups ? QStringLiteral("damaged") : QStringLiteral("alone");
        const Outcome r = run(shots);
        ASSERT_TRUE(r.finished) << p.name << " waited for a person:\n" << r.errors.toStdString();
        EXPECT_NE(r.exitCode, -1) << r.errors.toStdString();
        EXPECT_FALSE(r.pictures.isEmpty()) << r.errors.toStdString();
        // El_tarvel's repair window, which once waited for a person, is pictured and closed.
        if (!withBackups && p.repairWindow) {
            EXPECT_EQ(r.pictures.filter(QString::fromLatin1(p.repairWindow)).size(), 1) << r.errors.toStdString();
        }
        // What the run left in ARCHIVES is sound: the good copies, or copies of a database put
        // back from them.
        const QMap<QString, QByteArray> after = copies();
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const QStringList tables = QFileInfo(it.key()).fileName().startsWith(QStringLiteral("Perm"))
                                           ? common::requiredTablesYearly()
                                           : p.tables();
            EXPECT_EQ(common::checkDatabaseFile(QDir(archives()).filePath(it.key()), tables), QString())
                << it.key().toStdString();
        }
        if (withBackups) {
            for (auto it = good.cbegin(); it != good.cend(); ++it)
                EXPECT_TRUE(after.contains(it.key())) << it.key().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, UnattendedRuns, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnattendedRun, ScreenshotWithoutItsPrefixIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ECOLE_PROGRAM_DIR"), dir.filePath(QStringLiteral("program")));
    env.insert(QStringLiteral("ECOLE_SYSTEM_DIR"), dir.filePath(QStringLiteral("system")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    for (const char* exe : {EL_TARVEL_EXE, SORVANE_EXE}) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QString::fromUtf8(exe), {QStringLiteral("--screenshot")});
        ASSERT_TRUE(process.waitForFinished(testsupport::kHangCeilingMs)) << exe;
        EXPECT_EQ(process.exitCode(), 2) << exe;
        EXPECT_TRUE(process.readAllStandardError().contains("--screenshot PREFIX")) << exe;
    }
}

}  // namespace
