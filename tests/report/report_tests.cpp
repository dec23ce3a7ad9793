/*
 * Tests for the report module: how a Selection turns into formula text and parameter-bound SQL,
 * and how templates, data and options become a Document, a PDF or a preview window. The
 * RegisterPrint fixture gives each test a fresh temporary folder holding a 60-row register
 * database, so tests may change that data freely. Tests call build() to inspect pages, lines and
 * cells directly, or fill a Request and call print() to reach the PDF or preview paths. The last
 * two tests open previews over ordinary and modal windows, in French and in Arabic, and check
 * their owner, focus, size, captions and layout direction.
 */
#include "platform/db/db.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "platform/ui/message.h"
#include "platform/ui/translations.h"
#include "report/register_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QWindow>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>

using namespace report;

namespace {

// Adjacent string literals join at compile time, so the template directory macro must expand to a
// string literal.
QString templatePath(const QString& name) { return QStringLiteral(ECOLE_TEMPLATE_DIR "/") + name; }

// Returns every key from first to last inclusive: range(1, 4) gives {1, 2, 3, 4}, and
// range(-32706, 60) gives 60 + 32706 + 1 = 32767 keys.
std::vector<qint64> range(qint64 first, qint64 last) {
    std::vector<qint64> keys(static_cast<size_t>(last - first + 1));
    std::iota(keys.begin(), keys.end(), first);
    return keys;
}

// Runs pdftotext with "-" as its output so the text arrives on standard output, and waits no
// longer than the shared hang ceiling. If the tool cannot run, the result is empty and the later
// contains() checks fail.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(testsupport::kHangCeilingMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The inventory numbers printed in the first column of the register's data rows.
std::vector<int> printedNumbers(const Document& doc) {
    // A line counts only when its first " | " cell parses as an integer and it has at least 8
    // cells. This skips the column header, the letterhead and the total lines. Rows without an
    // exit date still count, since they have exactly 8 cells.
    std::vector<int> out;
    for (const Page& page : doc.pages)
        for (const QString& line : page.lines(doc.direction)) {
            const QStringList cells = line.split(QStringLiteral(" | "));
            bool ok = false;
            const int n = cells.value(0).toInt(&ok);
            if (ok && cells.size() >= 8) out.push_back(n);
        }
    return out;
}

// What the programs hand every print: the third letterhead line of its language.
Options program(Language language = Language::French) {
    // Only the Arabic case gets the Arabic letterhead line; every other language gets the French
    // one.
    Options o;
    o.language = language;
    o.values.set(QStringLiteral("direction"), language == Language::Arabic
                                                  ? QStringLiteral(" مـديـريـة  الـتـربـية  لـولايــة عنابة")
                                                  : QStringLiteral(" Direction de l'Education de : Annaba"));
    return o;
}

// Each test gets its own temporary folder, which is removed afterwards. Tests that update the
// database therefore leave nothing behind for the next test.
class RegisterPrint : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp stops the test before its body runs against a missing folder.
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("invent.mdb"));
        fixture::createRegisterDatabase(data, 60);
    }
    QTemporaryDir dir;
    QString data;
};

}  // namespace

// The programs' formula shapes, each with the values it must bind.
TEST(Selection, FormulaTextAndBoundValues) {
    // One expected formula string and one expected parameter list per selection shape.
    struct Case {
        Selection selection;
        QString formula;
        QVariantList params;
    };
    // The quotes in this value must be doubled in the formula text and must never reach the SQL
    // text, where the value is bound instead.
    const QString hostile = QStringLiteral("x' or '1'='1'; drop table lignes --");
    const Case cases[] = {
        {Selection::keys(QStringLiteral("lignes.num"), {5, 7}), QStringLiteral("{lignes.num} = 5 or {lignes.num} = 7"), {5, 7}},
        {Selection(Term{QStringLiteral("Permanent.date"), Compare::GreaterOrEqual, QDate(2024, 3, 15)})
             .andWhere(QStringLiteral("Permanent.date"), Compare::LessOrEqual, QDate(2024, 3, 31), true)
             .andWhere(QStringLiteral("Permanent.E_S"), Compare::Equal, true, true),
         QStringLiteral("{Permanent.date} >= date(2024,03,15) And {Permanent.date}<= date(2024,03,31) And {Permanent.E_S}= True"),
         {QStringLiteral("2024-03-15"), QStringLiteral("2024-03-31"), 1}},
        {Selection(Term{QStringLiteral("Permanent.date"), Compare::GreaterOrEqual, QDate(2005, 3, 1)})
             .andWhere(QStringLiteral("Permanent.date"), Compare::LessOrEqual, QDate(2005, 3, 31), true)
             .andWhere(QStringLiteral("Permanent.E_S"), Compare::Equal, true)
             .add(Logic::And, Term{QStringLiteral("Permanent.fournisseur"), Compare::Equal, 4}, QStringLiteral("and")),
         QStringLiteral("{Permanent.date} >= date(2005,03,01) And {Permanent.date}<= date(2005,03,31) And "
                        "{Permanent.E_S} = True and {Permanent.fournisseur} = 4"),
         {QStringLiteral("2005-03-01"), QStringLiteral("2005-03-31"), 1, 4}},
        {Selection(Term{QStringLiteral("pret.carte"), Compare::Equal, QStringLiteral("X")}), QStringLiteral("{pret.carte} = 'X'"),
         {QStringLiteral("X")}},
        {Selection(Term{QStringLiteral("pret.cote"), Compare::Equal, hostile}),
         QStringLiteral("{pret.cote} = 'x'' or ''1''=''1''; drop table lignes --'"), {hostile}},
        {Selection(Term{QStringLiteral("Permanent.E_S"), Compare::Equal, false}), QStringLiteral("{Permanent.E_S} = False"), {0}},
    };
    // Each case is checked twice: the formula text must match exactly, and sqlCondition must
    // append exactly the listed values. Dates are bound as ISO strings and booleans as 1 or 0.
    for (const Case& c : cases) {
        EXPECT_EQ(c.selection.formulaText(), c.formula);
        QVariantList params;
        const QString sql = c.selection.sqlCondition(params);
        EXPECT_EQ(params, c.params) << sql.toStdString();
        // One '?' placeholder per bound value; a count mismatch would misalign the bound values.
        EXPECT_EQ(sql.count(QLatin1Char('?')), params.size()) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QLatin1Char('\''))) << sql.toStdString();  // no value spliced in
    }
}

// Both a 2000-key list and a 32767-key list must become a single bound value and SQL under 100
// characters. The formula text still spells out each key in order.
TEST(Selection, LongKeyListsBindOneValue) {
    for (int n : {2000, 32767}) {
        const Selection s = Selection::keys(QStringLiteral("lignes.num"), range(1, n));
        QVariantList params;
        const QString sql = s.sqlCondition(params);
        EXPECT_EQ(params.size(), 1);
        EXPECT_LT(sql.size(), 100);
        const QString formula = s.formulaText();
        EXPECT_TRUE(formula.startsWith(QStringLiteral("{lignes.num} = 1 or {lignes.num} = 2 or ")));
        EXPECT_TRUE(formula.endsWith(QStringLiteral(" or {lignes.num} = %1").arg(n)));
    }
}

// Field names containing a parenthesis or a semicolon make sqlCondition throw Error instead of
// emitting SQL.
TEST(Selection, FieldNameMustBePlain) {
    QVariantList params;
    EXPECT_THROW(Selection::keys(QStringLiteral("lignes.num) or (1=1"), {1}).sqlCondition(params), Error);
    EXPECT_THROW(Selection(Term{QStringLiteral("num; drop table x"), Compare::Equal, 1}).sqlCondition(params), Error);
}

// The selection decides the printed rows, for every shape and list length.
TEST_F(RegisterPrint, SelectionChoosesRows) {
    db::Workspace ws = db::Workspace::local();
    {
        // The block scope closes this connection before build() opens the same file.
        db::Database d = ws.openDatabase(data);
        // The serial of row 7 gets a quote and a comment marker, written through a bound parameter
        // so the text is stored exactly.
        d.execute(QStringLiteral("UPDATE lignes SET num_serie = ? WHERE n_inscri = 7"), {QStringLiteral("O'Neil; --")});
        d.close();
    }
    struct Case {
        const char* name;
        Selection selection;
        std::vector<int> rows;
    };
    // all holds 1..60, the full fixture row set.
    std::vector<int> all(60);
    std::iota(all.begin(), all.end(), 1);
    // Rows print in key order, whatever the order of the list: {9, 3, 5, 999} prints 3, 5 and 9,
    // and 999 matches nothing. The 32767-key list ends at 60, so it covers all rows. The date case
    // shows both bounds are inclusive. In this fixture, only rows 10, 20 and 30 are both marked
    // suppr and numbered at most 30.
    const Case cases[] = {
        {"keys", Selection::keys(QStringLiteral("lignes.num"), {9, 3, 5, 999}), {3, 5, 9}},
        {"2000 keys", Selection::keys(QStringLiteral("lignes.num"), range(1, 2000)), all},
        {"32767 keys", Selection::keys(QStringLiteral("lignes.num"), range(-32706, 60)), all},
        {"text with quote", Selection(Term{QStringLiteral("lignes.num_serie"), Compare::Equal, QStringLiteral("O'Neil; --")}), {7}},
        {"injection stays data",
         Selection(Term{QStringLiteral("lignes.num_serie"), Compare::Equal, QStringLiteral("x' or '1'='1")}), {}},
        {"dates both ends included",
         Selection(Term{QStringLiteral("lignes.date_entree"), Compare::GreaterOrEqual, QDate(2024, 1, 3)})
             .andWhere(QStringLiteral("lignes.date_entree"), Compare::LessOrEqual, QDate(2024, 1, 5), true),
         {3, 4, 5}},
        {"yes/no and number",
         Selection(Term{QStringLiteral("lignes.suppr"), Compare::Equal, true})
             .andWhere(QStringLiteral("lignes.n_inscri"), Compare::LessOrEqual, 30),
         {10, 20, 30}},
        {"or", Selection(Term{QStringLiteral("lignes.n_inscri"), Compare::Equal, 2}).orWhere(QStringLiteral("lignes.n_inscri"), Compare::GreaterOrEqual, 59),
         {2, 59, 60}},
    };
    for (const Case& c : cases) {
        // Each case builds the French register with the default program options.
        const Document doc = build(templatePath(QStringLiteral("regist_F.RPT")), data, c.selection, program());
        EXPECT_EQ(printedNumbers(doc), c.rows) << c.name;
        // rowCount must agree with the data rows actually laid out, including zero for the
        // injection case.
        EXPECT_EQ(doc.rowCount, static_cast<int>(c.rows.size())) << c.name;
    }
}

// Four rows fit on one page. Their prices 100.10 + 200.20 + 300.30 + 1001.00 give the expected
// total of 1 601.60.
TEST_F(RegisterPrint, FrenchPdfHoldsLetterheadRowsAndTotals) {
    const QString pdf = dir.filePath(QStringLiteral("regist.pdf"));
    Request r;
    r.templatePath = templatePath(QStringLiteral("regist_F.RPT"));
    r.dataFile = data;
    r.options = program();
    r.selection = Selection::keys(QStringLiteral("lignes.num"), {1, 2, 3, 10});
    r.destination = Destination::Pdf;
    r.outputPath = pdf;
    const Result result = print(r);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.pageCount, 1);
    const QString text = pdfText(pdf);
    for (const char* expected : {"Lycée des Pins", "Route du Port", "Direction de l'Education de : Annaba", "Inventaire du mobilier",
                                 "Table d'élève", "Chaise", "Armoire métallique", "Salle 12", "Achat", "Usagé",
                                 "03/01/2024", "SN-10", "01/07/2024", "Usure", "1 001.00", "Nombre d'articles : 4", "Valeur totale : 1 601.60",
                                 "Page 1 / 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Key 4 was not selected, so its serial must not appear anywhere in the PDF text.
    EXPECT_FALSE(text.contains(QStringLiteral("SN-4"))) << text.toStdString();
}

TEST_F(RegisterPrint, ArabicRegisterRunsRightToLeft) {
    {
        // Replaces the four letterhead lines with Arabic text before building, then closes the
        // connection.
        db::Database d = db::Workspace::local().openDatabase(data);
        const fixture::Letterhead a = fixture::arabicLetterhead();
        d.execute(QStringLiteral("UPDATE textes SET ch1 = ?, ch2 = ?, ch3 = ?, ch4 = ?"), {a.ch1, a.ch2, a.ch3, a.ch4});
        d.close();
    }
    const Document doc = build(templatePath(QStringLiteral("regist_A.rpt")), data, Selection::keys(QStringLiteral("lignes.num"), {4, 10}),
                               program(Language::Arabic));
    // With two rows, the whole document fits on one page.
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.direction, Qt::RightToLeft);
    const QStringList lines = doc.pages[0].lines(Qt::RightToLeft);
    EXPECT_EQ(lines.value(0), QStringLiteral("ثانوية الصنوبر"));
    EXPECT_TRUE(lines.contains(QStringLiteral("الـجـرد  الـعـام")));
    EXPECT_TRUE(lines.contains(QStringLiteral("4 | 04/01/2024 | حاسوب | القاعة 12 | شراء | جيد | 400.40 | SN-4")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // In this Arabic line the thousands separator of 1 001.00 is a no-break space (U+00A0).
    EXPECT_TRUE(lines.contains(QStringLiteral("10 | 10/01/2024 | كرسي | القاعة 12 | شراء | جيد | 1\u00A0001.00 | SN-10 | 01/07/2024 | تلف")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // The first column and the letterhead stand at the right edge.
    const Cell* number = nullptr;
    const Cell* exitDate = nullptr;
    const Cell* cause = nullptr;
    for (const Cell& c : doc.pages[0].cells) {
        if (c.text == QStringLiteral("رقم الجرد")) number = &c;
        if (c.text == QStringLiteral("تاريخ الخروج")) exitDate = &c;
        if (c.text == QStringLiteral("سبب الخروج")) cause = &c;
        if (c.text == QStringLiteral("ثانوية الصنوبر")) {
            EXPECT_TRUE(c.align & Qt::AlignRight);
        }
    }
    ASSERT_TRUE(number && exitDate && cause);
    // In right-to-left layout the inventory-number column lies right of the exit-date column; the
    // 0.01 tolerance allows for floating-point rounding.
    EXPECT_GT(number->rect.left(), exitDate->rect.right() - 0.01);
    EXPECT_NEAR(cause->rect.right(), exitDate->rect.left(), 0.01);  // the cause reads after the exit date
    // 10 * 72 / 25.4 is about 28.35 points, a 10 mm margin. The last column starts there, and the
    // first column ends the same distance from the right page edge.
    EXPECT_NEAR(cause->rect.left(), 10 * 72 / 25.4, 0.01);
    EXPECT_NEAR(number->rect.right(), doc.pageSize.width() - 10 * 72 / 25.4, 0.01);
    // The right-to-left document must also write to PDF without error.
    EXPECT_TRUE(writePdf(doc, dir.filePath(QStringLiteral("a.pdf"))).ok);
}

TEST_F(RegisterPrint, PagesCarryNumbersAndEveryRowOnce) {
    // An empty Selection prints all 60 rows, which must need more than one page.
    const Document doc = build(templatePath(QStringLiteral("regist_F.RPT")), data, Selection(), program());
    ASSERT_GT(doc.pages.size(), 1u);
    std::vector<int> expected(60);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(printedNumbers(doc), expected);
    const QString pages = QString::number(doc.pages.size());
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const QStringList lines = doc.pages[i].lines();
        // The last line of every page ends with its own number and the total, for example "Page 2
        // / 3" when there are three pages.
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Page %1 / %2").arg(i + 1).arg(pages))) << lines.last().toStdString();
        // The column header repeats on every page.
        EXPECT_TRUE(lines.contains(QStringLiteral("N° Inv. | Date d'entrée | Désignation | Affectation | Origine | État | Prix | "
                                                  "N° de série | Date de sortie | Cause de sortie")));
    }
    // The cause is joined by its number; an item in service or a cause with no row prints a blank cell.
    const QStringList lines = doc.text().split(QLatin1Char('\n'));
    // Row 1 ends at its serial, row 20 carries an exit date and a cause, and row 30 has a date but
    // a blank cause.
    for (const auto& [number, end] : {std::pair{"1", "| SN-1"}, {"20", "| SN-20 | 01/07/2024 | Usure"}, {"30", "| SN-30 | 01/07/2024"}}) {
        const auto row = std::find_if(lines.begin(), lines.end(),
                                      [number = number](const QString& l) {
                                          return l.startsWith(QLatin1String(number) + QStringLiteral(" | "));
                                      });
        ASSERT_NE(row, lines.end()) << number;
        EXPECT_TRUE(row->endsWith(QString::fromUtf8(end))) << row->toStdString();
    }
    // 100.10 * (1 + ... + 60) to the centime.
    const QString text = doc.text();
    // The prices sum to 100.10 * 1830 = 183 183.00. The space after "60" keeps a larger count such
    // as 600 from matching.
    EXPECT_TRUE(text.contains(QStringLiteral("Nombre d'articles : 60 ")) && text.contains(QStringLiteral("Valeur totale : 183 183.00")))
        << text.toStdString();
}

TEST_F(RegisterPrint, GroupsCountAndSumTheirRows) {
    const QString path = dir.filePath(QStringLiteral("salles.rpt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A minimal template: a joined query ordered by room name, two columns, one grouping on salle
    // with a header and a counting footer, and one summary line.
    f.write("[query]\n"
            "select = Affect.affectation as salle, lignes.n_inscri as n, lignes.prix as prix\n"
            "from = lignes inner join Affect on Affect.num = lignes.affectation\n"
            "order = Affect.affectation, lignes.n_inscri\n"
            "[columns]\n"
            "column = N | n | 10 | start |\n"
            "column = Prix | prix | 10 | end | 0.00\n"
            "[group]\n"
            "by = salle\n"
            "header = start | | bold | {value}\n"
            "footer = end | | | {count} articles : {sum:prix}\n"
            "[summary]\n"
            "line = end | | bold | {count} : {sum:prix}\n");
    f.close();
    const Document doc = build(path, data, Selection::keys(QStringLiteral("lignes.num"), {1, 2, 3, 4}));
    ASSERT_EQ(doc.pages.size(), 1u);
    // Rows 1 and 3 fall under "Direction" and rows 2 and 4 under "Salle 12", each group with its
    // own count and sum. The "0.00" format prints no thousands separator, so the grand total reads
    // 1001.00 (100.10 + 200.20 + 300.30 + 400.40).
    EXPECT_EQ(doc.pages[0].lines(), (QStringList{"N | Prix", "Direction", "1 | 100.10", "3 | 300.30", "2 articles : 400.40",
                                                 "Salle 12", "2 | 200.20", "4 | 400.40", "2 articles : 600.60", "4 : 1001.00"}));
}

TEST_F(RegisterPrint, PreviewKeepsTheDocumentItWasGiven) {
    // Captures user messages so the test can assert that none were shown.
    ui::MessageInterceptor messages;
    Request r;
    r.templatePath = templatePath(QStringLiteral("regist_F.RPT"));
    r.dataFile = data;
    r.options = program();
    r.selection = Selection::keys(QStringLiteral("lignes.num"), range(1, 40));
    // With no destination set, print() must leave a PreviewWindow among the top-level widgets,
    // which the loop below finds.
    ASSERT_TRUE(print(r).ok);
    PreviewWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(w)) preview = p;
    ASSERT_NE(preview, nullptr);
    {
        db::Database d = db::Workspace::local().openDatabase(data);
        // The letterhead changes after printing; the open preview must still show the text it was
        // built with.
        d.execute(QStringLiteral("UPDATE textes SET ch4 = ?"), {QStringLiteral("Etat du matériel réformé")});
        d.close();
    }
    EXPECT_TRUE(preview->document().text().contains(QStringLiteral("Inventaire du mobilier")));
    EXPECT_FALSE(preview->document().text().contains(QStringLiteral("réformé")));
    const QImage page = preview->pageImage(0, 1.0);
    // At scale 1.0, page 0 renders at 842 by 595 pixels.
    EXPECT_EQ(page.size(), QSize(842, 595));
    // Pages and zoom.
    ASSERT_EQ(preview->pageCount(), 2);
    auto* label = preview->findChild<QLabel*>(QStringLiteral("PageLabel"));
    auto* image = preview->findChild<QLabel*>(QStringLiteral("PageImage"));
    ASSERT_TRUE(label && image);
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 / 2"));
    preview->findChild<QPushButton*>(QStringLiteral("NextPage"))->click();
    // A second Next click at the last page leaves the label on "Page 2 / 2" instead of going past
    // it.
    preview->findChild<QPushButton*>(QStringLiteral("NextPage"))->click();
    EXPECT_EQ(label->text(), QStringLiteral("Page 2 / 2"));
    const int width = image->pixmap().width();
    preview->setZoomPercent(200);
    // Zoom 200 must double the pixmap width, within 2 pixels for rounding.
    EXPECT_NEAR(image->pixmap().width(), 2 * width, 2);
    EXPECT_EQ(messages.count(), 0);
    // Escape leaves it, as its close button does.
    QPointer<PreviewWindow> left(preview);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(preview, &escape);
    // Flushing deferred deletions lets a window closed with deleteLater actually be destroyed,
    // which nulls the QPointer.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(left.isNull());
}

TEST_F(RegisterPrint, FailuresAreReported) {
    // A missing template: the PDF path returns it, the preview path also shows it.
    Request r;
    r.templatePath = dir.filePath(QStringLiteral("regist_X.RPT"));
    r.dataFile = data;
    r.destination = Destination::Pdf;
    r.outputPath = dir.filePath(QStringLiteral("x.pdf"));
    {
        // Only the preview path may show a message. The PDF path reports the failure through its
        // Result alone.
        ui::MessageInterceptor messages;
        const Result pdf = print(r);
        EXPECT_FALSE(pdf.ok);
        EXPECT_EQ(pdf.message, QStringLiteral("Fichier regist_X.RPT Absent"));
        EXPECT_EQ(messages.count(), 0);
        // A failed print must not leave a partial PDF behind.
        EXPECT_FALSE(QFile::exists(r.outputPath));
        r.destination = Destination::Preview;
        EXPECT_FALSE(print(r).ok);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Fichier regist_X.RPT Absent"));
    }
    // A template whose query names a missing table: the engine's error number and text.
    QFile bad(dir.filePath(QStringLiteral("bad.rpt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The query names a table that does not exist, so the database error surfaces in the result.
    bad.write("[query]\nselect = num\nfrom = nulle_part\n[columns]\ncolumn = N | num | 10 | start\n");
    bad.close();
    r.templatePath = bad.fileName();
    r.destination = Destination::Pdf;
    const Result missingTable = print(r);
    EXPECT_FALSE(missingTable.ok);
    EXPECT_EQ(missingTable.errorNumber, db::err::TableNotFound);
    // The message starts with the engine's error number and a newline, followed by its text.
    EXPECT_TRUE(missingTable.message.startsWith(QStringLiteral("Erreur N° 3078\n"))) << missingTable.message.toStdString();
    // A malformed template names its line; an unwritable PDF is a failure, not a success.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Reopening in WriteOnly mode truncates the file. The bad orientation value sits on the third
    // line, which the error must name.
    bad.write("[page]\nsize = A4\norientation = sideways\n");
    bad.close();
    try {
        build(bad.fileName(), data);
        ADD_FAILURE() << "malformed template accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ligne 3"))) << e.message().toStdString();
    }
    r.templatePath = templatePath(QStringLiteral("regist_F.RPT"));
    r.options = program();
    // A path under folders that do not exist cannot be written, so print must fail.
    r.outputPath = dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
    EXPECT_FALSE(print(r).ok);
}

namespace {

// The windows a modal window keeps from taking input, as Qt tells them.
class BlockedWindows : public QObject {
public:
    // The filter is application-wide, so it sees WindowBlocked and WindowUnblocked for every
    // widget and window until this object is destroyed.
    BlockedWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~BlockedWindows() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Qt may deliver the block event to the widget or to its QWindow, so both are looked up.
    bool blocked(QWidget* w) const { return blocked_.contains(w) || blocked_.contains(static_cast<QObject*>(w->windowHandle())); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::WindowBlocked) blocked_.insert(o);
        if (e->type() == QEvent::WindowUnblocked) blocked_.remove(o);
        // Returning false lets every event continue to its target unchanged.
        return false;
    }

private:
    QSet<QObject*> blocked_;
};

// An empty one-page document with a title is enough to open a preview.
Document onePage(const QString& title) {
    Document doc;
    doc.title = title;
    doc.pageSize = QSizeF(595, 842);
    doc.pages.emplace_back();
    return doc;
}

}  // namespace

// A preview opens over the window that waits for the user and takes input there: over the modal
// window on top when there is one (the stock window over the main window), else over the
// window that asked, or the active one.
TEST(Preview, OpensOverTheWindowWaitingForTheUserWithTheFocus) {
    enum class Owner { None, Main, Modal };
    struct Case {
        const char* name;
        bool mainShown;
        bool modalOpen;
        bool parentNamed;
        Owner owner;
    };
    const Case cases[] = {
        {"no window at all", false, false, false, Owner::None},
        {"the window that asked", true, false, true, Owner::Main},
        {"the active window when none is named", true, false, false, Owner::Main},
        {"the modal window over the one named", true, true, true, Owner::Modal},
        {"the modal window when none is named", true, true, false, Owner::Modal},
    };
    // The available geometry excludes reserved screen areas such as task bars.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh watcher, main window and dialog, so no blocking state carries
        // over between cases.
        BlockedWindows blocked;
        QWidget main(nullptr, Qt::Window);
        // The dialog is a child of main. The expected preview parent is either main or this
        // dialog.
        QDialog modal(&main);
        if (c.mainShown)
            main.show();
        if (c.modalOpen) {
            modal.setWindowModality(Qt::ApplicationModal);
            modal.show();
        }
        QApplication::processEvents();
        // A window beside the modal one is blocked: the watch sees it.
        QWidget beside(nullptr, Qt::Window);
        beside.show();
        QApplication::processEvents();
        EXPECT_EQ(blocked.blocked(&beside), c.modalOpen);
        beside.hide();
        // The user works in the window on top.
        if (c.modalOpen)
            modal.activateWindow();
        else if (c.mainShown)
            main.activateWindow();
        QApplication::processEvents();

        // Passes main as the asking window only when the case names a parent; otherwise
        // showPreview gets null.
        QWidget* shown = showPreview(onePage(QStringLiteral("Fiche de stock")), c.parentNamed ? &main : nullptr);
        QApplication::processEvents();
        QPointer<QWidget> preview(shown);
        ASSERT_TRUE(preview);
        QWidget* expected = c.owner == Owner::Modal ? static_cast<QWidget*>(&modal) : c.owner == Owner::Main ? &main : nullptr;
        EXPECT_EQ(preview->parentWidget(), expected);
        EXPECT_TRUE(preview->isWindow());
        // Even with a modal dialog open, the preview itself must accept input.
        EXPECT_FALSE(blocked.blocked(preview));
        EXPECT_EQ(QApplication::activeWindow(), preview.data());
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Fiche de stock"));
        // Over the available area of the screen, the frame included.
        EXPECT_TRUE(area.contains(preview->frameGeometry())) << preview->frameGeometry().width() << "x"
                                                            << preview->frameGeometry().height();
        // The preview takes at least nine tenths of the available width, with its frame still
        // inside the area.
        EXPECT_GE(preview->width(), area.width() * 9 / 10);
        preview->close();
        QApplication::processEvents();
        // Closing the preview destroys it once events are processed.
        EXPECT_TRUE(preview.isNull());
        modal.hide();
    }
}

// The preview's commands follow the working language; the page keeps its own direction.
TEST(Preview, SpeaksTheWorkingLanguage) {
    struct Case {
        const char* name;
        bool arabic;
        Qt::LayoutDirection direction;
        const char* print;
        const char* save;
        const char* close;
        const char* page;
    };
    const Case cases[] = {
        {"French", false, Qt::LeftToRight, "Imprimer", "Enregistrer en PDF", "Fermer", "Page 1 / 1"},
        {"Arabic", true, Qt::RightToLeft, "طباعة", "حفظ بصيغة PDF", "إغلاق", "صفحة 1 / 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switches the working language; it is restored to French at the end of the test.
        ui::useQtLanguage(c.arabic);
        Document doc = onePage(QStringLiteral("Situation du stock"));
        QPointer<QWidget> preview(showPreview(doc));
        ASSERT_TRUE(preview);
        // The window direction follows the working language, independently of the document's own
        // direction.
        EXPECT_EQ(preview->layoutDirection(), c.direction);
        EXPECT_EQ(preview->findChild<QPushButton*>(QStringLiteral("PrintButton"))->text(), QString::fromUtf8(c.print));
        EXPECT_EQ(preview->findChild<QPushButton*>(QStringLiteral("SavePdfButton"))->text(), QString::fromUtf8(c.save));
        EXPECT_EQ(preview->findChild<QPushButton*>(QStringLiteral("CloseButton"))->text(), QString::fromUtf8(c.close));
        EXPECT_EQ(preview->findChild<QLabel*>(QStringLiteral("PageLabel"))->text(), QString::fromUtf8(c.page));
        // The first page's command stands where reading starts.
        const QRect first = preview->findChild<QPushButton*>(QStringLiteral("FirstPage"))->geometry();
        const QRect last = preview->findChild<QPushButton*>(QStringLiteral("LastPage"))->geometry();
        // The first-page button sits left of the last-page button only in left-to-right layout.
        EXPECT_EQ(first.x() < last.x(), !c.arabic);
        preview->close();
        QApplication::processEvents();
    }
    // Restores French so that tests running later see the default language.
    ui::useQtLanguage(false);
}
