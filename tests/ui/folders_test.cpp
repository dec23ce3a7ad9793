#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTreeView>

#include "platform/ui/folders.h"

using namespace ui;

namespace {
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
}  // namespace

TEST(Folders, EntriesMatchThePatternWithoutRegardToCase)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir d(tmp.path());
    touch(d.filePath("20240105.SVR"));
    touch(d.filePath("20231231.svr"));
    touch(d.filePath("notes.txt"));
    d.mkdir("20240102.QZV");
    d.mkdir("20240101.qzv");
    d.mkdir("ARCHIVES");

    EXPECT_EQ(listEntries(d.path(), "*.SVR", EntryKind::Files), QStringList({"20231231.svr", "20240105.SVR"}));
    EXPECT_EQ(listEntries(d.path(), "*.QZV", EntryKind::Folders), QStringList({"20240101.qzv", "20240102.QZV"}));
    EXPECT_EQ(listEntries(d.path(), "*.QZV", EntryKind::Folders, Qt::CaseSensitive), QStringList({"20240102.QZV"}));
    EXPECT_EQ(listEntries(d.path(), "*.svr;*.TXT", EntryKind::Files).size(), 3);
    EXPECT_EQ(listEntries(d.path(), "", EntryKind::Folders).size(), 3);
    EXPECT_TRUE(listEntries(d.filePath("absent"), "*", EntryKind::Files).isEmpty());

    FolderBrowser browser("Dir1_1");
    browser.setPattern("*.qzv", EntryKind::Folders);
    browser.setFolder(d.path());
    EXPECT_EQ(browser.entries(), QStringList({"20240101.qzv", "20240102.QZV"}));
    browser.selectEntry(1);
    EXPECT_EQ(browser.selectedEntry(), d.filePath("20240102.QZV"));
    d.rmdir("20240101.qzv");
    browser.refresh();
    EXPECT_EQ(browser.entries(), QStringList({"20240102.QZV"}));
}

namespace {

// Whether the tree holds every folder above `target` and beside those: the rows that can still
// push the target down. Folders are read in the background; the count tells when they are in.
bool everyFolderAboveIsRead(const QFileSystemModel& model, const QString& target)
{
    for (QDir dir(target); dir.cdUp();) {
        const QModelIndex index = model.index(dir.path());
        const auto folders = dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot).size();
        if (!index.isValid() || model.rowCount(index) < folders)
            return false;
        if (dir.isRoot())
            break;
    }
    return true;
}

// A deep folder with enough folders beside its parents that the tree cannot show them all at
// once, under the working folder, whose folders do not come and go while the test runs.
struct DeepFolder {
    QTemporaryDir tmp{QDir::current().filePath(QStringLiteral("folders-XXXXXX"))};
    QString target;
    bool made = false;
    DeepFolder()
    {
        QDir d(tmp.path());
        made = tmp.isValid();
        for (int i = 0; made && i < 60; ++i)
            made = d.mkpath(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0')));
        made = made && d.mkpath("z/demo/program/ARCHIVES");
        target = QDir::cleanPath(d.filePath("z/demo/program/ARCHIVES"));
    }
};

// Waits until the folders above `target` are read; the bound only keeps a broken reading from
// hanging the test.
bool waitForFoldersAbove(const QFileSystemModel& model, const QString& target)
{
    for (int i = 0; i < 100000 && !everyFolderAboveIsRead(model, target); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return everyFolderAboveIsRead(model, target);
}

}  // namespace

// A browser pointed at its folder while hidden (a window builds its panels before it shows)
// opens with that folder in sight, whether the folders above it were read before it showed or
// arrive after: never with the top of the tree.
TEST(Folders, TheTargetIsInSightWhenTheBrowserShows)
{
    for (bool readBeforeShowing : {true, false}) {
        SCOPED_TRACE(readBeforeShowing ? "read before showing" : "read while shown");
        DeepFolder deep;
        ASSERT_TRUE(deep.made);
        const QString& target = deep.target;

        FolderBrowser browser("Dir1_1");
        browser.resize(260, 280);
        browser.setFolder(target);
        QTreeView* tree = browser.folderTree();
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        if (!readBeforeShowing)
            browser.show();
        ASSERT_TRUE(waitForFoldersAbove(*model, target));
        browser.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(model->filePath(tree->currentIndex()), target);
        EXPECT_EQ(browser.folder(), target);
        const QRect row = tree->visualRect(model->index(target));
        EXPECT_TRUE(tree->viewport()->rect().contains(row.center())) << row.y() << " of " << tree->viewport()->height();
    }
}

// Folders read again while the user looks (a folder that changes on disk) never move the tree
// once the user has scrolled it: the folder under the pointer is the one the click chooses.
TEST(Folders, TheTreeStaysWhereTheUserScrolledIt)
{
    DeepFolder deep;
    ASSERT_TRUE(deep.made);
    const QString& target = deep.target;
    const QDir d(deep.tmp.path());

    FolderBrowser browser("Dir1_1");
    browser.resize(260, 280);
    browser.setFolder(target);
    browser.show();
    QTreeView* tree = browser.folderTree();
    auto* model = static_cast<QFileSystemModel*>(tree->model());
    ASSERT_TRUE(waitForFoldersAbove(*model, target));
    QCoreApplication::processEvents();
    QScrollBar* bar = tree->verticalScrollBar();
    const int shown = bar->value();
    ASSERT_GT(shown, 0);

    // Before the user's hand, a reading brings the chosen folder back into sight.
    bar->setValue(0);
    emit model->layoutChanged();
    EXPECT_EQ(bar->value(), shown);

    // The wheel up, then the folders read again: the tree stays where the wheel left it.
    QWheelEvent wheel(QPointF(20, 20), tree->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tree->viewport(), &wheel);
    const int scrolled = bar->value();
    ASSERT_LT(scrolled, shown);
    emit model->layoutChanged();
    emit model->directoryLoaded(d.path());
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(browser.folder(), target);

    // Pointed at a folder again by the program, it follows the readings once more.
    browser.setFolder(d.filePath("a00"));
    browser.setFolder(target);
    bar->setValue(0);
    emit model->layoutChanged();
    EXPECT_EQ(bar->value(), shown);
}
