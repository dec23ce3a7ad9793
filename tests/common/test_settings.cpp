// Settings files written by the settings tool and read back at start-up: identity in both
// languages, passwords as salted hashes, the alternative file, clamped and missing records.
#include "cfgtool.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/password.h"
#include "common/base/settings.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "support/unreadable_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace common;

namespace {

// Each test uses a temporary folder with prog and sys subfolders named in the environment, empty
// settings globals, region 1, and hooks that count password prompts and program ends instead of
// asking or ending.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("prog");
        QDir(dir.path()).mkpath("sys");
        qputenv("ECOLE_PROGRAM_DIR", prog().toUtf8());
        qputenv("ECOLE_SYSTEM_DIR", dir.filePath("sys").toUtf8());
        globals::Chemin_Cfg.clear();
        globals::Bloc_Cfg = {};
        // The last test expects 1 when no region file exists, so each test starts from 1.
        globals::Region_Alger = 1;
        prompts = ends = 0;
        accept = true;
        // The prompt hook counts its calls and answers with accept; the end hook only counts.
        setPasswordPromptHook([this] {
            ++prompts;
            return accept;
        });
        setEndProgramHook([this](int) { ++ends; });
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are cleared before it is destroyed.
        setPasswordPromptHook({});
        setEndProgramHook({});
    }
    QString prog() const { return dir.filePath("prog"); }
    QString cfg() const { return QDir(prog()).filePath("trvl_crp.CFG"); }

    // "--out" and prog() are inserted after the kind: {"trvl", "--name", "x"} becomes {"trvl",
    // "--out", prog, "--name", "x"}.
    int tool(QStringList args)
    {
        args.insert(1, prog());
        args.insert(1, "--out");
        return cfgtool::run(args);
    }
    int sample(const QString& kind, const QStringList& extra = {})
    {
        return tool(QStringList{kind, "--name", QString::fromUtf8("Lycée Ibn Khaldoun"), "--line2",
                                "Bordj El Kiffan", "--wilaya", "ALGER", "--a-name",
                                QString::fromUtf8("ثانوية ابن خلدون"), "--a-line2",
                                QString::fromUtf8("برج الكيفان"), "--a-wilaya",
                                QString::fromUtf8("الجزائر")} +
                    extra);
    }

    QTemporaryDir dir;
    int prompts = 0, ends = 0;
    bool accept = true;
};

TEST_F(Settings, ToolFileReadBackInBothLanguages)
{
    ASSERT_EQ(sample("trvl", {"--language", "fr"}), 0);
    // The file holds at least 52 records of 84 bytes, 4368 bytes in all.
    EXPECT_GE(QFileInfo(cfg()).size(), 52 * 84);

    ASSERT_TRUE(Lit_Parametres());
    EXPECT_EQ(prompts, 0) << "no password set";
    // The path is kept as `os::join` of the program folder and "\\trvl_crp.CFG".
    EXPECT_EQ(globals::Chemin_Cfg, os::join(prog(), "\\trvl_crp.CFG"));
    EXPECT_EQ(globals::Nom_Etab_F, QString::fromUtf8("Lycée Ibn Khaldoun").leftJustified(40));
    EXPECT_EQ(globals::Ligne2_Etab_F, QString("Bordj El Kiffan").leftJustified(20));
    EXPECT_EQ(globals::Wilaya_F, QString("ALGER").leftJustified(20));
    EXPECT_EQ(globals::Nom_Etab_A, QString::fromUtf8("ثانوية ابن خلدون").leftJustified(40));
    EXPECT_EQ(globals::Ligne2_Etab_A, QString::fromUtf8("برج الكيفان").leftJustified(20));
    EXPECT_EQ(globals::Wilaya_A, QString::fromUtf8("الجزائر").leftJustified(20));
    // A field the tool was not given reads as 30 blanks.
    EXPECT_EQ(globals::Champ2_F, QString(30, u' '));
    EXPECT_EQ(globals::Tampon_Chaines[1], globals::Nom_Etab_F.leftJustified(40));
    EXPECT_EQ(languageFromSettings(), -1);

    ASSERT_EQ(sample("trvl", {"--language", "ar"}), 0);
    ASSERT_TRUE(Lit_Parametres());
    EXPECT_EQ(languageFromSettings(), 1);

    // The file holds no text in clear.
    QFile f(cfg());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The name written with the tool does not appear among the file's bytes.
    EXPECT_FALSE(f.readAll().contains("Khaldoun"));
}

// Each of these is refused with a nonzero exit: a double quote in a name, a wilaya longer than 20
// characters, or a password for the prm kind. No trvl file is left behind.
TEST_F(Settings, ToolRefusesQuotesAndOverlongTexts)
{
    EXPECT_NE(tool({"trvl", "--name", "Lycée \"Emir\""}), 0);
    EXPECT_NE(tool({"trvl", "--wilaya", "A wilaya name of more than twenty"}), 0);
    EXPECT_NE(tool({"prm", "--name", "x", "--password", "abc"}), 0) << "no password in PRM_klvn.CFG";
    EXPECT_FALSE(QFile::exists(cfg()));
}

TEST_F(Settings, PasswordPromptAcceptsAndRefuses)
{
    // Checks ignore case and outer blanks: " secret " matches "Secret", and "Chef" matches "
    // CHEF".
    ASSERT_EQ(sample("trvl", {"--password", " secret ", "--password2", "Chef"}), 0);
    ASSERT_TRUE(Lit_Parametres());
    // One prompt for the start-up password; acceptance leaves Mode_Dialogue at 1.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(globals::Mode_Dialogue, 1);
    EXPECT_TRUE(Verifie_Mot_Passe(globals::Bloc_Cfg[1], "Secret"));
    EXPECT_TRUE(Verifie_Mot_Passe(globals::Bloc_Cfg[2], "  CHEF"));
    EXPECT_FALSE(Verifie_Mot_Passe(globals::Bloc_Cfg[1], "Chef"));

    // A refused prompt makes Lit_Parametres fail, calls the end hook once and leaves Mode_Dialogue
    // at 8.
    accept = false;
    EXPECT_FALSE(Lit_Parametres());
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(globals::Mode_Dialogue, 8);
}

// Blanks inside a password count ("A BC" fails), and only the first 8 characters are compared:
// "abcdefghij" is matched by "ABCDEFGH" and by "abcdefghXYZ".
TEST_F(Settings, PasswordCheckTable)
{
    // Few iterations keep the table quick; the count travels in the record.
    const globals::Enreg_Cfg abc = Encode_Mot_Passe("Abc", 500);
    const globals::Enreg_Cfg none = Encode_Mot_Passe("   ", 500);
    const globals::Enreg_Cfg longOne = Encode_Mot_Passe("abcdefghij", 500);
    const struct {
        const globals::Enreg_Cfg& record;
        const char* entry;
        bool ok;
    } cases[] = {{abc, "abc", true},       {abc, "  ABC ", true},    {abc, "A BC", false},
                 {abc, "", false},         {abc, "abcd", false},     {none, "", true},
                 {none, "   ", true},      {none, "x", false},       {longOne, "ABCDEFGH", true},
                 {longOne, "abcdefghXYZ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(Verifie_Mot_Passe(c.record, c.entry), c.ok) << c.entry;

    // Element 0 is 0 for a blank password and 1 for a set one.
    EXPECT_EQ(none.e[0], 0);
    EXPECT_EQ(abc.e[0], 1);
    EXPECT_NE(Encode_Mot_Passe("Abc", 500).e, abc.e) << "a fresh salt each time";
    // Element 9 carries the low 16 bits of the iteration count; with elements 9 and 10 both zero,
    // no check succeeds.
    EXPECT_EQ(Encode_Mot_Passe("Abc").e[9], static_cast<int16_t>(kIterationsMotPasse & 0xFFFF));
    globals::Enreg_Cfg damaged = abc;
    damaged.e[9] = damaged.e[10] = 0;  // no iteration count
    EXPECT_FALSE(Verifie_Mot_Passe(damaged, "abc"));
}

TEST_F(Settings, PasswordWriteGoesToFileAndBlock)
{
    ASSERT_EQ(sample("trvl", {"--password", "old"}), 0);
    ASSERT_TRUE(Lit_Parametres());
    // The file is made read-only, so the password write has to lift that attribute first.
    ASSERT_TRUE(os::setAttributes(cfg(), os::ReadOnly));

    // The new password reaches both Bloc_Cfg and record 1 of the file.
    ASSERT_TRUE(Ecrit_Mot_Passe(globals::Chemin_Cfg, 1, "new"));
    EXPECT_TRUE(Verifie_Mot_Passe(globals::Bloc_Cfg[1], "NEW"));
    EXPECT_TRUE(Verifie_Mot_Passe(readCfgRecord(cfg(), 1), "new"));
    EXPECT_TRUE(QFileInfo(cfg()).isWritable()) << "a read-only settings file is made writable";

    // An empty password: no prompt at the next start.
    ASSERT_TRUE(Ecrit_Mot_Passe(globals::Chemin_Cfg, 1, ""));
    EXPECT_EQ(readCfgRecord(cfg(), 1).e[0], 0);
    prompts = 0;
    ASSERT_TRUE(Lit_Parametres());
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(globals::Nom_Etab_F.trimmed(), QString::fromUtf8("Lycée Ibn Khaldoun"));
}

TEST_F(Settings, AlternativeFileWins)
{
    // A trvl file with a password sits next to a prm file; Lit_Parametres reads the prm one, with
    // no prompt, an empty Chemin_Cfg and trimmed texts.
    ASSERT_EQ(sample("trvl", {"--password", "x"}), 0);
    ASSERT_EQ(tool({"prm", "--name", "  CEM El Amir  ", "--line2", "Hydra", "--wilaya", "ORAN", "--a-name",
                    QString::fromUtf8("متوسطة الأمير"), "--a-line2", "", "--a-wilaya",
                    QString::fromUtf8("وهران")}),
              0);
    ASSERT_TRUE(Lit_Parametres());
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(globals::Chemin_Cfg.isEmpty());
    EXPECT_EQ(globals::Nom_Etab_F, QString("CEM El Amir").leftJustified(40)) << "trimmed";
    EXPECT_EQ(globals::Wilaya_F, QString("ORAN").leftJustified(20));
    EXPECT_EQ(globals::Nom_Etab_A, QString::fromUtf8("متوسطة الأمير").leftJustified(40));
    EXPECT_EQ(globals::Wilaya_A, QString::fromUtf8("وهران").leftJustified(20));
    EXPECT_EQ(globals::Champ2_F, QString(30, u' '));
    EXPECT_EQ(globals::Tampon_Chaines[9].trimmed(), "") << "no password kept";
}

TEST_F(Settings, LengthsClampedAndShortFilesReadEmpty)
{
    // Identity record: element 42 far beyond 41 characters, then negative.
    globals::Enreg_Cfg r = encodeIdentity(QString(41, u'A'));
    // A length of 30000 reads as the full 41 characters, and a negative length reads as empty.
    r.e[41] = 30000;
    EXPECT_EQ(decodeIdentity(r), QString(41, u'A'));
    r.e[41] = -500;
    EXPECT_EQ(decodeIdentity(r), "");

    // In the prm record the length is element 0: 500 gives all 42 characters, -3 gives "".
    globals::Enreg_Prm p = encodePrm(QString(42, u'B'));
    p.e[0] = 500;
    EXPECT_EQ(decodePrm(p), QString(42, u'B'));
    p.e[0] = -3;
    EXPECT_EQ(decodePrm(p), "");

    // Blanks are kept; widths cut; exactly 40 characters fill the name.
    EXPECT_EQ(decodeIdentity(encodeIdentity(" lead")), " lead");
    const QString forty = QString("N").repeated(40);
    std::array<QString, 17> fields;
    fields[1] = forty;
    fields[3] = QString("L").repeated(25);
    // A name of exactly 40 characters is kept whole, and 25 characters in field 3 are cut to the
    // 20 of Ligne2_Etab_F.
    ASSERT_TRUE(writeIdentity(cfg(), fields));
    ASSERT_TRUE(Lit_Parametres());
    EXPECT_EQ(globals::Nom_Etab_F, forty);
    EXPECT_EQ(globals::Ligne2_Etab_F, QString("L").repeated(20));

    // A record past the end of the file reads as empty.
    EXPECT_EQ(readCfgRecord(cfg(), 60).e, globals::Enreg_Cfg{}.e);
}

// ---- settings that cannot be used: named, and the program does not start

struct BadSettings {
    // Each bad case names itself, spoils the file at a path, and gives text the error message must
    // contain.
    const char* name;
    std::function<void(const QString& path)> spoil;
    const char* reason;
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // The file is truncated, and every byte must be written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray randomBytes(int size)
{
    QByteArray b(size, '\0');
    QRandomGenerator random(20250316);  // the same bytes in every run
    for (char& c : b)
        c = char(random.bounded(256));
    return b;
}

// These spoil a valid file: emptied, cut to 3 records (3 × 84 = 252 bytes), random bytes of full
// size, record 1's password without its iteration count, and record 40 with an impossible length.
const BadSettings kBadSettings[] = {
    {"Emptied", [](const QString& p) { writeBytes(p, {}); }, "fichier incomplet (0 octets"},
    {"CutShort", [](const QString& p) { QFile::resize(p, 3 * 84); }, "fichier incomplet (252 octets"},
    {"RandomBytes", [](const QString& p) { writeBytes(p, randomBytes(52 * 84)); }, "endommag"},
    {"PasswordWithoutIterations",
     [](const QString& p) {
         globals::Enreg_Cfg r = readCfgRecord(p, 1);
         r.e[9] = r.e[10] = 0;
         ASSERT_TRUE(writeCfgRecord(p, 1, r));
     },
     "mot de passe de niveau 1 endommagé"},
    {"IdentityNoise",
     [](const QString& p) {
         globals::Enreg_Cfg r = readCfgRecord(p, 40);
         r.e[41] = 5;  // a length that no writer gives
         ASSERT_TRUE(writeCfgRecord(p, 40, r));
     },
     "enregistrement 40"},
};

class SettingsRefused : public Settings, public ::testing::WithParamInterface<BadSettings> {};

// Each spoiled file fails the start: one critical message naming the native path and the reason,
// the end hook called once, no prompt although a password is set, and the name left blank.
TEST_P(SettingsRefused, NamesTheFileAndEndsWithoutAnyPrompt)
{
    ASSERT_EQ(sample("trvl", {"--password", "secret"}), 0);
    // The file is spoiled only after the tool has written it, so only the spoiled part is wrong.
    GetParam().spoil(cfg());
    ui::MessageInterceptor box;
    EXPECT_FALSE(Lit_Parametres());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(prompts, 0);
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.contains(QDir::toNativeSeparators(cfg()))) << box.last().text.toStdString();
    EXPECT_TRUE(box.last().text.contains(QString::fromUtf8(GetParam().reason))) << box.last().text.toStdString();
    EXPECT_EQ(box.last().icon, ui::Icon::Critical);
    EXPECT_EQ(globals::Nom_Etab_F.trimmed(), "");
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Files, SettingsRefused, ::testing::ValuesIn(kBadSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, UnreadableSettingsAreAPermissionProblem)
{
    ASSERT_EQ(sample("trvl", {"--password", "secret"}), 0);
    ui::MessageInterceptor box;
    {
        // The file stays unreadable only within this scope; the message is checked after access is
        // back.
        testsupport::UnreadableFile unreadable(cfg());
        ASSERT_TRUE(unreadable.holds());
        EXPECT_FALSE(Lit_Parametres());
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(prompts, 0);
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("trvl_crp.CFG")));
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("accès refusé"))) << box.last().text.toStdString();
}

TEST_F(Settings, DamagedAlternativeFileIsRefusedToo)
{
    ASSERT_EQ(tool({"prm", "--name", "CEM El Amir", "--wilaya", "ORAN"}), 0);
    // The prm file is overwritten with random bytes after the tool has written it.
    writeBytes(QDir(prog()).filePath("PRM_klvn.CFG"), randomBytes(11 * 86));
    ui::MessageInterceptor box;
    EXPECT_FALSE(Lit_Parametres());
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("PRM_klvn.CFG")));
}

// With a start-up password set and no prompt to ask it, nobody gets in.
TEST_F(Settings, NoPromptInstalledLetsNobodyIn)
{
    // With a password set and no prompt hook installed, the start fails exactly as after a refused
    // prompt.
    ASSERT_EQ(sample("trvl", {"--password", "secret"}), 0);
    setPasswordPromptHook({});
    EXPECT_FALSE(Lit_Parametres());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(globals::Mode_Dialogue, 8);
}

// ---- the forgotten password cleared by the administrator

TEST_F(Settings, ClearingOnePasswordKeepsEverythingElse)
{
    ASSERT_EQ(sample("trvl", {"--password", "un", "--password2", "deux", "--language", "fr"}), 0);
    QFile f(cfg());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // Clearing level 2 rewrites record 2 only: bytes 0 to 83 (record 1) and everything from byte
    // 168 on stay the same.
    EXPECT_EQ(cfgtool::run({"clear-password", "--out", prog(), "--level", "2"}), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    f.close();
    ASSERT_EQ(after.size(), before.size());
    // Record 2 holds no password; every other byte is as it was.
    EXPECT_EQ(readCfgRecord(cfg(), 2).e[0], 0);
    EXPECT_EQ(after.left(84), before.left(84));
    EXPECT_EQ(after.mid(2 * 84), before.mid(2 * 84));
    ASSERT_TRUE(Lit_Parametres());
    EXPECT_TRUE(Verifie_Mot_Passe(globals::Bloc_Cfg[1], "un"));
    EXPECT_TRUE(Verifie_Mot_Passe(globals::Bloc_Cfg[2], ""));
    EXPECT_EQ(languageFromSettings(), -1);
    EXPECT_EQ(globals::Nom_Etab_F.trimmed(), QString::fromUtf8("Lycée Ibn Khaldoun"));

    // Clearing is refused for level 3, for a folder with no settings file, and for an emptied
    // file, which stays at 0 bytes.
    EXPECT_NE(cfgtool::run({"clear-password", "--out", prog(), "--level", "3"}), 0);
    EXPECT_NE(cfgtool::run({"clear-password", "--out", dir.filePath("sys"), "--level", "1"}), 0) << "no file there";
    writeBytes(cfg(), {});
    EXPECT_NE(cfgtool::run({"clear-password", "--out", prog(), "--level", "1"}), 0) << "a damaged file is left alone";
    EXPECT_EQ(QFileInfo(cfg()).size(), 0);
}

TEST_F(Settings, LanguageRecordAndRegion)
{
    ASSERT_EQ(sample("trvl", {"--language", "fr"}), 0);
    globals::Enreg_Cfg r4 = readCfgRecord(cfg(), 4);
    // Element 4 of record 4 holds the language; 0 reads as Arabic. Element 7 is set so the write
    // below can show it is kept.
    r4.e[4] = 0;
    r4.e[7] = 1234;  // other elements are kept by the shut-down
    ASSERT_TRUE(writeCfgRecord(cfg(), 4, r4));

    QFile region(QDir(prog()).filePath("A_Region.TXT"));
    ASSERT_TRUE(region.open(QIODevice::WriteOnly));
    // A_Region.TXT holding 3 sets Region_Alger to 3.
    region.write("3\r\n");
    region.close();

    ASSERT_TRUE(Lit_Parametres());
    EXPECT_EQ(languageFromSettings(), 1) << "0 starts in Arabic";
    EXPECT_EQ(globals::Region_Alger, 3);

    globals::Langue_Courante = -1;
    // Ecrit_Langue_Cfg writes the current language, -1, into element 4 and keeps element 7 at
    // 1234.
    ASSERT_TRUE(Ecrit_Langue_Cfg());
    const globals::Enreg_Cfg back = readCfgRecord(cfg(), 4);
    EXPECT_EQ(back.e[4], -1);
    EXPECT_EQ(back.e[7], 1234);

    // With no region file, the region read is 1, replacing the 2 set here.
    QFile::remove(region.fileName());
    globals::Region_Alger = 2;
    ASSERT_TRUE(Lit_Parametres());
    EXPECT_EQ(globals::Region_Alger, 1);
}

}  // namespace
