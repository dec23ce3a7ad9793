// F_Arch2: dated archives of the library database ("yyyymmdd.SVR" files), the import of one
// over the database, and their deletion.
//
// Promises:
//  - An archive is written under a temporary name beside its target and renamed when whole, so
//    no moment leaves the day without a complete archive, wherever it is made. The database is
//    checked first as the exit copy checks it (integrity and required tables): a file that fails
//    is not archived, the day's former archive stays as it was, and the user is told why.
//  - An import first checks the archive (it opens as a database and holds the library's
//    tables), keeps the current database as "Redoreve.mdb.old", swaps by rename and puts the
//    database back on any failure, a reopening that fails included; success is told only
//    after the swap and the reopening.
//  - Folder names and the "*.SVR" pattern are matched without regard to case.
#pragma once

#include "platform/ui/ui.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lib {

QString Dossier_Archives();                          // program folder + "\Archives"
QString Nom_Archive(const QString& date);            // "dd/mm/yyyy" -> "yyyymmdd.SVR"
QString Date_Liste_Archive(const QString& fileName); // "yyyymmdd.SVR" -> "dd/mm/yyyy"
QStringList Fichiers_Archives(const QString& folder);

// Each asks its confirmations and shows its messages; true when the work was done.
bool Archive_Base(const QString& folder, const QString& date);
bool Importe_Archive(const QString& path, const QString& date);
bool Supprime_Archive(const QString& path, const QString& date);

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
