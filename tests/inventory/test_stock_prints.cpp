// The prints of the movements (the exit voucher's data, the period lists' selection, their
// refusals) and the signatories file Dir_Data.TXT.
#include "test_stock_fixture.h"

#include "inventory/stock/stock_prints.h"
#include "platform/report/report.h"

#include <QRegularExpression>

using common::PrintOutcome;

namespace {

// Seeds one small year shared by every test in this suite. There are two products and two
// services, one supplier, two entries, and three exits. Exits carry a trailing number: 7 on the
// 10/02 and 12/02 rows, and 8 on the 15/03 row. The voucher cases select by that number and count
// their rows against it.
class StockPrints : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        craie = addProduct("Craie", 1, "طباشير");
        cahier = addProduct("Cahier", 1, "كراس");
        admin = addService("Administration", "الإدارة");
        cantine = addService("Cantine", "المطعم");
        supplier = addSupplier("Papeterie du Centre");
        addMovement(craie, "03/01/2025", 50, true, supplier);
        addMovement(cahier, "20/01/2025", 100, true, supplier);
        addMovement(craie, "10/02/2025", 5, false, admin, 7);
        addMovement(cahier, "12/02/2025", 10, false, cantine, 7);
        addMovement(craie, "15/03/2025", 2, false, cantine, 8);
    }


    // Keys returned by the add helpers in SetUp; they stay 0 until SetUp has run.
    qint64 craie = 0, cahier = 0, admin = 0, cantine = 0, supplier = 0;
};

// Voucher 7 has two rows, dated 10/02 and 12/02. The print must show both, dated by the later one.
// It must not show the 15/03 row, which belongs to voucher 8.
TEST_F(StockPrints, VoucherGathersItsRowsDatedByTheLatest)
{
    // The six signatory texts, taken by the print in this order. The fourth is left empty, and one
    // name holds quotes, to show they reach the texts unchanged.
    stock::Signatories s = {"Le Directeur", "M. Amrani", "L'Intendant", "", "Le Magasinier", "K. \"Bachir\""};
    report::Request sent;
    // Blanks around the number are accepted here, while a blank inside it is refused (see
    // NumberWithABlank).
    ASSERT_EQ(stock::printVoucher(" 7 ", s, pdf(&sent)), PrintOutcome::Printed);
    EXPECT_EQ(textes("ch5"), "Bon de sortie N° : 7");
    // 12/02/2025 is the latest of voucher 7's two dates, so it heads the voucher.
    EXPECT_EQ(textes("ch10"), "Médéa Le 12/02/2025");
    EXPECT_EQ(textes("ch12"), "M. Amrani");
    EXPECT_EQ(textes("ch16"), "K. \"Bachir\"");
    EXPECT_EQ(textes("ch19"), "Désignation");
    // The report reads the yearly base, the same file whose textes row the print has just written.
    EXPECT_EQ(sent.dataFile, globals::Base_Exercice.path());
    const report::Document doc = printed(sent);
    EXPECT_EQ(doc.rowCount, 2);
    const QString text = doc.text();
    EXPECT_TRUE(text.contains("Craie")) << text.toStdString();
    EXPECT_TRUE(text.contains("Cantine"));
    EXPECT_TRUE(text.contains("Administration"));
    EXPECT_TRUE(text.contains("M. Amrani"));
    EXPECT_FALSE(text.contains("15/03/2025"));
    // With the language left at its French value, the document runs left to right.
    EXPECT_EQ(doc.direction, Qt::LeftToRight);
}

TEST_F(StockPrints, VoucherInArabic)
{
    // Switches the screen to Arabic before printing; the check after the print shows the print
    // leaves this global as it found it.
    globals::Langue_Courante = 1;
    report::Request sent;
    ASSERT_EQ(stock::printVoucher("8", stock::defaultSignatories(), pdf(&sent)), PrintOutcome::Printed);
    EXPECT_EQ(globals::Langue_Courante, 1);
    // Compared byte for byte, so the double space inside the Arabic label is part of the expected
    // text.
    EXPECT_EQ(textes("ch5"), QString::fromUtf8("رقم  الـوصل : 8"));
    EXPECT_EQ(textes("ch10"), QString::fromUtf8("المدية في 15/03/2025"));
    EXPECT_EQ(textes("ch21"), QString::fromUtf8("تخصيص"));
    const report::Document doc = printed(sent);
    EXPECT_EQ(doc.direction, Qt::RightToLeft);
    EXPECT_EQ(doc.rowCount, 1);
    // The product and the service are printed by their Arabic names, the third argument of
    // addProduct and addService.
    EXPECT_TRUE(doc.text().contains(QString::fromUtf8("طباشير")));
    EXPECT_TRUE(doc.text().contains(QString::fromUtf8("المطعم")));
}

// One refused voucher request: the test name, the typed number, whether the template stays on
// disk, and the message the refusal must post.
struct Refusal {
    const char* name;
    const char* number;
    bool templatePresent;
    const char* message;
};

// Built on StockPrints so the seeded vouchers exist, which lets a well-formed but unknown number
// (99) reach the lookup.
class VoucherRefusals : public StockPrints, public ::testing::WithParamInterface<Refusal> {};

TEST_P(VoucherRefusals, WriteNothing)
{
    const Refusal& r = GetParam();
    // Only the TemplateMissing case deletes the template, so every other case gets past that check
    // to the number checks.
    if (!r.templatePresent)
        QFile::remove(path("S4_PermF.RPT"));
    // Read before the print so the test can show that a refusal leaves the textes row untouched.
    const QString before = textes("ch5");
    EXPECT_EQ(stock::printVoucher(r.number, stock::defaultSignatories(), pdf(nullptr)), PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, QString::fromUtf8(r.message));
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(textes("ch5"), before);
    // No request is captured here, and a refusal must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(path("out.pdf")));
}

// The cases show the order of the checks. A missing template is reported even for the valid number
// 7. An all-blank entry is "omis", and an inner blank or a non-digit is "Saisie incorrecte". Only
// a well-formed number reaches the search for its rows.
const Refusal kRefusals[] = {
    {"TemplateMissing", "7", false, "Fichier '\\S4_PermF.RPT' absent"},
    {"BlankNumber", "   ", true, "N° du bon de sortie omis"},
    {"NumberWithABlank", "1 2", true, "Saisie incorrecte"},
    {"NumberNotADigit", "7;", true, "Saisie incorrecte"},
    {"NoSuchVoucher", "99", true, "Aucune sortie rencontrée"},
};
// The lambda turns each case's name into the generated test name.
INSTANTIATE_TEST_SUITE_P(Stock, VoucherRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The list selects every exit-kind row dated in the period, an opening row written as an exit
// included, and clears the voucher's texts.
TEST_F(StockPrints, ExitListSelectsThePeriod)
{
    // Writes an opening row straight into Permanent. It has supplier -1, quantity -1.5 and E_S
    // False, so it is an exit-kind row with no voucher. The exit list must still pick it up.
    yearly().execute("insert into Permanent ([date], designation, fournisseur, Prix, Qte, E_S, Suppr) "
                     "values (?, ?, -1, 0, -1.5, False, False)",
                     {db::dateParam("01/01/2025"), cahier});
    report::Request sent;
    // The voucher is printed first so that ch10 and ch11 hold text, which makes the list's
    // clearing of them visible.
    ASSERT_EQ(stock::printVoucher("7", stock::defaultSignatories(), pdf(&sent)), PrintOutcome::Printed);
    ASSERT_EQ(stock::printExitList("01/01/2025", "12/02/2025", pdf(&sent)), PrintOutcome::Printed);
    EXPECT_EQ(textes("ch5"), "Etat des sorties entre le : 01/01/2025");
    EXPECT_EQ(textes("ch6"), "et le : 12/02/2025");
    EXPECT_EQ(textes("ch10"), "");
    EXPECT_EQ(textes("ch11"), "");
    const report::Document doc = printed(sent);
    EXPECT_EQ(doc.rowCount, 3);  // the opening row and the two exits of voucher 7
    EXPECT_FALSE(doc.text().contains("15/03/2025"));

    // One day is a period; in Arabic the dates read year first.
    globals::Langue_Courante = 1;
    ASSERT_EQ(stock::printExitList("15/03/2025", "15/03/2025", pdf(&sent)), PrintOutcome::Printed);
    // In Arabic the date reads year first, so 15/03/2025 becomes 2025/03/15.
    EXPECT_EQ(textes("ch5"), QString::fromUtf8(" جدول الخروج بين :  ") + "2025/03/15");
    EXPECT_EQ(printed(sent).rowCount, 1);
}

TEST_F(StockPrints, PeriodRefusals)
{
    // A last date before the first is refused before anything is printed; each refusal's message
    // is read back from the fixture's message log.
    EXPECT_EQ(stock::printExitList("12/02/2025", "11/02/2025", pdf(nullptr)), PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Non concordance de dates ? ? ?");
    // 31/02 has the right shape but is no real day, so it is refused as a date rather than as
    // input.
    EXPECT_EQ(stock::printExitList("31/02/2025", "11/03/2025", pdf(nullptr)), PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Date incorrecte");
    // "1/3/2025" lacks the two-digit day and month, so it is refused as input rather than as a
    // date.
    EXPECT_EQ(stock::printEntries("01/01/2025", "1/3/2025", pdf(nullptr)), PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Saisie incorrecte");
    // A period of more than 32 767 days is a period like any other.
    EXPECT_EQ(stock::printEntries("01/01/1900", "31/12/2099", pdf(nullptr)), PrintOutcome::Printed);
    // The template is removed after a successful print, showing it is looked for again on each
    // print.
    QFile::remove(path("S3_PermF.RPT"));
    EXPECT_EQ(stock::printEntries("01/01/2025", "31/12/2025", pdf(nullptr)), PrintOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Fichier '\\S3_PermF.RPT' absent");
}

// The entries print in French whatever the screen's language; an opening row is an entry with
// a blank supplier.
TEST_F(StockPrints, EntriesInFrenchWithTheOpeningRow)
{
    // Opening stock for Cahier: an entry (E_S True) of 12 dated 01/01 with supplier -1, the blank
    // supplier the test then checks.
    yearly().execute("insert into Permanent ([date], designation, fournisseur, Prix, Qte, E_S, Suppr) "
                     "values (?, ?, -1, 0, 12, True, False)",
                     {db::dateParam("01/01/2025"), cahier});
    // The screen is set to Arabic, yet the texts below stay French and the global is left at 1.
    globals::Langue_Courante = 1;
    report::Request sent;
    ASSERT_EQ(stock::printEntries("01/01/2025", "10/01/2025", pdf(&sent)), PrintOutcome::Printed);
    EXPECT_EQ(globals::Langue_Courante, 1);
    EXPECT_EQ(textes("ch1"), "Lycée Ibn Khaldoun");
    EXPECT_EQ(textes("ch3"), " Direction de l'Education de : MEDEA");
    EXPECT_EQ(textes("ch5"), "01/01/2025");
    const report::Document doc = printed(sent);
    // The period 01/01–10/01 holds the opening row and Craie's 03/01 entry; Cahier's 20/01 entry
    // falls outside.
    EXPECT_EQ(doc.rowCount, 2);
    const QStringList lines = doc.pages.front().lines();
    // The opening row's line must not name the supplier, while the 03/01 entry's line must.
    const auto opening = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("01/01/2025"); });
    ASSERT_NE(opening, lines.end()) << doc.text().toStdString();
    EXPECT_FALSE(opening->contains("Papeterie"));
    EXPECT_TRUE(doc.text().contains("Papeterie du Centre"));
}

// The printed rows are numbered 1, 2, 3 as the exits window numbers its list, whatever the keys
// of the rows (the entries before them took 1 and 2), in both prints and both languages.
TEST_F(StockPrints, RowsAreNumberedAsTheWindowNumbersThem)
{
    // A case sets the language (-1 leaves French, 1 Arabic), the print (voucher or exit list), its
    // argument, and the "N° | date" pairs the printed rows must give.
    struct Case {
        const char* name;
        std::int16_t language;
        bool voucher;
        const char* what;  // the period "first-last", or the voucher number
        QStringList rows;  // N° and date of each printed row
    };
    const Case cases[] = {
        {"list", -1, false, "01/01/2025-31/12/2025", {"1 | 10/02/2025", "2 | 12/02/2025", "3 | 15/03/2025"}},
        {"list of part of the year", -1, false, "11/02/2025-31/12/2025", {"1 | 12/02/2025", "2 | 15/03/2025"}},
        {"voucher", -1, true, "7", {"1 | 10/02/2025", "2 | 12/02/2025"}},
        {"voucher of one row", -1, true, "8", {"1 | 15/03/2025"}},
        {"Arabic list", 1, false, "01/01/2025-31/12/2025", {"1 | 10/02/2025", "2 | 12/02/2025", "3 | 15/03/2025"}},
        {"Arabic voucher", 1, true, "8", {"1 | 15/03/2025"}},
    };
    // Matches a printed row that starts with its number and a dd/mm/yyyy date, each followed by "
    // | "; the two groups are kept.
    const QRegularExpression row(QStringLiteral("^(\\d+) \\| (\\d\\d/\\d\\d/\\d{4}) \\| "));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every case so that an Arabic case does not carry over into the French one after
        // it.
        globals::Langue_Courante = c.language;
        report::Request sent;
        const QString what = QString::fromUtf8(c.what);
        const PrintOutcome outcome =
            c.voucher ? stock::printVoucher(what, stock::defaultSignatories(), pdf(&sent))
                      : stock::printExitList(what.section('-', 0, 0), what.section('-', 1, 1), pdf(&sent));
        ASSERT_EQ(outcome, PrintOutcome::Printed);
        const report::Document doc = printed(sent);
        QStringList rows;
        // Lines are taken in the document's direction so one pattern finds the number first in
        // both languages.
        for (const report::Page& page : doc.pages)
            for (const QString& line : page.lines(doc.direction))
                if (const auto m = row.match(line); m.hasMatch())
                    rows << m.captured(1) + " | " + m.captured(2);
        EXPECT_EQ(rows, c.rows) << doc.text().toStdString();
    }
}

// The textes row of the yearly file is added when the file has none.
TEST_F(StockPrints, MissingTextesRowIsAdded)
{
    // Empties textes; the print must add a row again, shown by the list's header text in ch17.
    yearly().execute("Delete * from textes");
    ASSERT_EQ(stock::printExitList("01/01/2025", "31/12/2025", pdf(nullptr)), PrintOutcome::Printed);
    EXPECT_EQ(textes("ch17"), "N°");
}

// ---- Dir_Data.TXT

struct FileCase {
    const char* name;
    // A QByteArray whose bytes were never set is empty, so the Missing case writes no file at all.
    QByteArray bytes;  // empty: no file
    stock::Signatories expected;
};

// Built on StockFixture alone, because reading the file needs no movements.
class SignatoriesFile : public StockFixture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SignatoriesFile, Read)
{
    const FileCase& c = GetParam();
    if (!c.bytes.isEmpty()) {
        QFile f(path("Dir_Data.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    const stock::Signatories got = stock::readSignatories(stock::signatoriesPath());
    for (int k = 0; k < 6; ++k) {
        // Each field comes back padded to kSignatoryWidth, so the expected text is compared after
        // trimming.
        EXPECT_EQ(got[size_t(k)].size(), stock::kSignatoryWidth);
        EXPECT_EQ(got[size_t(k)].trimmed(), c.expected[size_t(k)]) << k;
    }
}

// Fields not given fall back to the defaults: three titles with blank names. An unquoted line is
// split at its comma and trimmed. An unclosed quote runs to the line's end. The 40-character title
// keeps its first 25 characters.
const FileCase kFiles[] = {
    {"Missing", {}, {"Le Directeur", "", "L'Intendant", "", "Le Magasinier", ""}},
    {"Written", "\"Le Proviseur\"\r\n\"A. Amrani\"\r\n\"L'Econome\"\r\n\"\"\r\n\"Le Magasinier\"\r\n\"B. Salah\"\r\n",
     {"Le Proviseur", "A. Amrani", "L'Econome", "", "Le Magasinier", "B. Salah"}},
    {"Short", "\"Le Proviseur\"\r\n\"A. Amrani\"\r\n", {"Le Proviseur", "A. Amrani", "L'Intendant", "", "Le Magasinier", ""}},
    {"Unquoted", "  Le Censeur, X\r\n", {"Le Censeur", "X", "L'Intendant", "", "Le Magasinier", ""}},
    {"UnclosedQuote", "\"Le Censeur\r\n", {"Le Censeur", "", "L'Intendant", "", "Le Magasinier", ""}},
    {"TooLong", "\"Le Directeur de l'etablissement scolaire\"\r\n",
     {"Le Directeur de l'etablis", "", "L'Intendant", "", "Le Magasinier", ""}},
};
INSTANTIATE_TEST_SUITE_P(Stock, SignatoriesFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockFixture, UnreadableSignatoriesFileGivesTheDefaults)
{
    // A directory under the file's name can be neither read nor written. Reading then gives the
    // defaults, and writing returns false.
    ASSERT_TRUE(QDir(programDir()).mkdir("Dir_Data.TXT"));
    const stock::Signatories got = stock::readSignatories(stock::signatoriesPath());
    EXPECT_EQ(got[0].trimmed(), "Le Directeur");
    EXPECT_EQ(got[4].trimmed(), "Le Magasinier");
    EXPECT_FALSE(stock::writeSignatories(stock::signatoriesPath(), got));
}

// Quotes inside a field, including a name that ends in two quotes, must survive a write and a
// read. The Arabic title is written in the single-byte Windows-1256 encoding.
TEST_F(StockFixture, SignatoriesRoundTripWithQuotesInWindows1256)
{
    const stock::Signatories s = {"Le Directeur", "M. \"Ali\" Amrani", QString::fromUtf8("المقتصد"), "",
                                  "Le Magasinier", "Q\"\""};
    ASSERT_TRUE(stock::writeSignatories(stock::signatoriesPath(), s));
    QFile f(path("Dir_Data.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each field is quoted on its own CRLF line, and an inner quote is doubled: M. "Ali" Amrani is
    // written "M. ""Ali"" Amrani". The third line starts with the Arabic title's encoded bytes.
    EXPECT_TRUE(bytes.startsWith("\"Le Directeur\"\r\n\"M. \"\"Ali\"\" Amrani\"\r\n\"\xc7\xe1"));
    const stock::Signatories back = stock::readSignatories(stock::signatoriesPath());
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(back[size_t(k)].trimmed(), s[size_t(k)]) << k;
}

}  // namespace
