// The new title with its copies: the number proposed, the saving road as a table of cases
// (copies, refused numbers, refused dates), an engine error rolled back, the entry for none
// through a save, and the list button's reselection.
#include "test_books_fixture.h"

#include "library/books/new_title.h"
#include "library/books/title_form.h"

#include <sqlite3.h>

using lib::NewTitle;
using lib::SaveOutcome;

namespace {

// Every input is given as the text typed into the window. copiesAdded is the number of inscri rows
// the save must add: 0 for a refusal, otherwise the copy count.
struct NewCase {
    const char* name;
    const char* inventaire;
    const char* cote;
    const char* tomes;
    const char* tome;
    const char* exemplaires;
    const char* date;
    const char* annee;
    const char* prix;
    const char* message;  // the refusal, or nullptr when saved
    int copiesAdded;
};

}  // namespace

class NewTitleRoad : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        // Copies 10 and 11 of one title; call number "R1".
        addTitle(QStringLiteral("R1"), QStringLiteral("Les Misérables"), hugo, roman, 10, 2);
    }
};

TEST_F(NewTitleRoad, SavingRoad)
{
    // Worked limits against the stored copies 10 and 11: "9" is free; "10" is taken; "8" with 3
    // copies needs 8, 9 and 10, and 10 is taken. "r1" clashes with R1 regardless of case. 32766
    // with 3 copies would reach 32768, past 32767. "31/04/2024" is not a real date.
    const NewCase cases[] = {
        {"three copies", "100", "A1", "1", "1", "3", "15/03/2024", "1998", "12.5", nullptr, 3},
        {"volume equal to volumes", "200", "A2", "2", "2", "1", "15/03/2024", "", "", nullptr, 1},
        {"free number before a stored one", "9", "A3", "1", "1", "1", "15/03/2024", "", "", nullptr, 1},
        {"old edition year", "300", "A4", "1", "1", "1", "15/03/2024", "1850", "", nullptr, 1},
        {"blank call number", "100", "", "1", "1", "1", "15/03/2024", "", "", "Saisie incomplète", 0},
        {"blank date", "100", "A1", "1", "1", "1", "", "", "", "Saisie incomplète", 0},
        {"no copy", "100", "A1", "1", "1", "0", "15/03/2024", "", "", "Le nombre d'exemplaires est obligatoire", 0},
        {"volume above volumes", "100", "A1", "2", "3", "1", "15/03/2024", "", "",
         "Le N° du tome doit être inférieur ou égal au nombre de tomes", 0},
        {"impossible date", "100", "A1", "1", "1", "1", "31/04/2024", "", "", "Date Incorrecte", 0},
        {"impossible year", "100", "A1", "1", "1", "1", "15/03/2024", "0000", "", "Date Incorrecte", 0},
        {"first number in use", "10", "A1", "1", "1", "1", "15/03/2024", "", "", "N° d'inventaire déjà utilisé", 0},
        {"a later copy number in use", "8", "A1", "1", "1", "3", "15/03/2024", "", "", "N° d'inventaire déjà utilisé", 0},
        {"call number of a copy", "100", "r1", "1", "1", "1", "15/03/2024", "", "", "N° du livre (Cote) déjà utilisé", 0},
        {"copies past 32767", "32766", "A1", "1", "1", "3", "15/03/2024", "", "", "Saisie incorrecte", 0},
        {"number past 32767", "40000", "A1", "1", "1", "1", "15/03/2024", "", "", "Saisie incorrecte", 0},
        {"number zero", "0", "A1", "1", "1", "1", "15/03/2024", "", "", "Saisie incorrecte", 0},
        {"blank inside the number", "1 5", "A1", "1", "1", "1", "15/03/2024", "", "", "Saisie incorrecte", 0},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh window loaded on 15/03/2024, so no case inherits another's
        // state.
        NewTitle t;
        t.load(QDate(2024, 3, 15));
        auto& e = t.entry;
        e.text1[lib::Inventaire] = QString::fromUtf8(c.inventaire);
        e.text1[lib::Cote] = QString::fromUtf8(c.cote);
        e.text1[lib::Titre] = QStringLiteral("Un titre");
        e.text1[lib::Tomes] = QString::fromUtf8(c.tomes);
        e.text1[lib::Tome] = QString::fromUtf8(c.tome);
        e.text1[lib::Exemplaires] = QString::fromUtf8(c.exemplaires);
        e.text1[lib::DateEntree] = QString::fromUtf8(c.date);
        e.text1[lib::Prix] = QString::fromUtf8(c.prix);
        e.annee = QString::fromUtf8(c.annee);
        // The author is picked by Camus's position in the loaded list, not by its key.
        e.choix[lib::Auteur] = t.lists().list(lib::Auteur).indexOf(camus);
        // This copy is kept so the test can check that a refusal leaves the typed texts unchanged.
        const lib::TitleEntry before = e;
        const int titles = count(QStringLiteral("livre")), copies = count(QStringLiteral("inscri"));
        // "-1" is a marker that only a successful save replaces.
        globals::Texte_Temp_2 = QStringLiteral("-1");
        messages->clear();

        const SaveOutcome out = t.save();
        // The count of added copies is checked before branching, so a refusal must also add none.
        EXPECT_EQ(count(QStringLiteral("inscri")) - copies, c.copiesAdded);
        if (c.message) {
            EXPECT_EQ(out, SaveOutcome::Refused);
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(t.entry.text1, before.text1);  // the window keeps its input
            EXPECT_EQ(count(QStringLiteral("livre")), titles);
            EXPECT_EQ(globals::Texte_Temp_2, "-1");
            continue;
        }
        ASSERT_EQ(out, SaveOutcome::Saved);
        EXPECT_EQ(messages->last().text, "Enregistrement effectué avec succès");
        const qint64 num = lastNum(QStringLiteral("livre"));
        // A save hands back the new Num with a leading space, for example " 57".
        EXPECT_EQ(globals::Texte_Temp_2, u' ' + QString::number(num));
        // The hand-back slots hold the call number padded to 40 characters, the author's name, a
        // blank theme (none was chosen) and the copy count.
        EXPECT_EQ(slot(1), QString::fromUtf8(c.cote).leftJustified(40));
        EXPECT_EQ(slot(3).trimmed(), "Camus");
        EXPECT_EQ(slot(4).trimmed(), "");
        EXPECT_EQ(slot(5).trimmed(), QString::fromUtf8(c.exemplaires));
        const int first = QString::fromUtf8(c.inventaire).toInt();
        EXPECT_EQ(field(QStringLiteral("select n_inscri from livre where Num = ?"), {num}).toInt(), first);
        EXPECT_EQ(field(QStringLiteral("select nbre_exemple from livre where Num = ?"), {num}).toInt(), c.copiesAdded);
        // Every copy lies in first to first+copiesAdded-1 and is available. For "three copies"
        // that means 100, 101 and 102 under A1.
        EXPECT_EQ(count(QStringLiteral("inscri where cote = ? and n_inscri >= ? and n_inscri <= ? and disponible = True"),
                        {QString::fromUtf8(c.cote), first, first + c.copiesAdded - 1}),
                  c.copiesAdded);
        EXPECT_EQ(field(QStringLiteral("select theme from livre where Num = ?"), {num}).toInt(), -1);
        const QVariant edition = field(QStringLiteral("select D_edition from livre where Num = ?"), {num});
        // A four-character year is stored as 1 January of that year, so "1998" becomes 1998-01-01.
        // An empty year leaves the column null.
        if (QByteArray(c.annee).size() == 4)
            EXPECT_EQ(edition.toDate(), QDate(QString::fromUtf8(c.annee).toInt(), 1, 1));
        else
            EXPECT_TRUE(edition.isNull());
        // An empty price text converts to 0.0, the same as the stored price.
        EXPECT_DOUBLE_EQ(field(QStringLiteral("select prix from livre where Num = ?"), {num}).toDouble(),
                         QString::fromUtf8(c.prix).toDouble());
        // The database was opened afresh, with its start-up recordsets.
        EXPECT_TRUE(globals::Rs_Auteurs.isOpen());
        // Removing the saved title frees its call number and inventory numbers, because later
        // cases reuse A1 and 100.
        exec(QStringLiteral("delete from inscri where cote = ?"), {QString::fromUtf8(c.cote)});
        exec(QStringLiteral("delete from livre where Num = ?"), {num});
    }
}

TEST_F(NewTitleRoad, ProposesTheNumberAfterTheHighestCopy)
{
    NewTitle t;
    t.load(QDate(2024, 3, 15));
    // The highest stored copy is 11, so the proposal is 12.
    EXPECT_EQ(t.entry.text1[lib::Inventaire], "12");
    EXPECT_EQ(t.entry.text1[lib::DateEntree], "15/03/2024");
    EXPECT_EQ(t.entry.text1[lib::Tomes], "1");
    EXPECT_EQ(t.entry.text1[lib::Exemplaires], "1");
    EXPECT_EQ(t.entry.langue, 0);
    // Each of the first four choices starts at index 0.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(t.entry.choix[size_t(k)], 0) << k;  // the entry for none

    exec(QStringLiteral("delete from inscri"));
    t.load();
    // With no copies left, numbering starts at 1.
    EXPECT_EQ(t.entry.text1[lib::Inventaire], "1");
    exec(QStringLiteral("insert into inscri (n_inscri, cote, disponible) values (32767, 'Z9', True)"));
    t.load();
    // With a copy at 32767 the next number would be 32768, so nothing is proposed.
    EXPECT_EQ(t.entry.text1[lib::Inventaire], "");  // no number left to propose
}

TEST_F(NewTitleRoad, AnEngineErrorLeavesNoTitleAndNoCopy)
{
    // The database refuses the third copy of the series.
    lib::Ferme_Base_Biblio();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(base().toUtf8().constData(), &raw), SQLITE_OK);
    // The save writes copies 500, 501, 502 and 503, and the trigger aborts the insert of 502.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER refuse_502 BEFORE INSERT ON inscri WHEN NEW.n_inscri = 502 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_TRUE(lib::Ouvre_Base_Biblio());

    NewTitle t;
    t.load();
    t.entry.text1[lib::Inventaire] = QStringLiteral("500");
    t.entry.text1[lib::Cote] = QStringLiteral("B7");
    t.entry.text1[lib::Titre] = QStringLiteral("Germinal");
    t.entry.text1[lib::Exemplaires] = QStringLiteral("4");
    const int titles = count(QStringLiteral("livre"));
    globals::Texte_Temp_2 = QStringLiteral("-1");
    // An engine error gives Failed, which is kept apart from the Refused of a validation.
    EXPECT_EQ(t.save(), SaveOutcome::Failed);
    ASSERT_EQ(messages->count(), 1);
    // The message starts with "Erreur n°" followed by two spaces and runs over more than one line.
    EXPECT_TRUE(messages->last().text.startsWith("Erreur n°  ")) << qPrintable(messages->last().text);
    EXPECT_TRUE(messages->last().text.contains(u'\n'));
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    // Copies 500 and 501 were written before the abort, yet no copy under B7 and no new title
    // remain, so the whole save was undone.
    EXPECT_EQ(count(QStringLiteral("livre")), titles);
    EXPECT_EQ(count(QStringLiteral("inscri where cote = 'B7'")), 0);
    EXPECT_TRUE(globals::Base_Principale.isOpen());
}

TEST_F(NewTitleRoad, TheEntryForNoneIsSavedAsMinusOneEvenFromAnEmptyTable)
{
    exec(QStringLiteral("delete from Collections"));
    NewTitle t;
    t.load();
    // With the table emptied, the list keeps only its entry for none, at index 0.
    ASSERT_EQ(t.lists().list(lib::Collection).size(), 1);  // only the entry for none
    EXPECT_EQ(t.lists().list(lib::Auteur).at(0).num, -1);
    EXPECT_EQ(t.lists().list(lib::Auteur).at(1).name, "Balzac");  // French order
    t.entry.text1[lib::Cote] = QStringLiteral("N1");
    t.entry.text1[lib::Titre] = QStringLiteral("Sans rien");
    // Every choice is left at index 0, and every one is saved as -1.
    ASSERT_EQ(t.save(), SaveOutcome::Saved);
    const qint64 num = lastNum(QStringLiteral("livre"));
    for (const char* f : {"Auteur", "editeur", "Collection", "theme"})
        EXPECT_EQ(field(QStringLiteral("select %1 from livre where Num = ?").arg(QString::fromLatin1(f)), {num}).toInt(),
                  -1)
            << f;
    EXPECT_EQ(slot(3).trimmed(), "");
    EXPECT_EQ(slot(4).trimmed(), "");
}

TEST_F(NewTitleRoad, TheListButtonChoosesWhatTheEditorHandsBack)
{
    // Arabic makes the lists show Arabic names while keeping French order.
    globals::Langue_Courante = 1;
    NewTitle t;
    t.load();
    EXPECT_EQ(t.lists().list(lib::Auteur).at(1).name, QString::fromUtf8("بلزاك"));  // Arabic names, French order
    // Roman is chosen for the theme so the test can check that reloading the author list leaves
    // the theme choice alone.
    t.entry.choix[lib::Theme] = t.lists().list(lib::Theme).indexOf(roman);
    // The stub stands in for the list editor. It checks the list kind, inserts Zola and hands the
    // new Num back in Texte_Temp_2, the way the editor does.
    lib::replaceListEditor([](std::int16_t genre) {
        EXPECT_EQ(genre, globals::Genre_Liste::Auteurs);
        globals::Texte_Temp_2 = QString::number(addName("Auteurs", "Zola", "زولا"));
    });
    lib::openListEditor(globals::Genre_Liste::Auteurs, nullptr);
    // Reloading the list selects the entry whose Num was handed back.
    t.reloadList(lib::Auteur);
    EXPECT_EQ(t.lists().list(lib::Auteur).at(t.entry.choix[lib::Auteur]).name, QString::fromUtf8("زولا"));
    EXPECT_EQ(t.lists().list(lib::Theme).at(t.entry.choix[lib::Theme]).num, roman);  // the others stay
    globals::Texte_Temp_2.clear();  // an empty list editor hands back nothing
    t.reloadList(lib::Auteur);
    // With nothing handed back, the choice falls back to index 0, the entry for none.
    EXPECT_EQ(t.entry.choix[lib::Auteur], 0);
    // An empty function removes the stub before the test ends.
    lib::replaceListEditor({});
}
