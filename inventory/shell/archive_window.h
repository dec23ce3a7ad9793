// F_Arch33, the archive window in its two modes (Mode_Dialogue 0 archive, 1 import), with a
// folder chooser in place of the drive and folder lists; and F_ecrase, the overwrite warning
// (Mode_Dialogue 3: loss of the current year's data; anything else: the import warning), which
// leaves 1 in Mode_Dialogue when confirmed and 0 otherwise. The work is in maintenance.h.
#pragma once

#include "platform/ui/window.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
namespace ui {
class FolderBrowser;
class PictureCommand;
class Panel3D;
class TextBox;
}  // namespace ui

namespace shell {

class F_Arch33 : public ui::Window {
    Q_OBJECT
public:
    explicit F_Arch33(QWidget* parent = nullptr);

    bool importMode() const { return import_; }
    void cmdArchiver();            // SSCommand1(0)
    void cmdImporter();            // SSCommand1(2)
    void cmdSupprimer(int panel);  // 0: import panel (SSCommand1(4)), 1: archive panel (SSCommand1(5))
    void setDossier(int panel, const QString& folder);  // 0 source, 1 destination
    QString dossier(int panel) const;
    QListWidget* liste(int panel) const { return lists_[panel]; }  // List1, List21
    ui::PictureCommand* supprimer(int panel) const { return delete_[panel]; }
    QStringList archivePaths() const { return paths_; }  // List2
    ui::TextBox* date() const { return date_; }

private:
    void build();
    void Remplit_Liste_Archives(int panel);

    bool import_ = false;
    ui::Panel3D* title_ = nullptr;
    ui::TextBox* date_ = nullptr;
    ui::FolderBrowser* dirs_[2] = {};
    QListWidget* lists_[2] = {};
    ui::PictureCommand* delete_[2] = {};
    QStringList paths_;
};

class F_ecrase : public ui::Window {
    Q_OBJECT
public:
    explicit F_ecrase(QWidget* parent = nullptr);
    void cmdAnnuler();    // SSCommand2(0)
    void cmdContinuer();  // SSCommand2(1)
    QString frenchText() const;
    QString arabicText() const;

private:
    QLabel* french_ = nullptr;
    QLabel* arabic_ = nullptr;
};

// Modal shows for the menu handlers.
void showArchiveWindow(QWidget* parent);  // F_Arch33 in the mode found in Mode_Dialogue
void showOverwriteWarning(QWidget* parent);  // F_ecrase in the mode found in Mode_Dialogue
void showArchive(QWidget* parent);  // "Archiver la base": mode 0
// "Importer une base": the import warning, then, when confirmed, F_Arch33 in mode 1
// (the level-2 prompt runs before, in the menu handler).
void showImport(QWidget* parent);

}  // namespace shell
