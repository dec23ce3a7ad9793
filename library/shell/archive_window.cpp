/*
 * Builds the archive window as two panels in the same rectangle, panel 0 for import and panel 1
 * for archive, of which only the one matching the mode read once from Mode_Dialogue is shown. Each
 * panel's folder browser keeps folders_ and refills that panel's list, where files_ holds the
 * archive file names in the same order as the list rows showing Date_Liste_Archive text.
 * Archiving, importing and deleting are delegated to the maintenance functions. Archive and import
 * then close the window, while a successful deletion refills the list.
 */
#include "library/shell/archive_window.h"

#include "common/file_safety/archive_names.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "library/shell/maintenance.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

#include <QDate>

namespace lib {

F_Arch2::F_Arch2(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("F_Arch2"));
    // archive_ is true only for Archiver; any other mode shows the import panel.
    archive_ = globals::Mode_Dialogue == globals::Mode_Archive::Archiver;
    setWindowTitle(archive_ ? QStringLiteral("  Archiver la base de données ")
                            : QStringLiteral("  Importer une base de données"));
    setSizeTwips(7800, 7200);
    const bool arabe = globals::Langue_Courante == 1;
    // Picks the Arabic text when Langue_Courante is 1, otherwise the French one.
    auto tr = [arabe](const char* fr, const char* ar) {
        return arabe ? QString::fromUtf8(ar) : QString::fromUtf8(fr);
    };

    auto* head = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    head->setCaption(tr("Données ' EL SORVANE '", "'EL SORVANE' مـعـطـيات"));
    head->setFont(ui::palette::largeFont());
    ui::placeTwips(head, 240, 120, 7320, 495);
    ui::addShadow(head, QStringLiteral("Label3"), ui::palette::darkGrey);

    // Panel 0: import (SSPanel4); panel 1: archive (SSPanel3).
    const char* panelNames[2] = {"SSPanel4", "SSPanel3"};
    // Indexed by panel: the control names and indexes each panel's widgets carry.
    const char* listNames[2] = {"List1", "List21"};
    const int scissorsIdx[2] = {4, 5};
    const int dirIdx[2] = {0, 1};
    for (int p = 0; p < 2; ++p) {
        auto* panel = new ui::Panel3D(QString::fromLatin1(panelNames[p]), this);
        // Both panels share one rectangle; setVisible below decides which one is seen.
        ui::placeTwips(panel, 240, 720, 7320, 6240);
        auto* title = new QLabel(p == 0 ? tr("Source", "الـموقع الأصلي") : tr("Destination", "الـموقع المقصود"), panel);
        title->setObjectName(ui::controlName(QStringLiteral("Label4"), p == 0 ? 0 : 1));
        ui::setColors(title, Qt::red);
        ui::placeTwips(title, 120, 120, 3600, 300);
        auto* dossier = new QLabel(tr("Dossier", "الـمـلـف"), panel);
        dossier->setObjectName(ui::controlName(QStringLiteral("Label4"), p == 0 ? 5 : 3));
        ui::placeTwips(dossier, 120, 420, 3600, 300);
        dirs_[p] = new ui::FolderBrowser(ui::controlName(QStringLiteral("Dir1"), dirIdx[p]), panel);
        // The pattern '*' plus the archive suffix restricts the browser to archive files.
        dirs_[p]->setPattern(QLatin1Char('*') + QString::fromLatin1(common::kLibraryArchiveSuffix));
        // The browser's own file list is hidden; the files appear in lists_ instead.
        dirs_[p]->entryList()->hide();
        ui::placeTwips(dirs_[p], 120, 720, 3900, 4200);
        connect(dirs_[p], &ui::FolderBrowser::folderChanged, this,
                [this, p](const QString& folder) {
                    // folders_ is updated first because Remplit_Liste_Archives reads it.
                    folders_[p] = folder;
                    Remplit_Liste_Archives(p);
                });
        auto* lt = new QLabel(p == 0 ? tr("Archivage du", "استرجاع معطيات التاريخ")
                                     : tr(" Archiver les données du", "تخزين معطيات التاريخ"), panel);
        lt->setObjectName(p == 0 ? QStringLiteral("Label2") : QStringLiteral("Label1"));
        ui::placeTwips(lt, 4200, 420, 3000, 300);
        int listTop = 720;
        // Only the archive panel has the date box; its list starts 480 twips lower and is that
        // much shorter, so both lists end at 4440 (720+3720 and 1200+3240).
        if (p == 1) {
            date_ = new ui::TextBox(QStringLiteral("Text1"), panel);
            date_->setMaxLength(10);
            date_->setReadOnly(true);
            // Read-only, so it always holds today's date in the system short format.
            date_->setText(QDate::currentDate().toString(os::shortDateFormat()));
            ui::placeTwips(date_, 4200, 720, 1500, 360);
            listTop = 1200;
        }
        lists_[p] = new QListWidget(panel);
        lists_[p]->setObjectName(QString::fromLatin1(listNames[p]));
        ui::placeTwips(lists_[p], 4200, listTop, 2100, 3720 - (listTop - 720));
        scissors_[p] = new QPushButton(panel);
        scissors_[p]->setObjectName(ui::controlName(QStringLiteral("SSCommand1"), scissorsIdx[p]));
        scissors_[p]->setIcon(QIcon(ui::picture(QStringLiteral("supprimer"), 24)));
        scissors_[p]->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(scissors_[p], 6480, listTop, 600, 600);
        // p is captured by value so each scissors button deletes from its own panel.
        connect(scissors_[p], &QPushButton::clicked, this, [this, p] { cmdSupprimer(p); });
        if (p == 0) {
            auto* warn = new QLabel(QStringLiteral("Attention"), panel);
            warn->setObjectName(QStringLiteral("Label5_0"));
            ui::setColors(warn, Qt::white, Qt::red);
            warn->setAlignment(Qt::AlignCenter);
            ui::placeTwips(warn, 120, 5040, 1400, 300);
            auto* warn2 = new QLabel(QStringLiteral("Les données que vous allez importer vont "
                                                    "écraser les données actuelles"), panel);
            warn2->setObjectName(QStringLiteral("Label5_1"));
            warn2->setWordWrap(true);
            ui::setColors(warn2, ui::palette::darkRed);
            ui::placeTwips(warn2, 1600, 4980, 3800, 600);
        }
        auto* go = new QPushButton(p == 0 ? QStringLiteral("Importer") : QStringLiteral("Archiver"), panel);
        go->setObjectName(ui::controlName(QStringLiteral("SSCommand1"), p == 0 ? 2 : 0));
        ui::placeTwips(go, 5520, 5040, 1500, 450);
        connect(go, &QPushButton::clicked, this, [this, p] {
            if (p == 0)
                cmdImporter();
            else
                cmdArchiver();
        });
        auto* close = new QPushButton(panel);
        close->setObjectName(ui::controlName(QStringLiteral("SSCommand1"), p == 0 ? 3 : 1));
        close->setIcon(QIcon(ui::picture(QStringLiteral("fermer"), 24)));
        ui::placeTwips(close, 5520, 5600, 1500, 450);
        connect(close, &QPushButton::clicked, this, [this] { unload(0); });
        // Only the visible panel's close button becomes the window's quit command.
        const bool shown = p == 0 ? !archive_ : archive_;
        panel->setVisible(shown);
        if (shown)
            setQuitCommand(close, [this] { unload(0); });
    }
    // Both panels start on the same archive folder.
    const QString start = Dossier_Archives();
    setDossier(0, start);
    setDossier(1, start);
}

void F_Arch2::setDossier(int panel, const QString& folder)
{
    folders_[panel] = folder;
    dirs_[panel]->setFolder(folder);
    Remplit_Liste_Archives(panel);
}

void F_Arch2::Remplit_Liste_Archives(int panel)
{
    // The list and files_ are rebuilt together so that a row index also indexes files_.
    lists_[panel]->clear();
    files_[panel] = Fichiers_Archives(folders_[panel]);
    for (const QString& f : files_[panel])
        lists_[panel]->addItem(Date_Liste_Archive(f));
    if (lists_[panel]->count() > 0) {
        // The last row is selected, and the scissors are shown only when there is a row to delete.
        lists_[panel]->setCurrentRow(lists_[panel]->count() - 1);
        scissors_[panel]->show();
    } else {
        scissors_[panel]->hide();
    }
}

void F_Arch2::cmdArchiver()
{
    const QString date = date_->text().trimmed();
    // Only the length is checked: a short-format date such as "1/2/24" is refused.
    if (date.size() != 10) {
        ui::message(QStringLiteral("Format de date incorrect"), ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral("ATTENTION"));
        return;
    }
    // The archive goes into the archive panel's folder, folders_[1].
    Archive_Base(folders_[1], date);
    unload(0);
}

void F_Arch2::cmdImporter()
{
    const int row = lists_[0]->currentRow();
    // currentRow is -1 when nothing is selected; the bound on files_ guards the index into it.
    if (row < 0 || row >= files_[0].size()) {
        ui::message(QStringLiteral("Selection omise"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return;
    }
    // The path is built from the trimmed file name, and the row's displayed date text is passed
    // along with it.
    Importe_Archive(Chemin_Archive(folders_[0], files_[0][row].trimmed()), lists_[0]->item(row)->text());
    unload(0);
}

void F_Arch2::cmdSupprimer(int panel)
{
    // With no valid selection the click does nothing, without a message.
    const int row = lists_[panel]->currentRow();
    if (row < 0 || row >= files_[panel].size())
        return;
    // The list is refilled only when Supprime_Archive returns true.
    if (Supprime_Archive(Chemin_Archive(folders_[panel], files_[panel][row].trimmed()),
                         lists_[panel]->item(row)->text()))
        Remplit_Liste_Archives(panel);
}

}  // namespace lib
