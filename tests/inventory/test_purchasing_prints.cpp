// The four prints of the purchasing window: the headings each writes into `textes`, the
// documents each selects, the language of each, the amount in words of an invoice and its
// limit, and the refusals before anything is written.
#include "test_purchasing_fixture.h"

#include "common/texts/words.h"
#include "inventory/purchasing/prints.h"

using purchasing::Kind;
using common::PrintJob;
using purchasing::PrintTarget;
using purchasing::Purchasing;
using purchasing::SaveOutcome;

// Stores three orders and one invoice for the print tests. The invoice is 4 × 2 500.5 = 10 002.00,
// the amount used for the words checks.
class PurchasingPrints : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        ASSERT_TRUE(p.load());
        january = store(p, Kind::Order, "05/01/2024", "BC-1", "Sarl Alpha", {{"Chaise", "4", "2500"}}, "021 11 22 33",
                        "Médéa");
        march = store(p, Kind::Order, "15/03/2024", "BC-2", "Librairie du Port",
                      {{"Cahiers", "100", "45.5"}, {"Stylos", "200", "12"}});
        june = store(p, Kind::Order, "30/06/2024", "BC-3", "Sarl Beta", {{"Papier", "10", "350.25"}});
        invoice = store(p, Kind::Invoice, "20/02/2024", "F-1", "Sarl Alpha", {{"Chaise", "4", "2500.5"}}, "021 11 22 33",
                        "Médéa");
        messages->clear();
    }
    // A target that writes a PDF into the test's folder.
    PrintTarget pdf(const QString& name) const
    {
        return {report::Destination::Pdf, dir.filePath(name), nullptr};
    }
    QString textes(const QString& field)
    {
        db::Recordset rs = p.database().openRecordset("select * from textes");
        // "<no row>" marks an empty textes table; fields compared against it start with "<".
        return rs.eof() ? QString("<no row>") : rs.text(field);
    }
    int textesRows() { return count(p, "textes"); }
    // The printed document's lines, as the engine lays them out.
    // The document a job's request would print, as the engine lays it out.
    report::Document document(const PrintJob& job)
    {
        // Builds what the engine would print from the job's template and the purchasing database,
        // so tests can read the laid-out text and row count.
        const report::Request request = common::requestFor(job);
        return report::build(path(job.templateName), p.databasePath(), request.selection, request.options);
    }
    QStringList printed(const PrintJob& job) { return document(job).text().split('\n'); }
    // Opens the chosen stored document for modification, as "Modifier" does.
    void modify(Kind kind, int row)
    {
        p.list(kind).choose(row);
        // The modification date 2024-07-01 is only the date startModify is given; the document
        // keeps its own date.
        ASSERT_TRUE(p.startModify(kind, QDate(2024, 7, 1)));
    }

    Purchasing p;
    qint64 january = 0, march = 0, june = 0, invoice = 0;
};

TEST_F(PurchasingPrints, ListsInTheProgramsLanguage)
{
    struct Case {
        const char* name;
        int16_t langue;
        Kind kind;
        const char* templateName;
        const char* ch1;
        const char* ch3;
        const char* ch4;
        const char* ch5;
        const char* heading;
        int rows;
    };
    // Langue_Courante -1 gives the French template and day-first dates, and 1 gives the Arabic
    // template and year-first dates. The rows are the three orders or the single invoice.
    const Case cases[] = {
        {"orders in French", -1, Kind::Order, "BC_RCP_L.RPT", "Lycée Ibn Khaldoun", "MEDEA", "05/01/2024", "30/06/2024",
         "LISTE DES BONS DE COMMANDE", 3},
        {"orders in Arabic", 1, Kind::Order, "BC_RCP_A.RPT", "ثانوية ابن خلدون", "المدية", "2024/01/05", "2024/06/30",
         "قائمة وصولات الطلب", 3},
        {"invoices in French", -1, Kind::Invoice, "F_RCP_L.RPT", "Lycée Ibn Khaldoun", "MEDEA", "20/02/2024",
         "20/02/2024", "LISTE DES FACTURES", 1},
        {"invoices in Arabic", 1, Kind::Invoice, "F_RCP_A.RPT", "ثانوية ابن خلدون", "المدية", "2024/02/20", "2024/02/20",
         "قائمة الفاتورات", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list print follows the program's language, and the test checks that printing leaves
        // that language unchanged.
        globals::Langue_Courante = c.langue;
        const QString out = dir.filePath(QString(c.templateName) + ".pdf");
        EXPECT_TRUE(purchasing::printList(p, c.kind, pdf(QString(c.templateName) + ".pdf")));
        EXPECT_EQ(messages->count(), 0);
        EXPECT_TRUE(QFileInfo(out).size() > 0);
        EXPECT_EQ(globals::Langue_Courante, c.langue);
        EXPECT_EQ(textes("ch1"), QString::fromUtf8(c.ch1));
        EXPECT_EQ(textes("ch3"), QString::fromUtf8(c.ch3));
        EXPECT_EQ(textes("ch4"), QString::fromUtf8(c.ch4));
        EXPECT_EQ(textes("ch5"), QString::fromUtf8(c.ch5));
        // The Arabic flag passed to listJob decides between the _A and _L templates.
        const PrintJob job = purchasing::listJob(p, c.kind, c.langue == 1);
        EXPECT_EQ(job.templateName, c.templateName);
        const report::Document d = document(job);
        EXPECT_EQ(d.rowCount, c.rows);
        EXPECT_TRUE(d.text().contains(QString::fromUtf8(c.heading)));
    }
    // Four prints leave one textes row, so each print rewrites the row instead of adding one.
    EXPECT_EQ(textesRows(), 1);
}

TEST_F(PurchasingPrints, ListPrintSelectsTheListedDocuments)
{
    // A modification moves the second order's date out of the listed period.
    modify(Kind::Order, 1);
    p.orderFrame.setBox(0, "15/09/2024");
    ASSERT_EQ(p.save(Kind::Order), SaveOutcome::Saved);
    ASSERT_TRUE(purchasing::printList(p, Kind::Order, pdf("a.pdf")));
    PrintJob job = purchasing::listJob(p, Kind::Order, false);
    QStringList lines = printed(job);
    EXPECT_EQ(lines.filter("BC-2").size(), 1);
    EXPECT_TRUE(lines.join('\n').contains("Total : 3 bon(s) de commande"));
    // The printed period is that of the last filling.
    EXPECT_EQ(textes("ch4"), "05/01/2024");
    EXPECT_EQ(textes("ch5"), "30/06/2024");

    // After a filter: the filtered documents, from the first to the last listed date.
    ASSERT_TRUE(p.applyFilter(true, false, "01/01/2024", "31/05/2024").ok);
    ASSERT_TRUE(purchasing::printList(p, Kind::Order, pdf("b.pdf")));
    EXPECT_EQ(textes("ch4"), "05/01/2024");
    EXPECT_EQ(textes("ch5"), "05/01/2024");
    EXPECT_EQ(document(purchasing::listJob(p, Kind::Order, false)).rowCount, 1);

    // After deleting the first listed order the period stays; the order is no longer printed.
    ASSERT_TRUE(p.load());
    p.orders.choose(0);
    messages->script(ui::Answer::Yes);
    ASSERT_TRUE(p.deleteChosen(Kind::Order));
    ASSERT_TRUE(purchasing::printList(p, Kind::Order, pdf("c.pdf")));
    EXPECT_EQ(textes("ch4"), "05/01/2024");
    EXPECT_EQ(textes("ch5"), "15/09/2024");
    lines = printed(purchasing::listJob(p, Kind::Order, false));
    EXPECT_EQ(lines.filter("BC-1").size(), 0);
    EXPECT_EQ(lines.filter("BC-2").size(), 1);
    EXPECT_EQ(lines.filter("BC-3").size(), 1);
}

TEST_F(PurchasingPrints, AnEmptyListPrintsNothing)
{
    p.database().execute("delete from Factures");
    ASSERT_TRUE(p.load());
    // An empty list is refused before anything is written: no file and no textes row.
    EXPECT_FALSE(purchasing::printList(p, Kind::Invoice, pdf("x.pdf")));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Etat vide ! ! !");
    EXPECT_EQ(messages->last().title, "Attention");
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
    EXPECT_EQ(textesRows(), 0);
}

TEST_F(PurchasingPrints, OneDocumentInItsFramesLanguage)
{
    struct Case {
        const char* name;
        int16_t langue;  // the program's language, which the print leaves as it was
        Kind kind;
        bool arabic;
        const char* templateName;
        const char* ch1;
        const char* ch9;
        const char* title;
        const char* total;
        bool words;
    };
    // Here the frame's arabicPrint, not the program language, picks the template and date style;
    // each case sets the opposite language to show this. The Arabic prints separate thousands with
    // a no-break space. Only invoices carry the amount in words.
    const Case cases[] = {
        {"order in French, Arabic interface", 1, Kind::Order, false, "BCOMMD_L.RPT", "Lycée Ibn Khaldoun", "05/01/2024",
         "BON DE COMMANDE N° BC-1", "10 000.00", false},
        {"order in Arabic", -1, Kind::Order, true, "BCOMMD_A.RPT", "ثانوية ابن خلدون", "2024/01/05", "وصل طلب رقم BC-1",
         "10\u00a0000.00", false},
        {"invoice in French", 1, Kind::Invoice, false, "FACTUR_L.RPT", "Lycée Ibn Khaldoun", "20/02/2024",
         "FACTURE N° F-1", "10 002.00", true},
        {"invoice in Arabic", -1, Kind::Invoice, true, "FACTUR_A.RPT", "ثانوية ابن خلدون", "2024/02/20",
         "فاتورة رقم F-1", "10\u00a0002.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        globals::Langue_Courante = c.langue;
        // Row 0 is january's order or the only invoice.
        modify(c.kind, 0);
        purchasing::DocumentFrame& f = p.frame(c.kind);
        f.arabicPrint = c.arabic;
        f.setBox(4, "Médéa Centre");  // a change, stored before the print
        messages->clear();
        // The print saves the frame first. It returns the save's outcome, clears modified and
        // stores the changed town.
        EXPECT_EQ(purchasing::printFromFrame(p, c.kind, pdf(QString(c.templateName) + ".pdf")), SaveOutcome::Saved);
        EXPECT_EQ(messages->count(), 0);
        EXPECT_EQ(globals::Langue_Courante, c.langue);
        EXPECT_FALSE(f.modified);
        const QString header = c.kind == Kind::Order ? "Bons" : "Factures";
        EXPECT_EQ(count(p, header + " where ville = 'Médéa Centre'"), 1);
        EXPECT_TRUE(QFileInfo(dir.filePath(QString(c.templateName) + ".pdf")).size() > 0);

        EXPECT_EQ(textes("ch1"), QString::fromUtf8(c.ch1));
        EXPECT_EQ(textes("ch5"), "Sarl Alpha");
        EXPECT_EQ(textes("ch6"), "021 11 22 33");
        EXPECT_EQ(textes("ch7"), "Médéa Centre");
        EXPECT_EQ(textes("ch8"), c.kind == Kind::Order ? "BC-1" : "F-1");
        EXPECT_EQ(textes("ch9"), QString::fromUtf8(c.ch9));

        const PrintJob job = purchasing::documentJob(p, c.kind);
        EXPECT_EQ(job.templateName, c.templateName);
        EXPECT_FALSE(job.beforeWrite);
        const QString text = printed(job).join('\n');
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.total))) << qPrintable(text);
        if (c.words) {
            // The expected words come from the same functions for 10 002; they fit on one line, so
            // ch12 and ch13 stay empty. ch14 is only checked to read from a textes row.
            if (c.arabic)
                common::Montant_Lettres_A(10002);
            else
                common::Montant_Lettres_F(10002);
            EXPECT_EQ(textes("ch11"), globals::Lignes_Montant[1]);
            EXPECT_TRUE(text.contains(globals::Lignes_Montant[1].trimmed().left(20)));
            EXPECT_EQ(textes("ch12"), "");
            EXPECT_EQ(textes("ch13"), "");
            EXPECT_FALSE(textes("ch14").startsWith("<"));
        }
        // Reloading lets the next case's modify pick row 0 from a fresh list.
        p.load();
    }
    EXPECT_EQ(textesRows(), 1);
}

TEST_F(PurchasingPrints, AShortAmountLeavesNoLineOfALongerOne)
{
    // The total is 777 777 + 999 × 777.77 = 1 554 769.23, long enough in words to need a second
    // line. F-2 (21/02) lists after F-1, as row 1.
    store(p, Kind::Invoice, "21/02/2024", "F-2", "Sarl Omega", {{"Bureaux", "1", "777777"}, {"Armoires", "999", "777.77"}});
    modify(Kind::Invoice, 1);
    ASSERT_EQ(purchasing::printFromFrame(p, Kind::Invoice, pdf("long.pdf")), SaveOutcome::Saved);
    EXPECT_FALSE(textes("ch12").isEmpty());
    ASSERT_TRUE(p.load());
    // The shorter 10 002 must clear the lines the longer amount filled.
    modify(Kind::Invoice, 0);
    ASSERT_EQ(purchasing::printFromFrame(p, Kind::Invoice, pdf("short.pdf")), SaveOutcome::Saved);
    EXPECT_FALSE(textes("ch11").isEmpty());
    EXPECT_EQ(textes("ch12"), "");
    EXPECT_EQ(textes("ch13"), "");
}

TEST_F(PurchasingPrints, WordsOfAnyTotalBelowOneBillionFitThreeLines)
{
    // Amounts up to 999 999 999.99 must fit in at most three lines in either language.
    for (double amount : {999999999.99, 777777777.77, 797797797.97, 371371371.71, 1.01}) {
        SCOPED_TRACE(amount);
        ASSERT_TRUE(common::Montant_Lettres_F(amount));
        EXPECT_LE(globals::Nb_Lignes_Montant, 3);
        ASSERT_TRUE(common::Montant_Lettres_A(amount));
        EXPECT_LE(globals::Nb_Lignes_Montant, 3);
    }
}

TEST_F(PurchasingPrints, ATotalOfOneBillionIsRefusedBeforeTextesIsWritten)
{
    // 10 000 × 100 000 = 1 000 000 000, the first amount refused in words.
    store(p, Kind::Invoice, "21/02/2024", "F-9", "Sarl Omega", {{"Immeuble", "10000", "100000"}});
    // A list print first fills textes so the refused print can be seen to leave it unchanged.
    ASSERT_TRUE(purchasing::printList(p, Kind::Order, pdf("list.pdf")));
    const QString kept = textes("ch5");
    modify(Kind::Invoice, 1);
    p.invoiceFrame.setBox(4, "Oran");
    messages->clear();
    // The outcome is Saved because the save comes before the words check; only the print is
    // refused.
    EXPECT_EQ(purchasing::printFromFrame(p, Kind::Invoice, pdf("big.pdf")), SaveOutcome::Saved);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Montant trop élevé pour être écrit en lettres");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    // The invoice was saved by the print image; nothing was written for the print.
    EXPECT_EQ(count(p, "Factures where ville = 'Oran'"), 1);
    EXPECT_EQ(textes("ch5"), kept);
    EXPECT_FALSE(QFile::exists(dir.filePath("big.pdf")));
}

TEST_F(PurchasingPrints, MissingTemplateStopsThatLanguageOnly)
{
    // Only the French invoice template is removed; the Arabic one stays.
    QFile::remove(path("FACTUR_L.RPT"));
    ASSERT_TRUE(purchasing::printList(p, Kind::Order, pdf("list.pdf")));
    const QString kept = textes("ch5");
    modify(Kind::Invoice, 0);
    messages->clear();
    EXPECT_EQ(purchasing::printFromFrame(p, Kind::Invoice, pdf("fr.pdf")), SaveOutcome::Saved);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Fichier 'FACTUR_L.RPT' absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(textes("ch5"), kept);
    EXPECT_FALSE(QFile::exists(dir.filePath("fr.pdf")));

    // Switching the frame to Arabic picks the template that is still present, so the same invoice
    // prints.
    p.invoiceFrame.arabicPrint = true;
    messages->clear();
    EXPECT_EQ(purchasing::printFromFrame(p, Kind::Invoice, pdf("ar.pdf")), SaveOutcome::Saved);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("ar.pdf")));
}

TEST_F(PurchasingPrints, PrintImageRefusals)
{
    // No line: nothing checked, saved or printed.
    modify(Kind::Order, 0);
    // Removing the only line, with the removal confirmed, leaves the frame with no lines.
    p.orderFrame.chosenLine = 0;
    messages->script(ui::Answer::Yes);
    p.orderFrame.removeChosenLine();
    messages->clear();
    EXPECT_EQ(purchasing::printFromFrame(p, Kind::Order, pdf("none.pdf")), SaveOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Aucune donnée ! ! !");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    // The refusal comes before the save, so the stored line remains.
    EXPECT_EQ(count(p, "Details where num_bon = ?", {january}), 1);

    // An emptied number: the save's check refuses and nothing is printed.
    modify(Kind::Order, 1);
    // An empty number fails the save's check, so the save's own message is the only one and
    // nothing is printed.
    p.orderFrame.setBox(1, "");
    messages->clear();
    EXPECT_EQ(purchasing::printFromFrame(p, Kind::Order, pdf("nonumber.pdf")), SaveOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Saisie incomplète");
    EXPECT_FALSE(QFile::exists(dir.filePath("nonumber.pdf")));
    // No print in this test got as far as writing textes.
    EXPECT_EQ(textesRows(), 0);
}
