// The windows of the entries and exits of consumables, offscreen through their handlers.
#include "test_stock_fixture.h"

#include "inventory/stock/journal_window.h"
#include "inventory/stock/movements_window.h"
#include "inventory/stock/stock_prints.h"
#include "support/today.h"
#include "support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDate>
#include <QDialog>
#include <QTimer>
#include <QListWidget>
#include <QToolButton>

using stock::Kind;
using stock::MovementsWindow;

namespace {

class StockWindow : public StockFixture {
protected:
    template <class T = ui::TextBox>
    static T* child(QWidget& w, const char* name)
    {
        return testsupport::child<T>(&w, QString::fromLatin1(name));
    }
};

TEST_F(StockWindow, RefusesToOpenOnAClosedYearlyDatabase)
{
    common::Ferme_Base_Exercice();
    MovementsWindow w(Kind::Exit);
    EXPECT_FALSE(w.load());
    EXPECT_TRUE(messages->last().text.contains("Perm2025.MDB")) << messages->last().text.toStdString();
    EXPECT_EQ(messages->last().title, "ATTENTION");
}

// Up and Down walk the entry boxes, except from the date back to the order number; the last box
// keeps Down, the order number keeps Up.
TEST_F(StockWindow, ArrowsMoveBetweenTheEntryBoxes)
{
    addProduct("Craie");
    MovementsWindow w(Kind::Entry);
    ASSERT_TRUE(w.load());
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {{0, Qt::Key_Down, 1}, {1, Qt::Key_Down, 2}, {1, Qt::Key_Up, 1}, {2, Qt::Key_Up, 1},
                 {3, Qt::Key_Down, 4}, {4, Qt::Key_Down, 5}, {5, Qt::Key_Down, 5}, {5, Qt::Key_Up, 4},
                 {0, Qt::Key_Up, 0}};
    for (const auto& c : cases) {
        ui::TextBox* from = child(w, qPrintable(QString("Text1_%1").arg(c.from)));
        from->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(from->hasFocus()) << c.from;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(from, &press);
        QApplication::processEvents();
        EXPECT_TRUE(child(w, qPrintable(QString("Text1_%1").arg(c.to)))->hasFocus())
            << c.from << (c.key == Qt::Key_Up ? " up" : " down");
    }
}

// A year without entries opens on a new entry; typed through the boxes, it is listed.
TEST_F(StockWindow, FirstEntryTypedThroughTheBoxes)
{
    const qint64 product = addProduct("Craie");
    addOrigin("Budget");
    addSupplier("Papeterie du Centre");
    const testsupport::Today today;
    MovementsWindow w(Kind::Entry);
    ASSERT_TRUE(w.load());
    EXPECT_FALSE(w.entryPanel()->isHidden());
    EXPECT_EQ(child(w, "Text1_0")->text(), " 1");
    EXPECT_TRUE(today.writtenAs(child(w, "Text1_1")->text(), "dd/MM/yyyy"));
    EXPECT_EQ(child<QLabel>(w, "Label5")->text(), "Craie");

    child(w, "Text1_1")->setText("15/03/2025");
    child(w, "Text1_2")->setText("12.5");
    child(w, "Text1_3")->setText("40");
    child(w, "Text1_4")->setText("2025017");
    w.save();
    EXPECT_EQ(messages->count(), 0) << messages->last().text.toStdString();
    EXPECT_TRUE(w.entryPanel()->isHidden());
    EXPECT_EQ(w.grid()->keyCount(), 1);
    EXPECT_EQ(w.grid()->text(0, 2), "Craie");
    EXPECT_EQ(w.grid()->text(0, 7), "2025017");
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(w.command(i)->isHidden()) << i;
    EXPECT_DOUBLE_EQ(stockOf(product), 40);
    EXPECT_EQ(child<QListWidget>(w, "List8")->item(0)->text(), " 40");
}

// The grid shows the listed entries: a deleted row leaves the others their N°, the first row is
// chosen again, and the question names the row's place in the grid, not its N°.
TEST_F(StockWindow, DeletedEntryLeavesTheOthersTheirNumbers)
{
    const qint64 product = addProduct("Craie");
    for (const char* date : {"02/01/2025", "03/01/2025", "04/01/2025"})
        addMovement(product, date, 1, true);
    MovementsWindow w(Kind::Entry);
    ASSERT_TRUE(w.load());
    ASSERT_EQ(w.grid()->keyCount(), 3);
    w.grid()->highlightRow(1);
    messages->script(ui::Answer::Yes);
    w.runCommand(2);
    EXPECT_EQ(messages->last().text, "Confirmer supression de ligne N°  2");
    ASSERT_EQ(w.grid()->keyCount(), 2);
    EXPECT_EQ(w.grid()->text(1, 0), " 3");
    EXPECT_EQ(w.grid()->text(1, 1), "04/01/2025");
    EXPECT_EQ(w.grid()->highlightedRow(), 0);
    w.grid()->highlightRow(1);
    messages->script(ui::Answer::Yes);
    w.runCommand(2);
    EXPECT_EQ(messages->last().text, "Confirmer supression de ligne N°  2");
    EXPECT_EQ(count("Permanent"), 1);
    EXPECT_EQ(w.grid()->text(0, 1), "02/01/2025");
    // The last one: one blank row, the grid disabled.
    messages->script(ui::Answer::Yes);
    w.runCommand(2);
    EXPECT_EQ(w.grid()->keyCount(), 0);
    EXPECT_EQ(w.grid()->text(0, 1), "");
    EXPECT_FALSE(w.grid()->isEnabled());
    EXPECT_TRUE(w.command(2)->isHidden());
}

// Cancelling the first new exit of an empty year leaves "Nouveau" and "Quitter" only.
TEST_F(StockWindow, EmptyYearOfExits)
{
    const qint64 product = addProduct("Craie");
    addService("Administration");
    addMovement(product, "02/01/2025", 3, true);
    MovementsWindow w(Kind::Exit);
    ASSERT_TRUE(w.load());
    EXPECT_FALSE(w.entryPanel()->isHidden());
    w.cancel();
    EXPECT_FALSE(w.command(1)->isHidden());
    EXPECT_FALSE(w.command(3)->isHidden());
    EXPECT_TRUE(w.command(2)->isHidden());
    EXPECT_TRUE(w.command(4)->isHidden());
}

// After the supplier register returns, the choices come back by their keys.
TEST_F(StockWindow, AnnexListRestoresChoicesByKey)
{
    addProduct("Craie");
    addOrigin("Budget");
    const qint64 origin2 = addOrigin("Don");
    const qint64 first = addSupplier("Alpha");
    const qint64 second = addSupplier("Beta");
    MovementsWindow w(Kind::Entry);
    ASSERT_TRUE(w.load());
    auto* origins = child<ui::KeyedCombo>(w, "Combo3");
    auto* suppliers = child<ui::KeyedCombo>(w, "Combo6");
    origins->selectKey(origin2);
    suppliers->selectKey(second);
    child(w, "Text1_3")->setText("7");
    int shown = 0;
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        ++shown;
        EXPECT_EQ(modal->objectName(), "Fournisseurs_Perm");
        EXPECT_EQ(globals::Liste_Annexe, 1);
        // The register deletes the first supplier and reopens the yearly file.
        yearly().execute("delete from fournisseurs where num = ?", {first});
        common::Reouvre_Base_Exercice();
        addSupplier("Gamma");
        modal->done(0);
    });
    w.openAnnexList(7);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(globals::Liste_Annexe, 0);
    EXPECT_EQ(suppliers->count(), 2);
    EXPECT_EQ(suppliers->currentKey(), second);
    EXPECT_EQ(origins->currentKey(), origin2);
    EXPECT_EQ(child(w, "Text1_3")->text(), "7");
    EXPECT_FALSE(w.entryPanel()->isHidden());
}

// An exit larger than the stock is refused and the panel keeps its input; the exact stock goes.
TEST_F(StockWindow, ExitOfTheWholeStockThroughTheBoxes)
{
    const qint64 product = addProduct("Craie");
    addService("Administration");
    addMovement(product, "02/01/2025", 2.5, true);
    MovementsWindow w(Kind::Exit);
    ASSERT_TRUE(w.load());
    child(w, "Text1_2")->setText("2.6");
    child(w, "Text1_3")->setText("11");
    w.save();
    EXPECT_EQ(messages->last().text, "Stock insuffisant ! ! !");
    EXPECT_FALSE(w.entryPanel()->isHidden());
    EXPECT_EQ(child(w, "Text1_2")->text(), "2.6");
    child(w, "Text1_2")->setText("2.5");
    messages->clear();
    w.save();
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(w.grid()->text(0, 3), "2.5");
    EXPECT_EQ(child<QListWidget>(w, "List7")->count(), 0);
    EXPECT_TRUE(child<QToolButton>(w, "SSCommand1_4")->isHidden());
    EXPECT_DOUBLE_EQ(stockOf(product), 0);
}

// An exit typed through the window keeps the service chosen in its list: the movement journal
// names it on screen and in its print, whichever language the exit was typed in.
TEST_F(StockWindow, AnExitsServiceReachesTheJournalAndItsPrint)
{
    const qint64 product = addProduct("Craie");
    addService("Administration", QString::fromUtf8("الإدارة"));
    const qint64 lab = addService("Laboratoire", QString::fromUtf8("المخبر"));
    addMovement(product, "02/01/2025", 10, true);
    for (const int language : {-1, 1}) {
        SCOPED_TRACE(language == 1 ? "Arabic" : "French");
        globals::Langue_Courante = int16_t(language);
        MovementsWindow w(Kind::Exit);
        ASSERT_TRUE(w.load());
        w.runCommand(1);
        child<ui::KeyedCombo>(w, "Combo3")->selectKey(lab);
        child(w, "Text1_2")->setText("2");
        child(w, "Text1_3")->setText("5");
        w.save();
        EXPECT_TRUE(w.entryPanel()->isHidden()) << messages->last().text.toStdString();
    }
    globals::Langue_Courante = -1;
    EXPECT_EQ(count("Permanent where Service = ?", {lab}), 2);

    stock::JournalWindow journal;
    ASSERT_TRUE(journal.load());
    ASSERT_TRUE(journal.list());
    ASSERT_EQ(journal.grid()->rowCount(), 3);
    for (int row : {1, 2})
        EXPECT_EQ(journal.grid()->text(row, 6), "Laboratoire");
    report::Request sent;
    journal.runCommand(0, pdf(&sent));
    EXPECT_EQ(printed(sent).text().count("| Laboratoire | 2"), 2) << printed(sent).text().toStdString();
}

// The print panel proposes the signatories of the file; the first click writes the defaults,
// and an opening without a change writes nothing.
TEST_F(StockWindow, PrintPanelAndSignatories)
{
    const qint64 product = addProduct("Craie");
    addService("Administration");
    addMovement(product, "02/01/2025", 5, true);
    addMovement(product, "03/01/2025", 1, false, 1, 4);
    addMovement(product, "09/01/2025", 1, false, 1, 4);
    MovementsWindow w(Kind::Exit);
    ASSERT_TRUE(w.load());
    w.runCommand(4);
    EXPECT_FALSE(w.printPanel()->isHidden());
    EXPECT_TRUE(w.command(1)->isHidden());
    EXPECT_EQ(child(w, "Text2_0")->text(), "03/01/2025");
    EXPECT_EQ(child(w, "Text2_1")->text(), "09/01/2025");
    EXPECT_EQ(child(w, "Text3_1")->text(), "Le Directeur");
    EXPECT_EQ(child(w, "Text3_5")->text(), "Le Magasinier");
    w.runPrintPicture(1);
    EXPECT_TRUE(w.printPanel()->isHidden());
    ASSERT_TRUE(QFile::exists(path("Dir_Data.TXT")));
    QFile::remove(path("Dir_Data.TXT"));
    w.runCommand(4);
    w.runPrintPicture(2);
    EXPECT_FALSE(QFile::exists(path("Dir_Data.TXT")));

    // A name typed is written after the print that follows, even a refused one.
    w.runCommand(4);
    child(w, "Text3_2")->setText("M. Amrani");
    w.runPrintPicture(3);  // no voucher number
    EXPECT_EQ(messages->last().text, "N° du bon de sortie omis");
    EXPECT_EQ(stock::readSignatories(stock::signatoriesPath())[1].trimmed(), "M. Amrani");
    child(w, "Text3_0")->setText("4");
    stock::PrintTarget pdf;
    pdf.destination = report::Destination::Pdf;
    pdf.outputPath = path("bon.pdf");
    w.runPrintPicture(3, pdf);
    EXPECT_TRUE(QFile::exists(path("bon.pdf")));
    EXPECT_FALSE(w.printPanel()->isHidden());
}

}  // namespace
