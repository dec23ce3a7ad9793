// Date checks, date and number key filters, reversed dates, the cut to two decimals.
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "platform/os/os.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace common;

namespace {

// Expected outcome of Controle_Date for one text: result is 0 when the date is accepted and 1 when
// rejected, and beeps is how many beeps that one call sounds.
struct DateCase {
    const char* text;
    int result;
    int beeps;
};

class ControleDate : public ::testing::TestWithParam<DateCase> {};

// A case's name from its text, in words: "12/05/2024" gives "D12Slash05Slash2024".
std::string dateCaseName(const char* text)
{
    std::string name = "D";
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '/': name += "Slash"; break;
        case '-': name += "Dash"; break;
        case ' ': name += "Blank"; break;
        default: name += *p;
        }
    }
    // Only the separators '/', '-' and ' ' are spelled out, so case names stay letters and digits;
    // an empty text would otherwise give a bare "D", so it is named "Empty".
    return *text ? name : "Empty";
}

TEST_P(ControleDate, ResultAndBeeps)
{
    const DateCase c = GetParam();
    // The beep counter keeps counting across calls, so each check takes the difference around the
    // single call under test.
    const int before = os::beepCount();
    EXPECT_EQ(Controle_Date(QString::fromUtf8(c.text)), c.result) << c.text;
    EXPECT_EQ(os::beepCount() - before, c.beeps) << c.text;
}

// The last argument names each instance from its text, so a failure report shows which date broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControleDate,
    ::testing::Values(
        // The classic rules, one beep each.
        DateCase{"12/05/2024", 0, 0}, DateCase{"29/02/2024", 0, 0}, DateCase{"29/02/2023", 1, 1},
        DateCase{"29/02/1900", 0, 0}, DateCase{"31/04/2024", 1, 1}, DateCase{"32/01/2024", 1, 2},
        DateCase{"01/13/2024", 1, 1}, DateCase{"", 1, 3}, DateCase{"1/1/2024", 1, 2},
        DateCase{"30/02/2024", 1, 1}, DateCase{"31/12/2100", 0, 0},
        // The form: one beep, and only when the classic rules held.
        DateCase{"01/01/1899", 1, 1}, DateCase{"01/01/2101", 1, 1}, DateCase{"01-01-2024", 1, 1},
        DateCase{"01/01/2024x", 1, 1}, DateCase{"1 /01/2024", 1, 1}, DateCase{"29/02/1e99", 1, 1},
        DateCase{"01/01/1e99", 1, 1}, DateCase{"01/01/20 4", 1, 1},
        // A classic failure sounds no extra beep for the form.
        DateCase{"32/01/20x4", 1, 2}),
    [](const auto& info) { return dateCaseName(info.param.text); });

// Masque_Date both returns the text and rewrites its argument; the blank-padded case shows the
// surrounding blanks are kept and a slash is still added at the end.
TEST(MasqueDate, AppendsSlashAfterDayAndMonth)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"12", "12/"}, {"12/05", "12/05/"}, {"12/0", "12/0"}, {"", ""}, {" 12 ", " 12 /"}};
    for (const auto& c : cases) {
        QString t = QString::fromLatin1(c.in);
        EXPECT_EQ(Masque_Date(t), QLatin1String(c.out));
        EXPECT_EQ(t, QLatin1String(c.out)) << "the argument changes too";
    }
}

// Each case gives the text already typed, so the filter is checked at each caret position: at
// position 0 only '0'–'3' pass, at 3 only '0' or '1', Enter is refused and backspace passes, and
// some positions let anything through.
TEST(FiltreToucheDate, ByLengthOfText)
{
    const struct {
        const char* text;
        int key;
        int out;
        int beeps;
    } cases[] = {{"", '4', 0, 1},      {"", '3', '3', 0},      {"", 13, 0, 1},       {"", 8, 8, 0},
                 {"1", 'a', 0, 1},     {"1", '9', '9', 0},     {"12", 'x', 'x', 0},  {"12/", '2', 0, 1},
                 {"12/", '1', '1', 0}, {"12/0", '7', '7', 0},  {"12/05", 'a', 'a', 0},
                 {"12/05/2", 'z', 'z', 0}};
    for (const auto& c : cases) {
        int key = c.key;
        const int before = os::beepCount();
        // A refused key comes back as 0, is also written to the key argument, and sounds one beep.
        EXPECT_EQ(Filtre_Touche_Date(QString::fromLatin1(c.text), key), c.out) << c.text << " " << c.key;
        EXPECT_EQ(key, c.out);
        EXPECT_EQ(os::beepCount() - before, c.beeps) << c.text << " " << c.key;
    }
}

// Only ASCII digits, space, backspace (8) and Enter (13) pass; the Arabic-Indic digit U+0661 shows
// that other Unicode digits are refused.
TEST(FiltreChiffres, DigitsAndControlCodesPass)
{
    const struct {
        int key, out;
    } cases[] = {{'5', '5'}, {'0', '0'}, {' ', ' '}, {8, 8}, {13, 13}, {'.', 0}, {'-', 0}, {'a', 0}, {0x0661, 0}};
    for (const auto& c : cases) {
        int key = c.key;
        EXPECT_EQ(Filtre_Chiffres(key), c.out) << c.key;
        EXPECT_EQ(key, c.out);
    }
}

// Types keys into a box the way its KeyPress handler does, the caret at the end.
QString typeDecimal(QString box, const QString& keys)
{
    // The key is read back after the filter, since Filtre_Decimal may replace it (a comma becomes
    // a point); a returned 0 drops the character.
    for (QChar ch : keys) {
        int key = ch.unicode();
        if (Filtre_Decimal(box, key, box.size()) != 0)
            box += QChar(key);
    }
    return box;
}

TEST(FiltreDecimal, CommaPointMinusAndSpace)
{
    EXPECT_EQ(typeDecimal("", "1,5"), "1.5");
    // Only the first separator is kept: the second comma and the point are dropped, so "1,5,2.3"
    // types as "1.523".
    EXPECT_EQ(typeDecimal("", "1,5,2.3"), "1.523");
    EXPECT_EQ(typeDecimal("", "-12.5"), "-12.5");
    EXPECT_EQ(typeDecimal("", "1-2"), "12") << "a minus sign only at the start";
    EXPECT_EQ(typeDecimal("", "--3"), "-3") << "one minus sign";
    EXPECT_EQ(typeDecimal("", "1 a2"), "12");

    // Each call resets the key, because the filter writes its answer into it.
    int key = '-';
    EXPECT_EQ(Filtre_Decimal("12", key, 0), '-') << "caret at the start of a box without a sign";
    key = '-';
    EXPECT_EQ(Filtre_Decimal("-12", key, 0), 0);
    key = 13;
    EXPECT_EQ(Filtre_Decimal("12", key, 2), 13);
    key = 8;
    EXPECT_EQ(Filtre_Decimal("12", key, 2), 8);
}

// Surrounding blanks are ignored, only the first three slash groups are kept and reversed, missing
// groups come out empty, and a blank or empty text gives the placeholder "..../.../...".
TEST(InverseDate, GroupsReversed)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"25/12/2024", "2024/12/25"}, {"   ", "..../.../..."}, {"", "..../.../..."},
                 {"2024", "//2024"}, {"25//2024", "2024//25"}, {"1/2/3/4", "3/2/1"},
                 {" 05/01/2023 ", "2023/01/05"}};
    for (const auto& c : cases)
        EXPECT_EQ(Inverse_Date(QString::fromLatin1(c.in)), QLatin1String(c.out)) << c.in;
}

TEST(Tronque2Decimales, TowardsMinusInfinityWithoutBinaryError)
{
    const struct {
        double in, out;
    } cases[] = {{1.239, 1.23}, {-1.231, -1.24}, {0.29, 0.29}, {1234.567, 1234.56},
                 {0.1 + 0.2, 0.3}, {-2.0, -2.0}, {0.0, 0.0}, {-0.001, -0.01}, {19.99, 19.99}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Tronque_2_Decimales(c.in), c.out) << c.in;
}

// Months are indexed 1 to 12 in both tables, each name left-justified to exactly 20 characters.
TEST(InitNomsMois, TwelveNamesOfTwentyCharacters)
{
    Init_Noms_Mois();
    EXPECT_EQ(globals::Mois_F[1], QString("Janvier").leftJustified(20));
    EXPECT_EQ(globals::Mois_F[8], QString::fromUtf8("Août").leftJustified(20));
    EXPECT_EQ(globals::Mois_A[12], QString::fromUtf8("ديـسـمـبر").leftJustified(20));
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(globals::Mois_F[m].size(), 20);
        EXPECT_EQ(globals::Mois_A[m].size(), 20);
    }
}

TEST(FichierExiste, FilesAndFolders)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Sub");
    QFile f(dir.filePath("invent.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The file was created as "invent.MDB" but is looked up with a backslash and lower case, so
    // both are accepted.
    EXPECT_TRUE(Fichier_Existe(dir.path() + "\\invent.mdb", 0));
    EXPECT_FALSE(Fichier_Existe(dir.path() + "\\absent.mdb", 0));
    // With 0 a folder does not count; with 16 the same folder does.
    EXPECT_FALSE(Fichier_Existe(dir.path() + "\\Sub", 0));
    EXPECT_TRUE(Fichier_Existe(dir.path() + "\\Sub", 16));
}

}  // namespace
