// The title window's work: the title shown with its references, the modification road, the
// copies with the open loans laid over them, and the removal of one copy.
#include "test_books_fixture.h"

#include "common/texts/text_format.h"
#include "library/books/title_file.h"

#include <sqlite3.h>

using lib::SaveOutcome;
using lib::TitleFile;

// Fixture with two titles. H1 has inventory 20, three copies, Hugo as author and roman as theme,
// plus a publisher, collection, price, place and edition date, so every field the window shows has
// a stored value. C1 has one copy and serves the loans test.
class TitleFileTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        // addTitle's last two numbers come back as the inventory and copy count, so H1's three
        // copies carry inventory numbers from 20 on.
        num = addTitle(QStringLiteral("H1"), QStringLiteral("Notre-Dame de Paris"), hugo, roman, 20, 3);
        // The edition date is stored as a full date, 1 January 1998, but the window only shows its
        // year.
        exec(QStringLiteral("update livre set editeur = ?, Collection = ?, prix = 45.5, L_edition = 'Paris',"
                             " D_edition = ? where Num = ?"),
             {hachette, poche, QDate(1998, 1, 1), num});
        addTitle(QStringLiteral("C1"), QStringLiteral("La Peste"), camus, histoire, 30, 1);
    }
    // TitleFile receives the title number only through the global Texte_Temp_2, so it is set
    // before construction, and a failed load counts as a test failure.
    std::unique_ptr<TitleFile> open(qint64 title)
    {
        globals::Texte_Temp_2 = QString::number(title);
        auto t = std::make_unique<TitleFile>();
        EXPECT_TRUE(t->load());
        return t;
    }
    qint64 num = 0;
};

TEST_F(TitleFileTest, ShowsTheTitleWithItsReferences)
{
    auto t = open(num);
    const lib::TitleEntry& e = t->entry;
    // Stored numbers come back as text: inventory 20 as "20", three copies as "3".
    EXPECT_EQ(e.text1[lib::Inventaire], "20");
    EXPECT_EQ(e.text1[lib::Cote], "H1");
    EXPECT_EQ(e.text1[lib::Exemplaires], "3");
    EXPECT_EQ(e.text1[lib::DateEntree], "15/03/2024");
    EXPECT_EQ(e.text1[lib::Prix], "45.5");
    EXPECT_EQ(e.annee, "1998");
    EXPECT_EQ(e.lieu, "Paris");
    // choix holds list positions, not keys, so keyAt maps the position back to check that the
    // right name was chosen.
    EXPECT_EQ(t->lists().keyAt(lib::Auteur, e.choix[lib::Auteur]), hugo);
    EXPECT_EQ(t->lists().keyAt(lib::Editeur, e.choix[lib::Editeur]), hachette);
    EXPECT_EQ(t->lists().keyAt(lib::Theme, e.choix[lib::Theme]), roman);
    EXPECT_EQ(t->authorName(), "Hugo");
    // Filling the form from the database does not count as an edit.
    EXPECT_FALSE(t->modified());
}

TEST_F(TitleFileTest, AReferenceDeletedSinceShowsNoneAndIsClearedAtOnce)
{
    exec(QStringLiteral("delete from Auteurs where Num = ?"), {hugo});
    exec(QStringLiteral("update livre set theme = -1 where Num = ?"), {num});
    auto t = open(num);
    // Position 0 is the blank entry, used both for a deleted author and for a theme stored as -1.
    EXPECT_EQ(t->entry.choix[lib::Auteur], 0);
    EXPECT_EQ(t->entry.choix[lib::Theme], 0);
    EXPECT_EQ(t->authorName(), "");
    // The load itself already wrote -1 into the dangling Auteur column, before any save.
    EXPECT_EQ(field(QStringLiteral("select Auteur from livre where Num = ?"), {num}).toInt(), -1);
    // The repair during loading leaves the window unmodified, so closing it would not ask to save.
    EXPECT_FALSE(t->modified());
    // The entry for none is saved as none, not as the first name of the list.
    t->entry.text1[lib::Titre] = QStringLiteral("Notre-Dame");
    ASSERT_EQ(t->save(), SaveOutcome::Saved);
    EXPECT_EQ(field(QStringLiteral("select theme from livre where Num = ?"), {num}).toInt(), -1);
    // Slot 4 of the hand-back, the theme, comes back blank rather than as a name.
    EXPECT_EQ(slot(4).trimmed(), "");
}

TEST_F(TitleFileTest, ANumberThatIsNoTitleHandsBackMinusOne)
{
    globals::Texte_Temp_2 = QStringLiteral("9999");
    TitleFile t;
    EXPECT_FALSE(t.load());
    // A failed load writes "-1" into the same global the caller filled, so the caller learns the
    // number was not found.
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
}

namespace {

// One edit of the form, given as typed strings, with the save's expected outcome and its single
// message; nullptr means no message at all.
struct ModifyCase {
    const char* name;
    const char* titre;
    const char* tomes;
    const char* tome;
    const char* date;
    const char* annee;
    const char* prix;
    const char* lieu;
    SaveOutcome outcome;
    const char* message;
};

}  // namespace

TEST_F(TitleFileTest, ModificationRoad)
{
    // The blank title trims to nothing and is refused. 29/02/2023 is refused because 2023 has no
    // 29 February. A two-character year is saved but clears the edition date.
    const ModifyCase cases[] = {
        {"nothing changed", "Notre-Dame de Paris", "1", "1", "15/03/2024", "1998", "45.5", "Paris",
         SaveOutcome::Unchanged, nullptr},
        {"only blanks at the ends", "  Notre-Dame de Paris ", "1", "1", "15/03/2024", "1998", "45.5", "Paris",
         SaveOutcome::Unchanged, nullptr},
        {"title and price", "Notre-Dame", "2", "2", "01/02/2023", "2001", "", "", SaveOutcome::Saved,
         "Enregistrement effectué avec succès"},
        {"short year", "Notre-Dame", "1", "1", "15/03/2024", "98", "45.5", "Paris", SaveOutcome::Saved,
         "Enregistrement effectué avec succès"},
        {"zero volumes", "Notre-Dame", "0", "0", "15/03/2024", "1998", "45.5", "Paris", SaveOutcome::Saved,
         "Enregistrement effectué avec succès"},
        {"blank title", " ", "1", "1", "15/03/2024", "1998", "45.5", "Paris", SaveOutcome::Refused, "Saisie incomplète"},
        {"volume above volumes", "Notre-Dame", "2", "3", "15/03/2024", "1998", "45.5", "Paris", SaveOutcome::Refused,
         "Le N° du tome doit être inférieur ou égal au nombre de tomes"},
        {"impossible date", "Notre-Dame", "1", "1", "29/02/2023", "1998", "45.5", "Paris", SaveOutcome::Refused,
         "Date Incorrecte"},
    };
    // Each case reopens the title, and each saved case restores the row at the end, so every case
    // starts from the same stored values.
    for (const ModifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = open(num);
        lib::TitleEntry& e = t->entry;
        e.text1[lib::Titre] = QString::fromUtf8(c.titre);
        e.text1[lib::Tomes] = QString::fromUtf8(c.tomes);
        e.text1[lib::Tome] = QString::fromUtf8(c.tome);
        e.text1[lib::DateEntree] = QString::fromUtf8(c.date);
        e.text1[lib::Prix] = QString::fromUtf8(c.prix);
        e.annee = QString::fromUtf8(c.annee);
        e.lieu = QString::fromUtf8(c.lieu);
        // Preset to -1 so the checks below can tell whether the save handed a number back.
        globals::Texte_Temp_2 = QStringLiteral("-1");
        // Cleared so the count covers only this save's messages.
        messages->clear();
        EXPECT_EQ(t->save(), c.outcome);
        if (c.message) {
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(messages->count(), 0);
        }
        EXPECT_TRUE(globals::Base_Principale.isOpen());
        if (c.outcome != SaveOutcome::Saved) {
            // Unchanged and refused saves hand nothing back and leave the stored title alone.
            EXPECT_EQ(globals::Texte_Temp_2, "-1");
            EXPECT_EQ(field(QStringLiteral("select Titre from livre where Num = ?"), {num}).toString(),
                      "Notre-Dame de Paris");
            continue;
        }
        EXPECT_NE(globals::Texte_Temp_2, "-1");
        // A saved title hands back its own number as text, here the same num that was opened.
        EXPECT_EQ(textfmt::val(globals::Texte_Temp_2), double(num));
        EXPECT_EQ(slot(2).trimmed(), QString::fromUtf8(c.titre).trimmed());
        // The author handed back is the stored name, and slot 5 still shows three copies, since
        // saving a title never touches its copies.
        EXPECT_EQ(slot(3).trimmed(), "Hugo");
        EXPECT_EQ(slot(5).trimmed(), "3");
        db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select * from livre where Num = ?"),
                                                                  db::RecordsetType::Snapshot, {num});
        EXPECT_EQ(rs.text("Titre"), QString::fromUtf8(c.titre).trimmed());
        EXPECT_EQ(rs.field("nbre_tome").toInt(), QString::fromUtf8(c.tomes).toInt());
        EXPECT_EQ(rs.text("date_entree"), QString::fromUtf8(c.date));
        EXPECT_DOUBLE_EQ(rs.field("prix").toDouble(), QString::fromUtf8(c.prix).toDouble());
        // Only a four-character year becomes a date, so "1998" is stored and "98" leaves D_edition
        // null.
        if (QByteArray(c.annee).size() == 4)
            EXPECT_EQ(rs.field("D_edition").toDate().year(), QString::fromUtf8(c.annee).toInt());
        else
            EXPECT_TRUE(rs.field("D_edition").isNull());
        EXPECT_EQ(rs.text("L_edition"), "Paris");  // a blank place leaves the stored one
        rs.close();
        // L_edition is not reset because no case can change it. The other columns go back to the
        // values SetUp gave them.
        exec(QStringLiteral("update livre set Titre = 'Notre-Dame de Paris', nbre_tome = 1, tome = 1, prix = 45.5,"
                             " date_entree = ?, D_edition = ? where Num = ?"),
             {QDate(2024, 3, 15), QDate(1998, 1, 1), num});
    }
}

TEST_F(TitleFileTest, ATitleGoneMeanwhileIsNotSavedAndTheDatabaseStaysOpen)
{
    auto t = open(num);
    t->entry.text1[lib::Titre] = QStringLiteral("Autre");
    // The row is deleted after the load, so the save finds nothing to update.
    exec(QStringLiteral("delete from livre where Num = ?"), {num});
    EXPECT_EQ(t->save(), SaveOutcome::Failed);
    EXPECT_EQ(messages->last().text, "Enregistrement avorté");
    EXPECT_EQ(messages->last().title, "EL SORVANE");
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    // The temporary database is not left open after the aborted save.
    EXPECT_FALSE(globals::Base_Temp.isOpen());
}

TEST_F(TitleFileTest, AnEngineErrorRollsBackAndReopens)
{
    // The library database is closed while a raw SQLite handle adds the trigger, then reopened, so
    // the program's connection works on a schema that includes it.
    lib::Ferme_Base_Biblio();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(base().toUtf8().constData(), &raw), SQLITE_OK);
    // The trigger aborts only updates that set Titre to 'Refus', so the fixture's other writes
    // still pass.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER refuse_titre BEFORE UPDATE ON livre WHEN NEW.Titre = 'Refus' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_TRUE(lib::Ouvre_Base_Biblio());
    auto t = open(num);
    t->entry.text1[lib::Titre] = QStringLiteral("Refus");
    EXPECT_EQ(t->save(), SaveOutcome::Failed);
    // The engine's error is reported with a text starting "Erreur n°" followed by two spaces,
    // under the title "ATTENTION".
    EXPECT_TRUE(messages->last().text.startsWith("Erreur n°  "));
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    // No transaction is left open, and the stored title is unchanged, so the update was rolled
    // back.
    EXPECT_FALSE(globals::Espace_Travail.inTransaction());
    EXPECT_EQ(field(QStringLiteral("select Titre from livre where Num = ?"), {num}).toString(), "Notre-Dame de Paris");
}

TEST_F(TitleFileTest, OpenLoansLieOverTheFirstCopies)
{
    addSubscriber(QStringLiteral("E12"), QStringLiteral("Benali"), QStringLiteral("Amine"));
    addSubscriber(QStringLiteral("E13"), QStringLiteral("O'Hara"), QVariant());
    // The later loan is added first, so the row order below comes from the loan date and not from
    // the order of insertion.
    addLoan(QStringLiteral("E13"), QStringLiteral("H1"), QDate(2024, 5, 2));
    addLoan(QStringLiteral("E12"), QStringLiteral("H1"), QDate(2024, 4, 1));
    // The returned loan is not open and takes no copy row.
    addLoan(QStringLiteral("E12"), QStringLiteral("H1"), QDate(2024, 1, 1), true);  // returned
    // This loan is on the other title and uses a card no subscriber holds; it must not appear
    // among H1's rows.
    addLoan(QStringLiteral("X'9"), QStringLiteral("C1"), QDate(2024, 4, 1));

    auto t = open(num);
    const auto& rows = t->copies();
    // One row per copy: three copies, with the two open loans on the first two.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ordre, "1");
    EXPECT_EQ(rows[0].inscri, "20");
    EXPECT_EQ(rows[0].datePret, "01/04/2024");  // the earlier loan first
    // The name is the surname, two spaces, then the first name.
    EXPECT_EQ(rows[0].nom, "Benali  Amine");
    EXPECT_EQ(rows[1].carte, "E13");
    // A null first name gives the surname alone, with no trailing spaces.
    EXPECT_EQ(rows[1].nom, "O'Hara");
    EXPECT_EQ(rows[2].datePret, "");
    // Copies out on loan cannot be removed; only the third, free copy can.
    EXPECT_FALSE(t->removable(0));
    EXPECT_FALSE(t->removable(1));
    EXPECT_TRUE(t->removable(2));

    // A card that no subscriber holds (a quote in it too).
    globals::Texte_Temp_2 = QString::number(lastNum(QStringLiteral("livre")));
    TitleFile peste;
    ASSERT_TRUE(peste.load());
    ASSERT_EQ(peste.copies().size(), 1u);
    EXPECT_EQ(peste.copies()[0].nom, "? ? ? ?");
    EXPECT_FALSE(peste.removable(0));  // a single copy row
}

TEST_F(TitleFileTest, RemovingACopyWritesTheNewCountAndHandsItBack)
{
    {
        auto t = open(num);
        // The interceptor answers No to the confirmation, so nothing is removed and the count
        // stays at three.
        ui::MessageInterceptor no({ui::Answer::No});
        EXPECT_EQ(t->removeCopy(2), TitleFile::Removal::Cancelled);
        EXPECT_EQ(no.last().text, "Confirmer suppression de cet exemplaire");
        EXPECT_EQ(no.last().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(count(QStringLiteral("inscri where cote = 'H1'")), 3);
    }
    auto t = open(num);
    // The typed title must not be saved by the removal, which writes only the copy count.
    t->entry.text1[lib::Titre] = QStringLiteral("typed but not saved");
    ui::MessageInterceptor yes({ui::Answer::Yes});
    // Preset to -1 so the check below can tell whether the removal handed a number back.
    globals::Texte_Temp_2 = QStringLiteral("-1");
    EXPECT_EQ(t->removeCopy(2), TitleFile::Removal::Removed);
    EXPECT_EQ(yes.last().text, "Exemplaire supprimée");
    EXPECT_EQ(count(QStringLiteral("inscri where cote = 'H1'")), 2);
    // Index 2 is the third copy, inventory 20 + 2 = 22, and that is the row that goes.
    EXPECT_EQ(count(QStringLiteral("inscri where n_inscri = 22")), 0);
    // The stored copy count drops from 3 to 2.
    EXPECT_EQ(field(QStringLiteral("select nbre_exemple from livre where Num = ?"), {num}).toInt(), 2);
    EXPECT_EQ(field(QStringLiteral("select Titre from livre where Num = ?"), {num}).toString(), "Notre-Dame de Paris");
    EXPECT_NE(globals::Texte_Temp_2, "-1");
    // The hand-back carries the stored title, not the typed one, along with the new count of 2.
    EXPECT_EQ(slot(2).trimmed(), "Notre-Dame de Paris");
    EXPECT_EQ(slot(5).trimmed(), "2");
}

TEST_F(TitleFileTest, TheLastCopyStays)
{
    // Only the stored count is set to 1, while three copy rows remain; the refusal follows that
    // count.
    exec(QStringLiteral("update livre set nbre_exemple = 1 where Num = ?"), {num});
    auto t = open(num);
    EXPECT_EQ(t->removeCopy(1), TitleFile::Removal::Refused);
    EXPECT_EQ(messages->last().text, "Dernier exemplaire ");
    EXPECT_EQ(count(QStringLiteral("inscri where cote = 'H1'")), 3);
}
