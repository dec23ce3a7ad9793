// The two prints of the main window's "Editions" menu: their letterhead in the interface
// language, the recap's Tempon1 rows, and the numbered material the template lists.
#include "test_reports_fixture.h"

#include "inventory/reports/main_prints.h"

using reports::printNumberedMaterial;
using reports::printRecapByArticle;

// Adds nothing to the reports fixture. Each test registers its own items.
class MainPrints : public ReportsFixture {};

TEST_F(MainPrints, RecapCountsItemsInServicePerDesignationKey)
{
    for (int n : {1, 2, 3})
        addFull(n, "01/09/2023", chaise, salle1, bon);
    // A fourth chair is given a date as fourth argument and stays out of the count, so the chairs
    // total 3.
    addItem(4, "01/09/2023", chaise, "02/02/2024");
    // A second designation named Table gets its own key, so the recap keeps it apart from the
    // fixture's table.
    const qint64 twin = add("designat", "designation, a_designation", {"Table", QString::fromUtf8("طاولة")});
    addFull(5, "01/09/2023", table, salle1, bon);
    addFull(6, "01/09/2023", twin, salle1, bon);
    // Preset so the test can see that the recap print does not overwrite ch10.
    base().execute("update textes set ch10 = 'kept'");

    EXPECT_EQ(printRecapByArticle({report::Destination::Pdf, pdf("r.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(messages->count(), 0);
    // Two designations of one name give two rows; the other fields stay empty.
    EXPECT_EQ(scratch("Tempon1", {"numero", "nombre", "num_sal", "design", "etat", "Obs"}),
              QStringList({QString::number(chaise) + "| 3|<null>|<null>|<null>|<null>",
                           QString::number(table) + "| 1|<null>|<null>|<null>|<null>",
                           QString::number(twin) + "| 1|<null>|<null>|<null>|<null>"}));
    EXPECT_EQ(textes("ch1").toString(), "Lycée Ibn Khaldoun");
    EXPECT_EQ(textes("ch3").toString(), "MEDEA");
    EXPECT_EQ(textes("ch10").toString(), "kept");
    const QString fr = built("rec_ar_f.rpt");
    EXPECT_TRUE(fr.contains("Récapitulatif par article")) << fr.toStdString();
    EXPECT_TRUE(fr.contains("Chaise | 3"));
    EXPECT_EQ(fr.count("Table | 1"), 2);
    // 5 in service: 3 chairs plus one item of each Table key.
    EXPECT_TRUE(fr.contains("Nombre total d'articles en service | 5"));
}

TEST_F(MainPrints, ArabicInterfaceTakesTheArabicTemplateAndLetterhead)
{
    addFull(1, "01/09/2023", chaise, salle1, bon);
    globals::Langue_Courante = 1;
    QFile::remove(path("rec_ar_f.rpt"));  // the French template is not looked at
    EXPECT_EQ(printRecapByArticle({report::Destination::Pdf, pdf("r.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch1").toString(), QString::fromUtf8("ثانوية ابن خلدون"));
    EXPECT_EQ(textes("ch3").toString(), QString::fromUtf8("المدية"));
    const QString ar = built("rec_ar_A.RPT", {}, 1);
    EXPECT_TRUE(ar.contains(QString::fromUtf8("كرسي | 1"))) << ar.toStdString();
    EXPECT_EQ(globals::Langue_Courante, 1);
}

TEST_F(MainPrints, AllWrittenOffSaysSoAfterTheLetterheadAndEmptying)
{
    addItem(1, "01/09/2023", chaise, "02/02/2024");
    // A stale Tempon1 row and an empty textes table show that the print empties the one and gives
    // the other a row before it finds nothing to list.
    base().execute("insert into Tempon1 (numero, nombre) values ('1', ' 9')");
    base().execute("delete from textes");
    EXPECT_EQ(printRecapByArticle({report::Destination::Pdf, pdf("r.pdf")}), common::PrintOutcome::Refused);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Auncune Désignation");
    EXPECT_EQ(messages->last().icon, ui::Icon::None);
    // This message carries the program's title and no icon, unlike the missing-template message.
    EXPECT_EQ(messages->last().title, ui::programTitle());
    EXPECT_TRUE(scratch("Tempon1", {"numero"}).isEmpty());
    EXPECT_EQ(count("textes"), 1);  // an empty table gets its row
    EXPECT_EQ(textes("ch1").toString(), "Lycée Ibn Khaldoun");
    EXPECT_FALSE(QFile::exists(pdf("r.pdf")));
}

TEST_F(MainPrints, MissingTemplateIsSaidBeforeAnythingIsWritten)
{
    addFull(1, "01/09/2023", chaise, salle1, bon);
    // With the French interface both prints look for their French templates.
    QFile::remove(path("rec_ar_f.rpt"));
    QFile::remove(path("mat_num_f.rpt"));
    EXPECT_EQ(printRecapByArticle({report::Destination::Pdf, pdf("r.pdf")}), common::PrintOutcome::Refused);
    EXPECT_EQ(printNumberedMaterial({report::Destination::Pdf, pdf("m.pdf")}), common::PrintOutcome::Refused);
    ASSERT_EQ(messages->count(), 2);
    EXPECT_EQ(messages->messages()[0].text, "Fichier '\\rec_ar_f.rpt' absent");
    EXPECT_EQ(messages->messages()[1].text, "Fichier '\\mat_num_f.rpt' absent");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    // ch1 stays empty, so the letterhead is only written once a template is found.
    EXPECT_EQ(textes("ch1").toString(), "");
}

TEST_F(MainPrints, NumberedMaterialListsItemsInServiceWithASerialNumber)
{
    // Item 2's serial is blanks only and item 4 has none. Item 5 is written off just below. That
    // leaves items 1 and 3 numbered, hence the count of 2.
    addFull(3, "01/09/2023", ordinateur, salle1, bon, {}, {}, "SN-300");
    addFull(1, "01/09/2023", ordinateur, salle2, use, {}, {}, "SN-100");
    addFull(2, "01/09/2023", chaise, salle1, bon, {}, {}, "   ");
    addFull(4, "01/09/2023", chaise, salle1, bon);
    const qint64 off = addFull(5, "01/09/2023", ordinateur, salle1, bon, {}, {}, "SN-500");
    base().execute("update lignes set suppr = True where num = ?", {off});

    EXPECT_EQ(printNumberedMaterial({report::Destination::Pdf, pdf("m.pdf")}), common::PrintOutcome::Printed);
    EXPECT_TRUE(QFile::exists(pdf("m.pdf")));
    EXPECT_EQ(textes("ch3").toString(), "MEDEA");
    const QString fr = built("mat_num_f.rpt");
    EXPECT_TRUE(fr.contains("État du matériel numéroté")) << fr.toStdString();
    // The listing follows registration numbers: item 1 comes before item 3 although item 3 was
    // added first.
    const qsizetype first = fr.indexOf("1 | Ordinateur | Salle 2 | SN-100 | Usé");
    const qsizetype second = fr.indexOf("3 | Ordinateur | Salle 1 | SN-300 | Bon");
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_FALSE(fr.contains("SN-500"));
    EXPECT_TRUE(fr.contains("Nombre d'articles numérotés : 2"));

    // The second print, under the Arabic interface, takes the Arabic template and Arabic names for
    // designation, room and state.
    globals::Langue_Courante = 1;
    EXPECT_EQ(printNumberedMaterial({report::Destination::Pdf, pdf("m_ar.pdf")}), common::PrintOutcome::Printed);
    EXPECT_EQ(textes("ch1").toString(), QString::fromUtf8("ثانوية ابن خلدون"));
    const QString ar = built("mat_num_A.RPT", {}, 1);
    EXPECT_TRUE(ar.contains(QString::fromUtf8("1 | حاسوب | القاعة 2 | SN-100 | مستعمل"))) << ar.toStdString();
}
