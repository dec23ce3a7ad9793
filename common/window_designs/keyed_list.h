// The keyed list: the rows of one table as a list window shows them, each row with the hidden
// key of its record, the selected and the current row, the new-entry mode, the duplicate test,
// the guarded deletion and the write of an entry.
//
// Promises:
// - Rows stand in the order of the statement that loaded them; a new record comes at the foot
//   of the list and a modified one keeps its row, until the next load. Keys live with their
//   rows, whatever is added, removed or moved.
// - A row holds the member's fields as stored (`values`) and the texts the grid shows of it
//   (`cells`); the owner says how a row is shown, at the load and at each write.
// - The selected row is the one the commands act on; the current row is where the grid's
//   cursor stands. Selecting sets both (and Num_Choisi to the row's key).
// - Every value written or compared comes bound; table and field names come only from the
//   member description.
// - The duplicate test compares the entry, trimmed, with the rows listed or with the whole
//   table, leaving out the record being modified; a stored value without text matches nothing.
// - The deletion refuses, in this order: the only row of a list that keeps its last row, a
//   record that other rows refer to; then asks, deletes, and says so when the member says so.
//   A member may ask that the record be found before it is deleted.
// - Engine errors pass to the caller as db::Error; the list stays as it was before the call
//   (a load that fails leaves it empty).
//
// What differs from one list to another is a Member description, built with its fields named;
// the list holds it by reference, so it lives as long as the list (members are static tables).
// The class that owns a list (a program's own list design) keeps its own rules: what a
// selection puts in its boxes, what a save checks first, when its grid is usable.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/grid.h"
#include "platform/ui/message.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace keyed {

// The database a list lives in, taken as the handle stands when it is used (a fiscal-year
// operation may have replaced Base_Exercice since the list was made).
enum class Base { Principale, Exercice };
db::Database& database(Base base);

// A message: `arabic` replaces `french` when Langue_Courante is 1 and it is given. A notice
// without text shows nothing.
struct Notice {
    QString french{};
    QString arabic{};
    ui::Icon icon = ui::Icon::None;
    QString title{};  // empty: the program's title
};
void show(const Notice& notice);

// A column of the list's grid.
struct Column {
    QString heading{};
    int twips = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    ui::ColumnKind kind = ui::ColumnKind::Fixed;  // an amount or a quantity is never cut (ui::Grid)
};

// A field of the entry compared with the stored rows.
struct Compared {
    int field = 0;            // index in Member::fields
    bool trimStored = false;  // the stored value is trimmed before the comparison (codes)
};

struct Duplicates {
    enum class Scope { ListedRows, WholeTable };
    std::vector<Compared> fields{};  // none: a name given twice is stored twice
    Scope scope = Scope::ListedRows;
    Notice whenNew{};
    Notice whenModified{};  // without text: whenNew
};

// The question before a deletion: the text, then the selected row's number counted from 1.
struct Question {
    QString french{};
    QString arabic{};
    QString title{};
    bool blankBeforeNumber = true;  // the number written with a leading blank
};

struct Deletion {
    bool keepsLastRow = false;  // the only row listed is never deleted
    Notice lastRowRefusal{};
    // Counts the rows that refer to the record (one `?` for its key); empty: nothing refers.
    QString guardSql{};
    Notice guardRefusal{};
    Question question{};
    Notice done{};  // shown once the record is deleted; without text: nothing
    // With text: once the deletion is confirmed the record is looked for first, and a record no
    // longer in the table shows this notice and leaves the list as it was (Removal::Gone).
    Notice gone{};
};

struct Member {
    Base base = Base::Principale;
    QString table{};
    QString key = QStringLiteral("num");
    QStringList fields{};  // read at the load, written by each save, in this order
    std::vector<Column> columns{};
    Duplicates duplicates{};
    Deletion deletion{};
    bool emptyMeansNew = false;   // a load that finds no row sets the new-entry mode
    bool newRowSelected = false;  // a new record written becomes the selected row
    // The selected new row is highlighted too; otherwise the highlight stays on the row
    // selected before, until the next selection.
    bool newRowHighlighted = true;
};

struct Row {
    qint64 key = 0;
    QVariantList values;  // Member::fields as stored
    QStringList cells;    // as the grid shows them
    // The stored value as text; Null is blank.
    QString text(int field) const;
};

// What a box with a width holds once saved: its text trimmed, then cut to the width. The width
// counts the name, never the blanks a cell put around it; the duplicate test and the write both
// take this text.
QString fitted(const QString& text, int width);

// The cells of a row read by a load; `number` counts the rows from 1.
using CellsOf = std::function<QStringList(const Row& row, int number)>;

class List {
public:
    enum class Removal { Nothing, Refused, NotConfirmed, Gone, Deleted };

    explicit List(const Member& member);
    const Member& member() const { return m_; }
    db::Database& database() const;

    // ---- rows
    // Reads the rows of `sql` (values bound from `params`): key, then the member's fields.
    // Afterwards row 0 is current and selected (Num_Choisi is not touched), and the new-entry
    // mode is on only when no row was found and the member says so. On an engine error the
    // list is left empty.
    void load(const QString& sql, const QVariantList& params, const CellsOf& cells);
    // No row; row 0 current and selected; new mode off.
    void clear();
    int count() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    const Row& row(int i) const { return rows_[size_t(i)]; }
    qint64 key(int i) const { return rows_[size_t(i)].key; }
    const QStringList& cells(int i) const { return rows_[size_t(i)].cells; }
    void setCells(int i, const QStringList& cells) { rows_[size_t(i)].cells = cells; }
    // The row that shows the record of `key`, or -1.
    int rowOfKey(qint64 key) const;
    QList<qint64> keys() const;
    // Exchanges two rows whole (key, values, cells); selection and current row stay put.
    void swapRows(int a, int b);
    // The record of row i as the table holds it now (refreshing the row's values, not its
    // cells); none when it is no longer in the table.
    std::optional<QVariantList> reread(int i);

    // Characters a box of field `field` may take: `designed`, cut to the column's declared
    // width, so that the database never refuses a save for its length.
    int boxLength(int field, int designed) const;

    // ---- selection
    int selectedRow() const { return selected_; }
    int currentRow() const { return current_; }
    // The row the grid highlights (-1: none): the selected row, but for a new row the member
    // selects without highlighting it.
    int highlightedRow() const { return rows_.empty() ? -1 : highlighted_; }
    // Makes `row` current and, when the list has rows, selected (Num_Choisi := its key).
    void select(int row);
    void setCurrentRow(int row) { current_ = row; }
    std::optional<qint64> selectedKey() const;

    // ---- entry
    bool newMode() const { return newMode_; }
    void setNewMode(bool on) { newMode_ = on; }

    // True when the entry (values by field, as typed) repeats a stored record in one of the
    // compared fields; the member's notice has then been shown. Always false for a member
    // that compares nothing.
    bool duplicate(const QVariantList& entry) const;

    // Writes the entry (values by field): in new mode a new record (keyed `newKey` when the
    // member gives keys itself, else by the table's counter), appended at the foot; otherwise
    // the selected row's record, in place. The row is shown by `cells`, becomes the current
    // row, and the new-entry mode ends. Returns the row written, or -1 when the record to
    // modify is no longer in the table (nothing written, nothing changed).
    int write(const QVariantList& values, const QStringList& cells, std::optional<qint64> newKey = std::nullopt);

    // Deletes the selected row's record, by the member's rules. After a deletion row 0 is
    // current and selected; an emptied list is left with no row.
    Removal remove();

private:
    bool referenced(qint64 key) const;
    bool confirmed(int row) const;

    const Member& m_;
    std::vector<Row> rows_;
    int selected_ = 0;
    int current_ = 0;
    int highlighted_ = -1;
    bool newMode_ = false;
};

}  // namespace keyed
