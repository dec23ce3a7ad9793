// The register base: its filters and their rules, the listing shown by several grids, the key
// lookup, the print bound, and what a filter that lists nothing or fails leaves behind.
#include "common/window_designs/register_base.h"
#include "platform/ui/grid.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One listed row: num is the engine's COUNTER key, n the number the filters work on, nom the name
// and day the date.
struct Item {
    qint64 num = 0;
    int n = 0;
    QString nom;
    QDate day;
};

db::Database& base()
{
    // A single Database object is shared by every test: the fixture assigns a new base to it and
    // closes it, and each member keeps a pointer to it, which stays valid across tests.
    static db::Database d;
    return d;
}

// A member as a register would describe itself; the tests vary its rules.
common::ListingMember member(bool writtenOffRules)
{
    // With writtenOffRules, both number bounds are required and reversed bounds are refused under
    // the title "Registre". Without it, reversed numbers and dates are swapped and the title is
    // "ATTENTION". printBound 3 caps what is printed.
    return {
        .window = QStringLiteral("essai"),
        .database = &base(),
        .select = QStringLiteral("select num, n, nom, d from t where num > 0"),
        .orders = {{QStringLiteral("N°"), QStringLiteral(" order by n, num")},
                   {QStringLiteral("Nom"), QStringLiteral(" order by nom, n")}},
        .cells = 3,
        .numbers = {.field = QStringLiteral("n"), .bothRequired = writtenOffRules, .swapReversed = !writtenOffRules,
                    .title = writtenOffRules ? QStringLiteral("Registre") : QStringLiteral("ATTENTION")},
        .dates = {.field = QStringLiteral("d"),
                  .swapReversed = !writtenOffRules,
                  .incomplete = {QStringLiteral("Saisie des dates incorrecte"), QStringLiteral("Attention")}},
        .none = {QStringLiteral("Rien"), QStringLiteral("Registre"), ui::Icon::Information},
        .printBound = 3,
        .printBounded = {QStringLiteral("Impression limitée"), QStringLiteral("ATTENTION")},
    };
}

// A listing of Item: read fills rows in the select's column order, keyOf gives num, and cell
// formats the three cells; changed and at are opened up so tests can edit a row.
class Items : public common::Listing<Item> {
public:
    explicit Items(const common::ListingMember& m) : common::Listing<Item>(m) {}
    using common::Listing<Item>::changed;
    // This gives the row to change without telling the views, so a caller must then call
    // changed(i), as the grid test does.
    Item& at(int i) { return rows_[size_t(i)]; }

protected:
    void read(db::Recordset& rs, std::vector<Item>& out) const override
    {
        for (; !rs.eof(); rs.moveNext())
            out.push_back({rs.field(0).toLongLong(), rs.field(1).toInt(), rs.field(2).toString(), rs.field(3).toDate()});
    }
    qint64 keyOf(const Item& i) const override { return i.num; }
    // Cell 0 is n, cell 1 the name after one blank, and any other cell the date; the row n=20
    // gives "20", " Chaise" and "15/02/2024".
    QString cell(const Item& i, int c) const override
    {
        switch (c) {
        case 0: return QString::number(i.n);
        case 1: return u' ' + i.nom;
        default: return i.day.toString(QStringLiteral("dd/MM/yyyy"));
        }
    }
};

// Lists the n of each listed row, in listing order, so whole listings can be compared.
QList<int> numbers(const Items& l)
{
    QList<int> out;
    for (const Item& i : l.rows()) out << i.n;
    return out;
}

}  // namespace

// Each test builds a new base in a temporary folder, with table t holding five rows, and gets its
// own message interceptor, which is released before the base closes.
class RegisterBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ws = db::Workspace::local();
        base() = ws.createDatabase(QDir(dir.path()).filePath("essai.mdb"));
        base().execute("CREATE TABLE t (num COUNTER CONSTRAINT cle PRIMARY KEY, n INTEGER, nom TEXT(20), d DATE)");
        // Two rows are named Chaise and two are dated 01/02/2024, so sorting by name and date
        // ranges with both ends included each have ties to handle.
        const struct { int n; const char* nom; const char* day; } rows[] = {
            {10, "Table", "01/02/2024"}, {20, "Chaise", "15/02/2024"}, {30, "Armoire", "15/03/2024"},
            {50, "Bureau", "20/03/2024"}, {60, "Chaise", "01/02/2024"}};
        for (const auto& r : rows)
            base().execute("insert into t (n, nom, d) values (?, ?, ?)",
                           {r.n, QString::fromUtf8(r.nom), db::dateParam(QString::fromUtf8(r.day))});
        messages = std::make_unique<ui::MessageInterceptor>();
    }
    void TearDown() override
    {
        messages.reset();
        base().close();
        ws.close();
    }

    QTemporaryDir dir;
    db::Workspace ws;
    std::unique_ptr<ui::MessageInterceptor> messages;
};

TEST_F(RegisterBase, NumberFilterFollowsTheMembersRules)
{
    struct Case {
        const char* name;
        bool writtenOffRules;
        const char* from;
        const char* to;
        int order;
        common::FilterOutcome outcome;
        const char* message;  // with the member's title; null when none
        const char* title;
        QList<int> listed;    // after the filter
        const char* fromAfter;
    };
    using O = common::FilterOutcome;
    // This is the listing fill() gives; a filter that is refused or lists nothing must leave it as
    // it is.
    const QList<int> all = {10, 20, 30, 50, 60};
    // Ordered by name (order 1), the rows come out as Armoire 30, Bureau 50, Chaise 20, Chaise 60,
    // Table 10, with the two Chaise rows ordered by n. A bound with text after the number is
    // refused under the member's title.
    const Case cases[] = {
        {"range", false, "20", "50", 0, O::Listed, nullptr, nullptr, {20, 30, 50}, "20"},
        {"reversed range exchanged", false, "50", "20", 0, O::Listed, nullptr, nullptr, {20, 30, 50}, "20"},
        {"two blank bounds list all by name", false, "", "", 1, O::Listed, nullptr, nullptr, {30, 50, 20, 60, 10}, ""},
        {"reversed range refused", true, "50", "20", 0, O::Refused, "Saisie incorrecte", "Registre", all, "50"},
        {"blank bound refused", true, "", "20", 0, O::Refused, "Saisie incomplète", "Registre", all, ""},
        {"hostile text refused", false, "1", "99 or 1=1", 0, O::Refused, "Saisie incorrecte", "ATTENTION", all, "1"},
        {"nothing in range", false, "70", "90", 0, O::Empty, "Rien", "Registre", all, "70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const common::ListingMember m = member(c.writtenOffRules);
        Items l(m);
        l.fill();
        messages->clear();
        QString from = QString::fromUtf8(c.from), to = QString::fromUtf8(c.to);
        // The bounds are passed by reference: when reversed bounds are swapped, `from` comes back
        // holding the lower one, "20" for 50 and 20.
        EXPECT_EQ(l.filterNumbers(from, to, c.order), c.outcome);
        EXPECT_EQ(numbers(l), c.listed);
        EXPECT_EQ(from, QString::fromUtf8(c.fromAfter));
        if (c.message) {
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages->last().title, QString::fromUtf8(c.title));
        } else {
            EXPECT_EQ(messages->count(), 0);
        }
    }
}

TEST_F(RegisterBase, DateFilterFollowsTheMembersRulesAndMessages)
{
    const common::ListingMember swapping = member(false), refusing = member(true);
    Items l(swapping);
    l.fill();
    QString from = "15/03/2024", to = "01/02/2024";
    EXPECT_EQ(l.filterDates(from, to), common::FilterOutcome::Listed);
    EXPECT_EQ(from, "01/02/2024");
    // From 01/02 to 15/03 with both ends included takes n 10 and 60 (01/02), 20 (15/02) and 30
    // (15/03), but not 50 (20/03).
    EXPECT_EQ(numbers(l), (QList<int>{10, 20, 30, 60}));  // both ends included
    EXPECT_EQ(l.statement().params.size(), 2);  // the dates are bound, not spliced
    EXPECT_FALSE(l.statement().sql.contains("2024"));

    // The refusing member refuses reversed dates with a fixed text, a date not in dd/MM/yyyy form
    // with the member's own incomplete message and title, and a day that does not exist with "Date
    // incorrecte"; all five rows stay listed.
    Items r(refusing);
    r.fill();
    from = "15/03/2024";
    to = "01/02/2024";
    EXPECT_EQ(r.filterDates(from, to), common::FilterOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Non concordance de dates ? ? ?");
    from = "1/2/2024";
    EXPECT_EQ(r.filterDates(from, to), common::FilterOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Saisie des dates incorrecte");
    EXPECT_EQ(messages->last().title, "Attention");
    from = "31/04/2024";
    EXPECT_EQ(r.filterDates(from, to), common::FilterOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Date incorrecte");
    EXPECT_EQ(r.count(), 5);
}

TEST_F(RegisterBase, GridsAreViewsOfOneListing)
{
    const common::ListingMember m = member(false);
    Items l(m);
    // Two grids of 3 and 2 columns show the same model.
    ui::Grid main("Grid1", 3), other("Grid2", 2);
    main.showRows(l.model(), {0, 1, 2});
    // The second grid shows cell 2 (the date) and then cell 0 (n).
    other.showRows(l.model(), {2, 0});  // other cells, in another order

    // Nothing listed: one blank row without key in every view.
    EXPECT_EQ(main.rowCount(), 1);
    EXPECT_EQ(main.keyCount(), 0);
    EXPECT_FALSE(other.key(0).has_value());

    l.fill();
    ASSERT_EQ(main.rowCount(), 5);
    EXPECT_EQ(main.rowTexts(1), (QStringList{"20", " Chaise", "15/02/2024"}));
    EXPECT_EQ(other.rowTexts(1), (QStringList{"15/02/2024", "20"}));
    // In n order (10, 20, 30, 50, 60), row 3 is the row with n=50.
    const qint64 k50 = l.row(3).num;
    EXPECT_EQ(main.rowOfKey(k50), 3);

    // A row changed, appended and removed shows in both views; the key index follows.
    l.at(1).nom = "Tabouret";
    // After editing through at(), changed(1) refreshes every view; only the name moves, so the
    // second grid's date cell is unchanged.
    l.changed(1);
    EXPECT_EQ(other.text(1, 0), "15/02/2024");
    EXPECT_EQ(main.text(1, 1), " Tabouret");
    // append adds at the end without sorting and returns the new index, 5.
    EXPECT_EQ(l.append({900, 99, "Vitrine", QDate(2024, 5, 5)}), 5);
    EXPECT_EQ(other.rowCount(), 6);
    EXPECT_EQ(other.text(5, 1), "99");
    // With the highlight on row 4 and row 5 chosen, removing row 0 moves both down by one, to 3
    // and 4.
    main.highlightRow(4);
    l.choose(5);
    l.remove(0);
    EXPECT_EQ(main.rowCount(), 5);
    EXPECT_EQ(other.text(0, 1), "20");
    EXPECT_EQ(main.highlightedRow(), 3);  // the highlight stays on its row
    // The key index follows the removal: the key of n=50 moves from 3 to 2, and 900 from 5 to 4.
    EXPECT_EQ(l.rowOfKey(k50), 2);
    EXPECT_EQ(l.rowOfKey(900), 4);
    EXPECT_EQ(main.rowOfKey(900), 4);
    EXPECT_EQ(l.chosen(), 4);  // still a listed row

    // Emptied row by row, the views keep one blank row; the next append fills it.
    while (!l.empty())
        l.remove(0);
    EXPECT_EQ(main.rowCount(), 1);
    EXPECT_EQ(main.text(0, 1), "");
    EXPECT_EQ(l.rowOfKey(900), -1);
    // Appending to an empty listing fills the blank row instead of adding one, so the grid still
    // has 1 row.
    l.append({901, 1, "Banc", QDate(2024, 6, 1)});
    EXPECT_EQ(other.rowCount(), 1);
    EXPECT_EQ(other.text(0, 1), "1");
    EXPECT_EQ(main.keys(), (QList<qint64>{901}));
}

TEST_F(RegisterBase, EveryReadingListsItsOwnRowsWhateverCameBefore)
{
    // The row buffers of earlier readings and of a closed register serve the next ones.
    const common::ListingMember m = member(false);
    {
        Items first(m);
        first.fill();
        QString from = "20", to = "30";
        ASSERT_EQ(first.filterNumbers(from, to), common::FilterOutcome::Listed);
        EXPECT_EQ(numbers(first), (QList<int>{20, 30}));
        // loadStatement is the unfiltered select, so filling with it lists all five rows again.
        first.fill(first.loadStatement());
        EXPECT_EQ(numbers(first), (QList<int>{10, 20, 30, 50, 60}));
        from = "50", to = "60";
        ASSERT_EQ(first.filterNumbers(from, to), common::FilterOutcome::Listed);
        EXPECT_EQ(numbers(first), (QList<int>{50, 60}));
    }
    Items next(m);
    // A new listing has no rows before fill(), whatever an earlier listing read.
    EXPECT_TRUE(next.empty());
    QString from = "10", to = "10";
    ASSERT_EQ(next.filterNumbers(from, to), common::FilterOutcome::Listed);
    EXPECT_EQ(numbers(next), (QList<int>{10}));
    // The key index is built for this listing's own rows.
    EXPECT_EQ(next.rowOfKey(next.row(0).num), 0);
}

TEST_F(RegisterBase, AFilterThatListsNothingOrFailsChangesNothing)
{
    const common::ListingMember m = member(false);
    Items l(m);
    l.fill();
    QString from = "20", to = "30";
    ASSERT_EQ(l.filterNumbers(from, to), common::FilterOutcome::Listed);
    l.choose(1);
    // The 20..30 statement is kept to compare against after the filters that follow.
    const common::Statement kept = l.statement();

    from = "70";
    to = "80";
    // Nothing lies in 70..80: the member's "none" message is shown with its Information icon,
    // while the statement, the chosen row and Texte_Sql all stay those of the 20..30 listing.
    EXPECT_EQ(l.filterNumbers(from, to), common::FilterOutcome::Empty);
    EXPECT_EQ(messages->last().icon, ui::Icon::Information);
    EXPECT_EQ(l.statement().params, kept.params);
    EXPECT_EQ(l.chosen(), 1);
    EXPECT_EQ(globals::Texte_Sql, kept.sql);

    // With t dropped, the query fails: the filter is Refused with an engine error message, and the
    // rows and the choice stay as they were.
    base().execute("DROP TABLE t");
    from = "10";
    to = "60";
    EXPECT_EQ(l.filterNumbers(from, to), common::FilterOutcome::Refused);
    EXPECT_TRUE(messages->last().text.startsWith("Erreur N° "));
    EXPECT_EQ(numbers(l), (QList<int>{20, 30}));
    EXPECT_EQ(l.chosen(), 1);
}

TEST_F(RegisterBase, PrintBoundAndListRecordset)
{
    const common::ListingMember m = member(false);
    Items l(m);
    l.fill();
    // Five rows listed against a bound of 3 give three print keys, and warnPrintBound shows the
    // member's printBounded message.
    EXPECT_EQ(l.printKeys().size(), 3u);
    l.warnPrintBound();
    EXPECT_EQ(messages->last().text, "Impression limitée");

    QString from = "10", to = "30";
    ASSERT_EQ(l.filterNumbers(from, to), common::FilterOutcome::Listed);
    messages->clear();
    // Filtered down to three rows (10, 20, 30), the listing is within the bound, so no message is
    // shown and every key is printed.
    l.warnPrintBound();
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(l.printKeys(), l.keys());

    // The list recordset is the list statement again, with its bound values.
    db::Recordset rs = l.openListRecordset();
    EXPECT_EQ(rs.recordCount(), 3);
    // Finds the row of key(2), which is n=30, by its bound key.
    EXPECT_TRUE(rs.findFirst("num = ?", {l.key(2)}));
}
