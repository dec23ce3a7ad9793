// Start-up and shut-down of the library program, in the order the program takes its steps.
#include "test_shell_fixture.h"

#include "common/file_safety/backup_copy.h"

#include "common/file_safety/replace_files.h"

#include "support/damaged_files.h"
#include "support/unreadable_file.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

using shelltest::ShellTest;

namespace {

struct MissingCase {
    QStringList remove;  // "template", "workgroup", "handover"
    QString message;
};

class StartupMissing : public ShellTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(StartupMissing, ShowsTheFirstMissingFileAndEndsBeforeTheWorkspace)
{
    for (const QString& what : GetParam().remove) {
        if (what == QLatin1String("template"))
            QFile::remove(prog(QStringLiteral("Srvane00.mdb")));
        if (what == QLatin1String("workgroup"))
            QFile::remove(prog(QStringLiteral("system.mdw")));
        if (what == QLatin1String("handover"))
            QFile::remove(sys_ + QStringLiteral("/SVN_1793.INI"));
    }
    ui::MessageInterceptor box;
    EXPECT_EQ(start(), lib::StartupResult::Ended);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.last().text, GetParam().message);
    EXPECT_EQ(ends_.size(), 1);
    EXPECT_FALSE(globals::Espace_Travail.isOpen());
    EXPECT_FALSE(QFile::exists(base()));
    EXPECT_EQ(globals::Resolution_Changee, 0);
    // The display is not touched before the end (a complete start does switch it).
    EXPECT_TRUE(testsupport::displayStandIn().changes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupMissing,
    ::testing::Values(MissingCase{{"template"}, "Fichier Srvane00 absent"},
                      MissingCase{{"workgroup"}, "Fichier système absent"},
                      MissingCase{{"handover"}, "Fichier d'initialisation absent"},
                      MissingCase{{"handover", "workgroup", "template"}, "Fichier Srvane00 absent"}),
    [](const auto& info) {
        // The files taken away, in words: "Handover", "HandoverWorkgroupTemplate"...
        std::string name;
        for (const QString& what : info.param.remove)
            name += what.left(1).toUpper().toStdString() + what.mid(1).toStdString();
        return name;
    });

// The display is switched to 1024 x 768 after the hand-over file is read, and the confirmed
// shut-down puts back the size it found; a screen of that size already is left alone.
TEST_F(ShellTest, DisplaySwitchedAtStartAndPutBackAtTheEnd)
{
    testsupport::DisplayStandIn& display = testsupport::displayStandIn();
    started();
    ASSERT_EQ(display.changes.size(), 1u);
    EXPECT_EQ(display.changes[0].width, 1024);
    EXPECT_EQ(display.changes[0].height, 768);
    EXPECT_EQ(globals::Resolution_Changee, -1);
    EXPECT_TRUE(lib::Fin_De_Travail(false));
    ASSERT_EQ(display.changes.size(), 2u);
    EXPECT_EQ(display.changes[1].width, 1280);
    EXPECT_EQ(display.changes[1].height, 1024);

    display.reset();
    display.screen = {1024, 768};
    globals::Espace_Travail.close();
    globals::Resolution_Changee = 0;
    started();
    EXPECT_TRUE(lib::Fin_De_Travail(false));
    EXPECT_TRUE(display.changes.empty());
}

// A hand-over file that is not one (random bytes, cut short, emptied, a number that is not one)
// ends the program as a missing one does, naming the file, before the workspace's
// database or the display is touched; the identity stays unset.
struct BadHandOver {
    const char* name;
    QByteArray bytes;
    const char* reason;
};

class StartupBadHandOver : public ShellTest, public ::testing::WithParamInterface<BadHandOver> {};

TEST_P(StartupBadHandOver, IsNamedAndEndsTheProgram)
{
    const QString file = sys_ + QStringLiteral("/SVN_1793.INI");
    QFile::remove(file);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes);
    }
    globals::Nom_Etab_F.clear();
    ui::MessageInterceptor box;
    EXPECT_EQ(start(), lib::StartupResult::Ended);
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("SVN_1793.INI")));
    EXPECT_TRUE(box.last().text.contains(QString::fromUtf8(GetParam().reason))) << box.last().text.toStdString();
    EXPECT_EQ(ends_.size(), 1);
    EXPECT_TRUE(globals::Nom_Etab_F.isEmpty());
    EXPECT_FALSE(QFile::exists(base()));
    EXPECT_TRUE(testsupport::displayStandIn().changes.empty());
}

QByteArray randomBytes()
{
    QByteArray b(600, '\0');
    QRandomGenerator random(20250315);  // the same bytes in every run
    for (char& c : b)
        c = char(random.bounded(256));
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupBadHandOver,
    ::testing::Values(BadHandOver{"RandomBytes", randomBytes(), "pas un fichier d'initialisation"},
                      BadHandOver{"TwoLines", QByteArray("2\r\n\"Lyc\xE9" "e\"\r\n"), "2 éléments sur 9"},
                      BadHandOver{"YearNotANumber",
                                  QByteArray("1\r\n\"A\"\r\n\"B\"\r\n\"C\"\r\n\"D\"\r\n\"E\"\r\n\"F\"\r\ndeux\r\n-1\r\n"),
                                  "l'élément 8 n'est pas un nombre"},
                      BadHandOver{"Emptied", QByteArray(), "0 éléments sur 9"}),
    [](const auto& info) { return std::string(info.param.name); });

// A hand-over file the program may not read is a permission problem, told as such; no blank
// identity and no school-year message follow, and the program ends before the display changes.
TEST_F(ShellTest, UnreadableHandOverFileEndsTheProgram)
{
    globals::Nom_Etab_F.clear();
    ui::MessageInterceptor box;
    {
        testsupport::UnreadableFile unreadable(sys_ + QStringLiteral("/SVN_1793.INI"));
        ASSERT_TRUE(unreadable.holds());
        EXPECT_EQ(start(), lib::StartupResult::Ended);
    }
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("SVN_1793.INI")));
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("Accès refusé"))) << box.last().text.toStdString();
    EXPECT_EQ(ends_.size(), 1);
    EXPECT_TRUE(globals::Nom_Etab_F.isEmpty());
    EXPECT_TRUE(testsupport::displayStandIn().changes.empty());
}

// A program folder or a database the program may not write is told as the right it lacks,
// naming the folder or the file, at the start and at a later opening: never as a damaged base,
// and neither the backup nor the repair is offered. The program ends.
enum class When { Start, FirstStart, Reopening };
struct RefusalCase {
    const char* name;
    testsupport::Refusal refusal;
    When when;
};

class RefusedRights : public ShellTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedRights, AreToldAsSuchAndEndTheProgram)
{
    const RefusalCase& c = GetParam();
    if (c.when != When::FirstStart) {
        started();
        ASSERT_TRUE(lib::Fin_De_Travail(false));
    }
    if (c.when == When::Reopening) {
        started();
        lib::Ferme_Base_Biblio();
    }
    const QByteArray before = damaged::read(base());
    guard_->clear();
    {
        const testsupport::RefusedRight refused(c.refusal, prog_, base());
        if (!refused.holds())
            GTEST_SKIP() << "the permission does not bite here";
        if (c.when == When::Reopening)
            EXPECT_FALSE(lib::Ouvre_Base_Biblio());
        else
            EXPECT_EQ(start(), lib::StartupResult::Ended);
    }
    ASSERT_EQ(ends_.size(), 1);
    EXPECT_EQ(ends_.value(0), 1);
    ASSERT_EQ(guard_->count(), 1);
    const QString told =
        c.refusal == testsupport::Refusal::FileReadOnly
            ? QStringLiteral("Accès refusé au fichier Redoreve.mdb : le programme n'a pas le droit de le modifier. "
                             "Vérifiez les droits du fichier.")
            : QStringLiteral("Accès refusé au dossier ") + QDir::toNativeSeparators(prog_) +
                  QStringLiteral(" : le programme n'a pas le droit d'y écrire, ce que demande toute modification de "
                                 "Redoreve.mdb. Vérifiez les droits du dossier.");
    const QString end = c.when == When::Reopening
                            ? QString()
                            : QStringLiteral("\nLe programme ne peut démarrer.");
    EXPECT_EQ(guard_->last().text, told + end);
    EXPECT_EQ(guard_->last().title, QStringLiteral("EL SORVANE"));
    EXPECT_FALSE(globals::Base_Principale.isOpen());
    EXPECT_EQ(damaged::read(base()), before);
    guard_->clear();
}

INSTANTIATE_TEST_SUITE_P(
    Start, RefusedRights,
    ::testing::Values(RefusalCase{"FolderReadOnly", testsupport::Refusal::FolderReadOnly, When::Start},
                      RefusalCase{"FolderReadOnlyFirstStart", testsupport::Refusal::FolderReadOnly, When::FirstStart},
                      RefusalCase{"FolderReadOnlyAtReopening", testsupport::Refusal::FolderReadOnly, When::Reopening},
                      RefusalCase{"DatabaseReadOnly", testsupport::Refusal::FileReadOnly, When::Start}),
    [](const auto& info) { return std::string(info.param.name); });

// The one-copy lock, taken before anything else: another copy running ends the program at once
// and silently (status 0); a lock the program cannot take is told, naming the right it lacks and
// the folder or the file, and ends it (status 1). Nothing is held afterwards.
class HeldElsewhere {
public:
    // A lock of its own open file, as another copy holds it.
    explicit HeldElsewhere(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &whole) == 0;
    }
    ~HeldElsewhere()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;
    bool holds() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

struct LockCase {
    const char* name;
    // The way the lock is refused, for as long as the guard lives, and whether it bites here.
    std::function<std::pair<std::shared_ptr<void>, bool>(const QString& lock)> refuse;
    int code;
    const char* told;  // %1: the system folder; empty: nothing said
};

class InstanceLock : public ShellTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(InstanceLock, IsToldUnlessAnotherCopyHoldsIt)
{
    const LockCase& c = GetParam();
    const QString lock = os::instanceLockPath(QStringLiteral("Sorvane"));
    guard_->clear();
    {
        const auto [held, bites] = c.refuse(lock);
        if (!bites)
            GTEST_SKIP() << "the permission does not bite here";
        EXPECT_FALSE(lib::takeInstanceLock());
    }
    EXPECT_EQ(ends_, QList<int>{c.code});
    if (QString::fromUtf8(c.told).isEmpty()) {
        EXPECT_EQ(guard_->count(), 0);
    } else {
        ASSERT_EQ(guard_->count(), 1);
        EXPECT_EQ(guard_->last().text, QString::fromUtf8(c.told).arg(QDir::toNativeSeparators(sys_)) +
                                           QStringLiteral("\nLe programme ne peut démarrer."));
        EXPECT_EQ(guard_->last().title, QStringLiteral("EL SORVANE"));
        EXPECT_EQ(guard_->last().icon, ui::Icon::Critical);
    }
    EXPECT_FALSE(os::instanceRunning(QStringLiteral("Sorvane")));
    EXPECT_FALSE(globals::Espace_Travail.isOpen());
    guard_->clear();
}

INSTANTIATE_TEST_SUITE_P(
    Start, InstanceLock,
    ::testing::Values(
        LockCase{"AnotherCopyRuns",
                 [](const QString& lock) {
                     auto other = std::make_shared<HeldElsewhere>(lock);
                     return std::pair<std::shared_ptr<void>, bool>{other, other->holds()};
                 },
                 0, ""},
        LockCase{"SystemFolderReadOnly",
                 [](const QString& lock) {
                     auto folder = std::make_shared<testsupport::ReadOnlyFolder>(QFileInfo(lock).absolutePath());
                     return std::pair<std::shared_ptr<void>, bool>{folder, folder->holds()};
                 },
                 1,
                 "Accès refusé au dossier %1 : le programme n'a pas le droit d'y écrire, ce que demande le verrou "
                 "sorvane.lock qui empêche d'ouvrir le programme deux fois. Vérifiez les droits du dossier."},
        LockCase{"LockFileOfAnotherUser",
                 [](const QString& lock) {
                     EXPECT_TRUE(QFile(lock).open(QIODevice::WriteOnly));
                     auto file = std::make_shared<testsupport::ForeignReadOnlyFile>(lock);
                     return std::pair<std::shared_ptr<void>, bool>{file, file->holds()};
                 },
                 1,
                 "Accès refusé au fichier %1/sorvane.lock, le verrou qui empêche d'ouvrir le programme deux fois : le "
                 "programme n'a pas le droit de le modifier. Vérifiez les droits du fichier."},
        LockCase{"LockNameTakenByAFolder",
                 [](const QString& lock) {
                     return std::pair<std::shared_ptr<void>, bool>{nullptr, QDir().mkpath(lock)};
                 },
                 1, "Le verrou %1/sorvane.lock, qui empêche d'ouvrir le programme deux fois, ne peut être posé."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TheLockIsTakenOnceAndHeldUntilReleased)
{
    EXPECT_TRUE(lib::takeInstanceLock());
    EXPECT_TRUE(lib::takeInstanceLock());  // this copy holds it already
    EXPECT_TRUE(ends_.isEmpty());
    EXPECT_EQ(guard_->count(), 0);
    HeldElsewhere other(os::instanceLockPath(QStringLiteral("Sorvane")));
    EXPECT_FALSE(other.holds());
    os::releaseInstanceLock(QStringLiteral("Sorvane"));
}

TEST_F(ShellTest, FirstStartMakesTheDatabaseFromItsTemplateAndOffersTheClasses)
{
    ui::MessageInterceptor box;
    ASSERT_EQ(start(), lib::StartupResult::Ready);
    EXPECT_TRUE(ends_.isEmpty());
    EXPECT_TRUE(QFile::exists(base()));
    EXPECT_TRUE(os::folderExists(prog(QStringLiteral("ARCHIVES"))));
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_TRUE(globals::Base_Principale.hasTable(QStringLiteral("Classes")));
    EXPECT_EQ(globals::Nom_Etab_F.trimmed(), QStringLiteral("Lycée des Essais"));
    EXPECT_EQ(globals::Langue_Courante, -1);
    EXPECT_EQ(globals::Mode_Alger, 0);
    EXPECT_EQ(bascules_, 1);
    EXPECT_EQ(initShown_, 1);  // Classes is empty
    EXPECT_EQ(box.count(), 0);
}

TEST_F(ShellTest, LaterStartKeepsTheDatabaseAndDoesNotOfferClassesOnceBuilt)
{
    started();
    exec(QStringLiteral("insert into Classes (Num, Classe, Cycle, Niveau, Ordre) values (1, '1 AS 1', 2, 1, 1)"));
    exec(QStringLiteral("insert into Auteurs (Auteurs, A_auteurs) values ('Kateb', 'كاتب')"));
    lib::Ferme_Base_Biblio();
    globals::Espace_Travail.close();
    initShown_ = 0;
    started();
    EXPECT_EQ(initShown_, 0);
    EXPECT_EQ(values(QStringLiteral("select Auteurs from Auteurs")), QVariantList{QStringLiteral("Kateb")});
}

TEST_F(ShellTest, LanguageOutsideTheTwoFlagsStartsInArabicAndAlgiersModeIgnoresCase)
{
    handOver_.langue = 5;
    handOver_.wilayaF = QStringLiteral("  alger ");
    ASSERT_TRUE(lib::writeHandOverFile(sys_, handOver_));
    started();
    EXPECT_EQ(globals::Langue_Courante, 1);
    EXPECT_EQ(globals::Mode_Alger, 1);
    EXPECT_TRUE(globals::Wilaya_F.startsWith(QStringLiteral("  alger ")));
}

// A repaired copy beside a missing database is never put in place on its name: the start offers
// it, as the newest copy, before anything would make the database anew from its template.
TEST_F(ShellTest, RepairedCopyOfAMissingDatabaseIsOfferedBeforeTheTemplate)
{
    lib::createLibraryDatabase(base() + QStringLiteral(".rep"));
    run(base() + QStringLiteral(".rep"),
        QStringLiteral("insert into Auteurs (Auteurs, A_auteurs) values ('Dib', 'ديب')"));
    ui::MessageInterceptor box({ui::Answer::Yes});
    ASSERT_EQ(start(), lib::StartupResult::Ready);
    EXPECT_TRUE(QFile::exists(base() + QStringLiteral(".rep")));  // taken back by a copy
    EXPECT_EQ(values(QStringLiteral("select Auteurs from Auteurs")), QVariantList{QStringLiteral("Dib")});
    ASSERT_GE(box.count(), 1);
    EXPECT_TRUE(box.messages().first().text.contains(QStringLiteral("Oui : reprendre la dernière sauvegarde (Redoreve.mdb.rep du ")))
        << box.messages().first().text.toStdString();
}

// El_tarvel's files in the shared program folder are never taken for the library database: a
// prov.mdb is not looked at, and an inventory database under the repaired copy's name is not
// offered.
TEST_F(ShellTest, ForeignRepairCopyIsNeverTakenForTheDatabase)
{
    for (const QString& name : {QStringLiteral("prov.mdb"), QStringLiteral("Redoreve.mdb.rep")}) {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(prog(name));
        d.execute(QStringLiteral("CREATE TABLE lignes (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, obs TEXT(50))"));
        d.close();
        ws.close();
    }
    ui::MessageInterceptor box;
    ASSERT_EQ(start(), lib::StartupResult::Ready);
    EXPECT_TRUE(QFile::exists(prog(QStringLiteral("prov.mdb"))));
    EXPECT_TRUE(QFile::exists(base() + QStringLiteral(".rep")));
    EXPECT_TRUE(globals::Base_Principale.hasTable(QStringLiteral("livre")));  // made from its template
    for (const ui::MessageRecord& m : box.messages()) EXPECT_FALSE(m.text.contains(QStringLiteral("Redoreve.mdb.rep")));
    lib::Ferme_Base_Biblio();
    globals::Espace_Travail.close();
    // The next start finds the database and leaves the foreign files alone.
    box.clear();
    started();
    EXPECT_TRUE(QFile::exists(prog(QStringLiteral("prov.mdb"))));
}

TEST_F(ShellTest, KeptOriginalOfAnImportIsOfferedWhenTheDatabaseIsMissing)
{
    lib::createLibraryDatabase(base() + QStringLiteral(".old"));
    run(base() + QStringLiteral(".old"),
        QStringLiteral("insert into Themes (Themes, A_themes) values ('Roman', 'رواية')"));
    ui::MessageInterceptor box({ui::Answer::Yes});
    ASSERT_EQ(start(), lib::StartupResult::Ready);
    EXPECT_EQ(values(QStringLiteral("select Themes from Themes")), QVariantList{QStringLiteral("Roman")});
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("(Redoreve.mdb.old du "))) << box.last().text.toStdString();
}

// Escape or the close box on that offer chooses neither the copy nor a database made anew from the
// template: the program stops with nothing changed, and says so.
TEST_F(ShellTest, TheOfferOfAMissingDatabaseLeftWithEscapeChangesNothing)
{
    const QString copy = base() + QStringLiteral(".old");
    lib::createLibraryDatabase(copy);
    const auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray kept = bytes(copy);
    ui::MessageInterceptor box({ui::Answer::Cancel});
    EXPECT_EQ(start(), lib::StartupResult::Ended);
    EXPECT_FALSE(QFile::exists(base()));
    EXPECT_EQ(bytes(copy), kept);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.messages().first().buttons, ui::Buttons::YesNoCancel);
    EXPECT_TRUE(box.messages().first().text.endsWith(QStringLiteral("\nAnnuler : quitter sans rien changer")));
    EXPECT_EQ(box.last().text, QStringLiteral("Redoreve.mdb reste absent : rien n'a été changé.\nLe programme s'arrête."));
    EXPECT_EQ(ends_, QList<int>{0});
}

TEST_F(ShellTest, InterruptedImportPutsTheFormerDatabaseBack)
{
    started();
    exec(QStringLiteral("insert into Editeurs (Editeurs, A_Editeurs) values ('ENAL', 'م.و.ك')"));
    lib::Ferme_Base_Biblio();
    const QString archive = prog(QStringLiteral("archive.SVR"));
    lib::createLibraryDatabase(archive);
    common::testing::setInterruptAfter(2);  // journal written, database put aside, then dies
    common::replaceDatabaseFiles({common::FileReplacement{base(), archive, false,
                                                          common::requiredTablesLibrary()}});
    common::testing::setInterruptAfter(-1);
    globals::Espace_Travail.close();
    ASSERT_FALSE(QFile::exists(base()));
    started();
    EXPECT_EQ(values(QStringLiteral("select Editeurs from Editeurs")), QVariantList{QStringLiteral("ENAL")});
}

// The database copied from another system keeps the case it had there: an import stopped
// half-way is undone at the next start all the same, and told.
class SpeltOtherwise : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpeltOtherwise, InterruptedImportPutsTheFormerDatabaseBack)
{
    started();
    exec(QStringLiteral("insert into Editeurs (Editeurs, A_Editeurs) values ('ENAL', 'م.و.ك')"));
    lib::Ferme_Base_Biblio();
    globals::Espace_Travail.close();
    const QString spelt = prog(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(QFile::rename(base(), spelt));
    const QString archive = prog(QStringLiteral("archive.SVR"));
    lib::createLibraryDatabase(archive);
    common::testing::setInterruptAfter(3);  // journal written, database put aside, the archive in its place
    common::replaceDatabaseFiles({common::FileReplacement{spelt, archive, false, common::requiredTablesLibrary()}});
    common::testing::setInterruptAfter(-1);
    ui::MessageInterceptor box;
    ASSERT_EQ(start(), lib::StartupResult::Ready);
    EXPECT_EQ(values(QStringLiteral("select Editeurs from Editeurs")), QVariantList{QStringLiteral("ENAL")});
    const QStringList left = QDir(prog_).entryList({QStringLiteral("*.mdb.*"), QStringLiteral("*.jnl")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    EXPECT_TRUE(QFile::exists(spelt));
    bool told = false;
    for (const ui::MessageRecord& m : box.messages())
        told = told || m.text.contains(QStringLiteral("fichiers remis en place :\n") + QFileInfo(spelt).fileName());
    EXPECT_TRUE(told);
}

INSTANTIATE_TEST_SUITE_P(Library, SpeltOtherwise, ::testing::Values("REDOREVE.MDB", "redoreve.mdb", "Redoreve.MDB"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c; ++c) name += *c == '.' ? '_' : *c;
                             return name;
                         });

TEST_F(ShellTest, DamagedDatabaseEndsTheProgram)
{
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ceci n'est pas une base");
    f.close();
    // Told at once as damaged, with nothing the repair could read and no backup: nothing to offer,
    // the program ends.
    ui::MessageInterceptor box;
    EXPECT_EQ(start(), lib::StartupResult::Ended);
    EXPECT_TRUE(box.last().text.startsWith(QStringLiteral("La base de données semble endomagée\nLe fichier Redoreve.mdb est endommagé")))
        << box.last().text.toStdString();
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("Aucune sauvegarde utilisable dans ARCHIVES."))) << box.last().text.toStdString();
    EXPECT_FALSE(box.last().text.contains(QStringLiteral("réparer")));
    EXPECT_FALSE(ends_.isEmpty());
}

TEST_F(ShellTest, ShutDownRefusedKeepsTheDatabaseOpenThenYesLeavesTheExitCopy)
{
    started();
    const QString copy = prog(QStringLiteral("ARCHIVES/Redoreve.mdb"));
    QFile::copy(prog(QStringLiteral("Srvane00.mdb")), copy);
    os::setAttributes(copy, os::ReadOnly);
    exec(QStringLiteral("insert into Auteurs (Auteurs, A_auteurs) values ('Feraoun', 'فرعون')"));
    {
        ui::MessageInterceptor box({ui::Answer::No});
        EXPECT_FALSE(lib::Fin_De_Travail());
        EXPECT_EQ(box.last().text, QStringLiteral("Veuiller Confirmer Fin de Travail !!"));
        EXPECT_EQ(box.last().title, QStringLiteral("EL SORVANE"));
        EXPECT_TRUE(globals::Base_Principale.isOpen());
    }
    ui::MessageInterceptor box({ui::Answer::Yes});
    EXPECT_TRUE(lib::Fin_De_Travail());
    EXPECT_FALSE(globals::Base_Principale.isOpen());
    EXPECT_EQ(column(copy, QStringLiteral("select Auteurs from Auteurs")),
              QVariantList{QStringLiteral("Feraoun")});
    // The copy it replaced is kept beside it under its date and time.
    const QStringList kept = common::generationsOf(prog(QStringLiteral("ARCHIVES")), QStringLiteral("Redoreve.mdb"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(column(prog(QStringLiteral("ARCHIVES/")) + kept.first(), QStringLiteral("select Auteurs from Auteurs")).isEmpty());
}

TEST_F(ShellTest, ShutDownQuestionIsArabicInArabic)
{
    started();
    globals::Langue_Courante = 1;
    ui::MessageInterceptor box({ui::Answer::No});
    lib::Fin_De_Travail();
    EXPECT_EQ(box.last().text, QStringLiteral("تأكـيد  انـتهاء  الـحـصـة"));
}

}  // namespace
