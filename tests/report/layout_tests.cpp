// Templates serving both languages, query variants and named values, the written order of a
// scratch table, documents, cards, exact totals and the refusal of malformed templates, read
// from the engine's intermediate document.
#include "platform/db/db.h"
#include "platform/report/report.h"
#include "report/print_fixture.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace report;

namespace {

constexpr double kMm = 72.0 / 25.4;
const QChar kLri(0x2066), kPdi(0x2069);

// Flattens every page's lines, each read in the document's own direction, into one list so a test
// can index rows across pages; repeated headers and page footers appear once per page.
QStringList allLines(const Document& doc) {
    QStringList out;
    for (const Page& p : doc.pages) out << p.lines(doc.direction);
    return out;
}

// A cell's text as read: without the isolates that keep Latin text and numbers in order
// inside Arabic text.
QString visible(const Cell& c) { return QString(c.text).remove(kLri).remove(kPdi); }

// Returns the first cell whose text matches either exactly, isolates included, or once the
// isolates are stripped, so one expected string serves both languages; returns nullptr when none
// matches, which callers assert before dereferencing.
const Cell* findCell(const Page& page, const QString& text) {
    for (const Cell& c : page.cells)
        if (c.text == text || visible(c) == text) return &c;
    return nullptr;
}

// Runs pdftotext in layout mode, writing to standard output, and returns what it printed. If the
// tool cannot start or does not finish within testsupport::kHangCeilingMs, the text is empty or
// partial, and the callers' contains checks fail.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(testsupport::kHangCeilingMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds print options for a language and a query variant; an empty variant keeps the template's
// main [query], as the QueryVariant cases show.
Options in(Language language, const QString& variant = QString()) {
    Options o;
    o.language = language;
    o.variant = variant;
    return o;
}

// The inventory movements the stock prints read: three entries of supplier 1, one of
// supplier 2, and five exits on vouchers 7 and 8 with quantities and prices that binary
// arithmetic does not hold exactly.
std::vector<fixture::Movement> movements() {
    // The tests read each entry back as date, product, supplier, price, quantity, entry flag and
    // exit voucher. For example, the first entry prints as "2.500 | 1 000.25", and the supplier-1
    // entry prices sum to 1000.25 + 0.1 + 0.2 = 1000.55.
    return {{QDate(2024, 1, 5), 1, 1, 1000.25, 2.5, true, 0},   {QDate(2024, 1, 6), 2, 1, 0.1, 0.1, true, 0},
            {QDate(2024, 1, 7), 3, 1, 0.2, 0.2, true, 0},       {QDate(2024, 1, 8), 1, 2, 5, 1, true, 0},
            {QDate(2024, 2, 1), 1, 1, 0.1, 0.1, false, 7},      {QDate(2024, 2, 1), 2, 1, 0.2, 0.2, false, 7},
            {QDate(2024, 2, 2), 3, 1, 0.29, 0.7, false, 7},     {QDate(2024, 2, 3), 1, 1, 1005.55, 1.125, false, 8},
            {QDate(2024, 2, 3), 2, 1, 0.01, 0.001, false, 8}};
}

// Gives each test its own temporary folder, so templates and databases written by one test never
// reach another.
class Prints : public ::testing::Test {
protected:
    // Every helper writes into dir, so a folder that could not be made stops the test before any
    // file is written.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.filePath(name); }
    QString writeTemplate(const QString& name, const QByteArray& text) const {
        const QString path = file(name);
        fixture::writeFile(path, text);
        return path;
    }
    // Creates the stock database from movements() only on first use and returns the same path
    // afterwards, so letterhead texts written earlier in a test survive a second call.
    QString stockDatabase() const {
        const QString path = file(QStringLiteral("Perm2024.MDB"));
        if (!QFile::exists(path)) fixture::createStockDatabase(path, movements());
        return path;
    }
    // Owned by the fixture; the folder and everything in it go when the test ends.
    QTemporaryDir dir;
};

// One template, both languages: the purchases of a supplier.
const char* kPurchases = R"([page]
direction = ltr
direction.ar = rtl
font = Noto Sans
font.ar = Noto Sans Arabic

[texts]
titre.fr = Achats du fournisseur
titre.ar = مشتريات المورد
date.fr = Date
date.ar = التاريخ
total.fr = Total
total.ar = المجموع

[query]
letterhead = textes
select = Permanent.date as jour, designat.designation as produit, Permanent.Qte as qte, Permanent.Prix as prix
select.ar = Permanent.date as jour, designat.a_designation as produit, Permanent.Qte as qte, Permanent.Prix as prix
from = Permanent left join designat on designat.Num = Permanent.designation
where = Permanent.E_S = True and Permanent.fournisseur = 1
order = Permanent.date, Permanent.Num

[title]
line = start | 12 | bold | {text:titre}
line = start | | | {textes.ch1}

[columns]
column = {text:date} | jour | 10 | center |
column = {textes.ch19} | produit | 30 | start |
column = Q | qte | 8 | end | 0.000
column.fr = Prix | prix | 10 | end | ### ##0.00
column.ar = السعر | prix | 10 | end | ### ##0.00

[summary]
line = end | | bold | {text:total} : {sum:prix}
)";

}  // namespace

// The print names the language; the template gives direction, font, texts and captions.
TEST_F(Prints, OneTemplateEitherLanguage) {
    const QString data = stockDatabase();
    const QString path = writeTemplate(QStringLiteral("St_Fourn.RPT"), kPurchases);
    struct Case {
        const char* name;
        Language language;
        QString establishment, designation;  // textes ch1 and ch19, written by the print
        Qt::LayoutDirection direction;
        QString font, title, captions, firstRow, total;
    };
    // Expected text per language: Arabic groups thousands with a no-break space (U+00A0) where
    // French uses a plain space, and both keep the day/month/year date order.
    const Case cases[] = {
        {"French", Language::French, QStringLiteral("Lycée des Pins"), QStringLiteral("Désignation"), Qt::LeftToRight,
         QStringLiteral("Noto Sans"), QStringLiteral("Achats du fournisseur"), QStringLiteral("Date | Désignation | Q | Prix"),
         QStringLiteral("05/01/2024 | Craie blanche | 2.500 | 1 000.25"), QStringLiteral("Total : 1 000.55")},
        {"Arabic", Language::Arabic, QStringLiteral("ثانوية الصنوبر"), QStringLiteral("تعريف"), Qt::RightToLeft,
         QStringLiteral("Noto Sans Arabic"), QStringLiteral("مشتريات المورد"), QStringLiteral("التاريخ | تعريف | Q | السعر"),
         QStringLiteral("05/01/2024 | طباشير أبيض | 2.500 | 1\u00A0000.25"), QStringLiteral("المجموع : 1\u00A0000.55")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each language before building, because {textes.ch1} and the caption
        // {textes.ch19} come from the database, not the template.
        fixture::writeTextes(data, {{QStringLiteral("ch1"), c.establishment}, {QStringLiteral("ch19"), c.designation}});
        const Document doc = build(path, data, Selection(), in(c.language));
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(doc.direction, c.direction);
        EXPECT_EQ(doc.fontFamily, c.font);
        // Page 1 holds the title, the establishment, the captions, the three entry rows at 3..5
        // and the summary at 6, which is why the total is read with value(6).
        const QStringList lines = doc.pages[0].lines(doc.direction);
        EXPECT_EQ(lines.mid(0, 4), (QStringList{c.title, c.establishment, c.captions, c.firstRow}))
            << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines.value(6), c.total);
        // Only the first three movements are entries (E_S true) of supplier 1, so exactly three
        // rows pass the where clause.
        EXPECT_EQ(doc.rowCount, 3);
        // The first column stands at the start edge: the left in French, the right in Arabic.
        const Cell* date = findCell(doc.pages[0], c.captions.section(QStringLiteral(" | "), 0, 0));
        ASSERT_NE(date, nullptr);
        // In French the caption's left edge lies 10 mm from the page's left; in Arabic, mirrored,
        // its right edge lies 10 mm from the page's right.
        if (c.direction == Qt::LeftToRight) EXPECT_NEAR(date->rect.left(), 10 * kMm, 0.01);
        else EXPECT_NEAR(date->rect.right(), doc.pageSize.width() - 10 * kMm, 0.01);
        const Cell* title = findCell(doc.pages[0], c.title);
        ASSERT_NE(title, nullptr);
        // align is a flag set, so the test only requires the start-side flag to be among the flags
        // present.
        EXPECT_TRUE(title->align & (c.direction == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight));
    }
    // Inside Arabic text the total keeps its own order: it is isolated left to right.
    const Document arabic = build(path, data, Selection(), in(Language::Arabic));
    // Because the expected text carries the isolates, only an exact raw match succeeds; a total
    // printed without isolates would not be found here.
    EXPECT_NE(findCell(arabic.pages[0], QStringLiteral("المجموع : ") + kLri + QStringLiteral("1\u00A0000.55") + kPdi), nullptr);
    // Only the success of writing the Arabic document to PDF is checked, not the PDF's content.
    EXPECT_TRUE(writePdf(arabic, file(QStringLiteral("st_fourn_ar.pdf"))).ok);
}

// Inside Arabic text a surname and a first name written side by side are one Latin value that
// reads in its order; a blank between two values leaves each its own; an Arabic part keeps the
// Latin part beside it isolated alone.
TEST_F(Prints, ValuesSideBySideAreIsolatedTogether) {
    const QString data = stockDatabase();
    // The first title line puts two letterhead fields side by side with no blank between them; the
    // second separates two fields with a blank, which must give two isolates rather than one.
    const QString path = writeTemplate(QStringLiteral("noms.rpt"), R"([page]
direction = rtl
font = Noto Sans Arabic

[query]
letterhead = textes
select = Permanent.Num as num
from = Permanent

[title]
line = start | | | الاسم :{textes.ch12}{textes.ch13}
line = start | | | البطاقة : {textes.ch11} {textes.ch10}

[columns]
column = رقم | num | 10 | end | 0
)");
    struct Case {
        const char* name;
        QString surname, firstName;
        QString line;
    };
    // The stored values begin with a blank, so "الاسم :" plus " MANSOURI" plus " Karim" reads "
    // MANSOURI Karim" inside a single isolate; with an Arabic surname only " Karim" is isolated.
    const Case cases[] = {
        {"LatinName", QStringLiteral(" MANSOURI"), QStringLiteral(" Karim"),
         QStringLiteral("الاسم :") + kLri + QStringLiteral(" MANSOURI Karim") + kPdi},
        {"ArabicSurname", QStringLiteral(" منصوري"), QStringLiteral(" Karim"),
         QStringLiteral("الاسم : منصوري") + kLri + QStringLiteral(" Karim") + kPdi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ch10 and ch11 are fixed Latin values for the second title line; only ch12 and ch13
        // change between cases.
        fixture::writeTextes(data, {{QStringLiteral("ch10"), QStringLiteral("2024")},
                                    {QStringLiteral("ch11"), QStringLiteral("P001")},
                                    {QStringLiteral("ch12"), c.surname},
                                    {QStringLiteral("ch13"), c.firstName}});
        const Document doc = build(path, data, Selection(), in(Language::Arabic));
        EXPECT_NE(findCell(doc.pages[0], c.line), nullptr);
        // P001 and 2024 each sit in their own isolate, with the blank between them left outside
        // both.
        EXPECT_NE(findCell(doc.pages[0], QStringLiteral("البطاقة : ") + kLri + QStringLiteral("P001") + kPdi +
                                             QLatin1Char(' ') + kLri + QStringLiteral("2024") + kPdi),
                  nullptr);
    }
}

// The print names the variant of the query: product names from the main file's list or from
// the yearly file's.
TEST_F(Prints, QueryVariantChosenByThePrint) {
    const QString data = stockDatabase();
    // The [query:exercice] section gives only select and from. It is still expected to yield the
    // same three supplier-1 entries in Num order, which requires it to keep the main query's where
    // and order.
    const QString path = writeTemplate(QStringLiteral("S2_Fourn.RPT"), R"([query]
select = designat.designation as produit, Permanent.Qte as qte
select.ar = designat.a_designation as produit, Permanent.Qte as qte
from = Permanent inner join designat on designat.Num = Permanent.designation
where = Permanent.E_S = True and Permanent.fournisseur = 1
order = Permanent.Num

[query:exercice]
select = desi_per.desi as produit, Permanent.Qte as qte
select.ar = desi_per.a_desi as produit, Permanent.Qte as qte
from = Permanent inner join desi_per on desi_per.Num = Permanent.designation

[columns]
column = Produit | produit | 30 | start |
column = Q | qte | 10 | end | 0.000
)");
    struct Case {
        const char* name;
        Language language;
        QString variant;
        QStringList products;
    };
    // The variant name is expected to match whatever its case. In Arabic the variant's own
    // select.ar chooses the Arabic product names.
    const Case cases[] = {
        {"main file", Language::French, QString(), {"Craie blanche", "Papier A4", "Encre"}},
        {"yearly file", Language::French, QStringLiteral("exercice"), {"Craie (exercice)", "Papier (exercice)", "Encre (exercice)"}},
        {"yearly file named in capitals", Language::French, QStringLiteral("EXERCICE"), {"Craie (exercice)", "Papier (exercice)", "Encre (exercice)"}},
        {"yearly file in Arabic", Language::Arabic, QStringLiteral("exercice"), {"طباشير (السنة)", "ورق (السنة)", "حبر (السنة)"}},
    };
    for (const Case& c : cases) {
        const Document doc = build(path, data, Selection(), in(c.language, c.variant));
        QStringList products;
        // mid(1) skips the caption line; the first cell of every other line is the product.
        for (const QString& line : allLines(doc).mid(1)) products << line.section(QStringLiteral(" | "), 0, 0);
        EXPECT_EQ(products, c.products) << c.name;
    }
    // An unknown variant must throw Error, with a French message quoting the name; a build that
    // returns normally reaches ADD_FAILURE instead.
    try {
        build(path, data, Selection(), in(Language::French, QStringLiteral("annee")));
        ADD_FAILURE() << "unknown variant accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("variante « annee »"))) << e.message().toStdString();
    }
}

// Named values are bound in the query and printed as they are in texts; none is read as SQL
// or as a placeholder.
TEST_F(Prints, NamedValuesBoundAndPrinted) {
    const QString data = stockDatabase();
    fixture::writeTextes(data, {{QStringLiteral("ch1"), QStringLiteral("Lycée des Pins")}});
    const QString path = writeTemplate(QStringLiteral("valeurs.rpt"), R"([query]
letterhead = textes
select = Permanent.Num as num, fournisseurs.nom as nom, Permanent.Prix as prix
from = Permanent inner join fournisseurs on fournisseurs.Num = Permanent.fournisseur
where = fournisseurs.nom = :nom and Permanent.date >= :debut and Permanent.E_S = :entree
  and Permanent.Prix >= :seuil and fournisseurs.etab <> ':nom'
order = Permanent.Num

[title]
line = start | | | Fournisseur : {param:nom} depuis le {param:debut}, {param:entree:yesno:entrées/sorties}
line = start | | | {textes.ch1}

[columns]
column = Nom | nom | 10 | start |
column = Prix | prix | 10 | end | 0.00
)");
    struct Case {
        const char* name;
        QString supplier;
        bool entries;
        QString title;
        QStringList rows;
    };
    // debut 06/01/2024 drops the 05/01 entry, so Benali's entries print 0.10 and 0.20. The
    // lowercase "benali" is still expected to match all five exits. The quote, SQL and placeholder
    // names are printed verbatim in the title, and the last two match no supplier.
    const Case cases[] = {
        {"entries", QStringLiteral("Benali"), true, QStringLiteral("Fournisseur : Benali depuis le 06/01/2024, entrées"),
         {"Benali | 0.10", "Benali | 0.20"}},
        {"exits", QStringLiteral("benali"), false, QStringLiteral("Fournisseur : benali depuis le 06/01/2024, sorties"),
         {"Benali | 0.10", "Benali | 0.20", "Benali | 0.29", "Benali | 1005.55", "Benali | 0.01"}},
        {"quote in a name", QStringLiteral("O'Brien"), true, QStringLiteral("Fournisseur : O'Brien depuis le 06/01/2024, entrées"),
         {"O'Brien | 5.00"}},
        {"SQL stays text", QStringLiteral("x' or '1'='1"), true,
         QStringLiteral("Fournisseur : x' or '1'='1 depuis le 06/01/2024, entrées"), {}},
        {"placeholder stays text", QStringLiteral("{textes.ch1}"), true,
         QStringLiteral("Fournisseur : {textes.ch1} depuis le 06/01/2024, entrées"), {}},
    };
    for (const Case& c : cases) {
        Options o;
        // ENTREE is set in capitals while the template writes :entree and {param:entree}, so value
        // names are expected to match without regard to case.
        o.values.set(QStringLiteral("nom"), c.supplier).set(QStringLiteral("debut"), QDate(2024, 1, 6)).set(QStringLiteral("ENTREE"), c.entries);
        o.values.set(QStringLiteral("seuil"), 0.0);
        const Document doc = build(path, data, Selection(), o);
        const QStringList lines = allLines(doc);
        EXPECT_EQ(lines.value(0), c.title) << c.name;
        EXPECT_EQ(lines.value(1), QStringLiteral("Lycée des Pins")) << c.name;
        EXPECT_EQ(lines.mid(3), c.rows) << c.name;
    }
    // The program's selection binds after the template's values.
    Options o;
    o.values.set(QStringLiteral("nom"), QStringLiteral("Benali")).set(QStringLiteral("debut"), QDate(2024, 1, 1)).set(QStringLiteral("entree"), true);
    o.values.set(QStringLiteral("seuil"), 1.0);
    // The selection is added to the template's where clause. With seuil 1.0 and debut 1 January,
    // only Benali's 1000.25 entry passes the template; Prix <= 100 then removes it, while Prix <=
    // 2000 keeps it.
    const Document selected = build(path, data, Selection(Term{QStringLiteral("Permanent.Prix"), Compare::LessOrEqual, 100.0}), o);
    EXPECT_EQ(allLines(selected).mid(3), QStringList{});
    const Document all = build(path, data, Selection(Term{QStringLiteral("Permanent.Prix"), Compare::LessOrEqual, 2000.0}), o);
    EXPECT_EQ(allLines(all).mid(3), QStringList{"Benali | 1000.25"});
    // A value the print does not give is named with the template's line that needs it.
    struct Missing {
        const char* value;
        const char* line;
    };
    for (const Missing& m : {Missing{"seuil", "ligne 5 :"}, Missing{"debut", "ligne 10 :"}}) {
        Options partial;
        for (const char* name : {"nom", "debut", "entree", "seuil"})
            if (QLatin1String(name) != QLatin1String(m.value)) partial.values.set(QString::fromLatin1(name), 1);
        try {
            build(path, data, Selection(), partial);
            ADD_FAILURE() << m.value << " missing, yet printed";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(m.line)) && e.message().contains(QLatin1String(m.value))) << e.message().toStdString();
        }
    }
    // A value name holding a semicolon and a blank is refused as soon as it is set, before any
    // query is built.
    EXPECT_THROW(NamedValues().set(QStringLiteral("nom; drop"), 1), Error);
}

// A scratch table has no key to sort on: its rows print in the order they were written, by
// a statement or through a recordset, after the template's own order when it has one.
TEST_F(Prints, ScratchTableRowsInWrittenOrder) {
    const QString data = stockDatabase();
    // written = Tempon1 names the table whose write order the print keeps; flat has no order key,
    // while bySalle sorts on num_sal first.
    const QString flat = writeTemplate(QStringLiteral("tempon.rpt"), R"([query]
select = Tempon1.num_sal as salle, Tempon1.design as design
from = Tempon1
written = Tempon1
[columns]
column = Salle | salle | 10 | start |
column = Désignation | design | 30 | start |
)");
    const QString bySalle = writeTemplate(QStringLiteral("tempon_salle.rpt"), R"([query]
select = Tempon1.num_sal as salle, Tempon1.design as design
from = Tempon1
order = Tempon1.num_sal
written = Tempon1
[columns]
column = Salle | salle | 10 | start |
column = Désignation | design | 30 | start |
)");
    // Empties Tempon1, then writes rows alternately: by INSERT statement at even indexes and
    // through one recordset, opened before the loop, at odd indexes. Both write paths must
    // therefore yield a single write order.
    auto fill = [&](const QList<QStringList>& rows) {
        db::Database d = db::Workspace::local().openDatabase(data);
        d.execute(QStringLiteral("Delete * from Tempon1"));
        db::Recordset rs = d.openRecordset(QStringLiteral("Tempon1"));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i % 2 == 0) {
                d.execute(QStringLiteral("INSERT INTO Tempon1 (num_sal, design) VALUES (?, ?)"), {rows[i][0], rows[i][1]});
            } else {
                rs.addNew();
                rs.setField(QStringLiteral("num_sal"), rows[i][0]);
                rs.setField(QStringLiteral("design"), rows[i][1]);
                rs.update();
            }
        }
        rs.close();
        d.close();
    };
    // Builds with the default selection and options and drops the caption line.
    auto printed = [&](const QString& path) { return allLines(build(path, data)).mid(1); };

    fill({{"S2", "Zèbre"}, {"S1", "Abricot"}, {"S2", "Mangue"}, {"S1", "Banane"}, {"S2", "Ananas"}});
    EXPECT_EQ(printed(flat), (QStringList{"S2 | Zèbre", "S1 | Abricot", "S2 | Mangue", "S1 | Banane", "S2 | Ananas"}));
    // Sorted on salle, with ties kept in write order: the S1 rows give Abricot then Banane, and
    // the S2 rows give Zèbre, Mangue, Ananas.
    EXPECT_EQ(printed(bySalle), (QStringList{"S1 | Abricot", "S1 | Banane", "S2 | Zèbre", "S2 | Mangue", "S2 | Ananas"}));
    // Emptied and written again: the new order, not the old one.
    fill({{"S1", "Mangue"}, {"S1", "Zèbre"}, {"S1", "Abricot"}});
    EXPECT_EQ(printed(flat), (QStringList{"S1 | Mangue", "S1 | Zèbre", "S1 | Abricot"}));
}

namespace {

// A purchase order in either language: header block, lines, total under the amounts, amount
// in words.
const char* kOrder = R"([page]
layout = document
direction = ltr
direction.ar = rtl
font = Noto Sans
font.ar = Noto Sans Arabic

[texts]
titre.fr = Bon de commande N°
titre.ar = سند طلب رقم
fournisseur.fr = Fournisseur :
fournisseur.ar = المورد :
date.fr = Date :
date.ar = التاريخ :
produit.fr = Désignation
produit.ar = التعيين
quantite.fr = Quantité
quantite.ar = الكمية
montant.fr = Montant
montant.ar = المبلغ
total.fr = Total
total.ar = المجموع
arrete.fr = Arrêté le présent bon à la somme de :
arrete.ar = أوقف هذا السند على مبلغ :

[query]
letterhead = textes
select = Details.Ordre as ordre, Details.produit as produit, Details.q as q, Details.pu as pu,
    Details.q * Details.pu as montant, Bons.numero as numero, Bons.Date as jour
from = Details inner join Bons on Bons.num = Details.num_bon
order = Details.Ordre

[title]
line = start | 10 | bold | {textes.ch1}
line = center | 14 | bold | {text:titre} {field:numero}
line = start | | | {text:fournisseur} {textes.ch5}
cell.fr = end | | | {text:date} {field:jour}
cell.ar = end | | | {text:date} {field:jour:ymd}

[columns]
column = N° | ordre | 5 | center |
column = {text:produit} | produit | 30 | start |
column = {text:quantite} | q | 10 | end | 0.000
column = P.U. | pu | 10 | end | ### ##0.00
column = {text:montant} | montant | 12 | end | ### ##0.00

[summary]
line = end@produit:pu | | bold | {text:total}
cell = end@montant | | bold box | {sum:montant}
line = start | | | {text:arrete}
line = start | | | {textes.ch11}
line = start | | | {textes.ch12}
line = start | | | {textes.ch13}

[page-footer]
line = end | 7 | | {page} / {pages}
)";

// 2.525 i² for i = 1..n, each rounded to the centime, half away from zero.
qint64 orderTotalCentimes(int n) {
    qint64 total = 0;
    // Works in tenths of a centime so no floating point enters: 2.525 becomes 2525, and adding 5
    // before dividing by 10 rounds halves upward. For example, i = 1 gives (2525 + 5) / 10 = 253
    // and i = 2 gives 10105 / 10 = 1010, so n = 2 totals 1263.
    for (qint64 i = 1; i <= n; ++i) total += (2525 * i * i + 5) / 10;
    return total;
}

// Formats centimes as whole units grouped in threes with the given separator, then a point and two
// digits. For example, 100055 gives "1000", then "1 000", then "1 000.55"; 5 gives "0.05".
QString centimesText(qint64 c, QChar group) {
    QString whole = QString::number(c / 100);
    // i starts three places from the end and steps left, stopping before 0 so no separator leads;
    // "1000" gets exactly one, at index 1.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, group);
    return whole + QLatin1Char('.') + QString::number(c % 100).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

// A document of lines running over two pages: its header on each page, its lines once each,
// the total and the amount in words under the last line.
TEST_F(Prints, DocumentLinesRunOverPages) {
    const QString path = writeTemplate(QStringLiteral("BCOMMD.RPT"), kOrder);
    struct Case {
        const char* name;
        Language language;
        QString supplier, words, title, header;
        QChar group;
    };
    const Case cases[] = {
        {"French", Language::French, QStringLiteral("Librairie du Port"), QStringLiteral("Six mille dinars"),
         QStringLiteral("Bon de commande N° BC-17"), QStringLiteral("Fournisseur : Librairie du Port | Date : 07/10/2024"), QLatin1Char(' ')},
        {"Arabic", Language::Arabic, QStringLiteral("مكتبة الميناء"), QStringLiteral("ستة آلاف دينار"),
         QStringLiteral("سند طلب رقم BC-17"), QStringLiteral("المورد : مكتبة الميناء | التاريخ : 2024/10/07"), QChar(0x00A0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each language gets its own database file, because writeTextes stores different
        // letterhead values in it.
        const QString data = file(QStringLiteral("BCOMMAND_%1.MDB").arg(c.name));
        fixture::createOrderDatabase(data, 70);
        fixture::writeTextes(data, {{QStringLiteral("ch1"), QStringLiteral("Lycée des Pins")},
                                    {QStringLiteral("ch5"), c.supplier},
                                    {QStringLiteral("ch11"), c.words},
                                    {QStringLiteral("ch12"), QString()}});
        // Only order 1's lines are selected, through Details.num_bon; the fixture writes 70 of
        // them, which take two pages.
        const Document doc = build(path, data, Selection::keys(QStringLiteral("Details.num_bon"), {1}), in(c.language));
        ASSERT_EQ(doc.pages.size(), 2u);
        EXPECT_EQ(doc.rowCount, 70);
        std::vector<int> numbers;
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const QStringList lines = doc.pages[p].lines(doc.direction);
            // The document's header, with its own fields, on every page.
            EXPECT_EQ(lines.value(0), QStringLiteral("Lycée des Pins"));
            EXPECT_EQ(lines.value(1), c.title);
            EXPECT_EQ(lines.value(2), c.header);
            // The footer "{page} / {pages}" is each page's last line, so the page count must
            // already be known while page 1 is laid out.
            EXPECT_EQ(lines.last(), QStringLiteral("%1 / 2").arg(p + 1));
            for (const QString& l : lines) {
                bool ok = false;
                const int n = l.section(QStringLiteral(" | "), 0, 0).toInt(&ok);
                // A data line has five cells (four separators) and a numeric first cell; header
                // and summary lines fail one of these tests. Collecting across both pages checks
                // that each number 1..70 appears once and in order.
                if (ok && l.count(QStringLiteral(" | ")) == 4) numbers.push_back(n);
            }
        }
        std::vector<int> expected(70);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(numbers, expected);

        // Under the last line: the total in a box under the amounts, then the words.
        const Page& last = doc.pages[1];
        const QStringList lines = last.lines(doc.direction);
        // The expected total comes from the rounded per-line amounts, grouped as each language
        // groups them: a blank in French, a no-break space in Arabic.
        const QString total = centimesText(orderTotalCentimes(70), c.group);
        const auto at = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QStringLiteral("70 | ")); });
        ASSERT_NE(at, lines.end());
        const QString totalWord = c.language == Language::French ? QStringLiteral("Total") : QStringLiteral("المجموع");
        EXPECT_EQ(*(at + 1), totalWord + QStringLiteral(" | ") + total);
        EXPECT_EQ(*(at + 3), c.words);
        EXPECT_EQ(*(at + 4), QStringLiteral("2 / 2"));  // the empty lines of words print nothing
        const Cell* sum = nullptr;
        const Cell* amountCaption = nullptr;
        const Cell* totalCell = findCell(last, totalWord);
        // The sum is found with contains, not equality, so a total wrapped in isolates in Arabic
        // is still found.
        for (const Cell& cell : last.cells) {
            if (cell.text.contains(total)) sum = &cell;
            if (cell.text == (c.language == Language::French ? QStringLiteral("Montant") : QStringLiteral("المبلغ"))) amountCaption = &cell;
        }
        ASSERT_TRUE(sum && amountCaption && totalCell);
        EXPECT_NEAR(sum->rect.left(), amountCaption->rect.left(), 0.01);
        EXPECT_NEAR(sum->rect.width(), amountCaption->rect.width(), 0.01);
        // The "box" style frames the sum cell, and exactly one rule must run along its top edge,
        // compared as an exact line.
        EXPECT_TRUE(std::count(last.rules.begin(), last.rules.end(), QLineF(sum->rect.topLeft(), sum->rect.topRight())) == 1);
        // "Total" spans the columns from the designation to the unit price, beside the amount.
        if (c.language == Language::French) EXPECT_NEAR(totalCell->rect.right(), sum->rect.left(), 0.01);
        else EXPECT_NEAR(totalCell->rect.left(), sum->rect.right(), 0.01);
        EXPECT_TRUE(writePdf(doc, file(QStringLiteral("bcommd_%1.pdf").arg(c.name))).ok);
    }
}

// The total never starts a page alone: when the last line fits but the total does not, the
// last line goes over with it.
TEST_F(Prints, DocumentTotalKeepsItsLastLine) {
    const QString path = writeTemplate(QStringLiteral("BCOMMD.RPT"), kOrder);
    const QString big = file(QStringLiteral("big.MDB"));
    fixture::createOrderDatabase(big, 80);
    // 80 lines overflow the first page, so counting the data lines on page 1 of this probe
    // measures how many lines one page holds.
    const Document probe = build(path, big, Selection::keys(QStringLiteral("Details.num_bon"), {1}));
    // Lines that fill the first page exactly.
    int capacity = 0;
    for (const QString& l : probe.pages[0].lines())
        if (l.count(QStringLiteral(" | ")) == 4 && l.section(QStringLiteral(" | "), 0, 0).toInt() > 0) ++capacity;
    // Guards against a probe that found almost no data lines, which would make the exact-fit test
    // below meaningless.
    ASSERT_GT(capacity, 10);
    const QString exact = file(QStringLiteral("exact.MDB"));
    // With exactly capacity lines, the last line fits on page 1 but the total under it does not.
    fixture::createOrderDatabase(exact, capacity);
    const Document doc = build(path, exact, Selection::keys(QStringLiteral("Details.num_bon"), {1}));
    ASSERT_EQ(doc.pages.size(), 2u);
    // Matches data lines by their leading number and the "Article" product text of the order
    // fixture.
    const QRegularExpression line(QStringLiteral("^(\\d+) \\| Article "));
    const QStringList first = doc.pages[0].lines().filter(line), second = doc.pages[1].lines();
    // Page 1 keeps one line fewer, so line number capacity moves to page 2 together with the
    // single Total line.
    EXPECT_EQ(first.size(), capacity - 1);
    ASSERT_EQ(second.filter(line).size(), 1);
    EXPECT_TRUE(second.filter(line).value(0).startsWith(QStringLiteral("%1 | Article %1 | ").arg(capacity)));
    EXPECT_EQ(second.filter(QStringLiteral("Total | ")).size(), 1);
}

// Cards: several records to a page in rows and columns, each in the reading direction, in the
// order the titles were written; cut marks outside the cards.
TEST_F(Prints, CardsFillPagesInReadingOrder) {
    const QString data = file(QStringLiteral("biblio.mdb"));
    // The write order of the titles; the cards must print in this order, not sorted by number.
    const std::vector<int> order{7, 3, 12, 1, 25, 9, 4, 18, 2, 30, 11};
    fixture::createLibraryDatabase(data, 30, order);
    const QString path = writeTemplate(QStringLiteral("fich_liv.RPT"), fixture::cardTemplate());
    struct Case {
        const char* name;
        Language language;
        QString head, signatory, firstCard;
    };
    const Case cases[] = {
        {"French", Language::French, QStringLiteral("Lycée des Pins"), QStringLiteral("M. Haddad"),
         QStringLiteral("Cote : C-7 | Roman\nTitre 7\nAuteur : Feraoun\nEntré le 08/09/2023\nM. Haddad")},
        {"Arabic", Language::Arabic, QStringLiteral("ثانوية الصنوبر"), QStringLiteral("السيد حداد"),
         QStringLiteral("الرقم : C-7 | رواية\nTitre 7\nالمؤلف : فرعون\nتاريخ الدخول 2023/09/08\nالسيد حداد")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::writeTextes(data, {{QStringLiteral("ch1"), c.head}, {QStringLiteral("ch4"), c.signatory}});
        const Document doc = build(path, data, Selection(), in(c.language));
        // Eleven records at eight cards a page give a full first page and three cards on the
        // second.
        EXPECT_EQ(doc.rowCount, 11);
        ASSERT_EQ(doc.pages.size(), 2u);
        const bool rtl = c.language == Language::Arabic;
        EXPECT_EQ(doc.direction, rtl ? Qt::RightToLeft : Qt::LeftToRight);
        std::vector<int> printed;
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const Page& page = doc.pages[p];
            // Title cells, in reading order: rows top to bottom, each from the start edge.
            std::vector<const Cell*> titles;
            for (const Cell& cell : page.cells)
                if (visible(cell).startsWith(QStringLiteral("Titre "))) titles.push_back(&cell);
            // Reading order sorts rows by top edge, within 0.01 pt, then from the start edge:
            // leftmost first in French, rightmost first in Arabic.
            std::sort(titles.begin(), titles.end(), [rtl](const Cell* a, const Cell* b) {
                if (std::abs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
                return rtl ? a->rect.right() > b->rect.right() : a->rect.left() < b->rect.left();
            });
            // mid(6) drops the six characters of "Titre " to keep the record number.
            for (const Cell* t : titles) printed.push_back(visible(*t).mid(6).toInt());
            ASSERT_EQ(titles.size(), p == 0 ? 8u : 3u);
            // Two across, four down; the first card at the start edge, past the cut marks.
            std::vector<double> lefts, tops;
            // Distinct left and top positions, within 0.01 pt, count the columns and rows: two
            // columns always, four rows on page 1 and two rows for page 2's three cards.
            for (const Cell* t : titles) {
                if (std::none_of(lefts.begin(), lefts.end(), [&](double x) { return std::abs(x - t->rect.left()) < 0.01; }))
                    lefts.push_back(t->rect.left());
                if (std::none_of(tops.begin(), tops.end(), [&](double y) { return std::abs(y - t->rect.top()) < 0.01; }))
                    tops.push_back(t->rect.top());
            }
            EXPECT_EQ(lefts.size(), 2u);
            EXPECT_EQ(tops.size(), p == 0 ? 4u : 2u);
            // 18 mm from the start edge; in Arabic the first card's right edge is measured from
            // the page's right.
            const double startEdge = (10 + 5 + 3) * kMm;  // margin, cut marks, padding
            if (rtl) EXPECT_NEAR(titles[0]->rect.right(), doc.pageSize.width() - startEdge, 0.01);
            else EXPECT_NEAR(titles[0]->rect.left(), startEdge, 0.01);
            // Frames and marks: each mark lies outside every card.
            std::vector<QRectF> cards;
            for (const Cell* t : titles) {
                // Each card's 85 by 50 mm rectangle is rebuilt from its title cell, using the same
                // offsets applied to card 7 further down.
                const double x = t->rect.left() - 3 * kMm, y = t->rect.top() - 3 * kMm - 8 * 1.6;
                cards.emplace_back(x, y, 85 * kMm, 50 * kMm);
            }
            int frames = 0, marks = 0;
            for (const QLineF& rule : page.rules) {
                // Rules exactly 4 mm long count as cut marks; every other rule counts as a frame
                // side, four per card.
                if (std::abs(rule.length() - 4 * kMm) < 0.01) {
                    ++marks;
                    // Shrinking each card by half a point keeps a mark that only touches a card
                    // edge from counting as inside it.
                    for (const QRectF& card : cards) EXPECT_FALSE(card.adjusted(0.5, 0.5, -0.5, -0.5).contains(rule.center()));
                } else {
                    ++frames;
                }
            }
            EXPECT_EQ(frames, 4 * static_cast<int>(titles.size()));
            EXPECT_GT(marks, 0);
        }
        EXPECT_EQ(printed, order);
        // A card holds its record's lines; the first page carries the title.
        const QStringList first = doc.pages[0].lines(doc.direction);
        EXPECT_EQ(first.value(0), c.head);
        const Cell* title7 = findCell(doc.pages[0], QStringLiteral("Titre 7"));
        ASSERT_NE(title7, nullptr);
        Page one;
        // Gathers the cells whose centre lies in card 7's rectangle into a page of their own, so
        // lines() yields just that card's text.
        const QRectF area(title7->rect.left() - 3 * kMm, title7->rect.top() - 3 * kMm - 8 * 1.6, 85 * kMm, 50 * kMm);
        for (const Cell& cell : doc.pages[0].cells)
            if (area.contains(cell.rect.center())) one.cells.push_back(cell);
        EXPECT_EQ(one.lines(doc.direction).join(QLatin1Char('\n')), c.firstCard);
        EXPECT_EQ(doc.pages[1].lines(doc.direction).last(), QStringLiteral("2 / 2"));
        // Through the print entry point, to a PDF.
        Request r;
        r.templatePath = path;
        r.dataFile = data;
        r.destination = Destination::Pdf;
        r.outputPath = file(QStringLiteral("fich_liv_%1.pdf").arg(c.name));
        r.options.language = c.language;
        const Result result = print(r);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(result.pageCount, 2);
        // The request's language reaches the template: the Arabic cards date their titles
        // year first and name no French word.
        const QString text = pdfText(r.outputPath);
        if (!rtl) {
            for (const char* s : {"Titre 30", "Auteur : Dib", "Cote : C-11", "M. Haddad"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
        } else {
            // The Arabic PDF must show the year-first date and no "Auteur", so the request's
            // language, not a default, chose the template's texts.
            EXPECT_TRUE(text.contains(QStringLiteral("2023/09/08")) && !text.contains(QStringLiteral("Auteur"))) << text.toStdString();
        }
    }
}

// Quantities sum at three decimals and amounts in centimes, per group and for the whole print,
// with no binary error; a sum may give its own picture.
TEST_F(Prints, GroupAndGrandTotalsAreExact) {
    const QString data = stockDatabase();
    const QString path = writeTemplate(QStringLiteral("sorties.rpt"), R"([query]
select = Permanent.N_bon_Sortie as bon, designat.designation as produit, Permanent.Qte as qte, Permanent.Prix as prix
from = Permanent left join designat on designat.Num = Permanent.designation
where = Permanent.E_S = False
order = Permanent.N_bon_Sortie, Permanent.Num
[columns]
column = Produit | produit | 20 | start |
column = Qté | qte | 10 | end | 0.000
column = Prix | prix | 10 | end | 0.00
[group]
by = bon
header = start | | bold | Bon N° {value}
footer = end@qte:prix | | | {count} : {sum:qte} / {sum:prix}
[summary]
line = end | | bold | {count} : {sum:qte} / {sum:prix} / {sum:prix:### ##0.00}
)");
    // Only exits are printed, grouped by voucher. Voucher 7 sums 0.100 + 0.200 + 0.700 = 1.000 and
    // 0.10 + 0.20 + 0.29 = 0.59; voucher 8 sums 1.126 and 1005.56. The grand line gives 2.126 and
    // 1006.15, the second also through its own picture as "1 006.15".
    const Document doc = build(path, data);
    EXPECT_EQ(allLines(doc), (QStringList{"Produit | Qté | Prix", "Bon N° 7", "Craie blanche | 0.100 | 0.10", "Papier A4 | 0.200 | 0.20",
                                          "Encre | 0.700 | 0.29", "3 : 1.000 / 0.59", "Bon N° 8", "Craie blanche | 1.125 | 1005.55",
                                          "Papier A4 | 0.001 | 0.01", "2 : 1.126 / 1005.56", "5 : 2.126 / 1006.15 / 1 006.15"}));
}

namespace {

// A valid card template, one entry a line, that each case spoils on one line.
const QStringList kValid = {
    "[page]",                                   // 1
    "font_size = 9",                            // 2
    "margins = 10 10 10 10",                    // 3
    "layout = table",                           // 4
    "[query]",                                  // 5
    "select = designat.designation as produit", // 6
    "from = designat",                          // 7
    "[columns]",                                // 8
    "column = Produit | produit | 20 | start |",// 9
    "[title]",                                  // 10
    "line = start | 12 | bold | Titre",         // 11
    "[texts]",                                  // 12
    "mot.fr = Mot",                             // 13
};

}  // namespace

// A number that is not finite or out of range is refused with its line, in either language's
// entries; so are texts missing in the language printed.
TEST_F(Prints, MalformedTemplatesNameTheirLine) {
    const QString data = stockDatabase();
    struct Case {
        const char* name;
        int line;  // replaced (1-based), or 0 to append
        QString entry;
        Language language;
        int expectedLine;
    };
    const Case cases[] = {
        {"font size inf", 2, "font_size = inf", Language::French, 2},
        {"font size nan", 2, "font_size = nan", Language::French, 2},
        {"font size 1e308", 2, "font_size = 1e308", Language::French, 2},
        {"font size zero", 2, "font_size = 0", Language::French, 2},
        {"font size negative", 2, "font_size = -9", Language::French, 2},
        {"font size of the other language", 2, "font_size.ar = inf", Language::French, 2},
        {"margin inf", 3, "margins = 10 inf 10 10", Language::French, 3},
        {"margin 1e308", 3, "margins = 10 10 10 1e308", Language::French, 3},
        {"margin negative", 3, "margins = -1 10 10 10", Language::French, 3},
        {"margins wider than the page", 3, "margins = 100 10 100 10", Language::Arabic, 3},
        {"column width inf", 9, "column = Produit | produit | inf | start |", Language::French, 9},
        {"column width nan", 9, "column = Produit | produit | nan | start |", Language::French, 9},
        {"column width 1e308", 9, "column = Produit | produit | 1e308 | start |", Language::French, 9},
        {"column width zero", 9, "column = Produit | produit | 0 | start |", Language::French, 9},
        {"line size inf", 11, "line = start | inf | bold | Titre", Language::French, 11},
        {"line size 1e308", 11, "line.ar = start | 1e308 | bold | Titre", Language::French, 11},
        {"unknown format", 9, "column = Produit | produit | 20 | start | dd-mm", Language::French, 9},
        {"unknown language", 11, "line.en = start | 12 | bold | Title", Language::French, 11},
        {"text missing in Arabic", 11, "line = start | 12 | bold | {text:mot}", Language::Arabic, 11},
        {"unknown text", 11, "line = start | 12 | bold | {text:rien}", Language::French, 11},
        {"sum in the title", 11, "line = start | 12 | bold | {sum:produit}", Language::French, 11},
        {"card size 1e308", 4, "layout = cards\n[cards]\nsize = 1e308 50\nline = start | | | x", Language::French, 6},
        {"card size inf", 4, "layout = cards\n[cards]\nsize = 80 inf\nline = start | | | x", Language::French, 6},
        {"card gap nan", 4, "layout = cards\n[cards]\nsize = 80 50\ngap = nan\nline = start | | | x", Language::French, 7},
        {"card wider than the page", 4, "layout = cards\n[cards]\nsize = 300 50\nline = start | | | x", Language::French, 6},
        {"card lines taller than the card", 4, "layout = cards\n[cards]\nsize = 80 14\nline = start | 12 | | x\nline = start | 12 | | y",
         Language::French, 8},
    };
    for (const Case& c : cases) {
        QStringList lines = kValid;
        // Case lines are numbered from 1, hence the index c.line - 1.
        if (c.line > 0) lines[c.line - 1] = c.entry;
        QString text = lines.join(QLatin1Char('\n'));
        if (QString(c.name).startsWith(QStringLiteral("card")))  // a card template has no columns
            text.replace(QStringLiteral("[columns]\ncolumn = Produit | produit | 20 | start |\n"), QStringLiteral("[title]\n"));
        const QString path = writeTemplate(QStringLiteral("mal.rpt"), text.toUtf8());
        try {
            build(path, data, Selection(), in(c.language));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Error& e) {
            // Only the ", ligne N :" part of the message is checked, so the wording before it may
            // change freely.
            EXPECT_TRUE(e.message().contains(QStringLiteral(", ligne %1 :").arg(c.expectedLine))) << c.name << ": " << e.message().toStdString();
        }
    }
    // The valid template prints, in either language.
    const QString path = writeTemplate(QStringLiteral("bon.rpt"), kValid.join(QLatin1Char('\n')).toUtf8());
    // Three rows, one for each product in designat.
    EXPECT_EQ(build(path, data, Selection(), in(Language::French)).rowCount, 3);
    // A size no template can give is skipped by the painter rather than overflowing it.
    Document odd;
    // A hand-built document skips the template checks, so the painter itself must cope with an
    // infinite text size and still write the PDF.
    odd.pageSize = QSizeF(200, 200);
    odd.fontFamily = QStringLiteral("Noto Sans");
    odd.pages.emplace_back();
    odd.pages[0].cells.push_back(Cell{QRectF(10, 10, 100, 20), QStringLiteral("x"), Qt::AlignLeft, INFINITY, false});
    odd.pages[0].cells.push_back(Cell{QRectF(10, 40, 100, 20), QStringLiteral("y"), Qt::AlignLeft, 9, false});
    EXPECT_TRUE(writePdf(odd, file(QStringLiteral("odd.pdf"))).ok);
}

// The print names itself: its preview window and its PDF carry the template's `title` in the
// print's language, else the headline of [title] as page 1 prints it, never the file's name
// unless the template has no text to give.
TEST_F(Prints, TitleNamesThePrint) {
    const QString data = stockDatabase();
    fixture::writeTextes(data, {{QStringLiteral("ch1"), QStringLiteral("Lycée des Pins")},
                                {QStringLiteral("ch5"), QStringLiteral("Bon de sortie N° : 7")}});
    struct Case {
        const char* name;
        const char* text;
        Language language;
        const char* title;
    };
    // Every case appends the same query and columns so the template prints; only the source of the
    // title differs.
    const char* columns = "[query]\nletterhead = textes\nselect = Permanent.Num as num\nfrom = Permanent\n"
                          "[columns]\ncolumn = N | num | 10 | start |\n";
    // Without title entries, the headline is the largest [title] line with text, its blanks
    // collapsed: the 15-point boxed line wins over the smaller lines and over the later 15-point
    // "Second". With no text at all, the file's base name names the print.
    const Case cases[] = {
        {"own title in French",
         "[page]\ntitle.fr = Fiche de stock\ntitle.ar = بطاقة المخزون\n[title]\nline = center | 15 | bold | Autre\n",
         Language::French, "Fiche de stock"},
        {"own title in Arabic",
         "[page]\ntitle.fr = Fiche de stock\ntitle.ar = بطاقة المخزون\n[title]\nline = center | 15 | bold | Autre\n",
         Language::Arabic, "بطاقة المخزون"},
        {"own title with a field of the letterhead", "[page]\ntitle = {textes.ch5}\n", Language::French,
         "Bon de sortie N° : 7"},
        {"the largest line of [title]",
         "[title]\nline = start | 10 | bold | {textes.ch1}\nline = center | 8 | |\n"
         "line = center | 15 | bold box |  Situation   du stock \nline = center | 15 | | Second\n",
         Language::French, "Situation du stock"},
        {"a headline made of fields", "[title]\nline = center | 14 | bold box | {textes.ch5}\n", Language::French,
         "Bon de sortie N° : 7"},
        {"no text to give", "", Language::French, "sans_titre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeTemplate(QStringLiteral("sans_titre.RPT"), QByteArray(c.text) + columns);
        const Document doc = build(path, data, Selection(), in(c.language));
        EXPECT_EQ(doc.title, QString::fromUtf8(c.title));
    }
    // A title is checked as any text line: an unknown field is refused with its line.
    const QString bad = writeTemplate(QStringLiteral("bad.RPT"), QByteArray("[page]\ntitle = {textes.nulle}\n") + columns);
    // The unknown letterhead field sits on the template's second line, title = {textes.nulle},
    // which the error must name.
    try {
        build(bad, data);
        ADD_FAILURE() << "unknown field accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ligne 2"))) << e.message().toStdString();
    }
}

// The field `#` numbers the rows 1, 2, 3 in the order they print, across pages and in a
// document, whatever the keys of the rows.
TEST_F(Prints, RowNumbersFollowThePrint) {
    const QString data = stockDatabase();
    struct Case {
        const char* name;
        const char* layout;
        const char* where;
        std::vector<int> keys;
    };
    // Voucher 8 holds the rows keyed 8 and 9, which must print numbered 1 and 2; the table case
    // keeps all nine rows.
    const Case cases[] = {
        {"exits of a voucher", "document", "Permanent.N_bon_Sortie = 8", {8, 9}},
        {"every row of a table", "table", "Permanent.Num > 0", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 60-point font makes rows tall enough that nine of them need more than one page.
        const QString path = writeTemplate(QStringLiteral("numeros.RPT"), QStringLiteral(R"([page]
layout = %1
font_size = 60
[query]
select = Permanent.Num as num
from = Permanent
where = %2
order = Permanent.Num
[columns]
column = N° | # | 5 | center |
column = Clé | num | 5 | center |
)").arg(QLatin1String(c.layout), QLatin1String(c.where)).toUtf8());
        const Document doc = build(path, data);
        std::vector<int> numbers, keys;
        for (const QString& line : allLines(doc)) {
            const QStringList cells = line.split(QStringLiteral(" | "));
            // Two cells and a positive first cell select the data rows; the caption "N°" converts
            // to 0 and is left out.
            if (cells.size() == 2 && cells[0].toInt() > 0) {
                numbers.push_back(cells[0].toInt());
                keys.push_back(cells[1].toInt());
            }
        }
        std::vector<int> expected(c.keys.size());
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(keys, c.keys);
        // Only the nine-row table case is expected to spread over several pages and carry its
        // numbering across them.
        if (c.keys.size() > 5) {
            EXPECT_GT(doc.pages.size(), 1u);  // numbering runs on over the pages
        }
    }
}
