// Damaged database files as a user's disk leaves them, through every road that reads or replaces
// El_tarvel's databases: the start-up and the shut-down copy, the repair, the import and the
// start-up recovery. Each road ends with the good backup of ARCHIVES still holding its fifty
// items and the user told.
#include "shell_fixture.h"

#include "common/file_safety/backup_copy.h"
#include "common/file_safety/repair_copy.h"
#include "common/file_safety/replace_files.h"
#include "inventory/shell/maintenance.h"
#include "support/damaged_files.h"
#include "support/unreadable_file.h"

#include <QDate>
#include <QFileInfo>

namespace {

using damaged::Damage;

constexpr int kItems = 50;

enum class Kind { Main, Yearly };

struct DamagedCase {
    Kind kind;
    Damage damage;
};

std::string caseName(const DamagedCase& c)
{
    return std::string(c.kind == Kind::Main ? "Main" : "Yearly") + damaged::name(c.damage);
}

std::vector<DamagedCase> allCases()
{
    std::vector<DamagedCase> cases;
    for (Kind kind : {Kind::Main, Kind::Yearly})
        for (Damage d : damaged::kAll) cases.push_back({kind, d});
    return cases;
}

using damaged::rows;

// A program that ran once with fifty items and fifty products and left sound backups.
class RanOnce : public ShellTest {
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        deliver();
        ASSERT_EQ(start(), shell::StartupResult::Ready);
        for (int i = 1; i <= kItems; ++i) {
            globals::Base_Principale.execute("INSERT INTO designat (designation, a_designation) VALUES (?, ?)",
                                             {QString("Table %1").arg(i), QString::fromUtf8("طاولة")});
            globals::Base_Principale.execute("INSERT INTO lignes (n_inscri, designation, obs) VALUES (?, ?, ?)",
                                             {i, i, QString(40, QLatin1Char('o'))});
            globals::Base_Exercice.execute("INSERT INTO desi_per (desi, a_desi, famille) VALUES (?, ?, ?)",
                                           {QString("Craie %1").arg(i), QString::fromUtf8("طباشير"), 1});
        }
        ASSERT_TRUE(shell::runShutdown().failedCopies.isEmpty());
        resetGlobals();
        ASSERT_EQ(rows(path("ARCHIVES/invent.MDB"), "lignes"), kItems);
        ASSERT_EQ(rows(path("ARCHIVES/" + yearlyName()), "desi_per"), kItems);
        messages->clear();
        ends = repairs = initialYearAsked = 0;
    }
    QString yearlyName() const { return QStringLiteral("Perm%1.MDB").arg(kFirstYear); }
};

class DamagedInventory : public RanOnce, public ::testing::WithParamInterface<DamagedCase> {
public:
    const DamagedCase& param() const { return GetParam(); }
    QString fileName() const
    {
        return param().kind == Kind::Main ? QStringLiteral("invent.mdb")
                                          : QStringLiteral("Perm%1.MDB").arg(kFirstYear);
    }
    QString backupName() const
    {
        return param().kind == Kind::Main ? QStringLiteral("invent.MDB") : fileName();
    }
    QString live() const { return path(fileName()); }
    // The table the damage takes away or spoils, and the one that counts the items.
    QString table() const
    {
        if (param().damage == Damage::WithoutOneTable) return param().kind == Kind::Main ? "lignes" : "Permanent";
        return param().kind == Kind::Main ? "designat" : "desi_per";
    }
    QString itemsTable() const { return param().kind == Kind::Main ? "lignes" : "desi_per"; }
    QStringList required() const
    {
        return param().kind == Kind::Main ? common::requiredTablesMain() : common::requiredTablesYearly();
    }
    // The good backup: under its name, or under the name of its own a repair that lost rows kept it under.
    QString goodBackup() const
    {
        for (const QString& f : QDir(path("ARCHIVES")).entryList(QDir::Files))
            if (common::isKeptCopyOf(f, backupName()) && rows(path("ARCHIVES/" + f), itemsTable()) == kItems)
                return path("ARCHIVES/" + f);
        return path("ARCHIVES/" + backupName());
    }

    void damage(const QString& file) const { ASSERT_TRUE(damaged::apply(param().damage, file, table())); }
    bool told() const
    {
        for (const ui::MessageRecord& m : messages->messages())
            if (m.text.contains(fileName(), Qt::CaseInsensitive) || m.text.contains("endomagée") ||
                m.text.startsWith("Erreur N°"))
                return true;
        return false;
    }
    void expectGoodBackup() const
    {
        EXPECT_EQ(rows(goodBackup(), itemsTable()), kItems);
        EXPECT_TRUE(common::checkDatabaseFile(goodBackup(),
                                              param().kind == Kind::Main ? common::requiredTablesMain()
                                                                         : common::requiredTablesYearly())
                        .isEmpty());
        EXPECT_TRUE(told());
    }
};

TEST_P(DamagedInventory, StartAndQuitKeepTheGoodBackup)
{
    damage(live());
    const QByteArray backup = damaged::read(path("ARCHIVES/" + backupName()));
    start();
    const shell::ShutdownReport report = shell::runShutdown();
    expectGoodBackup();
    // Whatever the start-up made of the file, a damaged one never went over the backup.
    if (!common::checkDatabaseFile(live(), {}).isEmpty()) {
        EXPECT_EQ(damaged::read(path("ARCHIVES/" + backupName())), backup);
    }
    if (report.failedCopies.contains("ARCHIVES\\" + backupName())) {
        EXPECT_TRUE(hasMessage(" n'a pas été copié dans ARCHIVES : ")) << messages->last().text.toStdString();
    }
}

TEST_P(DamagedInventory, RepairLeavesTheBackupAndNeverHidesALoss)
{
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    damage(live());
    const QByteArray damagedBytes = damaged::read(live());

    shell::maint::repairDatabases(shell::maint::RepairContext::Menu);
    expectGoodBackup();
    if (hasMessage("réparée avec succès")) {
        common::Ferme_Base_Invent();
        common::Ferme_Base_Exercice();
        EXPECT_EQ(rows(live(), itemsTable()), kItems);
    }
    // The damaged file is either left as it was or kept beside its repaired copy.
    if (damaged::read(live()) != damagedBytes) {
        EXPECT_EQ(damaged::read(common::oldFileFor(live())), damagedBytes);
    }
}

TEST_P(DamagedInventory, ImportNeverBringsADamagedFileBack)
{
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    ASSERT_TRUE(shell::maint::archiveData(path("ARCHIVES"), "13/12/2026"));
    const QString folder = path("ARCHIVES/20261213.QZV");
    const QString inArchive = QDir(folder).filePath(
        param().kind == Kind::Main ? QStringLiteral("invent.mdb") : shell::maint::yearlyFileName(kFirstYear));
    damage(inArchive);
    messages->clear();

    shell::maint::importArchive(folder);
    EXPECT_TRUE(hasMessage(QFileInfo(inArchive).fileName())) << messages->last().text.toStdString();
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    EXPECT_TRUE(common::checkDatabaseFile(live(), {table()}).isEmpty());
    EXPECT_EQ(rows(live(), itemsTable()), kItems);
    expectGoodBackup();
}

TEST_P(DamagedInventory, RecoveryLeavesADamagedRepairedCopyAside)
{
    const QString copy = common::repairCopyFor(live());
    ASSERT_TRUE(QFile::rename(live(), copy));
    damage(copy);
    const QByteArray damagedBytes = damaged::read(copy);

    start();
    EXPECT_EQ(damaged::read(copy), damagedBytes);  // neither taken nor deleted, nor offered
    // The database is not made anew while its last backup is there: the user takes it back.
    EXPECT_TRUE(hasMessage("Oui : reprendre la dernière sauvegarde")) << messages->last().text.toStdString();
    expectGoodBackup();
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    EXPECT_EQ(rows(live(), itemsTable()), kItems);
}

// Damage the opening itself would not notice (random bytes, a spoilt page) is told at the
// start, not at the shut-down's copy: the first word about the file says it is damaged and
// offers its last good backup, which the default answer takes back.
TEST_P(DamagedInventory, StartTellsTheDamageAtOnceAndOffersTheBackup)
{
    damage(live());
    start();
    ui::MessageRecord first;
    for (const ui::MessageRecord& m : messages->messages())
        if (m.text.contains(fileName(), Qt::CaseInsensitive) || m.text.contains("endomagée")) {
            first = m;
            break;
        }
    EXPECT_TRUE(first.text.startsWith("La base de données semble endomagée\n")) << first.text.toStdString();
    EXPECT_TRUE(first.text.contains(fileName(), Qt::CaseInsensitive)) << first.text.toStdString();
    EXPECT_TRUE(first.text.contains("Oui : reprendre la dernière sauvegarde (ARCHIVES\\" + backupName()))
        << first.text.toStdString();
    // In the words every check uses for that damage.
    EXPECT_TRUE(first.text.contains(damaged::told(param().damage, live(), table(), required())))
        << first.text.toStdString();
    EXPECT_EQ(repairs, 0);
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    EXPECT_EQ(rows(live(), itemsTable()), kItems);
    EXPECT_TRUE(common::checkDatabaseFile(live(), {table()}).isEmpty());
    expectGoodBackup();
}

// The same day archived again after the yearly file (or the main database) was damaged: the
// damaged file is left out and named, the day's archive keeps its good copy, the other database
// is archived anew.
TEST_P(DamagedInventory, ArchiveOverTheDaysArchiveKeepsItsGoodCopy)
{
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    ASSERT_TRUE(shell::maint::archiveData(path("ARCHIVES"), "13/12/2026"));
    const QString folder = path("ARCHIVES/20261213.QZV");
    const bool main = param().kind == Kind::Main;
    const QString inArchive = QDir(folder).filePath(main ? QStringLiteral("invent.mdb")
                                                         : shell::maint::yearlyFileName(kFirstYear));
    const QString other = QDir(folder).filePath(main ? shell::maint::yearlyFileName(kFirstYear)
                                                     : QStringLiteral("invent.mdb"));
    const QByteArray goodCopy = damaged::read(inArchive);
    // A change in the other database, which the new archive must hold.
    if (main)
        globals::Base_Exercice.execute("INSERT INTO desi_per (desi, a_desi, famille) VALUES ('Encre', 'حبر', 1)");
    else
        globals::Base_Principale.execute("INSERT INTO lignes (n_inscri, designation) VALUES (9999, 1)");
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    damage(live());
    messages->clear();

    EXPECT_TRUE(shell::maint::archiveData(path("ARCHIVES"), "13/12/2026"));
    EXPECT_EQ(damaged::read(inArchive), goodCopy);
    EXPECT_EQ(rows(inArchive, itemsTable()), kItems);
    EXPECT_EQ(rows(other, main ? "desi_per" : "lignes"), kItems + 1);
    const ui::MessageRecord said = messages->messages().value(2);  // after the two questions
    EXPECT_TRUE(said.text.startsWith("Archivage terminé\nFichiers laissés de côté :\n" +
                                     damaged::told(param().damage, live(), table(), required()) + "\n"))
        << said.text.toStdString();
    EXPECT_TRUE(said.text.contains("L'archivage précédent du 13/12/2026 garde sa copie de " +
                                   QFileInfo(inArchive).fileName()))
        << said.text.toStdString();
    EXPECT_EQ(said.icon, ui::Icon::Exclamation);
    expectGoodBackup();
}

INSTANTIATE_TEST_SUITE_P(Inventory, DamagedInventory, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

// The file's first page or its whole schema lost, or its header telling too few pages: the engine
// reads none of its tables, the repair gives back every row of every table. Since nothing could be
// counted before, it asks first; Yes takes the repaired file.
class SchemaDamaged : public DamagedInventory {};

TEST_P(SchemaDamaged, RepairGivesBackEveryRowOfEveryTable)
{
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    const QMap<QString, int> before = common::countRows(live());
    ASSERT_EQ(before.value(itemsTable()), kItems);
    damage(live());
    ASSERT_FALSE(db::checkDatabase(live()));
    messages->script(ui::Answer::Yes);

    shell::maint::repairDatabases(shell::maint::RepairContext::Menu);
    EXPECT_TRUE(hasMessage(fileName() + " : réparée, avec des pertes :\nla base n'a pas pu être lue avant la réparation"))
        << messages->last().text.toStdString();
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    EXPECT_TRUE(db::checkDatabase(live()));
    EXPECT_EQ(common::countRows(live()), before);
    expectGoodBackup();
}

std::vector<DamagedCase> schemaCases()
{
    std::vector<DamagedCase> cases;
    for (Kind kind : {Kind::Main, Kind::Yearly})
        for (Damage d : damaged::kSchemaDamages) cases.push_back({kind, d});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Inventory, SchemaDamaged, ::testing::ValuesIn(schemaCases()),
                         [](const auto& info) { return caseName(info.param); });

// The day's entries archived, then the database damaged before any shut-down: the start-up offers
// the day's archive, newer than the shut-down copy, with its date and what would be lost; taken,
// the archive is copied back and stays as it was.
TEST_F(RanOnce, StartUpOffersTheDaysArchiveNewerThanTheShutDownCopy)
{
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    for (int i = kItems + 1; i <= kItems + 10; ++i)
        globals::Base_Principale.execute("INSERT INTO lignes (n_inscri, designation, obs) VALUES (?, ?, ?)",
                                         {i, 1, QString(40, QLatin1Char('o'))});
    {
        QFile backup(path("ARCHIVES/invent.MDB"));
        ASSERT_TRUE(backup.open(QIODevice::ReadWrite));
        ASSERT_TRUE(backup.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    const QString day = "13/12/2026";
    ASSERT_TRUE(shell::maint::archiveData(shell::maint::defaultArchivePlace(), day));
    const QString archived = QDir(shell::maint::archiveFolderFor(path("ARCHIVES"), day)).filePath("invent.mdb");
    const QByteArray archivedBytes = damaged::read(archived);
    resetGlobals();
    ASSERT_TRUE(damaged::apply(Damage::RandomBytesInTheMiddle, path("invent.mdb"), {}));
    messages->clear();

    ASSERT_EQ(start(), shell::StartupResult::Ready);  // the default answer takes the copy offered
    const QString label = common::backupLabel(archived);
    EXPECT_TRUE(label.startsWith("ARCHIVES\\" + QFileInfo(QFileInfo(archived).path()).fileName() + "\\invent.mdb du "));
    EXPECT_TRUE(hasMessage("Oui : reprendre la dernière sauvegarde (" + label + ") ; ce qui a été saisi après le " +
                           label.section(" du ", 1) + " sera perdu"))
        << messages->messages().value(0).text.toStdString();
    EXPECT_EQ(rows(path("invent.mdb"), "lignes"), kItems + 10);
    EXPECT_EQ(damaged::read(archived), archivedBytes);
}

// "Non : réparer la base" at the start on a file the repair cannot open: the repair says so and
// offers the last good copy, as the start-up did; the program ends only when that is refused too.
// A file that is no database at all gives the repair nothing to read: the start says so and
// offers the last good backup or the way out, never the repair.
TEST_F(RanOnce, FileWithNothingToReadIsNeverOfferedTheRepair)
{
    ASSERT_TRUE(damaged::apply(Damage::Empty, path("invent.mdb"), {}));
    messages->script(ui::Answer::Yes);
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    const ui::MessageRecord& question = messages->messages().first();
    EXPECT_TRUE(question.text.contains("la réparation ne peut rien en tirer")) << question.text.toStdString();
    EXPECT_FALSE(question.text.contains("réparer la base")) << question.text.toStdString();
    EXPECT_EQ(repairs, 0);
    resetGlobals();
    EXPECT_EQ(rows(path("invent.mdb"), "lignes"), kItems);
}

TEST_F(RanOnce, RepairThatCannotOpenTheFileOffersTheLastGoodCopy)
{
    common::setRepairHook([] {
        bool wentOn = false;
        shell::maint::repairDatabases(shell::maint::RepairContext::EndsProgram, &wentOn);
        return wentOn;
    });
    for (const damaged::RepairFallbackCase& c : damaged::kRepairFallbackCases) {
        SCOPED_TRACE(c.name);
        resetGlobals();
        ASSERT_TRUE(QFile::copy(path("ARCHIVES/invent.MDB"), path("invent.mdb.sain")));
        QFile::remove(path("invent.mdb"));
        ASSERT_TRUE(QFile::rename(path("invent.mdb.sain"), path("invent.mdb")));
        ASSERT_TRUE(damaged::apply(c.damage, path("invent.mdb"), {}));
        const QByteArray damagedBytes = damaged::read(path("invent.mdb"));
        messages->clear();
        ends = 0;
        messages->script(ui::Answer::No);  // Non : réparer la base
        messages->script(c.copyTaken ? ui::Answer::Yes : ui::Answer::No);
        const shell::StartupResult result = start();

        const ui::MessageRecord* fallback = nullptr;
        for (const ui::MessageRecord& m : messages->messages())
            if (m.text.startsWith("La réparation de invent.mdb n'a pas pu se faire.\n")) fallback = &m;
        ASSERT_NE(fallback, nullptr) << messages->last().text.toStdString();
        EXPECT_TRUE(fallback->text.contains(common::damageText(damaged::toldAs(c.damage), "invent.mdb",
                                                               common::DamageContext::Repair)))
            << fallback->text.toStdString();
        EXPECT_TRUE(fallback->text.contains("Oui : reprendre la dernière sauvegarde (ARCHIVES\\invent.MDB du "));
        EXPECT_TRUE(fallback->text.endsWith("Non : quitter sans rien changer")) << fallback->text.toStdString();
        EXPECT_FALSE(hasMessage("Erreur N°")) << messages->last().text.toStdString();
        if (c.copyTaken) {
            EXPECT_EQ(result, shell::StartupResult::Ready);
            EXPECT_EQ(ends, 0);
            EXPECT_TRUE(globals::Base_Principale.isOpen());
            EXPECT_TRUE(globals::Base_Exercice.isOpen());
            resetGlobals();
            EXPECT_EQ(rows(path("invent.mdb"), "lignes"), kItems);
            EXPECT_EQ(damaged::read(common::oldFileFor(path("invent.mdb"))), damagedBytes);
        } else {
            EXPECT_EQ(result, shell::StartupResult::Ended);
            EXPECT_EQ(ends, 1);
            resetGlobals();
            EXPECT_EQ(damaged::read(path("invent.mdb")), damagedBytes);
        }
        EXPECT_EQ(rows(path("ARCHIVES/invent.MDB"), "lignes"), kItems);
        QFile::remove(common::oldFileFor(path("invent.mdb")));
    }
}

}  // namespace

namespace {

// The template invent00.mdb spoilt beside a healthy invent.mdb, or the main database itself made
// unreadable: the message names the file and what is wrong with it, the repair of the healthy
// database is never offered, and nothing is written.
enum class Spoil { TemplateRandom, TemplateCut, TemplateEmpty, TemplateFolder, TemplateUnreadable, MainUnreadable };

struct SpoilCase {
    const char* name;
    Spoil spoil;
    const char* said;  // in the message
};

class SpoiltFiles : public ShellTest, public ::testing::WithParamInterface<SpoilCase> {};

TEST_P(SpoiltFiles, AreNamedAndNeverLeadToTheRepair)
{
    deliver();
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    resetGlobals();
    const QByteArray mainBefore = damaged::read(path("invent.mdb"));
    const QString templ = path("invent00.mdb");
    std::unique_ptr<testsupport::UnreadableFile> unreadable;
    switch (GetParam().spoil) {
    case Spoil::TemplateRandom: ASSERT_TRUE(damaged::apply(Damage::RandomBytesInTheMiddle, templ, {})); break;
    case Spoil::TemplateCut: ASSERT_TRUE(damaged::apply(Damage::CutInHalf, templ, {})); break;
    case Spoil::TemplateEmpty: ASSERT_TRUE(damaged::apply(Damage::Empty, templ, {})); break;
    case Spoil::TemplateFolder:
        ASSERT_TRUE(QFile::remove(templ));
        ASSERT_TRUE(QDir().mkdir(templ));
        break;
    case Spoil::TemplateUnreadable: unreadable = std::make_unique<testsupport::UnreadableFile>(templ); break;
    case Spoil::MainUnreadable: unreadable = std::make_unique<testsupport::UnreadableFile>(path("invent.mdb")); break;
    }
    if (unreadable) {
        ASSERT_TRUE(unreadable->holds());
    }
    messages->clear();
    EXPECT_EQ(start(), shell::StartupResult::Ended);
    unreadable.reset();
    EXPECT_EQ(repairs, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(hasMessage(QString::fromUtf8(GetParam().said))) << messages->last().text.toStdString();
    EXPECT_FALSE(hasMessage("endomagée")) << messages->last().text.toStdString();
    common::Ferme_Base_Invent();
    EXPECT_EQ(damaged::read(path("invent.mdb")), mainBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Start, SpoiltFiles,
    ::testing::Values(SpoilCase{"TemplateRandomBytes", Spoil::TemplateRandom, "modèle invent00.mdb ne peut servir"},
                      SpoilCase{"TemplateCutInHalf", Spoil::TemplateCut, "modèle invent00.mdb ne peut servir"},
                      SpoilCase{"TemplateEmpty", Spoil::TemplateEmpty, "modèle invent00.mdb ne peut servir"},
                      SpoilCase{"TemplateFolder", Spoil::TemplateFolder, "invent00.mdb est un dossier"},
                      SpoilCase{"TemplateUnreadable", Spoil::TemplateUnreadable,
                                "Accès refusé au fichier invent00.mdb : le programme n'a pas le droit de le lire"},
                      SpoilCase{"MainUnreadable", Spoil::MainUnreadable,
                                "Accès refusé au fichier invent.mdb : le programme n'a pas le droit de le lire"}),
    [](const auto& info) { return std::string(info.param.name); });

// On a first start a template that cannot serve is named, and never copied into invent.mdb.
TEST_F(ShellTest, DamagedTemplateIsNotMadeTheMainDatabase)
{
    deliver();
    ASSERT_TRUE(damaged::apply(Damage::CutInHalf, path("invent00.mdb"), {}));
    EXPECT_EQ(start(), shell::StartupResult::Ended);
    EXPECT_TRUE(hasMessage("La base invent.mdb ne peut être créée.\nLe fichier modèle invent00.mdb ne peut servir"))
        << messages->last().text.toStdString();
    EXPECT_FALSE(exists("invent.mdb"));
    EXPECT_EQ(repairs, 0);
}

// A spoilt page found at the start with no backup in ARCHIVES: the repair is offered (and taken
// by default) for the main database; the yearly one may be left aside, the program going on
// without it.
TEST_F(ShellTest, SpoiltPageWithoutBackupOffersTheRepairAtStart)
{
    deliver();
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    resetGlobals();
    const QString yearlyFile = path(QStringLiteral("Perm%1.MDB").arg(kFirstYear));
    ASSERT_TRUE(damaged::apply(Damage::DamagedPageInOneTable, yearlyFile, "desi_per"));
    messages->clear();
    messages->script(ui::Answer::No);  // continue without the yearly database
    EXPECT_EQ(start(), shell::StartupResult::Ready);
    EXPECT_EQ(messages->messages().value(0).text,
              "La base de données semble endomagée\nLe fichier " + QFileInfo(yearlyFile).fileName() +
                  " est endommagé : une partie de son contenu ne peut plus être lue. Reprenez sa dernière sauvegarde, "
                  "ou réparez la base pour garder ce qui reste lisible.\n\n"
                  "Aucune sauvegarde utilisable dans ARCHIVES.\nOui : réparer la base\n"
                  "Non : continuer sans la base de l'exercice");
    EXPECT_FALSE(globals::Base_Exercice.isOpen());
    EXPECT_EQ(repairs, 0);

    resetGlobals();
    ASSERT_TRUE(damaged::apply(Damage::DamagedPageInOneTable, path("invent.mdb"), "designat"));
    messages->clear();
    EXPECT_EQ(start(), shell::StartupResult::Ended);
    EXPECT_TRUE(messages->messages().value(0).text.startsWith("La base de données semble endomagée\nLe fichier invent.mdb est endommagé"))
        << messages->messages().value(0).text.toStdString();
    EXPECT_EQ(repairs, 1);
}

// A program folder or a database the program may not write is told as the right it lacks, naming
// the folder or the file: never as a damaged base, the repair never offered. Without the main
// database the program ends; without the yearly one it goes on.
struct RefusalCase {
    const char* name;
    testsupport::Refusal refusal;
    bool yearly;      // the yearly database, or the main one
    bool firstStart;  // no main database yet: the start would make it
};

class RefusedRights : public ShellTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedRights, AreToldAsSuchAndNeverLeadToTheRepair)
{
    const RefusalCase& c = GetParam();
    deliver();
    if (!c.firstStart) {
        ASSERT_EQ(start(), shell::StartupResult::Ready);
        resetGlobals();
    }
    const QString refused =
        c.yearly ? path(QStringLiteral("Perm%1.MDB").arg(kFirstYear)) : path("invent.mdb");
    const QByteArray before = damaged::read(refused);
    messages->clear();
    {
        const testsupport::RefusedRight right(c.refusal, programDir(), refused);
        if (!right.holds())
            GTEST_SKIP() << "the permission does not bite here";
        EXPECT_EQ(start(), c.yearly ? shell::StartupResult::Ready : shell::StartupResult::Ended);
        common::Ferme_Base_Exercice();
        common::Ferme_Base_Invent();
    }
    const QString name = QFileInfo(refused).fileName();
    const QString told =
        c.refusal == testsupport::Refusal::FileReadOnly
            ? "Accès refusé au fichier " + name + " : le programme n'a pas le droit de le modifier. Vérifiez les droits "
                                                  "du fichier."
            : "Accès refusé au dossier " + QDir::toNativeSeparators(programDir()) +
                  " : le programme n'a pas le droit d'y écrire, ce que demande toute modification de " + name +
                  ". Vérifiez les droits du dossier.";
    EXPECT_TRUE(hasMessage(told)) << messages->last().text.toStdString();
    EXPECT_FALSE(hasMessage("endomagée")) << messages->last().text.toStdString();
    EXPECT_EQ(repairs, 0);
    EXPECT_EQ(ends, c.yearly ? 0 : 1);
    EXPECT_EQ(damaged::read(refused), before);
}

INSTANTIATE_TEST_SUITE_P(
    Start, RefusedRights,
    ::testing::Values(RefusalCase{"FolderReadOnly", testsupport::Refusal::FolderReadOnly, false, false},
                      RefusalCase{"FolderReadOnlyFirstStart", testsupport::Refusal::FolderReadOnly, false, true},
                      RefusalCase{"MainReadOnly", testsupport::Refusal::FileReadOnly, false, false},
                      RefusalCase{"YearlyReadOnly", testsupport::Refusal::FileReadOnly, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A yearly file the program may not read is a permission problem; the program goes on without it.
TEST_F(ShellTest, UnreadableYearlyFileIsAPermissionProblem)
{
    deliver();
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    resetGlobals();
    const QString yearlyFile = path(QStringLiteral("Perm%1.MDB").arg(kFirstYear));
    messages->clear();
    {
        testsupport::UnreadableFile unreadable(yearlyFile);
        ASSERT_TRUE(unreadable.holds());
        EXPECT_EQ(start(), shell::StartupResult::Ready);
    }
    EXPECT_TRUE(hasMessage("Accès refusé au fichier " + QFileInfo(yearlyFile).fileName()))
        << messages->last().text.toStdString();
    EXPECT_FALSE(hasMessage("endomagée"));
    EXPECT_FALSE(globals::Base_Exercice.isOpen());
    EXPECT_EQ(repairs, 0);
}

}  // namespace
