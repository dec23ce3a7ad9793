// The hand-over between the two programs: what El_tarvel's menu entry writes, Sorvane's start-up
// reads back into the same establishment, year and language; and the hand-over tool that the
// demo and the tests use writes what El_tarvel writes.
#include "common/state/globals.h"
#include "common/base/handover_file.h"
#include "common/texts/text_format.h"
#include "inventory/shell/handover.h"
#include "library/shell/handover.h"
#include "platform/ui/message.h"
#include "support/program_folder.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Checks the hand-over file SVN_1793.INI in the system folder, which the inventory's menu entry
// writes from the globals and the library's start-up reads back into them; a separate command-line
// tool must produce the same bytes. Each Identity row drives both tests: inventoryGlobals sets the
// globals as the inventory's start-up would, written() reads the file, and shell::handOverBytes()
// gives the expected content. In the first test the globals are wiped by libraryGlobals between
// the write and the read, so every value checked afterwards can only have come from the file.
struct Identity {
    const char* name;
    int16_t region;
    const char* nomF;
    const char* ligne2F;
    const char* wilayaF;
    const char* nomA;
    const char* ligne2A;
    const char* wilayaA;
    int16_t year;
    // -1 and 1 are the numeric forms the globals hold; the tool is given the matching code in
    // toolLanguage instead.
    int16_t language;
    const char* toolLanguage;
    // Never set by inventoryGlobals; it is only compared after the library has read the file, so
    // it is what the reader derives from the hand-over.
    int16_t modeAlger;
};

// Each row's name becomes its test name through the instantiation's name generator, so names must
// be distinct identifiers.
const Identity kIdentities[] = {
    {"FrenchInOran", 2, "Lycée des Oliviers", "Route de la Gare", "ORAN", "ثانوية الزيتون", "حي النصر", "وهران",
     2024, -1, "fr", 0},
    {"ArabicInAlgiers", 3, "CEM Ibn Khaldoun", "Bab El Oued", "ALGER", "متوسطة ابن خلدون", "باب الوادي",
     "الجزائر", 2025, 1, "ar", 1},
    // The alternative settings outside Algiers mode never read the region: line 1 holds 0.
    {"RegionNeverRead", 0, "Lycee du Port", "", "BEJAIA", "ثانوية الميناء", "", "بجاية", 1999, -1, "fr", 0},
};

class HandOverAcross : public testsupport::ProgramFolderTest, public ::testing::WithParamInterface<Identity> {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // A stand-in for the library program, and its database template: the entry requires both.
        QFile exe(QDir(programDir()).filePath(QStringLiteral("Sorvane")));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\nexit 0\n");
        exe.close();
        // Owner-only read, write and execute; the script itself just exits 0.
        exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile tpl(QDir(programDir()).filePath(QStringLiteral("Srvane00.mdb")));
        // Left empty: opening it for writing is enough to create the file.
        ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
    }

    QString file() const { return QDir(systemDir()).filePath(QStringLiteral("SVN_1793.INI")); }

    // The globals as El_tarvel's start-up leaves them: fixed-width texts.
    static void inventoryGlobals(const Identity& id)
    {
        using namespace globals;
        Region_Alger = id.region;
        // Names are padded to 40 and the other lines to 20, the same widths the read-back checks
        // use, so the round trip must keep the padding.
        Nom_Etab_F = textfmt::fixedWidth(QString::fromUtf8(id.nomF), 40);
        Ligne2_Etab_F = textfmt::fixedWidth(QString::fromUtf8(id.ligne2F), 20);
        Wilaya_F = textfmt::fixedWidth(QString::fromUtf8(id.wilayaF), 20);
        Nom_Etab_A = textfmt::fixedWidth(QString::fromUtf8(id.nomA), 40);
        Ligne2_Etab_A = textfmt::fixedWidth(QString::fromUtf8(id.ligne2A), 20);
        Wilaya_A = textfmt::fixedWidth(QString::fromUtf8(id.wilayaA), 20);
        Annee_Scolaire = id.year;
        Langue_Courante = id.language;
    }
    // The globals as a freshly started library program holds them.
    static void libraryGlobals()
    {
        using namespace globals;
        // The chained assignment zeroes all four, Mode_Alger included, so no later check can pass
        // on a value left over from the write.
        Region_Alger = Annee_Scolaire = Langue_Courante = Mode_Alger = 0;
        for (QString* s : {&Nom_Etab_F, &Ligne2_Etab_F, &Wilaya_F, &Nom_Etab_A, &Ligne2_Etab_A, &Wilaya_A})
            s->clear();
    }

    QByteArray written() const
    {
        QFile f(file());
        // A missing file yields an empty array, which then fails the comparison with
        // handOverBytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_P(HandOverAcross, SorvaneReadsWhatElTarvelWrites)
{
    const Identity& id = GetParam();
    inventoryGlobals(id);
    // Points the entry at the temporary system folder, where file() looks.
    globals::Repertoire_Windows = systemDir();
    ASSERT_TRUE(shell::mnu_sorvane());
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(written(), shell::handOverBytes());

    // Clears the identity, then the library's reader must restore every field from the file alone.
    libraryGlobals();
    globals::Repertoire_Windows = systemDir();
    EXPECT_TRUE(lib::Lit_Fichier_Initialisation());
    EXPECT_EQ(messages->count(), 0);
    using namespace globals;
    EXPECT_EQ(Region_Alger, id.region);
    EXPECT_EQ(Nom_Etab_F, textfmt::fixedWidth(QString::fromUtf8(id.nomF), 40));
    EXPECT_EQ(Ligne2_Etab_F, textfmt::fixedWidth(QString::fromUtf8(id.ligne2F), 20));
    EXPECT_EQ(Wilaya_F, textfmt::fixedWidth(QString::fromUtf8(id.wilayaF), 20));
    EXPECT_EQ(Nom_Etab_A, textfmt::fixedWidth(QString::fromUtf8(id.nomA), 40));
    EXPECT_EQ(Ligne2_Etab_A, textfmt::fixedWidth(QString::fromUtf8(id.ligne2A), 20));
    EXPECT_EQ(Wilaya_A, textfmt::fixedWidth(QString::fromUtf8(id.wilayaA), 20));
    EXPECT_EQ(Annee_Scolaire, id.year);
    EXPECT_EQ(Langue_Courante, id.language);
    EXPECT_EQ(Mode_Alger, id.modeAlger);
}

TEST_P(HandOverAcross, TheToolWritesWhatElTarvelWrites)
{
    const Identity& id = GetParam();
    QProcess tool;
    // The tool gets the texts unpadded, while the expected bytes come from the padded globals set
    // afterwards.
    tool.start(QStringLiteral(HANDOVER_TOOL),
               {QStringLiteral("--out"), systemDir(), QStringLiteral("--region"), QString::number(id.region),
                QStringLiteral("--name"), QString::fromUtf8(id.nomF), QStringLiteral("--line2"),
                QString::fromUtf8(id.ligne2F), QStringLiteral("--wilaya"), QString::fromUtf8(id.wilayaF),
                QStringLiteral("--a-name"), QString::fromUtf8(id.nomA), QStringLiteral("--a-line2"),
                QString::fromUtf8(id.ligne2A), QStringLiteral("--a-wilaya"), QString::fromUtf8(id.wilayaA),
                QStringLiteral("--year"), QString::number(id.year), QStringLiteral("--language"),
                QString::fromLatin1(id.toolLanguage)});
    ASSERT_TRUE(tool.waitForFinished(testsupport::kHangCeilingMs));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();

    // The globals are set only now so that handOverBytes builds the expected content from the same
    // identity the tool was given.
    inventoryGlobals(id);
    EXPECT_EQ(written(), shell::handOverBytes());
}

INSTANTIATE_TEST_SUITE_P(Identities, HandOverAcross, ::testing::ValuesIn(kIdentities),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
