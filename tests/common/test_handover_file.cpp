// The hand-over file's codec: the exact bytes of the nine lines, and the reading that keeps
// what the file lacks or cannot give; the dated archive names of both programs.
#include "common/file_safety/archive_names.h"
#include "common/state/globals.h"
#include "common/base/handover_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

common::HandOver oranInFrench()
{
    return {.region = 2,
            .nomEtabF = QStringLiteral("Lycée des Oliviers"),
            .ligne2EtabF = QStringLiteral("Route de la Gare"),
            .wilayaF = QStringLiteral("ORAN"),
            .nomEtabA = QStringLiteral("ثانوية الزيتون"),
            .ligne2EtabA = QStringLiteral("حي النصر"),
            .wilayaA = QStringLiteral("وهران"),
            .anneeScolaire = 2024,
            .langue = -1};
}

TEST(HandOverCodec, NineLinesAtTheirFullWidthOneBytePerLetter)
{
    const QByteArray bytes = common::encodeHandOver(oranInFrench());
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 10);  // nine lines ended by CR LF, and nothing after
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], "2\r");
    // The French name has 18 letters and is padded with 22 blanks to its width of 40 between
    // quotes; the accented letter is a single byte, and the CR stays on each piece because only
    // '\n' was split on.
    EXPECT_EQ(lines[1], "\"Lyc\xE9" "e des Oliviers                      \"\r");
    // The wilaya ORAN: a quote, four letters, 16 blanks and a quote.
    EXPECT_EQ(lines[3], "\"ORAN                \"\r");
    // The Arabic name's line is a quote, 40 bytes, a quote and the CR, so each Arabic letter takes
    // one byte and the width is counted in letters.
    EXPECT_EQ(lines[4].size(), 1 + 40 + 1 + 1);
    EXPECT_EQ(lines[6], "\"\xE6\xE5\xD1\xC7\xE4               \"\r");  // وهران in Windows-1256
    // Numbers are written bare, without quotes or padding.
    EXPECT_EQ(lines[7], "2024\r");
    EXPECT_EQ(lines[8], "-1\r");
}

TEST(HandOverCodec, TextsAreCutToTheirWidthAndNothingIsEscaped)
{
    common::HandOver h = oranInFrench();
    // At 45 letters the name is over its width of 40, so the encoded line must hold only the first
    // 40.
    h.nomEtabF = QString(45, u'x');
    h.wilayaF = QStringLiteral("A, B");
    const QList<QByteArray> lines = common::encodeHandOver(h).split('\n');
    EXPECT_EQ(lines[1], '"' + QByteArray(40, 'x') + "\"\r");
    EXPECT_EQ(lines[3], "\"A, B                \"\r");

    // A default hand-over is enough here, since only the two text fields are compared.
    common::HandOver back;
    common::decodeHandOver(common::encodeHandOver(h), back);
    // The cut text comes back at exactly 40 letters, so the decoder keeps the full quoted width.
    EXPECT_EQ(back.nomEtabF, QString(40, u'x'));
    EXPECT_EQ(back.wilayaF, QStringLiteral("A, B").leftJustified(20));  // the comma stays inside the quotes
}

TEST(HandOverCodec, ReadsBackWhatItWritesAtFullWidth)
{
    const common::HandOver h = oranInFrench();
    common::HandOver back;
    // The numeric fields are zeroed first, so the later checks prove that the decoder wrote them
    // rather than left a default in place.
    back.region = back.anneeScolaire = back.langue = 0;
    common::decodeHandOver(common::encodeHandOver(h), back);
    EXPECT_EQ(back.region, 2);
    // Each text comes back padded with blanks to its width, 40 for the names and 20 for the other
    // texts, not trimmed to what was encoded.
    EXPECT_EQ(back.nomEtabF, h.nomEtabF.leftJustified(40));
    EXPECT_EQ(back.ligne2EtabF, h.ligne2EtabF.leftJustified(20));
    EXPECT_EQ(back.wilayaF, h.wilayaF.leftJustified(20));
    EXPECT_EQ(back.nomEtabA, h.nomEtabA.leftJustified(40));
    EXPECT_EQ(back.ligne2EtabA, h.ligne2EtabA.leftJustified(20));
    EXPECT_EQ(back.wilayaA, h.wilayaA.leftJustified(20));
    EXPECT_EQ(back.anneeScolaire, 2024);
    EXPECT_EQ(back.langue, -1);
}

// What a written file always is, and what no written file can be.
TEST(HandOverCodec, MalformedFilesAreToldFromOddValues)
{
    const QByteArray written = common::encodeHandOver(oranInFrench());
    // The written file with each CR LF turned into a bare LF must also be accepted.
    const QByteArray lineFeeds = QByteArray(written).replace("\r\n", "\n");
    const struct {
        const char* name;
        QByteArray bytes;
        bool malformed;
    } cases[] = {
        {"written", written, false},
        {"line feeds only", lineFeeds, false},
        {"odd language and year", QByteArray("1\r\n\"A\"\r\n\"B\"\r\n\"C\"\r\n\"D\"\r\n\"E\"\r\n\"F\"\r\n1500\r\n5\r\n"), false},
        {"empty", QByteArray(), true},
        {"cut after two lines", written.left(written.indexOf("\r\n", written.indexOf("\r\n") + 2) + 2), true},
        {"eighth item a word", QByteArray(written).replace("2024", "deux"), true},
        {"region past 16 bits", QByteArray(written).replace(0, 1, "70000"), true},
        {"a NUL inside a text", QByteArray(written).replace("ORAN", QByteArray("OR\0N", 4)), true},
    };
    // A non-empty text from handOverProblem marks a file as malformed; a year of 1500 or a
    // language of 5 is odd but well-formed, while a missing line, a word where a number goes, a
    // number past 16 bits or a NUL is not.
    for (const auto& c : cases)
        EXPECT_EQ(!common::handOverProblem(c.bytes).isEmpty(), c.malformed) << c.name;
}

TEST(HandOverCodec, AnItemMissingOrUnreadableLeavesItsFieldAsItWas)
{
    common::HandOver before;
    before.region = 3;
    before.nomEtabF = QStringLiteral("avant");
    before.wilayaA = QStringLiteral("قبل");
    before.anneeScolaire = 2019;
    before.langue = 1;
    struct Case {
        const char* what;
        QByteArray bytes;
        // Each case gives the three numbers and the French name expected after decoding over the
        // 'before' values.
        int16_t region, year, language;
        QString nomEtabF;
    } cases[] = {
        {"empty file", "", 3, 2019, 1, QStringLiteral("avant")},
        {"two lines", "1\r\n\"Lycee\"\r\n", 1, 2019, 1, QStringLiteral("Lycee").leftJustified(40)},
        {"numbers not numbers", "un\r\n\"A\"\r\n\"B\"\r\n\"C\"\r\n\"D\"\r\n\"E\"\r\n\"F\"\r\ndeux\r\ntrois\r\n", 3, 2019, 1,
         QStringLiteral("A").leftJustified(40)},
        {"numbers beyond 16 bits", "40000\r\n\"A\"\r\n\"B\"\r\n\"C\"\r\n\"D\"\r\n\"E\"\r\n\"F\"\r\n-40000\r\n-1\r\n", 3,
         2019, -1, QStringLiteral("A").leftJustified(40)},
        {"line feeds alone", "2\n\"A\"\n\"B\"\n\"C\"\n\"D\"\n\"E\"\n\"F\"\n2023\n-1\n", 2, 2023, -1,
         QStringLiteral("A").leftJustified(40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::HandOver h = before;
        // The decoder reads into a copy of 'before', so any field it cannot read keeps that value:
        // with "40000" as the region and "-40000" as the year, both stay at 3 and 2019, while the
        // language -1 is still taken.
        common::decodeHandOver(c.bytes, h);
        EXPECT_EQ(h.region, c.region);
        EXPECT_EQ(h.anneeScolaire, c.year);
        EXPECT_EQ(h.langue, c.language);
        EXPECT_EQ(h.nomEtabF, c.nomEtabF);
    }
    common::HandOver shortFile = before;
    // A file that stops after two lines fills the region and the French name only.
    common::decodeHandOver("1\r\n\"Lycee\"\r\n", shortFile);
    EXPECT_EQ(shortFile.wilayaA, QStringLiteral("قبل"));  // never reached: as it was
}

TEST(HandOverFile, ReplacesTheFileWholeInTheFolderGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("SVN_1793.INI"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(2000, 'z'));  // longer than the new file: nothing of it may stay
    }
    // The file is written whole in the folder given, under the name that handOverPath builds
    // there.
    ASSERT_TRUE(common::writeHandOverFile(dir.path(), oranInFrench()));
    EXPECT_EQ(common::handOverPath(dir.path()), file);
    EXPECT_EQ(common::readHandOverFile(file), common::encodeHandOver(oranInFrench()));
    // A missing file reads as empty bytes.
    EXPECT_TRUE(common::readHandOverFile(QDir(dir.path()).filePath(QStringLiteral("absent.INI"))).isEmpty());
    // Writing into a folder that does not exist reports failure.
    EXPECT_FALSE(common::writeHandOverFile(QDir(dir.path()).filePath(QStringLiteral("no/such/folder")), oranInFrench()));
}

TEST(HandOverFile, TheGlobalsGoOutAndComeBackUnchanged)
{
    const common::HandOver h = oranInFrench();
    // handOverToGlobals spreads the fields over the program's globals, and handOverFromGlobals
    // gathers them back.
    common::handOverToGlobals(h);
    EXPECT_EQ(globals::Region_Alger, 2);
    EXPECT_EQ(globals::Wilaya_A, h.wilayaA);
    EXPECT_EQ(globals::Langue_Courante, -1);
    const common::HandOver back = common::handOverFromGlobals();
    EXPECT_EQ(common::encodeHandOver(back), common::encodeHandOver(h));
    EXPECT_EQ(back.nomEtabF, h.nomEtabF);  // no padding on the way
}

TEST(ArchiveNames, DatedNamesOfBothProgramsAndTheirDates)
{
    using common::archiveNameDate;
    using common::datedArchiveName;
    // The date given as dd/MM/yyyy becomes yyyyMMdd, followed by the program's suffix.
    EXPECT_EQ(datedArchiveName(QStringLiteral("05/03/2021"), QString::fromLatin1(common::kInventoryArchiveSuffix)),
              QStringLiteral("20210305.QZV"));
    EXPECT_EQ(datedArchiveName(QStringLiteral("31/12/1999"), QString::fromLatin1(common::kLibraryArchiveSuffix)),
              QStringLiteral("19991231.SVR"));
    // archiveNameDate reads by position: characters 6-7 give the day, 4-5 the month and 0-3 the
    // year, so "abc.SVR" gives "R", "SV" and "abc.".
    EXPECT_EQ(archiveNameDate(QStringLiteral("20210305.SVR")), QStringLiteral("05/03/2021"));
    EXPECT_EQ(archiveNameDate(QStringLiteral("20210305")), QStringLiteral("05/03/2021"));
    // Taken by position, as the lists have always shown an odd name.
    EXPECT_EQ(archiveNameDate(QStringLiteral("abc.SVR")), QStringLiteral("R/SV/abc."));
}

}  // namespace
