// The folder chooser, in place of the drive, folder and file lists: a folder tree and a list of
// the entries of the chosen folder whose names match a pattern without regard to case
// ("*.SVR" files, "*.QZV" folders).
#pragma once

#include <QStringList>
#include <QWidget>

#include "platform/ui/window.h"

class QListWidget;
class QTreeView;
class QFileSystemModel;

namespace ui {

enum class EntryKind { Files, Folders };

// Names (not paths) of the entries of folder that match pattern (wildcards * and ?; several
// patterns separated by ';'), sorted by name without regard to case. An empty pattern matches
// everything. A folder that cannot be read gives an empty list.
QStringList listEntries(const QString& folder, const QString& pattern, EntryKind kind,
                        Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// A folder tree above (or beside) the list of matching entries; embeddable in a window's panel.
class FolderBrowser : public QWidget {
    Q_OBJECT
public:
    FolderBrowser(const QString& name, QWidget* parent = nullptr);
    void setPattern(const QString& pattern, EntryKind kind = EntryKind::Files);
    void setFolder(const QString& path);
    QString folder() const { return folder_; }
    QStringList entries() const;          // names shown in the list
    QString selectedEntry() const;        // full path of the chosen entry, empty when none
    void selectEntry(int index);
    QListWidget* entryList() const { return list_; }
    QTreeView* folderTree() const { return tree_; }
    // Re-reads the list (after the program added or removed entries).
    void refresh();

signals:
    void folderChanged(const QString& path);
    void entryChosen(const QString& path);     // selection in the list
    void entryActivated(const QString& path);  // double-click or Enter

protected:
    // A window builds its browsers hidden, where nothing can be scrolled into sight: the
    // chosen folder is brought into sight again once the browser shows.
    void showEvent(QShowEvent* event) override;
    // The user's hand on the tree (wheel, click, key) ends the following below.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFolderInTree();  // the chosen folder selected, unfolded and in sight
    // While the folders are read, the chosen folder is kept in sight, until the user scrolls or
    // clicks in the tree: from then on the tree never moves under the pointer.
    bool following_ = true;
    QString folder_;
    QString pattern_;
    EntryKind kind_ = EntryKind::Files;
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QListWidget* list_ = nullptr;
};

// The chooser as a modal dialog with OK and Cancel.
class FolderChooser : public Window {
    Q_OBJECT
public:
    explicit FolderChooser(QWidget* parent = nullptr);
    FolderBrowser* browser() const { return browser_; }

private:
    FolderBrowser* browser_;
};

// Asks for a folder, starting at start; empty when cancelled.
QString chooseFolder(QWidget* parent, const QString& start, const QString& title = QString());

}  // namespace ui
