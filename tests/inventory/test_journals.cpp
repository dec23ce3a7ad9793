// El_tarvel's start-up against the journals another program, a copied folder or a stale folder
// can leave (support/crafted_journals.h): nothing outside the program folder changes, and inside
// nothing but the journal, which is set aside and told when it is not this folder's own work.
#include "shell_fixture.h"

#include "common/file_safety/replace_files.h"
#include "support/crafted_journals.h"

#include <QDir>
#include <QFileInfo>

namespace {

class CraftedJournal : public ShellTest, public ::testing::WithParamInterface<crafted::Case> {};

TEST_P(CraftedJournal, ChangesNothingOutsideTheProgramFolder)
{
    deliver();
    ASSERT_EQ(start("2025"), shell::StartupResult::Ready);
    resetGlobals();
    const crafted::Where w{programDir(), dir.filePath("dehors"), "Perm2025.MDB"};
    crafted::outsideFiles(w);
    GetParam().lay(w);
    const auto inside = crafted::snapshot(programDir());
    const auto outside = crafted::snapshot(w.outside);
    messages->clear();

    ASSERT_EQ(start(), shell::StartupResult::Ready);
    EXPECT_EQ(globals::Annee_Exercice, 2025);
    resetGlobals();
    EXPECT_EQ(crafted::snapshot(w.outside), outside);
    QStringList told;
    for (const ui::MessageRecord& m : messages->messages()) told << m.text;
    EXPECT_EQ(crafted::checkProgramFolder(GetParam(), w, inside, crafted::snapshot(programDir()), told), QString());
}

INSTANTIATE_TEST_SUITE_P(Inventory, CraftedJournal, ::testing::ValuesIn(crafted::kCases),
                         [](const ::testing::TestParamInfo<crafted::Case>& info) { return crafted::caseName(info.param); });

// A folder copied (cp -a) while a cancellation's journal waits: started, the copy touches
// nothing of the original folder, and says nothing false about its own files.
TEST_F(ShellTest, CopiedFolderLeavesTheOriginalFolderAlone)
{
    deliver();
    ASSERT_EQ(start("2025"), shell::StartupResult::Ready);
    // The original folder holds a journal of its own, as a stopped cancellation leaves it.
    const QString original = dir.filePath("original");
    resetGlobals();
    ASSERT_TRUE(QDir().rename(programDir(), original));
    ASSERT_TRUE(QDir().mkpath(programDir()));
    for (const QString& name : QDir(original).entryList(QDir::Files)) QFile::copy(QDir(original).filePath(name), path(name));
    QDir(programDir()).mkpath("ARCHIVES");
    const QString kept = QDir(original).filePath("ARCHIVES/Perm202520270314153000.MDB");
    QFile::copy(QDir(original).filePath("Perm2025.MDB"), kept);
    crafted::write(QDir(original).filePath("remplace.jnl"),
                   crafted::header(original) + "ensemble\t1-1\tremplacement\téchange\nfichier\tPerm2025.MDB\t"
                                               "ARCHIVES/Perm202520270314153000.MDB\t" +
                       common::fileIdentity(kept).text().toUtf8() + "\t-\nP_Decalage\tinvent.mdb\t1\t0\n");
    QFile::copy(QDir(original).filePath("remplace.jnl"), path("remplace.jnl"));
    const auto before = crafted::snapshot(original);
    messages->clear();

    ASSERT_EQ(start(), shell::StartupResult::Ready);
    resetGlobals();
    EXPECT_EQ(crafted::snapshot(original), before);
    EXPECT_FALSE(hasMessage("remis en place"));
    EXPECT_TRUE(hasMessage("appartient au dossier " + common::folderKey(original))) << messages->last().text.toStdString();
    EXPECT_FALSE(exists("remplace.jnl"));
}

}  // namespace

namespace {

// A header that spells this very folder otherwise (with a trailing "/", through a link) is not
// the program's writing: refused as before, and told as such, never as another folder's.
TEST_F(ShellTest, HeaderSpellingThisFolderOtherwiseIsToldAsNotTheProgramsOwn)
{
    deliver();
    ASSERT_EQ(start("2025"), shell::StartupResult::Ready);
    resetGlobals();
    ASSERT_TRUE(QFile::link(programDir(), dir.filePath("lien")));
    for (const QString& spelt : {common::folderKey(programDir()) + "/", dir.filePath("lien")}) {
        SCOPED_TRACE(spelt.toStdString());
        crafted::write(path("remplace.jnl"), "journal\t3\ndossier\t" + spelt.toUtf8() +
                                                 "\nensemble\t1-1\tremplacement\tpréparation\nfichier\tinvent.mdb\t-\t-\t-\n");
        messages->clear();
        ASSERT_EQ(start(), shell::StartupResult::Ready);
        resetGlobals();
        EXPECT_TRUE(hasMessage("n'a pas été écrit par le programme : son en-tête nomme ce dossier autrement")) << messages->last().text.toStdString();
        EXPECT_FALSE(hasMessage("appartient au dossier"));
        EXPECT_FALSE(exists("remplace.jnl"));
    }
}

}  // namespace
