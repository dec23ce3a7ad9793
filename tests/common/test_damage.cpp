// Damage told one way: each kind of damage a user's disk leaves is found by every check and told
// in its one wording (the file, what happened, what to do); long checks and copies show their
// progress.
#include "common/file_safety/backup_copy.h"
#include "common/file_safety/damage.h"
#include "common/file_safety/repair_copy.h"
#include "common/file_safety/replace_files.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"
#include "platform/ui/progress.h"
#include "support/damaged_files.h"
#include "support/version_files.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each damage of the fixtures, and those no file on a disk needs: gone, overwritten from its first
// byte to its last, and only its header overwritten (its pages are still a database's).
// `table` is the table the damage takes.
enum class Spoil { Fixture, Absent, Overwritten, HeaderOverwritten };
struct Case {
    const char* name;
    Spoil spoil;
    damaged::Damage damage;
    common::DamageKind kind;
    QStringList gone;   // the tables told as gone
    bool quickSees;     // the start-up's quick check finds it too
};

const Case kCases[] = {
    {"RandomBytesInTheMiddle", Spoil::Fixture, damaged::Damage::RandomBytesInTheMiddle, common::DamageKind::Unreadable, {}, true},
    {"CutInHalf", Spoil::Fixture, damaged::Damage::CutInHalf, common::DamageKind::Unreadable, {}, true},
    {"DamagedPageInOneTable", Spoil::Fixture, damaged::Damage::DamagedPageInOneTable, common::DamageKind::Unreadable, {}, true},
    {"Empty", Spoil::Fixture, damaged::Damage::Empty, common::DamageKind::NotADatabase, {}, true},
    {"Overwritten", Spoil::Overwritten, damaged::Damage::Empty, common::DamageKind::NotADatabase, {}, true},
    {"HeaderOverwritten", Spoil::HeaderOverwritten, damaged::Damage::Empty, common::DamageKind::Unreadable, {}, true},
    {"WithoutOneTable", Spoil::Fixture, damaged::Damage::WithoutOneTable, common::DamageKind::TablesMissing, {"designat"}, false},
    {"WithoutTables", Spoil::Fixture, damaged::Damage::WithoutTables, common::DamageKind::TablesMissing, {"lignes", "designat"}, false},
    {"Absent", Spoil::Absent, damaged::Damage::Empty, common::DamageKind::Absent, {}, false},
};

class DamageTold : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A database of several pages holding lignes and designat.
    QString database(const QString& name, int rows = 400)
    {
        const QString path = dir.filePath(name);
        testsupport::makeVersion(path, "sain");
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path);
        d.execute("CREATE TABLE designat (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, designation TEXT(30))");
        ws.beginTrans();
        for (int i = 0; i < rows; ++i) d.execute("INSERT INTO lignes (v) VALUES (?)", {QString("ligne")});
        for (int i = 0; i < 50; ++i) d.execute("INSERT INTO designat (designation) VALUES (?)", {QString(30, 'd')});
        ws.commitTrans();
        d.close();
        ws.close();
        return path;
    }
    QTemporaryDir dir;
    ui::MessageInterceptor messages;
};

TEST_P(DamageTold, EveryCheckTellsItInItsOneWording)
{
    const Case& c = GetParam();
    const QString path = database("Perm2026.MDB");
    switch (c.spoil) {
    case Spoil::Fixture: ASSERT_TRUE(damaged::apply(c.damage, path, "designat")); break;
    case Spoil::Absent: ASSERT_TRUE(QFile::remove(path)); break;
    case Spoil::Overwritten:
    case Spoil::HeaderOverwritten: {
        QByteArray bytes = damaged::read(path);
        const qsizetype overwritten = c.spoil == Spoil::Overwritten ? bytes.size() : 100;
        bytes.replace(0, overwritten, QByteArray(overwritten, '\x5A'));
        ASSERT_TRUE(damaged::write(path, bytes));
        break;
    }
    }
    const QStringList tables{"lignes", "designat"};
    const QString told = common::damageText(c.kind, path, common::DamageContext::Database, c.gone);
    EXPECT_EQ(common::checkDatabaseFile(path, tables), told);
    EXPECT_EQ(common::quickCheckProblem(path), c.quickSees ? told : QString());
    EXPECT_EQ(common::checkDatabaseFile(path, tables, common::DamageContext::Copy),
              common::damageText(c.kind, path, common::DamageContext::Copy, c.gone));
    // The file is named, and the wording says what to do.
    EXPECT_TRUE(told.startsWith("Le fichier Perm2026.MDB est ")) << told.toStdString();
    EXPECT_TRUE(told.contains("Reprenez sa dernière sauvegarde") || told.contains("reprenez sa dernière sauvegarde"))
        << told.toStdString();
    EXPECT_FALSE(told.contains("valide"));
}

INSTANTIATE_TEST_SUITE_P(Common, DamageTold, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The one wording of each kind, for the program's database, a copy and the repair.
TEST(DamageWording, OneSentenceForEachKind)
{
    using common::DamageContext;
    using common::DamageKind;
    struct Wording {
        DamageKind kind;
        DamageContext context;
        QStringList tables;
        const char* text;
    };
    const Wording wordings[] = {
        {DamageKind::Unreadable, DamageContext::Database, {},
         "Le fichier Perm2026.MDB est endommagé : une partie de son contenu ne peut plus être lue. Reprenez sa "
         "dernière sauvegarde, ou réparez la base pour garder ce qui reste lisible."},
        {DamageKind::NotADatabase, DamageContext::Database, {},
         "Le fichier Perm2026.MDB est endommagé : ce n'est plus une base de données (il est vide ou son contenu a "
         "été écrasé). Reprenez sa dernière sauvegarde : la réparation ne peut rien en tirer."},
        {DamageKind::TablesMissing, DamageContext::Database, {"designat"},
         "Le fichier Perm2026.MDB est endommagé : la table designat en a disparu. Reprenez sa dernière sauvegarde."},
        {DamageKind::TablesMissing, DamageContext::Database, {"lignes", "designat"},
         "Le fichier Perm2026.MDB est endommagé : les tables lignes, designat en ont disparu. Reprenez sa dernière "
         "sauvegarde."},
        {DamageKind::Absent, DamageContext::Database, {},
         "Le fichier Perm2026.MDB est absent du dossier du programme. Remettez-le en place, ou reprenez sa dernière "
         "sauvegarde s'il en a une."},
        {DamageKind::Unreadable, DamageContext::Copy, {},
         "Le fichier Perm2026.MDB est endommagé : une partie de son contenu ne peut plus être lue. Cette copie ne "
         "peut servir : prenez-en une autre."},
        {DamageKind::Absent, DamageContext::Copy, {},
         "Le fichier Perm2026.MDB est absent du dossier 20260314.QZV. Cette copie ne peut servir : prenez-en une autre."},
        {DamageKind::Unreadable, DamageContext::Repair, {},
         "Le fichier Perm2026.MDB est endommagé : une partie de son contenu ne peut plus être lue. La réparation ne "
         "peut rien en tirer : reprenez sa dernière sauvegarde."},
        {DamageKind::TablesMissing, DamageContext::Unguarded, {"Bons"},
         "Le fichier Perm2026.MDB est endommagé : la table Bons en a disparu. Le programme n'en garde pas de "
         "sauvegarde et ne le répare pas : remettez en place une copie que vous en avez faite, ou déplacez-le hors du "
         "dossier pour repartir d'une base vide."},
    };
    for (const Wording& w : wordings)
        EXPECT_EQ(common::damageText(w.kind, "/p/ARCHIVES/20260314.QZV/Perm2026.MDB", w.context, w.tables), w.text);
    EXPECT_EQ(common::damageOfError(db::err::Damaged), DamageKind::Unreadable);
    EXPECT_EQ(common::damageOfError(db::err::NotADatabase), DamageKind::NotADatabase);
    EXPECT_FALSE(common::damageOfError(db::err::FileNotFound).has_value());
}

// A check or a copy that lasts shows the file and a bar while it runs (the test's clock moves a
// tenth of a second at each look, so the second passes within the work); short ones show nothing.
class LongWork : public DamageTold {
protected:
    void SetUp() override
    {
        DamageTold::SetUp();
        ui::testing::setProgressClock([this] {
            now += step;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("Progression") && w->isVisible()) {
                    const QString text = w->findChild<QLabel*>()->text();
                    if (!seen.contains(text)) seen << text;
                    bars << w->findChild<QProgressBar*>()->value();
                }
            return now;
        });
    }
    void TearDown() override { ui::testing::setProgressClock({}); }
    qint64 now = 0;
    qint64 step = 0;
    QStringList seen;
    QList<int> bars;
};

TEST_F(LongWork, ChecksAndCopiesShowTheirProgress)
{
    const QString path = database("Perm2026.MDB", 5000);
    step = 0;
    EXPECT_TRUE(common::checkDatabaseFile(path, {"lignes"}).isEmpty());
    common::CopyFailure failure;
    EXPECT_TRUE(common::copyWithReason(path, dir.filePath("copie.MDB"), failure));
    EXPECT_TRUE(seen.isEmpty());

    step = 300;
    EXPECT_TRUE(common::checkDatabaseFile(path, {"lignes"}).isEmpty());
    EXPECT_TRUE(common::quickCheckProblem(path).isEmpty());
    // A file built under a name of its own shows the name of the one it stands for.
    EXPECT_TRUE(common::checkDatabaseFile(dir.filePath("copie.MDB"), {"lignes"}, common::DamageContext::Copy,
                                          common::CheckDepth::Integrity, "Perm2027.MDB")
                    .isEmpty());
    // A copy of three parts (a megabyte each) at half a second each.
    QByteArray big = damaged::read(path);
    big.append(QByteArray(2 * 1024 * 1024 + 10, '\0'));
    ASSERT_TRUE(damaged::write(dir.filePath("gros.MDB"), big));
    step = 600;
    EXPECT_TRUE(common::copyWithReason(dir.filePath("gros.MDB"), dir.filePath("copie.MDB"), failure));
    // A repair: one bar for the counts of its rows, the engine's check and the compaction.
    step = 300;
    const common::RepairCopyResult repair = common::makeRepairCopy(path, {});
    ASSERT_TRUE(repair.ok) << repair.description.toStdString();
    EXPECT_EQ(seen.join(" | ").toStdString(),
              "Vérification de Perm2026.MDB | Vérification de Perm2027.MDB | Copie de gros.MDB | Réparation de "
              "Perm2026.MDB");
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [](int v) { return v > 0 && v < 1000; }));
}

// A file the engine no longer opens whole (cut in half) is repaired into a copy holding the rows it
// still holds; since its rows could not be counted before, the loss is told as such.
class RepairedCopy : public DamageTold {};

TEST_F(RepairedCopy, KeepsTheRowsAFileCutInHalfStillHolds)
{
    const QString path = database("Perm2026.MDB", 4000);
    ASSERT_TRUE(damaged::apply(damaged::Damage::CutInHalf, path, "designat"));
    const QByteArray cut = damaged::read(path);
    const common::RepairCopyResult repair = common::makeRepairCopy(path, {});
    ASSERT_TRUE(repair.ok) << repair.description.toStdString();
    EXPECT_EQ(damaged::rows(repair.copy, "designat"), 50);
    EXPECT_GT(damaged::rows(repair.copy, "lignes"), 1000);
    EXPECT_LT(damaged::rows(repair.copy, "lignes"), 4001);
    ASSERT_EQ(repair.losses.size(), 1);
    EXPECT_TRUE(repair.losses[0].table.isEmpty());
    EXPECT_EQ(damaged::read(path), cut);
    EXPECT_FALSE(QFile::exists(path + ".tmp"));

    // With a backup, each table that holds fewer rows than it is named, with both counts.
    const QString backup = database("sauvegarde.MDB", 4000);
    const common::RepairCopyResult weighed = common::makeRepairCopy(path, backup);
    ASSERT_TRUE(weighed.ok) << weighed.description.toStdString();
    ASSERT_EQ(weighed.losses.size(), 2);
    EXPECT_EQ(weighed.losses[1].table, "lignes");
    EXPECT_EQ(weighed.losses[1].after, damaged::rows(weighed.copy, "lignes"));
    EXPECT_EQ(weighed.losses[1].inBackup, damaged::rows(backup, "lignes"));
}

}  // namespace
