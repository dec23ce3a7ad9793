// Damaged library databases as a user's disk leaves them, through every road that reads or
// replaces Redoreve.mdb: the start-up and the exit copy, the repair, the import and the start-up
// recovery. Each road ends with the good backup of ARCHIVES still holding its fifty titles and
// the user told.
#include "test_shell_fixture.h"

#include "common/file_safety/backup_copy.h"
#include "common/file_safety/repair_copy.h"
#include "common/file_safety/replace_files.h"
#include "library/shell/archive_window.h"
#include "library/shell/maintenance.h"
#include "library/shell/repair_window.h"
#include "support/damaged_files.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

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

// A library that ran once with fifty titles and left its exit copy.
class RanOnce : public ShellTest {
protected:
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
    std::unique_ptr<ui::MessageInterceptor> box_;
};

class DamagedLibrary : public RanOnce, public ::testing::WithParamInterface<Damage> {
protected:
    void damage(const QString& file) const { ASSERT_TRUE(damaged::apply(GetParam(), file, QStringLiteral("livre"))); }
    bool hasMessage(const QString& text) const
    {
        for (const ui::MessageRecord& m : box_->messages())
            if (m.text.contains(text, Qt::CaseInsensitive))
                return true;
        return false;
    }
    // The good backup: the exit copy, or the name of its own a repair that lost rows kept it under.
    QString goodBackup() const
    {
        for (const QString& f : QDir(prog(QStringLiteral("ARCHIVES"))).entryList(QDir::Files))
            if (common::isKeptCopyOf(f, QStringLiteral("Redoreve.mdb")) && titles(prog(QStringLiteral("ARCHIVES/")) + f) == kTitles)
                return prog(QStringLiteral("ARCHIVES/")) + f;
        return backup();
    }
    void expectGoodBackup() const
    {
        EXPECT_EQ(titles(goodBackup()), kTitles);
        EXPECT_TRUE(common::checkDatabaseFile(goodBackup(), common::requiredTablesLibrary()).isEmpty());
        EXPECT_TRUE(hasMessage(QStringLiteral("Redoreve.mdb")) || hasMessage(QStringLiteral("endomagée")) ||
                    hasMessage(QStringLiteral("Erreur N")));
    }
};

// A file that is no database at all gives the repair nothing to read: the start says so and
// offers the last good backup or the way out, never the repair.
TEST_F(RanOnce, FileWithNothingToReadIsNeverOfferedTheRepair)
{
    ASSERT_TRUE(damaged::apply(Damage::Empty, base(), QStringLiteral("livre")));
    box_->script(ui::Answer::Yes);
    ASSERT_EQ(start(), lib::StartupResult::Ready);
    ASSERT_GE(box_->count(), 1);
    const ui::MessageRecord& question = box_->messages().first();
    EXPECT_TRUE(question.text.contains(QStringLiteral("la réparation ne peut rien en tirer"))) << question.text.toStdString();
    EXPECT_FALSE(question.text.contains(QStringLiteral("réparer la base"))) << question.text.toStdString();
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(titles(base()), kTitles);
}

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
    EXPECT_EQ(damaged::read(copy), damagedBytes);  // neither taken nor deleted, nor offered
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
    // In the words every check uses for that damage.
    EXPECT_TRUE(first.text.contains(damaged::told(GetParam(), base(), QStringLiteral("livre"),
                                                  common::requiredTablesLibrary())))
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
    EXPECT_TRUE(said.text.startsWith(QStringLiteral("Archivage non effectué : Redoreve.mdb n'a pas été archivée.\n") +
                                     damaged::told(GetParam(), base(), QStringLiteral("livre"),
                                                   common::requiredTablesLibrary())))
        << said.text.toStdString();
    EXPECT_TRUE(said.text.endsWith(QStringLiteral("\nL'archivage du 21/02/2021 est conservé tel qu'il était.")))
        << said.text.toStdString();
    EXPECT_EQ(said.title, QStringLiteral("EL SORVANE"));
    EXPECT_EQ(said.icon, ui::Icon::Critical);
    expectGoodBackup();
}

INSTANTIATE_TEST_SUITE_P(Library, DamagedLibrary, ::testing::ValuesIn(damaged::kAll),
                         [](const auto& info) { return std::string(damaged::name(info.param)); });

// The file's first page or its whole schema lost, or its header telling too few pages: the engine
// reads none of its tables, the repair gives back every row of every table. Since nothing could be
// counted before, it asks first; Yes takes the repaired file.
class SchemaDamagedLibrary : public DamagedLibrary {};

TEST_P(SchemaDamagedLibrary, RepairGivesBackEveryRowOfEveryTable)
{
    started();
    lib::Ferme_Base_Biblio();
    const QMap<QString, int> before = common::countRows(base());
    ASSERT_EQ(before.value(QStringLiteral("livre")), kTitles);
    damage(base());
    ASSERT_FALSE(db::checkDatabase(base()));
    box_->script(ui::Answer::Yes);

    lib::Repare_Base(base());
    EXPECT_TRUE(hasMessage(QStringLiteral("La réparation de Redoreve.mdb a perdu des données :\nla base n'a pas pu être "
                                          "lue avant la réparation")))
        << box_->last().text.toStdString();
    lib::Ferme_Base_Biblio();
    EXPECT_TRUE(db::checkDatabase(base()));
    EXPECT_EQ(common::countRows(base()), before);
    expectGoodBackup();
}

INSTANTIATE_TEST_SUITE_P(Library, SchemaDamagedLibrary, ::testing::ValuesIn(damaged::kSchemaDamages),
                         [](const auto& info) { return std::string(damaged::name(info.param)); });

// The exit copy of a library that ran once, made an hour ago.
class LibraryCopies : public RanOnce {
protected:
    void SetUp() override
    {
        RanOnce::SetUp();
        QFile exitCopy(backup());
        ASSERT_TRUE(exitCopy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(exitCopy.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
};

// Titles entered and the day archived, then the database damaged before the exit copy: the
// start-up offers the day's archive, newer than the exit copy, with its date and what would be
// lost; taken, the archive is copied back and stays as it was.
TEST_F(LibraryCopies, StartUpOffersTheDaysArchiveNewerThanTheExitCopy)
{
    started();
    for (int i = kTitles + 1; i <= kTitles + 10; ++i)
        exec(QStringLiteral("insert into livre (n_inscri, cote, Titre) values (?, ?, ?)"),
             {i, QStringLiteral("C%1").arg(i), QStringLiteral("Titre %1").arg(i)});
    const QString day = QStringLiteral("13/12/2026");
    {
        ui::MessageInterceptor answers;
        ASSERT_TRUE(lib::Archive_Base(lib::Dossier_Archives(), day));
    }
    const QString archive = prog(QStringLiteral("ARCHIVES/") + lib::Nom_Archive(day));
    const QByteArray archived = damaged::read(archive);
    lib::Ferme_Base_Biblio();
    ASSERT_TRUE(damaged::apply(Damage::CutInHalf, base(), QStringLiteral("livre")));

    ui::MessageInterceptor box;
    ASSERT_EQ(start(), lib::StartupResult::Ready);  // the default answer takes the copy offered
    const QString label = common::backupLabel(archive);
    EXPECT_EQ(label.section(QStringLiteral(" du "), 0, 0), QStringLiteral("ARCHIVES\\") + lib::Nom_Archive(day));
    EXPECT_TRUE(box.messages().value(0).text.contains(QStringLiteral("Oui : reprendre la dernière sauvegarde (") + label +
                                                      QStringLiteral(") ; ce qui a été saisi après le ") +
                                                      label.section(QStringLiteral(" du "), 1) +
                                                      QStringLiteral(" sera perdu")))
        << box.messages().value(0).text.toStdString();
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(titles(base()), kTitles + 10);
    EXPECT_EQ(damaged::read(archive), archived);
    EXPECT_TRUE(ends_.isEmpty());
}

// "Non : réparer la base" at the start on a file the repair cannot open: the repair says so and
// offers the last good copy, as the start-up did; the program ends only when that is refused too.
TEST_F(LibraryCopies, RepairThatCannotOpenTheFileOffersTheLastGoodCopy)
{
    for (const damaged::RepairFallbackCase& c : damaged::kRepairFallbackCases) {
        SCOPED_TRACE(c.name);
        lib::Ferme_Base_Biblio();
        QFile::remove(base());
        ASSERT_TRUE(QFile::copy(prog(QStringLiteral("ARCHIVES/Redoreve.mdb")), base()));
        ASSERT_TRUE(damaged::apply(c.damage, base(), QStringLiteral("livre")));
        const QByteArray damagedBytes = damaged::read(base());
        ends_.clear();
        ui::MessageInterceptor box{ui::Answer::No, c.copyTaken ? ui::Answer::Yes : ui::Answer::No};  // Non : réparer la base, then the copy
        const lib::StartupResult result = start();

        const ui::MessageRecord* fallback = nullptr;
        for (const ui::MessageRecord& m : box.messages())
            if (m.text.startsWith(QStringLiteral("La réparation de Redoreve.mdb n'a pas pu se faire.\n"))) fallback = &m;
        ASSERT_NE(fallback, nullptr) << box.last().text.toStdString();
        EXPECT_TRUE(fallback->text.contains(common::damageText(damaged::toldAs(c.damage), base(),
                                                               common::DamageContext::Repair)))
            << fallback->text.toStdString();
        EXPECT_TRUE(fallback->text.contains(QStringLiteral("Oui : reprendre la dernière sauvegarde (ARCHIVES\\Redoreve.mdb du ")));
        EXPECT_TRUE(fallback->text.endsWith(QStringLiteral("Non : quitter sans rien changer"))) << fallback->text.toStdString();
        for (const ui::MessageRecord& m : box.messages())
            EXPECT_FALSE(m.text.startsWith(QStringLiteral("Erreur N"))) << m.text.toStdString();
        if (c.copyTaken) {
            EXPECT_EQ(result, lib::StartupResult::Ready);
            EXPECT_TRUE(ends_.isEmpty());
            EXPECT_TRUE(globals::Base_Principale.isOpen());
            lib::Ferme_Base_Biblio();
            EXPECT_EQ(titles(base()), kTitles);
            EXPECT_EQ(damaged::read(common::oldFileFor(base())), damagedBytes);
        } else {
            EXPECT_EQ(result, lib::StartupResult::Ended);
            EXPECT_EQ(ends_.size(), 1);
            lib::Ferme_Base_Biblio();
            EXPECT_EQ(damaged::read(base()), damagedBytes);
        }
        EXPECT_EQ(titles(prog(QStringLiteral("ARCHIVES/Redoreve.mdb"))), kTitles);
        QFile::remove(common::oldFileFor(base()));
    }
}

// A library of many loans whose file lost its second half: the repair keeps the exit copy that
// holds every loan under a name of its own and says where, so that the two stops after it (the
// exit copy over the backup, then the pruning of its generation) leave the loans in ARCHIVES.
TEST_F(ShellTest, RepairOfACutLibraryKeepsTheFullerExitCopyThroughTheStops)
{
    constexpr int kLoans = 3000;
    started();
    db::Transaction t(globals::Espace_Travail);
    for (int i = 1; i <= kLoans; ++i)
        exec(QStringLiteral("insert into pret (carte, cote, restitution) values (?, ?, False)"),
             {QStringLiteral("A%1").arg(i), QStringLiteral("C%1").arg(i)});
    t.commit();
    ASSERT_TRUE(lib::Fin_De_Travail(false));
    const auto loansIn = [](const QString& file) {
        try {
            db::Workspace ws = db::Workspace::local();
            db::Database d = ws.openDatabase(file, true);
            const int n = d.openRecordset(QStringLiteral("select count(*) from pret"), db::RecordsetType::Snapshot).field(0).toInt();
            d.close();
            ws.close();
            return n;
        } catch (const db::Error&) {
            return -1;
        }
    };
    ASSERT_EQ(loansIn(prog(QStringLiteral("ARCHIVES/Redoreve.mdb"))), kLoans);
    started();
    lib::Ferme_Base_Biblio();
    ASSERT_TRUE(damaged::apply(Damage::CutInHalf, base(), QString()));

    ui::MessageInterceptor box{ui::Answer::Yes};  // the repaired copy, with its losses
    ASSERT_TRUE(lib::Repare_Base(base())) << box.last().text.toStdString();
    const QStringList kept = QDir(prog(QStringLiteral("ARCHIVES"))).entryList({QStringLiteral("Redoreve??????????????.mdb")});
    ASSERT_EQ(kept.size(), 1) << QDir(prog(QStringLiteral("ARCHIVES"))).entryList().join(' ').toStdString();
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("\nLa sauvegarde ARCHIVES\\Redoreve.mdb du ")) &&
                box.last().text.endsWith(QStringLiteral(" a plus de lignes que la base réparée : elle est conservée sous le "
                                                        "nom ARCHIVES\\") +
                                         kept.front() + QStringLiteral(", que les fermetures du programme ne remplacent pas.")))
        << box.last().text.toStdString();
    lib::Ferme_Base_Biblio();
    ASSERT_LT(loansIn(base()), kLoans);

    ASSERT_TRUE(lib::Fin_De_Travail(false));
    started();
    ASSERT_TRUE(lib::Fin_De_Travail(false));
    int most = 0;
    for (const QString& f : QDir(prog(QStringLiteral("ARCHIVES"))).entryList({QStringLiteral("Redoreve*.mdb")}, QDir::Files))
        most = std::max(most, loansIn(prog(QStringLiteral("ARCHIVES/")) + f));
    EXPECT_EQ(most, kLoans);
}

}  // namespace
