#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
