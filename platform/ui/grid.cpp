/*
 * Keeps the list windows' rows in a model and shows them under a QTableView through a proxy that
 * picks and orders columns. GridRows stores texts and optional keys per row, and reports every key
 * change and erased row to a KeyIndex, whose hash answers key-to-row lookups. GridColumns relays
 * each signal of whatever KeyedRows it shows, so the Grid sees insertions, removals and resets in
 * its own column space, and shifts its current and highlighted rows to follow them. Grid's
 * row-changing methods reach only its own GridRows, and do nothing or return -1 while another
 * listing is shown. layColumns sizes the columns by kind after each width, kind, caption, resize
 * or font change, then moves the captions placed over them.
 */
#include "platform/ui/grid.h"

#include "platform/ui/geometry.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QHeaderView>
#include <QResizeEvent>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace ui {

// ---------------------------------------------------------------- KeyedRows

QList<qint64> KeyedRows::keys() const
{
    // Walks every row with one key() call each; rows without a key add nothing.
    QList<qint64> list;
    for (int r = 0, n = rowCount(); r < n; ++r)
        if (const auto k = key(r))
            list << *k;
    return list;
}

QString KeyedRows::text(int row, int column) const
{
    // Goes through data(), so each subclass's own display texts are what this returns.
    return data(index(row, column), Qt::DisplayRole).toString();
}

// ---------------------------------------------------------------- KeyIndex

void KeyIndex::clear()
{
    keys_.clear();
    count_ = 0;
}

// `uses` counts the rows carrying the key and `first` keeps the smallest of them. A new entry
// starts at the int maximum, so its first add sets it. Example: add(7, 5) then add(7, 2) leaves
// first 2 and uses 2.
void KeyIndex::add(qint64 key, int row)
{
    ++count_;
    Rows& r = keys_[key];
    ++r.uses;
    r.first = std::min(r.first, row);
}

// A repeated key looks further down for its next row; keys repeat rarely, so lookups stay
// free of scans.
void KeyIndex::drop(qint64 key, int row, int rows, const KeyAt& keyAt)
{
    // An unknown key is ignored and leaves the count as it was.
    const auto it = keys_.find(key);
    if (it == keys_.end())
        return;
    --count_;
    if (--it->uses == 0) {
        keys_.erase(it);
        return;
    }
    // A new first row is needed only when the key leaves its first row. Since `first` is the
    // smallest row carrying the key, the scan starts just below `row`, which still holds the key.
    // Example: with the key on rows 2 and 9, dropping row 2 scans rows 3 to 9 and sets first to 9.
    if (it->first != row)
        return;
    for (int r = row + 1; r < rows; ++r)
        if (keyAt(r) == key) {
            it->first = r;
            return;
        }
}

// Runs after the erase, with `rows` already one less. Each row from `row` on used to sit one
// lower, so a key whose first row was r + 1 now has first row r. Keys whose first row lies above
// `row` need nothing. This costs one hash lookup per row below.
void KeyIndex::rowErased(int row, int rows, const KeyAt& keyAt)
{
    for (int r = row; r < rows; ++r)
        if (const auto k = keyAt(r)) {
            const auto it = keys_.find(*k);
            if (it != keys_.end() && it->first == r + 1)
                it->first = r;
        }
}

// ---------------------------------------------------------------- GridRows

GridRows::GridRows(int columns, QObject* parent) : KeyedRows(parent), columns_(columns)
{
    // The model starts with one blank row, so it never has fewer than one.
    rows_.resize(1);
}

int GridRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int GridRows::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant GridRows::data(const QModelIndex& index, int role) const
{
    // A column that the row holds no text for reads as an empty string, through
    // QStringList::value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(rows_.size()))
        return {};
    return rows_[size_t(index.row())].cells.value(index.column());
}

std::optional<qint64> GridRows::key(int row) const
{
    if (row < 0 || row >= int(rows_.size()))
        return std::nullopt;
    return rows_[size_t(row)].key;
}

int GridRows::rowOfKey(qint64 key) const
{
    return index_.row(key);
}

KeyIndex::KeyAt GridRows::keyAt() const
{
    // Valid only for rows in range; drop and rowErased read only rows below the `rows` count they
    // are given.
    return [this](int row) { return rows_[size_t(row)].key; };
}

int GridRows::appendRow(const QStringList& cells)
{
    const int row = int(rows_.size());
    beginInsertRows(QModelIndex(), row, row);
    // Cells past the column count are cut off; a shorter list stays short and its missing cells
    // read as empty.
    rows_.push_back({cells.mid(0, columns_), std::nullopt});
    endInsertRows();
    return row;
}

void GridRows::removeRow(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    GridRecord& gone = rows_[size_t(row)];
    // The key is dropped while the row is still in place, because drop scans the rows below it for
    // the key's next row.
    if (gone.key)
        index_.drop(*gone.key, row, int(rows_.size()), keyAt());
    // The only row is blanked in place, so the one-row rule holds and the views see a data change
    // rather than a removal.
    if (rows_.size() == 1) {
        gone = GridRecord();
        emit dataChanged(index(0, 0), index(0, columns_ - 1));
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    // The index is fixed before endRemoveRows, because the Grid reacts to the removal signal and
    // may look up keys then.
    index_.rowErased(row, int(rows_.size()), keyAt());
    endRemoveRows();
}

void GridRows::clear()
{
    beginResetModel();
    // One blank row without a key, announced as a single reset; the Grid then restarts its current
    // and highlighted rows.
    rows_.assign(1, GridRecord());
    index_.clear();
    endResetModel();
}

void GridRows::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns_)
        return;
    QStringList& cells = rows_[size_t(row)].cells;
    // The row's list is padded so that `column` exists.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

void GridRows::setRowTexts(int row, const QStringList& cells)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    QStringList& kept = rows_[size_t(row)].cells;
    // Only the given cells are written, up to the column count; columns the list does not reach
    // keep their old text.
    for (int c = 0; c < columns_ && c < cells.size(); ++c) {
        while (kept.size() <= c)
            kept.append(QString());
        kept[c] = cells[c];
    }
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

void GridRows::setKey(int row, qint64 key)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    std::optional<qint64>& kept = rows_[size_t(row)].key;
    // An unchanged key returns at once, leaving the index untouched.
    if (kept == key)
        return;
    // The old key leaves the index while the row still holds it, as drop requires.
    if (kept)
        index_.drop(*kept, row, int(rows_.size()), keyAt());
    kept = key;
    index_.add(key, row);
}

int GridRows::appendRecord(const QStringList& cells, qint64 key)
{
    int row;
    // A lone row without a key, whatever its texts, is reused; its texts are overwritten up to the
    // cells given.
    if (rows_.size() == 1 && !rows_[0].key) {
        row = 0;
        setRowTexts(0, cells);
    } else {
        row = appendRow(cells);
    }
    setKey(row, key);
    return row;
}

void GridRows::fill(std::vector<GridRecord> records)
{
    beginResetModel();
    // The records are moved in; an empty vector still leaves one blank row.
    rows_ = std::move(records);
    if (rows_.empty())
        rows_.resize(1);
    index_.clear();
    index_.reserve(int(rows_.size()));
    // The index is rebuilt in row order, so each repeated key gets its lowest row as its first
    // row. Extra cells are cut to the column count.
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (rows_[r].cells.size() > columns_)
            rows_[r].cells = rows_[r].cells.mid(0, columns_);
        if (rows_[r].key)
            index_.add(*rows_[r].key, int(r));
    }
    endResetModel();
}

// ---------------------------------------------------------------- GridColumns

// What one grid shows of a model: some of its columns in the grid's order, with the grid's
// own alignment. Rows are the model's, one for one.
class GridColumns : public QAbstractTableModel {
public:
    explicit GridColumns(QObject* parent) : QAbstractTableModel(parent) {}

    // The whole swap sits inside one reset, so the views see a single change. The old source's
    // connections to this model are cut, so showing the same source twice does not connect it
    // twice.
    void show(KeyedRows* source, const QList<int>& columns)
    {
        beginResetModel();
        if (source_)
            disconnect(source_, nullptr, this, nullptr);
        source_ = source;
        columns_ = columns;
        // Alignments already set stay for the columns that remain; new columns start left and
        // vertically centred.
        align_.resize(columns.size(), Qt::AlignLeft | Qt::AlignVCenter);
        // Rows map one for one, so each source notice is passed on for the same rows. Every begin
        // is paired with its end, bracketing the source's change.
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) { beginInsertRows(QModelIndex(), first, last); });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
        connect(source, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) { sourceChanged(from, to); });
        // A listing may go before the grids that show it (its window's widgets go last): the
        // grid then shows nothing rather than ask a model that is gone.
        connect(source, &QObject::destroyed, this, [this] {
            source_ = nullptr;
            beginResetModel();
            endResetModel();
        });
        endResetModel();
    }
    KeyedRows* source() const { return source_; }
    // Returns -1 for a column past those shown.
    int sourceColumn(int column) const { return columns_.value(column, -1); }

    void setAlignment(int column, Qt::Alignment alignment)
    {
        // `column` must be in range; Grid::setColumnAlignment checks this before calling.
        align_[column] = alignment;
        const int rows = rowCount();
        if (rows > 0)
            emit dataChanged(index(0, column), index(rows - 1, column), {Qt::TextAlignmentRole});
    }
    Qt::Alignment alignment(int column) const { return align_.value(column, Qt::AlignLeft); }

    void setHeading(const QStringList& captions)
    {
        heading_ = captions;
        if (!columns_.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return heading_.value(section);
        return {};
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // With no source, for example after the listing was destroyed, the grid has no rows.
        return parent.isValid() || !source_ ? 0 : source_->rowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !source_)
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(align_.value(index.column()));
        if (role != Qt::DisplayRole)
            return {};
        // A column past those shown maps to -1, which gives an invalid source index and so an
        // empty value.
        return source_->data(source_->index(index.row(), columns_.value(index.column(), -1)), role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Cells are enabled and selectable, never editable.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    // Passes on the span from the lowest to the highest grid column whose source column lies in
    // the changed range. Example: with columns {2, 0, 3} and a change in source columns 2 to 3,
    // grid columns 0 and 2 qualify, so the span 0 to 2 also covers unchanged column 1 and only
    // redraws it. If no column matches, nothing is emitted.
    void sourceChanged(const QModelIndex& from, const QModelIndex& to)
    {
        int low = -1, high = -1;
        for (int c = 0; c < columns_.size(); ++c)
            if (columns_[c] >= from.column() && columns_[c] <= to.column()) {
                if (low < 0)
                    low = c;
                high = c;
            }
        if (low >= 0)
            emit dataChanged(index(from.row(), low), index(to.row(), high));
    }

    KeyedRows* source_ = nullptr;
    QList<int> columns_;
    QList<Qt::Alignment> align_;
    QStringList heading_;
};

// ---------------------------------------------------------------- Grid

Grid::Grid(const QString& name, int columns, QWidget* parent)
    : QTableView(parent), own_(new GridRows(columns, this)), view_(new GridColumns(this))
{
    setObjectName(name);
    QList<int> all;
    for (int c = 0; c < columns; ++c)
        all << c;
    // The grid starts as a view of its own rows, through every column in order.
    view_->show(own_, all);
    setModel(view_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows have a fixed height: the font's height plus 4 px.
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
    // Row 0 becomes current: the model's one blank row.
    setCurrentGridRow(0);

    // The current and highlighted rows follow the rows they were on.
    connect(view_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsGone(first, last); });
    connect(view_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsCame(first, last); });
    // Any reset (fill, clear, showRows, or the source's destruction) returns to row 0 with no
    // highlight.
    connect(view_, &QAbstractItemModel::modelReset, this, [this] { restart(); });

    // The row is made current and highlighted before the signal, so handlers read both already
    // set.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& at) {
        setCurrentGridRow(at.row());
        highlightRow(at.row());
        emit rowClicked(at.row());
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        setCurrentGridRow(at.row());
        highlightRow(at.row());
        emit rowDoubleClicked(at.row());
    });
}

void Grid::showRows(KeyedRows* rows, const QList<int>& columns)
{
    // A null listing returns to the grid's own rows through all their columns. The own rows are
    // kept untouched while another listing is shown, and either way the view resets.
    if (!rows) {
        QList<int> all;
        for (int c = 0; c < own_->columnCount(); ++c)
            all << c;
        view_->show(own_, all);
    } else {
        view_->show(rows, columns);
    }
}

KeyedRows* Grid::rows() const { return view_->source(); }

// Null while another listing is shown, so the row-changing methods below do nothing then.
GridRows* Grid::own() const { return view_->source() == own_ ? own_ : nullptr; }

int Grid::rowCount() const { return view_->rowCount(); }

int Grid::columnCount() const { return view_->columnCount(); }

// Runs after the rows are gone, so rowCount is already the new count. Example: with rows 2 to 4
// removed, n = 3, so highlight 7 becomes 4 and highlight 3 is cleared. A current row inside the
// removed range keeps its number, which now shows the following row.
void Grid::rowsGone(int first, int last)
{
    const int n = last - first + 1;
    if (highlighted_ >= first && highlighted_ <= last)
        highlightRow(-1);
    else if (highlighted_ > last)
        highlightRow(highlighted_ - n);
    // When no row is left, setCurrentGridRow(-1) does nothing and the current row stays as it was.
    if (current_ >= rowCount())
        setCurrentGridRow(rowCount() - 1);
    else if (current_ > last)
        setCurrentGridRow(current_ - n);
}

void Grid::rowsCame(int first, int last)
{
    const int n = last - first + 1;
    // Rows at or after `first` move down by n: with rows 5 to 6 inserted, highlight 5 becomes 7. A
    // highlight of -1 never moves, because `first` is never negative.
    if (highlighted_ >= first)
        highlightRow(highlighted_ + n);
    if (current_ >= first)
        setCurrentGridRow(current_ + n);
}

void Grid::restart()
{
    // A model reset already empties the view's selection, so only the field needs clearing.
    // setCurrentGridRow does nothing when the new model has no row.
    highlighted_ = -1;
    current_ = 0;
    setCurrentGridRow(0);
}

void Grid::setColumnWidthTwips(int column, int twips)
{
    if (column < 0)
        return;
    // The vector grows with zeros, and layColumns reads a zero as "use the current width".
    if (size_t(column) >= designed_.size())
        designed_.resize(size_t(column) + 1, 0);
    // Stored in pixels at the dpi of this moment, and applied at once, as it is for a Fixed
    // column.
    designed_[size_t(column)] = px(twips);
    setColumnWidth(column, px(twips));
    layColumns();
}

void Grid::setColumnKind(int column, ColumnKind kind)
{
    if (column < 0)
        return;
    // Columns in the gap default to Fixed.
    if (size_t(column) >= kinds_.size())
        kinds_.resize(size_t(column) + 1, ColumnKind::Fixed);
    kinds_[size_t(column)] = kind;
    layColumns();
}

void Grid::placeOver(QWidget* caption, int first, int last)
{
    // Each call adds a caption, even the same one again. The QPointer lets layColumns skip a
    // caption once it has been deleted.
    captions_.push_back({caption, first, last});
    layColumns();
}

void Grid::layColumns()
{
    const int n = columnCount();
    const auto kindOf = [this](int c) { return size_t(c) < kinds_.size() ? kinds_[size_t(c)] : ColumnKind::Fixed; };
    const auto designedOf = [this](int c) {
        return size_t(c) < designed_.size() && designed_[size_t(c)] > 0 ? designed_[size_t(c)] : columnWidth(c);
    };
    // Widths are recomputed only when some shown column has a kind other than Fixed; otherwise
    // columns keep the widths they were given, and only the captions move.
    bool laid = false;
    for (int c = 0; c < n; ++c)
        laid = laid || kindOf(c) != ColumnKind::Fixed;
    if (laid) {
        // A cell's text margins on both sides, as the style lays them out, and its grid line.
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
        // The text as the cell lays it out, fractions of a pixel included.
        const QFontMetricsF metrics(font());
        // Text advances are rounded up and the cell's margins added.
        const int figure = int(std::ceil(metrics.horizontalAdvance(kLargestFigure))) + margin;
        const int code = int(std::ceil(metrics.horizontalAdvance(kLongestCode))) + margin;
        // The rows' room: the grid less its frame and a vertical scroll bar's room.
        const int room = width() - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // The other columns first, as wide as the header lets them be.
        int used = 0, named = 0, lastName = -1;
        for (int c = 0; c < n; ++c) {
            const int designed = designedOf(c);
            if (kindOf(c) == ColumnKind::Name) {
                named += designed;
                lastName = c;
                continue;
            }
            const ColumnKind kind = kindOf(c);
            // A Figure or Code column never gets below its designed width, and widens to fit its
            // text.
            setColumnWidth(c, kind == ColumnKind::Figure ? std::max(designed, figure)
                              : kind == ColumnKind::Code ? std::max(designed, code)
                                                         : designed);
            used += columnWidth(c);
        }
        // A name is never squeezed below a few letters: the grid scrolls instead.
        const int least = std::max(fontMetrics().averageCharWidth() * 6, horizontalHeader()->minimumSectionSize());
        // The room left for names is zero when the other columns already overflow.
        const int left = std::max(0, room - used);
        int given = 0;
        for (int c = 0; c < n; ++c)
            if (kindOf(c) == ColumnKind::Name) {
                // The last name takes what the shares leave, so that the names fill the room.
                const int share = c == lastName ? left - given
                                                : int(qint64(left) * designedOf(c) / std::max(named, 1));
                setColumnWidth(c, std::max(least, share));
                // `given` counts shares, not widths raised to `least`, so raising one name does
                // not shrink the last; the grid then scrolls.
                given += share;
            }
    }
    for (const Caption& k : captions_) {
        QWidget* parent = k.widget ? k.widget->parentWidget() : nullptr;
        // Captions that are deleted, have no parent, or span columns not shown are skipped.
        if (!parent || k.first < 0 || k.last >= n || k.first > k.last)
            continue;
        // The span's left edge is the frame plus the columns before it, in the grid's coordinates;
        // it is then mapped through the window into the caption's parent.
        int x = frameWidth();
        for (int c = 0; c < k.first; ++c)
            x += columnWidth(c);
        int w = 0;
        for (int c = k.first; c <= k.last; ++c)
            w += columnWidth(c);
        const QPoint at = parent->mapFrom(window(), mapTo(window(), QPoint(x, 0)));
        // Only the caption's x and width change; its y and height stay the caller's.
        k.widget->setGeometry(at.x(), k.widget->y(), w, k.widget->height());
    }
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The room for names depends on the grid's width, so each resize lays the columns out again.
    layColumns();
}

void Grid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Figure and code widths come from the font, so a font change lays the columns out again.
    if (event->type() == QEvent::FontChange)
        layColumns();
}

void Grid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= columnCount())
        return;
    // Vertical centring is always added to whatever horizontal alignment is given.
    view_->setAlignment(column, alignment | Qt::AlignVCenter);
}

Qt::Alignment Grid::columnAlignment(int column) const
{
    return column >= 0 && column < columnCount() ? view_->alignment(column) : Qt::AlignLeft;
}

void Grid::setHeading(const QStringList& captions)
{
    // An empty list only hides the header; the previous captions stay in the column model.
    if (captions.isEmpty()) {
        horizontalHeader()->hide();
        return;
    }
    view_->setHeading(captions);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->show();
}

void Grid::setBackground(const QColor& color)
{
    QPalette pal = palette();
    // Only Base changes: the ground of the cells.
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
}

int Grid::appendRow(const QStringList& cells)
{
    GridRows* rows = own();
    // Returns -1 while another listing is shown.
    return rows ? rows->appendRow(cells) : -1;
}

void Grid::removeGridRow(int row)
{
    if (GridRows* rows = own())
        rows->removeRow(row);
}

void Grid::clearRows()
{
    if (GridRows* rows = own())
        rows->clear();
}

QString Grid::text(int row, int column) const
{
    // Reads through the grid's shown columns; a row or column out of range reads as empty.
    return view_->data(view_->index(row, column), Qt::DisplayRole).toString();
}

void Grid::setText(int row, int column, const QString& text)
{
    if (GridRows* rows = own())
        rows->setText(row, column, text);
}

QStringList Grid::rowTexts(int row) const
{
    QStringList cells;
    // Texts come in the grid's column order, not the source's.
    for (int c = 0; c < columnCount(); ++c)
        cells << text(row, c);
    return cells;
}

void Grid::setRowTexts(int row, const QStringList& cells)
{
    if (GridRows* rows = own())
        rows->setRowTexts(row, cells);
}

void Grid::fillRecords(std::vector<GridRecord> records)
{
    if (GridRows* rows = own())
        rows->fill(std::move(records));
}

void Grid::setCurrentGridRow(int row)
{
    // A row out of range is ignored and the current row stays. NoUpdate moves the current index
    // without touching the selection, keeping current and highlighted rows apart.
    if (row < 0 || row >= rowCount())
        return;
    current_ = row;
    selectionModel()->setCurrentIndex(view_->index(row, 0), QItemSelectionModel::NoUpdate);
}

void Grid::highlightRow(int row)
{
    // Any row out of range clears the highlight.
    if (row < 0 || row >= rowCount()) {
        highlighted_ = -1;
        selectionModel()->clearSelection();
        return;
    }
    highlighted_ = row;
    const QItemSelection range(view_->index(row, 0), view_->index(row, columnCount() - 1));
    // ClearAndSelect replaces any earlier highlight with all the shown columns of this row.
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
}

int Grid::appendRecord(const QStringList& cells, qint64 key)
{
    GridRows* rows = own();
    return rows ? rows->appendRecord(cells, key) : -1;
}

void Grid::setKey(int row, qint64 key)
{
    if (GridRows* rows = own())
        rows->setKey(row, key);
}

// With no listing (a shown one destroyed), these answer no key, 0, -1 and an empty list.
std::optional<qint64> Grid::key(int row) const { return rows() ? rows()->key(row) : std::nullopt; }

int Grid::keyCount() const { return rows() ? rows()->keyCount() : 0; }

int Grid::rowOfKey(qint64 key) const { return rows() ? rows()->rowOfKey(key) : -1; }

QList<qint64> Grid::keys() const { return rows() ? rows()->keys() : QList<qint64>(); }

// Tooltip events are handled here in full and return true. The hint shows only when the text is
// wider than the cell less its margins, and passing the cell's rect hides it once the pointer
// leaves the cell.
bool Grid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
        const QRect cell = visualRect(index);
        // The cell's text margins on both sides, as the style lays them out.
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) > cell.width() - margin)
            QToolTip::showText(help->globalPos(), text, viewport(), cell);
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

}  // namespace ui
