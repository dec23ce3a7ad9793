// The purchasing window offscreen, driven through its toolbar, frames, boxes and grids as a
// user would.
#include "test_purchasing_fixture.h"

#include "inventory/purchasing/purchasing_window.h"
#include "platform/os/os.h"
#include "platform/ui/ui.h"
#include "support/today.h"
#include "support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using purchasing::F_BC;
using purchasing::Kind;

using testsupport::child;
using testsupport::press;

// Finds the window's widgets by object name and drives them as the keyboard and toolbar do.
class PurchasingWindow : public PurchasingFixture {
protected:
    ui::TextBox* box(F_BC& w, const QString& name) { return child<ui::TextBox>(&w, name); }
    ui::Grid* grid(F_BC& w, const QString& name) { return child<ui::Grid>(&w, name); }
    QString text(F_BC& w, const QString& label) { return child<QLabel>(&w, label)->text(); }
    bool hidden(F_BC& w, const QString& name) { return child<QWidget>(&w, name)->isHidden(); }
    // Types into a box as the keyboard does, through its key filter.
    void type(F_BC& w, const QString& name, const QString& t)
    {
        ui::TextBox* b = box(w, name);
        b->clear();
        b->typeText(t);
    }
    // A new order through the toolbar and the order frame.
    void typeOrder(F_BC& w, const QString& number, const QString& supplier, const QStringList& lines)
    {
        w.runCommand(0);
        type(w, "Text1_1", number);
        type(w, "Text1_2", supplier);
        for (const QString& l : lines) {
            // Each line string must hold two '|' separators, as parts[2] is read.
            const QStringList parts = l.split('|');
            type(w, "Text1_5", parts[0]);
            type(w, "Text1_6", parts[1]);
            type(w, "Text1_7", parts[2]);
            press(box(w, "Text1_7"), Qt::Key_Return, "\r");
        }
    }
};

TEST_F(PurchasingWindow, FirstOpeningOnAnEmptyDatabase)
{
    // On an empty database the tabs stay usable, but both lists are disabled with one empty row of
    // seven cells and no totals.
    F_BC w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.windowTitle(), " ");
    auto* tab = child<QTabWidget>(&w, "SSTab1");
    EXPECT_EQ(tab->currentIndex(), 0);
    EXPECT_TRUE(tab->isEnabled());
    for (const char* g : {"Grid1", "Grid3"}) {
        EXPECT_FALSE(grid(w, g)->isEnabled());
        EXPECT_EQ(grid(w, g)->rowCount(), 1);
        EXPECT_EQ(grid(w, g)->rowTexts(0), QStringList(7, QString()));
    }
    EXPECT_EQ(text(w, "Label2_14"), "");
    EXPECT_EQ(text(w, "Label2_15"), "");
    // Commands 1, 2, 6 and 8 open no frame when there is nothing stored.
    for (int i : {1, 2, 6, 8}) {
        w.runCommand(i);
        EXPECT_TRUE(hidden(w, "SSFrame1"));
        EXPECT_TRUE(hidden(w, "SSFrame2"));
    }
    EXPECT_EQ(messages->count(), 0);
    // Command 4 on an empty database refuses with a critical message.
    w.runCommand(4);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Etat vide ! ! !");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
}

TEST_F(PurchasingWindow, ArabicCaptions)
{
    // Language 1 switches the window's captions to Arabic.
    globals::Langue_Courante = 1;
    F_BC w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.windowTitle(), " ");
    auto* tab = child<QTabWidget>(&w, "SSTab1");
    EXPECT_EQ(tab->tabText(0), QString::fromUtf8("وصـول  الـطـلـب"));
    EXPECT_EQ(tab->tabText(1), QString::fromUtf8("فـاتــورات"));
    EXPECT_EQ(text(w, "Label1_0"), QString::fromUtf8("التاريخ"));
    EXPECT_EQ(text(w, "Label1_12"), QString::fromUtf8("الرقم"));
    EXPECT_EQ(text(w, "Label1_3"), QString::fromUtf8("المدينة"));
    EXPECT_EQ(text(w, "Label2_3"), QString::fromUtf8("الـمـقـر"));
    EXPECT_EQ(text(w, "Label2_9"), QString::fromUtf8("الكـم"));
    EXPECT_EQ(text(w, "Label1_8"), QString::fromUtf8("إلـى"));
    EXPECT_EQ(text(w, "Label4_0"), QString::fromUtf8(" جـديـد "));
    EXPECT_EQ(text(w, "Label4_9"), QString::fromUtf8(" مـغادرة "));
    EXPECT_EQ(child<QRadioButton>(&w, "SSOption1_0")->text(), QString::fromUtf8("عـربـية"));
    // What stays French: "Nb", the invoice frame, the filter's domains, the chooser.
    EXPECT_EQ(text(w, "Label1_23"), "Nb");
    EXPECT_EQ(text(w, "Label5_0"), "Date");
    EXPECT_EQ(child<QRadioButton>(&w, "SSOption2_0")->text(), "Arabe");
    EXPECT_EQ(child<QCheckBox>(&w, "SSCheck1_0")->text(), "Bon de Comm.");
    EXPECT_EQ(text(w, "Label6_0"), "Date");
    // The new order's panel caption is Arabic; frameCommand(4) leaves that frame before command 7
    // opens the invoice one.
    w.runCommand(0);
    EXPECT_EQ(child<ui::Panel3D>(&w, "SSPanel2")->caption(), QString::fromUtf8("وصــل  جــديــد"));
    w.frameCommand(4);
    w.runCommand(7);
    EXPECT_EQ(text(w, "Label3_4"), QString::fromUtf8("فـاطـورة  جــديــدة"));
}

TEST_F(PurchasingWindow, AnOrderTypedAndSaved)
{
    F_BC w;
    ASSERT_TRUE(w.load());
    // Gives the current date to compare with the prepared date box.
    const testsupport::Today today;
    w.runCommand(0);
    EXPECT_FALSE(hidden(w, "SSFrame1"));
    EXPECT_FALSE(child<QTabWidget>(&w, "SSTab1")->isEnabled());
    EXPECT_EQ(child<ui::Panel3D>(&w, "SSPanel2")->caption(), "NOUVEAU BON DE COMMANDE");
    EXPECT_TRUE(hidden(w, "Frame2"));  // no print box for a new order
    EXPECT_TRUE(today.writtenAs(box(w, "Text1_0")->text(), "dd/MM/yyyy"));
    EXPECT_FALSE(w.state().orderFrame.modified);

    // The date box: slashes come by themselves; Enter on an incomplete date does nothing.
    type(w, "Text1_0", "1503");
    EXPECT_EQ(box(w, "Text1_0")->text(), "15/03/");
    type(w, "Text1_0", "15032024");
    EXPECT_EQ(box(w, "Text1_0")->text(), "15/03/2024");
    EXPECT_TRUE(w.state().orderFrame.modified);
    // A comma in a price becomes the point; letters and a second point are dropped.
    type(w, "Text1_7", "12,5a.3");
    EXPECT_EQ(box(w, "Text1_7")->text(), "12.53");

    // Table 1 × 250.5 = 250.50; the total is 3000 + 250.50 = 3250.50.
    typeOrder(w, "BC-1", "Sarl Alpha", {"Chaise|2|1500", "Table|1|250,5"});
    // typeOrder's runCommand(0) reset the date to today, so the wanted date is typed again.
    type(w, "Text1_0", "15032024");
    auto* g2 = grid(w, "Grid2");
    ASSERT_EQ(g2->rowCount(), 2);
    EXPECT_EQ(g2->rowTexts(0), (QStringList{" 1", "Chaise", " 2.00 ", "1 500.00 ", "3 000.00 "}));
    EXPECT_EQ(g2->rowTexts(1), (QStringList{" 2", "Table", " 1.00 ", " 250.50 ", " 250.50 "}));
    EXPECT_EQ(text(w, "Label2_4"), "3 250.50 ");
    EXPECT_TRUE(box(w, "Text1_5")->text().isEmpty());

    messages->clear();
    // Frame command 2 saves; success shows a message with no icon, hides the frame and enables the
    // tabs again.
    w.frameCommand(2);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Sauvegarde effectuée avec succès");
    EXPECT_EQ(messages->last().icon, ui::Icon::None);
    EXPECT_TRUE(hidden(w, "SSFrame1"));
    EXPECT_TRUE(child<QTabWidget>(&w, "SSTab1")->isEnabled());
    auto* g1 = grid(w, "Grid1");
    EXPECT_TRUE(g1->isEnabled());
    // The list row holds seven cells: date, number, supplier, telephone, city, total and line
    // count.
    EXPECT_EQ(g1->rowTexts(0), (QStringList{"15/03/2024", "BC-1", "Sarl Alpha", "", "", "3 250.50 ", " 2"}));
    EXPECT_EQ(grid(w, "Grid5")->rowTexts(0), g1->rowTexts(0));
    // The grid's row key is the stored header's num.
    EXPECT_EQ(g1->key(0), w.state().orders.row(0).num);
    EXPECT_EQ(text(w, "Label2_14"), "3 250.50 ");
}

// The quantity and price boxes of both frames hold every figure a document can total, up to the
// amounts in words' limit; a figure beyond what a box holds is refused aloud, never cut in
// silence.
TEST_F(PurchasingWindow, NumberBoxesHoldEveryFigureADocumentCanTotal)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* kept;
        bool beep;
    };
    // A box keeps at most twelve characters, the length of "999999999.99": the fourteen typed in
    // the last case are cut to "1000000000.0" with a beep.
    const Case cases[] = {
        {"a thousand with centimes", "1001.25", "1001.25", false},
        {"the words' limit", "999999999.99", "999999999.99", false},
        {"a quantity with thousandths", "123456.125", "123456.125", false},
        {"one character too many", "1000000000.001", "1000000000.0", true},
    };
    F_BC w;
    ASSERT_TRUE(w.load());
    // Opens the invoice frame; the order's quantity and price boxes are tested alongside the
    // invoice's.
    w.runCommand(7);
    for (const char* name : {"Text1_6", "Text1_7", "Text3_9", "Text3_10"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.name);
            // Counted before typing, so any beep during typing is seen.
            const int beeps = os::beepCount();
            type(w, name, c.typed);
            EXPECT_EQ(box(w, name)->text(), c.kept);
            EXPECT_EQ(os::beepCount() > beeps, c.beep);
            // A key on the full box beeps and changes nothing.
            if (c.beep) {
                const int before = os::beepCount();
                press(box(w, name), Qt::Key_5, "5");
                EXPECT_EQ(box(w, name)->text(), c.kept);
                EXPECT_EQ(os::beepCount(), before + 1);
            }
        }

    // An invoice line of 1 001.25 is counted at its centimes.
    type(w, "Text3_1", "F-7");
    type(w, "Text3_2", "Sarl Alpha");
    // 12 × 1001.25 = 12015.00 and 3 × 2079.25 = 6237.75, for a total of 18252.75.
    for (const char* line : {"Ramette|12|1001.25", "Toner|3|2079.25"}) {
        const QStringList parts = QString::fromUtf8(line).split('|');
        type(w, "Text3_8", parts[0]);
        type(w, "Text3_9", parts[1]);
        type(w, "Text3_10", parts[2]);
        press(box(w, "Text3_10"), Qt::Key_Return, "\r");
    }
    EXPECT_EQ(grid(w, "Grid4")->rowTexts(0), (QStringList{" 1", "Ramette", " 12.00 ", "1 001.25 ", "12 015.00 "}));
    EXPECT_EQ(text(w, "Label2_29"), "18 252.75 ");
}

TEST_F(PurchasingWindow, ModificationPrintBoxAndLineRemoval)
{
    // Stored through a separate Purchasing that is quit before the window loads, so the window
    // reads the order itself.
    purchasing::Purchasing p;
    ASSERT_TRUE(p.load());
    store(p, Kind::Order, "05/01/2024", "BC-1", "Sarl Alpha", {{"A", "1", "10"}, {"B", "2", "20"}});
    p.quit();

    F_BC w;
    ASSERT_TRUE(w.load());
    // A double click on the listed order opens it for modification, with the print box and option
    // 1_1 shown.
    emit grid(w, "Grid1")->rowDoubleClicked(0);
    EXPECT_FALSE(hidden(w, "SSFrame1"));
    EXPECT_EQ(child<ui::Panel3D>(&w, "SSPanel2")->caption(), "MODIFICATION");
    EXPECT_FALSE(hidden(w, "Frame2"));
    EXPECT_TRUE(child<QRadioButton>(&w, "SSOption1_1")->isChecked());
    EXPECT_EQ(box(w, "Text1_1")->text(), "BC-1");
    EXPECT_FALSE(w.state().orderFrame.modified);
    // B is 2 × 20 = 40.00.
    EXPECT_EQ(grid(w, "Grid2")->rowTexts(1), (QStringList{" 2", "B", " 2.00 ", " 20.00 ", " 40.00 "}));

    // The remove image shows after a click in the lines; removing every line hides it again.
    EXPECT_TRUE(hidden(w, "Image1_1"));
    w.chooseOrderLine(1);
    EXPECT_FALSE(hidden(w, "Image1_1"));
    EXPECT_FALSE(hidden(w, "Image1_2"));
    messages->script(ui::Answer::Yes);
    w.frameCommand(1);
    EXPECT_EQ(grid(w, "Grid2")->rowCount(), 1);
    EXPECT_EQ(text(w, "Label2_4"), " 10.00 ");
    messages->clear();
    w.frameCommand(1);  // the removed line was the last one: nothing is chosen now
    EXPECT_EQ(messages->count(), 0);
    w.chooseOrderLine(0);
    messages->script(ui::Answer::Yes);
    // Removing the last line leaves one blank row and hides both images.
    w.frameCommand(1);
    EXPECT_EQ(grid(w, "Grid2")->rowTexts(0), QStringList(5, QString()));
    EXPECT_TRUE(hidden(w, "Image1_1"));
    EXPECT_TRUE(hidden(w, "Image1_2"));
    // Quitting the frame saves nothing and asks nothing.
    messages->clear();
    // Frame command 4 closes the frame; the two stored lines are still in Details.
    w.frameCommand(4);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_TRUE(hidden(w, "SSFrame1"));
    EXPECT_EQ(count(w.state(), "Details"), 2);
    // The images keep their state while the window is loaded.
    w.runCommand(0);
    EXPECT_TRUE(hidden(w, "Image1_2"));
}

TEST_F(PurchasingWindow, InvoiceFrameButtonsFollowNewOrStored)
{
    purchasing::Purchasing p;
    ASSERT_TRUE(p.load());
    store(p, Kind::Invoice, "05/01/2024", "F-1", "Sarl Alpha", {{"A", "1", "10"}});
    p.quit();

    F_BC w;
    ASSERT_TRUE(w.load());
    // A new invoice shows SSCommand1 and hides Frame1; modifying the stored one with command 8
    // reverses both.
    w.runCommand(7);
    EXPECT_EQ(text(w, "Label3_4"), "Nouvelle Facture");
    EXPECT_FALSE(hidden(w, "SSCommand1"));
    EXPECT_TRUE(hidden(w, "Frame1"));
    // Frame command 5 leaves the new invoice before the stored one is opened.
    w.frameCommand(5);
    w.runCommand(8);
    EXPECT_EQ(text(w, "Label3_4"), "MODIFICATION");
    EXPECT_TRUE(hidden(w, "SSCommand1"));
    EXPECT_FALSE(hidden(w, "Frame1"));
    EXPECT_EQ(box(w, "Text3_2")->text(), "Sarl Alpha");
}

TEST_F(PurchasingWindow, FilterAndImportThroughThePanels)
{
    purchasing::Purchasing p;
    ASSERT_TRUE(p.load());
    store(p, Kind::Order, "05/01/2024", "BC-1", "Sarl Alpha", {{"A", "1", "10"}});
    store(p, Kind::Order, "15/03/2024", "BC-2", "Librairie du Port", {{"Cahiers", "10", "45"}}, "038 00 00 00", "Annaba");
    p.quit();

    F_BC w;
    ASSERT_TRUE(w.load());
    // Command 3 opens the filter panel with the orders' domain checked and the invoices' not.
    w.runCommand(3);
    EXPECT_FALSE(hidden(w, "SSPanel3"));
    EXPECT_TRUE(child<QCheckBox>(&w, "SSCheck1_0")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&w, "SSCheck1_1")->isChecked());
    // Only BC-2, dated 15 March, falls within 1 to 31 March; Grid5 mirrors Grid1's rows.
    type(w, "Text2_0", "01032024");
    type(w, "Text2_1", "31032024");
    press(box(w, "Text2_1"), Qt::Key_Return, "\r");  // Enter in "Au" runs the filter
    EXPECT_TRUE(hidden(w, "SSPanel3"));
    EXPECT_EQ(grid(w, "Grid1")->rowCount(), 1);
    EXPECT_EQ(grid(w, "Grid5")->rowTexts(0), grid(w, "Grid1")->rowTexts(0));

    w.runCommand(7);
    type(w, "Text3_1", "F-9");
    // SSCommand1 opens the order chooser for importing into the invoice.
    emit child<QPushButton>(&w, "SSCommand1")->clicked();
    EXPECT_FALSE(hidden(w, "SSPanel4"));
    messages->script(ui::Answer::Yes);
    // The import asks for confirmation and, after Yes, copies the order's supplier, city and
    // lines: 10 × 45 = 450.00.
    emit grid(w, "Grid5")->rowDoubleClicked(0);
    EXPECT_EQ(messages->last().text, "Confirmer importation du BC N° BC-2");
    EXPECT_TRUE(hidden(w, "SSPanel4"));
    EXPECT_EQ(box(w, "Text3_2")->text(), "Librairie du Port");
    EXPECT_EQ(box(w, "Text3_4")->text(), "Annaba");
    EXPECT_EQ(grid(w, "Grid4")->rowTexts(0), (QStringList{" 1", "Cahiers", " 10.00 ", " 45.00 ", " 450.00 "}));
    EXPECT_EQ(text(w, "Label2_29"), " 450.00 ");
    messages->clear();
    // Frame command 9 saves the invoice; its number appears in the invoice list and its total
    // below.
    w.frameCommand(9);
    EXPECT_EQ(messages->last().text, "Sauvegarde effectuée avec succès");
    EXPECT_EQ(grid(w, "Grid3")->rowTexts(0)[1], "F-9");
    EXPECT_EQ(text(w, "Label2_15"), " 450.00 ");
}

TEST_F(PurchasingWindow, QuitClosesTheDatabase)
{
    F_BC w;
    ASSERT_TRUE(w.load());
    EXPECT_TRUE(w.state().isOpen());
    // Command 9 quits the window and closes its database.
    w.runCommand(9);
    EXPECT_FALSE(w.state().isOpen());
}
