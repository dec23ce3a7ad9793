#include "common/file_safety/backup_copy.h"
#include "common/file_safety/recovery.h"
#include "inventory/shell/teller.h"
#include "test_maint_fixture.h"

#include "support/damaged_files.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

using namespace shell::maint;

namespace {

constexpr int kRows = 400;

void addItems(db::Database& d)
{
    for (int i = 1; i <= kRows; ++i)
        d.execute("INSERT INTO lignes (n_inscri, obs) VALUES (?, ?)", {i, QString(40, QLatin1Char('x'))});
}

// Scribbles over a page near the end of the file, where the rows just added lie.
void damage(const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pages = f.size() / 4096;
    ASSERT_GT(pages, 8);
    f.seek((pages - 4) * 4096 + 7);
    f.write(QByteArray(3000, '\xA5'));
}

int items(const QString& file)
{
    int n = -1;
    MaintTest::withDatabase(file, [&](db::Database& d) {
        n = d.openRecordset("select count(*) as n from lignes", db::RecordsetType::Snapshot).field("n").toInt();
    });
    return n;
}

}  // namespace

TEST_F(MaintTest, RepairFromTheMenuMendsASoundFileAndSaysItSucceeded)
{
    common::Ferme_Base_Invent();
    withDatabase(path("invent.mdb"), addItems);
    // A repaired copy left over by an earlier attempt does not stop the repair, and stays as it was.
    QFile::copy(path("invent00.mdb"), common::repairCopyFor(path("invent.mdb")));
    const QByteArray earlier = damaged::read(common::repairCopyFor(path("invent.mdb")));

    ASSERT_TRUE(repairDatabases(RepairContext::Menu)) << messages->last().text.toStdString();
    EXPECT_EQ(messages->last().text, "Base de données réparée avec succès");
    EXPECT_EQ(messages->last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(items(path("invent.mdb")), kRows);
    // Nothing was lost: no original is kept, and nothing is left behind but the earlier copy.
    EXPECT_FALSE(QFile::exists(common::oldFileFor(path("invent.mdb"))));
    EXPECT_FALSE(QFile::exists(common::oldFileFor(path("Perm2025.MDB"))));
    EXPECT_EQ(QDir(programDir()).entryList({"*.new", "*.rep", "*.old", "*.tmp", "*.jnl", ".*"},
                                           QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"invent.mdb.rep"});
    EXPECT_EQ(damaged::read(common::repairCopyFor(path("invent.mdb"))), earlier);
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_TRUE(globals::Base_Exercice.isOpen());
    EXPECT_TRUE(globals::Rs_Textes.isOpen());
    EXPECT_EQ(ends, 0);
}

// A swap journal not ours, met by the repair from the menu, is set aside and said with the
// result, under the program's title.
TEST_F(MaintTest, RepairSaysTheJournalItSetAside)
{
    {
        QFile journal(path("remplace.jnl"));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write("not a journal of ours\n");
    }
    ASSERT_TRUE(repairDatabases(RepairContext::Menu)) << messages->last().text.toStdString();
    EXPECT_TRUE(messages->last().text.startsWith("Base de données réparée avec succès\n\nLe journal remplace.jnl"))
        << messages->last().text.toStdString();
    EXPECT_TRUE(messages->last().text.contains("mis de côté")) << messages->last().text.toStdString();
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_FALSE(QFile::exists(path("remplace.jnl")));
}

// A repair that loses rows says which table and asks; it never claims success. Yes takes the
// repaired file (the original kept and named), No leaves the file as it was.
struct LossCase {
    const char* name;
    ui::Answer answer;
};
class RepairWithLosses : public MaintTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(RepairWithLosses, TellsWhatWasLostAndAsks)
{
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    withDatabase(path("invent.mdb"), addItems);
    damage(path("invent.mdb"));
    ASSERT_FALSE(db::checkDatabase(path("invent.mdb")));
    const QByteArray damagedBytes = damaged::read(path("invent.mdb"));
    messages->script(GetParam().answer);  // the question on the main database's losses

    repairDatabases(RepairContext::Menu);
    const ui::MessageRecord question = messages->messages().first();
    EXPECT_EQ(question.buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(question.text.startsWith("La réparation de invent.mdb a perdu des données :\nlignes : ")) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains("invent.mdb.old"));
    for (const ui::MessageRecord& m : messages->messages())
        EXPECT_FALSE(m.text.contains("réparée avec succès")) << m.text.toStdString();
    if (GetParam().answer == ui::Answer::Yes) {
        EXPECT_EQ(damaged::read(common::oldFileFor(path("invent.mdb"))), damagedBytes);
        EXPECT_TRUE(db::checkDatabase(path("invent.mdb")));
        EXPECT_GT(items(path("invent.mdb")), kRows / 2);
        EXPECT_LT(items(path("invent.mdb")), kRows);
        EXPECT_TRUE(messages->last().text.contains("invent.mdb : réparée, avec des pertes :\nlignes : "));
        EXPECT_TRUE(messages->last().text.contains("conservée sous le nom invent.mdb.old"));
    } else {
        EXPECT_EQ(damaged::read(path("invent.mdb")), damagedBytes);
        EXPECT_FALSE(QFile::exists(common::repairCopyFor(path("invent.mdb"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Maint, RepairWithLosses,
                         ::testing::Values(LossCase{"RepairedCopyTaken", ui::Answer::Yes},
                                           LossCase{"FileKeptAsItWas", ui::Answer::No}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table the engine can no longer read at all: the message gives what the last backup held.
TEST_F(MaintTest, UnreadableTableIsMeasuredAgainstTheLastBackup)
{
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    withDatabase(path("invent.mdb"), [](db::Database& d) {
        for (int i = 1; i <= 50; ++i)
            d.execute("INSERT INTO designat (designation, a_designation) VALUES (?, ?)", {QString("Table %1").arg(i), "طاولة"});
    });
    QFile::copy(path("invent.mdb"), path("ARCHIVES/invent.MDB"));
    ASSERT_TRUE(damaged::apply(damaged::Damage::DamagedPageInOneTable, path("invent.mdb"), "designat"));
    messages->script(ui::Answer::Yes);

    repairDatabases(RepairContext::Menu);
    const QString question = messages->messages().first().text;
    EXPECT_TRUE(question.contains("designat : illisible avant la réparation, 0 ligne après (50 lignes dans la sauvegarde ARCHIVES\\invent.MDB du "))
        << question.toStdString();
    EXPECT_TRUE(messages->last().text.contains("designat : illisible")) << messages->last().text.toStdString();
}

TEST_F(MaintTest, RepairThatCannotReadTheFileKeepsItAndTheProgramGoesOn)
{
    common::Ferme_Base_Exercice();
    ASSERT_TRUE(damaged::apply(damaged::Damage::EveryPageLost, path("Perm2025.MDB"), {}));
    const QByteArray before = damaged::read(path("Perm2025.MDB"));

    EXPECT_FALSE(repairDatabases(RepairContext::Menu));
    // Told once that the repair could not be made, then that the file stays damaged and closed;
    // never an engine error from reopening it, nor the advice to repair what cannot be read.
    QStringList texts;
    for (const ui::MessageRecord& m : messages->messages()) texts << m.text;
    EXPECT_TRUE(texts.filter("La réparation de Perm2025.MDB n'a pas pu se faire.").size() == 1) << texts.join(" | ").toStdString();
    EXPECT_TRUE(messages->last().text.contains("Perm2025.MDB : reste endommagée et n'est pas ouverte"))
        << messages->last().text.toStdString();
    EXPECT_TRUE(texts.filter("Erreur N°").isEmpty()) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.filter("réparez la base").isEmpty()) << texts.join(" | ").toStdString();
    EXPECT_FALSE(globals::Base_Exercice.isOpen());
    QFile f(path("Perm2025.MDB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(globals::Base_Principale.isOpen());  // the main pass succeeded and stays open
    EXPECT_EQ(ends, 0);
}

// A yearly file the engine no longer opens (its page size and first page overwritten) is read by
// the repair; refused, the repaired copy goes and the file stays as it was, closed, and said so,
// never reopened into an engine error.
TEST_F(MaintTest, RepairRefusedOnAFileTheEngineCannotOpenLeavesItClosed)
{
    common::Ferme_Base_Exercice();
    {
        QFile f(path("Perm2025.MDB"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(16));
        ASSERT_EQ(f.write(QByteArray(4000, '\xFF')), 4000);
    }
    const QByteArray before = damaged::read(path("Perm2025.MDB"));
    messages->script(ui::Answer::No);  // the question on the yearly file's losses

    EXPECT_FALSE(repairDatabases(RepairContext::Menu));
    QStringList texts;
    for (const ui::MessageRecord& m : messages->messages()) texts << m.text;
    EXPECT_TRUE(texts.value(0).startsWith("La réparation de Perm2025.MDB a perdu des données :\nla base n'a pas pu être lue"))
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(messages->last().text.contains("Perm2025.MDB : laissée telle qu'elle était (la réparation perdait des données).\n"
                                               "Perm2025.MDB : reste endommagée et n'est pas ouverte"))
        << messages->last().text.toStdString();
    EXPECT_TRUE(texts.filter("Erreur N°").isEmpty()) << texts.join(" | ").toStdString();
    EXPECT_EQ(damaged::read(path("Perm2025.MDB")), before);
    EXPECT_FALSE(QFile::exists(common::repairCopyFor(path("Perm2025.MDB"))));
    EXPECT_FALSE(globals::Base_Exercice.isOpen());
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_EQ(ends, 0);
}

TEST_F(MaintTest, RepairAtStartUpWithoutYearlyPathRepairsTheMainDatabaseAndAsksForARestart)
{
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    globals::Chemin_Base.clear();
    globals::Chemin_Base_Exercice.clear();

    EXPECT_TRUE(repairDatabases(RepairContext::EndsProgram));
    EXPECT_TRUE(messages->last().text.startsWith("Base de données réparée avec succès\n"));
    EXPECT_TRUE(messages->last().text.contains("relancez"));
    EXPECT_TRUE(db::checkDatabase(path("invent.mdb")));
    EXPECT_FALSE(QFile::exists(common::oldFileFor(path("Perm2025.MDB"))));
}

// The swap of a repair stops after each of its file operations in turn (journal, renames,
// journal removal), as when the machine stops there: the next start puts the database back.
class InterruptedRepair : public MaintTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedRepair, IsUndoneAtTheNextStart)
{
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    withDatabase(path("invent.mdb"), addItems);
    common::testing::setInterruptAfter(GetParam());
    const RepairOutcome r = repairFile(path("invent.mdb"), common::requiredTablesMain());
    EXPECT_EQ(r.status, RepairStatus::Failed);
    common::testing::setInterruptAfter(-1);

    // What the start-up does before anything would make the database anew.
    shell::tellRecovered(common::recoverInterruptedReplacements(programDir()));
    EXPECT_TRUE(db::checkDatabase(path("invent.mdb")));
    EXPECT_EQ(items(path("invent.mdb")), kRows);
    EXPECT_TRUE(QDir(programDir()).entryList({"*.new", "*.jnl"}, QDir::Files).isEmpty());
    EXPECT_TRUE(common::Ouvre_Base_Invent());
}

// Where the swap stopped, in words.
static std::string stopName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const where[] = {"BeforeTheJournal", "AfterTheJournal", "AfterTheOriginalSetAside",
                                        "AfterTheCopyTookItsPlace"};
    return where[info.param];
}

INSTANTIATE_TEST_SUITE_P(Maint, InterruptedRepair, ::testing::Values(0, 1, 2, 3), stopName);

// Each database has its own repaired copy: repairing the yearly file never touches the main
// database's, which stays where it is while the main database is missing, for the backup offer.
TEST_F(MaintTest, RepairedCopiesAreNamedAfterTheirDatabase)
{
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    withDatabase(path("invent.mdb"), addItems);
    ASSERT_TRUE(QFile::rename(path("invent.mdb"), common::repairCopyFor(path("invent.mdb"))));

    const RepairOutcome r = repairFile(path("Perm2025.MDB"), common::requiredTablesYearly());
    EXPECT_EQ(r.status, RepairStatus::Repaired) << r.description.toStdString();
    EXPECT_TRUE(QFile::exists(common::repairCopyFor(path("invent.mdb"))));
    shell::tellRecovered(common::recoverInterruptedReplacements(programDir()));
    EXPECT_FALSE(QFile::exists(path("invent.mdb")));
    EXPECT_EQ(items(common::repairCopyFor(path("invent.mdb"))), kRows);
    EXPECT_EQ(common::lastGoodBackup(path("ARCHIVES"), "invent.MDB", common::requiredTablesMain(), path("invent.mdb")),
              common::repairCopyFor(path("invent.mdb")));
}

// A file cut in half, whose shut-down copy in ARCHIVES holds every row: the repair keeps that copy
// under a name of its own before the repaired file takes its place, and says where; the two
// shut-downs after it (the copy over the backup, then the pruning of its generation) leave the
// rows in ARCHIVES.
struct CutFileCase {
    const char* name;
    const char* file;
    const char* backup;  // the shut-down copy's name
    const char* table;
    RepairContext context;
};
class RepairOfACutFile : public MaintTest, public ::testing::WithParamInterface<CutFileCase> {
protected:
    int rowsIn(const QString& file) const
    {
        return countWhere(file, QString("select count(*) as n from ") + GetParam().table);
    }
    // The most rows of the table that any copy of the file in ARCHIVES holds.
    int mostInArchives() const
    {
        int most = 0;
        const QString base = QFileInfo(GetParam().backup).completeBaseName();
        for (const QString& f : QDir(archives()).entryList({base + "*.MDB"}, QDir::Files))
            most = std::max(most, rowsIn(QDir(archives()).filePath(f)));
        return most;
    }
};

TEST_P(RepairOfACutFile, KeepsTheFullerBackupWhereNoShutDownTakesItAway)
{
    const CutFileCase& c = GetParam();
    constexpr int kMany = 20000;
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    const QString file = path(c.file);
    {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(file);
        db::Transaction t(ws);
        for (int i = 1; i <= kMany; ++i) {
            if (QString(c.table) == "Permanent")
                d.execute("INSERT INTO Permanent (designation, Qte, E_S) VALUES (?, ?, True)", {i % 40, 1.5});
            else
                d.execute("INSERT INTO lignes (n_inscri, obs) VALUES (?, ?)", {i, QString(40, QLatin1Char('x'))});
        }
        t.commit();
        d.close();
        ws.close();
    }
    const QStringList tables = QString(c.table) == "Permanent" ? common::requiredTablesYearly() : common::requiredTablesMain();
    ASSERT_TRUE(common::backUpDatabase(file, archives(), c.backup, tables).copied);
    ASSERT_TRUE(damaged::apply(damaged::Damage::CutInHalf, file, QString()));
    if (c.context == RepairContext::EndsProgram) {
        globals::Chemin_Base.clear();
        globals::Chemin_Base_Exercice.clear();
    }
    messages->script(ui::Answer::Yes);  // the question on the losses

    repairDatabases(c.context);
    const QString said = messages->last().text;
    EXPECT_TRUE(said.contains(QString("\nLa sauvegarde ARCHIVES\\") + c.backup + " du ")) << said.toStdString();
    const QStringList kept = QDir(archives()).entryList({QFileInfo(c.backup).completeBaseName() + "??????????????.MDB"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << QDir(archives()).entryList().join(' ').toStdString();
    EXPECT_TRUE(said.contains(" a plus de lignes que la base réparée : elle est conservée sous le nom ARCHIVES\\" + kept.front() +
                              ", que les fermetures du programme ne remplacent pas."))
        << said.toStdString();
    EXPECT_EQ(rowsIn(QDir(archives()).filePath(kept.front())), kMany);
    ASSERT_LT(rowsIn(file), kMany);

    // Quit, start and quit again: the shut-down copies of the repaired file.
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    for (int day = 1; day <= 2; ++day) {
        // Each a day after the one before: the backup it replaces was written then.
        if (QFile backup(QDir(archives()).filePath(c.backup)); backup.exists() && backup.open(QIODevice::ReadWrite))
            backup.setFileTime(QDateTime(QDate(2026, 1, day), QTime(17, 0)), QFileDevice::FileModificationTime);
        ASSERT_TRUE(common::backUpDatabase(file, archives(), c.backup, tables).copied);
    }
    EXPECT_EQ(mostInArchives(), kMany);
}

INSTANTIATE_TEST_SUITE_P(Maint, RepairOfACutFile,
                         ::testing::Values(CutFileCase{"YearFileFromTheMenu", "Perm2025.MDB", "Perm2025.MDB", "Permanent",
                                                       RepairContext::Menu},
                                           CutFileCase{"MainDatabaseAtStartUp", "invent.mdb", "invent.MDB", "lignes",
                                                       RepairContext::EndsProgram}),
                         [](const auto& info) { return std::string(info.param.name); });
