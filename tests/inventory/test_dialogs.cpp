// The start-up dialogs: year checks, the school-year record, the region file; the password
// prompt and the password change.
#include "shell_fixture.h"

#include "inventory/shell/password_windows.h"
#include "inventory/shell/school_year.h"
#include "inventory/shell/startup_dialogs.h"
#include "support/today.h"

#include <QDate>
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file
// compares equal to empty contents.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(YearText, FourDigitsWithinRange)
{
    // Only four digits from 1990 to 2100 inclusive pass; outer blanks are accepted (" 1990 "), an
    // inner blank or any other length is refused.
    const struct { const char* text; bool ok; } cases[] = {
        {"2024", true}, {" 1990 ", true}, {"2100", true}, {"1989", false}, {"2101", false},
        {"0000", false}, {"24", false}, {"", false}, {"20 4", false}, {"12345", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::validYearText(c.text), c.ok) << c.text;
}

TEST(SchoolYear, DefaultByMonth)
{
    // The school year changes in July: 30 June 2025 gives 2024, 1 July 2025 gives 2025, and
    // January 2025 still gives 2024.
    EXPECT_EQ(shell::defaultSchoolYear(QDate(2025, 6, 30)), 2024);
    EXPECT_EQ(shell::defaultSchoolYear(QDate(2025, 7, 1)), 2025);
    EXPECT_EQ(shell::defaultSchoolYear(QDate(2025, 1, 1)), 2024);
}

class Dialogs : public ShellTest {};

TEST_F(Dialogs, SchoolYearWrittenInPlaceAndRefusals)
{
    // A longer file keeps its further bytes.
    {
        QFile f(path("Annee_Scolaire.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Six bytes are written first so the check below can show that saving rewrites only the
        // first four and keeps the rest.
        f.write(QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    }
    globals::Annee_Debut = 2020;
    shell::A_S dialog;
    EXPECT_EQ(dialog.box()->text(), "2020");
    // The second year is the box value plus one with a leading blank; an empty box counts as 0,
    // which gives " 1".
    EXPECT_EQ(dialog.secondYear()->text(), " 2021");
    dialog.box()->setText("");
    EXPECT_EQ(dialog.secondYear()->text(), " 1");
    // Each refused text shows the same information message and leaves Annee_Debut unchanged.
    for (const char* wrong : {"24", "0000", "1989"}) {
        messages->clear();
        dialog.box()->setText(wrong);
        dialog.validate();
        EXPECT_EQ(messages->last().text, "Saisie incorrecte");
        EXPECT_EQ(messages->last().title, "EL TARVEL");
        EXPECT_EQ(messages->last().icon, ui::Icon::Information);
    }
    EXPECT_EQ(globals::Annee_Debut, 2020);
    dialog.box()->setText("2024");
    dialog.validate();
    EXPECT_EQ(globals::Annee_Scolaire, 2024);
    // 2024 is 0x07E8, stored as four little-endian bytes E8 07 00 00; the trailing 05 06 stay as
    // they were.
    EXPECT_EQ(contents(path("Annee_Scolaire.INI")), QByteArray("\xE8\x07\x00\x00\x05\x06", 6));
}

TEST_F(Dialogs, InitialYearRefusesOutsideTheRangeAndWritesTheRow)
{
    globals::Espace_Travail = db::Workspace::local();
    db::Database d = globals::Espace_Travail.createDatabase(path("invent.mdb"));
    schema::createCurrentLayout(d);
    globals::Base_Principale = d;
    globals::Rs_ParaPerm = d.openRecordset("select * from ParaPerm");

    const testsupport::Today today;
    shell::A_Perm dialog;
    // The box opens on the current year as four digits.
    EXPECT_TRUE(today.writtenAs(dialog.box()->text(), "yyyy"));
    dialog.box()->setText("0000");
    dialog.validate();
    EXPECT_EQ(messages->last().text, "Saisie incorrecte");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    // A refused year writes no ParaPerm row.
    EXPECT_TRUE(d.openRecordset("select * from ParaPerm").eof());

    ASSERT_TRUE(shell::savePermYear("2023"));
    ASSERT_TRUE(shell::savePermYear("2024"));  // edits the one row
    db::Recordset rs = d.openRecordset("select * from ParaPerm");
    // After two saves there is still one row, holding the later year, with P_Decalage at 0.
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("P_INI").toInt(), 2024);
    EXPECT_EQ(rs.field("P_Decalage").toInt(), 0);
}

TEST_F(Dialogs, RegionChosenAndSavedOnlyWhenItChanges)
{
    globals::Region_Alger = 1;
    globals::Langue_Courante = -1;
    shell::Form_R dialog;  // no region file: "Est"
    EXPECT_TRUE(dialog.option(0)->isChecked());
    EXPECT_EQ(dialog.findChild<QLabel*>("Label2")->text(), " Direction de l'éducation d'Alger Est");
    // Saving the region already in place shows no message and creates no file.
    dialog.save();
    EXPECT_EQ(messages->count(), 0);
    EXPECT_FALSE(exists("A_Region.TXT"));

    shell::Form_R again;
    again.option(1)->setChecked(true);
    again.save();
    EXPECT_EQ(globals::Region_Alger, 2);
    // The region number is written followed by CRLF; Lit_Region below reads it back into
    // Region_Alger.
    EXPECT_EQ(contents(path("A_Region.TXT")), "2\r\n");
    EXPECT_EQ(messages->last().text, "Sauvegarde effectuée avec succès");
    shell::Lit_Region();
    EXPECT_EQ(globals::Region_Alger, 2);
}

// ---- passwords

class Passwords : public ShellTest {
public:
    void SetUp() override
    {
        // Delivers a setup whose password is "Secret", then loads config records 1, 2 and 4 into
        // Bloc_Cfg, which the prompt and the change logic read.
        ShellTest::SetUp();
        Delivery d;
        d.password = "Secret";
        d.workgroup = false;
        d.templateDb = false;
        deliver(d);
        globals::Chemin_Cfg = common::settingsPath();
        for (int r : {1, 2, 4})
            globals::Bloc_Cfg[r] = common::readCfgRecord(globals::Chemin_Cfg, r);
    }
};

TEST_F(Passwords, PromptClearsThreeWrongEntriesAndEndsAtTheFourth)
{
    globals::Mode_Dialogue = 1;
    shell::Form_v2 prompt;
    EXPECT_EQ(prompt.findChild<QLabel*>("Label1")->text(), "Niveau   1");
    EXPECT_EQ(prompt.findChild<QWidget*>("SSCommand2"), nullptr);  // no cancel at start-up
    for (int i = 0; i < 3; ++i) {
        prompt.box()->setText("secret x");  // an inner blank counts
        prompt.confirm();
        // Each wrong entry empties the box so the next one starts blank.
        EXPECT_TRUE(prompt.box()->text().isEmpty());
    }
    // Accepted although case differs and outer blanks surround it: the check trims and ignores
    // case, unlike the inner blank above.
    prompt.box()->setText("  sEcReT ");
    prompt.confirm();
    EXPECT_EQ(prompt.outcome(), shell::PromptOutcome::Accepted);

    shell::Form_v2 second;
    // Four wrong entries end the prompt as Refused, set Mode_Dialogue to 8 and show no message.
    for (int i = 0; i < 4; ++i) {
        second.box()->setText("nope");
        second.confirm();
    }
    EXPECT_EQ(second.outcome(), shell::PromptOutcome::Refused);
    EXPECT_EQ(globals::Mode_Dialogue, 8);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(Passwords, ChangeChecksCurrentAndConfirmationThenWrites)
{
    globals::Langue_Courante = -1;
    shell::PasswordChangeLogic logic;
    using R = shell::PasswordChangeLogic::Result;
    EXPECT_EQ(logic.save(1, "wrong", "a", "a"), R::Refused);
    EXPECT_EQ(messages->last().text, "Contrôle négatif");
    EXPECT_EQ(logic.save(1, "secret", "a", "b"), R::Refused);
    EXPECT_EQ(messages->last().text, "Confirmation non concordante");
    // A wrong current password counts as a failure; a confirmation mismatch is refused without
    // raising the count.
    EXPECT_EQ(logic.failures(), 1);
    EXPECT_EQ(logic.save(1, "secret", "a", "c"), R::Refused);  // mismatches never close
    EXPECT_EQ(logic.failures(), 1);

    // An empty new password: no prompt at the next start.
    EXPECT_EQ(logic.save(1, " SECRET", "", ""), R::Saved);
    EXPECT_EQ(messages->last().text, "Sauvegarde effectuée avec succès");
    EXPECT_FALSE(common::passwordSet(common::readCfgRecord(globals::Chemin_Cfg, 1)));
    // Level 2, empty until now: changed by leaving the current box empty.
    EXPECT_EQ(logic.save(2, "", "Cle2", "cle2"), R::Saved);
    EXPECT_TRUE(common::Verifie_Mot_Passe(common::readCfgRecord(globals::Chemin_Cfg, 2), "CLE2"));
    EXPECT_TRUE(common::Verifie_Mot_Passe(globals::Bloc_Cfg[2], "cle2"));
}

TEST_F(Passwords, ThreeWrongCurrentPasswordsCloseTheWindow)
{
    shell::PasswordChangeLogic logic;
    using R = shell::PasswordChangeLogic::Result;
    EXPECT_EQ(logic.save(1, "a", "", ""), R::Refused);
    EXPECT_EQ(logic.save(1, "b", "", ""), R::Refused);
    // The third wrong current password returns RefusedAndClose instead of Refused.
    EXPECT_EQ(logic.save(1, "c", "", ""), R::RefusedAndClose);
}

TEST_F(Passwords, ChangeWindowSavesFromTheConfirmationBox)
{
    globals::Langue_Courante = 1;
    shell::New_MPS w;
    // With Langue_Courante at 1 the window shows its Arabic texts and its success message in
    // Arabic.
    EXPECT_EQ(w.tabs()->tabText(1), " المستوى 2  ");
    EXPECT_EQ(w.findChild<QLabel*>("Label1_4")->text(), "الكلمة  الحالية");
    w.box(1, 1)->setText("secret");
    w.box(1, 2)->setText("neuf");
    w.box(1, 3)->setText("NEUF");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return pressed in the confirmation box of level 1 saves that level, with no button pressed.
    QApplication::sendEvent(w.box(1, 3), &enter);
    EXPECT_EQ(messages->last().text, "لقد تـم التسجيل بنجاح");
    EXPECT_TRUE(common::Verifie_Mot_Passe(common::readCfgRecord(globals::Chemin_Cfg, 1), "neuf"));
}

}  // namespace
