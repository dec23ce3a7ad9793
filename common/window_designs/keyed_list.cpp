/*
 * Keeps the rows of one table for a list window: load reads a statement into Row values and the
 * cells the owner builds, select and remove move the selected, current and highlighted indices,
 * duplicate tests an entry against the listed rows or a projection of the whole table, and write
 * adds or edits the record through a dynaset and then mirrors it into rows_. Every engine access
 * goes through database(), which picks the global handle at the moment of the call. The Member,
 * held by reference, supplies the table, key, fields and every notice. Selecting or removing
 * writes the chosen key into Num_Choisi; a load does not.
 */
#include "common/window_designs/keyed_list.h"

#include "common/state/globals.h"
#include "common/base/row_count.h"
#include "common/texts/text_format.h"

#include <algorithm>
#include <utility>

namespace keyed {

db::Database& database(Base base)
{
    return base == Base::Principale ? globals::Base_Principale : globals::Base_Exercice;
}

void show(const Notice& notice)
{
    if (notice.french.isEmpty() && notice.arabic.isEmpty()) return;
    const bool arabic = globals::Langue_Courante == 1 && !notice.arabic.isEmpty();
    ui::message(arabic ? notice.arabic : notice.french, ui::Buttons::Ok, notice.icon, notice.title);
}

QString Row::text(int field) const
{
    const QVariant& v = values.value(field);
    return v.isNull() ? QString() : v.toString();
}

List::List(const Member& member) : m_(member) {}

db::Database& List::database() const { return keyed::database(m_.base); }

void List::clear()
{
    rows_.clear();
    selected_ = 0;
    current_ = 0;
    highlighted_ = -1;
    newMode_ = false;
}

void List::load(const QString& sql, const QVariantList& params, const CellsOf& cells)
{
    // Clearing first and filling the local `read` means a throw while reading leaves rows_ empty
    // rather than half-loaded.
    clear();
    std::vector<Row> read;
    db::Recordset rs = database().openRecordset(sql, db::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        Row r;
        r.key = rs.field(m_.key).toLongLong();
        for (const QString& f : m_.fields) r.values << rs.field(f);
        // The number counts from 1: the third row read gets read.size() + 1 = 3.
        r.cells = cells(r, int(read.size()) + 1);
        read.push_back(std::move(r));
    }
    rs.close();
    rows_ = std::move(read);
    // selected_ and current_ are already 0 from clear(); only the highlight depends on having
    // rows.
    highlighted_ = rows_.empty() ? -1 : 0;
    newMode_ = rows_.empty() && m_.emptyMeansNew;
}

int List::rowOfKey(qint64 key) const
{
    // A linear scan that answers the first row carrying the key.
    for (int i = 0; i < count(); ++i)
        if (rows_[size_t(i)].key == key) return i;
    return -1;
}

QList<qint64> List::keys() const
{
    QList<qint64> out;
    for (const Row& r : rows_) out << r.key;
    return out;
}

void List::swapRows(int a, int b) { std::swap(rows_[size_t(a)], rows_[size_t(b)]); }

std::optional<QVariantList> List::reread(int i)
{
    // The table is read with select * and the member's fields are then picked by name; the row's
    // cells are not rebuilt, so the owner refreshes them with setCells.
    db::Recordset rs = database().openRecordset(
        QStringLiteral("select * from %1 where %2 = ?").arg(m_.table, m_.key), db::RecordsetType::Snapshot, {key(i)});
    // A record no longer in the table leaves the row's stored values as they were.
    if (rs.eof()) return std::nullopt;
    QVariantList values;
    for (const QString& f : m_.fields) values << rs.field(f);
    rs.close();
    rows_[size_t(i)].values = values;
    return values;
}

QString fitted(const QString& text, int width)
{
    const QString t = text.trimmed();
    // A width of zero or less keeps the whole trimmed text; "  Ali Ben  " with width 5 gives "Ali
    // B".
    return width > 0 ? t.left(width) : t;
}

int List::boxLength(int field, int designed) const
{
    try {
        // Field names match without regard to case; only a text field with a positive declared
        // size cuts: designed 40 against a declared 30 gives 30, against 50 stays 40.
        for (const db::FieldDef& f : database().tableDef(m_.table).fields)
            if (f.name.compare(m_.fields.value(field), Qt::CaseInsensitive) == 0 && f.type == db::FieldType::Text &&
                f.size > 0)
                return std::min(designed, f.size);
    } catch (const db::Error&) {
        // A table the engine cannot describe keeps the designed length.
    }
    return designed;
}

void List::select(int row)
{
    // The current row follows even on an empty list, so the grid's cursor can stand there;
    // selection and highlight need rows.
    current_ = row;
    if (rows_.empty()) return;
    selected_ = row;
    highlighted_ = row;
    // The key is narrowed to the 32 bits of Num_Choisi.
    globals::Num_Choisi = std::int32_t(key(row));
}

std::optional<qint64> List::selectedKey() const
{
    if (rows_.empty()) return std::nullopt;
    return key(selected_);
}

bool List::duplicate(const QVariantList& entry) const
{
    const Duplicates& d = m_.duplicates;
    if (d.fields.empty()) return false;
    // A modification is not compared with its own record.
    const bool skipOwn = !newMode_ && !rows_.empty();
    const qint64 own = skipOwn ? key(selected_) : 0;
    // The same test runs over listed rows and recordset columns through `storedText`. Any one
    // compared field that matches is enough; a stored "AB " equals an entry "AB" only when
    // trimStored trims it.
    auto repeats = [&](qint64 k, const auto& storedText) {
        if (skipOwn && k == own) return false;
        for (const Compared& c : d.fields) {
            QString stored = storedText(c.field);
            if (c.trimStored) stored = stored.trimmed();
            if (!stored.isEmpty() && stored == entry.value(c.field).toString().trimmed()) return true;
        }
        return false;
    };
    bool found = false;
    if (d.scope == Duplicates::Scope::ListedRows) {
        for (const Row& r : rows_)
            if (repeats(r.key, [&](int f) { return r.text(f); })) {
                found = true;
                break;
            }
    } else {
        // The projection is the key, then the compared fields in their order, so column i + 1
        // holds d.fields[i]; fields 2 and 0 give "select num, f2, f0".
        QStringList columns{m_.key};
        for (const Compared& c : d.fields) columns << m_.fields.value(c.field);
        db::Recordset rs = database().openRecordset(
            QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), m_.table),
            db::RecordsetType::Snapshot);
        for (; !rs.eof() && !found; rs.moveNext()) {
            auto stored = [&](int f) {
                // Maps a field index back to its column in the projection; a field not compared
                // reads as blank.
                for (size_t i = 0; i < d.fields.size(); ++i)
                    if (d.fields[i].field == f) {
                        const QVariant v = rs.field(int(i) + 1);
                        return v.isNull() ? QString() : v.toString();
                    }
                return QString();
            };
            found = repeats(rs.field(0).toLongLong(), stored);
        }
        rs.close();
    }
    // whenModified is used only for a modification and only when it has French text.
    if (found) show(newMode_ || d.whenModified.french.isEmpty() ? d.whenNew : d.whenModified);
    return found;
}

int List::write(const QVariantList& values, const QStringList& cells, std::optional<qint64> newKey)
{
    // In new mode the key -1 opens an empty recordset that the new record is added to.
    const qint64 own = newMode_ ? -1 : selectedKey().value_or(-1);
    db::Recordset rs = database().openRecordset(
        QStringLiteral("select * from %1 where %2 = ?").arg(m_.table, m_.key), db::RecordsetType::Dynaset, {own});
    int target;
    if (newMode_) {
        rs.addNew();
        if (newKey) rs.setField(m_.key, *newKey);
        // Taken before the push, so the new row's index is the old count.
        target = count();
    } else {
        // Returns before rows_ or the mode change.
        if (rs.eof()) return -1;
        rs.edit();
        target = selected_;
    }
    for (int i = 0; i < m_.fields.size(); ++i) rs.setField(m_.fields[i], values.value(i));
    // The key is read before update(): the given newKey, or what the added record holds in its key
    // field.
    const qint64 written = newMode_ ? (newKey ? *newKey : rs.field(m_.key).toLongLong()) : own;
    rs.update();
    rs.close();

    // The row is built from the values and cells given, not read back from the table.
    Row r{written, values, cells};
    if (newMode_) {
        rows_.push_back(std::move(r));
        // Without newRowSelected the selection stays on the earlier row while the current row
        // still moves to the new one.
        if (m_.newRowSelected) {
            selected_ = target;
            if (m_.newRowHighlighted) highlighted_ = target;
        }
    } else {
        rows_[size_t(target)] = std::move(r);
    }
    current_ = target;
    newMode_ = false;
    return target;
}

bool List::referenced(qint64 key) const
{
    // guardSql gets the key bound to its one parameter; any count above zero means the record is
    // referred to.
    return common::countOf(m_.deletion.guardSql, {key}, database()) > 0;
}

bool List::confirmed(int row) const
{
    const Question& q = m_.deletion.question;
    const QString text = globals::Langue_Courante == 1 && !q.arabic.isEmpty() ? q.arabic : q.french;
    // The row index is asked as a number from 1: index 2 is asked as 3.
    const QString number = q.blankBeforeNumber ? textfmt::str(row + 1) : QString::number(row + 1);
    return ui::message(text + number, ui::Buttons::YesNo, ui::Icon::Question, q.title) == ui::Answer::Yes;
}

List::Removal List::remove()
{
    if (rows_.empty()) return Removal::Nothing;
    const Deletion& d = m_.deletion;
    if (d.keepsLastRow && count() == 1) {
        show(d.lastRowRefusal);
        return Removal::Refused;
    }
    const qint64 k = key(selected_);
    // Num_Choisi takes the key before the guard, so it holds it even when the deletion is refused.
    globals::Num_Choisi = std::int32_t(k);
    if (!d.guardSql.isEmpty() && referenced(k)) {
        show(d.guardRefusal);
        return Removal::Refused;
    }
    if (!confirmed(selected_)) return Removal::NotConfirmed;
    // The record is looked for only when the gone notice has text, and only after the question is
    // answered yes.
    if (!d.gone.french.isEmpty() || !d.gone.arabic.isEmpty()) {
        db::Recordset rs = database().openRecordset(
            QStringLiteral("select %2 from %1 where %2 = ?").arg(m_.table, m_.key), db::RecordsetType::Snapshot, {k});
        const bool found = !rs.eof();
        rs.close();
        if (!found) {
            show(d.gone);
            return Removal::Gone;
        }
    }
    database().execute(QStringLiteral("delete from %1 where %2 = ?").arg(m_.table, m_.key), {k});
    rows_.erase(rows_.begin() + selected_);
    show(d.done);
    // The indices are reset before select(0), so an emptied list ends with no highlight and
    // Num_Choisi unchanged.
    selected_ = 0;
    current_ = 0;
    highlighted_ = -1;
    if (!rows_.empty()) select(0);
    return Removal::Deleted;
}

}  // namespace keyed
