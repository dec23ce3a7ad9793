// Damaged library databases as a user's disk leaves them, through every road that reads or
// replaces Redoreve.mdb: the start-up and the exit copy, the repair, the import and the start-up
// recovery. Each road ends with the good backup of ARCHIVES still holding its fifty titles and
// the user told.
#include "test_shell_fixture.h"

#include "common/replace_files.h"
#include "library/shell/archive_window.h"
#include "library/shell/maintenance.h"
#include "library/shell/repair_window.h"
#include "support/damaged_files.h"

using damaged::Damage;
using shelltest::ShellTest;

namespace {

constexpr int kTitles = 50;

int titles(const QString& file)
{
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(file, true);
        const int n = d.openRecordset(QStringLiteral("livre"), db::RecordsetType::Table).recordCount();
        d.close();
        ws.close();
        return n;
    } catch (const db::Error&) {
        return -1;
    }
}

class DamagedLibrary : public ShellTest, public ::testing::WithParamInterface<Damage> {
protected:
    // A library that ran once with fifty titles and left its exit copy.
    void SetUp() override
    {
        ShellTest::SetUp();
        started();
        for (int i = 1; i <= kTitles; ++i)
            exec(QStringLiteral("insert into livre (n_inscri, cote, Titre) values (?, ?, ?)"),
                 {i, QStringLiteral("C%1").arg(i), QStringLiteral("Titre %1").arg(i)});
        ASSERT_TRUE(lib::Fin_De_Travail(false));
        ASSERT_EQ(titles(backup()), kTitles);
        box_ = std::make_unique<ui::MessageInterceptor>();
    }
    void TearDown() override
    {
        box_.reset();
        ShellTest::TearDown();
    }

    QString backup() const { return prog(QStringLiteral("ARCHIVES/Redoreve.mdb")); }
    void damage(const QString& file) const { ASSERT_TRUE(damaged::apply(GetParam(), file, QStringLiteral("livre"))); }
    bool hasMessage(const QString& text) const
    {
        for (const ui::MessageRecord& m : box_->messages())
            if (m.text.contains(text, Qt::CaseInsensitive))
                return true;
        return false;
    }
    void expectGoodBackup() const
    {
        EXPECT_EQ(titles(backup()), kTitles);
        EXPECT_TRUE(common::checkDatabaseFile(backup(), common::requiredTablesLibrary()).isEmpty());
        EXPECT_TRUE(hasMessage(QStringLiteral("Redoreve.mdb")) || hasMessage(QStringLiteral("endomagée")) ||
                    hasMessage(QStringLiteral("Erreur N")));
    }

    std::unique_ptr<ui::MessageInterceptor> box_;
};

TEST_P(DamagedLibrary, StartAndQuitKeepTheGoodBackup)
{
    damage(base());
    const QByteArray before = damaged::read(backup());
    start();
    lib::Fin_De_Travail(false);
    expectGoodBackup();
    if (!common::checkDatabaseFile(base(), {}).isEmpty()) {
        EXPECT_EQ(damaged::read(backup()), before);
        EXPECT_TRUE(hasMessage(QStringLiteral("Redoreve.mdb n'a pas été copié dans ARCHIVES : ")));
    }
}

TEST_P(DamagedLibrary, RepairLeavesTheBackupAndNeverHidesALoss)
{
    started();
    lib::Ferme_Base_Biblio();
    damage(base());
    const QByteArray damagedBytes = damaged::read(base());

    lib::Repare_Base(base());
    expectGoodBackup();
    if (hasMessage(QStringLiteral("réparée avec succès"))) {
        lib::Ferme_Base_Biblio();
        EXPECT_EQ(titles(base()), kTitles);
    }
    if (damaged::read(base()) != damagedBytes) {
        EXPECT_EQ(damaged::read(common::oldFileFor(base())), damagedBytes);
    }
}

TEST_P(DamagedLibrary, ImportNeverBringsADamagedFileBack)
{
    started();
    const QString archive = prog(QStringLiteral("ARCHIVES/20210221.SVR"));
    ASSERT_TRUE(QFile::copy(backup(), archive));
    damage(archive);
    box_->script(ui::Answer::Yes);
    box_->script(ui::Answer::Yes);

    EXPECT_FALSE(lib::Importe_Archive(archive, QStringLiteral("21/02/2021")));
    EXPECT_TRUE(box_->last().text.startsWith(QStringLiteral("Erreur n°"))) << box_->last().text.toStdString();
    EXPECT_TRUE(box_->last().text.contains(QStringLiteral("20210221.SVR"))) << box_->last().text.toStdString();
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(titles(base()), kTitles);
    expectGoodBackup();
}

TEST_P(DamagedLibrary, RecoveryLeavesADamagedRepairedCopyAside)
{
    const QString copy = common::repairCopyFor(base());
    ASSERT_TRUE(QFile::rename(base(), copy));
    damage(copy);
    const QByteArray damagedBytes = damaged::read(copy);

    start();
    EXPECT_EQ(damaged::read(copy), damagedBytes);
    EXPECT_TRUE(hasMessage(QStringLiteral("Redoreve.mdb.rep : ")));
    // Not made anew from the template while its last backup is there.
    EXPECT_TRUE(hasMessage(QStringLiteral("Oui : reprendre la dernière sauvegarde")));
    expectGoodBackup();
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(titles(base()), kTitles);
}

// Damage the opening itself would not notice (random bytes, a spoilt page) is told at the start,
// not at the exit copy, with the last good backup offered; the default answer takes it back.
TEST_P(DamagedLibrary, StartTellsTheDamageAtOnceAndOffersTheBackup)
{
    damage(base());
    start();
    ui::MessageRecord first;
    for (const ui::MessageRecord& m : box_->messages())
        if (m.text.contains(QStringLiteral("Redoreve.mdb")) || m.text.contains(QStringLiteral("endomagée"))) {
            first = m;
            break;
        }
    EXPECT_TRUE(first.text.startsWith(QStringLiteral("La base de données semble endomagée\n"))) << first.text.toStdString();
    EXPECT_TRUE(first.text.contains(QStringLiteral("Oui : reprendre la dernière sauvegarde (ARCHIVES\\Redoreve.mdb")))
        << first.text.toStdString();
    EXPECT_TRUE(ends_.isEmpty());
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(titles(base()), kTitles);
    EXPECT_TRUE(common::checkDatabaseFile(base(), common::requiredTablesLibrary()).isEmpty());
    expectGoodBackup();
}

// The same day archived again after the database was damaged: nothing is archived, the day's
// archive keeps its good copy, and the user is told which file and why.
TEST_P(DamagedLibrary, ArchiveOverTheDaysArchiveKeepsItsGoodCopy)
{
    started();
    const QString folder = lib::Dossier_Archives();
    const QString date = QStringLiteral("21/02/2021");
    const QString archive = prog(QStringLiteral("ARCHIVES/20210221.SVR"));
    ASSERT_TRUE(lib::Archive_Base(folder, date));
    const QByteArray goodCopy = damaged::read(archive);
    lib::Ferme_Base_Biblio();
    damage(base());
    box_->clear();

    EXPECT_FALSE(lib::Archive_Base(folder, date));
    EXPECT_EQ(damaged::read(archive), goodCopy);
    EXPECT_EQ(titles(archive), kTitles);
    ASSERT_GE(box_->count(), 3);
    const ui::MessageRecord said = box_->messages()[2];  // after the two questions
    EXPECT_TRUE(said.text.startsWith(QStringLiteral("Archivage non effectué : Redoreve.mdb n'a pas été archivée.\n")))
        << said.text.toStdString();
    EXPECT_TRUE(said.text.endsWith(QStringLiteral("\nL'archivage du 21/02/2021 est conservé tel qu'il était.")))
        << said.text.toStdString();
    EXPECT_EQ(said.title, QStringLiteral("EL SORVANE"));
    EXPECT_EQ(said.icon, ui::Icon::Critical);
    expectGoodBackup();
}

INSTANTIATE_TEST_SUITE_P(Library, DamagedLibrary, ::testing::ValuesIn(damaged::kAll),
                         [](const auto& info) { return std::string(damaged::name(info.param)); });

}  // namespace
