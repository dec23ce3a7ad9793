// Archives of the library database and its repair: names, lists, the archive -> change ->
// import round trip, the refusal of a file that is not a library database, an older archive
// brought up to date, and a repair that keeps the former file until its copy is in place.
#include "test_shell_fixture.h"

#include "common/file_safety/database_checks.h"
#include "library/shell/archive_window.h"
#include "library/shell/maintenance.h"
#include "library/shell/repair_window.h"
#include "support/damaged_files.h"
#include "support/file_size_limit.h"

#include <QDate>

using shelltest::ShellTest;

namespace {

TEST(ArchiveNames, DateToFileAndBack)
{
    EXPECT_EQ(lib::Nom_Archive(QStringLiteral("05/03/2021")), QStringLiteral("20210305.SVR"));
    EXPECT_EQ(lib::Date_Liste_Archive(QStringLiteral("20210305.SVR")), QStringLiteral("05/03/2021"));
    EXPECT_EQ(lib::Date_Liste_Archive(QStringLiteral("abc.SVR")), QStringLiteral("R/SV/abc."));
}

class Archives : public ShellTest {
protected:
    QStringList authors() const
    {
        QStringList out;
        for (const QVariant& v : values(QStringLiteral("select Auteurs from Auteurs order by Num")))
            out << v.toString();
        return out;
    }
    void addAuthor(const QString& name)
    {
        exec(QStringLiteral("insert into Auteurs (Auteurs, A_auteurs) values (?, 'ع')"), {name});
    }
};

TEST_F(Archives, ListsArchivesOfAFolderWhateverTheCase)
{
    started();
    // The start-up made ARCHIVES; the window asks for "\Archives".
    QFile(prog(QStringLiteral("ARCHIVES/20210305.svr"))).open(QIODevice::WriteOnly);
    QFile(prog(QStringLiteral("ARCHIVES/20200101.SVR"))).open(QIODevice::WriteOnly);
    QFile(prog(QStringLiteral("ARCHIVES/Redoreve.mdb"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(lib::Fichiers_Archives(lib::Dossier_Archives()),
              (QStringList{QStringLiteral("20200101.SVR"), QStringLiteral("20210305.svr")}));
    globals::Mode_Dialogue = 1;
    lib::F_Arch2 w;
    ASSERT_EQ(w.liste(0)->count(), 2);
    EXPECT_EQ(w.liste(0)->item(1)->text(), QStringLiteral("05/03/2021"));
    EXPECT_EQ(w.liste(0)->currentRow(), 1);  // the most recent
    EXPECT_FALSE(w.ciseaux(0)->isHidden());
}

// The day's archive copied from another system keeps the case it had there: the archive of that
// day replaces it all the same, its record read back whatever the case of the name.
TEST_F(Archives, ArchiveOverTheDaysArchiveSpeltOtherwiseReplacesIt)
{
    started();
    addAuthor(QStringLiteral("Mammeri"));
    const QString key = dir_.filePath(QStringLiteral("cle"));
    QDir().mkpath(key);
    ASSERT_TRUE(QFile::copy(base(), key + QStringLiteral("/20210221.svr")));
    addAuthor(QStringLiteral("Djebar"));
    ui::MessageInterceptor box({ui::Answer::Yes, ui::Answer::Yes});
    ASSERT_TRUE(lib::Archive_Base(key, QStringLiteral("21/02/2021"))) << box.last().text.toStdString();
    EXPECT_EQ(box.last().text, QStringLiteral("Archivage terminé"));
    EXPECT_EQ(QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("20210221.svr")});
    EXPECT_EQ(QDir(prog(QStringLiteral("ARCHIVES"))).entryList({QStringLiteral("remplace*")}, QDir::Files), QStringList{});
    lib::Ferme_Base_Biblio();
    EXPECT_TRUE(common::checkDatabaseFile(key + QStringLiteral("/20210221.svr"), common::requiredTablesLibrary()).isEmpty());
    EXPECT_EQ(damaged::rows(key + QStringLiteral("/20210221.svr"), QStringLiteral("Auteurs")), 2);
}

TEST_F(Archives, EmptyFolderHidesTheScissorsAndImportAsksForASelection)
{
    started();
    globals::Mode_Dialogue = 1;
    lib::F_Arch2 w;
    EXPECT_TRUE(w.ciseaux(0)->isHidden());
    EXPECT_TRUE(w.ciseaux(1)->isHidden());
    ui::MessageInterceptor box;
    w.cmdImporter();
    EXPECT_EQ(box.last().text, QStringLiteral("Selection omise"));
}

TEST_F(Archives, ArchiveChangeImportRoundTrip)
{
    started();
    addAuthor(QStringLiteral("Mammeri"));
    const QString folder = lib::Dossier_Archives();
    const QString date = QStringLiteral("21/02/2021");
    {
        ui::MessageInterceptor box({ui::Answer::Yes});
        ASSERT_TRUE(lib::Archive_Base(folder, date));
        EXPECT_EQ(box.last().text, QStringLiteral("Archivage terminé"));
    }
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    addAuthor(QStringLiteral("Djebar"));
    EXPECT_EQ(authors(), (QStringList{QStringLiteral("Mammeri"), QStringLiteral("Djebar")}));
    {
        // Same day again: the replacement is asked under "Ecrasement"; No keeps the first.
        ui::MessageInterceptor box({ui::Answer::Yes, ui::Answer::No});
        EXPECT_FALSE(lib::Archive_Base(folder, date));
        EXPECT_EQ(box.last().title, QStringLiteral("Ecrasement"));
    }
    const QString archive = os::join(folder, QStringLiteral("\\20210221.SVR"));
    {
        ui::MessageInterceptor box({ui::Answer::Yes, ui::Answer::No});
        EXPECT_FALSE(lib::Importe_Archive(archive, date));  // second question refused
        EXPECT_EQ(authors().size(), 2);
    }
    ui::MessageInterceptor box({ui::Answer::Yes, ui::Answer::Yes});
    ASSERT_TRUE(lib::Importe_Archive(archive, date));
    EXPECT_EQ(box.last().text, QStringLiteral("Importation terminée avec succés\nLa base remplacée est conservée sous le nom "
                                              "Redoreve.mdb.old."));
    EXPECT_EQ(authors(), QStringList{QStringLiteral("Mammeri")});
    // The replaced database is kept beside it.
    EXPECT_EQ(column(base() + QStringLiteral(".old"), QStringLiteral("select count(*) from Auteurs")),
              QVariantList{2});
}

TEST_F(Archives, ImportOfAFileThatIsNotALibraryDatabaseIsRefusedAndChangesNothing)
{
    started();
    addAuthor(QStringLiteral("Haddad"));
    const QString junk = prog(QStringLiteral("ARCHIVES/20220101.SVR"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas une base de données");
    f.close();
    // A database of another kind (no library tables) is refused too.
    const QString other = prog(QStringLiteral("ARCHIVES/20220102.SVR"));
    {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(other);
        d.execute(QStringLiteral("create table lignes (num INTEGER)"));
        d.close();
    }
    for (const QString& path : {junk, other}) {
        ui::MessageInterceptor box({ui::Answer::Yes, ui::Answer::Yes});
        EXPECT_FALSE(lib::Importe_Archive(path, QStringLiteral("01/01/2022")));
        EXPECT_TRUE(box.last().text.startsWith(QStringLiteral("Erreur n°  ")));
        EXPECT_EQ(box.last().title, QStringLiteral("ATTENTION"));
        EXPECT_TRUE(globals::Base_Principale.isOpen());
        EXPECT_EQ(authors(), QStringList{QStringLiteral("Haddad")});
    }
    EXPECT_TRUE(ends_.isEmpty());
}

// An archive that passes its checks but that the opening cannot use (its list of authors lacks
// the column the start-up reads them by) gives the database its place back.
TEST_F(Archives, ImportThatDoesNotReopenPutsTheFormerDatabaseBack)
{
    started();
    addAuthor(QStringLiteral("Haddad"));
    const QString archive = prog(QStringLiteral("ARCHIVES/20220103.SVR"));
    lib::createLibraryDatabase(archive);
    run(archive, QStringLiteral("drop table Auteurs"));
    run(archive, QStringLiteral("create table Auteurs (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, Nom TEXT(30), A_auteurs TEXT(30))"));
    ui::MessageInterceptor box({ui::Answer::Yes, ui::Answer::Yes});
    EXPECT_FALSE(lib::Importe_Archive(archive, QStringLiteral("03/01/2022")));
    bool told = false;
    for (const ui::MessageRecord& m : box.messages())
        told = told || m.text.contains(QStringLiteral("Base d'origine remise en place : Redoreve.mdb"));
    EXPECT_TRUE(told) << box.last().text.toStdString();
    EXPECT_FALSE(box.last().text.contains(QStringLiteral("succés")));
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_EQ(authors(), QStringList{QStringLiteral("Haddad")});
    EXPECT_TRUE(ends_.isEmpty());
    EXPECT_FALSE(QFile::exists(base() + QStringLiteral(".old")));
}

TEST_F(Archives, OlderArchiveIsAcceptedAndBroughtUpToDate)
{
    started();
    const QString old = prog(QStringLiteral("ARCHIVES/20150910.SVR"));
    lib::createLibraryDatabase(old, lib::LibLayout::BeforeUpgrades);
    run(old, QStringLiteral("insert into abonne (carte, nom) values ('12', 'Ancien')"));
    ui::MessageInterceptor box({ui::Answer::Yes, ui::Answer::Yes});
    ASSERT_TRUE(lib::Importe_Archive(old, QStringLiteral("10/09/2015")));
    EXPECT_TRUE(globals::Base_Principale.hasTable(QStringLiteral("Classes")));
    EXPECT_EQ(values(QStringLiteral("select num_classe from abonne")), QVariantList{-1});
}

TEST_F(Archives, MissingArchiveFileIsReported)
{
    started();
    ui::MessageInterceptor box;
    const QString path = prog(QStringLiteral("ARCHIVES/20990101.SVR"));
    EXPECT_FALSE(lib::Importe_Archive(path, QStringLiteral("01/01/2099")));
    EXPECT_EQ(box.last().text, QStringLiteral("Fichier ") + path + QStringLiteral(" absent"));
    EXPECT_FALSE(lib::Supprime_Archive(path, QStringLiteral("01/01/2099")));
}

// A full disk where the archive is made, or in the program folder the import copies into, is
// said in words, and leaves the former archive and the database as they were.
TEST_F(Archives, FullDiskIsToldInWordsByTheArchiveAndTheImport)
{
    started();
    const QString key = dir_.filePath(QStringLiteral("cle"));
    QDir().mkpath(key);
    const QString date = QStringLiteral("21/02/2021");
    {
        ui::MessageInterceptor box;
        ASSERT_TRUE(lib::Archive_Base(key, date));
    }
    const QString archive = key + QStringLiteral("/20210221.SVR");
    const QByteArray former = damaged::read(archive);
    const qint64 limit = QFileInfo(base()).size() / 2;
    {
        ui::MessageInterceptor box;
        {
            testsupport::FileSizeLimit full(limit);
            EXPECT_FALSE(lib::Archive_Base(key, date));
        }
        EXPECT_TRUE(box.last().text.startsWith(QStringLiteral("Erreur n°  3026\nEspace disque insuffisant : le disque de ") + key +
                                               QStringLiteral(" est plein, Redoreve.mdb n'a pas pu y être copié.")))
            << box.last().text.toStdString();
    }
    EXPECT_EQ(QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("20210221.SVR")});
    EXPECT_EQ(damaged::read(archive), former);
    EXPECT_FALSE(QFile::exists(prog(QStringLiteral("ARCHIVES/remplace.jnl"))));

    const QByteArray live = damaged::read(base());
    ui::MessageInterceptor box;
    {
        testsupport::FileSizeLimit full(limit);
        EXPECT_FALSE(lib::Importe_Archive(archive, date));
    }
    bool told = false;
    for (const ui::MessageRecord& m : box.messages())
        told = told || m.text.startsWith(QStringLiteral("Erreur n°  3026\nEspace disque insuffisant : le disque de ") + prog_);
    EXPECT_TRUE(told) << box.last().text.toStdString();
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(damaged::read(base()), live);
    EXPECT_TRUE(QDir(prog_).entryList({QStringLiteral("*.new"), QStringLiteral("*.old"), QStringLiteral("*.jnl")}, QDir::Files).isEmpty());
}

// An archive stopped between its two renames left the day's former archive as "<day>.SVR.old":
// listed under its day, its import says so and offers it.
TEST_F(Archives, FormerArchiveLeftAsideIsListedAndOffered)
{
    started();
    addAuthor(QStringLiteral("Mammeri"));
    const QString folder = lib::Dossier_Archives();
    const QString date = QStringLiteral("21/02/2021");
    {
        ui::MessageInterceptor box;
        ASSERT_TRUE(lib::Archive_Base(folder, date));
    }
    addAuthor(QStringLiteral("Djebar"));
    const QString archive = os::join(folder, QStringLiteral("\\20210221.SVR"));
    ASSERT_TRUE(QFile::rename(archive, archive + QStringLiteral(".old")));
    EXPECT_EQ(lib::Fichiers_Archives(folder), QStringList{QStringLiteral("20210221.SVR")});
    ui::MessageInterceptor box({ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes});
    ASSERT_TRUE(lib::Importe_Archive(archive, date));
    EXPECT_EQ(box.messages().front().text,
              QStringLiteral("L'archive du 21/02/2021 est absente sous le nom 20210221.SVR : un archivage interrompu l'a "
                             "laissée, complète, sous le nom 20210221.SVR.old.\nImporter cette archive ?"));
    EXPECT_EQ(authors(), QStringList{QStringLiteral("Mammeri")});
}

// An archive to a key stopped while its database is checked (the check of a large base lasts):
// recorded before the check, it is told at the next start, which leaves the key as it was.
TEST_F(Archives, ArchiveStoppedInItsCheckIsToldAtTheNextStart)
{
    started();
    const QString key = dir_.filePath(QStringLiteral("cle"));
    QDir().mkpath(key);
    lib::testing::stopArchiveInItsCheck(true);
    {
        ui::MessageInterceptor box({ui::Answer::Yes});
        EXPECT_FALSE(lib::Archive_Base(key, QStringLiteral("21/02/2021")));
    }
    lib::testing::stopArchiveInItsCheck(false);
    EXPECT_TRUE(QFile::exists(prog(QStringLiteral("ARCHIVES/remplace.jnl"))));
    lib::Ferme_Base_Biblio();
    globals::Espace_Travail.close();

    ui::MessageInterceptor box;
    ASSERT_EQ(start(), lib::StartupResult::Ready);
    bool told = false;
    for (const ui::MessageRecord& m : box.messages())
        told = told || m.text == QStringLiteral("L'archivage du 21/02/2021 vers ") + QDir::toNativeSeparators(key) +
                                     QStringLiteral(" a été interrompu avant d'avoir rien fait : ce jour n'a pas d'archive. "
                                                    "Refaites l'archivage du jour.");
    EXPECT_TRUE(told) << box.last().text.toStdString();
    EXPECT_TRUE(QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFile::exists(prog(QStringLiteral("ARCHIVES/remplace.jnl"))));
}

// The exit copy on a full disk names as kept only a backup that is there and sound: none when
// there is none, the newest otherwise.
TEST_F(Archives, ExitCopyOnAFullDiskNamesOnlyABackupThatIsThere)
{
    for (const bool former : {false, true}) {
        SCOPED_TRACE(former ? "a former backup" : "no backup");
        started();
        QFile::remove(prog(QStringLiteral("ARCHIVES/Redoreve.mdb")));
        if (former) {
            ASSERT_TRUE(QFile::copy(base(), prog(QStringLiteral("ARCHIVES/Redoreve.mdb"))));
        }
        ui::MessageInterceptor box;
        {
            testsupport::FileSizeLimit full(QFileInfo(base()).size() / 2);
            ASSERT_TRUE(lib::Fin_De_Travail(false));
        }
        ASSERT_EQ(box.count(), 1);
        EXPECT_TRUE(box.last().text.contains(QStringLiteral("n'a pas été copié dans ARCHIVES : le disque de ")))
            << box.last().text.toStdString();
        if (former) {
            EXPECT_TRUE(box.last().text.contains(QStringLiteral("Sa dernière sauvegarde, conservée, est ARCHIVES\\Redoreve.mdb du ")))
                << box.last().text.toStdString();
        } else {
            EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("ARCHIVES n'en a aucune sauvegarde utilisable.")))
                << box.last().text.toStdString();
            EXPECT_FALSE(box.last().text.contains(QStringLiteral("conservée")));
        }
        EXPECT_EQ(QFile::exists(prog(QStringLiteral("ARCHIVES/Redoreve.mdb"))), former);
    }
}

TEST_F(Archives, DeletionFromTheWindowRefillsItsList)
{
    started();
    QFile(prog(QStringLiteral("ARCHIVES/20210305.SVR"))).open(QIODevice::WriteOnly);
    QFile(prog(QStringLiteral("ARCHIVES/20210306.SVR"))).open(QIODevice::WriteOnly);
    globals::Mode_Dialogue = 0;
    lib::F_Arch2 w;
    EXPECT_TRUE(w.modeArchive());
    ASSERT_EQ(w.liste(1)->count(), 2);
    ui::MessageInterceptor box({ui::Answer::Yes});
    w.cmdSupprimer(1);
    EXPECT_EQ(box.messages().first().text,
              QStringLiteral("Confirmer suppression  archivage du 06/03/2021\n"));
    EXPECT_EQ(box.last().text, QStringLiteral("Archivage du : 06/03/2021 supprimé avec succès"));
    EXPECT_EQ(w.liste(1)->count(), 1);
    EXPECT_FALSE(QFile::exists(prog(QStringLiteral("ARCHIVES/20210306.SVR"))));
}

TEST_F(ShellTest, RepairKeepsTheDataAndTheFormerFileUntilTheCopyIsInPlace)
{
    started();
    exec(QStringLiteral("insert into Themes (Themes, A_themes) values ('Poésie', 'شعر')"));
    QFile(base() + QStringLiteral(".rep")).open(QIODevice::WriteOnly);  // left by an earlier try
    ui::MessageInterceptor box;
    ASSERT_TRUE(lib::Repare_Base(base()));
    EXPECT_EQ(box.last().text, QStringLiteral("Base de données réparée avec succès"));
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_EQ(values(QStringLiteral("select Themes from Themes")), QVariantList{QStringLiteral("Poésie")});
    // The earlier try's copy stays as it was; nothing lost, so no original is kept.
    EXPECT_TRUE(QFile::exists(base() + QStringLiteral(".rep")));
    EXPECT_EQ(QFileInfo(base() + QStringLiteral(".rep")).size(), 0);
    EXPECT_FALSE(QFile::exists(base() + QStringLiteral(".old")));
    // Twice in a row works.
    ASSERT_TRUE(lib::Repare_Base(base()));
    EXPECT_TRUE(ends_.isEmpty());
}

// A repair that loses titles says how many against the last backup, asks, and keeps the
// original under a name it gives.
TEST_F(ShellTest, RepairThatLosesTitlesAsksAndNamesTheKeptOriginal)
{
    started();
    for (int i = 1; i <= 50; ++i)
        exec(QStringLiteral("insert into livre (n_inscri, cote, Titre) values (?, ?, ?)"),
             {i, QStringLiteral("C%1").arg(i), QStringLiteral("Titre %1").arg(i)});
    ASSERT_TRUE(lib::Fin_De_Travail(false));  // the exit copy: fifty titles
    started();
    lib::Ferme_Base_Biblio();
    ASSERT_TRUE(damaged::apply(damaged::Damage::DamagedPageInOneTable, base(), QStringLiteral("livre")));
    const QByteArray damagedBytes = damaged::read(base());

    ui::MessageInterceptor box({ui::Answer::Yes});
    ASSERT_TRUE(lib::Repare_Base(base()));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.messages().first().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(box.messages().first().text.contains(
        QStringLiteral("livre : illisible avant la réparation, 0 ligne après (50 lignes dans la sauvegarde ARCHIVES\\Redoreve.mdb du ")))
        << box.messages().first().text.toStdString();
    EXPECT_TRUE(box.last().text.startsWith(QStringLiteral("Base de données réparée, avec des pertes :\nlivre : ")));
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("conservée sous le nom Redoreve.mdb.old")));
    EXPECT_EQ(damaged::read(base() + QStringLiteral(".old")), damagedBytes);
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_TRUE(ends_.isEmpty());
}

TEST_F(ShellTest, RepairFailureLeavesTheDatabaseInPlaceAndEndsTheProgram)
{
    started();
    lib::Ferme_Base_Biblio();
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    f.close();
    ui::MessageInterceptor box;
    EXPECT_FALSE(lib::Repare_Base(base()));
    // Told so, in the words of the damage; without a backup to offer, the program ends.
    EXPECT_EQ(box.last().text, QStringLiteral("La réparation de Redoreve.mdb n'a pas pu se faire.\n") +
                                   common::damageText(common::DamageKind::NotADatabase, base(),
                                                      common::DamageContext::Repair) +
                                   QStringLiteral("\n\nAucune sauvegarde utilisable dans ARCHIVES."));
    EXPECT_EQ(ends_.size(), 1);
    QFile after(base());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray(4096, 'x'));  // left exactly as it was
}

TEST_F(ShellTest, RepairWindowHidesItsButtonWithoutADatabase)
{
    lib::Mecano2 w;
    EXPECT_TRUE(w.reparer()->isHidden());
}

}  // namespace
