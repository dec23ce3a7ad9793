// The hand-over file SVN_1793.INI: its exact bytes as the tool writes them, and the reading
// into the globals with its corrections (language, school year out of range, region).
#include "common/state/globals.h"
#include "library/shell/handover.h"
#include "platform/ui/message.h"
#include "support/today.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tool, built before these tests (tests/library/CMakeLists.txt).
QString handoverTool()
{
    // HANDOVER_TOOL is a compile-time string, so the path is known without searching;
    // writeWithTool checks that the file exists before it runs it.
    return QStringLiteral(HANDOVER_TOOL);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that is absent or cannot be read yields an empty array, so comparing it with the
    // expected bytes fails with a readable difference instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class HandOverFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The test writes SVN_1793.INI into the temporary directory and reads it back through
        // ECOLE_SYSTEM_DIR, so each test works on its own file.
        qputenv("ECOLE_SYSTEM_DIR", dir_.path().toUtf8());
        // The globals the read fills are reset, so a value left by an earlier test cannot make an
        // expectation pass.
        globals::Repertoire_Windows.clear();
        globals::Region_Alger = 0;
        globals::Annee_Scolaire = 0;
        globals::Langue_Courante = 0;
        for (QString* s : {&globals::Nom_Etab_F, &globals::Ligne2_Etab_F, &globals::Wilaya_F,
                           &globals::Nom_Etab_A, &globals::Ligne2_Etab_A, &globals::Wilaya_A})
            s->clear();
    }
    QString file() const { return dir_.path() + QStringLiteral("/SVN_1793.INI"); }
    void writeRaw(const QByteArray& bytes)
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Writes the file with the tool, which must be there: the test is about its bytes.
    void writeWithTool(const QStringList& args)
    {
        const QString tool = handoverTool();
        ASSERT_TRUE(QFileInfo::exists(tool)) << tool.toStdString();
        QProcess p;
        // --out names the directory the tool writes into, and the remaining arguments carry the
        // values.
        p.start(tool, QStringList{QStringLiteral("--out"), dir_.path()} + args);
        // A hung tool fails the test after testsupport::kHangCeilingMs instead of blocking the
        // run.
        ASSERT_TRUE(p.waitForFinished(testsupport::kHangCeilingMs));
        // A non-zero exit prints the tool's standard error along with the failure.
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }

    QTemporaryDir dir_;
};

TEST_F(HandOverFile, FrenchIdentityExactBytesAndReadBack)
{
    // The same values given to the library's encoder must give the very bytes the tool wrote, so
    // the tool and lib::encodeHandOver are held to one format.
    lib::HandOver h;
    h.region = 2;
    h.nomEtabF = QStringLiteral("Lycée des Oliviers");
    h.ligne2EtabF = QStringLiteral("Route de la Gare");
    h.wilayaF = QStringLiteral(" alger ");
    h.anneeScolaire = 2025;
    h.langue = -1;
    // The language "fr" is written as -1, and the wilaya keeps its blanks at both ends.
    writeWithTool({"--region", "2", "--name", "Lycée des Oliviers", "--line2", "Route de la Gare",
                   "--wilaya", " alger ", "--year", "2025", "--language", "fr"});
    const QByteArray expected("2\r\n"
                              "\"Lyc\xE9"
                              "e des Oliviers                      \"\r\n"
                              "\"Route de la Gare    \"\r\n"
                              "\" alger              \"\r\n"
                              "\"                                        \"\r\n"
                              "\"                    \"\r\n"
                              "\"                    \"\r\n"
                              "2025\r\n"
                              "-1\r\n");
    EXPECT_EQ(readAll(file()), expected);
    EXPECT_EQ(lib::encodeHandOver(h), expected);

    // The interceptor counts the messages the read would show, and a well-formed file must raise
    // none.
    ui::MessageInterceptor messages;
    EXPECT_TRUE(lib::Lit_Fichier_Initialisation());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(globals::Region_Alger, 2);
    // The globals keep the padded widths of the file, so the name compares against its
    // 40-character left-justified form.
    EXPECT_EQ(globals::Nom_Etab_F, QStringLiteral("Lycée des Oliviers").leftJustified(40));
    EXPECT_EQ(globals::Ligne2_Etab_F, QStringLiteral("Route de la Gare    "));
    EXPECT_EQ(globals::Wilaya_F, QStringLiteral(" alger              "));  // kept as given
    EXPECT_EQ(globals::Nom_Etab_A, QString(40, u' '));
    EXPECT_EQ(globals::Annee_Scolaire, 2025);
    EXPECT_EQ(globals::Langue_Courante, -1);
    // Mode_Alger is not a line of the file but follows from the region: region 2 gives 1 here, and
    // region 1 gives 0 in the Arabic test.
    EXPECT_EQ(globals::Mode_Alger, 1);
}

TEST_F(HandOverFile, ArabicIdentityExactBytesAndReadBack)
{
    lib::HandOver h;
    h.region = 1;
    h.nomEtabF = QStringLiteral("Lycee des Oliviers");
    h.wilayaF = QStringLiteral("BLIDA");
    h.nomEtabA = QStringLiteral("ثانوية الزيتون");
    h.ligne2EtabA = QStringLiteral("طريق المحطة");
    h.wilayaA = QStringLiteral("البليدة");
    h.anneeScolaire = 2024;
    // The language "ar" is written as 1.
    h.langue = 1;
    writeWithTool({"--region", "1", "--name", "Lycee des Oliviers", "--wilaya", "BLIDA",
                   "--a-name", "ثانوية الزيتون", "--a-line2", "طريق المحطة", "--a-wilaya",
                   "البليدة", "--year", "2024", "--language", "ar"});
    const QByteArray expected(
        "1\r\n"
        "\"Lycee des Oliviers                      \"\r\n"
        "\"                    \"\r\n"
        "\"BLIDA               \"\r\n"
        "\"\xCB\xC7\xE4\xE6\xED\xC9 \xC7\xE1\xD2\xED\xCA\xE6\xE4                          \"\r\n"
        "\"\xD8\xD1\xED\xDE \xC7\xE1\xE3\xCD\xD8\xC9         \"\r\n"
        "\"\xC7\xE1\xC8\xE1\xED\xCF\xC9             \"\r\n"
        "2024\r\n"
        "1\r\n");
    EXPECT_EQ(readAll(file()), expected);

    ui::MessageInterceptor messages;
    EXPECT_TRUE(lib::Lit_Fichier_Initialisation());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(globals::Nom_Etab_A, QStringLiteral("ثانوية الزيتون").leftJustified(40));
    EXPECT_EQ(globals::Ligne2_Etab_A, QStringLiteral("طريق المحطة").leftJustified(20));
    EXPECT_EQ(globals::Wilaya_A, QStringLiteral("البليدة").leftJustified(20));
    EXPECT_EQ(globals::Langue_Courante, 1);
    EXPECT_EQ(globals::Mode_Alger, 0);
}

// Each case is one file with edge or unusable values, the region, year and language expected in
// the globals after the read, and whether the year message is shown; a year of 0 means the default
// school year.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    int16_t region, year, language;
    bool yearMessage;
};

class HandOverRead : public HandOverFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(HandOverRead, CorrectsWhatCannotBeUsed)
{
    const ReadCase c = GetParam();
    // Raw bytes bypass the tool, so the test can read values the tool would never write.
    writeRaw(c.bytes);
    ui::MessageInterceptor messages;
    // Taken before the read; onEitherDay lets the default year match either of the days this
    // helper covers.
    const testsupport::Today today;
    EXPECT_TRUE(lib::Lit_Fichier_Initialisation());
    EXPECT_EQ(globals::Region_Alger, c.region);
    if (c.year)
        EXPECT_EQ(globals::Annee_Scolaire, c.year);
    else
        EXPECT_TRUE(today.onEitherDay([](const QDate& d) { return globals::Annee_Scolaire == lib::defaultSchoolYear(d); }));
    EXPECT_EQ(globals::Langue_Courante, c.language);
    // Only an out-of-range year raises a message; ASSERT stops the test before messages.last() is
    // used when no message was shown.
    ASSERT_EQ(messages.count(), c.yearMessage ? 1 : 0);
    if (c.yearMessage) {
        const int16_t y = globals::Annee_Scolaire;
        // The message names the school year used instead as year/year+1, for example 2024/2025 for
        // a default of 2024.
        EXPECT_TRUE(messages.last().text.contains(QString::number(y) + QLatin1Char('/') +
                                                  QString::number(y + 1)));
        EXPECT_EQ(messages.last().title, QStringLiteral("EL SORVANE"));
    }
}

// Builds a nine-line CRLF file with one-letter quoted fields, which shows that the read does not
// need the fields padded to their widths.
QByteArray nine(const char* region, const char* year, const char* language)
{
    return QByteArray(region) + "\r\n\"A\"\r\n\"B\"\r\n\"C\"\r\n\"D\"\r\n\"E\"\r\n\"F\"\r\n" + year +
           "\r\n" + language + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverRead,
    ::testing::Values(
        ReadCase{"YearLowEdge", nine("1", "1990", "-1"), 1, 1990, -1, false},
        ReadCase{"YearHighEdge", nine("3", "2100", "1"), 3, 2100, 1, false},
        ReadCase{"YearTooLow", nine("1", "1989", "-1"), 1, 0, -1, true},
        ReadCase{"YearTooHigh", nine("1", "2101", "-1"), 1, 0, -1, true},
        ReadCase{"LanguageFive", nine("1", "2024", "5"), 1, 2024, 1, false},
        ReadCase{"RegionKept", nine("7", "2024", "-1"), 7, 2024, -1, false},
        ReadCase{"LineFeedsOnly", QByteArray("2\n\"A\"\n\"B\"\n\"C\"\n\"D\"\n\"E\"\n\"F\"\n2023\n-1\n"),
                 2, 2023, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandOverRules, DefaultSchoolYearAndRegionShown)
{
    // The school year turns on 1 July: 2025-01-01 and 2025-06-30 give 2024, and 2025-07-01 gives
    // 2025.
    EXPECT_EQ(lib::defaultSchoolYear(QDate(2025, 1, 1)), 2024);
    EXPECT_EQ(lib::defaultSchoolYear(QDate(2025, 6, 30)), 2024);
    EXPECT_EQ(lib::defaultSchoolYear(QDate(2025, 7, 1)), 2025);
    // regionShown keeps 3 and shows both 0 and 7 as 1.
    EXPECT_EQ(lib::regionShown(3), 3);
    EXPECT_EQ(lib::regionShown(0), 1);
    EXPECT_EQ(lib::regionShown(7), 1);
}

}  // namespace
