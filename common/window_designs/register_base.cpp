/*
 * Implements the listing every register stands on and the model its grids read. A filter's
 * condition comes from numberCondition or dateCondition: typed text only becomes bound values
 * after it is checked. ListingBase reads each statement's rows aside and swaps them in between
 * beginReset and endReset, so views reset once and the key index and chosen row restart together.
 * The row edits of Listing<Row> must bracket the change of its vector: beforeAppend, push,
 * appended; or aboutToRemove, erase, removed.
 */
#include "common/window_designs/register_base.h"

#include "common/texts/entry.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"

#include <QDate>

namespace common {

// The listing's rows as every view sees them: one blank row while nothing is listed.
class ListingModel : public ui::KeyedRows {
public:
    explicit ListingModel(const ListingBase& listing) : l_(listing) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // An empty listing still reports one row, so every view shows a blank line: 0 rows gives
        // 1, 3 rows give 3.
        return parent.isValid() ? 0 : std::max(1, l_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : l_.m_.cells;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        // Row 0 of an empty listing is past size(), so the blank row draws no text.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= l_.size())
            return {};
        return l_.cellText(index.row(), index.column());
    }
    std::optional<qint64> key(int row) const override
    {
        // The blank row has no key, so views get nullopt rather than a call to keyAt.
        if (row < 0 || row >= l_.size())
            return std::nullopt;
        return l_.keyAt(row);
    }
    int rowOfKey(qint64 key) const override { return l_.rowOfKey(key); }
    int keyCount() const override { return l_.size(); }
    QList<qint64> keys() const override
    {
        QList<qint64> list;
        list.reserve(l_.size());
        for (int r = 0; r < l_.size(); ++r)
            list << l_.keyAt(r);
        return list;
    }

    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endRemoveRows;
    using QAbstractItemModel::endResetModel;

    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }
    // rowCount() here includes the blank row, so the signal always covers at least one row.
    void cellChanged(int cell) { emit dataChanged(index(0, cell), index(rowCount() - 1, cell)); }
    void allChanged() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }

private:
    const ListingBase& l_;
};

// At most nine digits once trimmed, so the value is well inside qint64. With `negative`, " -42 "
// gives -42; without it the '-' fails the digit check. A lone "-" leaves nothing and is refused.
std::optional<qint64> wholeNumber(const QString& text, bool negative)
{
    QString t = text.trimmed();
    bool minus = false;
    if (negative && t.startsWith(u'-')) {
        minus = true;
        t = t.mid(1);
    }
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 v = t.toLongLong();
    return minus ? -v : v;
}

std::optional<Condition> numberCondition(QString& from, QString& to, const NumberRange& rules)
{
    // Shows the refusal under the member's title and returns an empty optional, which converts to
    // the function's result.
    const auto refuse = [&](const char* text) {
        ui::message(QString::fromUtf8(text), ui::Buttons::Ok, ui::Icon::Critical, rules.title);
        return std::nullopt;
    };
    if (rules.bothRequired && (from.trimmed().isEmpty() || to.trimmed().isEmpty()))
        return refuse("Saisie incomplète");
    // The caller's own boxes are exchanged, so the window can show the range as it was run; this
    // happens before the digits are checked.
    if (rules.swapReversed && textfmt::val(to) < textfmt::val(from))
        std::swap(from, to);
    Condition c;
    // A condition is built only when both boxes hold text; with a blank bound (allowed unless
    // bothRequired) the condition stays empty and the statement lists every row.
    if (!from.trimmed().isEmpty() && !to.trimmed().isEmpty()) {
        const auto lo = wholeNumber(from), hi = wholeNumber(to);
        // A range still reversed after the optional exchange, such as "10" to "5" with
        // swapReversed off, is refused.
        if (!lo || !hi || *hi < *lo)
            return refuse("Saisie incorrecte");
        // Only the member's field name enters the text; both bounds go in as bound values.
        c.sql = " and " + rules.field + " >= ? and " + rules.field + " <= ?";
        c.params = {*lo, *hi};
    }
    return c;
}

std::optional<Condition> dateCondition(QString& from, QString& to, const DateRange& rules)
{
    // The date filter: the period on one field, both days included.
    const TypedPeriod period = typedPeriod(from, to, rules);
    if (!period)
        return std::nullopt;
    return Condition{" and " + rules.field + " >= ? and " + rules.field + " <= ?", {period.first, period.last}};
}

void describeColumns(ui::Grid& grid, const std::vector<ListingColumn>& columns)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const ListingColumn& c = columns[i];
        grid.setColumnWidthTwips(int(i), c.width);
        grid.setColumnKind(int(i), c.kind);
        grid.setColumnAlignment(int(i), c.align | Qt::AlignVCenter);
    }
}

// m_ is a reference, so the member description must outlive the listing. current_ is built after
// m_ and model_, following the declaration order, so loadStatement already sees the member.
ListingBase::ListingBase(const ListingMember& member)
    : m_(member), model_(std::make_unique<ListingModel>(*this)), current_(loadStatement())
{
}

ListingBase::~ListingBase() = default;

ui::KeyedRows* ListingBase::model() const { return model_.get(); }

Statement ListingBase::loadStatement() const
{
    // Order 0 is recorded; a member without orders gives the select alone.
    return {m_.select + (m_.orders.empty() ? QString() : m_.orders.front().sql), {}, 0};
}

Statement ListingBase::ordered(const Condition& condition, int order) const
{
    Statement st{m_.select + condition.sql, condition.params, 0};
    // An order outside the member's list adds no order by and keeps order 0.
    if (order >= 0 && order < int(m_.orders.size())) {
        st.sql += m_.orders[size_t(order)].sql;
        st.order = order;
    }
    return st;
}

ui::KeyIndex::KeyAt ListingBase::keyReader() const
{
    return [this](int row) -> std::optional<qint64> { return keyAt(row); };
}

void ListingBase::reindex()
{
    index_.clear();
    const int n = size();
    index_.reserve(n);
    for (int r = 0; r < n; ++r)
        index_.add(keyAt(r), r);
}

// The statement is recorded in globals::Texte_Sql before it runs. Rows go aside only, so rows_ and
// the views are untouched until takeAside.
int ListingBase::read(const Statement& st)
{
    globals::Texte_Sql = st.sql;
    db::Recordset rs = m_.database->openRecordset(st.sql, db::RecordsetType::Snapshot, st.params);
    return readAside(rs);
}

void ListingBase::beginReset()
{
    model_->beginResetModel();
}

void ListingBase::endReset()
{
    // The key index is rebuilt before filled() and before views reset, so both see keys that match
    // the new rows.
    reindex();
    chosen_ = 0;
    filled();
    model_->endResetModel();
}

void ListingBase::fill(const Statement& st)
{
    // read runs before beginReset, so an engine error escapes with the model never opened for
    // reset.
    read(st);
    beginReset();
    takeAside();
    current_ = st;
    endReset();
}

FilterOutcome ListingBase::adopt(const Statement& st)
{
    return adopt(st, m_.none);
}

FilterOutcome ListingBase::adopt(const Statement& st, const Notice& none)
{
    int n = 0;
    try {
        n = read(st);
    } catch (const db::Error& e) {
        // The recorded statement goes back to the one still listed.
        globals::Texte_Sql = current_.sql;
        showEngineError(e);
        return FilterOutcome::Refused;
    }
    // The rows read aside are dropped at the next reading; rows_, current_ and chosen_ stay as
    // they were.
    if (n == 0) {
        globals::Texte_Sql = current_.sql;
        none.show();
        return FilterOutcome::Empty;
    }
    beginReset();
    takeAside();
    current_ = st;
    endReset();
    return FilterOutcome::Listed;
}

FilterOutcome ListingBase::filterNumbers(QString& from, QString& to, int order)
{
    const auto condition = numberCondition(from, to, m_.numbers);
    return condition ? adopt(ordered(*condition, order)) : FilterOutcome::Refused;
}

FilterOutcome ListingBase::filterDates(QString& from, QString& to, int order)
{
    const std::optional<Condition> condition = dateCondition(from, to, m_.dates);
    return condition ? adopt(ordered(*condition, order)) : FilterOutcome::Refused;
}

db::Recordset ListingBase::openListRecordset() const
{
    return m_.database->openRecordset(current_.sql, db::RecordsetType::Dynaset, current_.params);
}

void ListingBase::choose(int row)
{
    // On an empty listing only row 0, the blank row, can be chosen.
    if (row >= 0 && row < std::max(1, size()))
        chosen_ = row;
}

std::vector<qint64> ListingBase::keys() const
{
    std::vector<qint64> list;
    list.reserve(size_t(size()));
    for (int r = 0; r < size(); ++r)
        list.push_back(keyAt(r));
    return list;
}

std::vector<qint64> ListingBase::printKeys() const
{
    // With 250 rows and a bound of 100, the first 100 keys are taken; a bound of 0 takes all 250.
    const int n = m_.printBound > 0 ? std::min(size(), m_.printBound) : size();
    std::vector<qint64> list;
    list.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        list.push_back(keyAt(r));
    return list;
}

void ListingBase::warnPrintBound() const
{
    if (m_.printBound > 0 && size() > m_.printBound)
        m_.printBounded.show();
}

void ListingBase::changed(int row)
{
    if (row >= 0 && row < size())
        model_->rowChanged(row);
}

void ListingBase::changedCell(int cell)
{
    model_->cellChanged(cell);
}

void ListingBase::changedAll()
{
    model_->allChanged();
}

void ListingBase::beforeAppend()
{
    // An empty listing already shows its blank row, so no insertion is begun; appended then
    // repaints row 0 instead. size() here is still the new row's index.
    if (size() > 0)
        model_->beginInsertRows(QModelIndex(), size(), size());
}

void ListingBase::appended()
{
    const int row = size() - 1;
    index_.add(keyAt(row), row);
    // The first real row takes the place of the blank one, which the views already counted.
    if (row == 0)
        model_->rowChanged(0);  // the blank row became the first
    else
        model_->endInsertRows();
}

void ListingBase::aboutToRemove(int row)
{
    // The index drops the key while the row still exists, so keyReader still reads the old rows.
    index_.drop(keyAt(row), row, size(), keyReader());
    // Removing the only row leaves the blank row in its place, so no removal is begun.
    if (size() > 1)
        model_->beginRemoveRows(QModelIndex(), row, row);
}

void ListingBase::removed(int row)
{
    index_.rowErased(row, size(), keyReader());
    if (size() == 0)
        model_->rowChanged(0);  // the last row leaves the blank row
    else
        model_->endRemoveRows();
    // With 5 rows and row 4 chosen, removing a row leaves 4 rows and chooses row 3; an emptied
    // listing chooses row 0.
    if (chosen_ >= std::max(1, size()))
        chosen_ = std::max(0, size() - 1);
}

}  // namespace common
