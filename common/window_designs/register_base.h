// The plain listing every register stands on (the item register, the written-off items, the
// register over a period, the registers of titles, book cards, subscribers and removed
// subscribers, the purchasing documents, and the stock's entries, exits, situation and movement
// journal): the rows of one statement with its bound values, held in a model that any number of
// grids show.
//
// Promises:
//  - The list statement is a text and its bound values; no typed text is ever spliced into it.
//    The number and date filters check their boxes, build a condition with bound values and
//    follow the member's rules for a blank bound and a reversed range (exchanged or refused).
//  - A statement that lists nothing leaves the listing, its statement and its chosen row as
//    they were, and says so with the member's message; an engine error is reported the same
//    way and leaves them too.
//  - The rows live once, in the listing. Grids are views of its model (one model, many
//    views): a row appended, rewritten or removed shows in every view, which asks only the
//    cells it draws for their text. An empty listing shows one blank row without key.
//  - The row of a key is found without a scan; the key index follows every fill, append
//    and removal.
//  - The print bound: the keys a print takes are the first `printBound` rows, and a print of
//    more rows shows the member's warning first.
//
// A member description (named fields) tells the shared code what one register lists and how
// its filters behave; the register itself says how a record is read and shown (Listing<Row>).
#pragma once

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/typed_dates.h"
#include "platform/db/db.h"
#include "platform/ui/grid.h"
#include "platform/ui/message.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace common {

// A statement and the values bound into it.
struct Statement {
    QString sql{};
    QVariantList params{};
    int order = 0;  // the member's order it lists in (its index in `orders`)
};

// The number filter: a range of whole numbers on one field.
// A blank bound is refused when both are required; otherwise two blank bounds list every row.
// A reversed range is exchanged under swapReversed, otherwise refused as incorrect.
struct NumberRange {
    QString field{};  // "n_inscri"
    bool bothRequired = false;
    bool swapReversed = true;
    QString title = QStringLiteral("ATTENTION");  // title of its refusals
};

// One column of a register's grid: the listing's cell it shows and its look.
struct ListingColumn {
    int cell = 0;                // the register's own cell number
    QString label{};             // object name of its title label ("Label1_7")
    QString french{}, arabic{};  // its caption
    int width = 0;               // twips, as designed
    Qt::Alignment align = Qt::AlignLeft;
    // An amount or a quantity is never cut; a name takes the room the grid has (ui::Grid).
    ui::ColumnKind kind = ui::ColumnKind::Fixed;
};

// A column from literal texts (UTF-8), numbered by the register's own cell enumeration.
template <class Cell>
ListingColumn listingColumn(Cell cell, const char* label, const char* french, const char* arabic, int width,
                            Qt::Alignment align, ui::ColumnKind kind = ui::ColumnKind::Fixed)
{
    return {int(cell), QString::fromUtf8(label), QString::fromUtf8(french), QString::fromUtf8(arabic), width, align,
            kind};
}

// The grid shows the listing's columns as the member describes them: designed widths, kinds,
// alignments.
void describeColumns(ui::Grid& grid, const std::vector<ListingColumn>& columns);

// A choice of order for the filters (the first is the order at load).
struct SortChoice {
    QString caption{};  // the option's caption
    QString sql{};      // " order by ..."
};

struct ListingMember {
    QString window{};  // object name of the register's window ("lignes")
    // The database the statements run on; a pointer to one of the program's handles, so a
    // reopening of that handle is followed.
    db::Database* database = &globals::Base_Principale;
    QString select{};                      // the list statement without its order
    std::vector<SortChoice> orders{};      // at least one
    int cells = 0;                         // cells a row has (the columns of every view)
    std::vector<ListingColumn> columns{};  // the register's main grid
    NumberRange numbers{};
    DateRange dates{};
    Notice none{};          // a filter that lists nothing
    int printBound = 0;     // rows a print takes at most; 0: every row
    Notice printBounded{};  // shown before a print of more rows than the bound
};

enum class FilterOutcome { Listed, Refused, Empty };

// Whole number of a text: digits only once trimmed (a leading "-" when `negative`).
std::optional<qint64> wholeNumber(const QString& text, bool negative = false);

// A condition to append to a statement ("and field >= ? and field <= ?") with its values.
struct Condition {
    QString sql{};
    QVariantList params{};
};
// The checks of the number and date filters; none when refused (the message was shown). The
// boxes may come back exchanged (a reversed range under swapReversed).
std::optional<Condition> numberCondition(QString& from, QString& to, const NumberRange& rules);
std::optional<Condition> dateCondition(QString& from, QString& to, const DateRange& rules);

class ListingModel;

// The listing without its row type: statement, fill, filters, chosen row, keys, views.
class ListingBase {
public:
    explicit ListingBase(const ListingMember& member);
    virtual ~ListingBase();
    ListingBase(const ListingBase&) = delete;
    ListingBase& operator=(const ListingBase&) = delete;
    const ListingMember& member() const { return m_; }

    // The rows as grids show them: columns are the register's cells.
    ui::KeyedRows* model() const;

    // The statement at load: the select with the first order.
    Statement loadStatement() const;
    Statement ordered(const Condition& condition, int order) const;
    const Statement& statement() const { return current_; }
    // Runs the statement and lists its rows, even none; the first row becomes the chosen one.
    // Engine errors reach the caller.
    void fill(const Statement& st);
    void fill() { fill(current_); }
    // A filter's statement: listed when it has rows, else `none` (the member's by default)
    // and nothing changes. An engine error is reported and changes nothing.
    FilterOutcome adopt(const Statement& st);
    FilterOutcome adopt(const Statement& st, const Notice& none);
    FilterOutcome filterNumbers(QString& from, QString& to, int order = 0);
    FilterOutcome filterDates(QString& from, QString& to, int order = 0);
    // The list recordset: the list statement opened again (an entry window may have closed
    // the handle the earlier one was opened on).
    db::Recordset openListRecordset() const;

    int count() const { return size(); }
    bool empty() const { return size() == 0; }
    int chosen() const { return chosen_; }
    // Any listed row (row 0 of an empty listing too); others are ignored.
    void choose(int row);
    qint64 key(int row) const { return keyAt(row); }
    int rowOfKey(qint64 key) const { return index_.row(key); }
    std::vector<qint64> keys() const;  // in row order

    // Keys a print takes: the listed rows, bounded by the member.
    std::vector<qint64> printKeys() const;
    // Shows the member's warning when the print takes fewer rows than are listed.
    void warnPrintBound() const;

    // Tells the views that rows changed in place (the listing's own code changed them).
    void changed(int row);
    void changedCell(int cell);  // one cell of every row
    void changedAll();           // every cell (names the cells show were read again)

protected:
    virtual int size() const = 0;
    virtual qint64 keyAt(int row) const = 0;
    virtual QString cellText(int row, int cell) const = 0;
    // Reads the recordset's rows aside (the listing keeps its rows); returns their number.
    virtual int readAside(db::Recordset& rs) = 0;
    virtual void takeAside() = 0;
    // After every fill (states that follow the rows start again).
    virtual void filled() {}

    // For Listing<Row>: around a change of the number of rows.
    void beginReset();
    void endReset();  // the key index made again, the first row chosen
    void appended();
    void aboutToRemove(int row);
    void removed(int row);
    void beforeAppend();

private:
    friend class ListingModel;
    ui::KeyIndex::KeyAt keyReader() const;
    void reindex();
    int read(const Statement& st);

    const ListingMember& m_;
    std::unique_ptr<ListingModel> model_;
    Statement current_;
    ui::KeyIndex index_;
    int chosen_ = 0;
};

// The listing of one register, whose rows are of type Row.
template <class Row>
class Listing : public ListingBase {
public:
    using ListingBase::ListingBase;
    ~Listing() override
    {
        // The largest row buffer is kept for the next listing of these rows: a register opened
        // again writes its rows into memory already mapped (a fresh buffer of a large listing
        // costs a page fault every few rows).
        std::vector<Row>& kept = rows_.capacity() >= aside_.capacity() ? rows_ : aside_;
        if (kept.capacity() > spare().capacity()) {
            kept.clear();
            spare().swap(kept);
        }
    }

    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int i) const { return rows_[size_t(i)]; }

    // A row from elsewhere (an entry window's hand-back): at the end, whatever the statement,
    // its order or its filter. Returns its index.
    int append(Row r)
    {
        beforeAppend();
        rows_.push_back(std::move(r));
        appended();
        return int(rows_.size()) - 1;
    }
    // Nothing listed (the statement stays).
    void clear()
    {
        beginReset();
        rows_.clear();
        endReset();
    }
    void replace(int i, Row r)
    {
        rows_[size_t(i)] = std::move(r);
        changed(i);
    }
    // The rows below move up; the chosen row keeps its index while it is listed.
    void remove(int i)
    {
        if (i < 0 || i >= int(rows_.size()))
            return;
        aboutToRemove(i);
        rows_.erase(rows_.begin() + i);
        removed(i);
    }

protected:
    // Reads every row of the recordset, in its order.
    virtual void read(db::Recordset& rs, std::vector<Row>& out) const = 0;
    virtual qint64 keyOf(const Row& r) const = 0;
    virtual QString cell(const Row& r, int cell) const = 0;

    // Rows changed in place by the register tell the views through changed().
    std::vector<Row> rows_;

private:
    int size() const override { return int(rows_.size()); }
    qint64 keyAt(int i) const override { return keyOf(rows_[size_t(i)]); }
    QString cellText(int i, int c) const override { return cell(rows_[size_t(i)], c); }
    int readAside(db::Recordset& rs) override
    {
        if (aside_.capacity() < spare().capacity())
            aside_.swap(spare());
        aside_.clear();
        read(rs, aside_);
        return int(aside_.size());
    }
    // The rows listed before keep their buffer for the next reading.
    void takeAside() override
    {
        rows_.swap(aside_);
        aside_.clear();
    }
    // Rows of the window thread only, as every listing.
    static std::vector<Row>& spare()
    {
        static std::vector<Row> kept;
        return kept;
    }
    std::vector<Row> aside_;
};

}  // namespace common
