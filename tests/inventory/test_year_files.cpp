// The yearly files of the permanent inventory against damaged files and stopped operations: the
// closing, its cancellation and the year chooser refuse a damaged year and name it, keeping the
// year in place and the good copies; a closing or a cancellation stopped at any point is
// completed or undone at the next start; the shut-down and the start-up name only copies that
// are there, and find the year's kept copies.
#include "shell_fixture.h"

#include "common/base/backup_offers.h"
#include "common/file_safety/backup_copy.h"
#include "common/file_safety/replace_files.h"
#include "inventory/stock/fiscal_year.h"
#include "inventory/stock/year_chooser.h"
#include "support/damaged_files.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFileInfo>

namespace {

using damaged::Damage;

constexpr int kProducts = 50;


int paraPerm()
{
    db::Recordset rs = globals::Base_Principale.openRecordset("select P_Decalage from ParaPerm");
    return rs.field(0).toInt();
}

void addMovement(int product, const QString& date, double qte)
{
    globals::Base_Exercice.execute(
        "insert into Permanent ([date], designation, Qte, Prix, E_S, Suppr, origine, fournisseur, N_BC, N_facture) "
        "values (?, ?, ?, 10, True, False, 1, 1, 0, 0)",
        {db::dateParam(date), product, qte});
}

// A program that ran in 2025 with fifty products, closed 2025 and ran in 2026; each year left a
// sound backup in ARCHIVES at a shut-down. Perm2025.MDB holds 50 movements, Perm2026.MDB its 50
// opening rows and one movement.
class YearFiles : public ShellTest {
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        deliver();
        ASSERT_EQ(start("2025"), shell::StartupResult::Ready);
        for (int i = 1; i <= kProducts; ++i) {
            globals::Base_Exercice.execute("INSERT INTO desi_per (desi, a_desi, famille) VALUES (?, ?, ?)",
                                           {QString("Craie %1").arg(i), QString::fromUtf8("طباشير"), 1});
            addMovement(i, "10/01/2025", i);
        }
        ASSERT_TRUE(shell::runShutdown().failedCopies.isEmpty());
        restart();
        ASSERT_TRUE(stock::closeFiscalYear());
        addMovement(1, "03/01/2026", 1);
        ASSERT_TRUE(shell::runShutdown().failedCopies.isEmpty());
        restart();
        ASSERT_EQ(globals::Annee_Exercice, 2026);
        messages->clear();
    }
    void TearDown() override
    {
        common::testing::setInterruptAfter(-1);
        stock::setYearFileRepair({});
        ShellTest::TearDown();
    }
    void restart()
    {
        resetGlobals();
        ASSERT_EQ(start(), shell::StartupResult::Ready);
    }
    QString year(int y) const { return path(QString("Perm%1.MDB").arg(y)); }
    // The year in place: the globals, ParaPerm and the open file, which holds `rows` movements.
    void expectInPlace(int y, int rows) const
    {
        EXPECT_EQ(globals::Annee_Exercice, y);
        EXPECT_EQ(globals::Decalage_Exercice, y - 2025);
        EXPECT_EQ(paraPerm(), y - 2025);
        ASSERT_TRUE(globals::Base_Exercice.isOpen());
        // Whatever the case of its name, as the programs find their files.
        EXPECT_EQ(QFileInfo(globals::Base_Exercice.path()).fileName().toUpper(), QString("PERM%1.MDB").arg(y));
        EXPECT_EQ(globals::Base_Exercice.openRecordset("Permanent", db::RecordsetType::Table).recordCount(), rows);
    }
    // A closing or a cancellation stopped after `stop` operations of its swap, then the next start.
    void stopThenRestart(bool cancellation, int stop)
    {
        common::testing::setInterruptAfter(stop);
        if (cancellation)
            stock::cancelLastClosing();
        else
            stock::closeFiscalYear();
        common::testing::setInterruptAfter(-1);
        messages->clear();
        restart();
    }
    QStringList leftovers() const
    {
        return QDir(programDir()).entryList({"*.new", "*.jnl"}, QDir::Files);
    }
    QStringList keptCopies(const QString& name) const
    {
        QStringList kept;
        for (const QString& f : QDir(path("ARCHIVES")).entryList(QDir::Files))
            if (common::isKeptCopyOf(f, name))
                kept << path("ARCHIVES/" + f);
        return kept;
    }
    const ui::MessageRecord* messageWith(const QString& text) const
    {
        for (const ui::MessageRecord& m : messages->messages())
            if (m.text.contains(text))
                return &m;
        return nullptr;
    }
};

// ---- damaged files

enum class Road { Cancellation, YearChooser, Closing };

struct DamagedYearCase {
    Road road;
    Damage damage;
};

std::vector<DamagedYearCase> damagedYearCases()
{
    std::vector<DamagedYearCase> cases;
    for (Road road : {Road::Cancellation, Road::YearChooser, Road::Closing})
        for (Damage d : damaged::kAll)
            cases.push_back({road, d});
    return cases;
}

std::string damagedYearName(const ::testing::TestParamInfo<DamagedYearCase>& info)
{
    static const char* const roads[] = {"Cancellation", "YearChooser", "Closing"};
    return std::string(roads[int(info.param.road)]) + damaged::name(info.param.damage);
}

class DamagedYear : public YearFiles, public ::testing::WithParamInterface<DamagedYearCase> {};

// The cancellation puts back 2025 and the chooser shows it; the closing reads 2026. A damaged
// file is refused and named with the year that stays; the user takes the last good copy (the
// cancellation) or leaves everything as it is (the others).
TEST_P(DamagedYear, IsRefusedNamedAndTheGoodCopiesStay)
{
    const DamagedYearCase& c = GetParam();
    const int damagedYear = c.road == Road::Closing ? 2026 : 2025;
    const QString live = year(damagedYear);
    const QString backup = path(QString("ARCHIVES/Perm%1.MDB").arg(damagedYear));
    const QByteArray backupBytes = damaged::read(backup);
    // The closing of 2025 kept 2025 as it closed it: its newest copy. 2026 has its shut-down copy.
    const QStringList closingCopy = keptCopies("Perm2025.MDB");
    ASSERT_EQ(closingCopy.size(), 1);
    const QString offered = damagedYear == 2025 ? closingCopy.front() : backup;
    if (c.road == Road::Closing)
        common::Ferme_Base_Exercice();
    const QString table = c.damage == Damage::WithoutOneTable ? "Permanent" : "desi_per";
    ASSERT_TRUE(damaged::apply(c.damage, live, table));
    const QByteArray damagedBytes = damaged::read(live);

    QString refusal;
    switch (c.road) {
    case Road::Cancellation:
        refusal = "Annulation avortée";
        messages->script(ui::Answer::Yes);  // the last good copy
        EXPECT_FALSE(stock::cancelLastClosing());
        break;
    case Road::YearChooser: {
        refusal = "L'exercice 2025 ne peut être mis en place";
        messages->script(ui::Answer::Cancel);
        stock::YearChooser w;
        w.years()->setCurrentRow(0);
        EXPECT_FALSE(w.choose());
        break;
    }
    case Road::Closing:
        refusal = "Clôture de l'année avortée";
        messages->script(ui::Answer::Cancel);
        EXPECT_FALSE(stock::closeFiscalYear());
        EXPECT_EQ(globals::Mode_Dialogue, 0);
        EXPECT_FALSE(exists("Perm2027.MDB"));
        EXPECT_TRUE(keptCopies("Perm2027.MDB").isEmpty());
        break;
    }

    // Told: the refusal, the damaged file by its name, the year that stays, the last good copy.
    const ui::MessageRecord* told = messageWith("L'exercice 2026 reste en place.");
    ASSERT_NE(told, nullptr) << messages->last().text.toStdString();
    EXPECT_TRUE(told->text.startsWith(refusal + "\n")) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(damaged::told(c.damage, live, table, common::requiredTablesYearly())))
        << told->text.toStdString();
    EXPECT_FALSE(told->text.contains("Perm2027")) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains("Oui : reprendre la dernière sauvegarde (" + common::backupLabel(offered) +
                                    ") ; ce qui a été saisi après le "))
        << told->text.toStdString();
    EXPECT_EQ(told->title, "EL TARVEL");

    // The year in place stays; the good copies are intact.
    EXPECT_EQ(globals::Annee_Exercice, 2026);
    EXPECT_EQ(globals::Dernier_Exercice, 1);
    EXPECT_EQ(paraPerm(), 1);
    EXPECT_EQ(damaged::read(backup), backupBytes);
    EXPECT_EQ(damaged::rows(backup, "desi_per"), kProducts);
    EXPECT_EQ(damaged::rows(offered, "Permanent"), damagedYear == 2025 ? kProducts : kProducts + 1);
    if (c.road != Road::Closing) {
        EXPECT_EQ(damaged::rows(year(2026), "Permanent"), kProducts + 1);
        EXPECT_TRUE(globals::Base_Exercice.isOpen());
    }
    EXPECT_TRUE(leftovers().isEmpty());

    if (c.road == Road::Cancellation) {
        // The last good copy took the damaged file's place, which is kept beside it; the
        // cancellation then goes through onto it.
        EXPECT_TRUE(messageWith("a été remise en place")) << messages->last().text.toStdString();
        EXPECT_TRUE(common::checkDatabaseFile(live, common::requiredTablesYearly()).isEmpty());
        EXPECT_EQ(damaged::read(common::oldFileFor(live)), damagedBytes);
        EXPECT_TRUE(stock::cancelLastClosing());
        expectInPlace(2025, kProducts);
    } else {
        EXPECT_EQ(damaged::read(live), damagedBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Inventory, DamagedYear, ::testing::ValuesIn(damagedYearCases()), damagedYearName);

// The repair, when chosen, is the maintenance's repair of that one file; the year in place stays.
TEST_F(YearFiles, RepairOfAChosenYearIsOfferedForThatFile)
{
    QStringList repaired;
    stock::setYearFileRepair([&](const QString& file) {
        repaired << file;
        return false;
    });
    ASSERT_TRUE(damaged::apply(Damage::DamagedPageInOneTable, year(2025), "desi_per"));
    messages->script(ui::Answer::No);  // Non : réparer la base
    stock::YearChooser w;
    w.years()->setCurrentRow(0);
    EXPECT_FALSE(w.choose());
    EXPECT_EQ(repaired, QStringList{year(2025)});
    EXPECT_TRUE(messages->last().text.contains("Non : réparer la base\nAnnuler : ne rien changer"));
    expectInPlace(2026, kProducts + 1);
}

// The closing keeps the year it closes as it checked it. The day's entries made, the year
// closed, its file damaged and the closing cancelled: the copy offered is the closing's (newer
// than the shut-down's, which lacks the day's entries), named with its date and what is lost;
// taken, the cancellation goes through onto it, and the copy stays as it was.
TEST_F(YearFiles, CancellationOffersTheClosingsCopyOfTheYear)
{
    for (int product = 2; product <= 6; ++product)
        addMovement(product, "04/01/2026", 1);
    {
        QFile backup(path("ARCHIVES/Perm2026.MDB"));
        ASSERT_TRUE(backup.open(QIODevice::ReadWrite));
        ASSERT_TRUE(backup.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(stock::closeFiscalYear());
    const QStringList kept = keptCopies("Perm2026.MDB");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(damaged::rows(kept.front(), "Permanent"), kProducts + 6);
    const QByteArray keptBytes = damaged::read(kept.front());

    ASSERT_TRUE(damaged::apply(Damage::CutInHalf, year(2026), "desi_per"));
    messages->clear();
    messages->script(ui::Answer::Yes);
    EXPECT_FALSE(stock::cancelLastClosing());
    const ui::MessageRecord* offer = messageWith("Annulation avortée");
    ASSERT_NE(offer, nullptr) << messages->last().text.toStdString();
    const QString when = common::backupTime(kept.front()).toString("dd/MM/yyyy à HH:mm");
    EXPECT_TRUE(offer->text.contains("Oui : reprendre la dernière sauvegarde (ARCHIVES\\" + QFileInfo(kept.front()).fileName() +
                                     " du " + when + ") ; ce qui a été saisi après le " + when + " sera perdu"))
        << offer->text.toStdString();
    EXPECT_TRUE(stock::cancelLastClosing());
    expectInPlace(2026, kProducts + 6);
    EXPECT_EQ(damaged::read(kept.front()), keptBytes);
}

// ---- a closing or a cancellation stopped at any point

struct StopCase {
    const char* name;
    bool cancellation;
    int stop;       // operations of the swap done: journal, file, ParaPerm, journal removal
    bool complete;  // ParaPerm holds the step: the next start completes it
};

class StoppedYearSwap : public YearFiles, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedYearSwap, NextStartCompletesOrUndoesIt)
{
    const StopCase& c = GetParam();
    stopThenRestart(c.cancellation, c.stop);
    const int target = c.cancellation ? 2025 : 2027;
    const int inPlace = c.complete ? target : 2026;
    // Each year holds its rows: 2025 its movements, 2026 its opening rows and one movement, a
    // new 2027 the opening rows of 2026.
    expectInPlace(inPlace, inPlace == 2026 ? kProducts + 1 : kProducts);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_EQ(messageWith("est absent du"), nullptr) << messages->last().text.toStdString();
    if (c.stop >= 1 && c.stop <= 3) {
        EXPECT_TRUE(messageWith(c.complete ? "a été menée à son terme" : "a été défaite"))
            << messages->last().text.toStdString();
    }
    if (c.cancellation) {
        // The cancelled year is never lost: in its place, or kept in ARCHIVES.
        const QStringList kept = keptCopies("Perm2026.MDB");
        EXPECT_EQ(exists("Perm2026.MDB"), !c.complete);
        ASSERT_EQ(kept.size(), c.complete ? 1 : 0);
        if (c.complete) {
            EXPECT_EQ(damaged::rows(kept.front(), "Permanent"), kProducts + 1);
        }
    } else {
        EXPECT_EQ(exists("Perm2027.MDB"), c.complete);
    }
    // And the operation goes through from where the start left it.
    if (!c.complete) {
        EXPECT_TRUE(c.cancellation ? stock::cancelLastClosing() : stock::closeFiscalYear());
        expectInPlace(target, kProducts);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inventory, StoppedYearSwap,
    ::testing::Values(StopCase{"CancellationBeforeTheJournal", true, 0, false},
                      StopCase{"CancellationAfterTheJournal", true, 1, false},
                      StopCase{"CancellationAfterTheYearKept", true, 2, false},
                      StopCase{"CancellationAfterParaPerm", true, 3, true},
                      StopCase{"CancellationAfterTheJournalRemoved", true, 4, true},
                      StopCase{"ClosingBeforeTheJournal", false, 0, false},
                      StopCase{"ClosingAfterTheJournal", false, 1, false},
                      StopCase{"ClosingAfterTheNewYearPlaced", false, 2, false},
                      StopCase{"ClosingAfterParaPerm", false, 3, true},
                      StopCase{"ClosingAfterTheJournalRemoved", false, 4, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// ---- the same with the files spelt as another system left them

struct SpeltCase {
    const char* name;
    const char* main;  // invent.mdb as it is spelt on the disk
    const char* year;  // Perm2026.MDB as it is spelt on the disk
    bool cancellation;
    int stop;       // as above
    bool complete;
};

class SpeltOtherwise : public YearFiles, public ::testing::WithParamInterface<SpeltCase> {};

// Files copied from another system keep the case they had there: a closing or a cancellation
// stopped half-way is recognised all the same, completed or undone, and told.
TEST_P(SpeltOtherwise, StoppedYearSwapIsCompletedOrUndone)
{
    const SpeltCase& c = GetParam();
    resetGlobals();
    for (const auto& [from, to] : {std::pair{path("invent.mdb"), path(c.main)}, std::pair{year(2026), path(c.year)}})
        if (from != to) {
            ASSERT_TRUE(QFile::rename(from, to));
        }
    restart();
    ASSERT_EQ(QFileInfo(globals::Base_Exercice.path()).fileName(), QString(c.year));
    stopThenRestart(c.cancellation, c.stop);
    const int inPlace = c.complete ? (c.cancellation ? 2025 : 2027) : 2026;
    expectInPlace(inPlace, inPlace == 2026 ? kProducts + 1 : kProducts);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_EQ(messageWith("est absent du"), nullptr) << messages->last().text.toStdString();
    EXPECT_NE(messageWith(c.complete ? "a été menée à son terme" : "a été défaite"), nullptr) << messages->last().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Inventory, SpeltOtherwise,
    ::testing::Values(SpeltCase{"CancellationMainUpper", "INVENT.MDB", "Perm2026.MDB", true, 2, false},
                      SpeltCase{"CancellationMainCapitalised", "Invent.mdb", "Perm2026.MDB", true, 3, true},
                      SpeltCase{"CancellationYearLower", "invent.mdb", "perm2026.mdb", true, 2, false},
                      SpeltCase{"CancellationBothUpper", "INVENT.MDB", "PERM2026.MDB", true, 2, false},
                      SpeltCase{"ClosingMainUpper", "INVENT.MDB", "Perm2026.MDB", false, 2, false},
                      SpeltCase{"ClosingMainCapitalised", "Invent.mdb", "Perm2026.MDB", false, 3, true},
                      SpeltCase{"ClosingBothLower", "invent.MDB", "perm2026.mdb", false, 2, false}),
    [](const ::testing::TestParamInfo<SpeltCase>& info) { return std::string(info.param.name); });

// ---- what the start-up and the shut-down name

// The year's file missing, as a cancellation of an earlier version stopped half-way left it:
// its kept copy, newer than the shut-down backup, is the one offered and taken back.
TEST_F(YearFiles, MissingYearIsOfferedItsNewestKeptCopy)
{
    addMovement(2, "04/01/2026", 1);
    addMovement(3, "05/01/2026", 1);
    common::Ferme_Base_Exercice();
    {
        QFile backup(path("ARCHIVES/Perm2026.MDB"));
        ASSERT_TRUE(backup.open(QIODevice::ReadWrite));
        ASSERT_TRUE(backup.setFileTime(QDateTime(QDate(2026, 2, 1), QTime(8, 0)), QFileDevice::FileModificationTime));
    }
    const QString kept = path("ARCHIVES/Perm202620260315101500.MDB");
    ASSERT_TRUE(QFile::rename(year(2026), kept));
    messages->clear();
    messages->script(ui::Answer::Yes);
    restart();
    const ui::MessageRecord* offer = messageWith("est absent du dossier du programme");
    ASSERT_NE(offer, nullptr) << messages->last().text.toStdString();
    EXPECT_TRUE(offer->text.contains("ARCHIVES\\Perm202620260315101500.MDB du ")) << offer->text.toStdString();
    expectInPlace(2026, kProducts + 3);
}

// A shut-down copy that could not be made names as kept only a backup that is there.
TEST_F(YearFiles, ShutDownNamesOnlyABackupThatIsThere)
{
    common::Ferme_Base_Exercice();
    ASSERT_TRUE(QFile::remove(year(2026)));
    ASSERT_TRUE(QFile::remove(path("ARCHIVES/Perm2026.MDB")));
    const struct {
        const char* name;
        const char* kept;  // a kept copy of the year placed in ARCHIVES, or none
        const char* said;
    } cases[] = {
        {"NoCopyAtAll", "", "ARCHIVES n'en a aucune sauvegarde utilisable."},
        {"AKeptCopy", "Perm202620260301090000.MDB",
         "Sa dernière sauvegarde, conservée, est ARCHIVES\\Perm202620260301090000.MDB du "},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (*k.kept) {
            ASSERT_TRUE(QFile::copy(year(2025), path(QString("ARCHIVES/") + k.kept)));
        }
        messages->clear();
        const shell::ShutdownReport report = shell::runShutdown();
        EXPECT_TRUE(report.failedCopies.contains("ARCHIVES\\Perm2026.MDB"));
        EXPECT_TRUE(hasMessage("Perm2026.MDB n'a pas été copié dans ARCHIVES")) << messages->last().text.toStdString();
        EXPECT_TRUE(hasMessage(QString::fromUtf8(k.said))) << messages->last().text.toStdString();
        EXPECT_FALSE(hasMessage("Perm2026.MDB est conservée")) << messages->last().text.toStdString();
    }
    // A shut-down copy older than the kept copy: the newest sound one is named, not the shut-down's.
    ASSERT_TRUE(QFile::copy(year(2025), path("ARCHIVES/Perm2026.MDB")));
    {
        QFile f(path("ARCHIVES/Perm2026.MDB"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 2, 1), QTime(8, 0)), QFileDevice::FileModificationTime));
    }
    messages->clear();
    shell::runShutdown();
    EXPECT_TRUE(hasMessage("Sa dernière sauvegarde, conservée, est ARCHIVES\\Perm202620260301090000.MDB du "))
        << messages->last().text.toStdString();
}

// ---- a journal that waits, and the user's own files

// A cancellation stopped once the year was kept aside, then the main database lost: the start
// that takes the main database's backup back lets its year counter decide at once, so the
// cancelled year comes back now, and the rows entered in it afterwards are never undone.
TEST_F(YearFiles, MainDatabaseTakenBackWhileACancellationWaitsDecidesItAtOnce)
{
    addMovement(2, "04/01/2026", 1);
    common::testing::setInterruptAfter(2);  // the journal, the year kept in ARCHIVES; ParaPerm not written
    EXPECT_FALSE(stock::cancelLastClosing());
    common::testing::setInterruptAfter(-1);
    resetGlobals();
    ASSERT_TRUE(QFile::remove(path("invent.mdb")));
    messages->clear();
    ASSERT_EQ(start(), shell::StartupResult::Ready);  // Oui: the backup of invent.mdb (after the closing)
    ASSERT_NE(messageWith("est absent du dossier du programme"), nullptr);
    ASSERT_NE(messageWith("a été défaite : l'exercice 2026 reste en place"), nullptr) << messages->last().text.toStdString();
    expectInPlace(2026, kProducts + 2);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_TRUE(keptCopies("Perm2026.MDB").isEmpty());

    addMovement(3, "05/01/2026", 1);  // the user works on
    messages->clear();
    restart();
    expectInPlace(2026, kProducts + 3);
    EXPECT_EQ(messageWith("remis en place"), nullptr);
}

// The repair's original kept as "<year>.old", then a backup put back in its place: each is kept
// under a name of its own, and each message names the name it is kept under.
TEST_F(YearFiles, EveryFileSaidKeptIsKept)
{
    common::Ferme_Base_Exercice();
    const QByteArray repaired = damaged::read(year(2026));
    ASSERT_TRUE(common::replaceDatabaseFiles({{year(2026), path("ARCHIVES/Perm2026.MDB"), false, common::requiredTablesYearly()}},
                                             nullptr, common::Operation::Repair)
                    .ok);
    messages->clear();
    ASSERT_TRUE(common::restoreBackup(year(2026), path("ARCHIVES/Perm2026.MDB"), common::requiredTablesYearly(), "EL TARVEL"));
    EXPECT_TRUE(messages->last().text.endsWith("La base endommagée est conservée sous le nom Perm2026.MDB_2.old."))
        << messages->last().text.toStdString();
    EXPECT_EQ(damaged::read(year(2026) + ".old"), repaired);
    EXPECT_TRUE(QFileInfo::exists(year(2026) + "_2.old"));
}

// ---- a full disk in every copy

struct FullDiskCase {
    const char* name;
    // Runs the copy while the disk is full; `limit` is half the size of the yearly file.
    void (*run)(YearFiles&, qint64 limit);
    const char* said;
};

const FullDiskCase kFullDisk[] = {
    {"Closing",
     [](YearFiles&, qint64 limit) {
         testsupport::FileSizeLimit full(limit);
         EXPECT_FALSE(stock::closeFiscalYear());
     },
     "Clôture de l'année avortée\nEspace disque insuffisant : le disque de "},
    {"CancellationTakingBackTheYear",
     [](YearFiles& t, qint64 limit) {
         ASSERT_TRUE(damaged::apply(Damage::CutInHalf, t.year(2025), QString()));
         t.messages->script(ui::Answer::Yes);  // Oui : reprendre la dernière sauvegarde
         testsupport::FileSizeLimit full(limit);
         EXPECT_FALSE(stock::cancelLastClosing());
     },
     "Erreur N° 3026\nEspace disque insuffisant : le disque de "},
    {"CancellationWithAlmostNoRoom",
     [](YearFiles& t, qint64) {
         {
             testsupport::FileSizeLimit full(4096);
             EXPECT_FALSE(stock::cancelLastClosing());
         }
         // The file the engine could not write, as a copy names the one it could not copy.
         const ui::MessageRecord* told = t.messageWith("Annulation avortée");
         ASSERT_NE(told, nullptr);
         EXPECT_TRUE(told->text.endsWith(" est plein, invent.mdb n'a pas pu y être écrit.\n"
                                         "Libérez de la place sur ce disque, puis recommencez."))
             << told->text.toStdString();
         t.expectInPlace(2026, kProducts + 1);
     },
     "Annulation avortée\nEspace disque insuffisant : le disque de "},
    {"ShutDown",
     [](YearFiles&, qint64 limit) {
         testsupport::FileSizeLimit full(limit);
         EXPECT_EQ(shell::runShutdown().failedCopies.size(), 2);
     },
     "n'a pas été copié dans ARCHIVES : le disque de "},
    // No room at all: not even the work's own records can be written. The disk is as full.
    {"ClosingWithNoRoomAtAll",
     [](YearFiles&, qint64) {
         testsupport::FileSizeLimit full(0);
         EXPECT_FALSE(stock::closeFiscalYear());
     },
     "Clôture de l'année avortée\nEspace disque insuffisant : le disque de "},
    {"CancellationWithNoRoomAtAll",
     [](YearFiles&, qint64) {
         testsupport::FileSizeLimit full(0);
         EXPECT_FALSE(stock::cancelLastClosing());
     },
     "Annulation avortée\nEspace disque insuffisant : le disque de "},
    {"ShutDownWithNoRoomAtAll",
     [](YearFiles&, qint64) {
         testsupport::FileSizeLimit full(0);
         EXPECT_EQ(shell::runShutdown().failedCopies.size(), 2);
     },
     "n'a pas été copié dans ARCHIVES : le disque de "},
};

class FullDisk : public YearFiles, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, IsToldInWordsAndChangesNothing)
{
    const qint64 limit = std::min(QFileInfo(year(2026)).size(), QFileInfo(path("invent.mdb")).size()) / 2;
    const auto before = QDir(programDir()).entryList(QDir::Files | QDir::Hidden);
    GetParam().run(*this, limit);
    const ui::MessageRecord* told = messageWith(QString::fromUtf8(GetParam().said));
    ASSERT_NE(told, nullptr) << messages->last().text.toStdString();
    EXPECT_TRUE(told->text.contains("est plein")) << told->text.toStdString();
    EXPECT_FALSE(told->text.contains(".jnl")) << told->text.toStdString();
    EXPECT_EQ(QDir(programDir()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_TRUE(leftovers().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Inventory, FullDisk, ::testing::ValuesIn(kFullDisk),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

}  // namespace
