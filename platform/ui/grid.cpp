#include "platform/ui/grid.h"

#include "platform/ui/geometry.h"

#include <QHeaderView>

namespace ui {

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
}

Grid::Grid(const QString& name, int columns, QWidget* parent) : QTableWidget(parent)
{
    setObjectName(name);
    setColumnCount(columns);
    alignments_ = QList<Qt::Alignment>(columns, Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The program decides what is highlighted; a click highlights through our own handler.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // The highlighted row stays visible when the grid does not have the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
    setRowCount(1);
    fillRow(0);
    setCurrentGridRow(0);

    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) {
        setCurrentGridRow(row);
        highlightRow(row);
        emit rowClicked(row);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        setCurrentGridRow(row);
        highlightRow(row);
        emit rowDoubleClicked(row);
    });
}

void Grid::setColumnWidthTwips(int column, int twips) { setColumnWidth(column, px(twips)); }

void Grid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= columnCount())
        return;
    alignments_[column] = alignment | Qt::AlignVCenter;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, column))
            it->setTextAlignment(alignments_[column]);
}

Qt::Alignment Grid::columnAlignment(int column) const
{
    return column >= 0 && column < alignments_.size() ? alignments_[column] : Qt::AlignLeft;
}

void Grid::setHeading(const QStringList& captions)
{
    if (captions.isEmpty()) {
        horizontalHeader()->hide();
        return;
    }
    setHorizontalHeaderLabels(captions);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->show();
}

void Grid::setBackground(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
}

void Grid::fillRow(int row)
{
    for (int c = 0; c < columnCount(); ++c) {
        auto* it = new QTableWidgetItem;
        it->setTextAlignment(alignments_.value(c, Qt::AlignLeft | Qt::AlignVCenter));
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, c, it);
    }
}

int Grid::appendRow(const QStringList& cells)
{
    const int row = rowCount();
    insertRow(row);
    fillRow(row);
    setRowTexts(row, cells);
    return row;
}

void Grid::removeGridRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (rowCount() == 1) {
        for (int c = 0; c < columnCount(); ++c)
            item(0, c)->setText(QString());
        item(0, 0)->setData(kKeyRole, QVariant());
        return;
    }
    removeRow(row);
    if (highlighted_ == row)
        highlightRow(-1);
    else if (highlighted_ > row)
        highlightRow(highlighted_ - 1);
    if (current_ >= rowCount())
        setCurrentGridRow(rowCount() - 1);
    else if (current_ > row)
        setCurrentGridRow(current_ - 1);
}

void Grid::clearRows()
{
    highlightRow(-1);
    setRowCount(1);
    removeGridRow(0);
    setCurrentGridRow(0);
}

QString Grid::text(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void Grid::setText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* it = item(row, column))
        it->setText(text);
}

QStringList Grid::rowTexts(int row) const
{
    QStringList cells;
    for (int c = 0; c < columnCount(); ++c)
        cells << text(row, c);
    return cells;
}

void Grid::setRowTexts(int row, const QStringList& cells)
{
    for (int c = 0; c < columnCount() && c < cells.size(); ++c)
        setText(row, c, cells[c]);
}

void Grid::setCurrentGridRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    current_ = row;
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void Grid::highlightRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        highlighted_ = -1;
        selectionModel()->clearSelection();
        return;
    }
    highlighted_ = row;
    const QItemSelection range(model()->index(row, 0), model()->index(row, columnCount() - 1));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
}

int Grid::appendRecord(const QStringList& cells, qint64 key)
{
    int row;
    if (rowCount() == 1 && !this->key(0)) {
        row = 0;
        setRowTexts(0, cells);
    } else {
        row = appendRow(cells);
    }
    setKey(row, key);
    return row;
}

void Grid::setKey(int row, qint64 key)
{
    if (QTableWidgetItem* it = item(row, 0))
        it->setData(kKeyRole, key);
}

std::optional<qint64> Grid::key(int row) const
{
    const QTableWidgetItem* it = item(row, 0);
    if (!it)
        return std::nullopt;
    const QVariant v = it->data(kKeyRole);
    if (!v.isValid())
        return std::nullopt;
    return v.toLongLong();
}

int Grid::keyCount() const
{
    int n = 0;
    for (int r = 0; r < rowCount(); ++r)
        if (key(r))
            ++n;
    return n;
}

int Grid::rowOfKey(qint64 k) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (const auto v = key(r); v && *v == k)
            return r;
    return -1;
}

QList<qint64> Grid::keys() const
{
    QList<qint64> list;
    for (int r = 0; r < rowCount(); ++r)
        if (const auto v = key(r))
            list << *v;
    return list;
}

}  // namespace ui
