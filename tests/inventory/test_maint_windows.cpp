// The maintenance windows offscreen. (Their screenshots in both languages: tools/screenshots.)
#include "test_maint_fixture.h"

#include "common/texts/entry.h"
#include "inventory/shell/archive_window.h"
#include "inventory/shell/info_screens.h"
#include "inventory/shell/repair_window.h"
#include "platform/ui/ui.h"
#include "support/today.h"

#include <QApplication>
#include <QDate>
#include <QListWidget>
#include <QTimer>

using namespace shell;

// Of the three dated folders only two are listed, so the one with the lowercase extension is left
// out, and each is shown as its date, 20261130 becoming 30/11/2026.
TEST_F(MaintTest, ArchiveWindowListsTheArchivesOfItsModeAndDeletes)
{
    // Each archive is a folder named after a date that holds a copy of invent.mdb.
    for (const char* name : {"20261130.QZV", "20261201.QZV", "20261202.qzv"}) {
        QDir(archives()).mkpath(name);
        QFile::copy(path("invent.mdb"), QDir(archives()).filePath(QString(name) + "/invent.mdb"));
    }
    globals::Mode_Dialogue = globals::Mode_Archive::Archiver;
    // The date field must read as today in dd/MM/yyyy and cannot be edited.
    const testsupport::Today today;
    F_Arch33 w;
    EXPECT_FALSE(w.importMode());
    EXPECT_EQ(w.windowTitle(), " ");
    EXPECT_TRUE(today.writtenAs(w.date()->text(), "dd/MM/yyyy"));
    EXPECT_TRUE(w.date()->isReadOnly());
    QListWidget* list = w.liste(1);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "30/11/2026");
    // Row 1 of the two rows is the last item, which the window selects when it opens.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_FALSE(w.supprimer(1)->isHidden());
    EXPECT_EQ(w.findChild<ui::Panel3D*>("SSPanel1")->caption(), "  Archiver la base de données ");
    EXPECT_TRUE(w.findChild<QWidget*>("SSPanel4")->isHidden());

    // Each deletion removes the selected item: two items become one, then none, and with nothing
    // left the delete button is hidden.
    w.cmdSupprimer(1);  // the last item is selected
    EXPECT_EQ(messages->last().text, "Archivage  supprimé avec succès");
    ASSERT_EQ(list->count(), 1);
    w.cmdSupprimer(1);
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(w.supprimer(1)->isHidden());
}

// In import mode, importing with no archive selected gives a critical "Selection omise" message
// and goes no further.
TEST_F(MaintTest, ImportWindowWithoutSelectionStaysOpen)
{
    globals::Mode_Dialogue = globals::Mode_Archive::Importer;
    F_Arch33 w;
    EXPECT_TRUE(w.importMode());
    EXPECT_EQ(w.findChild<ui::Panel3D*>("SSPanel1")->caption(), "  Importer une base de données");
    w.cmdImporter();
    EXPECT_EQ(messages->last().text, "Selection omise");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
}

TEST_F(MaintTest, OverwriteWarningInItsTwoModes)
{
    // Continuing from the import warning sets Mode_Dialogue to 1.
    globals::Mode_Dialogue = globals::Mode_Ecrasement::Import;
    {
        F_ecrase w;
        EXPECT_TRUE(w.frenchText().startsWith("Les données que vous allez importer"));
        w.cmdContinuer();
        EXPECT_EQ(globals::Mode_Dialogue, 1);
    }
    // In the year-loss mode, building the window alone sets Mode_Dialogue to 0, and cancelling
    // keeps it at 0.
    globals::Mode_Dialogue = globals::Mode_Ecrasement::Perte_Exercice;
    F_ecrase w;
    EXPECT_EQ(globals::Mode_Dialogue, 0);
    EXPECT_EQ(w.frenchText(), "\n  Les  données  de  l'année en cours seront définitivement perdues");
    EXPECT_TRUE(w.arabicText().startsWith("\n"));
    w.cmdAnnuler();
    EXPECT_EQ(globals::Mode_Dialogue, 0);
}

TEST_F(MaintTest, SiteSwitchesLanguageAndChecksForAPrinter)
{
    // Starting from -1, the first switchLanguage sets Langue_Courante to 1, right-aligns the text
    // and writes the date year first; a second switch brings back the French title.
    globals::Langue_Courante = -1;
    Site w;
    EXPECT_EQ(w.windowTitle(), "   Procédure d'importation de la mise à jour");
    EXPECT_TRUE(w.text()->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(w.text()->text().contains("postérieure au 02/03/2024"));
    w.switchLanguage();
    EXPECT_EQ(globals::Langue_Courante, 1);
    EXPECT_TRUE(w.text()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(w.text()->text().startsWith(" \n" + siteAddress()));
    EXPECT_TRUE(w.text()->text().contains("2024/03/02"));
    w.switchLanguage();
    EXPECT_EQ(w.windowTitle(), "   Procédure d'importation de la mise à jour");

    // With ECOLE_PRINTERS empty, print finds no printer and says so under "ATTENTION".
    qputenv("ECOLE_PRINTERS", "");
    w.print();
    EXPECT_EQ(messages->last().text, "Aucune imprimante installée");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_EQ(messages->last().title, "ATTENTION");
}

TEST(MaintSite, PrintedSheetHoldsTheArabicBlockBeforeTheFrenchOne)
{
    const QStringList lines = sitePrintLines();
    // The Arabic title comes before the French one, and the first numbered French step sits three
    // lines below the French title.
    const int arabic = lines.indexOf(siteTitle(true));
    const int french = lines.indexOf(siteTitle(false));
    ASSERT_GE(arabic, 0);
    EXPECT_LT(arabic, french);
    EXPECT_EQ(lines[french + 3], "     1)  Etablir la connexion sur le site '" + siteAddress() + "'");
    // The update goes into the folder the program really runs from, on screen and in print.
    EXPECT_TRUE(lines.contains("     5)  Placer le fichier 'maj_trvl.exe' dans le dossier " + siteFolder()));
    EXPECT_TRUE(lines.contains("      5)  " + siteFolder() + "    وضـع  هـذا  الـمـلـف  في  الـمـوقـع    "));
    EXPECT_EQ(lines.last(), "     7)  Répondre 'OUI pour tous' à la demande d'écrasement");
    EXPECT_TRUE(lines.contains("      3)  " + siteArabicLine(3)));
}

TEST_F(MaintTest, PubTavNavigatesItsEightPages)
{
    Pub_Tav w;
    EXPECT_EQ(w.counter(), "1 / 8");
    EXPECT_TRUE(w.image(0)->isHidden());
    EXPECT_TRUE(w.image(3)->isHidden());
    // Nine calls to next from page 1 stop at page 8, and three calls to previous from there give 5
    // / 8.
    for (int i = 0; i < 9; ++i) w.next();
    EXPECT_EQ(w.page(), 8);
    EXPECT_TRUE(w.image(2)->isHidden());
    w.previous();
    w.previous();
    w.previous();
    EXPECT_EQ(w.counter(), "5 / 8");
    w.first();
    EXPECT_EQ(w.counter(), "1 / 8");
    EXPECT_FALSE(w.findChild<QWidget*>("SSPanel1_1")->isHidden());
    EXPECT_TRUE(w.findChild<QWidget*>("SSPanel1_5")->isHidden());
}

TEST_F(MaintTest, DamagedDatabaseReachesTheRepairWindowWhichEndsTheProgram)
{
    // A zero-delay timer only fires once an event loop runs. Ouvre_Base_Invent runs synchronously,
    // so the timer fires inside the modal repair window's own loop, where it finds that window and
    // presses its repair button.
    installRepairWindow();
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
    globals::Chemin_Base_Exercice.clear();  // as at start-up
    {
        // One hundred bytes of 'x' are not a database, so the opening fails and leads to the
        // repair window.
        QFile f(path("invent.mdb"));  // not a database any more
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(100, 'x'));
    }
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<Mecano2*>(QApplication::activeModalWidget())) {
            shown = true;
            EXPECT_EQ(w->windowTitle(), "Module de réparation");
            w->cmdReparer();
        }
    });
    EXPECT_FALSE(common::Ouvre_Base_Invent());
    EXPECT_TRUE(shown);
    // Exactly one program end is counted, and the unreadable file keeps its 100 bytes.
    EXPECT_EQ(ends, 1);
    // Nothing readable and no backup to take: the file is kept as it was and that is told.
    EXPECT_EQ(messages->last().text,
              "La réparation de invent.mdb n'a pas pu se faire.\n" +
                  common::damageText(common::DamageKind::NotADatabase, "invent.mdb", common::DamageContext::Repair) +
                  "\n\nAucune sauvegarde utilisable dans ARCHIVES.");
    EXPECT_EQ(QFile(path("invent.mdb")).size(), 100);
}
