// The language file of the system folder and the keyboard toggle.
#include "common/state/globals.h"
#include "common/base/language.h"
#include "common/texts/locale.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace common;

namespace {

class LanguageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("ECOLE_SYSTEM_DIR", dir.path().toUtf8());
        globals::Repertoire_Windows = dir.path();
    }
    void TearDown() override { globals::Repertoire_Windows.clear(); }
    QString file() const { return QDir(dir.path()).filePath("kelvan.INI"); }
    void write(const QByteArray& content)
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray read()
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(LanguageFile, ReadCases)
{
    const struct {
        const char* content;
        int language;
    } cases[] = {{"\"Arabe\"\r\n-1\r\n", -1}, {"\"Arabe\"\r\n1\r\n", 1},   {"\"Arabe\"\r\n5\r\n", 1},
                 {"\"Arabe\"\r\n0\r\n", 1},   {"\"Arabe\"\r\n\r\n", 1},     {"-1\r\n", 1},
                 {"", 1},                      {"\"Arabe\",-1\r\n", -1},     {"\"Arabe\"\nabc\n", 1}};
    for (const auto& c : cases) {
        write(c.content);
        // Seeding 7 before each read shows that the 1 comes from the read itself and was not left
        // over.
        globals::Langue_Courante = 7;
        Lit_Langue_Ini();
        EXPECT_EQ(globals::Langue_Courante, c.language) << c.content;
    }
    QFile::remove(file());
    globals::Langue_Courante = -1;
    Lit_Langue_Ini();
    EXPECT_EQ(globals::Langue_Courante, 1) << "a missing file gives Arabic";
}

TEST_F(LanguageFile, WriteAndReadBack)
{
    globals::Langue_Courante = 0;
    // Writing 0 stores 1, both in the file and in the global.
    Ecrit_Langue_Ini();
    EXPECT_EQ(globals::Langue_Courante, 1);
    EXPECT_EQ(read(), QByteArray("\"Arabe\"\r\n1\r\n"));

    globals::Langue_Courante = -1;
    Ecrit_Langue_Ini();
    EXPECT_EQ(read(), QByteArray("\"Arabe\"\r\n-1\r\n"));
    globals::Langue_Courante = 1;
    Lit_Langue_Ini();
    EXPECT_EQ(globals::Langue_Courante, -1);
}

TEST(KeyboardToggle, FlipsStateAndBeepsOnce)
{
    globals::Etat_Clavier = 1;
    for (int expected : {-1, 1, -1}) {
        const int before = os::beepCount();
        // Each toggle flips Etat_Clavier between 1 and -1 and beeps exactly once.
        Bascule_Clavier();
        EXPECT_EQ(globals::Etat_Clavier, expected);
        EXPECT_EQ(os::beepCount() - before, 1);
    }
}

TEST(Locale, DateFormatThenPointSeparator)
{
    ASSERT_TRUE(os::setDecimalSeparator(","));
    // Regle_Format_Date sets the short date to dd/MM/yyyy and also turns the comma separator into
    // a point; asking again for a point changes nothing and still succeeds.
    Regle_Format_Date();
    EXPECT_EQ(os::shortDateFormat(), "dd/MM/yyyy");
    EXPECT_EQ(os::decimalSeparator(), ".");
    EXPECT_TRUE(Regle_Separateur_Decimal(".")) << "nothing to change";
    EXPECT_EQ(os::decimalSeparator(), ".");
}

}  // namespace
