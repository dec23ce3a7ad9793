#include "common/file_safety/archive_record.h"
#include "common/file_safety/recovery.h"
#include "inventory/shell/teller.h"
#include "test_maint_fixture.h"

#include "common/file_safety/backup_copy.h"
#include "support/crafted_journals.h"
#include "support/damaged_files.h"
#include "support/file_size_limit.h"

#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>

using namespace shell::maint;
namespace stop = shell::maint::testing;

namespace {

const QString kDate = QStringLiteral("13/12/2026");

QStringList filesOf(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace

TEST_F(MaintTest, ArchiveChangeImportBringsTheDataBack)
{
    addSection("ZZ");
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    EXPECT_EQ(filesOf(folder), QStringList({"Perm2025.mdb", "Redoreve.mdb", "invent.mdb"}));
    EXPECT_EQ(messages->last().text, "Archivage terminé");
    EXPECT_EQ(QDir(archives()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"20261213.QZV"});
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_TRUE(globals::Base_Exercice.isOpen());

    globals::Base_Principale.execute("Delete * from clas_des where code = ?", {"ZZ"});
    ASSERT_EQ(sections("ZZ"), 0);
    int recaptions = 0;
    setAfterImportHook([&] { ++recaptions; });

    ASSERT_TRUE(importArchive(folder));
    EXPECT_EQ(sections("ZZ"), 1);
    EXPECT_EQ(messages->last().text, "Importation terminée avec succés\ninvent.mdb\nPerm2025.mdb\nRedoreve.mdb\n"
                                     "Les bases remplacées sont conservées sous les noms invent.mdb.old, Perm2025.MDB.old, "
                                     "Redoreve.mdb.old.");
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(recaptions, 1);
    EXPECT_TRUE(globals::Base_Exercice.isOpen());
    EXPECT_TRUE(QFile::exists(common::oldFileFor(path("invent.mdb"))));  // the replaced data kept aside
}

TEST_F(MaintTest, ImportReadsTheFiscalYearOfTheImportedParaPerm)
{
    // An archive made after one year closing: ParaPerm says 2025 + 1, its yearly file is 2026.
    const QString folder = QDir(archives()).filePath("20270105.QZV");
    QDir().mkpath(folder);
    QFile::copy(path("invent.mdb"), folder + "/invent.mdb");
    withDatabase(folder + "/invent.mdb", [](db::Database& d) { d.execute("UPDATE ParaPerm SET P_Decalage = 1"); });
    QFile::copy(path("Perm2025.MDB"), folder + "/Perm2026.mdb");

    ASSERT_TRUE(importArchive(folder)) << messages->last().text.toStdString();
    EXPECT_EQ(globals::Annee_Exercice, 2026);
    EXPECT_EQ(globals::Decalage_Exercice, 1);
    EXPECT_EQ(globals::Dernier_Exercice, 1);
    EXPECT_TRUE(globals::Chemin_Base_Exercice.endsWith("Perm2026.MDB"));
    EXPECT_TRUE(globals::Base_Exercice.isOpen());
    EXPECT_EQ(globals::Base_Exercice.path(), globals::Chemin_Base_Exercice);
    EXPECT_TRUE(QFile::exists(path("Perm2025.MDB")));  // the other year's file is left alone
}

TEST_F(MaintTest, ImportThatFailsPartWayLeavesTheLiveDatabasesAsTheyWere)
{
    addSection("ZZ");
    ASSERT_TRUE(archiveData(archives(), kDate));
    globals::Base_Principale.execute("Delete * from clas_des where code = ?", {"ZZ"});
    addSection("YY");
    // The library file's copy cannot be written (a folder stands where it would go).
    QDir().mkpath(path("Redoreve.mdb.new"));

    EXPECT_FALSE(importArchive(QDir(archives()).filePath("20261213.QZV")));
    EXPECT_TRUE(messages->last().text.startsWith("Erreur n° ")) << messages->last().text.toStdString();
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(sections("ZZ"), 0);
    EXPECT_EQ(sections("YY"), 1);
    EXPECT_TRUE(globals::Base_Exercice.isOpen());
    EXPECT_TRUE(QDir(programDir()).entryList({"*.jnl", "invent.mdb.new", "Perm*.new"}, QDir::Files).isEmpty());
}

struct RefusedCase {
    const char* name;
    std::function<void(const QString& folder, const QString& live)> make;
    const char* reason;
};

class RefusedArchive : public MaintTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedArchive, IsRefusedAsAWholeAndNothingChanges)
{
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    GetParam().make(folder, programDir());
    addSection("YY");  // a change the import would undo
    messages->clear();

    EXPECT_FALSE(importArchive(folder));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.contains(GetParam().reason)) << messages->last().text.toStdString();
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_EQ(sections("YY"), 1);
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_FALSE(QFile::exists(common::oldFileFor(path("invent.mdb"))));
}

INSTANTIATE_TEST_SUITE_P(
    Maint, RefusedArchive,
    ::testing::Values(
        RefusedCase{"WithoutMainDatabase", [](const QString& f, const QString&) { QFile::remove(f + "/invent.mdb"); },
                    "ne contient pas la base invent.mdb"},
        RefusedCase{"MainNotADatabase",
                    [](const QString& f, const QString&) {
                        QFile file(f + "/invent.mdb");
                        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
                        file.write("ceci n'est pas une base de données");
                    },
                    "Le fichier invent.mdb est endommagé : ce n'est plus une base de données (il est vide ou son contenu "
                    "a été écrasé). Cette copie ne peut servir : prenez-en une autre."},
        RefusedCase{"MainLacksATable",
                    [](const QString& f, const QString&) {
                        MaintTest::withDatabase(f + "/invent.mdb", [](db::Database& d) { d.execute("DROP TABLE lignes"); });
                    },
                    "Le fichier invent.mdb est endommagé : la table lignes en a disparu. Cette copie ne peut servir"},
        // Without its own yearly file the main database would go with the live file of 2025.
        RefusedCase{"YearlyLeftOutWhileAnotherYearIsInUse",
                    [](const QString& f, const QString&) {
                        MaintTest::withDatabase(f + "/invent.mdb", [](db::Database& d) { d.execute("UPDATE ParaPerm SET P_Decalage = 1"); });
                    },
                    "(Le fichier Perm2026.mdb est absent du dossier 20261213.QZV. Cette copie ne peut servir : prenez-en "
                    "une autre.)\net la base d'exercice en service n'est pas celle de 2026"},
        RefusedCase{"WhileSorvaneRuns", [](const QString&, const QString&) { os::acquireInstanceLock("Sorvane"); },
                    "El Sorvane est ouvert"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A file of the archive that fails its check is left out and named; the others come back.
struct PartialCase {
    const char* name;
    std::function<void(const QString& folder)> make;
    const char* leftOut;      // the line naming the file left out
    const char* untouched;    // the live file left as it was
};

class PartialImport : public MaintTest, public ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialImport, BringsBackTheFilesThatPassAndNamesTheOthers)
{
    addSection("ZZ");
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    GetParam().make(folder);
    globals::Base_Principale.execute("Delete * from clas_des where code = ?", {"ZZ"});
    const QString untouched = path(GetParam().untouched);
    common::Ferme_Base_Exercice();
    const QByteArray before = damaged::read(untouched);
    common::Ouvre_Base_Exercice();
    messages->clear();

    ASSERT_TRUE(importArchive(folder)) << messages->last().text.toStdString();
    EXPECT_EQ(sections("ZZ"), 1);  // the main database came back
    EXPECT_TRUE(messages->last().text.startsWith("Importation terminée\nFichiers importés :\ninvent.mdb")) << messages->last().text.toStdString();
    EXPECT_TRUE(messages->last().text.contains(QString("Fichiers laissés de côté :\n") + GetParam().leftOut))
        << messages->last().text.toStdString();
    EXPECT_EQ(messages->last().icon, ui::Icon::Exclamation);
    common::Ferme_Base_Exercice();
    EXPECT_EQ(damaged::read(untouched), before);
    EXPECT_FALSE(QFile::exists(common::oldFileFor(untouched)));
}

INSTANTIATE_TEST_SUITE_P(
    Maint, PartialImport,
    ::testing::Values(
        PartialCase{"LibraryNotADatabase",
                    [](const QString& f) { damaged::write(f + "/Redoreve.mdb", "ceci n'est pas une base de données"); },
                    "Le fichier Redoreve.mdb est endommagé : ce n'est plus une base de données", "Redoreve.mdb"},
        PartialCase{"YearlyOfAnotherYear",
                    [](const QString& f) { QFile::rename(f + "/Perm2025.mdb", f + "/Perm2024.mdb"); },
                    "Perm2024.mdb : ce n'est pas la base de l'exercice en cours de l'archive (2025)", "Perm2025.MDB"},
        PartialCase{"YearlyLacksPermanent",
                    [](const QString& f) {
                        MaintTest::withDatabase(f + "/Perm2025.mdb", [](db::Database& d) { d.execute("DROP TABLE Permanent"); });
                    },
                    "Le fichier Perm2025.mdb est endommagé : la table Permanent en a disparu.", "Perm2025.MDB"}),
    [](const ::testing::TestParamInfo<PartialCase>& info) { return std::string(info.param.name); });

// A table the opening makes silently when missing does not keep an archive out.
TEST_F(MaintTest, ImportTakesAMainDatabaseWithoutAReportTable)
{
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    withDatabase(folder + "/invent.mdb", [](db::Database& d) {
        d.execute("DROP TABLE textes");
        d.execute("DROP TABLE etats");
        d.execute("DROP TABLE classes");
    });
    ASSERT_TRUE(importArchive(folder)) << messages->last().text.toStdString();
    EXPECT_TRUE(messages->last().text.startsWith("Importation terminée avec succés"));
    EXPECT_TRUE(globals::Base_Principale.isOpen());
}

TEST_F(MaintTest, ArchiveLeavesTheLibraryOutWhileSorvaneRunsOrWhenAbsent)
{
    ASSERT_EQ(os::acquireInstanceLock("Sorvane"), os::InstanceLock::Taken);
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    EXPECT_EQ(filesOf(folder), QStringList({"Perm2025.mdb", "invent.mdb"}));
    EXPECT_TRUE(messages->last().text.contains("El Sorvane est ouvert"));

    // An archive without the library's file is imported while Sorvane runs.
    ASSERT_TRUE(importArchive(folder)) << messages->last().text.toStdString();
    EXPECT_TRUE(messages->last().text.startsWith("Importation terminée avec succés\ninvent.mdb\nPerm2025.mdb\nLes bases "
                                                 "remplacées sont conservées sous les noms invent.mdb.old, Perm2025.MDB.old."))
        << messages->last().text.toStdString();
    os::releaseInstanceLock("Sorvane");

    // Gone from a folder where Sorvane did run (its shut-down copy is in ARCHIVES): it is missing.
    ASSERT_TRUE(QFile::copy(path("Redoreve.mdb"), path("ARCHIVES/Redoreve.mdb")));
    QFile::remove(path("Redoreve.mdb"));
    ASSERT_TRUE(archiveData(archives(), "14/12/2026"));
    EXPECT_EQ(filesOf(QDir(archives()).filePath("20261214.QZV")), QStringList({"Perm2025.mdb", "invent.mdb"}));
    EXPECT_TRUE(messages->last().text.contains("Le fichier Redoreve.mdb est absent du dossier du programme."));
    // Imported without a library file, the live library database is not touched.
    ASSERT_TRUE(importArchive(folder));
    EXPECT_TRUE(messages->last().text.startsWith("Importation terminée avec succés\ninvent.mdb\nPerm2025.mdb\n"))
        << messages->last().text.toStdString();
    EXPECT_FALSE(QFile::exists(path("Redoreve.mdb")));
}

TEST_F(MaintTest, SecondArchiveOfTheDayReplacesTheFirstOnlyWhenWhole)
{
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    addSection("ZZ");
    // The replacement is asked for; a refusal keeps the first archive.
    messages->script(ui::Answer::Yes);
    messages->script(ui::Answer::No);
    EXPECT_FALSE(archiveData(archives(), kDate));
    EXPECT_EQ(messages->last().title, "Ecrasement");
    EXPECT_EQ(countWhere(folder + "/invent.mdb", "select count(*) as n from clas_des where code = 'ZZ'"), 0);

    // A copy that fails leaves the first archive whole.
    const QString yearly = globals::Chemin_Base_Exercice;
    globals::Chemin_Base_Exercice = path("Perm1999.MDB");
    EXPECT_FALSE(archiveData(archives(), kDate));
    bool reported = false;  // (the yearly file that does not exist is also reported when reopened)
    for (const ui::MessageRecord& m : messages->messages()) reported = reported || m.text.startsWith("Erreur n° 53\n");
    EXPECT_TRUE(reported);
    EXPECT_EQ(filesOf(folder), QStringList({"Perm2025.mdb", "Redoreve.mdb", "invent.mdb"}));
    globals::Chemin_Base_Exercice = yearly;
    common::Ouvre_Base_Exercice();

    ASSERT_TRUE(archiveData(archives(), kDate));
    EXPECT_EQ(countWhere(folder + "/invent.mdb", "select count(*) as n from clas_des where code = 'ZZ'"), 1);
    EXPECT_EQ(QDir(archives()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"20261213.QZV"});
}

// A record of the archives not ours, met by the archive, is set aside and said under the
// program's title; the archive is made.
TEST_F(MaintTest, ArchiveRecordNotOursIsSetAsideAndSaidByTheProgram)
{
    {
        QFile record(common::archiveRecordPath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(record).path()));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write("not a record of ours\n");
    }
    ASSERT_TRUE(archiveData(archives(), kDate)) << messages->last().text.toStdString();
    ASSERT_GE(messages->count(), 2);
    const ui::MessageRecord& said = messages->messages().at(messages->count() - 2);
    EXPECT_TRUE(said.text.startsWith("Le journal ARCHIVES\\remplace.jnl")) << said.text.toStdString();
    EXPECT_TRUE(said.text.contains("mis de côté")) << said.text.toStdString();
    EXPECT_EQ(said.title, "EL TARVEL");
    EXPECT_EQ(messages->last().text, "Archivage terminé");
    EXPECT_TRUE(common::takeArchiveRecordNotes().isEmpty());
}

TEST_F(MaintTest, ArchiveRefusesADateOfTheWrongLength)
{
    EXPECT_FALSE(archiveData(archives(), "1/12/2026"));
    EXPECT_EQ(messages->last().text, "Format de date incorrect");
    EXPECT_TRUE(QDir(archives()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(MaintTest, ListShowsUpperCaseArchivesAsDates)
{
    for (const char* name : {"20261130.QZV", "20261201.QZV", "20261202.qzv", "autre"}) QDir(archives()).mkpath(name);
    const QList<ArchiveEntry> list = listArchives(archives());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].date, "30/11/2026");
    EXPECT_EQ(list[1].date, "01/12/2026");
    EXPECT_EQ(QFileInfo(list[1].path).fileName(), "20261201.QZV");
}

TEST_F(MaintTest, DeletionRemovesOnlyTheArchiveFilesOfAnArchiveFolder)
{
    // Folders outside the pattern are refused, whatever they hold.
    for (const char* name : {"Documents", "2026121.QZV", "2026121x.QZV"}) {
        const QString folder = QDir(dir.path()).filePath(name);
        QDir().mkpath(folder);
        QFile::copy(path("invent.mdb"), folder + "/invent.mdb");
        EXPECT_EQ(deleteArchive(folder, "x"), DeleteResult::Refused) << name;
        EXPECT_TRUE(QFile::exists(folder + "/invent.mdb")) << name;
    }
    EXPECT_EQ(messages->last().title, "ATTENTION");

    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    messages->script(ui::Answer::No);
    EXPECT_EQ(deleteArchive(folder, kDate), DeleteResult::Cancelled);
    EXPECT_EQ(filesOf(folder).size(), 3);

    // A file of the user's own stays, and so does the folder.
    QFile notes(folder + "/notes.txt");
    notes.open(QIODevice::WriteOnly);
    notes.close();
    EXPECT_EQ(deleteArchive(folder, kDate), DeleteResult::Deleted);
    EXPECT_EQ(messages->messages()[messages->count() - 2].text, "Confirmer suppression de l'archivage du " + kDate);
    EXPECT_EQ(filesOf(folder), QStringList{"notes.txt"});
    QFile::remove(folder + "/notes.txt");

    ASSERT_TRUE(archiveData(archives(), kDate));
    EXPECT_EQ(deleteArchive(folder, kDate), DeleteResult::Deleted);
    EXPECT_EQ(messages->last().text, "Archivage  supprimé avec succès");
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The archive replacing one of the same day stopped between its two renames: the former archive
// waits as "<day>.QZV.old", listed under its day (its import offers it), until the next start
// puts it back, by the identity its record kept.
TEST_F(MaintTest, ArchiveInterruptedBetweenItsRenamesIsPutBack)
{
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    stop::stopArchiveAt(stop::ArchiveStep::TakeName);
    EXPECT_FALSE(archiveData(archives(), kDate));
    stop::stopArchiveAt(stop::ArchiveStep::None);
    ASSERT_TRUE(QFileInfo::exists(folder + ".old"));
    ASSERT_TRUE(QFileInfo::exists(folder + ".tmp"));
    ASSERT_EQ(listArchives(archives()).size(), 1);
    EXPECT_EQ(listArchives(archives()).front().path, folder);
    messages->clear();

    EXPECT_EQ(recoverInterruptedArchives(archives()), QStringList{folder});
    ASSERT_EQ(listArchives(archives()).size(), 1);
    EXPECT_EQ(filesOf(folder), QStringList({"Perm2025.mdb", "Redoreve.mdb", "invent.mdb"}));
    EXPECT_FALSE(QFileInfo::exists(folder + ".tmp"));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.contains("13/12/2026"));
}

// A former archive that no record names (an archive of an earlier version stopped half-way, a
// copy the user made) stays whole beside its day: told once, never put back nor removed, and the
// day's next archive refuses to be made over it, naming it.
TEST_F(MaintTest, FormerArchiveThatNoRecordNamesStaysWhole)
{
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString folder = QDir(archives()).filePath("20261213.QZV");
    ASSERT_TRUE(QDir().mkpath(folder + ".old"));
    for (const QString& name : filesOf(folder)) ASSERT_TRUE(QFile::copy(folder + "/" + name, folder + ".old/" + name));
    messages->clear();

    EXPECT_TRUE(recoverInterruptedArchives(archives()).isEmpty());
    EXPECT_EQ(filesOf(folder + ".old"), QStringList({"Perm2025.mdb", "Redoreve.mdb", "invent.mdb"}));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.contains("ARCHIVES\\20261213.QZV.old")) << messages->last().text.toStdString();
    EXPECT_TRUE(messages->last().text.contains("rien n'a été fait"));
    messages->clear();
    EXPECT_TRUE(recoverInterruptedArchives(archives()).isEmpty());
    EXPECT_EQ(messages->count(), 0);

    messages->script(ui::Answer::Yes);
    EXPECT_FALSE(archiveData(archives(), kDate));
    EXPECT_TRUE(messages->last().text.contains("20261213.QZV.old")) << messages->last().text.toStdString();
    EXPECT_EQ(filesOf(folder + ".old").size(), 3);
}

namespace {

// An archive made on a USB key (a folder outside the program folder) and stopped at each step, as
// a power cut or a pulled key leaves it; the next start settles it from the record in ARCHIVES.
struct StopCase {
    const char* name;
    stop::ArchiveStep step;
    bool newArchive;  // the stop came after the new archive took the day's name
};

class StoppedArchive : public MaintTest, public ::testing::WithParamInterface<StopCase> {
public:
    QString key() const { return dir.filePath("cle"); }
    QString day() const { return QDir(key()).filePath("20261213.QZV"); }
    QStringList leftovers() const
    {
        return QDir(key()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_P(StoppedArchive, LeavesTheDayOneCompleteArchiveAtTheNextStart)
{
    ASSERT_TRUE(QDir().mkpath(key()));
    ASSERT_TRUE(archiveData(key(), kDate));
    addSection("ZZ");
    const QByteArray formerMain = damaged::read(day() + "/invent.mdb");

    stop::stopArchiveAt(GetParam().step);
    EXPECT_FALSE(archiveData(key(), kDate));
    stop::stopArchiveAt(stop::ArchiveStep::None);
    EXPECT_TRUE(QFile::exists(archives() + "/remplace.jnl"));  // the place is recorded in the program's ARCHIVES
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    messages->clear();

    // The start-up's settling: the day keeps one complete archive and nothing else on the key.
    const QStringList putBack = recoverInterruptedArchives(archives());
    EXPECT_EQ(leftovers(), QStringList{"20261213.QZV"});
    EXPECT_EQ(filesOf(day()), QStringList({"Perm2025.mdb", "Redoreve.mdb", "invent.mdb"}));
    for (const QString& name : filesOf(day()))
        EXPECT_TRUE(common::checkDatabaseFile(day() + "/" + name, {}).isEmpty()) << name.toStdString();
    EXPECT_EQ(countWhere(day() + "/invent.mdb", "select count(*) as n from clas_des where code = 'ZZ'"),
              GetParam().newArchive ? 1 : 0);
    if (!GetParam().newArchive) {
        EXPECT_EQ(damaged::read(day() + "/invent.mdb"), formerMain);
    }
    EXPECT_FALSE(QFile::exists(archives() + "/remplace.jnl"));
    // The user is told whenever the day did not get its new archive (the former one put back, or
    // kept as it was), and of what the start removed.
    const bool formerWasAside = GetParam().step == stop::ArchiveStep::TakeName;
    const bool formerLeft = GetParam().step == stop::ArchiveStep::DropFormer;
    EXPECT_EQ(putBack, formerWasAside ? QStringList{day()} : QStringList{});
    EXPECT_EQ(messages->count(), GetParam().newArchive && !formerLeft ? 0 : 1);
    if (formerWasAside) {
        EXPECT_TRUE(messages->last().text.contains("13/12/2026 : " + QDir::toNativeSeparators(day())))
            << messages->last().text.toStdString();
    } else if (formerLeft) {
        EXPECT_EQ(messages->last().text, "L'archivage du 13/12/2026 vers " + QDir::toNativeSeparators(key()) +
                                              " a été interrompu une fois l'archive faite : elle est en place. Retiré, "
                                              "laissé par l'archivage interrompu : " +
                                              QDir::toNativeSeparators(day()) + ".old.");
    } else if (!GetParam().newArchive) {
        EXPECT_EQ(messages->last().text, "L'archivage du 13/12/2026 vers " + QDir::toNativeSeparators(key()) +
                                              " a été interrompu : l'archive précédente de ce jour est conservée telle "
                                              "qu'elle était. Refaites l'archivage du jour." +
                                              (GetParam().step == stop::ArchiveStep::Build
                                                   ? QString()
                                                   : " Retiré, laissé par l'archivage interrompu : " +
                                                         QDir::toNativeSeparators(day()) + ".tmp."));
    }

    // Started again, the archive of the day goes through.
    openAsAtStartup();
    ASSERT_TRUE(archiveData(key(), kDate));
    EXPECT_EQ(countWhere(day() + "/invent.mdb", "select count(*) as n from clas_des where code = 'ZZ'"), 1);
    EXPECT_EQ(leftovers(), QStringList{"20261213.QZV"});
}

INSTANTIATE_TEST_SUITE_P(
    Maint, StoppedArchive,
    ::testing::Values(StopCase{"AfterTheRecord", stop::ArchiveStep::Build, false},
                      StopCase{"WhileCopying", stop::ArchiveStep::Copy, false},
                      StopCase{"BeforeTheFormerIsSetAside", stop::ArchiveStep::SetAside, false},
                      StopCase{"BetweenTheTwoRenames", stop::ArchiveStep::TakeName, false},
                      StopCase{"BeforeTheFormerIsRemoved", stop::ArchiveStep::DropFormer, true},
                      StopCase{"BeforeTheRecordIsRemoved", stop::ArchiveStep::Unrecord, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A key that is not plugged in at the next start keeps its record until a start that finds it.
TEST_F(MaintTest, StoppedArchiveOnAKeyOutOfReachWaitsForIt)
{
    const QString key = dir.filePath("cle"), away = dir.filePath("ailleurs");
    const QString day = QDir(key).filePath("20261213.QZV");
    ASSERT_TRUE(QDir().mkpath(key));
    ASSERT_TRUE(archiveData(key, kDate));
    stop::stopArchiveAt(stop::ArchiveStep::TakeName);
    EXPECT_FALSE(archiveData(key, kDate));
    stop::stopArchiveAt(stop::ArchiveStep::None);
    ASSERT_TRUE(QDir().rename(key, away));

    EXPECT_TRUE(recoverInterruptedArchives(archives()).isEmpty());
    EXPECT_TRUE(QFile::exists(archives() + "/remplace.jnl"));

    ASSERT_TRUE(QDir().rename(away, key));
    EXPECT_EQ(recoverInterruptedArchives(archives()), QStringList{day});
    EXPECT_EQ(filesOf(day), QStringList({"Perm2025.mdb", "Redoreve.mdb", "invent.mdb"}));
    EXPECT_FALSE(QFile::exists(archives() + "/remplace.jnl"));
}

// The first archive of the day to an empty key, stopped before it made anything: the next start
// says that the day has no archive.
TEST_F(MaintTest, ArchiveStoppedBeforeItMadeAnythingIsTold)
{
    const QString key = dir.filePath("cle");
    ASSERT_TRUE(QDir().mkpath(key));
    stop::stopArchiveAt(stop::ArchiveStep::Copy);
    EXPECT_FALSE(archiveData(key, kDate));
    stop::stopArchiveAt(stop::ArchiveStep::None);
    messages->clear();
    EXPECT_TRUE(recoverInterruptedArchives(archives()).isEmpty());
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "L'archivage du 13/12/2026 vers " + QDir::toNativeSeparators(key) +
                                          " a été interrompu avant d'avoir rien fait : ce jour n'a pas d'archive. "
                                          "Refaites l'archivage du jour. Retiré, laissé par l'archivage interrompu : " +
                                          QDir::toNativeSeparators(key) + "/20261213.QZV.tmp.");
    EXPECT_TRUE(QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFile::exists(archives() + "/remplace.jnl"));
}

// An import stopped while it prepared its files, before it changed anything: the next start
// removes what it left and says so.
TEST_F(MaintTest, ImportStoppedBeforeItChangedAnythingIsTold)
{
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QByteArray live = damaged::read(path("invent.mdb"));
    common::testing::setInterruptAfter(0);
    EXPECT_FALSE(importArchive(QDir(archives()).filePath("20261213.QZV")));
    common::testing::setInterruptAfter(-1);
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    ASSERT_TRUE(QFile::exists(path("invent.mdb.new")));
    messages->clear();
    shell::tellRecovered(common::recoverInterruptedReplacements(programDir()));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.startsWith("Opération interrompue avant d'avoir rien changé :\n"
                                                 "importation d'une archive (invent.mdb, Perm2025.MDB, Redoreve.mdb)"))
        << messages->last().text.toStdString();
    EXPECT_TRUE(QDir(programDir()).entryList({"*.new", "*.jnl"}, QDir::Files).isEmpty());
    EXPECT_EQ(damaged::read(path("invent.mdb")), live);
}

// The key that held a stopped archive comes back at another mount path: the start says where
// the archive was stopped and keeps the record; the import of that day there says that only its
// former archive is left, whole, and offers it; the day archived again there forgets the old path.
TEST_F(MaintTest, KeyMountedElsewhereIsToldAndItsFormerArchiveOffered)
{
    const QString key = dir.filePath("cle"), away = dir.filePath("media/cle");
    ASSERT_TRUE(QDir().mkpath(key));
    ASSERT_TRUE(archiveData(key, kDate));
    addSection("ZZ");
    stop::stopArchiveAt(stop::ArchiveStep::TakeName);
    EXPECT_FALSE(archiveData(key, kDate));
    stop::stopArchiveAt(stop::ArchiveStep::None);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("media")));
    ASSERT_TRUE(QDir().rename(key, away));
    messages->clear();

    EXPECT_TRUE(recoverInterruptedArchives(archives()).isEmpty());
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "L'archivage du 13/12/2026 vers " + QDir::toNativeSeparators(key) +
                                          " a été interrompu et cet emplacement est absent : branchez la clé ou refaites "
                                          "l'archivage du jour.");
    EXPECT_TRUE(QFile::exists(archives() + "/remplace.jnl"));

    const QList<ArchiveEntry> listed = listArchives(away);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.front().date, kDate);
    messages->clear();
    messages->script(ui::Answer::Yes);
    EXPECT_TRUE(importArchive(listed.front().path));
    EXPECT_EQ(messages->messages().front().text,
              "L'archive du 13/12/2026 est absente sous le nom 20261213.QZV : un archivage interrompu l'a laissée, "
              "complète, sous le nom 20261213.QZV.old.\nImporter cette archive ?");
    EXPECT_EQ(sections("ZZ"), 0);  // the former archive's data

    ASSERT_TRUE(archiveData(away, kDate));
    EXPECT_EQ(QDir(away).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"20261213.QZV"});
    EXPECT_FALSE(QFile::exists(archives() + "/remplace.jnl"));
}

// An archive on a key is said made only once it is on the key: each copy's data, then the day's
// folder under its name in the key's own folder, the last sync of all. A sync that fails there is
// an archive not made, told as a failed copy or rename is, the day's former archive whole.
TEST_F(MaintTest, ArchiveOnAKeyIsSaidMadeOnlyOnceOnIt)
{
    const QString key = QFileInfo(dir.filePath("cle")).absoluteFilePath();
    ASSERT_TRUE(QDir().mkpath(key));
    const QString on = QFileInfo(key).canonicalFilePath();
    const auto onKey = [&](const QString& path) { return QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath(); };
    QStringList synced;  // the syncs on the key, as the key's folder or what is in it
    os::testing::failSyncs([&](const QString& path) {
        if (QFileInfo(path).canonicalFilePath() == on) synced << "key";
        else if (onKey(onKey(path)) == on || onKey(path) == on) synced << QFileInfo(path).fileName();
        return 0;
    });
    ASSERT_TRUE(archiveData(key, kDate));
    os::testing::failSyncs({});
    EXPECT_EQ(messages->last().text, "Archivage terminé");
    ASSERT_FALSE(synced.isEmpty());
    EXPECT_EQ(synced.back(), "key");
    EXPECT_EQ(synced.filter(".copy-").size(), 3);  // one for each database
    EXPECT_EQ(synced.lastIndexOf("20261213.QZV.tmp"), synced.size() - 2);  // its folder whole before its name
    const QByteArray archived = damaged::read(key + "/20261213.QZV/invent.mdb");

    const struct {
        const char* name;
        bool copyData;  // the data of a copy on the key fails
        int keySync;    // else the key's folder fails at its n-th sync
        const char* told;
    } cases[] = {
        {"CopyOnTheKey", true, 0, "Copie impossible de "},
        {"FormerSetAside", false, 1, "Remplacement impossible de "},
        {"ArchiveTakesItsName", false, 2, "Renommage impossible de "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        int keySyncs = 0;
        os::testing::failSyncs([&](const QString& path) {
            if (c.copyData && QFileInfo(path).fileName().startsWith(".copy-") && onKey(onKey(path)) == on) return EIO;
            if (QFileInfo(path).canonicalFilePath() == on && ++keySyncs == c.keySync) return EIO;
            return 0;
        });
        EXPECT_FALSE(archiveData(key, kDate));
        os::testing::failSyncs({});
        bool told = false;
        for (const ui::MessageRecord& m : messages->messages()) told = told || m.text.contains(c.told);
        EXPECT_TRUE(told) << messages->last().text.toStdString();
        EXPECT_FALSE(messages->last().text.contains("Archivage terminé"));
        EXPECT_EQ(QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"20261213.QZV"});
        EXPECT_EQ(damaged::read(key + "/20261213.QZV/invent.mdb"), archived);
        EXPECT_FALSE(QFile::exists(archives() + "/remplace.jnl"));
    }
}

// A full disk where the archive is made, or in the program folder an import copies into, is
// said in words; nothing is left half-made.
TEST_F(MaintTest, FullDiskIsToldInWordsByTheArchiveAndTheImport)
{
    const QString key = dir.filePath("cle");
    ASSERT_TRUE(QDir().mkpath(key));
    ASSERT_TRUE(archiveData(key, kDate));
    const qint64 limit = QFileInfo(path("invent.mdb")).size() / 2;
    const QByteArray archived = damaged::read(key + "/20261213.QZV/invent.mdb");
    messages->clear();
    {
        testsupport::FileSizeLimit full(limit);
        EXPECT_FALSE(archiveData(key, kDate));
    }
    EXPECT_TRUE(messages->last().text.startsWith("Erreur n° 3026\nEspace disque insuffisant : le disque de " +
                                                 QDir::toNativeSeparators(key) + " est plein, invent.mdb n'a pas pu y être copié."))
        << messages->last().text.toStdString();
    EXPECT_TRUE(messages->last().text.contains("(ou choisissez un autre emplacement)"));  // the key: another may be chosen
    EXPECT_EQ(QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"20261213.QZV"});
    EXPECT_EQ(damaged::read(key + "/20261213.QZV/invent.mdb"), archived);
    EXPECT_FALSE(QFile::exists(archives() + "/remplace.jnl"));

    messages->clear();
    {
        testsupport::FileSizeLimit full(limit);
        EXPECT_FALSE(importArchive(key + "/20261213.QZV"));
    }
    bool told = false;
    for (const ui::MessageRecord& m : messages->messages())
        // The program folder's own disk cannot be chosen: room is made there.
        told = told || (m.text.startsWith("Erreur n° 3026\nEspace disque insuffisant : le disque de " +
                                          QDir::toNativeSeparators(programDir()) + " est plein") &&
                        m.text.contains("Libérez de la place sur le disque du dossier du programme, puis recommencez.") &&
                        !m.text.contains("choisissez"));
    EXPECT_TRUE(told) << messages->last().text.toStdString();
    EXPECT_TRUE(QDir(programDir()).entryList({"*.new", "*.old", "*.jnl"}, QDir::Files).isEmpty());
}

}  // namespace

namespace {

// A copy stopped half-way, as a killed process leaves it, in each work of El_tarvel that copies a
// database: the start's settling removes its hidden temporary, and nothing else.
struct StoppedCopy {
    const char* name;
    void (*work)(MaintTest&, const QString& key);
};

const StoppedCopy kStoppedCopies[] = {
    {"ArchiveToAKey", [](MaintTest&, const QString& key) { EXPECT_FALSE(shell::maint::archiveData(key, kDate)); }},
    {"Import",
     [](MaintTest& t, const QString&) {
         os::testing::abandonCopiesAfter(-1);
         ASSERT_TRUE(shell::maint::archiveData(t.archives(), kDate));
         os::testing::abandonCopiesAfter(4096);
         EXPECT_FALSE(shell::maint::importArchive(QDir(t.archives()).filePath("20261213.QZV")));
     }},
    {"ShutDownCopy",
     [](MaintTest& t, const QString&) {
         common::Ferme_Base_Invent();
         EXPECT_FALSE(common::backUpDatabase(t.path("invent.mdb"), t.archives(), "invent.MDB", common::requiredTablesMain()).copied);
     }},
};

class StoppedCopies : public MaintTest, public ::testing::WithParamInterface<StoppedCopy> {};

QStringList hiddenCopies(const QString& root)
{
    QStringList found;
    QDirIterator it(root, {".copy-*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    return found;
}

}  // namespace

TEST_P(StoppedCopies, LeaveNothingAfterTheNextStart)
{
    const QString key = dir.filePath("cle");
    ASSERT_TRUE(QDir().mkpath(key));
    messages->script(ui::Answer::Yes);
    os::testing::abandonCopiesAfter(4096);
    GetParam().work(*this, key);
    os::testing::abandonCopiesAfter(-1);
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    ASSERT_FALSE(hiddenCopies(dir.path()).isEmpty());
    ASSERT_FALSE(QDir(archives()).entryList({"copie-*.jnl"}, QDir::Files).isEmpty());
    QMap<QString, QByteArray> before = crafted::snapshot(dir.path());
    for (const QString& path : hiddenCopies(dir.path())) before.remove(QDir(dir.path()).relativeFilePath(path));
    // The archive's own unfinished folder goes with the copy in it, and with it the record naming it.
    before.remove("cle/20261213.QZV.tmp");
    before.remove("prog/ARCHIVES/remplace.jnl");
    for (auto it = before.begin(); it != before.end();)
        it = QFileInfo(it.key()).fileName().startsWith("copie-") ? before.erase(it) : std::next(it);

    // What the start-up does first.
    shell::tellSettled(common::settleTemporaries());
    shell::tellRecovered(common::recoverInterruptedReplacements(programDir()));
    recoverInterruptedArchives(archives());
    EXPECT_TRUE(hiddenCopies(dir.path()).isEmpty());
    EXPECT_TRUE(QDir(archives()).entryList({"copie-*.jnl"}, QDir::Files).isEmpty());
    QMap<QString, QByteArray> after = crafted::snapshot(dir.path());
    after.remove("prog/ARCHIVES/restes.jnl");
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!it.key().endsWith(".jnl")) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maint, StoppedCopies, ::testing::ValuesIn(kStoppedCopies),
                         [](const ::testing::TestParamInfo<StoppedCopy>& info) { return std::string(info.param.name); });
