// Filters of both registers (hostile text included), the print's bound, template and
// letterhead, the exit cause on the print.
#include "test_register_fixture.h"

#include "support/print_fit.h"

#include "common/window_designs/print.h"

#include "inventory/register/items.h"
#include "inventory/register/written_off.h"

#include <QDate>
#include <QFile>

using reg::FilterOutcome;
using reg::SortOrder;

namespace {

// The register's own options with what every print is handed (the letterhead's third line).
report::Options handed(report::Options options = {})
{
    // Only the values of the options are replaced, by those of printOptions(-1). Every other field
    // the register set is kept. -1 is the same language the French template is built with further
    // down.
    options.values = common::printOptions(-1).values;
    return options;
}

}  // namespace

// The fixture lists six rows. Items 10, 20, 30 and 50 are in service, and 60 and 70 are written
// off with an exit date. Items 10 and 30 use the table designation and the rest use the default
// one, which gives the alphabetic order 20, 50, 60, 70, 10, 30. Item 80 points at designation 999,
// which has no row, so it never appears.
class RegisterFilters : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        addReferences();
        addItem(10, "01/02/2024", table);
        addItem(20, "15/02/2024");
        addItem(30, "15/03/2024", table);
        addItem(50, "20/03/2024");
        addItem(60, "01/02/2024", -2, "01/12/2024");  // written off, entered on 1 February
        addItem(70, "10/06/2024", -2, "10/07/2024");
        addItem(80, "10/06/2024", 999);  // designation missing: never listed
    }
    // Collects n_inscri in the order the listing holds its rows, so each comparison checks both
    // membership and order.
    static QList<int> numbers(const reg::Listing& l)
    {
        QList<int> out;
        for (const reg::Row& r : l.rows()) out << r.n_inscri;
        return out;
    }
};

TEST_F(RegisterFilters, RegisterNumberFilter)
{
    reg::ItemRegister r;
    ASSERT_TRUE(r.load());
    EXPECT_EQ(numbers(r), (QList<int>{10, 20, 30, 50, 60, 70}));
    // The proposed number follows the current listing. After load it is 70 + 1 = 71, and after the
    // filter 10..50 it is 50 + 1 = 51.
    EXPECT_EQ(r.proposedNumber(), 71);

    QString from = "50", to = "10";
    // Reversed bounds are exchanged in place, so the caller's strings change as well as the
    // listing.
    EXPECT_EQ(r.filterNumbers(from, to, SortOrder::Number), FilterOutcome::Listed);
    EXPECT_EQ(from, "10");  // exchanged
    EXPECT_EQ(to, "50");
    EXPECT_EQ(numbers(r), (QList<int>{10, 20, 30, 50}));
    EXPECT_EQ(r.proposedNumber(), 51);

    from = "20";
    to = "";
    // An empty upper bound is filled with the lower one. The listing then comes back in alphabetic
    // order, with the Chaise items ahead of the Table items.
    EXPECT_EQ(r.filterNumbers(from, to, SortOrder::Alphabetic), FilterOutcome::Listed);
    EXPECT_EQ(to, "20");
    EXPECT_EQ(numbers(r), (QList<int>{20, 50, 60, 70, 10, 30}));  // Chaise before Table

    from = "90";
    to = "95";
    // An empty result shows a message and keeps the previous listing. The count stays at the six
    // alphabetic rows.
    EXPECT_EQ(r.filterNumbers(from, to, SortOrder::Number), FilterOutcome::Empty);
    EXPECT_EQ(messages->last().text, "Aucun enregistrement dans cette selection");
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(r.count(), 6);  // the previous listing stays
}

// Each bad bound is refused before any query. This covers SQL fragments, a statement separator and
// a hex literal for numbers, and quotes, a # and letters for dates.
TEST_F(RegisterFilters, HostileTextNeverReachesTheStatement)
{
    reg::ItemRegister r;
    ASSERT_TRUE(r.load());
    const char* hostile[][2] = {
        {"1", "99 or 1=1"},
        {"1; delete from lignes", "99"},
        {"1", "99) union select * from designat --"},
        {"0x10", "99"},
    };
    for (const auto& h : hostile) {
        QString from = QString::fromUtf8(h[0]), to = QString::fromUtf8(h[1]);
        messages->clear();
        EXPECT_EQ(r.filterNumbers(from, to, SortOrder::Number), FilterOutcome::Refused) << h[0] << h[1];
        EXPECT_EQ(messages->last().text, "Saisie incorrecte");
    }
    const char* dates[][2] = {
        {"01/01/2024", "31/12/2024# or 1=1"},
        {"01/01/2024' or '1'='1", "31/12/2024"},
        {"aa/bb/cccc", "31/12/2024"},
    };
    for (const auto& d : dates) {
        QString from = QString::fromUtf8(d[0]), to = QString::fromUtf8(d[1]);
        messages->clear();
        EXPECT_EQ(r.filterDates(from, to, SortOrder::Number), FilterOutcome::Refused);
        EXPECT_EQ(messages->last().text, "Date incorrecte");
    }
    // Seven rows remain in lignes, item 80 included, so nothing was deleted. The listing also
    // keeps its six rows.
    EXPECT_EQ(count("lignes"), 7);
    EXPECT_EQ(r.count(), 6);
}

TEST_F(RegisterFilters, RegisterDateFilter)
{
    reg::ItemRegister r;
    ASSERT_TRUE(r.load());
    // Reversed dates are exchanged. The range 01/02..15/03 takes 10 and 60 (both 01/02), 20
    // (15/02) and 30 (15/03). It leaves out 50 (20/03) and 70 (10/06).
    QString from = "15/03/2024", to = "01/02/2024";
    EXPECT_EQ(r.filterDates(from, to, SortOrder::Number), FilterOutcome::Listed);
    EXPECT_EQ(from, "01/02/2024");
    EXPECT_EQ(numbers(r), (QList<int>{10, 20, 30, 60}));  // both ends included

    from = "15/02/2024";
    to = "15/02/2024";
    EXPECT_EQ(r.filterDates(from, to, SortOrder::Number), FilterOutcome::Listed);
    EXPECT_EQ(numbers(r), (QList<int>{20}));

    // A day or month without a leading zero is refused as incomplete. This message carries the
    // ATTENTION title, not EL TARVEL.
    from = "1/2/2024";
    EXPECT_EQ(r.filterDates(from, to, SortOrder::Number), FilterOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Saisie incomplète");
    EXPECT_EQ(messages->last().title, "ATTENTION");
}

TEST_F(RegisterFilters, WrittenOffRegisterFilters)
{
    reg::WrittenOffRegister w;
    ASSERT_TRUE(w.load());
    // Column 5 holds the exit date. Column 6 holds the cause, with a leading space.
    EXPECT_EQ(numbers(w), (QList<int>{60, 70}));
    EXPECT_EQ(w.cells(0)[6], " Usure");
    EXPECT_EQ(w.cells(0)[5], "01/12/2024");

    struct {
        const char* from;
        const char* to;
        const char* message;
    } refused[] = {{"", "70", "Saisie incomplète"}, {"70", "60", "Saisie incorrecte"},
                   {"60", "70 or 1=1", "Saisie incorrecte"}};
    for (const auto& c : refused) {
        QString from = QString::fromUtf8(c.from), to = QString::fromUtf8(c.to);
        messages->clear();
        EXPECT_EQ(w.filterNumbers(from, to, SortOrder::Number), FilterOutcome::Refused);
        EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages->last().title, "EL TARVEL");
        EXPECT_EQ(from, QString::fromUtf8(c.from));  // never exchanged
    }
    QString from = "70", to = "70";
    EXPECT_EQ(w.filterNumbers(from, to, SortOrder::Number), FilterOutcome::Listed);
    EXPECT_EQ(numbers(w), (QList<int>{70}));

    from = "01/07/2024";
    to = "01/01/2024";
    // Reversed dates are refused here too, with the mismatch message, not exchanged.
    EXPECT_EQ(w.filterDates(from, to, SortOrder::Number), FilterOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Non concordance de dates ? ? ?");
    // The range is on the entry date, not the exit date.
    from = "01/02/2024";
    to = "01/02/2024";
    EXPECT_EQ(w.filterDates(from, to, SortOrder::Number), FilterOutcome::Listed);
    EXPECT_EQ(numbers(w), (QList<int>{60}));
    from = "01/12/2024";
    to = "31/12/2024";
    EXPECT_EQ(w.filterDates(from, to, SortOrder::Number), FilterOutcome::Empty);
}

// Both templates join the exit cause of the program's own schema beside the exit date; an item
// whose cause has no row still prints, with a blank cause.
TEST_F(RegisterFilters, WrittenOffPrintShowsTheCause)
{
    // Points item 70 at cause 999, which has no row. Its expected line therefore ends at the exit
    // date with no cause text.
    base().execute("update lignes set Sortie = 999 where n_inscri = 70");
    reg::WrittenOffRegister w;
    ASSERT_TRUE(w.load());
    // Builds the selection from the register's own print keys, so the templates see exactly the
    // listed rows.
    const report::Selection keys = report::Selection::keys("lignes.num", w.printKeys());
    struct {
        const char* name;
        QStringList rows;
    } cases[] = {{"regist_F.RPT", {"60 | 01/02/2024 | Chaise | Salle 1 | Achat | Bon | 1 500.00 | 01/12/2024 | Usure",
                                   "70 | 10/06/2024 | Chaise | Salle 1 | Achat | Bon | 1 500.00 | 10/07/2024"}},
                 {"regist_A.rpt", {QString::fromUtf8("60 | 01/02/2024 | كرسي | القاعة 1 | شراء | جيد | 1\u00A0500.00 | 01/12/2024 | تلف"),
                                   QString::fromUtf8("70 | 10/06/2024 | كرسي | القاعة 1 | شراء | جيد | 1\u00A0500.00 | 10/07/2024")}}};
    for (const auto& c : cases) {
        // Each template is built straight against invent.mdb with the handed options. It must fit
        // on one page and contain each expected line. The Arabic template separates thousands with
        // a non-breaking space.
        const report::Document doc = report::build(path(c.name), path("invent.mdb"), keys, handed());
        ASSERT_EQ(doc.pages.size(), 1u) << c.name;
        const QStringList lines = doc.pages[0].lines(doc.direction);
        for (const QString& row : c.rows)
            EXPECT_TRUE(lines.contains(row)) << c.name << "\n" << lines.join('\n').toStdString();
    }
    // The register's own print of the same rows must succeed without any message.
    EXPECT_TRUE(w.print(false, report::Destination::Pdf, dir.filePath("reformes.pdf")));
    EXPECT_EQ(messages->count(), 0);
}

// Names of the length a school gives them, and the highest inventory number, print whole in the
// registers' templates, the period's among them.
TEST_F(RegisterFilters, TheRegisterPrintShowsLongNamesWhole)
{
    // add returns the new row's key. That key is then used for the item's designation and in the
    // update below.
    const qint64 micro =
        add("designat", "designation, a_designation", {"Micro-ordinateur de bureau", QString::fromUtf8("حاسوب مكتبي")});
    const qint64 budget =
        add("origine", "Origine, A_Origine", {"Budget de fonctionnement", QString::fromUtf8("ميزانية التسيير")});
    const qint64 salle = add("Affect", "affectation, a_affectation",
                             {"Salle informatique 2", QString::fromUtf8("قاعة الإعلام الآلي 2")});
    // 32767 is the largest signed 16-bit value, used as the highest inventory number.
    const qint64 item = addItem(32767, "14/12/2024", micro);
    base().execute("update lignes set Origine = ?, affectation = ?, num_serie = 'SN-4471-AB' where num = ?",
                   {budget, salle, item});
    ASSERT_NO_FATAL_FAILURE(copyTemplates({"reg_pe_F.RPT"}));
    // Each template is paired with its print language: -1 for the two French ones, 1 for the
    // Arabic one.
    const std::pair<const char*, std::int16_t> prints[] = {{"regist_F.RPT", -1}, {"regist_A.rpt", 1}, {"reg_pe_F.RPT", -1}};
    for (const auto& [name, language] : prints) {
        SCOPED_TRACE(name);
        const report::Document doc = report::build(path(name), path("invent.mdb"),
                                                   report::Selection::keys("lignes.num", {item}),
                                                   common::printOptions(language));
        ASSERT_EQ(doc.rowCount, 1);
        // cutTexts returns the texts that do not fit their fields. An empty list means every name
        // printed whole, and any cut text is shown in the failure.
        const QStringList cut = printfit::cutTexts(doc);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(RegisterFilters, WrittenOffDeletion)
{
    reg::WrittenOffRegister w;
    ASSERT_TRUE(w.load());
    // Chooses the second listed row, item 70. The confirmation names its one-based position, 2.
    w.choose(1);
    messages->script(ui::Answer::No);
    // Answering No removes nothing and returns false.
    EXPECT_FALSE(w.removeChosen());
    EXPECT_EQ(messages->last().text, "Confirmer supression de ligne N° 2");
    EXPECT_EQ(count("lignes where n_inscri = 70"), 1);

    messages->script(ui::Answer::Yes);
    EXPECT_TRUE(w.removeChosen());
    EXPECT_EQ(messages->last().text, "Ligne supprimée avec succès");
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(count("lignes where n_inscri = 70"), 0);
    // After the deletion the listing holds only 60, and the choice falls back to row 0.
    EXPECT_EQ(numbers(w), (QList<int>{60}));
    EXPECT_EQ(w.chosen(), 0);

    // Taken back meanwhile: the row is no longer written off and stays.
    base().execute("update lignes set suppr = False where n_inscri = 60");
    messages->script(ui::Answer::Yes);
    w.removeChosen();
    EXPECT_EQ(count("lignes where n_inscri = 60"), 1);
}

TEST_F(RegisterFilters, PrintBoundTemplateAndLetterhead)
{
    reg::ItemRegister r;
    ASSERT_TRUE(r.load());
    // French working language, Arabic print: the Arabic letterhead.
    const QString pdf = dir.filePath("ar.pdf");
    // A print in Arabic from a French working language. It must write the PDF and leave the Arabic
    // letterhead in the textes table's ch1, ch3 and ch4, without any message.
    EXPECT_TRUE(r.print(true, report::Destination::Pdf, pdf));
    EXPECT_TRUE(QFile::exists(pdf));
    db::Recordset t = base().openRecordset("textes");
    EXPECT_EQ(t.text("ch1"), QString::fromUtf8("ثانوية ابن خلدون"));
    EXPECT_EQ(t.text("ch3"), QString::fromUtf8("المدية"));
    EXPECT_EQ(t.text("ch4"), QString::fromUtf8("الـجـرد  الـعـام"));
    EXPECT_EQ(messages->count(), 0);

    // With the French template gone, the print fails and names the missing file.
    QFile::remove(path("regist_F.RPT"));
    EXPECT_FALSE(r.print(false, report::Destination::Pdf, dir.filePath("fr.pdf")));
    EXPECT_EQ(messages->last().text, "Fichier regist_F.RPT Absent");
}

TEST_F(RegisterFilters, TwoThousandBound)
{
    // Starts from an empty table and adds 2001 items inside one transaction on the shared
    // workspace.
    base().execute("delete from lignes");
    globals::Espace_Travail.beginTrans();
    for (int n = 1; n <= 2001; ++n)
        addItem(n, "05/01/2024");
    globals::Espace_Travail.commitTrans();
    reg::ItemRegister r;
    ASSERT_TRUE(r.load());
    ASSERT_EQ(r.count(), 2001);
    // The item register hands at most 2000 keys. With 2001 rows it still prints, with a single
    // notice.
    EXPECT_EQ(r.printKeys().size(), 2000u);
    EXPECT_TRUE(r.print(false, report::Destination::Pdf, dir.filePath("fr.pdf")));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, "Impression limitée à 2 000 articles maximum");

    // Filtering to 1..2000 leaves exactly 2000 rows. The same print then gives no notice.
    QString from = "1", to = "2000";
    ASSERT_EQ(r.filterNumbers(from, to, SortOrder::Number), FilterOutcome::Listed);
    messages->clear();
    EXPECT_EQ(r.printKeys().size(), 2000u);
    EXPECT_TRUE(r.print(false, report::Destination::Pdf, dir.filePath("fr2.pdf")));
    EXPECT_EQ(messages->count(), 0);

    // The written-off register prints every listed row.
    base().execute("update lignes set suppr = True, date_sortie = ?", {db::dateParam("01/06/2024")});
    reg::WrittenOffRegister w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.printKeys().size(), 2001u);
}

// A designation used only by written-off items may be deleted; those items stay in the register
// of written-off items with a blank designation (listed, printed, deletable), and their numbers
// are refused as belonging to a written-off item.
TEST_F(RegisterFilters, WrittenOffItemWhoseDesignationIsGone)
{
    // Item 90 is written off (exit date 01/05) under Lampe. The designation is then deleted while
    // the item still refers to it.
    const qint64 lampe = add("designat", "designation, a_designation", {"Lampe", QString::fromUtf8("مصباح")});
    addItem(90, "01/04/2024", lampe, "01/05/2024");
    base().execute("delete from designat where num = ?", {lampe});

    reg::WrittenOffRegister w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(numbers(w), (QList<int>{60, 70, 90}));
    // The missing designation shows as a single space, not an empty cell.
    EXPECT_EQ(w.cells(2)[2], " ");
    QString from = "85", to = "95";
    // An alphabetic sort still lists the item that has no designation.
    EXPECT_EQ(w.filterNumbers(from, to, SortOrder::Alphabetic), FilterOutcome::Listed);
    EXPECT_EQ(numbers(w), (QList<int>{90}));
    const report::Document doc =
        report::build(path("regist_F.RPT"), path("invent.mdb"), report::Selection::keys("lignes.num", w.printKeys()), handed());
    ASSERT_EQ(doc.pages.size(), 1u);
    // The printed line lacks the designation field entirely, while the exit cause still prints.
    EXPECT_TRUE(doc.pages[0].lines().contains("90 | 01/04/2024 | Salle 1 | Achat | Bon | 1 500.00 | 01/05/2024 | Usure"))
        << doc.pages[0].lines().join('\n').toStdString();

    reg::ItemRegister r;
    ASSERT_TRUE(r.load());
    // The item register leaves 90 out, yet its number stays taken.
    EXPECT_FALSE(numbers(r).contains(90));
    struct {
        const char* number;
        const char* refusal;
    } cases[] = {{"90", "Numéro d'inscription déjà utilisé par un article réformé"},
                 {"60", "Numéro d'inscription déjà utilisé par un article réformé"},
                 {"10", "Numéro d'inscription déjà utilisé"}};
    for (const auto& c : cases) {
        // startNew resets the card before each attempt, so one case's fields never carry into the
        // next.
        r.startNew(QDate(2024, 6, 1));
        r.card.number = c.number;
        EXPECT_EQ(r.save(), reg::SaveOutcome::Refused) << c.number;
        EXPECT_EQ(messages->last().text, QString::fromUtf8(c.refusal)) << c.number;
    }
    // A series over an item in service and a written-off one is refused for the item in service.
    r.startNew(QDate(2024, 6, 1));
    r.card.number = "50";
    r.card.series = true;
    r.card.count = "11";
    EXPECT_EQ(r.save(), reg::SaveOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Numéro d'inscription déjà utilisé");

    // The written-off listing still holds only 90 from the earlier filter, so the chosen row is
    // 90.
    messages->script(ui::Answer::Yes);
    EXPECT_TRUE(w.removeChosen());
    EXPECT_EQ(count("lignes where n_inscri = 90"), 0);
}

// The print takes the rows in the order the register lists them, in both templates.
TEST_F(RegisterFilters, PrintFollowsTheListedOrder)
{
    reg::ItemRegister r;
    ASSERT_TRUE(r.load());
    // Keeps only lines whose first field is a positive number and that have more than four
    // separators, i.e. item rows rather than headings. It returns their numbers in printed order.
    const auto printed = [&](const char* name) {
        const report::Document doc = report::build(path(name), path("invent.mdb"),
                                                   report::Selection::keys("lignes.num", r.printKeys()),
                                                   handed(r.printOptions()));
        QList<int> out;
        for (const report::Page& page : doc.pages)
            for (const QString& line : page.lines(doc.direction))
                if (const int n = line.section(" | ", 0, 0).toInt(); n > 0 && line.count(" | ") > 4)
                    out << n;
        return out;
    };
    // Both orders are checked against both templates. The print follows the listing, not a sort of
    // its own.
    for (const SortOrder order : {SortOrder::Alphabetic, SortOrder::Number}) {
        QString from, to;
        ASSERT_EQ(r.filterNumbers(from, to, order), FilterOutcome::Listed);
        for (const char* name : {"regist_F.RPT", "regist_A.rpt"})
            EXPECT_EQ(printed(name), numbers(r)) << name;
    }
    // The loop ends in numeric order, so the listing is numeric here.
    EXPECT_EQ(numbers(r), (QList<int>{10, 20, 30, 50, 60, 70}));
    QString from, to;
    ASSERT_EQ(r.filterNumbers(from, to, SortOrder::Alphabetic), FilterOutcome::Listed);
    EXPECT_EQ(printed("regist_F.RPT"), (QList<int>{20, 50, 60, 70, 10, 30}));
    // Prints the alphabetic listing in Arabic without any message.
    EXPECT_TRUE(r.print(true, report::Destination::Pdf, dir.filePath("alpha.pdf")));
    EXPECT_EQ(messages->count(), 0);
}
