// The start-up paths and the shut-down.
#include "shell_fixture.h"

#include "common/file_safety/backup_copy.h"
#include "common/file_safety/replace_files.h"
#include "inventory/shell/guards.h"
#include "inventory/shell/maintenance.h"
#include "inventory/shell/school_year.h"
#include "support/damaged_files.h"
#include "support/file_size_limit.h"

#include <QDate>
#include <QRandomGenerator>

#include <sqlite3.h>

using shell::StartupResult;

namespace {

QString yearly(int year) { return QStringLiteral("Perm%1.MDB").arg(year); }

void writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A database with one marked row in `textes`, to tell it from the template's copy.
void markDatabase(const QString& file, const QString& mark)
{
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(file);
    d.execute("update textes set ch1 = ?", {mark});
    d.close();
    ws.close();
}
QString markOf(const QString& file)
{
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(file, true);
    db::Recordset rs = d.openRecordset("select ch1 from textes");
    const QString mark = rs.eof() ? QString() : rs.text("ch1").trimmed();
    rs.close();
    d.close();
    ws.close();
    return mark;
}

struct StartupCase {
    const char* name;
    Delivery delivery;
    std::function<void(ShellTest&)> before;  // files left by an earlier run
    QStringList passwordEntries;
    StartupResult result;
    const char* message;                     // a message shown, or "" for none expected
    std::function<void(ShellTest&)> after;
};

class StartupPaths : public ShellTest, public ::testing::WithParamInterface<StartupCase> {};

// A purchase of a durable item in the main database's Permanent.
void insertPurchase(const QString& file)
{
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(file);
    d.execute("insert into Permanent ([date], designation, Qte, Prix, E_S, Suppr) values (?, 1, 3, 100, True, False)",
              {db::dateParam("02/09/2022")});
    d.close();
    ws.close();
}
int rowsOf(const QString& file, const QString& table)
{
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(file, true);
    db::Recordset rs = d.openRecordset("select count(*) as n from " + table);
    const int n = rs.field(0).toInt();
    rs.close();
    d.close();
    ws.close();
    return n;
}

// An earlier run that left a main database of its own and the first fiscal year.
void earlierRun(ShellTest& t, int year)
{
    schema::buildTemplate(t.path("invent.mdb"));
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(t.path("invent.mdb"));
    d.execute("insert into ParaPerm (P_INI, P_Decalage) values (?, 0)", {year});
    d.close();
    ws.close();
}

// The buttons of the offer that names its way out, Cancel (Ok when there was none).
ui::Buttons offerButtons(const ShellTest& t)
{
    for (const ui::MessageRecord& m : t.messages->messages())
        if (m.text.endsWith("\nAnnuler : quitter sans rien changer"))
            return m.buttons;
    return ui::Buttons::Ok;
}

const StartupCase kCases[] = {
    {"FirstStart", Delivery(), nullptr, {}, StartupResult::Ready, "Initialiser Exercice pour Inventaire Permanent",
     [](ShellTest& t) {
         EXPECT_EQ(t.initialYearAsked, 1);
         EXPECT_TRUE(t.exists("invent.mdb"));
         EXPECT_TRUE(t.exists(yearly(kFirstYear)));
         EXPECT_TRUE(QDir(t.path("ARCHIVES")).exists());
         EXPECT_EQ(QFileInfo(t.path("Annee_Scolaire.INI")).size(), 0);
         EXPECT_TRUE(t.today.onEitherDay(
             [](const QDate& d) { return globals::Annee_Scolaire == shell::defaultSchoolYear(d); }));
         EXPECT_EQ(globals::Exercice_Initial, kFirstYear);
         EXPECT_EQ(globals::Annee_Exercice, kFirstYear);
         EXPECT_EQ(globals::Dernier_Exercice, 1);
         EXPECT_TRUE(globals::Base_Exercice.isOpen());
         EXPECT_EQ(globals::Langue_Courante, -1);
         EXPECT_EQ(t.prompts, 0);
         EXPECT_EQ(t.ends, 0);
         // The first year's file is made without a question.
         EXPECT_FALSE(t.hasMessage("absente"));
     }},
    {"MissingWorkgroup", [] { Delivery d; d.workgroup = false; return d; }(), nullptr, {}, StartupResult::Ended,
     "Un fichier system est absent",
     [](ShellTest& t) {
         EXPECT_EQ(t.ends, 1);
         EXPECT_EQ(t.messages->last().title, "El_tarvel");
         EXPECT_FALSE(t.exists("invent.mdb"));
     }},
    {"MissingSettings", [] { Delivery d; d.settings = false; return d; }(), nullptr, {}, StartupResult::Ended,
     "Un fichier system est absent", [](ShellTest& t) { EXPECT_EQ(t.ends, 1); }},
    {"WrongPasswordFourTimes", [] { Delivery d; d.password = "Secret"; return d; }(), nullptr,
     {"x", "secret1", "SECRE", " s ecret"}, StartupResult::Ended, "",
     [](ShellTest& t) {
         EXPECT_EQ(t.ends, 1);
         EXPECT_EQ(t.messages->count(), 0);  // the prompt says nothing
         EXPECT_EQ(globals::Mode_Dialogue, 8);
         EXPECT_FALSE(t.exists("invent.mdb"));
         EXPECT_FALSE(t.exists("Annee_Scolaire.INI"));
     }},
    {"RightPasswordAtFourthTry", [] { Delivery d; d.password = "Secret"; return d; }(), nullptr,
     {"x", "y", "z", "  secret "}, StartupResult::Ready, "",
     [](ShellTest& t) { EXPECT_EQ(t.prompts, 1); EXPECT_EQ(t.ends, 0); }},
    {"StoredSchoolYearZero", Delivery(),
     [](ShellTest& t) { writeBytes(t.path("Annee_Scolaire.INI"), QByteArray(4, '\0')); }, {}, StartupResult::Ready,
     "Année scolaire enregistrée incorrecte",
     [](ShellTest& t) {
         EXPECT_TRUE(t.today.onEitherDay(
             [](const QDate& d) { return globals::Annee_Scolaire == shell::defaultSchoolYear(d); }));
         EXPECT_EQ(t.ends, 0);
     }},
    {"StoredSchoolYearKept", Delivery(),
     [](ShellTest& t) { writeBytes(t.path("Annee_Scolaire.INI"), QByteArray("\xE8\x07\x00\x00", 4)); }, {},
     StartupResult::Ready, "", [](ShellTest&) { EXPECT_EQ(globals::Annee_Scolaire, 2024); }},
    // At a later start a missing yearly file is never made anew without a word: with no backup
    // the user chooses to make it from the main database (without its movements)...
    {"MissingYearlyDatabaseMadeAnewOnRequest", Delivery(),
     [](ShellTest& t) {
         earlierRun(t, 2023);
         markDatabase(t.path("invent.mdb"), "principale");
         insertPurchase(t.path("invent.mdb"));
         t.messages->script(ui::Answer::Yes);
     },
     {}, StartupResult::Ready, "Le fichier Perm2023.MDB est absent du dossier du programme.",
     [](ShellTest& t) {
         EXPECT_EQ(t.initialYearAsked, 0);
         EXPECT_EQ(globals::Annee_Exercice, 2023);
         ASSERT_TRUE(t.exists(yearly(2023)));
         EXPECT_TRUE(globals::Base_Exercice.isOpen());
         globals::Base_Exercice.close();
         EXPECT_EQ(markOf(t.path(yearly(2023))), "principale");  // a copy of the main database
         EXPECT_EQ(rowsOf(t.path(yearly(2023)), "Permanent"), 0);  // without the durable purchases
         EXPECT_EQ(rowsOf(t.path("invent.mdb"), "Permanent"), 1);
     }},
    // ... or goes on without the permanent inventory, whose entries then refuse.
    {"MissingYearlyDatabaseLeftAside", Delivery(), [](ShellTest& t) { earlierRun(t, 2023); }, {}, StartupResult::Ready,
     "Non : continuer sans l'inventaire permanent",
     [](ShellTest& t) {
         EXPECT_EQ(t.messages->last().buttons, ui::Buttons::YesNoDefaultNo);
         EXPECT_FALSE(t.exists(yearly(2023)));
         EXPECT_FALSE(globals::Base_Exercice.isOpen());
         EXPECT_EQ(globals::Annee_Exercice, 2023);
         const shell::GuardResult r = shell::guardFor("mnu_entree_produit");
         ASSERT_TRUE(r.has_value());
         EXPECT_TRUE(r->text.contains("Perm2023.MDB"));
         EXPECT_EQ(t.ends, 0);
     }},
    // With a backup in ARCHIVES the user is offered it.
    {"MissingYearlyDatabaseBackupTakenBack", Delivery(),
     [](ShellTest& t) {
         earlierRun(t, 2023);
         QDir(t.programDir()).mkpath("ARCHIVES");
         QFile::copy(t.path("invent.mdb"), t.path("ARCHIVES/" + yearly(2023)));
         markDatabase(t.path("ARCHIVES/" + yearly(2023)), "sauvegarde");
         t.messages->script(ui::Answer::Yes);
     },
     {}, StartupResult::Ready, "Oui : reprendre la dernière sauvegarde",
     [](ShellTest& t) {
         ASSERT_TRUE(t.exists(yearly(2023)));
         EXPECT_TRUE(globals::Base_Exercice.isOpen());
         globals::Base_Exercice.close();
         EXPECT_EQ(markOf(t.path(yearly(2023))), "sauvegarde");
     }},
    // Escape or the close box on the offer of a missing database's backup chooses neither the
    // backup nor a database made anew: the program stops with nothing changed, and says so.
    {"MissingDatabaseOfferLeftWithEscape", Delivery(),
     [](ShellTest& t) {
         earlierRun(t, 2023);
         QDir(t.programDir()).mkpath("ARCHIVES");
         ASSERT_TRUE(QFile::rename(t.path("invent.mdb"), t.path("ARCHIVES/invent.MDB")));
         t.messages->script(ui::Answer::Cancel);
     },
     {}, StartupResult::Ended, "invent.mdb reste absent : rien n'a été changé.\nLe programme s'arrête.",
     [](ShellTest& t) {
         EXPECT_EQ(offerButtons(t), ui::Buttons::YesNoCancel);
         EXPECT_FALSE(t.exists("invent.mdb"));
         EXPECT_EQ(QDir(t.path("ARCHIVES")).entryList(QDir::Files), QStringList{"invent.MDB"});
         EXPECT_EQ(t.initialYearAsked, 0);
         EXPECT_EQ(t.ends, 1);
     }},
    {"MissingYearlyDatabaseOfferLeftWithEscape", Delivery(),
     [](ShellTest& t) {
         earlierRun(t, 2023);
         QDir(t.programDir()).mkpath("ARCHIVES");
         QFile::copy(t.path("invent.mdb"), t.path("ARCHIVES/" + yearly(2023)));
         t.messages->script(ui::Answer::Cancel);
     },
     {}, StartupResult::Ended, "Perm2023.MDB reste absent : rien n'a été changé.\nLe programme s'arrête.",
     [](ShellTest& t) {
         EXPECT_EQ(offerButtons(t), ui::Buttons::YesNoCancel);
         EXPECT_FALSE(t.exists(yearly(2023)));
         EXPECT_EQ(QDir(t.path("ARCHIVES")).entryList(QDir::Files), QStringList{yearly(2023)});
         EXPECT_EQ(t.ends, 1);
     }},
    // A repaired copy beside a missing database is never put in place on its name: it is one of the
    // copies the backup offer weighs, the newest here, and taken back by a copy.
    {"RepairCopyOfAMissingDatabaseIsOffered", Delivery(),
     [](ShellTest& t) {
         earlierRun(t, 2023);
         markDatabase(t.path("invent.mdb"), "repaired");
         QFile::rename(t.path("invent.mdb"), t.path("invent.mdb.rep"));
     },
     {}, StartupResult::Ready, "Oui : reprendre la dernière sauvegarde (invent.mdb.rep du ",
     [](ShellTest& t) {
         EXPECT_TRUE(t.exists("invent.mdb.rep"));
         EXPECT_EQ(t.initialYearAsked, 0);  // not made anew from the template
         EXPECT_EQ(globals::Annee_Exercice, 2023);
         common::Ferme_Base_Invent();
         EXPECT_EQ(markOf(t.path("invent.mdb")), "repaired");
         EXPECT_EQ(markOf(t.path("invent.mdb.rep")), "repaired");
     }},
    // Another program's file under the repaired copy's name is never taken for the database.
    {"ForeignRepairCopyLeftAside", Delivery(),
     [](ShellTest& t) {
         db::Workspace ws = db::Workspace::local();
         db::Database d = ws.createDatabase(t.path("invent.mdb.rep"));
         d.execute("CREATE TABLE livre (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, Titre TEXT(40))");
         d.close();
         ws.close();
     },
     {}, StartupResult::Ready, "",
     [](ShellTest& t) {
         EXPECT_TRUE(t.exists("invent.mdb.rep"));
         EXPECT_EQ(t.initialYearAsked, 1);  // a first start: the template
         EXPECT_FALSE(t.hasMessage("invent.mdb.rep"));
     }},
    // An archive of the day stopped between its two renames: the former archive is listed again.
    {"InterruptedArchiveOfTheDay", Delivery(),
     [](ShellTest& t) {
         earlierRun(t, 2023);
         QFile::copy(t.path("invent.mdb"), t.path(yearly(2023)));
         QDir(t.programDir()).mkpath("ARCHIVES");
         const QString day = t.path("ARCHIVES/20231213.QZV");
         const auto archive = [&] {
             return shell::maint::buildArchive(day, t.path("invent.mdb"), t.path(yearly(2023)), 2023, t.path("Redoreve.mdb"));
         };
         ASSERT_TRUE(archive().ok);
         shell::maint::testing::stopArchiveAt(shell::maint::testing::ArchiveStep::TakeName);
         EXPECT_TRUE(archive().interrupted);
         shell::maint::testing::stopArchiveAt(shell::maint::testing::ArchiveStep::None);
     },
     {}, StartupResult::Ready, "archive remise en place",
     [](ShellTest& t) {
         EXPECT_TRUE(QDir(t.path("ARCHIVES/20231213.QZV")).exists());
         EXPECT_FALSE(QDir(t.path("ARCHIVES/20231213.QZV.old")).exists());
         EXPECT_FALSE(QDir(t.path("ARCHIVES/20231213.QZV.tmp")).exists());
     }},
    {"InterruptedReplacementJournal", Delivery(),
     [](ShellTest& t) {
         earlierRun(t, 2023);
         markDatabase(t.path("invent.mdb"), "original");
         // An import that died after the original was set aside as ".old".
         QFile::copy(t.path("invent.mdb"), t.path("other.mdb"));
         markDatabase(t.path("other.mdb"), "imported");
         common::testing::setInterruptAfter(2);
         common::replaceDatabaseFiles({{t.path("invent.mdb"), t.path("other.mdb"), false, {}}});
         common::testing::setInterruptAfter(-1);
         ASSERT_FALSE(t.exists("invent.mdb"));
     },
     {}, StartupResult::Ready, "remis en place",
     [](ShellTest& t) {
         common::Ferme_Base_Invent();
         EXPECT_EQ(markOf(t.path("invent.mdb")), "original");
         EXPECT_EQ(t.initialYearAsked, 0);
     }},
    {"AlternativeSettings", [] { Delivery d; d.settings = false; d.alternative = true; d.password = "x"; return d; }(),
     [](ShellTest& t) { writeBytes(QDir(t.systemDir()).filePath("kelvan.INI"), "\"Arabe\"\r\n-1\r\n"); }, {},
     StartupResult::Ready, "",
     [](ShellTest& t) {
         EXPECT_EQ(t.prompts, 0);
         EXPECT_TRUE(shell::alternativeSettingsMode());
         EXPECT_TRUE(globals::Chemin_Cfg.isEmpty());
         EXPECT_EQ(globals::Langue_Courante, -1);
         EXPECT_EQ(globals::Nom_Etab_F.trimmed(), "Lycee du Port");
         EXPECT_EQ(globals::Region_Alger, 0);
         EXPECT_FALSE(t.exists("trvl_crp.CFG"));
     }},
    {"AlgiersMode", [] { Delivery d; d.wilaya = " alger "; return d; }(),
     [](ShellTest& t) { writeBytes(t.path("A_Region.TXT"), "3\r\n"); }, {}, StartupResult::Ready, "",
     [](ShellTest&) {
         EXPECT_EQ(globals::Mode_Alger, 1);
         EXPECT_EQ(globals::Region_Alger, 3);
         EXPECT_EQ(globals::Wilaya_F.size(), 20);
         EXPECT_EQ(globals::Wilaya_F.trimmed(), "alger");
     }},
    {"NoPrinter", Delivery(), [](ShellTest&) { qputenv("ECOLE_PRINTERS", ""); }, {}, StartupResult::Ready,
     "Aucune imprimante installée", [](ShellTest& t) { EXPECT_EQ(t.ends, 0); }},
    // Settings that cannot be read never start the program without its password check.
    {"EmptiedSettingsWithAPassword", [] { Delivery d; d.password = "Secret"; return d; }(),
     [](ShellTest& t) { writeBytes(t.path("trvl_crp.CFG"), {}); }, {"Secret"}, StartupResult::Ended,
     "trvl_crp.CFG ne peut être utilisé : fichier incomplet",
     [](ShellTest& t) {
         EXPECT_EQ(t.prompts, 0);
         EXPECT_EQ(t.ends, 1);
         EXPECT_FALSE(t.exists("invent.mdb"));
     }},
    {"RandomSettings", Delivery(),
     [](ShellTest& t) {
         QByteArray bytes(52 * 84, '\0');
         QRandomGenerator random(20250317);
         for (char& c : bytes)
             c = char(random.bounded(256));
         writeBytes(t.path("trvl_crp.CFG"), bytes);
     },
     {}, StartupResult::Ended, "trvl_crp.CFG ne peut être utilisé",
     [](ShellTest& t) {
         EXPECT_EQ(t.prompts, 0);
         EXPECT_EQ(t.ends, 1);
     }},
    // A workgroup file asking for 2 147 483 647 rounds is refused at once, not hashed.
    {"WorkgroupFileWithAbsurdRounds", Delivery(),
     [](ShellTest& t) {
         sqlite3* raw = nullptr;
         ASSERT_EQ(sqlite3_open(QFile::encodeName(t.path("system.mdw")).constData(), &raw), SQLITE_OK);
         sqlite3_exec(raw, "UPDATE users SET rounds = 2147483647", nullptr, nullptr, nullptr);
         sqlite3_close(raw);
     },
     {}, StartupResult::Ended, "est mal formé",
     [](ShellTest& t) {
         EXPECT_EQ(t.ends, 1);
         EXPECT_TRUE(t.messages->last().text.startsWith("Erreur N° 3028"));
     }},
};

TEST_P(StartupPaths, Run)
{
    const StartupCase& c = GetParam();
    deliver(c.delivery);
    if (c.before)
        c.before(*this);
    promptWith(c.passwordEntries);
    messages->clear();
    EXPECT_EQ(start(), c.result);
    if (*c.message) {
        EXPECT_TRUE(hasMessage(QString::fromUtf8(c.message))) << c.name << ": " << messages->last().text.toStdString();
    }
    if (c.after)
        c.after(*this);
}

INSTANTIATE_TEST_SUITE_P(Inventory, StartupPaths, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, QuittingTheInitialYearEndsWithoutWritingTheYear)
{
    deliver();
    EXPECT_EQ(start(QString()), StartupResult::Ended);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(exists(yearly(kFirstYear)));
}

TEST_F(ShellTest, SavedResolutionIsAppliedAndShutdownRestoresAndWritesIt)
{
    deliver();
    writeBytes(path("R_Ecran.TXT"), "0\r\n1\r\n1\r\n");
    ASSERT_EQ(start(), StartupResult::Ready);
    ASSERT_EQ(displayChanges.size(), 2u);
    EXPECT_EQ(displayChanges[0], std::make_pair(1024, 768));
    EXPECT_EQ(displayChanges[1], std::make_pair(800, 600));
    EXPECT_EQ(shell::checkedResolution(), 2);

    messages->clear();
    const shell::ShutdownReport report = shell::runShutdown();
    EXPECT_TRUE(report.failedCopies.isEmpty());
    EXPECT_EQ(displayChanges.size(), 3u);  // back to the start-up size
    QFile f(path("R_Ecran.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0\r\n0\r\n1\r\n"));
}

TEST_F(ShellTest, ShutdownLeavesBackupsAndSavesTheLanguage)
{
    deliver();
    ASSERT_EQ(start(), StartupResult::Ready);
    // A read-only earlier backup is replaced.
    QFile::copy(path("invent00.mdb"), path("ARCHIVES/invent.MDB"));
    QFile::setPermissions(path("ARCHIVES/invent.MDB"), QFile::ReadOwner);
    globals::Langue_Courante = 1;

    messages->clear();
    messages->script(ui::Answer::No);
    ASSERT_FALSE(shell::confirmShutdown());
    EXPECT_EQ(messages->last().text, "تأكـيد  انـتهاء  الـحـصـة");
    EXPECT_EQ(messages->last().title, "Inventaire");
    EXPECT_TRUE(globals::Base_Principale.isOpen());

    messages->script(ui::Answer::Yes);
    globals::Langue_Courante = -1;
    ASSERT_TRUE(shell::confirmShutdown());
    EXPECT_EQ(messages->last().text, "Veuiller Confirmer Fin de Travail !!");
    shell::shutDown();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(globals::Base_Principale.isOpen());
    EXPECT_TRUE(exists("ARCHIVES/invent.MDB"));
    EXPECT_TRUE(QFileInfo(path("ARCHIVES/invent.MDB")).isWritable());
    EXPECT_EQ(QFileInfo(path("ARCHIVES/invent.MDB")).size(), QFileInfo(path("invent.mdb")).size());
    // The backup it replaced stays beside it as its one previous generation.
    EXPECT_EQ(common::generationsOf(path("ARCHIVES"), "invent.MDB").size(), 1);
    EXPECT_TRUE(exists("ARCHIVES/" + yearly(kFirstYear)));
    EXPECT_EQ(common::readCfgRecord(path("trvl_crp.CFG"), 4).e[4], -1);
    EXPECT_TRUE(exists("R_Ecran.TXT"));
}

TEST_F(ShellTest, ShutdownGoesOnAfterAFailedBackupAndNamesIt)
{
    deliver();
    ASSERT_EQ(start(), StartupResult::Ready);
    // The yearly file is gone (deleted behind the program's back): its backup cannot be made.
    globals::Chemin_Base_Exercice = path("Perm1999.MDB");
    globals::Annee_Exercice = 1999;
    globals::Langue_Courante = 1;
    messages->clear();
    const shell::ShutdownReport report = shell::runShutdown();
    EXPECT_EQ(report.failedCopies, QStringList{"ARCHIVES\\Perm1999.MDB"});
    EXPECT_TRUE(hasMessage("Perm1999.MDB n'a pas été copié dans ARCHIVES"));
    // No backup of it is there: none is named as kept.
    EXPECT_TRUE(hasMessage("ARCHIVES n'en a aucune sauvegarde utilisable."));
    EXPECT_FALSE(hasMessage("est conservée"));
    EXPECT_TRUE(exists("ARCHIVES/invent.MDB"));
    EXPECT_EQ(common::readCfgRecord(path("trvl_crp.CFG"), 4).e[4], 1);  // later steps still ran
    EXPECT_TRUE(exists("R_Ecran.TXT"));
}

TEST_F(ShellTest, UnreadableYearlyDatabaseLeavesTheProgramRunning)
{
    deliver();
    earlierRun(*this, 2023);
    writeBytes(path(yearly(2023)), "not a database at all, just text");
    // Told at once as damaged, with nothing the repair could read in it: the repair is not
    // offered, and the program goes on without the file.
    ASSERT_EQ(start(), StartupResult::Ready);
    EXPECT_TRUE(hasMessage("La base de données semble endomagée\nLe fichier " + yearly(2023) + " est endommagé"));
    EXPECT_TRUE(hasMessage("la réparation ne peut rien en tirer"));
    EXPECT_FALSE(hasMessage("réparer la base"));
    EXPECT_FALSE(globals::Base_Exercice.isOpen());
    EXPECT_EQ(ends, 0);
    // Damaged, it is neither made anew nor replaced; the permanent inventory's entries refuse.
    EXPECT_EQ(QFileInfo(path(yearly(2023))).size(), 32);
    for (const char* entry : {"mnu_entree_produit", "mnu_sorties_produits"})
        EXPECT_TRUE(shell::guardFor(entry).has_value()) << entry;
}

// The year's file made anew at a start on a full disk: the message says why it cannot be made.
TEST_F(ShellTest, YearlyFileThatCannotBeMadeSaysWhy)
{
    deliver();
    earlierRun(*this, 2023);
    messages->script(ui::Answer::Yes);  // Oui : la créer d'après la base principale
    {
        testsupport::FileSizeLimit full(QFileInfo(path("invent.mdb")).size() / 2);
        ASSERT_EQ(start(), StartupResult::Ready);
    }
    EXPECT_TRUE(hasMessage("La base de l'exercice ne peut être créée : " + yearly(2023) +
                           "\nEspace disque insuffisant : le disque de "));
    EXPECT_FALSE(exists(yearly(2023)));
    EXPECT_FALSE(globals::Base_Exercice.isOpen());
}

// A missing main database beside a kept original older than its shut-down copy: the newest copy,
// the shut-down's, is offered, never the kept original put in place on its name. Refused, the
// database is made anew and the shut-down copy is kept first under a name of its own, so that no
// later shut-down overwrites it.
TEST_F(ShellTest, MissingDatabaseIsOfferedItsNewestCopyWhichNoShutDownOverwrites)
{
    deliver();
    ASSERT_EQ(start("2025"), StartupResult::Ready);
    shell::runShutdown();
    resetGlobals();
    ASSERT_TRUE(QFile::copy(path("invent.mdb"), path("invent.mdb.old")));
    markDatabase(path("invent.mdb.old"), "novembre");
    {
        QFile f(path("invent.mdb.old"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addMonths(-1), QFileDevice::FileModificationTime));
    }
    markDatabase(path("ARCHIVES/invent.MDB"), "fournisseur saisi");
    const QByteArray kept = damaged::read(path("invent.mdb.old"));
    ASSERT_TRUE(QFile::remove(path("invent.mdb")));

    // Refused: made anew; the shut-down copy passed over is kept under a name of its own.
    messages->clear();
    messages->script(ui::Answer::No);
    ASSERT_EQ(start("2025"), StartupResult::Ready);
    EXPECT_TRUE(hasMessage("Oui : reprendre la dernière sauvegarde (ARCHIVES\\invent.MDB du ")) << messages->last().text.toStdString();
    EXPECT_FALSE(hasMessage("remis en place"));
    EXPECT_TRUE(hasMessage("sont conservées sous ces noms")) << messages->last().text.toStdString();
    EXPECT_EQ(damaged::read(path("invent.mdb.old")), kept);
    shell::runShutdown();
    resetGlobals();
    messages->clear();
    ASSERT_EQ(start("2025"), StartupResult::Ready);
    shell::runShutdown();
    resetGlobals();
    // Whatever the shut-downs wrote since, the copy that holds the supplier is still there.
    QStringList holding;
    for (const QString& name : QDir(path("ARCHIVES")).entryList({"invent*"}, QDir::Files))
        if (markOf(path("ARCHIVES/" + name)) == "fournisseur saisi") holding << name;
    EXPECT_EQ(holding.size(), 1) << QDir(path("ARCHIVES")).entryList(QDir::Files).join(" ").toStdString();
    EXPECT_TRUE(common::isKeptCopyOf(holding.value(0), "invent.MDB")) << holding.value(0).toStdString();
}

// A next year's file that no journal names (a closing of an earlier version, a copy the user
// made) is never removed on its name: the start leaves it, tells it once, and stays on the year in place.
TEST_F(ShellTest, NextYearFileThatNoJournalNamesIsLeftAndToldOnce)
{
    deliver();
    earlierRun(*this, 2023);
    writeBytes(path(yearly(2024) + ".new"), "half written");
    ASSERT_EQ(start(), StartupResult::Ready);
    EXPECT_TRUE(exists(yearly(2024) + ".new"));
    EXPECT_FALSE(exists(yearly(2024)));
    EXPECT_EQ(globals::Annee_Exercice, 2023);
    EXPECT_TRUE(hasMessage(yearly(2024) + ".new"));
    resetGlobals();
    messages->clear();
    ASSERT_EQ(start(), StartupResult::Ready);
    EXPECT_FALSE(hasMessage(yearly(2024) + ".new"));
}

}  // namespace
