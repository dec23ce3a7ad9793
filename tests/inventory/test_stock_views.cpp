// The stock at a date, the stock card, the movement journal and their prints, and the stock
// and journal windows, offscreen through their handlers.
#include "test_stock_fixture.h"

#include "inventory/stock/journal_window.h"
#include "inventory/stock/stock_window.h"
#include "inventory/stock/year_views.h"
#include "platform/report/report.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using common::PrintOutcome;

namespace {

// Parses dd/MM/yyyy; a text that does not fit gives an invalid QDate.
QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), "dd/MM/yyyy"); }

// Two families, with Craie and Cahier under Papeterie and Savon under Entretien, plus one service
// and one supplier. There are no movements: each test adds its own.
class StockViews : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        papier = addFamily("Papeterie");
        entretien = addFamily("Entretien");
        craie = addProduct("Craie", papier, "طباشير");
        cahier = addProduct("Cahier", papier, "كراس");
        savon = addProduct("Savon", entretien, "صابون");
        admin = addService("Administration", "الإدارة");
        supplier = addSupplier("Papeterie du Centre");
    }
    // Reads one field of every row of Tempon1, the yearly table the prints fill before the report
    // reads it.
    static QStringList tempon(const char* field)
    {
        QStringList out;
        db::Recordset rs = yearly().openRecordset("select * from Tempon1", db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(field);
        return out;
    }
    // Linear search by product key; nullptr when no line has it.
    static const stock::StockLine* lineOf(const std::vector<stock::StockLine>& lines, qint64 key)
    {
        for (const auto& l : lines)
            if (l.key == key)
                return &l;
        return nullptr;
    }

    qint64 papier = 0, entretien = 0, craie = 0, cahier = 0, savon = 0, admin = 0, supplier = 0;
};

// Fractional quantities summed at three decimals; rows of the date itself count, later ones not.
TEST_F(StockViews, StockAtADateWithFractionalQuantities)
{
    // Craie builds up to 12.5, then 12.8 after the two 15/01 entries. It drops to 12.4 after the
    // 0.4 exit and to 7.4 after the 5 exit. Cahier enters 3 and leaves 3.
    addMovement(craie, "10/01/2025", 12.5, true, supplier);
    addMovement(craie, "15/01/2025", 0.1, true, supplier);
    addMovement(craie, "15/01/2025", 0.2, true, supplier);
    addMovement(craie, "20/01/2025", 0.4, false, admin);
    addMovement(craie, "21/01/2025", 5, false, admin);
    addMovement(cahier, "10/01/2025", 3, true, supplier);
    addMovement(cahier, "12/01/2025", 3, false, admin);
    const struct {
        const char* date;
        const char* craie;
    } cases[] = {{"31/12/2024", ""}, {"10/01/2025", " 12.5"}, {"15/01/2025", " 12.8"}, {"20/01/2025", " 12.4"},
                 {"21/01/2025", " 7.4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // -1 as the family lists all three products; Entretien alone gives one line, below.
        const auto lines = stock::stockAt(day(c.date), -1);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].name, "Cahier");  // by name
        // On 31/12/2024 no row is counted yet, so the text is blank; the values carry a leading
        // space.
        EXPECT_EQ(lineOf(lines, craie)->stockText(), c.craie);
    }
    const auto lines = stock::stockAt(day("31/12/2025"), -1);
    EXPECT_EQ(lineOf(lines, cahier)->stockText(), "");       // sums to 0
    EXPECT_FALSE(lineOf(lines, savon)->stock.has_value());  // no row
    EXPECT_EQ(stock::stockAt(day("31/12/2025"), entretien).size(), 1u);
}

// Entries of 10 then 5 and an exit of 4 give balances 10, 15, 11; movements of one date come
// in the order they were recorded.
TEST_F(StockViews, CardRunningBalanceInRecordingOrder)
{
    // Quantities are held in thousandths and exits are negative, so 2.25 becomes -2250. On 05/02
    // the exit of 4 was recorded before the entry of 5, so the balance goes 10000, 6000, 11000,
    // then 8750.
    addMovement(craie, "05/02/2025", 4, false, admin);
    addMovement(craie, "05/02/2025", 5, true, supplier);
    addMovement(craie, "01/02/2025", 10, true, supplier);
    // Service 999 names no row, so its service cell is left blank.
    addMovement(craie, "06/02/2025", 2.25, false, 999);  // a service no longer listed
    const auto card = stock::cardOf(craie, day("31/12/2025"), false);
    ASSERT_EQ(card.size(), 4u);
    const qint64 quantities[] = {10000, -4000, 5000, -2250};
    const qint64 balances[] = {10000, 6000, 11000, 8750};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(card[i].quantity, quantities[i]) << i;
        EXPECT_EQ(card[i].balance, balances[i]) << i;
    }
    EXPECT_EQ(card[0].date, "01/02/2025");
    EXPECT_EQ(card[1].service, "Administration");
    EXPECT_EQ(card[3].service, "");
    // With the Arabic flag, the service comes by its Arabic name. The date limit 05/02 keeps the
    // first three movements.
    EXPECT_EQ(stock::cardOf(craie, day("05/02/2025"), true)[1].service, QString::fromUtf8("الإدارة"));
    // A date before the first movement gives an empty card.
    EXPECT_TRUE(stock::cardOf(craie, day("31/01/2025"), false).empty());
}

TEST_F(StockViews, CardPrintWritesItsRowsAndTexts)
{
    addMovement(craie, "01/02/2025", 10, true, supplier);
    addMovement(craie, "03/02/2025", 2.5, false, admin);
    // The product's unit, which the print writes into ch5.
    yearly().execute("update desi_per set Unite = 'Boîte' where num = ?", {craie});
    report::Request sent;
    // Tempon1 gets one row per movement. It holds the date in num_sal, the entry quantity in
    // nombre, the exit quantity in etat, the balance in numero (10, then 10 - 2.5 = 7.5), and the
    // service in design.
    ASSERT_EQ(stock::printCard(craie, " Craie", day("31/12/2025"), false, pdf(&sent)), PrintOutcome::Printed);
    EXPECT_EQ(tempon("num_sal"), QStringList({"01/02/2025", "03/02/2025"}));
    EXPECT_EQ(tempon("nombre"), QStringList({"10", ""}));
    EXPECT_EQ(tempon("etat"), QStringList({"", " 2.5"}));
    EXPECT_EQ(tempon("numero"), QStringList({"10", "7.5"}));
    EXPECT_EQ(tempon("design"), QStringList({"", "Administration"}));
    EXPECT_EQ(textes("ch4"), " Craie");
    EXPECT_EQ(textes("ch5"), "Boîte");
    EXPECT_EQ(textes("ch6"), " 10 DA");
    EXPECT_EQ(textes("ch3"), "MEDEA");
    EXPECT_EQ(sent.dataFile, globals::Base_Exercice.path());
    const QString text = printed(sent).text();
    EXPECT_TRUE(text.contains("Fiche de stock")) << text.toStdString();
    EXPECT_TRUE(text.contains("7.5"));

    // Arabic: the other template, the Arabic letterhead and service name.
    ASSERT_EQ(stock::printCard(craie, " Craie", day("31/12/2025"), true, pdf(&sent)), PrintOutcome::Printed);
    // The Arabic print takes the perm_coA template and runs right to left, yet the global language
    // stays at -1.
    EXPECT_TRUE(sent.templatePath.endsWith("perm_coA.RPT"));
    EXPECT_EQ(tempon("design"), QStringList({"", QString::fromUtf8("الإدارة")}));
    EXPECT_EQ(globals::Langue_Courante, -1);
    EXPECT_EQ(printed(sent).direction, Qt::RightToLeft);
}

TEST_F(StockViews, CardRefusals)
{
    addMovement(craie, "01/02/2025", 10, true, supplier);
    // Emptied first so the count below proves the refused print wrote no row.
    yearly().execute("delete from Tempon1");
    // No movement up to 31/01, so the card is refused with the message checked below.
    EXPECT_EQ(stock::printCard(craie, " Craie", day("31/01/2025"), false, pdf(nullptr)), PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Auncun mouvement");
    EXPECT_EQ(messages->last().title, "Attention");
    EXPECT_EQ(count("Tempon1"), 0);
    QFile::remove(path("perm_coA.RPT"));
    // The Arabic template is gone, so the Arabic card is refused even though there are movements.
    EXPECT_EQ(stock::printCard(craie, " Craie", day("31/12/2025"), true, pdf(nullptr)), PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Fichier 'perm_coA.RPT' absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
}

// Each stock printed as the list shows it; the box leaves out the empty ones.
TEST_F(StockViews, SituationPrint)
{
    addMovement(craie, "01/02/2025", 12.5, true, supplier);
    addMovement(cahier, "01/02/2025", 0.4, true, supplier);
    const auto lines = stock::stockAt(day("31/12/2025"), -1);
    report::Request sent;
    // Rows follow the lines' order by name. nombre holds the stock as text (0.4 as ".4", and a
    // product with no rows blank), and numero holds the product key.
    ASSERT_EQ(stock::printSituation(lines, false, false, pdf(&sent)), PrintOutcome::Printed);
    EXPECT_EQ(tempon("design"), QStringList({"Cahier", "Craie", "Savon"}));
    EXPECT_EQ(tempon("nombre"), QStringList({".4", "12.5", ""}));
    EXPECT_EQ(tempon("numero"), QStringList({QString::number(cahier), QString::number(craie), QString::number(savon)}));
    EXPECT_TRUE(printed(sent).text().contains("12.5"));
    // With both flags set, Savon's empty stock is left out and the Arabic names are printed.
    ASSERT_EQ(stock::printSituation(lines, true, true, pdf(&sent)), PrintOutcome::Printed);
    EXPECT_EQ(tempon("design"), QStringList({"Cahier", "Craie"}));
    const QString arabic = printed(sent).text();
    EXPECT_TRUE(arabic.contains(QString::fromUtf8("طباشير"))) << arabic.toStdString();
}

// By date, then in the order of recording; an opening row is named; exits in their columns.
TEST_F(StockViews, JournalOrderAndCells)
{
    addMovement(craie, "05/02/2025", 4, false, admin);
    addMovement(cahier, "05/02/2025", 5, true, supplier);
    addMovement(craie, "01/02/2025", 10, true, supplier);
    // An opening row for Savon, dated 01/01, with supplier -1; the journal names it instead of
    // showing a supplier.
    yearly().execute("insert into Permanent ([date], designation, Qte, Prix, E_S, fournisseur) values (?, ?, ?, ?, ?, ?)",
                     {db::dateParam("01/01/2025"), savon, 3.0, 0.0, true, -1});
    // Dated 06/03, outside the searched period, so it is not listed.
    addMovement(craie, "06/03/2025", 1, false, admin);
    stock::Journal journal;
    ASSERT_EQ(journal.search("01/01/2025", "05/02/2025"), common::FilterOutcome::Listed);
    const auto& lines = journal.rows();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].cells[3], "Stock repris au 01/01");
    // Cells 1 to 5 are the date, product, supplier, entry quantity and price; an exit fills the
    // service (6) and exit quantity (7) instead.
    EXPECT_EQ(lines[1].cells.mid(1, 5), QStringList({"01/02/2025", "Craie", "Papeterie du Centre", " 10", " 10"}));
    EXPECT_EQ(lines[2].cells[2], "Craie");  // recorded before the entry of the same date
    EXPECT_EQ(lines[2].cells[6], "Administration");
    EXPECT_EQ(lines[2].cells[7], " 4");
    EXPECT_EQ(lines[2].cells[4], "");
    EXPECT_EQ(lines[3].cells[2], "Cahier");
    stock::Journal oneDay;
    ASSERT_EQ(oneDay.search("05/02/2025", "05/02/2025"), common::FilterOutcome::Listed);
    // A one-day period is accepted and gives the two 05/02 rows.
    EXPECT_EQ(oneDay.count(), 2);

    report::Request sent;
    // The period printed is the one the journal searched, not a new one.
    ASSERT_EQ(stock::printJournal(journal.first(), journal.last(), lines, pdf(&sent)), PrintOutcome::Printed);
    // etat takes each row's entry quantity as its cell reads, blank for the exit row.
    EXPECT_EQ(tempon("etat"), QStringList({" 3", " 10", "", " 5"}));
    EXPECT_EQ(tempon("numero").size(), 4);
    EXPECT_EQ(textes("D1"), "01/01/2025");
    const QString text = printed(sent).text();
    EXPECT_TRUE(text.contains("Papeterie du Centre")) << text.toStdString();
    EXPECT_TRUE(text.contains("Administration"));
}

// The journal prints each quantity as its cell shows it, entries and exits alike: no decimals
// when whole, those it has otherwise ("5", never "5.000", which reads five thousand).
TEST_F(StockViews, JournalPrintsQuantitiesAsTheListShowsThem)
{
    addMovement(craie, "01/02/2025", 20, true, supplier);
    addMovement(cahier, "02/02/2025", 12.25, true, supplier);
    addMovement(craie, "03/02/2025", 5, false, admin);
    addMovement(cahier, "04/02/2025", 2.5, false, admin);
    addMovement(craie, "05/02/2025", 10, false, admin);
    stock::Journal journal;
    ASSERT_EQ(journal.search("01/01/2025", "31/12/2025"), common::FilterOutcome::Listed);
    const auto& lines = journal.rows();
    ASSERT_EQ(lines.size(), 5u);
    report::Request sent;
    ASSERT_EQ(stock::printJournal("01/01/2025", "31/12/2025", lines, pdf(&sent)), PrintOutcome::Printed);
    const report::Document doc = printed(sent);
    QStringList printedRows;
    for (const QString& line : doc.pages.front().lines())
        if (line.startsWith("0") && line.contains("/02/2025")) {
            QStringList cells = line.split(" | ");
            for (QString& cell : cells)
                cell = cell.trimmed();
            printedRows << cells.join(" | ");
        }
    // Each row as the window's cells read (date, product, supplier, entry quantity, price; or
    // service and exit quantity), the blank cells left out.
    QStringList shown;
    // Rebuilds each row from the window's cells, skipping blank ones. The price is formatted with
    // two decimals, as the print shows it.
    for (const auto& l : lines) {
        QStringList cells;
        for (int c : {1, 2, 3, 4, 5, 6, 7})
            if (!l.cells.value(c).trimmed().isEmpty())
                cells << (c == 5 ? QString("%1").arg(l.cells[c].trimmed().toDouble(), 0, 'f', 2) : l.cells[c].trimmed());
        shown << cells.join(" | ");
    }
    EXPECT_EQ(printedRows.join('\n'), shown.join('\n')) << doc.text().toStdString();
    // The exit of 5 prints as "5" and the exit of 2.5 as "2.5"; neither gets fixed decimals.
    EXPECT_EQ(printedRows.value(2), "03/02/2025 | Craie | Administration | 5");
    EXPECT_EQ(printedRows.value(3), "04/02/2025 | Cahier | Administration | 2.5");
    EXPECT_FALSE(doc.text().contains(".000"));
}

// ---- the windows

TEST_F(StockViews, StockWindowAppliesDateAndFamily)
{
    addMovement(craie, "01/02/2025", 12.5, true, supplier);
    addMovement(savon, "03/02/2025", 2, true, supplier);
    // 31/01 comes before both movements, so every stock cell is blank; row 0 is Cahier because
    // lines are sorted by name.
    stock::StockWindow w(day("31/01/2025"));
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.grid()->text(0, 1), " Cahier");
    EXPECT_EQ(w.grid()->text(1, 2), "");
    EXPECT_EQ(w.findChild<QLabel*>("Label2_1")->text(), "Au : 31/01/2025");

    // Command 2 opens the date panel. An invalid date keeps it open with a message, and a valid
    // one closes it.
    w.runCommand(2);
    w.dateBox()->setText("31/02/2025");
    w.applyDateAndFamily();
    EXPECT_EQ(messages->last().text, "Date incorrecte");
    EXPECT_FALSE(w.datePanel()->isHidden());

    w.dateBox()->setText("28/02/2025");
    // Family index 1 is taken as Papeterie here. It keeps Craie and Cahier, and Craie reads 12.5
    // by 28/02.
    w.families()->setCurrentIndex(1);
    w.applyDateAndFamily();
    EXPECT_TRUE(w.datePanel()->isHidden());
    EXPECT_EQ(w.familyShown()->text(), " Papeterie");
    ASSERT_EQ(w.lines().size(), 2u);
    EXPECT_EQ(w.grid()->text(1, 2), " 12.5");

    // A typed text that names no family lists every product.
    w.runCommand(2);
    // A typed name that matches no family falls back to all three products, shown as Ensemble.
    w.families()->setEditText("Inconnue");
    w.applyDateAndFamily();
    EXPECT_EQ(w.lines().size(), 3u);
    EXPECT_EQ(w.familyShown()->text(), " Ensemble");
}

TEST_F(StockViews, StockWindowPrintsTheSelectedProduct)
{
    addMovement(craie, "01/02/2025", 12.5, true, supplier);
    stock::StockWindow w(day("31/12/2025"));
    ASSERT_TRUE(w.load());
    // Row 1 is Craie, after Cahier by name, so the card printed is Craie's.
    w.selectRow(1);
    w.runCommand(1);
    report::Request sent;
    w.print(pdf(&sent));
    EXPECT_EQ(textes("ch4"), " Craie");
    // Ticking the situation option reveals the hide-zero box; the Arabic option then picks the
    // eta_stoa template.
    w.situationOption()->setChecked(true);
    EXPECT_FALSE(w.hideZero()->isHidden());
    w.arabicOption()->setChecked(true);
    w.print(pdf(&sent));
    EXPECT_TRUE(sent.templatePath.endsWith("eta_stoa.RPT"));
    EXPECT_FALSE(w.printPanel()->isHidden());  // stays open for another print
}

TEST_F(StockViews, JournalWindowChecksThePeriod)
{
    addMovement(craie, "01/02/2025", 10, true, supplier);
    addMovement(craie, "05/03/2025", 4, false, admin);
    stock::JournalWindow w;
    // Loading fills the two dates with the first and last movement dates, and hides the print
    // command until a list is made.
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.dateBox(0)->text(), "01/02/2025");
    EXPECT_EQ(w.dateBox(1)->text(), "05/03/2025");
    EXPECT_TRUE(w.command(0)->isHidden());
    const struct {
        const char* first;
        const char* last;
        const char* message;
    } refusals[] = {{"01/02/202", "05/03/2025", "Saisie des dates incorrecte"},
                    {"31/02/2025", "05/03/2025", "Saisie des dates incorrecte"},
                    {"06/03/2025", "05/03/2025", "Non concordance de dates ? ? ?"},
                    {"02/02/2025", "04/03/2025", "Aucun mouvement durant cette période"}};
    for (const auto& r : refusals) {
        w.dateBox(0)->setText(r.first);
        w.dateBox(1)->setText(r.last);
        EXPECT_FALSE(w.list()) << r.first;
        EXPECT_EQ(messages->last().text, r.message);
    }
    // Compared as dates, not as texts.
    w.dateBox(0)->setText("31/01/2025");
    w.dateBox(1)->setText("01/03/2025");
    ASSERT_TRUE(w.list());
    EXPECT_EQ(w.lines().size(), 1u);
    // Rows are numbered from 1 in the first column.
    EXPECT_EQ(w.grid()->text(0, 0), " 1");
    EXPECT_TRUE(w.dateFrame()->isHidden());
    EXPECT_FALSE(w.command(0)->isHidden());
    // A period refused afterwards leaves the rows listed and the period the print takes.
    w.dateBox(0)->setText("02/02/2025");
    w.dateBox(1)->setText("04/03/2025");
    EXPECT_FALSE(w.list());
    EXPECT_EQ(w.grid()->keyCount(), 1);
    report::Request sent;
    w.runCommand(0, pdf(&sent));
    EXPECT_EQ(tempon("num_sal"), QStringList({"01/02/2025"}));
    EXPECT_EQ(textes("D1"), "31/01/2025");
    EXPECT_EQ(textes("ch1"), "Lycée Ibn Khaldoun");
    // Command 2 reopens the date frame and hides the print command again.
    w.runCommand(2);
    EXPECT_FALSE(w.dateFrame()->isHidden());
    EXPECT_TRUE(w.command(0)->isHidden());
}

}  // namespace
