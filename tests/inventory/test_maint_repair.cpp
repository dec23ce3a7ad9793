#include "test_maint_fixture.h"

#include <QFileInfo>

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

TEST_F(MaintTest, RepairFromTheMenuMendsADamagedFileAndTheProgramGoesOn)
{
    common::Ferme_Base_Invent();
    withDatabase(path("invent.mdb"), addItems);
    damage(path("invent.mdb"));
    ASSERT_FALSE(db::checkDatabase(path("invent.mdb")));
    // A leftover compaction file does not stop the repair.
    QFile::copy(path("invent00.mdb"), compactionFile());

    ASSERT_TRUE(repairDatabases(RepairContext::Menu)) << messages->last().text.toStdString();
    EXPECT_EQ(messages->last().text, "Base de données réparée avec succès");
    EXPECT_EQ(messages->last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_TRUE(db::checkDatabase(path("invent.mdb")));
    EXPECT_GT(items(path("invent.mdb")), kRows / 2);
    EXPECT_LT(items(path("invent.mdb")), kRows);
    // The damaged original is kept aside; nothing else is left behind.
    EXPECT_TRUE(QFile::exists(common::oldFileFor(path("invent.mdb"))));
    EXPECT_TRUE(QFile::exists(common::oldFileFor(path("Perm2025.MDB"))));
    EXPECT_FALSE(QFile::exists(compactionFile()));
    EXPECT_TRUE(QDir(programDir()).entryList({"*.new", "*.rep", "*.jnl"}, QDir::Files).isEmpty());
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_TRUE(globals::Base_Exercice.isOpen());
    EXPECT_TRUE(globals::Rs_Textes.isOpen());
    EXPECT_EQ(ends, 0);
}

TEST_F(MaintTest, RepairThatCannotReadTheFileKeepsItAndTheProgramGoesOn)
{
    common::Ferme_Base_Exercice();
    damage(path("Perm2025.MDB"));  // then its first pages
    {
        QFile f(path("Perm2025.MDB"));
        f.open(QIODevice::ReadWrite);
        f.seek(16);
        f.write(QByteArray(4000, '\xFF'));
    }
    const QByteArray before = [&] {
        QFile f(path("Perm2025.MDB"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    EXPECT_FALSE(repairDatabases(RepairContext::Menu));
    bool reported = false;
    for (const ui::MessageRecord& m : messages->messages()) reported = reported || m.text.startsWith("Erreur N° ");
    EXPECT_TRUE(reported);
    QFile f(path("Perm2025.MDB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(globals::Base_Principale.isOpen());  // the main pass succeeded and stays open
    EXPECT_EQ(ends, 0);
}

TEST_F(MaintTest, RepairAtStartUpWithoutYearlyPathRepairsTheMainDatabaseAndAsksForARestart)
{
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    globals::Chemin_Base.clear();
    globals::Chemin_Base_Exercice.clear();
    damage(path("invent.mdb"));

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
    const common::ReplaceResult r =
        repairFile(path("invent.mdb"), common::requiredTablesMain(), {path("invent.mdb"), path("Perm2025.MDB")});
    EXPECT_FALSE(r.ok);
    common::testing::setInterruptAfter(-1);

    // What the start-up does before anything would make the database anew.
    common::recoverInterruptedReplacements(programDir(), {"invent.mdb"}, "EL TARVEL");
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

TEST_F(MaintTest, LeftoverCompactionIsNeverDeletedWhileItsDatabaseIsMissing)
{
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    withDatabase(path("invent.mdb"), addItems);
    // An interruption of an earlier kind left the data only in prov.mdb.
    ASSERT_TRUE(QFile::rename(path("invent.mdb"), compactionFile()));

    const common::ReplaceResult r =
        repairFile(path("Perm2025.MDB"), common::requiredTablesYearly(), {path("invent.mdb"), path("Perm2025.MDB")});
    EXPECT_TRUE(r.ok) << r.description.toStdString();
    EXPECT_EQ(items(path("invent.mdb")), kRows);
    EXPECT_FALSE(QFile::exists(compactionFile()));
}
