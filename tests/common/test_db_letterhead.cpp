/*
 * Tests the letterhead writer: each test opens a writable copy of the template as the main
 * database, sets the school-name globals padded with spaces, calls Ecrit_Entete_Textes and reads
 * back ch1 to ch3 of the textes row. Langue_Courante picks the French or Arabic names, and
 * Mode_Alger with Region_Alger picks the third line. The expected values show names trimmed at
 * both ends.
 */
#include "test_db_fixture.h"

#include "common/window_designs/letterhead.h"
#include "platform/os/os.h"

#include <QFile>

using namespace globals;

namespace {

// One expected letterhead: the three globals set before the write and the three textes fields
// expected after it.
struct LetterheadCase {
    std::int16_t langue;
    std::int16_t alger;
    std::int16_t region;
    const char* ch1;
    const char* ch2;
    const char* ch3;
};

}  // namespace

class Letterhead : public InventoryFolder {
protected:
    void SetUp() override {
        InventoryFolder::SetUp();
        ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
        // Owner read and write on the copy, so that the opening and the letterhead writes can
        // change it.
        QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(common::Ouvre_Base_Invent());
        // The leading spaces and the padding to 40 or 20 check that the written text is trimmed at
        // both ends.
        Nom_Etab_F = QString("  Lycée Emir Abdelkader").leftJustified(40, ' ');
        Ligne2_Etab_F = QString("Médéa").leftJustified(20, ' ');
        Wilaya_F = QString("ORAN").leftJustified(20, ' ');
        Nom_Etab_A = QString::fromUtf8("ثانوية الأمير عبد القادر").leftJustified(40, ' ');
        Ligne2_Etab_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
        Wilaya_A = QString::fromUtf8("وهران").leftJustified(20, ' ');
    }
    // Opens textes anew on each call, so it reads what the last write stored in the first row.
    QString field(const char* name) {
        db::Recordset rs = Base_Principale.openRecordset("textes");
        return rs.text(name);
    }
};

TEST_F(Letterhead, BothLanguagesAndAlgiersMode) {
    const LetterheadCase cases[] = {
        {-1, 0, 0, "Lycée Emir Abdelkader", "Médéa", " Direction de l'Education de : ORAN"},
        {-1, 1, 1, "Lycée Emir Abdelkader", "Médéa", " Direction de l'Education d'Alger   Est "},
        {-1, 1, 2, "Lycée Emir Abdelkader", "Médéa", " Direction de l'Education d'Alger   Ouest"},
        {-1, 1, 3, "Lycée Emir Abdelkader", "Médéa", " Direction de l'Education d'Alger   Centre"},
        {1, 0, 0, "ثانوية الأمير عبد القادر", "المدية", " مـديـريـة  الـتـربـية  لـولايــة وهران"},
        {1, 1, 1, "ثانوية الأمير عبد القادر", "المدية", " مـديـريـة  الـتـربـية  لـشـرق ولايــة الـجـزائـر"},
        {1, 1, 3, "ثانوية الأمير عبد القادر", "المدية", " مـديـريـة  الـتـربـية  لـوسـط ولايــة الـجـزائـر"},
    };
    for (const LetterheadCase& c : cases) {
        Langue_Courante = c.langue;
        Mode_Alger = c.alger;
        Region_Alger = c.region;
        common::Ecrit_Entete_Textes();
        SCOPED_TRACE(std::string(c.ch3));
        EXPECT_EQ(field("ch1"), QString::fromUtf8(c.ch1));
        EXPECT_EQ(field("ch2"), QString::fromUtf8(c.ch2));
        EXPECT_EQ(field("ch3"), QString::fromUtf8(c.ch3));
    }
    // Seven writes leave one row: each write updates the row rather than adding one.
    EXPECT_EQ(count(Base_Principale, "textes"), 1);
}

TEST_F(Letterhead, OtherLanguageValueSavesTheRowUnchanged) {
    Langue_Courante = -1;
    Mode_Alger = 0;
    common::Ecrit_Entete_Textes();
    // A language value other than -1 or 1 leaves the French text of the first call in place.
    Langue_Courante = 0;
    common::Ecrit_Entete_Textes();
    EXPECT_EQ(field("ch1"), QString::fromUtf8("Lycée Emir Abdelkader"));
}

TEST_F(Letterhead, FullWidthNameIsWrittenWhole) {
    Langue_Courante = -1;
    Mode_Alger = 0;
    Nom_Etab_F = QString(40, QChar('N'));
    common::Ecrit_Entete_Textes();
    EXPECT_EQ(field("ch1"), QString(40, QChar('N')));
}

TEST_F(Letterhead, EmptyTextesGetsItsRow) {
    // The shared recordsets are reopened so that none still points at a deleted row.
    Base_Principale.execute("Delete * from textes");
    common::Reouvre_Recordsets_Principale();
    Langue_Courante = 1;
    Mode_Alger = 0;
    common::Ecrit_Entete_Textes();
    EXPECT_EQ(count(Base_Principale, "textes"), 1);
    EXPECT_EQ(field("ch2"), QString::fromUtf8("المدية"));
}

TEST_F(Letterhead, WindowsFolderAndPrinterTest) {
    EXPECT_EQ(QDir(common::Lit_Repertoire_Windows()).canonicalPath(), QDir(dir.filePath("sys")).canonicalPath());
    const QByteArray kept = qgetenv("ECOLE_PRINTERS");
    // An empty printer list gives -1 and sets Mode_Dialogue to -1; a list of two gives 0.
    qputenv("ECOLE_PRINTERS", "");  // no printer installed
    EXPECT_EQ(common::Imprimante_Presente(), -1);
    EXPECT_EQ(Mode_Dialogue, -1);
    qputenv("ECOLE_PRINTERS", "Bureau;Salle 2");
    EXPECT_EQ(common::Imprimante_Presente(), 0);
    EXPECT_EQ(Mode_Dialogue, 0);
    qputenv("ECOLE_PRINTERS", kept);
}
