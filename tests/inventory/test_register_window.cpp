// The two register windows offscreen, driven as a user would through their commands.
#include "test_register_fixture.h"

#include "inventory/register/lignes_window.h"
#include "inventory/register/new_sort_window.h"
#include "platform/ui/ui.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QFile>
#include <QApplication>
#include <QDialog>
#include <QRadioButton>
#include <QTimer>

using reg::LignesWindow;

using testsupport::child;

// Each test adds only the items it needs, on top of the reference rows.
class RegisterWindows : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        addReferences();
    }
    // Clears the named text box, then sets the text, so the text replaces the box's content.
    void type(LignesWindow& w, const char* box, const QString& text)
    {
        auto* b = child<ui::TextBox>(&w, box);
        b->clear();
        b->setText(text);
    }
};

TEST_F(RegisterWindows, EmptyRegisterThenFirstItemAndASeries)
{
    LignesWindow w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.objectName(), "lignes");
    // With nothing listed the grid is disabled, and commands 1, 2 and 4 show their captions
    // instead of their pictures.
    EXPECT_FALSE(w.grid()->isEnabled());
    for (int i : {1, 2, 4}) {
        EXPECT_TRUE(w.command(i)->image()->isHidden());
        EXPECT_FALSE(w.command(i)->captionLabel()->isHidden());
    }
    w.runCommand(1);  // nothing listed: nothing happens
    EXPECT_TRUE(w.card()->isHidden());

    // A new card proposes number 1, read-only. Unless another is chosen, the designation is
    // Chaise, and the grid shows the price with two decimals.
    w.runCommand(0);
    EXPECT_FALSE(w.card()->isHidden());
    EXPECT_EQ(child<ui::TextBox>(&w, "Text1_0")->text(), "1");
    EXPECT_TRUE(child<ui::TextBox>(&w, "Text1_0")->isReadOnly());
    EXPECT_EQ(child<QLabel>(&w, "Label4")->text(), "Nouvelle lignes");
    type(w, "Text1_1", "10/09/2024");
    type(w, "Text1_2", "2500");
    w.saveCard();
    EXPECT_TRUE(w.card()->isHidden());
    EXPECT_EQ(w.grid()->text(0, 0), "1");
    EXPECT_EQ(w.grid()->text(0, 2), " Chaise");
    EXPECT_EQ(w.grid()->text(0, 4), "2500.00");
    EXPECT_TRUE(w.grid()->isEnabled());
    for (int i : {1, 2, 4})
        EXPECT_FALSE(w.command(i)->image()->isHidden());

    // A series of five from the proposed number.
    w.runCommand(0);
    EXPECT_EQ(child<ui::TextBox>(&w, "Text1_0")->text(), "2");
    auto* series = child<QCheckBox>(&w, "Check1");
    // Checking Check1 shows Frame1, where Text2 takes the series count. Five items numbered 2 to 6
    // follow.
    series->click();
    EXPECT_FALSE(child<QWidget>(&w, "Frame1")->isHidden());
    type(w, "Text2", "5");
    // Combo4 is given salle2's key; the last row's assignment cell shows Salle 2.
    auto* origin = child<ui::KeyedCombo>(&w, "Combo4");
    origin->selectKey(salle2);
    w.saveCard();
    EXPECT_EQ(w.grid()->rowCount(), 6);
    EXPECT_EQ(w.grid()->text(5, 0), "6");
    EXPECT_EQ(w.grid()->text(5, 5), " Salle 2");
    EXPECT_EQ(count("lignes"), 6);

    // Modify the third row, then a written-off row asks to take it back.
    w.grid()->setCurrentGridRow(2);
    emit w.grid()->rowClicked(2);
    w.runCommand(1);
    EXPECT_EQ(child<QLabel>(&w, "Label4")->text(), "MODIFICATION");
    EXPECT_TRUE(child<QCheckBox>(&w, "Check1")->isHidden());
    EXPECT_EQ(child<ui::TextBox>(&w, "Text1_0")->text(), "3");
    type(w, "Text1_3", "SN-42");
    w.saveCard();
    EXPECT_EQ(count("lignes where num_serie = 'SN-42'"), 1);
    EXPECT_EQ(w.grid()->rowCount(), 6);
    // The marking grid lists the same rows.
    w.runCommand(2);
    EXPECT_EQ(w.markGrid()->rowCount(), 6);
    EXPECT_EQ(w.markGrid()->text(5, 3), " Salle 2");
    w.cancelAction();
    // A later save redraws its row in both grids.
    w.runCommand(0);
    type(w, "Text1_1", "11/09/2024");
    w.saveCard();
    // A new save adds its row to the marking grid as well, with the entry date in column 1.
    EXPECT_EQ(w.markGrid()->rowCount(), 7);
    EXPECT_EQ(w.markGrid()->text(6, 1), "11/09/2024");
}

TEST_F(RegisterWindows, ReassignWriteOffTakeBackFilterAndPrint)
{
    for (int n = 1; n <= 4; ++n)
        addItem(n, QString("0%1/03/2024").arg(n));
    LignesWindow w;
    ASSERT_TRUE(w.load());

    // Reassign rows 0 and 1 to Salle 2.
    w.runCommand(2);
    // Command 2 disables the register view while marking. confirmAction with the default choice
    // leads to reassignment.
    EXPECT_FALSE(w.registerView()->isEnabled());
    w.confirmAction();
    w.clickMarkRow(0);
    w.markCurrent();
    w.clickMarkRow(1);
    // markCurrent and toggleCurrent each mark an unmarked row. Column 4 shows OUI and Label6_0
    // shows the mark count.
    w.toggleCurrent();
    EXPECT_EQ(w.markGrid()->text(1, 4), "OUI");
    EXPECT_EQ(child<QLabel>(&w, "Label6_0")->text(), "2");
    w.goOnReassign();
    child<ui::KeyedList>(&w, "List9")->selectKey(salle2);
    w.confirmReassign();
    EXPECT_EQ(messages->last().text, "2 articles réaffecté(s)");
    EXPECT_EQ(w.grid()->text(1, 5), " Salle 2");
    EXPECT_TRUE(w.registerView()->isEnabled());

    // Write row 3 off, then take it back through "Modifier".
    w.runCommand(2);
    // Reopening the marking grid starts with no marks. Option1_1 picks write-off, with its date
    // typed in Text5.
    EXPECT_EQ(w.markGrid()->text(1, 4), "");  // marks start again
    child<QRadioButton>(&w, "Option1_1")->setChecked(true);
    w.confirmAction();
    w.clickMarkRow(3);
    w.markCurrent();
    child<ui::DateBox>(&w, "Text5")->setText("20/03/2024");
    w.goOnWriteOff();
    w.confirmWriteOff();
    EXPECT_EQ(messages->last().text, "1 Articles réformé(s)");
    EXPECT_EQ(w.grid()->text(3, 6), "20/03/2024");
    EXPECT_EQ(w.markGrid()->text(3, 5), "20/03/2024");

    emit w.grid()->rowClicked(3);
    // Two Yes answers are queued for the questions command 1 asks about a written-off row. Instead
    // of opening the card, it takes the item back.
    messages->script(ui::Answer::Yes);
    messages->script(ui::Answer::Yes);
    w.runCommand(1);
    EXPECT_TRUE(w.card()->isHidden());
    EXPECT_EQ(w.grid()->text(3, 6), "");
    EXPECT_EQ(count("lignes where suppr = True"), 0);

    // Entry dates from 2 to 3 March.
    w.runCommand(5);
    // Text4_0 gets the later date and Text4_1 the earlier one, yet the list shows items 2 and 3.
    child<ui::DateBox>(&w, "Text4_0")->setText("03/03/2024");
    child<ui::DateBox>(&w, "Text4_1")->setText("02/03/2024");
    w.runDateFilter();
    EXPECT_TRUE(w.filterTab()->isHidden());
    EXPECT_EQ(w.grid()->rowCount(), 2);
    EXPECT_EQ(w.grid()->text(0, 0), "2");

    // Print both languages to PDF.
    w.runCommand(4);
    // Command 4 opens the print panel. Option2_1 switches the print to the other language, so two
    // PDFs are written.
    EXPECT_FALSE(w.printPanel()->isHidden());
    EXPECT_TRUE(w.runPrint(dir.filePath("arabe.pdf")));
    child<QRadioButton>(&w, "Option2_1")->setChecked(true);
    EXPECT_TRUE(w.runPrint(dir.filePath("francais.pdf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("arabe.pdf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("francais.pdf")));
}

// In the Arabic interface a reassigned row shows its new assignment as the destination list
// does, in Arabic, in both grids; the other rows keep the French names the listing writes, and
// listing again brings the French name back.
TEST_F(RegisterWindows, ArabicReassignmentShowsTheDestinationsArabicName)
{
    // Set before the window loads, so it is built for the Arabic interface.
    globals::Langue_Courante = 1;
    for (int n = 1; n <= 3; ++n)
        addItem(n, "01/03/2024");
    LignesWindow w;
    ASSERT_TRUE(w.load());
    w.runCommand(2);
    w.confirmAction();
    w.clickMarkRow(1);
    w.markCurrent();
    w.goOnReassign();
    child<ui::KeyedList>(&w, "List9")->selectKey(salle2);
    w.confirmReassign();
    EXPECT_EQ(w.grid()->text(1, 5), QString::fromUtf8(" القاعة 2"));
    EXPECT_EQ(w.markGrid()->text(1, 3), QString::fromUtf8(" القاعة 2"));
    EXPECT_EQ(w.grid()->text(0, 5), " Salle 1");
    EXPECT_EQ(w.markGrid()->text(2, 3), " Salle 1");

    QString from = "1", to = "3";
    // Listing again through filterNumbers rewrites the cells with the French names.
    ASSERT_EQ(w.items().filterNumbers(from, to, reg::SortOrder::Number), reg::FilterOutcome::Listed);
    EXPECT_EQ(w.grid()->text(1, 5), " Salle 2");
}

TEST_F(RegisterWindows, ArabicCaptionsKeepFrenchCells)
{
    addItem(7, "01/03/2024");
    globals::Langue_Courante = 1;
    LignesWindow w;
    ASSERT_TRUE(w.load());
    // Captions follow the language, cells keep the French names, and the designation combo shows
    // the Arabic name.
    EXPECT_EQ(child<QLabel>(&w, "Label1_1")->text(), QString::fromUtf8("الـمادة"));
    EXPECT_EQ(child<QLabel>(&w, "Label2_4")->text(), QString::fromUtf8("الـمـوضـوع"));
    EXPECT_EQ(w.grid()->text(0, 2), " Chaise");
    EXPECT_EQ(child<ui::KeyedCombo>(&w, "Combo2")->currentText(), QString::fromUtf8("كرسي"));
}

TEST_F(RegisterWindows, WrittenOffWindowDeletesToEmpty)
{
    // The written-off window lists this one item with its exit cause in column 6. After a Yes,
    // command 0 deletes the item from lignes.
    addItem(9, "01/03/2024", -2, "05/05/2024");
    reg::NewSortWindow w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.objectName(), "New_Sort");
    EXPECT_EQ(w.grid()->text(0, 6), " Usure");
    EXPECT_NE(w.findChild<QWidget*>("Label3_0"), nullptr);
    messages->script(ui::Answer::Yes);
    w.runCommand(0);
    EXPECT_EQ(count("lignes"), 0);
    // The grid keeps one blank row after the last deletion.
    EXPECT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->text(0, 0), "");
    // The last row deleted leaves the print and filter pictures where they were.
    EXPECT_FALSE(w.command(1)->image()->isHidden());
    EXPECT_FALSE(w.command(2)->image()->isHidden());
    // With nothing listed, printing opens no panel, while the filter tab still opens.
    w.runCommand(1);  // nothing to print
    EXPECT_TRUE(w.printPanel()->isHidden());
    w.runCommand(2);  // the filter still opens
    EXPECT_FALSE(w.filterTab()->isHidden());
}

TEST_F(RegisterWindows, ChoicesComeBackByKeyAfterAnAnnexList)
{
    LignesWindow w;
    ASSERT_TRUE(w.load());
    w.runCommand(0);
    type(w, "Text1_2", "75");
    auto* designation = child<ui::KeyedCombo>(&w, "Combo2");
    auto* assignment = child<ui::KeyedCombo>(&w, "Combo4");
    designation->selectKey(table);
    assignment->selectKey(salle2);
    // While the list window is open an entry before the chosen ones goes away.
    QTimer::singleShot(0, [this] {
        base().execute("delete from designat where num = ?", {chaise});
        base().execute("delete from Affect where num = ?", {salle1});
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->done(0);
    });
    w.openAnnexList(0);
    // The combos are restored by key, not by position. The price typed and the open card are kept
    // too.
    EXPECT_EQ(designation->currentKey(), table);
    EXPECT_EQ(assignment->currentKey(), salle2);
    EXPECT_EQ(designation->count(), 1);
    EXPECT_EQ(child<ui::TextBox>(&w, "Text1_2")->text(), "75");
    EXPECT_FALSE(w.card()->isHidden());
}
