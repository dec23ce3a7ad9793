#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QStyle>

#include "platform/ui/geometry.h"
#include "platform/ui/grid.h"
#include "platform/ui/lists.h"

using namespace ui;

namespace {
QStringList rowsOf(const Grid& g)
{
    QStringList rows;
    for (int r = 0; r < g.rowCount(); ++r)
        rows << g.rowTexts(r).join('|');
    return rows;
}
}  // namespace

TEST(Grid, StartsWithOneBlankRowWithoutKeyOrHeading)
{
    Grid g("Grid1_0", 2);
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.rowTexts(0), QStringList({"", ""}));
    EXPECT_EQ(g.keyCount(), 0);
    EXPECT_FALSE(g.key(0).has_value());
    EXPECT_TRUE(g.horizontalHeader()->isHidden());
    EXPECT_EQ(g.highlightedRow(), -1);

    g.setHeading({"N°", "Intitulé"});
    EXPECT_FALSE(g.horizontalHeader()->isHidden());
    EXPECT_EQ(g.rowCount(), 1);  // the heading is not a row
}

TEST(Grid, RecordsFillTheBlankRowThenAppendAndKeysFollowTheirRows)
{
    Grid g("Grid1_0", 2);
    g.setColumnAlignment(1, Qt::AlignRight);
    EXPECT_EQ(g.appendRecord({"  Achat", "شراء  "}, 11), 0);
    EXPECT_EQ(g.appendRecord({"  Don", "هبة  "}, 12), 1);
    EXPECT_EQ(g.appendRecord({"  Legs", "وصية  "}, 13), 2);
    EXPECT_EQ(g.keys(), (QList<qint64>{11, 12, 13}));
    EXPECT_EQ(g.rowOfKey(13), 2);
    EXPECT_EQ(g.rowOfKey(99), -1);
    const auto align = g.model()->index(2, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_EQ(align & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    g.highlightRow(2);
    g.setCurrentGridRow(0);
    g.removeRecord(1);
    EXPECT_EQ(rowsOf(g), QStringList({"  Achat|شراء  ", "  Legs|وصية  "}));
    EXPECT_EQ(g.keys(), (QList<qint64>{11, 13}));
    EXPECT_EQ(g.rowOfKey(13), 1);
    EXPECT_EQ(g.highlightedRow(), 1);  // the highlight stays on its record
    EXPECT_EQ(g.currentGridRow(), 0);

    g.removeRecord(0);
    g.removeRecord(0);
    // The last record removed leaves one blank row and no key; the next record fills it.
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.rowTexts(0), QStringList({"", ""}));
    EXPECT_EQ(g.keyCount(), 0);
    EXPECT_EQ(g.appendRecord({"  Achat", "شراء  "}, 20), 0);
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.keys(), (QList<qint64>{20}));
}

TEST(Grid, CurrentRowIsDistinctFromHighlightedRowAndAClickSetsBoth)
{
    Grid g("Grid1_0", 2);
    for (int i = 0; i < 4; ++i)
        g.appendRecord({QString::number(i), ""}, 100 + i);
    int clicked = -1;
    QObject::connect(&g, &Grid::rowClicked, [&](int r) { clicked = r; });

    g.highlightRow(0);
    g.setCurrentGridRow(3);
    EXPECT_EQ(g.highlightedRow(), 0);
    EXPECT_EQ(g.currentGridRow(), 3);
    auto selected = [&g](int r, int c) { return g.selectionModel()->isSelected(g.model()->index(r, c)); };
    EXPECT_TRUE(selected(0, 1));  // the whole row
    EXPECT_FALSE(selected(3, 0));

    emit g.clicked(g.model()->index(2, 1));
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(g.currentGridRow(), 2);
    EXPECT_EQ(g.highlightedRow(), 2);
    EXPECT_TRUE(selected(2, 0));
    EXPECT_FALSE(selected(0, 0));

    g.clearRows();
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.keyCount(), 0);
    EXPECT_EQ(g.highlightedRow(), -1);
}

TEST(Grid, ColumnWidthsAreGivenInTwips)
{
    Grid g("Grid1_0", 2);
    g.setColumnWidthTwips(0, 3060);
    EXPECT_EQ(g.columnWidth(0), px(3060));
}

TEST(KeyedCombo, ChoiceIsRestoredByKeyNotPosition)
{
    KeyedCombo combo("Combo1_0");
    combo.addEntry("Achat", 5);
    combo.addEntry("Don", 9);
    ASSERT_TRUE(combo.selectKey(9));
    const qint64 kept = combo.currentKey();

    // The list is filled again in another order, one entry more.
    combo.clear();
    combo.addEntry("Aide", 2);
    combo.addEntry("Don", 9);
    combo.addEntry("Achat", 5);
    EXPECT_TRUE(combo.selectKey(kept));
    EXPECT_EQ(combo.currentText(), "Don");
    EXPECT_EQ(combo.textOfKey(5), "Achat");

    // A key that is gone chooses nothing and names nothing.
    EXPECT_FALSE(combo.selectKey(77));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentKey(), -1);
    EXPECT_EQ(combo.textOfKey(-1), "");
}

TEST(KeyedList, ChoiceIsRestoredByKey)
{
    KeyedList list("List1");
    list.addEntry("b", 2);
    list.addEntry("a", 1);
    EXPECT_TRUE(list.selectKey(1));
    EXPECT_EQ(list.currentItem()->text(), "a");
    EXPECT_EQ(list.currentKey(), 1);
    EXPECT_FALSE(list.selectKey(3));
    EXPECT_EQ(list.currentKey(), -1);
}

TEST(Grid, FillsALargeRegisterRowByRow)
{
    Grid g("Grid1", 6);
    for (int i = 0; i < 20000; ++i)
        g.appendRecord({QString::number(i), "01/01/2024", "Table", "Salle 1", "", ""}, i + 1);
    EXPECT_EQ(g.rowCount(), 20000);
    EXPECT_EQ(g.rowOfKey(20000), 19999);
}

TEST(Grid, BulkFillAndKeyLookupFollowRemovalsAndRepeatedKeys)
{
    Grid g("Grid1", 2);
    g.fillRecords({{{"a", "1"}, 10}, {{"b", "2"}, 20}, {{"c", "3"}, std::nullopt}, {{"d", "4"}, 10}, {{"e", "5"}, 40}});
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.keyCount(), 4);
    EXPECT_EQ(g.rowOfKey(10), 0);  // a repeated key gives its first row
    EXPECT_EQ(g.rowOfKey(40), 4);

    g.removeRecord(0);
    EXPECT_EQ(g.rowOfKey(10), 2);  // its other row, moved up
    EXPECT_EQ(g.rowOfKey(20), 0);
    EXPECT_EQ(g.rowOfKey(40), 3);
    g.setKey(2, 30);
    EXPECT_EQ(g.rowOfKey(10), -1);
    EXPECT_EQ(g.rowOfKey(30), 2);
    EXPECT_EQ(g.keys(), (QList<qint64>{20, 30, 40}));
    EXPECT_EQ(g.appendRecord({"f", "6"}, 50), 4);
    EXPECT_EQ(g.rowOfKey(50), 4);

    g.fillRecords({});
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.keyCount(), 0);
    EXPECT_EQ(g.rowOfKey(20), -1);
}

namespace {
// A hundred thousand rows that count the cells asked for their text.
class CountingRows : public KeyedRows {
public:
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 100000; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        ++asked;
        return QString::number(index.row());
    }
    std::optional<qint64> key(int row) const override { return row + 1; }
    int rowOfKey(qint64 key) const override { return int(key) - 1; }
    int keyCount() const override { return 100000; }
    mutable int asked = 0;
};
}  // namespace

TEST(Grid, AViewOfAHundredThousandRowsDrawsOnlyWhatItShows)
{
    CountingRows rows;
    Grid g("Grid1", 2);
    g.showRows(&rows, {2, 0});
    g.resize(400, 300);
    g.grab();
    EXPECT_GT(rows.asked, 0);
    EXPECT_LT(rows.asked, 500);
    EXPECT_EQ(g.rowCount(), 100000);
    EXPECT_EQ(g.rowOfKey(70000), 69999);
    EXPECT_EQ(g.text(5, 1), "5");

    // A listing that goes before its view leaves the view empty, not dangling.
    auto* gone = new CountingRows;
    g.showRows(gone, {0});
    delete gone;
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(g.rowOfKey(1), -1);
    g.grab();

    // Back to its own rows, which it kept.
    g.showRows(nullptr, {});
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.appendRecord({"x", "y"}, 7), 0);
    EXPECT_EQ(g.rowOfKey(7), 0);
}

// An amount or a quantity is never cut; the names share what the grid has left, in proportion
// to their designed widths; the captions over the columns follow them.
TEST(Grid, FiguresAreWholeAndNamesTakeTheRoomLeft)
{
    QWidget window;
    Grid g("Grid1", 4, &window);
    const int designed[4] = {600, 1500, 500, 1000};
    for (int c = 0; c < 4; ++c)
        g.setColumnWidthTwips(c, designed[c]);
    g.setColumnKind(1, ColumnKind::Name);
    g.setColumnKind(2, ColumnKind::Figure);
    g.setColumnKind(3, ColumnKind::Name);
    auto* over = new QLabel(&window);
    over->setGeometry(0, 5, 10, 20);
    auto* both = new QLabel(&window);
    both->setGeometry(0, 30, 10, 20);
    g.placeOver(over, 2, 2);
    g.placeOver(both, 1, 3);
    g.setGeometry(7, 60, 700, 200);
    window.resize(800, 300);
    window.show();  // a hidden widget hears of its size once shown

    const int margin = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    EXPECT_GE(g.columnWidth(2), g.fontMetrics().horizontalAdvance(kLargestFigure) + margin);
    EXPECT_EQ(g.columnWidth(0), px(600));  // a column of no kind keeps its designed width
    const int room = 700 - 2 * g.frameWidth() - g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    EXPECT_EQ(g.columnWidth(0) + g.columnWidth(1) + g.columnWidth(2) + g.columnWidth(3), room);
    EXPECT_NEAR(double(g.columnWidth(1)) / g.columnWidth(3), 1.5, 0.05);
    // Each caption stands over its columns, at the height it was given.
    const int left2 = 7 + g.frameWidth() + g.columnWidth(0) + g.columnWidth(1);
    EXPECT_EQ(over->geometry(), QRect(left2, 5, g.columnWidth(2), 20));
    EXPECT_EQ(both->x(), 7 + g.frameWidth() + g.columnWidth(0));
    EXPECT_EQ(both->width(), g.columnWidth(1) + g.columnWidth(2) + g.columnWidth(3));

    // A larger font widens the figure; the names give up what it takes.
    const int before = g.columnWidth(2);
    QFont big = g.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    g.setFont(big);
    EXPECT_GT(g.columnWidth(2), before);
    EXPECT_EQ(g.columnWidth(0) + g.columnWidth(1) + g.columnWidth(2) + g.columnWidth(3), room);

    // Too narrow a grid keeps its figures whole and scrolls rather than squeeze the names away.
    g.resize(200, 200);
    EXPECT_GE(g.columnWidth(2), g.fontMetrics().horizontalAdvance(kLargestFigure) + margin);
    EXPECT_GT(g.columnWidth(1), 0);
}

// A card, call or inventory number is never cut: its column holds the longest one, in the grid's
// font, whatever its designed width; a wider design stays as it is.
TEST(Grid, CodesAreWhole)
{
    const struct {
        const char* name;
        int designed;  // twips
        double points;
    } cases[] = {
        {"designed too narrow", 600, 0},
        {"in a larger font", 600, 20},
        {"designed wider", 4000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        Grid g("Grid1", 3, &window);
        g.setColumnWidthTwips(0, c.designed);
        g.setColumnKind(0, ColumnKind::Code);
        g.setColumnWidthTwips(1, 2000);
        g.setColumnKind(1, ColumnKind::Name);
        g.setColumnWidthTwips(2, 800);
        if (c.points > 0) {
            QFont big = g.font();
            big.setPointSizeF(c.points);
            g.setFont(big);
        }
        g.setGeometry(0, 0, 600, 200);
        window.resize(700, 300);
        window.show();
        const int margin = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
        EXPECT_GE(g.columnWidth(0), g.fontMetrics().horizontalAdvance(kLongestCode) + margin);
        EXPECT_GE(g.columnWidth(0), px(c.designed));
        EXPECT_EQ(g.columnWidth(2), px(800));
    }
}
