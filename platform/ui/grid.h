// The grid of the list windows, with its hidden key list.
//
// Rows are data rows counted from 0; the grid never has fewer than one row (an empty list
// shows one blank row). It has no heading unless a fixed row is named (setHeading); the
// heading is not a row. The current row (where the program reads and writes cells) is
// distinct from the highlighted row (the whole row shown selected): a click makes the clicked
// row both, the program may move either alone.
//
// Each row may carry a key (the `num` of the record it shows). The keys live with their rows,
// so the key list stays in step with the rows whatever is appended or removed; a blank row
// carries none. Finding the row of a key does not scan: a hash from key to row is kept right
// on every append, removal and fill.
//
// The rows live in a model under a Qt view, not in one widget item per cell: the view asks
// only the cells it draws for their text, so a grid of 100 000 rows costs what its screen
// shows. A grid holds its own rows (GridRows) unless it is made a view of a listing that other
// grids show too (showRows): each view then has its own columns, alignment, current and
// highlighted rows, and no grid is kept in step with another by hand.
//
// A column says what it holds, and its width follows: an amount or a quantity (Figure) is never
// cut, its column holding the largest figure the programs keep (999 999 999.99) in the grid's
// font; nor is a card, call or inventory number (Code), its column holding the longest one (ten
// characters, two of them the widest capitals); names (Name) share the room the grid has left
// once the other columns have theirs, in proportion to their designed widths; any other column
// keeps its designed width. Captions placed over the columns outside the grid (placeOver) follow
// them.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace ui {

// The row of each key, for lookups that do not scan. A repeated key gives its first row.
// The owner of the rows tells it of every key added and of every row removed.
class KeyIndex {
public:
    using KeyAt = std::function<std::optional<qint64>(int row)>;
    void clear();
    void reserve(int rows) { keys_.reserve(rows); }
    void add(qint64 key, int row);
    // `key` leaves `row` (the row still in place; `keyAt` reads the rows, `rows` of them).
    void drop(qint64 key, int row, int rows, const KeyAt& keyAt);
    // After `row` was erased: the rows below it moved up by one (`rows` now left).
    void rowErased(int row, int rows, const KeyAt& keyAt);
    int row(qint64 key) const
    {
        const auto it = keys_.constFind(key);
        return it == keys_.constEnd() ? -1 : it->first;
    }
    int count() const { return count_; }

private:
    struct Rows {
        int first = std::numeric_limits<int>::max();  // first row carrying the key
        int uses = 0;                                 // rows carrying it
    };
    QHash<qint64, Rows> keys_;
    int count_ = 0;
};

// Rows a grid can show: cells as display texts, a key per row (none for a blank row), and a
// key lookup that does not scan. A model never has fewer than one row.
class KeyedRows : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    virtual std::optional<qint64> key(int row) const = 0;
    // The first row carrying `key`; -1 when none.
    virtual int rowOfKey(qint64 key) const = 0;
    virtual int keyCount() const = 0;  // rows that carry a key
    virtual QList<qint64> keys() const;  // in row order
    QString text(int row, int column) const;
};

// One row of a bulk fill.
struct GridRecord {
    QStringList cells;
    std::optional<qint64> key;
};

// The rows a grid holds of its own: texts and keys.
class GridRows : public KeyedRows {
    Q_OBJECT
public:
    explicit GridRows(int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    std::optional<qint64> key(int row) const override;
    int rowOfKey(qint64 key) const override;
    int keyCount() const override { return index_.count(); }

    int appendRow(const QStringList& cells = {});
    // The only row is blanked (texts and key) instead of removed.
    void removeRow(int row);
    void clear();  // one blank row without key
    void setText(int row, int column, const QString& text);
    void setRowTexts(int row, const QStringList& cells);
    void setKey(int row, qint64 key);
    // Into the blank row when no row carries a key yet, else a new row. Returns the row.
    int appendRecord(const QStringList& cells, qint64 key);
    // Every row replaced at once (one notice to the views); no record leaves one blank row.
    void fill(std::vector<GridRecord> records);

private:
    KeyIndex::KeyAt keyAt() const;
    std::vector<GridRecord> rows_;
    KeyIndex index_;
    int columns_;
};

class GridColumns;

enum class ColumnKind { Fixed, Figure, Name, Code };

// The largest figure a grid's amount or quantity column holds.
inline const QString kLargestFigure = QStringLiteral("999 999 999.99");
// The longest card, call or inventory number a grid's code column holds.
inline const QString kLongestCode = QStringLiteral("MW00000000");

class Grid : public QTableView {
    Q_OBJECT
public:
    Grid(const QString& name, int columns, QWidget* parent = nullptr);

    // Shows `rows` (which other grids may show too) through these of its columns, in this
    // order; the grid's own rows are left aside while it does. Null goes back to its own rows.
    // The methods that change rows and cells below act on the grid's own rows only.
    void showRows(KeyedRows* rows, const QList<int>& columns);
    // What the grid shows; null (no row) once a listing it showed is gone.
    KeyedRows* rows() const;

    int rowCount() const;
    int columnCount() const;

    // ---- look
    // The designed width of a column; the grid lays it out by its kind.
    void setColumnWidthTwips(int column, int twips);
    void setColumnKind(int column, ColumnKind kind);
    // A caption outside the grid, over columns first to last: its left edge and width follow
    // them (its top and height are the caller's).
    void placeOver(QWidget* caption, int first, int last);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;
    // A fixed heading row with these captions (centred); an empty list removes it.
    void setHeading(const QStringList& captions);
    void setBackground(const QColor& color);

    // ---- rows and cells
    // Appends one row (blank cells unless given) and returns its index.
    int appendRow(const QStringList& cells = {});
    // Removes one row; removing the only row blanks it instead.
    void removeGridRow(int row);
    // Back to one blank row without keys.
    void clearRows();
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList& cells);
    // Every row at once, in one pass (a register of 32 767 rows fills at the cost of its data).
    void fillRecords(std::vector<GridRecord> records);

    // ---- current and highlighted rows
    int currentGridRow() const { return current_; }
    void setCurrentGridRow(int row);
    int highlightedRow() const { return highlighted_; }  // -1 when none
    void highlightRow(int row);                           // -1 removes the highlight

    // ---- the hidden key list
    // Appends a record: into the blank row when the grid holds no key yet, else a new row.
    // Returns the row.
    int appendRecord(const QStringList& cells, qint64 key);
    // Removes a record's row (see removeGridRow) with its key.
    void removeRecord(int row) { removeGridRow(row); }
    void setKey(int row, qint64 key);
    std::optional<qint64> key(int row) const;
    int keyCount() const;            // rows that carry a key
    int rowOfKey(qint64 key) const;  // -1 when not found
    QList<qint64> keys() const;      // in row order

protected:
    // A cell too narrow for its text shows it cut; the pointer over it shows it whole.
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

signals:
    // A click (already made current and highlighted) and a double-click on a row.
    void rowClicked(int row);
    void rowDoubleClicked(int row);

private:
    GridRows* own() const;  // the own rows while they are shown, else null
    void rowsGone(int first, int last);
    void rowsCame(int first, int last);
    void restart();
    // The columns' widths by their kinds, then the captions over them.
    void layColumns();
    struct Caption {
        QPointer<QWidget> widget;
        int first, last;
    };
    std::vector<int> designed_;  // pixels
    std::vector<ColumnKind> kinds_;
    std::vector<Caption> captions_;
    GridRows* own_;
    GridColumns* view_;
    int current_ = 0;
    int highlighted_ = -1;
};

}  // namespace ui
