// The files both programs rewrite whole (journals, settings records, the hand-over and the
// language file), on a full disk: the former file stays byte for byte, no temporary is left
// beside it, and the writer answers that it failed.
#include "cfgtool.h"
#include "common/file_safety/archive_record.h"
#include "common/state/globals.h"
#include "common/base/handover_file.h"
#include "common/file_safety/journal.h"
#include "common/base/language.h"
#include "common/base/settings.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Declared ahead so that each case's writers can take the fixture.
class WholeFiles;

// A case names one file and two writers: the first must succeed, the second runs on a full disk
// and must answer that it failed.
struct WholeFileCase {
    const char* name;
    const char* file;  // under the test's folder
    std::function<void(WholeFiles&)> former;  // writes the file once, through its own writer
    std::function<bool(WholeFiles&)> again;   // rewrites it: true when it says it did
};

class WholeFiles : public ::testing::TestWithParam<WholeFileCase> {
public:
    // The program and system folders are pointed, through the environment and the global, at
    // folders of this test, so every writer lands under its temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("prog/ARCHIVES"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("sys"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("cle"));  // where the archives are made
        qputenv("ECOLE_PROGRAM_DIR", prog().toUtf8());
        qputenv("ECOLE_SYSTEM_DIR", dir.filePath("sys").toUtf8());
        globals::Repertoire_Windows = dir.filePath("sys");
    }
    // The global outlives the test, so it is emptied after each one.
    void TearDown() override { globals::Repertoire_Windows.clear(); }

    QString prog() const { return dir.filePath("prog"); }
    QString cfg() const { return QDir(prog()).filePath("trvl_crp.CFG"); }
    QString prm() const { return QDir(prog()).filePath("PRM_klvn.CFG"); }
    QString journal() const { return QDir(prog()).filePath("remplace.jnl"); }
    // A school with a password, so the settings record holds one that a case can clear.
    static cfgtool::Establishment school()
    {
        cfgtool::Establishment e;
        e.name = QStringLiteral("Lycée Ibn Khaldoun");
        e.wilaya = QStringLiteral("ALGER");
        e.aName = QStringLiteral("ثانوية ابن خلدون");
        e.password = QStringLiteral("secret");
        return e;
    }
    static common::HandOver handOver(int16_t year)
    {
        common::HandOver h;
        h.region = 2;
        h.nomEtabF = QStringLiteral("Lycée des Oliviers");
        h.anneeScolaire = year;
        h.langue = -1;
        return h;
    }
    // An unreadable file reads as empty, so a missing file fails the check that the former file is
    // not empty instead of comparing equal.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden entries and folders are listed too, so a temporary left beside the file shows up.
    static QStringList namesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_P(WholeFiles, FullDiskLeavesTheFormerFile)
{
    const WholeFileCase& c = GetParam();
    c.former(*this);
    const QString file = dir.filePath(QString::fromLatin1(c.file));
    const QByteArray before = read(file);
    ASSERT_FALSE(before.isEmpty());
    // The names are taken after the former write, so only what the failed rewrite adds or removes
    // can differ.
    const QStringList names = namesIn(QFileInfo(file).path());
    {
        // Room for no file of more than 2 bytes: every one of these is longer.
        testsupport::FileSizeLimit full(2);
        EXPECT_FALSE(c.again(*this));
    }
    EXPECT_EQ(read(file), before);
    EXPECT_EQ(namesIn(QFileInfo(file).path()), names);
}

// Each rewrite carries content other than the former one (another set, another archive, another
// year or language), so a rewrite that went through would change the bytes.
const WholeFileCase kCases[] = {
    {"SwapJournal", "prog/remplace.jnl",
     [](WholeFiles& t) { ASSERT_TRUE(common::writeJournal(t.journal(), t.prog(), {{"set", "1"}})); },
     [](WholeFiles& t) { return common::writeJournal(t.journal(), t.prog(), {{"set", "2"}, {"invent.mdb"}}); }},
    {"ArchiveRecord", "prog/ARCHIVES/remplace.jnl",
     [](WholeFiles& t) { ASSERT_TRUE(common::recordArchive(t.dir.filePath("cle/20261213.QZV"))); },
     [](WholeFiles& t) { return common::recordArchive(t.dir.filePath("cle/20261214.QZV")); }},
    {"HandOverFile", "sys/SVN_1793.INI",
     [](WholeFiles&) { ASSERT_TRUE(common::writeHandOverFile(common::handOverFolder(), WholeFiles::handOver(2024))); },
     [](WholeFiles&) { return common::writeHandOverFile(common::handOverFolder(), WholeFiles::handOver(2025)); }},
    {"LanguageFile", "sys/kelvan.INI",
     [](WholeFiles&) {
         globals::Langue_Courante = 1;
         ASSERT_TRUE(common::Ecrit_Langue_Ini());
     },
     [](WholeFiles&) {
         globals::Langue_Courante = -1;
         return common::Ecrit_Langue_Ini();
     }},
    {"SettingsLanguageRecord", "prog/trvl_crp.CFG",
     [](WholeFiles& t) { ASSERT_EQ(cfgtool::writeSettings(t.prog(), WholeFiles::school()), QString()); },
     [](WholeFiles& t) {
         // Ecrit_Langue_Cfg writes the file the global names, so it is set to this test's settings
         // record.
         globals::Chemin_Cfg = t.cfg();
         globals::Langue_Courante = -1;
         return common::Ecrit_Langue_Cfg();
     }},
    {"SettingsPasswordCleared", "prog/trvl_crp.CFG",
     [](WholeFiles& t) { ASSERT_EQ(cfgtool::writeSettings(t.prog(), WholeFiles::school()), QString()); },
     [](WholeFiles& t) {
         // clearPassword answers with a text naming the file it could not write, and an empty text
         // when it succeeded.
         const QString why = cfgtool::clearPassword(t.prog(), 1);
         EXPECT_EQ(why, "écriture impossible: " + t.cfg());
         return why.isEmpty();
     }},
    {"AlternativeSettingsRecord", "prog/PRM_klvn.CFG",
     [](WholeFiles& t) {
         cfgtool::Establishment e = WholeFiles::school();
         e.password.clear();
         ASSERT_EQ(cfgtool::writeAlternative(t.prog(), e), QString());
     },
     [](WholeFiles& t) { return common::writePrmRecord(t.prm(), 2, common::encodePrm("Lycée du Port")); }},
};

// Each instance takes its case's name.
INSTANTIATE_TEST_SUITE_P(Common, WholeFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WholeFileCase>& info) { return std::string(info.param.name); });

// A record written past the end of its file leaves zeros before it and keeps what follows it
// when it is written inside.
TEST(RecordFile, GapReadsAsZerosAndFurtherBytesAreKept)
{
    // writeRecordAt at 4 on a file that does not exist yet leaves four zero bytes before "abcd";
    // writing at 0 and then at 2 replaces only the bytes each record covers, so "wxyz" and then
    // "12" give "wx12abcd".
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Annee_Scolaire.INI");
    ASSERT_TRUE(common::writeRecordAt(file, 4, "abcd"));
    EXPECT_EQ(WholeFiles::read(file), QByteArray("\0\0\0\0abcd", 8));
    ASSERT_TRUE(common::writeRecordAt(file, 0, "wxyz"));
    EXPECT_EQ(WholeFiles::read(file), QByteArray("wxyzabcd"));
    ASSERT_TRUE(common::writeRecordAt(file, 2, "12"));
    EXPECT_EQ(WholeFiles::read(file), QByteArray("wx12abcd"));
}

}  // namespace
