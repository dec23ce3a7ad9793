// Every start-up step that would put a database file in place (its backup taken back, the
// yearly file made from the main database, a file made anew from its template, a damaged file
// replaced by its backup) first takes the program folder's work lock: while this process holds
// it, as a closing, an import or an archive would, the program started on the folder says that
// work is under way and changes nothing. Once the lock is free, the same start does the step.
#include "common/file_safety/journal.h"
#include "program_runs.h"
#include "support/damaged_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

namespace {

// What happens to the database before the start: removed, cut in half, or (the yearly file) not
// made yet: the main database as the first start made it from its template, no year chosen.
enum class Change { Removed, CutInHalf, FirstYear };

struct LockedStep {
    const char* name;
    const char* exe;
    QStringList arguments;
    bool ranOnce;          // ran once before, leaving its shut-down copies in ARCHIVES
    bool withoutBackups;   // ARCHIVES then removed: nothing to take back
    Change change;
    const char* file;      // the database in the program folder (a pattern: the year's file is "Perm????.mdb")
    const char* backups;   // its copies in ARCHIVES
    const char* then;      // what the program says it does now
    bool placedWhenFree;   // the start without the lock puts a sound file there
};

const LockedStep kSteps[] = {
    {"ElTarvelMissingMainDatabaseWithItsBackup", EL_TARVEL_EXE, {}, true, false, Change::Removed, "invent.mdb", "invent*.mdb",
     "Le programme va se fermer", true},
    {"ElTarvelMissingMainDatabaseMadeFromItsTemplate", EL_TARVEL_EXE, {}, true, true, Change::Removed, "invent.mdb", "invent*.mdb",
     "Le programme va se fermer", true},
    {"ElTarvelMissingYearFileWithItsBackup", EL_TARVEL_EXE, {}, true, false, Change::Removed, "Perm????.mdb", "Perm*.mdb",
     "Le programme continue sans l'inventaire permanent", true},
    {"ElTarvelFirstYearFileMadeFromTheMainDatabase", EL_TARVEL_EXE, {}, false, false, Change::FirstYear, "Perm????.mdb", "Perm*.mdb",
     "Le programme continue sans l'inventaire permanent", false},
    {"ElTarvelDamagedMainDatabaseWithItsBackup", EL_TARVEL_EXE, {}, true, false, Change::CutInHalf, "invent.mdb", "invent*.mdb",
     "Le programme va se fermer", true},
    {"SorvaneMissingDatabaseWithItsBackup", SORVANE_EXE, {QStringLiteral("VVW_9970")}, true, false, Change::Removed,
     "Redoreve.mdb", "Redoreve*.mdb", "Le programme va se fermer", true},
    {"SorvaneMissingDatabaseMadeFromItsTemplate", SORVANE_EXE, {QStringLiteral("VVW_9970")}, true, true,
     Change::Removed, "Redoreve.mdb", "Redoreve*.mdb", "Le programme va se fermer", true},
    {"SorvaneDamagedDatabaseWithItsBackup", SORVANE_EXE, {QStringLiteral("VVW_9970")}, true, false, Change::CutInHalf,
     "Redoreve.mdb", "Redoreve*.mdb", "Le programme va se fermer", true},
};

class StartWhileWorkIsUnderWay : public programs::LaidOutFolder<LockedStep> {
protected:
    programs::Run run(const QString& shots) const
    {
        return programs::runProgram(GetParam().exe, GetParam().arguments, dir, shots);
    }
    // The files of `folder` that `pattern` names (QDir matches it whatever the case), with their bytes.
    static QMap<QString, QByteArray> filesOf(const QString& folder, const char* pattern)
    {
        QMap<QString, QByteArray> out;
        for (const QString& f : QDir(folder).entryList({QString::fromUtf8(pattern)}, QDir::Files))
            out.insert(f, damaged::read(QDir(folder).filePath(f)));
        return out;
    }
    QMap<QString, QByteArray> databases() const { return filesOf(program(), GetParam().file); }
    QMap<QString, QByteArray> backupsOf() const { return filesOf(archives(), GetParam().backups); }
};

TEST_P(StartWhileWorkIsUnderWay, SaysSoAndChangesNothing)
{
    const LockedStep& s = GetParam();
    if (s.ranOnce) {
        const programs::Run first = run(QStringLiteral("first"));
        ASSERT_TRUE(first.finished && first.exitCode == 0) << first.said.toStdString();
    }
    const QMap<QString, QByteArray> made = databases();
    ASSERT_EQ(made.size(), s.ranOnce ? 1 : 0) << made.keys().join(' ').toStdString();
    const QString file = made.isEmpty() ? QString() : QDir(program()).filePath(made.firstKey());
    if (s.withoutBackups) {
        ASSERT_TRUE(QDir(archives()).removeRecursively());
    }
    if (s.change == Change::Removed) {
        ASSERT_TRUE(QFile::remove(file));
    }
    if (s.change == Change::CutInHalf) {
        ASSERT_TRUE(damaged::apply(damaged::Damage::CutInHalf, file, QString()));
    }
    if (s.change == Change::FirstYear) {
        ASSERT_TRUE(QFile::copy(QDir(program()).filePath(QStringLiteral("invent00.mdb")),
                                QDir(program()).filePath(QStringLiteral("invent.mdb"))));
    }
    const QMap<QString, QByteArray> before = databases();
    const QMap<QString, QByteArray> backups = backupsOf();

    {
        const common::FolderWork work(program());
        ASSERT_FALSE(work.busy());
        const programs::Run locked = run(QStringLiteral("locked"));
        ASSERT_TRUE(locked.finished) << locked.said.toStdString();
        EXPECT_TRUE(locked.said.contains(QStringLiteral("\nUne autre opération sur les bases de ce dossier est en cours (dans "
                                                        "El Tarvel ou El Sorvane) : rien n'est changé.\n") +
                                         QString::fromUtf8(s.then)))
            << locked.said.toStdString();
        EXPECT_EQ(databases(), before);
        EXPECT_EQ(backupsOf(), backups);
    }

    // The lock free, the same start does the step.
    const programs::Run free = run(QStringLiteral("free"));
    ASSERT_TRUE(free.finished) << free.said.toStdString();
    EXPECT_FALSE(free.said.contains(QStringLiteral("rien n'est changé"))) << free.said.toStdString();
    if (s.placedWhenFree) {
        const QMap<QString, QByteArray> placed = databases();
        ASSERT_EQ(placed.size(), 1) << free.said.toStdString();
        EXPECT_NE(placed.first(), before.value(placed.firstKey())) << free.said.toStdString();
        EXPECT_TRUE(damaged::read(QDir(program()).filePath(placed.firstKey())).startsWith("SQLite format 3"));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, StartWhileWorkIsUnderWay, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
