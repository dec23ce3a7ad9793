// The supplier situation of both inventories: the hand-over and the default period, the checks of
// the print command in their order, the statement as a table of periods and totals (the amount in
// words is the figure printed), the fields of `textes` each print writes, the language put back,
// and what the two templates print from the main database and from a fiscal-year file.
#include "test_suppliers_fixture.h"

#include "common/texts/words.h"
#include "inventory/suppliers/situation.h"
#include "inventory/suppliers/situation_window.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

using suppliers::Inventory;
using suppliers::SupplierSituation;
using Outcome = suppliers::SupplierSituation::Outcome;

namespace {

// The lines 1 to 3 of an amount in words, as the words module writes them.
QStringList words(double amount, bool arabic)
{
    arabic ? common::Montant_Lettres_A(amount) : common::Montant_Lettres_F(amount);
    QStringList lines;
    for (int k = 1; k <= 3; ++k)
        lines << (k <= globals::Nb_Lignes_Montant ? globals::Lignes_Montant[size_t(k)] : QString());
    return lines;
}

struct Bought {
    const char* date;
    QVariant qte;
    QVariant prix;
};

struct StatementCase {
    const char* name;
    std::vector<Bought> bought;
    const char* first;
    const char* last;
    bool arabic;
    const char* refusal;  // nullptr: printed
    double total;         // the figure printed and written in words
    bool nullTotal;       // no amount at all: the three lines empty
};

std::vector<StatementCase> statementCases()
{
    const std::vector<Bought> year = {{"10/01/2025", 2, 1000.0}, {"15/02/2025", 1, 234.5}, {"20/03/2025", 4, 12.25}};
    return {
        {"WholePeriod", year, "01/01/2025", "31/12/2025", false, nullptr, 2283.5, false},
        {"PartOfThePeriod", year, "01/02/2025", "15/02/2025", false, nullptr, 234.5, false},
        {"OneDayPeriod", year, "10/01/2025", "10/01/2025", false, nullptr, 2000, false},
        {"ArabicWords", year, "01/01/2025", "31/12/2025", true, nullptr, 2283.5, false},
        {"ReversedPeriod", year, "31/12/2025", "01/01/2025", false, "Non concordance de dates ? ? ?", 0, false},
        {"PeriodWithoutPurchases", year, "01/06/2025", "30/06/2025", false, "Aucun achat durant cette période", 0,
         false},
        {"HalfTypedDate", year, "01/01/2", "31/12/2025", false, "Saisie incorrecte", 0, false},
        {"EmptyDate", year, "01/01/2025", "", false, "Saisie incorrecte", 0, false},
        {"TenCharactersNoDay", year, "31/02/2025", "31/12/2025", false, "Date incorrecte", 0, false},
        {"TenCharactersNoDate", year, "01/01/2025", "3a/12/2025", false, "Date incorrecte", 0, false},
        {"NullTotal", {{"10/01/2025", 1, QVariant()}}, "01/01/2025", "31/12/2025", false, nullptr, 0, true},
        {"TwentyNineCentimes", {{"10/01/2025", 1, 0.29}}, "01/01/2025", "31/12/2025", false, nullptr, 0.29, false},
        {"SevenTenthsOfAHundred", {{"10/01/2025", 0.7, 100.0}}, "01/01/2025", "31/12/2025", false, nullptr, 70, false},
        {"ManyCentimes", {{"10/01/2025", 3, 0.1}, {"11/01/2025", 0.5, 10.25}, {"12/01/2025", 0.5, 10.25}},
         "01/01/2025", "31/12/2025", false, nullptr, 10.56, false},
        // A line of 5.125 prints 5.13 and counts 5.13: the total is the sum of the printed lines.
        {"HalfACentimeCountsAsItPrints", {{"10/01/2025", 0.5, 10.25}}, "01/01/2025", "31/12/2025", false, nullptr,
         5.13, false},
        {"ThreeLinesAddUp", {{"10/01/2025", 0.5, 10.25}, {"11/01/2025", 0.5, 10.25}, {"12/01/2025", 0.5, 10.25}},
         "01/01/2025", "31/12/2025", false, nullptr, 15.39, false},
        {"ArabicLinesAddUp", {{"10/01/2025", 0.5, 10.25}, {"11/01/2025", 1000, 2.005}}, "01/01/2025", "31/12/2025",
         true, nullptr, 2010.13, false},
        {"JustBelowAThousandMillion", {{"10/01/2025", 1, 999999999.99}}, "01/01/2025", "31/12/2025", false, nullptr,
         999999999.99, false},
        {"ArabicJustBelowAThousandMillion", {{"10/01/2025", 1, 999999999.99}}, "01/01/2025", "31/12/2025", true,
         nullptr, 999999999.99, false},
        {"AThousandMillion", {{"10/01/2025", 1, 1000000000.0}}, "01/01/2025", "31/12/2025", false,
         "Montant trop élevé pour être écrit en lettres", 0, false},
        // A line no count of centimes can hold is refused, never counted as 0 beside the others.
        {"LineBeyondTheSum", {{"10/01/2025", 1, 10.0}, {"11/01/2025", 10000000.0, 1e12}}, "01/01/2025",
         "31/12/2025", false, "Montant trop élevé pour être écrit en lettres", 0, false},
        {"SumBeyondItsCount", {{"10/01/2025", 1, 6e16}, {"11/01/2025", 1, 6e16}}, "01/01/2025", "31/12/2025", false,
         "Montant trop élevé pour être écrit en lettres", 0, false},
    };
}

std::string caseName(const ::testing::TestParamInfo<StatementCase>& info) { return info.param.name; }

QString textes(db::Database& d, const char* field)
{
    db::Recordset rs = d.openRecordset("select * from textes");
    return rs.eof() ? QString("<none>") : rs.text(field);
}

}  // namespace

class SituationFixture : public SuppliersFixture {
protected:
    void SetUp() override
    {
        SuppliersFixture::SetUp();
        chaise = addProduct(Inventory::General, "Chaise");
        alpha = addSupplier(Inventory::General, "Alpha", "A01", "021 00");
        handOver(alpha, "Alpha  021 00");
        // Marks left by earlier prints.
        for (Inventory b : {Inventory::General, Inventory::Permanent})
            base(b).execute("update textes set ch5 = 'x5', ch6 = 'x6', ch9 = 'x9', ch10 = 'x10', ch11 = 'x11', "
                            "ch12 = 'x12', ch13 = 'x13'");
    }
    static void handOver(qint64 supplier, const QString& heading)
    {
        globals::Texte_Temp_2 = QString::number(supplier);
        globals::Texte_Temp_1 = heading;
    }
    void buy(Inventory inventory, qint64 supplier, const Bought& b, qint64 product)
    {
        add(base(inventory), "Permanent", "[date], designation, fournisseur, Qte, Prix, E_S",
            {db::dateParam(b.date), product, supplier, b.qte, b.prix, true});
    }
    Outcome print(SupplierSituation& s, const QString& name = "situation.pdf")
    {
        return s.printCommand(report::Destination::Pdf, dir.filePath(name));
    }
    // The document the last print sent, as the engine lays it out.
    static report::Document printed(const SupplierSituation& s)
    {
        const report::Request& r = s.lastRequest();
        return report::build(r.templatePath, r.dataFile, r.selection, r.options);
    }

    qint64 chaise = 0, alpha = 0;
};

class StatementTable : public SituationFixture, public ::testing::WithParamInterface<StatementCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, StatementTable, ::testing::ValuesIn(statementCases()), caseName);

TEST_P(StatementTable, PrintsOrRefuses)
{
    const StatementCase& c = GetParam();
    for (const Bought& b : c.bought)
        buy(Inventory::General, alpha, b, chaise);
    // Another supplier's purchases never count.
    const qint64 beta = addSupplier(Inventory::General, "Beta");
    buy(Inventory::General, beta, {"10/01/2025", 1, 5000.0}, chaise);

    SupplierSituation s(suppliers::twin(Inventory::General));
    s.load(QDate(2025, 4, 1));
    s.firstDate = c.first;
    s.lastDate = c.last;
    s.invoiceNumber = " F-12 ";
    s.invoiceDate = "15/03/2025";
    s.arabic = c.arabic;
    const Outcome outcome = print(s);
    db::Database& main = base(Inventory::General);
    if (c.refusal) {
        EXPECT_NE(outcome, Outcome::Printed);
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, QString::fromUtf8(c.refusal));
        // Nothing written.
        EXPECT_EQ(textes(main, "ch9"), "x9");
        EXPECT_EQ(textes(main, "ch11"), "x11");
        return;
    }
    ASSERT_EQ(outcome, Outcome::Printed);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(textes(main, "ch9"), "F-12");
    EXPECT_EQ(textes(main, "ch10"), "Médéa Le 15/03/2025");
    const QStringList expected = c.nullTotal ? QStringList{"", "", ""} : words(c.total, c.arabic);
    EXPECT_EQ(textes(main, "ch11"), expected[0]);
    EXPECT_EQ(textes(main, "ch12"), expected[1]);
    EXPECT_EQ(textes(main, "ch13"), expected[2]);
    // The statement's own fields only.
    EXPECT_EQ(textes(main, "ch5"), "x5");
    EXPECT_EQ(textes(main, "ch6"), "x6");
    // The total the template prints is the figure in words.
    const report::Value* total = s.lastRequest().options.values.find("total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->variant().toDouble(), c.total);
    EXPECT_EQ(globals::Langue_Courante, -1);
    // The statement does not contradict itself: its printed lines add up to its printed total.
    const report::Document doc = printed(s);
    qint64 lines = 0, printedTotal = -1;
    for (const report::Page& page : doc.pages)
        for (const QString& line : page.lines(doc.direction)) {
            const QStringList cells = line.split(" | ");
            const auto centimes = [](QString t) { return qRound64(t.remove(' ').remove(QChar(0x00A0)).toDouble() * 100); };
            if (cells.size() == 5)
                lines += centimes(cells.last());
            else if (cells.size() == 2 && (cells[0] == "Total" || cells[0] == QString::fromUtf8("الـمـجـمـوع")))
                printedTotal = centimes(cells[1]);
        }
    if (!c.nullTotal) {
        EXPECT_EQ(lines, qRound64(c.total * 100)) << doc.text().toStdString();
        EXPECT_EQ(printedTotal, qRound64(c.total * 100)) << doc.text().toStdString();
    }
}

// The purchase list prints the same total: a line beyond what it can count refuses it too.
TEST_F(SituationFixture, PurchaseListRefusesALineBeyondItsTotal)
{
    buy(Inventory::General, alpha, {"10/01/2025", 1, 10.0}, chaise);
    buy(Inventory::General, alpha, {"11/01/2025", 10000000.0, 1e12}, chaise);
    SupplierSituation s(suppliers::twin(Inventory::General));
    s.load(QDate(2025, 4, 1));
    s.choice = SupplierSituation::Choice::PurchaseList;
    EXPECT_EQ(print(s), Outcome::TooLarge);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Montant trop élevé pour être écrit en lettres");
    EXPECT_EQ(textes(base(Inventory::General), "ch5"), "x5");
}

TEST_F(SituationFixture, WordsOfTheCentimeCases)
{
    // The figures of the table above as the statement words them.
    EXPECT_TRUE(words(70, false)[0].startsWith("*** SOIXANTE DIX DINARS "));
    EXPECT_TRUE(words(0.29, false)[0].contains("VINGT NEUF CENTIMES"));
    // Below a thousand million dinars the words need three lines at most.
    EXPECT_FALSE(words(999999999.99, false)[2].isEmpty());
    EXPECT_LE(globals::Nb_Lignes_Montant, 3);
    words(999999999.99, true);
    EXPECT_LE(globals::Nb_Lignes_Montant, 3);
}

TEST_F(SituationFixture, HandOverAndDefaultPeriod)
{
    const qint64 beta = addSupplier(Inventory::General, "Beta");
    buy(Inventory::General, beta, {"03/09/2024", 1, 10.0}, chaise);
    buy(Inventory::General, alpha, {"20/05/2025", 1, 10.0}, chaise);
    buy(Inventory::General, alpha, {"01/01/2025", 1, 10.0}, chaise);
    add(base(Inventory::General), "Permanent", "[date], fournisseur, Qte, Prix, E_S",
        {db::dateParam("01/01/2026"), alpha, 1, 1, false});  // an exit is no entry
    SupplierSituation s(suppliers::twin(Inventory::General));
    s.load(QDate(2025, 6, 30));
    EXPECT_EQ(s.supplier(), alpha);
    EXPECT_EQ(s.heading, "Alpha  021 00");
    // From the first to the last entry of every supplier.
    EXPECT_EQ(s.firstDate, "03/09/2024");
    EXPECT_EQ(s.lastDate, "20/05/2025");
    EXPECT_EQ(s.invoiceDate, "30/06/2025");
    EXPECT_EQ(s.invoiceNumber, "");

    // Without any entry, today's date in the three boxes.
    SupplierSituation empty(suppliers::twin(Inventory::Permanent));
    empty.load(QDate(2025, 6, 30));
    EXPECT_EQ(empty.firstDate, "30/06/2025");
    EXPECT_EQ(empty.lastDate, "30/06/2025");
}

TEST_F(SituationFixture, ChecksComeInTheirOrder)
{
    buy(Inventory::General, alpha, {"10/01/2025", 1, 10.0}, chaise);
    QFile::remove(path("St_Fourn.RPT"));
    SupplierSituation s(suppliers::twin(Inventory::General));
    s.load(QDate(2025, 4, 1));
    struct Step {
        const char* first;
        const char* last;
        const char* message;
        ui::Icon icon;
        const char* title;
    };
    for (const Step& step : {Step{"31/12/2025", "01/01/2025", "Non concordance de dates ? ? ?", ui::Icon::Critical, "ATTENTION"},
                             Step{"01/06/2025", "30/06/2025", "Aucun achat durant cette période", ui::Icon::Information,
                                  "Attention"},
                             Step{"01/01/2025", "31/01/2025", "Fichier 'St_Fourn.RPT' absent", ui::Icon::Critical,
                                  "ATTENTION"}}) {
        SCOPED_TRACE(step.message);
        messages->clear();
        s.firstDate = step.first;
        s.lastDate = step.last;
        EXPECT_NE(print(s), Outcome::Printed);
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, QString::fromUtf8(step.message));
        EXPECT_EQ(messages->last().icon, step.icon);
        EXPECT_EQ(messages->last().title, step.title);
    }
    // The list's template is there.
    s.choice = SupplierSituation::Choice::PurchaseList;
    EXPECT_EQ(print(s), Outcome::Printed);
}

TEST_F(SituationFixture, EachPrintWritesOnlyItsOwnFields)
{
    buy(Inventory::General, alpha, {"10/01/2025", 1, 1234567.0}, chaise);  // two lines of words
    buy(Inventory::General, alpha, {"10/02/2025", 1, 1.0}, chaise);
    SupplierSituation s(suppliers::twin(Inventory::General));
    s.load(QDate(2025, 4, 1));
    s.firstDate = "01/01/2025";
    s.lastDate = "31/01/2025";
    ASSERT_EQ(print(s), Outcome::Printed);
    db::Database& main = base(Inventory::General);
    EXPECT_FALSE(textes(main, "ch12").isEmpty());
    EXPECT_EQ(textes(main, "ch9"), "");  // an empty invoice number
    EXPECT_EQ(textes(main, "ch10"), "Médéa Le 01/04/2025");

    // A list leaves the statement's fields.
    s.choice = SupplierSituation::Choice::PurchaseList;
    s.lastDate = "28/02/2025";
    ASSERT_EQ(print(s), Outcome::Printed);
    EXPECT_EQ(textes(main, "ch5"), "01/01/2025");
    EXPECT_EQ(textes(main, "ch6"), "28/02/2025");
    EXPECT_FALSE(textes(main, "ch12").isEmpty());

    // A one-line total after a two-line one empties the second and third lines; the list's
    // dates stay.
    s.choice = SupplierSituation::Choice::Statement;
    s.firstDate = "01/02/2025";
    s.invoiceDate = "";
    ASSERT_EQ(print(s), Outcome::Printed);
    EXPECT_EQ(textes(main, "ch11"), words(1, false)[0]);
    EXPECT_EQ(textes(main, "ch12"), "");
    EXPECT_EQ(textes(main, "ch13"), "");
    EXPECT_EQ(textes(main, "ch10"), "Médéa Le ");
    EXPECT_EQ(textes(main, "ch5"), "01/01/2025");
}

TEST_F(SituationFixture, LetterheadInThePrintsLanguageAndTheProgramsLanguageKept)
{
    buy(Inventory::General, alpha, {"10/01/2025", 1, 10.0}, chaise);
    globals::Mode_Alger = 1;
    globals::Region_Alger = 1;
    SupplierSituation s(suppliers::twin(Inventory::General));
    s.load(QDate(2025, 4, 1));
    s.invoiceDate = "15/03/2025";
    db::Database& main = base(Inventory::General);

    s.arabic = true;
    ASSERT_EQ(print(s), Outcome::Printed);
    EXPECT_EQ(globals::Langue_Courante, -1);
    EXPECT_EQ(textes(main, "ch1"), QString::fromUtf8("ثانوية ابن خلدون"));
    EXPECT_TRUE(textes(main, "ch3").contains(QString::fromUtf8("ولايــة الـجـزائـر")));
    EXPECT_EQ(textes(main, "ch10"), "Médéa Le 15/03/2025");  // French in either language
    EXPECT_TRUE(textes(main, "ch11").endsWith("***"));

    globals::Langue_Courante = 1;
    s.arabic = false;
    s.choice = SupplierSituation::Choice::PurchaseList;
    ASSERT_EQ(print(s), Outcome::Printed);
    EXPECT_EQ(globals::Langue_Courante, 1);
    EXPECT_EQ(textes(main, "ch1"), "Lycée Ibn Khaldoun");
    EXPECT_EQ(textes(main, "ch3"), " Direction de l'Education d'Alger   Est ");
}

// The yearly twin on a fiscal-year file made by the common code: its own textes row (added when
// missing), the wilaya alone, the products of desi_per, the opening rows of the year.
TEST_F(SituationFixture, PermanentInventoryOnAFiscalYearFile)
{
    db::Database& year = base(Inventory::Permanent);
    year.execute("delete from textes");
    const qint64 craie = addProduct(Inventory::Permanent, "Craie blanche");
    const qint64 a = addSupplier(Inventory::Permanent, "Papeterie Nour", "P01", "025 11");
    addPurchase(Inventory::Permanent, -1, "01/01/2025", 30, 2, craie);  // the opening stock
    addPurchase(Inventory::Permanent, a, "10/03/2025", 0.7f, 100, craie);
    addPurchase(Inventory::Permanent, a, "11/03/2025", 5, 3, craie, false);  // an exit
    handOver(a, "Papeterie Nour  025 11");

    SupplierSituation s(suppliers::twin(Inventory::Permanent));
    s.load(QDate(2025, 4, 1));
    EXPECT_EQ(s.firstDate, "01/01/2025");  // the opening rows count for the default period
    EXPECT_EQ(s.lastDate, "10/03/2025");
    s.lastDate = "31/01/2025";  // ... but never for a supplier's period
    EXPECT_EQ(print(s), Outcome::NoPurchase);
    EXPECT_EQ(textes(year, "ch1"), "<none>");

    s.lastDate = "31/03/2025";
    s.invoiceNumber = "77";
    ASSERT_EQ(print(s), Outcome::Printed);
    EXPECT_EQ(textes(year, "ch1"), "Lycée Ibn Khaldoun");
    EXPECT_EQ(textes(year, "ch3"), "MEDEA");
    EXPECT_EQ(textes(year, "ch9"), "77");
    EXPECT_EQ(textes(year, "ch11"), words(70, false)[0]);
    EXPECT_EQ(textes(base(Inventory::General), "ch9"), "x9");  // the main database's row is not this one's
    EXPECT_EQ(s.lastRequest().dataFile, globals::Chemin_Base_Exercice);

    const QString doc = printed(s).text();
    EXPECT_TRUE(doc.contains("Craie blanche")) << doc.toStdString();
    EXPECT_TRUE(doc.contains("Papeterie Nour"));
    EXPECT_TRUE(doc.contains("Facture N° 77"));
    EXPECT_TRUE(doc.contains("70.00"));
    EXPECT_TRUE(doc.contains(words(70, false)[0]));
    EXPECT_FALSE(doc.contains("60.00"));  // neither the opening stock nor the exit

    s.arabic = true;
    s.choice = SupplierSituation::Choice::PurchaseList;
    ASSERT_EQ(print(s), Outcome::Printed);
    EXPECT_EQ(textes(year, "ch3"), QString::fromUtf8("المدية"));
    const report::Document list = printed(s);
    EXPECT_EQ(list.direction, Qt::RightToLeft);
    EXPECT_TRUE(list.text().contains("Craie blanche"));
    EXPECT_TRUE(list.text().contains(QString::fromUtf8("كـشـف الـمـشـتـريـات")));
    EXPECT_TRUE(list.text().contains("31/03/2025"));
}

TEST_F(SituationFixture, GeneralStatementPrintsThePeriodsPurchases)
{
    const qint64 armoire = addProduct(Inventory::General, "Armoire");
    buy(Inventory::General, alpha, {"10/01/2025", 2, 1000.0}, chaise);
    buy(Inventory::General, alpha, {"12/01/2025", 0.7, 100.0}, armoire);
    buy(Inventory::General, alpha, {"12/05/2025", 1, 999.0}, armoire);  // after the period
    SupplierSituation s(suppliers::twin(Inventory::General));
    s.load(QDate(2025, 4, 1));
    s.firstDate = "01/01/2025";
    s.lastDate = "31/01/2025";
    ASSERT_EQ(print(s), Outcome::Printed);
    EXPECT_EQ(s.lastRequest().selection.formulaText(),
              QString("{Permanent.date} >= date(2025,01,01) And {Permanent.date}<= date(2025,01,31) And "
                      "{Permanent.E_S} = True and {Permanent.fournisseur} = %1")
                  .arg(alpha));
    const report::Document doc = printed(s);
    EXPECT_EQ(doc.rowCount, 2);
    EXPECT_TRUE(doc.text().contains("Chaise"));
    EXPECT_TRUE(doc.text().contains("Armoire"));
    EXPECT_TRUE(doc.text().contains("2 070.00"));
    EXPECT_TRUE(doc.text().contains("Direction de l'Education de : MEDEA"));
    EXPECT_TRUE(QFileInfo(dir.filePath("situation.pdf")).size() > 0);
}

// The window: the hand-over read at its load, Label44 only on the yearly twin, the keys of the
// date boxes, and the print command run from Enter.
TEST_F(SituationFixture, WindowOfEachTwin)
{
    for (Inventory inventory : {Inventory::General, Inventory::Permanent}) {
        suppliers::Sit_Fourn w(suppliers::twin(inventory));
        EXPECT_EQ(w.objectName(), suppliers::twin(inventory).situationName);
        EXPECT_EQ(w.windowTitle(), "Situation du Fournisseur . . .");
        EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(), "Alpha  021 00");
        EXPECT_EQ(w.findChild<QLabel*>("Label44") != nullptr, inventory == Inventory::Permanent);
        EXPECT_TRUE(w.findChild<QRadioButton*>("SSOption1_0")->isChecked());
        EXPECT_TRUE(w.findChild<QRadioButton*>("SSOption2_1")->isChecked());
    }

    buy(Inventory::General, alpha, {"10/01/2025", 1, 10.0}, chaise);
    suppliers::Sit_Fourn w(suppliers::twin(Inventory::General));
    auto* first = w.findChild<ui::DateBox*>("Text1_0");
    auto* last = w.findChild<ui::DateBox*>("Text1_1");
    EXPECT_EQ(first->text(), "10/01/2025");

    // Backspace on 12/05/2 leaves 12/05/; the next one empties the box.
    last->setText("12/05/2");
    last->setCursorPosition(7);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(last, &back);
    EXPECT_EQ(last->text(), "12/05/");
    QApplication::sendEvent(last, &back);
    EXPECT_EQ(last->text(), "");

    // Enter in a half-typed box is refused by the key filter; in the last date it prints.
    last->setText("12/0");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(last, &enter);
    EXPECT_EQ(messages->count(), 0);
    last->setText("31/12/2025");
    w.findChild<QRadioButton*>("SSOption1_1")->setChecked(true);
    w.findChild<QRadioButton*>("SSOption2_0")->setChecked(true);
    QApplication::sendEvent(last, &enter);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(w.situation().lastRequest().options.language, report::Language::Arabic);
    EXPECT_EQ(QFileInfo(w.situation().lastRequest().templatePath).fileName(), "S2_Fourn.RPT");
    EXPECT_EQ(textes(base(Inventory::General), "ch6"), "31/12/2025");

    // A box left half typed is caught by the print image.
    first->setText("01/01/20");
    EXPECT_EQ(w.print(report::Destination::Pdf, dir.filePath("w.pdf")), Outcome::Incomplete);
    EXPECT_EQ(messages->last().text, "Saisie incorrecte");
}
