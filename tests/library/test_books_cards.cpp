// The book cards window edit_fich, which no menu opens: the list with its marks, the filter,
// the signatory, and the cards of the marked titles rendered through fich_liv.RPT.
#include "test_books_fixture.h"

#include "common/window_designs/print.h"
#include "library/books/book_cards_window.h"

#include <QCheckBox>
#include <QRadioButton>

using lib::CardCell;

// Adds two users and three titles. The expected signatory "Haddad Samir" shows two things: the
// padded surname " Haddad " comes out trimmed, and the other user, Kaci Nadia, is not taken.
class BookCardsTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        exec(QStringLiteral("insert into utilisateurs (nom, prenom, cause_sortie, fonction) values (?, ?, 0, 2)"),
             {QStringLiteral("Kaci"), QStringLiteral("Nadia")});
        exec(QStringLiteral("insert into utilisateurs (nom, prenom, cause_sortie, fonction) values (?, ?, 0, 3)"),
             {QStringLiteral(" Haddad "), QStringLiteral("Samir")});
        // The title gets inventory number 9 and two copies, so its copies are numbered 9 and 10.
        miserables = addTitle(QStringLiteral("H1"), QStringLiteral("Les Misérables"), hugo, roman, 9, 2);
        // Fills in the publisher, the collection and the edition date so that the rendered card
        // has "Poche" (or its Arabic name) and "1998" to find.
        exec(QStringLiteral("update livre set editeur = ?, Collection = ?, L_edition = 'Paris', D_edition = ?,"
                             " nbre_tome = 5, tome = 2 where Num = ?"),
             {hachette, poche, QDate(1998, 1, 1), miserables});
        // A theme of -1 is the entry for none, so this title's theme cell shows only the single
        // leading space.
        peste = addTitle(QStringLiteral("C1"), QStringLiteral("La Peste"), camus, -1, 11);
        rire = addTitle(QStringLiteral("B1"), QStringLiteral("L'homme qui rit"), balzac, histoire, 100);
    }
    // These hold the Num keys returned by addTitle, which the print test compares with the numero
    // column of Tempon1.
    qint64 miserables = 0, peste = 0, rire = 0;
};

// Rows come sorted by title: 0 "L'homme qui rit", 1 "La Peste", 2 "Les Misérables". Text cells
// carry one leading space.
TEST_F(BookCardsTest, ListsEveryTitleWithoutMarks)
{
    lib::edit_fich w;
    ASSERT_TRUE(w.load());
    lib::BookCards& c = w.cards();
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(w.grid()->text(0, int(CardCell::Titre)), " L'homme qui rit");
    EXPECT_EQ(w.grid()->text(0, int(CardCell::Auteur)), " Balzac");
    EXPECT_EQ(w.grid()->text(1, int(CardCell::Theme)), " ");
    EXPECT_EQ(c.markCount(), 0);
    EXPECT_EQ(c.signatory().value_or(QString()), "Haddad Samir");
    // Loading leaves the list statement in globals::Texte_Sql, sorted on titre.
    EXPECT_EQ(globals::Texte_Sql, "select * from livre where suppr = False order by titre");
}

TEST_F(BookCardsTest, MarksFollowTheDoubleClickTheGlobalBoxAndTheFilter)
{
    lib::edit_fich w;
    ASSERT_TRUE(w.load());
    lib::BookCards& c = w.cards();
    // A double-click toggles the mark: the first one writes "OUI" in the Impr cell and the second
    // clears it.
    w.doubleClickRow(1);
    EXPECT_EQ(w.grid()->text(1, int(CardCell::Impr)), "OUI");
    w.doubleClickRow(1);
    EXPECT_EQ(w.grid()->text(1, int(CardCell::Impr)), "");
    // The box is ticked before the click handler runs, because the handler reads the box's state.
    // Ticked, it marks all three rows.
    w.globalMark()->setChecked(true);
    w.clickGlobalMark();
    EXPECT_EQ(c.markCount(), 3);
    // A filter fills the list again without marks; the box stays ticked.
    w.cmdFiltre();
    // "L'" matches only "L'homme qui rit". The other two titles start with "La" and "Les", so one
    // row is left.
    w.titleBox()->setText(QStringLiteral("L'"));
    w.applyFilter();
    EXPECT_FALSE(w.filterPanel()->isVisibleTo(&w));
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(c.markCount(), 0);
    EXPECT_TRUE(w.globalMark()->isChecked());
    // A filter that finds nothing leaves the list and the panel.
    w.cmdFiltre();
    // If "%" acted as a wildcard, all three titles would be listed. The count stays at 1 and the
    // no-match message appears, so the typed percent sign is matched as a literal character.
    w.titleBox()->setText(QStringLiteral("%"));
    w.applyFilter();
    EXPECT_EQ(messages->last().text, "Aucun enregistrement ne correspond à ces critères");
    EXPECT_TRUE(w.filterPanel()->isVisibleTo(&w));
    EXPECT_EQ(c.count(), 1);
}

TEST_F(BookCardsTest, CardsOfTheMarkedTitlesAreRendered)
{
    for (int langue : {-1, 1}) {
        SCOPED_TRACE(langue);
        globals::Langue_Courante = std::int16_t(langue);
        lib::edit_fich w;
        ASSERT_TRUE(w.load());
        // Rows are marked in the order 2, then 0. The scratch table still lists them in row order,
        // rire before miserables.
        w.doubleClickRow(2);  // Les Misérables
        w.doubleClickRow(0);  // L'homme qui rit
        const QString pdf = dir.filePath(langue == 1 ? QStringLiteral("fiches-ar.pdf") : QStringLiteral("fiches-fr.pdf"));
        ASSERT_TRUE(w.cmdImprimer(pdf));
        // Printing leaves the current language as it was before the print.
        EXPECT_EQ(globals::Langue_Courante, langue);
        EXPECT_EQ(values(QStringLiteral("select numero from Tempon1")), (QVariantList{rire, miserables}));
        // The textes table holds the letterhead the template reads: ch4 is the signatory and ch1
        // is the school name in the current language.
        db::Recordset t = globals::Base_Principale.openRecordset(QStringLiteral("textes"));
        EXPECT_EQ(t.text("ch4"), "Haddad Samir");
        EXPECT_EQ(t.text("ch1"), langue == 1 ? QString::fromUtf8("ثانوية التجارب") : QStringLiteral("Lycée des Essais"));
        t.close();
        // Builds the document again from the cards template and the base path, so that its text
        // can be searched without reading the PDF.
        const report::Document doc = report::build(
            common::templatePath(lib::BookCards::cardsTemplate()), globals::Chemin_Base, {},
            {.language = langue == 1 ? report::Language::Arabic : report::Language::French,
                                                    .variant = {},
                                                    .values = {}});
        // There is one rendered row for each of the two marked titles.
        EXPECT_EQ(doc.rowCount, 2);
        const QString text = doc.text();
        EXPECT_TRUE(text.contains(QStringLiteral("Les Misérables")));
        EXPECT_TRUE(text.contains(QStringLiteral("Haddad Samir")));
        EXPECT_TRUE(text.contains(langue == 1 ? QString::fromUtf8("الجيب") : QStringLiteral("Poche")));
        EXPECT_TRUE(text.contains(QStringLiteral("1998")));
        EXPECT_LT(text.indexOf(QStringLiteral("L'homme qui rit")), text.indexOf(QStringLiteral("Les Misérables")));
    }
}

TEST_F(BookCardsTest, NothingMarkedOrNoTemplatePrintsNothing)
{
    // A leftover row, 42, shows that refusing to print still empties Tempon1 when the template is
    // present.
    exec(QStringLiteral("insert into Tempon1 (numero) values (42)"));
    lib::edit_fich w;
    ASSERT_TRUE(w.load());
    EXPECT_FALSE(w.cmdImprimer(dir.filePath(QStringLiteral("x.pdf"))));
    EXPECT_EQ(messages->last().text, " Aucune fiche selectionnée");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(count(QStringLiteral("Tempon1")), 0);  // emptied, nothing written
    // Row 42 is put back and a row is marked, then the template is removed. The refusal for a
    // missing template must leave the scratch table untouched.
    exec(QStringLiteral("insert into Tempon1 (numero) values (42)"));
    w.doubleClickRow(0);
    QFile::remove(prog(QStringLiteral("fich_liv.RPT")));
    EXPECT_FALSE(w.cmdImprimer(dir.filePath(QStringLiteral("x.pdf"))));
    EXPECT_EQ(messages->last().text, "Fichier fich_liv.RPT absent");
    // 42 is still there, so the template check comes before Tempon1 is emptied or written.
    EXPECT_EQ(values(QStringLiteral("select numero from Tempon1")), (QVariantList{42}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

TEST_F(BookCardsTest, AnEmptyLibraryTakesNoMark)
{
    exec(QStringLiteral("delete from livre"));
    exec(QStringLiteral("delete from utilisateurs"));
    lib::edit_fich w;
    ASSERT_TRUE(w.load());
    // An empty library still shows a single blank row.
    EXPECT_EQ(w.grid()->rowCount(), 1);
    // Neither a double-click nor the ticked global box puts a mark on the blank row.
    w.doubleClickRow(0);
    w.globalMark()->setChecked(true);
    w.clickGlobalMark();
    EXPECT_EQ(w.grid()->text(0, int(CardCell::Impr)), "");
    EXPECT_FALSE(w.cmdImprimer(dir.filePath(QStringLiteral("x.pdf"))));
    EXPECT_EQ(messages->last().text, " Aucune fiche selectionnée");
    // The list print refuses an empty list.
    w.typeOption(6)->setChecked(true);
    EXPECT_FALSE(w.cmdImprimer());
    EXPECT_EQ(messages->last().text, "Liste vide");
    // With no users left, there is no signatory, so the optional is empty.
    EXPECT_FALSE(w.cards().signatory());
}
