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
// carries none.
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <optional>

namespace ui {

class Grid : public QTableWidget {
    Q_OBJECT
public:
    Grid(const QString& name, int columns, QWidget* parent = nullptr);

    // ---- look
    void setColumnWidthTwips(int column, int twips);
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
    int keyCount() const;        // rows that carry a key
    int rowOfKey(qint64 key) const;  // -1 when not found
    QList<qint64> keys() const;  // in row order

signals:
    // A click (already made current and highlighted) and a double-click on a row.
    void rowClicked(int row);
    void rowDoubleClicked(int row);

private:
    void fillRow(int row);
    QList<Qt::Alignment> alignments_;
    int current_ = 0;
    int highlighted_ = -1;
};

}  // namespace ui
