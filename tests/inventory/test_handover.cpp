// The hand-over file's exact bytes and the start of the library program.
#include "shell_fixture.h"

#include "common/texts/text_format.h"
#include "inventory/shell/handover.h"
#include "platform/os/os.h"
#include "support/wait.h"


namespace {

class HandOver : public ShellTest {
public:
    // Fills the identity globals with fixed-width texts; arabicSchool changes only the French
    // name, while the Arabic texts stay the same.
    void identity(bool arabicSchool)
    {
        using namespace globals;
        Nom_Etab_F = textfmt::fixedWidth(arabicSchool ? "CEM Ibn Khaldoun" : "Lycee des Oliviers", 40);
        Ligne2_Etab_F = textfmt::fixedWidth("Route de la Gare", 20);
        Wilaya_F = textfmt::fixedWidth("ORAN", 20);
        Nom_Etab_A = textfmt::fixedWidth("متوسطة ابن خلدون", 40);
        Ligne2_Etab_A = textfmt::fixedWidth("حي النصر", 20);
        Wilaya_A = textfmt::fixedWidth("وهران", 20);
        Region_Alger = 0;
        Annee_Scolaire = 2024;
        // The hand-over file is written into this directory.
        Repertoire_Windows = systemDir();
    }
    // Builds one text line as it must appear in the file: a quote, the bytes padded with blanks to
    // width, a quote and CRLF. "ORAN" at width 20 gives 1+4+16+1+2 = 24 bytes.
    static QByteArray line(const QByteArray& ansi, int width)
    {
        return '"' + ansi + QByteArray(width - ansi.size(), ' ') + "\"\r\n";
    }
};

TEST_F(HandOver, FrenchIdentityBytes)
{
    identity(false);
    globals::Langue_Courante = -1;
    // Region_Alger comes first, then the French lines, then the Arabic ones converted by
    // os::toAnsi, then Annee_Scolaire and Langue_Courante.
    const QByteArray expected = "0\r\n" + line("Lycee des Oliviers", 40) + line("Route de la Gare", 20) +
                                line("ORAN", 20) + line(os::toAnsi("متوسطة ابن خلدون"), 40) +
                                line(os::toAnsi("حي النصر"), 20) + line(os::toAnsi("وهران"), 20) +
                                "2024\r\n-1\r\n";
    EXPECT_EQ(shell::handOverBytes(), expected);
    // The wilaya line: a quote, four letters, 16 blanks and a quote.
    EXPECT_TRUE(expected.contains("\"ORAN                \"\r\n"));
}

TEST_F(HandOver, ArabicIdentityBytesAreOneBytePerLetter)
{
    identity(true);
    globals::Langue_Courante = 1;
    globals::Region_Alger = 2;
    const QByteArray bytes = shell::handOverBytes();
    // Splitting on LF leaves each CR in place and adds an empty part after the last line: nine
    // lines give 10 parts.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 10);  // nine lines and the end
    EXPECT_EQ(lines[0], "2\r");
    // 40 letters padded to 40 bytes shows that each Arabic letter became one byte.
    EXPECT_EQ(lines[4].size(), 40 + 3);  // quotes and CR around 40 bytes
    EXPECT_EQ(lines[4].left(6), QByteArray("\"\xE3\xCA\xE6\xD3\xD8", 6));  // "متوسط" in Windows-1256
    EXPECT_EQ(lines[6].size(), 20 + 3);
    // The last line carries Langue_Courante.
    EXPECT_EQ(lines[8], "1\r");
}

TEST_F(HandOver, MissingProgramOrTemplateRefusesAndWritesNothing)
{
    identity(false);
    // Each state is refused: neither file present, only the program, or only the template.
    for (const char* present : {"", "Sorvane", "Srvane00.mdb"}) {
        SCOPED_TRACE(present);
        // Both are removed on each pass, so only the file named for this pass exists.
        QFile::remove(path("Sorvane"));
        QFile::remove(path("Srvane00.mdb"));
        if (*present) {
            QFile f(path(present));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        messages->clear();
        EXPECT_FALSE(shell::mnu_sorvane());
        // A refusal leaves Mode_Dialogue at -1.
        EXPECT_EQ(globals::Mode_Dialogue, -1);
        EXPECT_EQ(messages->last().text, "El Sorvane absent");
        EXPECT_EQ(messages->last().title, "El Tarvel");
        EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
        EXPECT_FALSE(QFile::exists(QDir(systemDir()).filePath("SVN_1793.INI")));
    }
}

TEST_F(HandOver, WritesTheFileAndStartsTheProgramWithItsArgument)
{
    identity(false);
    globals::Langue_Courante = 1;
    // A stand-in for the library program that records its arguments.
    const QString record = dir.filePath("args.txt");
    QFile exe(path("Sorvane"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    // Written aside and renamed, the record appears whole.
    exe.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
    exe.close();
    // Without the owner's execute bit the script could not be started.
    exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An empty template file is enough, since only its presence is checked.
    QFile(path("Srvane00.mdb")).open(QIODevice::WriteOnly);

    EXPECT_TRUE(shell::mnu_sorvane());
    QFile written(QDir(systemDir()).filePath("SVN_1793.INI"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), shell::handOverBytes());
    // The program starts without being waited for, so the test polls until the record appears.
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(record); }));
    QFile args(record);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // "$*" joins all the arguments, so this shows the program received exactly one argument.
    EXPECT_EQ(args.readAll(), "VVW_9970");
}

}  // namespace
