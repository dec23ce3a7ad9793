// F_Arch2, the archive window in its two modes (Mode_Dialogue 0 archive, anything else
// import): the dated archives of the library database in a folder, the archive of the day, the
// import of one and their deletion. The work is in maintenance.h.
#pragma once

#include "platform/ui/ui.h"

#include <QListWidget>
#include <QPushButton>

namespace lib {

class F_Arch2 : public ui::Window {
    Q_OBJECT
public:
    // Reads the mode from Mode_Dialogue: 0 archive, anything else import.
    explicit F_Arch2(QWidget* parent = nullptr);

    void cmdArchiver();           // SSCommand1(0)
    void cmdImporter();           // SSCommand1(2)
    void cmdSupprimer(int panel); // 0 import panel (SSCommand1(4)), 1 archive panel (SSCommand1(5))
    void setDossier(int panel, const QString& folder);
    QListWidget* liste(int panel) const { return lists_[panel]; }
    QPushButton* ciseaux(int panel) const { return scissors_[panel]; }
    ui::TextBox* date() const { return date_; }
    bool modeArchive() const { return archive_; }

private:
    void Remplit_Liste_Archives(int panel);

    bool archive_ = true;
    ui::TextBox* date_ = nullptr;
    ui::FolderBrowser* dirs_[2] = {};
    QListWidget* lists_[2] = {};
    QStringList files_[2];
    QString folders_[2];
    QPushButton* scissors_[2] = {};
};

}  // namespace lib
