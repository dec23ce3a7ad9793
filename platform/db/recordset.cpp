// Recordsets: rows read at open (no read lock is held between calls), edited through the
// rowid of their one table.
#include "platform/db/db_internal.h"

#include <algorithm>
#include <limits>

namespace db {

using namespace detail;

// ---- opening ---------------------------------------------------------------------------------

namespace {

// "select ..." or "transform ...", or a parenthesised statement: not a table name.
bool isStatement(const QString& src)
{
    // A leading parenthesis is always taken as a statement, for example "(SELECT ...)".
    if (src.startsWith(u'(')) return true;
    for (const QLatin1StringView word : {QLatin1StringView("select"), QLatin1StringView("transform")})
        if (src.size() > word.size() && src.startsWith(word, Qt::CaseInsensitive) && src[word.size()].isSpace()) return true;
    return false;
}

}  // namespace

// Resolves the source either to a table or to a translated SELECT, then decides the SQL and where
// each row's rowid comes from. Rows load at once, except for the Table type, which loads on first
// use (pending). A weak reference is kept in the database's list.
Recordset Database::openRecordset(const QString& source, RecordsetType type, const QVariantList& params)
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    Conn& c = *impl_->conn;
    const Conn::ReadScope reading(c);
    c.checkSchema();
    auto rs = std::make_shared<Recordset::Impl>();
    rs->dbi = impl_;
    rs->type = type;
    QString src = source.trimmed();
    if (!isStatement(src)) {
        // A bracketed name such as "[Order Details]" loses its brackets before lookup.
        if (src.startsWith(u'[') && src.endsWith(u']')) src = src.mid(1, src.size() - 2);
        rs->table = c.tableInfo(src, true);
        if (!rs->table) raise(err::TableNotFound, src);
        rs->hasRowid = true;
        const QString name = quoteIdent(rs->table->name);
        // When SELECT * includes the table's counter column, rowids are taken from it. Otherwise a
        // rowid column is prepended, and rowidFirst makes load() skip column 0.
        if (!rs->takeRowidFromCounter(c, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name))) {
            rs->sql = QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(name);
            rs->rowidFirst = true;
        }
    } else {
        const Translated tr = c.translated(src, params);
        if (tr.kind != StmtKind::Select) raise(NotSupported);
        // A statement cannot be of Table type; it is opened as a Dynaset.
        if (rs->type == RecordsetType::Table) rs->type = RecordsetType::Dynaset;
        rs->params = tr.params;
        // Only a single-table statement gets a table. Without one, the rowid is not selected and
        // load() leaves the recordset not updatable.
        if (tr.single) rs->table = c.tableInfo(tr.table, true);
        if (rs->table) {
            rs->alias = tr.alias;
            rs->hasRowid = true;
            if (!rs->takeRowidFromCounter(c, tr.sql)) {
                // The rowid is qualified by the statement's alias when there is one, so a FROM t
                // AS a statement selects a.rowid.
                const QString qual = tr.alias.isEmpty() ? quoteIdent(rs->table->name) : quoteIdent(tr.alias);
                rs->sql = QStringLiteral("SELECT %1.rowid,%2").arg(qual, tr.afterSelect);
                rs->rowidFirst = true;
            }
        } else {
            rs->sql = tr.sql;
        }
    }
    if (rs->type == RecordsetType::Table)
        rs->pending = true;
    else
        rs->load();
    auto& list = impl_->rss;
    // Expired entries are pruned on each open, so the list does not grow with recordsets already
    // destroyed.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    list.push_back(rs);
    Recordset r;
    r.impl_ = rs;
    return r;
}

// Returns true, and sets sql and counterColumn, when `plain` selects this table's counter column.
// The column position found for each statement text is cached in the connection's counterColumns,
// with -1 meaning none.
bool Recordset::Impl::takeRowidFromCounter(Conn& c, const QString& plain)
{
    // A counter is the table's INTEGER PRIMARY KEY, so its value is the rowid: a statement that
    // selects it needs no hidden rowid column of its own.
    if (table->counterCol < 0) return false;
    auto known = c.counterColumns.constFind(plain);
    if (known == c.counterColumns.constEnd()) {
        int found = -1;
        {
            Conn::Stmt s = c.prepare(plain);
            const QString& counter = table->cols[size_t(table->counterCol)].def.name;
            const int n = sqlite3_column_count(s.st);
            // Takes the first column whose origin is this table's counter, compared
            // case-insensitively. An expression column has no origin, so it never matches.
            for (int i = 0; i < n && found < 0; ++i) {
                const char* tab = sqlite3_column_table_name(s.st, i);
                const char* origin = sqlite3_column_origin_name(s.st, i);
                if (tab && origin && QString::fromUtf8(tab).compare(table->name, Qt::CaseInsensitive) == 0 &&
                    QString::fromUtf8(origin).compare(counter, Qt::CaseInsensitive) == 0)
                    found = i;
            }
        }
        // At 256 entries the cache is emptied whole, which bounds it; dropped entries are worked
        // out again on their next use.
        if (c.counterColumns.size() >= 256) c.counterColumns.clear();
        known = c.counterColumns.insert(plain, found);
    }
    if (*known < 0) return false;
    sql = plain;
    counterColumn = *known;
    return true;
}

namespace {

unsigned unit(char c) { return uchar(c); }
unsigned unit(QChar c) { return c.unicode(); }
// The unsigned subtraction wraps for characters below 'A', so one comparison tests the range 'A'
// to 'Z'. For example, 'C' (67) gives 2 and becomes 'c' (99), while 'a' (97) gives 32 and stays as
// it is.
unsigned lowerAscii(unsigned c) { return c - 'A' < 26u ? c + 32 : c; }
// Field names hash by their first two letters: cheap, known before the length of a C string,
// and enough to spread the few names of one recordset (the name is compared in full after).
quint32 nameHash(unsigned firstLower, unsigned secondLower)
{
    const quint32 h = (firstLower * 131 + secondLower) * 0x9E3779B1u;
    // Folding the high half into the low one matters because slots are chosen by the low bits
    // alone (hash & mask).
    return h ^ (h >> 16);
}

}  // namespace

// Builds the column set for a prepared statement, skipping its first `off` columns (the hidden
// rowid). A column's type comes from the table definition when it originates in the recordset's
// table, otherwise from its declared type, otherwise it stays untyped. Columns are indexed by
// lower-case name and "table.name", and plain ASCII names also go into an open-addressed slot
// table.
std::shared_ptr<detail::ColumnSet> Recordset::Impl::describeColumns(sqlite3_stmt* s, int off) const
{
    auto set = std::make_shared<detail::ColumnSet>();
    auto& [cols, reads, byLower, nameKeys, nameSlots, allMapped] = *set;
    const int n = sqlite3_column_count(s) - off;
    for (int i = 0; i < n; ++i) {
        Col col;
        col.name = QString::fromUtf8(sqlite3_column_name(s, i + off));
        const char* decl = sqlite3_column_decltype(s, i + off);
        const char* tab = sqlite3_column_table_name(s, i + off);
        const char* origin = sqlite3_column_origin_name(s, i + off);
        // A joined table's column or an expression keeps tableCol -1; that clears allMapped, which
        // makes load() mark the recordset not updatable.
        if (table && tab && origin && QString::fromUtf8(tab).compare(table->name, Qt::CaseInsensitive) == 0)
            col.tableCol = table->find(QString::fromUtf8(origin));
        if (col.tableCol >= 0) {
            col.type = table->cols[size_t(col.tableCol)].def.type;
            col.typed = true;
        } else if (decl) {
            int size;
            bool zl;
            col.type = typeFromDecl(QString::fromUtf8(decl), &size, &zl);
            col.typed = true;
        }
        if (col.tableCol < 0) allMapped = false;
        const QString lower = col.name.toLower();
        // The first column with a name wins. With two columns named "id", "id" finds the first
        // one, while the key built from the real table name (not the alias) reaches the second.
        if (!byLower.contains(lower)) byLower.insert(lower, i);
        if (tab) {
            const QString q = QString::fromUtf8(tab).toLower() + u'.' + lower;
            if (!byLower.contains(q)) byLower.insert(q, i);
        }
        // The Read chosen here picks the row of kindOf used for every value of this column in
        // load().
        Read read = Read::Untyped;
        if (col.typed) {
            switch (col.type) {
            case FieldType::Text:
            case FieldType::Memo: read = Read::Text; break;
            case FieldType::Date: read = Read::Date; break;
            case FieldType::YesNo: read = Read::YesNo; break;
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::Counter: read = Read::Integer; break;
            case FieldType::Single:
            case FieldType::Double: read = Read::Real; break;
            }
        }
        reads.push_back(read);
        cols.push_back(col);
    }

    for (auto it = byLower.cbegin(); it != byLower.cend(); ++it) {
        const QString& key = it.key();
        // Plain ASCII names only: "table.name" and the rest are found by column().
        bool plain = !key.isEmpty();
        for (QChar ch : key) plain = plain && ch.unicode() < 0x80 && ch != u'.';
        // The hash uses the key's first two characters; a one-letter key uses 0 as its second, as
        // quickColumn does.
        if (plain) nameKeys.push_back({key.toLatin1(), it.value(), nameHash(key[0].unicode(), key.size() > 1 ? key[1].unicode() : 0)});
    }
    // The slot count is a power of two, at least 8 and at least twice the number of keys: 3 keys
    // give 8, and 5 give 16. The table is then at most half full, so a probe always reaches an
    // empty (-1) slot.
    size_t size = 8;
    while (size < nameKeys.size() * 2) size *= 2;
    nameSlots.assign(size, -1);
    for (size_t k = 0; k < nameKeys.size(); ++k) {
        size_t at = nameKeys[k].hash & (size - 1);
        while (nameSlots[at] >= 0) at = (at + 1) & (size - 1);
        nameSlots[at] = int(k);
    }
    return set;
}

// Returns the column index, or -1 without raising; on -1 the callers fall back to column().
template <class Ch>
int Recordset::Impl::quickColumn(const Ch* name, qsizetype n) const
{
    // Keys are plain ASCII names in lower case: a name with another character matches none of
    // them, and column() then looks it up as it is. n < 0: a C string, ended by its NUL.
    const std::vector<int>& nameSlots = columns->nameSlots;
    if (n == 0 || nameSlots.empty()) return -1;
    auto matches = [&](const detail::ColumnSet::NameKey& e) {
        const qsizetype len = e.key.size();
        // With a known length the lengths must be equal. For a C string, the loop runs over the
        // key and then requires a NUL right after it, so "idx" does not match "id".
        if (n >= 0 && len != n) return false;
        const uchar* key = reinterpret_cast<const uchar*>(e.key.constData());
        qsizetype i = 0;
        while (i < len && lowerAscii(unit(name[i])) == key[i]) ++i;  // a C string's NUL stops it
        return i == len && (n >= 0 || name[len] == 0);
    };
    // A walk reads the same names, usually from the same literals, on every row: the key found
    // for a name at this address is tried first (and compared, as the text there may change).
    NameMemo& memo = nameMemo[size_t((quint64(quintptr(name)) * 0x9E3779B97F4A7C15ull) >> 61)];  // literals sit side by side
    // A hit is still checked against the text, since the same address can hold another name.
    if (memo.name == name && matches(columns->nameKeys[size_t(memo.key)])) return columns->nameKeys[size_t(memo.key)].index;
    const unsigned first = lowerAscii(unit(name[0]));
    // A first character of 0 is an empty C string.
    if (first == 0) return -1;
    // A one-character C string has a NUL second character, which also gives 0, so both forms hash
    // alike.
    const unsigned second = n == 1 ? 0u : lowerAscii(unit(name[1]));
    const quint32 h = nameHash(first, second);
    const size_t mask = nameSlots.size() - 1;
    for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const int k = nameSlots[slot];
        // An empty slot ends the probe: the name is not a plain key.
        if (k < 0) return -1;
        const detail::ColumnSet::NameKey& e = columns->nameKeys[size_t(k)];
        if (e.hash == h && matches(e)) {
            memo = {name, k};
            return e.index;
        }
    }
}

namespace {

// The kind a value is kept as, by the column's declared type (Read) and SQLite's storage class
// (1 integer, 2 float, 3 text, 4 blob, 5 null): a stored value of another class than declared
// reads back as it is (text stays text), and ISO text of an untyped expression as a date.
using Kind = detail::RowStore::Kind;
// Indexed as [Read][sqlite3_value_type & 7]. The row order must follow Read's values. SQLite's
// type codes run from 1 to 5; columns 0, 6 and 7 only keep the mask in range. For example, a YesNo
// column holding the integer 5 reads as Bool.
constexpr Kind kindOf[6][8] = {
    // -, integer, float, text, blob, null
    {Kind::Null, Kind::Int, Kind::Real, Kind::DateText, Kind::Blob, Kind::Null, Kind::Null, Kind::Null},  // untyped
    {Kind::Null, Kind::Text, Kind::Text, Kind::Text, Kind::Blob, Kind::Null, Kind::Null, Kind::Null},     // text, memo
    {Kind::Null, Kind::Real, Kind::Real, Kind::DateText, Kind::Blob, Kind::Null, Kind::Null, Kind::Null}, // date
    {Kind::Null, Kind::Bool, Kind::Bool, Kind::Text, Kind::Blob, Kind::Null, Kind::Null, Kind::Null},     // yes/no
    {Kind::Null, Kind::Int, Kind::Real, Kind::Text, Kind::Blob, Kind::Null, Kind::Null, Kind::Null},      // whole numbers
    {Kind::Null, Kind::Real, Kind::Real, Kind::Text, Kind::Blob, Kind::Null, Kind::Null, Kind::Null},     // single, double
};

}  // namespace

// Runs the statement and describes its columns again when their count has changed. It then fills
// the row store: per row, ncols cells and kinds, with text and blob bytes appended to the arena,
// and one rowid. Finally it resets the position and the find state.
void Recordset::Impl::load()
{
    Conn& c = *dbi->conn;
    Conn::Stmt s = c.prepare(sql);
    s.bind(params);
    const int off = rowidFirst ? 1 : 0;
    // The first step comes before the columns are described: a statement prepared before
    // another program changed the table is prepared anew by it.
    bool row = s.step();
    if (!columns || int(columns->cols.size()) != sqlite3_column_count(s.st) - off) {
        // The column sets are shared per SQL text on the connection and emptied whole at 256
        // entries; a set already present survives.
        if (c.columnSets.size() >= 256 && !c.columnSets.contains(sql)) c.columnSets.clear();
        auto& known = c.columnSets[sql];
        if (!known || int(known->cols.size()) != sqlite3_column_count(s.st) - off) known = describeColumns(s.st, off);
        columns = known;
        ncols = int(columns->cols.size());
        // Recomputed only together with the column set.
        updatable = hasRowid && table && columns->allMapped && ncols > 0 && !dbi->readOnly && type != RecordsetType::Snapshot;
    }
    // A store with no capacity (new, or released by releaseRows()) takes one through takeRows().
    if (st.capacityBytes() == 0) st = detail::takeRows();
    st.clear();
    // Every cell becomes a stored value again, so the Var indices into written would point at
    // nothing.
    written.clear();
    sqlite3_stmt* q = s.st;
    const Read* read = columns->reads.data();
    const size_t n = size_t(ncols);
    detail::PodArray<char>& arena = st.arena;
    for (; row; row = s.step()) {
        Cell* const cells = st.cells.extend(n);
        quint8* const kinds = st.kinds.extend(n);
        for (size_t i = 0; i < n; ++i) {
            sqlite3_value* v = sqlite3_column_value(q, int(i) + off);
            Kind k = kindOf[size_t(read[i])][sqlite3_value_type(v) & 7];
            Cell& cell = cells[i];
            switch (k) {
            case Kind::Int: cell.i = sqlite3_value_int64(v); break;
            case Kind::Real: cell.d = sqlite3_value_double(v); break;
            // Any nonzero number is true: -1 and 0.5 both are.
            case Kind::Bool: cell.i = sqlite3_value_double(v) != 0; break;
            case Kind::Text:
            case Kind::DateText:
            case Kind::Blob: {
                const char* p = static_cast<const char*>(k == Kind::Blob ? sqlite3_value_blob(v) : static_cast<const void*>(sqlite3_value_text(v)));
                const int len = sqlite3_value_bytes(v);
                // A day of a DATE column is kept as its day number.
                if (read[i] == Read::Date && k == Kind::DateText && isoDayNumber(p, len, &cell.i)) {
                    k = Kind::Date;
                    break;
                }
                // Cells keep an offset and a length rather than pointers, so the arena can
                // reallocate as it grows.
                cell.t.off = quint32(arena.size());
                cell.t.len = quint32(len);
                arena.append(p, size_t(len));
                break;
            }
            default: cell.i = 0; break;
            }
            kinds[i] = k;
        }
        // The rowid comes from hidden column 0, else from the counter column's cell, else it is 0.
        st.rowids.push_back(rowidFirst ? sqlite3_column_int64(q, 0) : counterColumn >= 0 ? cells[counterColumn].i : 0);
    }
    st.deleted.assign(st.rowids.size(), 0);
    // A few rows read into a kept large buffer: copy them into one of their size and keep the
    // large one for a larger listing.
    if (st.capacityBytes() > (size_t(256) << 10) && st.usedBytes() * 4 < st.capacityBytes()) {
        detail::RowStore fitted = st.copy();
        detail::keepRows(std::move(st));
        st = std::move(fitted);
    }
    live = rows();
    pos = 0;
    mode = Mode::None;
    noMatch = false;
    // The rowid-to-position map is dropped here and rebuilt by find() only when needed.
    posOfRowid.clear();
    posIndexBuilt = false;
}

namespace {

// A decoded text handed to the variant without a copy: QVariant(const QString&) would count a
// reference up and the temporary's down, two atomic operations for every text read.
QVariant textVariant(QString&& text)
{
    QVariant v{QString()};
    // The variant is new and not shared: its text can be swapped in place.
    static_cast<QString*>(const_cast<void*>(v.constData()))->swap(text);
    return v;
}

}  // namespace

// Inlined into the field reads: a walk reads every field of every row through here.
[[gnu::always_inline]] inline QVariant Recordset::Impl::value(size_t at) const
{
    // `at` is pos * ncols + column. A whole number that fits an int comes back as int; 3000000000
    // comes back as qlonglong. Text is decoded from UTF-8 on each read.
    const Cell& c = st.cells[at];
    switch (Kind(st.kinds[at])) {
    case Kind::Null: return QVariant();
    case Kind::Int:
        if (c.i >= std::numeric_limits<int>::min() && c.i <= std::numeric_limits<int>::max()) return int(c.i);
        return qlonglong(c.i);
    case Kind::Real: return c.d;
    case Kind::Bool: return c.i != 0;
    case Kind::Date: return QDate::fromJulianDay(c.i);
    case Kind::Text: return textVariant(textFromUtf8(st.arena.data() + c.t.off, qsizetype(c.t.len)));
    case Kind::DateText: return dateFromBytes(st.arena.data() + c.t.off, int(c.t.len));
    case Kind::Blob: return QByteArray(st.arena.data() + c.t.off, qsizetype(c.t.len));
    case Kind::Var: return written[size_t(c.i)];
    }
    return QVariant();
}

// Written values are kept as variants in `written`, and each cell holds its index there with kind
// Var. The old arena bytes of the row remain until the next load().
void Recordset::Impl::storeRow(size_t first, const std::vector<QVariant>& row)
{
    for (size_t i = 0; i < row.size(); ++i) {
        st.cells[first + i].i = qint64(written.size());
        st.kinds[first + i] = Kind::Var;
        written.push_back(row[i]);
    }
}

Recordset::Impl::~Impl() { releaseRows(); }

// Hands the store back through keepRows() and leaves st with no capacity, so the next load() takes
// a buffer again.
void Recordset::Impl::releaseRows()
{
    detail::keepRows(std::move(st));
    st = detail::RowStore();
}

void Recordset::Impl::closeNow()
{
    // Clearing open makes check() raise ObjectClosed on any later call.
    open = false;
    mode = Mode::None;
    releaseRows();
    written.clear();
    written.shrink_to_fit();
    buffer.clear();
    posOfRowid.clear();
    live = 0;
}

void Recordset::Impl::check() const
{
    if (!open || !dbi || !dbi->open) raise(err::ObjectClosed);
}

int Recordset::Impl::column(const QString& name) const
{
    // The quick path covers plain ASCII names. The map lookup below also covers other names and
    // "table.name" keys.
    if (const int i = quickColumn(name.constData(), name.size()); i >= 0) return i;
    const QHash<QString, int>& byLower = columns->byLower;
    auto it = byLower.find(name.toLower());
    if (it == byLower.end()) {
        const int dot = int(name.lastIndexOf(u'.'));
        // A qualified name whose qualifier is not a table key, for example an alias as in "a.nom",
        // is tried by the part after its last dot.
        if (dot >= 0) it = byLower.find(name.mid(dot + 1).toLower());
        if (it == byLower.end()) {
            QString bare = name.trimmed();
            // "[Nom]" is retried as "Nom"; a name found nowhere raises ItemNotFound.
            if (bare.startsWith(u'[') && bare.endsWith(u']')) return column(bare.mid(1, bare.size() - 2));
            raise(err::ItemNotFound);
        }
    }
    return *it;
}

void Recordset::Impl::requireCurrent() const
{
    // A pos of -1 (before the first row) or rows() (past the last) has no current record.
    if (live == 0 || pos < 0 || pos >= rows()) raise(err::NoCurrentRecord);
    if (st.deleted[size_t(pos)]) raise(RecordDeleted);
}

void Recordset::Impl::requireUpdatable() const
{
    if (!updatable) raise(ReadOnly);
}

void Recordset::Impl::seekFrom(int start, int step)
{
    int p = start;
    while (p >= 0 && p < rows() && st.deleted[size_t(p)]) p += step;
    // Skips deleted rows in the step's direction and clamps at either end. With 5 rows, rows 3 and
    // 4 deleted, start 3 and step 1, p reaches 5 and pos becomes 5 (EOF).
    pos = p < 0 ? -1 : (p >= rows() ? rows() : p);
}

// ---- finding ---------------------------------------------------------------------------------

namespace {

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

// Compares a field value with a criterion value; false when they cannot be compared.
bool compareValues(const QVariant& a, const QVariant& b, int* out)
{
    // A null on either side never compares, so a comparison criterion never matches a null field.
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull()) return false;
    if (a.typeId() == QMetaType::Bool || isNumeric(a)) {
        // A Bool counts as -1 or 0, so a criterion of TRUE, rewritten to -1, matches a true field.
        const double x = a.typeId() == QMetaType::Bool ? (a.toBool() ? -1 : 0) : a.toDouble();
        bool ok = true;
        double y = b.typeId() == QMetaType::Bool ? (b.toBool() ? -1 : 0) : b.toDouble(&ok);
        // Text compared with a number is trimmed and parsed: " 12 " gives 12. Text that does not
        // parse raises TypeMismatch.
        if (b.typeId() == QMetaType::QString) y = b.toString().trimmed().toDouble(&ok);
        if (!ok) raise(err::TypeMismatch);
        *out = x < y ? -1 : (x > y ? 1 : 0);
        return true;
    }
    const bool aDate = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
    bool okA = false, okB = false;
    if (aDate || b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime) {
        // Dates are compared as ISO text, which orders chronologically. When either side cannot be
        // made ISO, the text comparison below is used.
        const QString x = isoOf(a, &okA), y = isoOf(b, &okB);
        if (okA && okB) {
            const int c = x.compare(y);
            *out = c < 0 ? -1 : (c > 0 ? 1 : 0);
            return true;
        }
    }
    *out = textCompare(a.toString(), b.toString());
    return true;
}

}  // namespace

// Rewrites the criterion (TRUE, FALSE, and & as ||). Over a table it runs the criterion as a WHERE
// clause and maps the rowids it returns to positions; otherwise it evaluates one comparison in
// memory. pos moves only on a match, to the nearest match from start in the step's direction.
bool Recordset::Impl::find(const QString& criterion, const QVariantList& params, int start, int step)
{
    check();
    mode = Mode::None;
    for (const QVariant& p : params)  // compared here when the recordset is not over one table
        if (p.typeId() == QMetaType::QString) requireValidText(p.toString());
    std::vector<Tok> t = tokenize(criterion);
    for (size_t i = 0; i < t.size(); ++i) {
        Tok& x = t[i];
        // After a dot, TRUE is a field name and is left as it is.
        const bool qualified = i > 0 && t[i - 1].text == QLatin1String(".");
        if (x.kind == TokKind::Ident && !qualified && isWord(x, "TRUE")) x = {TokKind::Num, QStringLiteral("-1"), QStringLiteral("-1")};
        else if (x.kind == TokKind::Ident && !qualified && isWord(x, "FALSE")) x = {TokKind::Num, QStringLiteral("0"), QStringLiteral("0")};
        else if (x.kind == TokKind::Punct && x.text == QLatin1String("&")) x.text = QStringLiteral("||");
    }
    int found = -1;
    auto consider = [&](int p) {
        if (p < 0 || p >= rows() || st.deleted[size_t(p)]) return;
        // For example, findNext from pos 4 ignores rows before 5, and the lowest later match wins.
        if (step > 0 ? p < start : p > start) return;
        if (found < 0 || (step > 0 ? p < found : p > found)) found = p;
    };
    if (hasRowid && table) {
        // Through SQL, so that a key criterion uses the table's index.
        if (!posIndexBuilt) {
            posOfRowid.reserve(rows());
            for (int i = 0; i < rows(); ++i) posOfRowid.insert(st.rowids[size_t(i)], i);
            posIndexBuilt = true;
        }
        // Rows the table returns but the recordset does not hold have no position and are skipped.
        Conn::Stmt s = dbi->conn->prepare(
            QStringLiteral("SELECT %1.rowid FROM %2 %1 WHERE %3")
                .arg(quoteIdent(alias.isEmpty() ? table->name : alias), quoteIdent(table->name), render(t)));
        s.bind(params);
        while (s.step()) {
            const auto it = posOfRowid.constFind(sqlite3_column_int64(s.st, 0));
            if (it != posOfRowid.constEnd()) consider(*it);
        }
    } else {
        std::vector<Tok> sg;
        for (const Tok& x : t)
            if (x.kind != TokKind::Space) sg.push_back(x);
        // field [op] value, the shapes the programs search with
        size_t i = 0;
        QString field;
        if (i < sg.size() && (sg[i].kind == TokKind::Ident || sg[i].kind == TokKind::QIdent)) field = sg[i++].val;
        while (i + 1 < sg.size() && sg[i].text == QLatin1String(".")) field = sg[i + 1].val, i += 2;
        QString op;
        if (i < sg.size() && sg[i].kind == TokKind::Punct) op = sg[i++].text;
        else if (i < sg.size() && isWord(sg[i], "LIKE")) op = QStringLiteral("LIKE"), ++i;
        bool neg = false;
        // A leading minus applies only to a number.
        if (i < sg.size() && sg[i].text == QLatin1String("-")) neg = true, ++i;
        QVariant value;
        // A value is taken only when exactly one token is left; otherwise it stays invalid and
        // raises SyntaxError below.
        if (i + 1 == sg.size()) {
            const Tok& v = sg[i];
            if (v.kind == TokKind::Param && !params.isEmpty()) value = params[0];
            else if (v.kind == TokKind::Str) value = v.val;
            else if (v.kind == TokKind::Num) value = (neg ? -1 : 1) * v.val.toDouble();
            else if (v.kind == TokKind::Date) value = readIsoDate(v.val);
        }
        static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
                                        QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("LIKE"), QStringLiteral("!=")};
        if (field.isEmpty() || !ops.contains(op) || !value.isValid()) raise(SyntaxError, criterion);
        const int col = column(field);
        for (int p = 0; p < rows(); ++p) {
            if (st.deleted[size_t(p)] || (step > 0 ? p < start : p > start)) continue;
            const QVariant a = this->value(size_t(p) * size_t(ncols) + size_t(col));
            bool match = false;
            if (op == QLatin1String("LIKE")) {
                // LIKE never matches a null field.
                match = a.isValid() && !a.isNull() && likeMatch(value.toString(), a.toString());
            } else {
                int c;
                if (compareValues(a, value, &c))
                    match = op == QLatin1String("=") ? c == 0 : (op == QLatin1String("<>") || op == QLatin1String("!=")) ? c != 0
                          : op == QLatin1String("<") ? c < 0 : op == QLatin1String(">") ? c > 0
                          : op == QLatin1String("<=") ? c <= 0 : c >= 0;
            }
            if (match) consider(p);
        }
    }
    noMatch = found < 0;
    if (found >= 0) pos = found;
    return found >= 0;
}

// ---- public interface ------------------------------------------------------------------------

Recordset::Recordset() = default;

// The common entry for the public methods: raises on a closed recordset, checks it, and loads a
// pending Table recordset.
template <class P>
static auto& me(const P& p)
{
    if (!p) raise(err::ObjectClosed);
    p->check();
    p->loadIfPending();
    return *p;
}

bool Recordset::isOpen() const { return impl_ && impl_->open && impl_->dbi && impl_->dbi->open; }

void Recordset::close()
{
    if (impl_) impl_->closeNow();
}

bool Recordset::eof() const
{
    // Skips me() once rows are loaded; a closed or pending one goes through it.
    if (const Impl* r = impl_.get(); r && r->open && !r->pending) return r->live == 0 || r->pos >= r->rows();
    const Impl& r = me(impl_);
    return r.live == 0 || r.pos >= r.rows();
}

bool Recordset::bof() const
{
    const Impl& r = me(impl_);
    return r.live == 0 || r.pos < 0;
}

int Recordset::recordCount() const { return me(impl_).live; }

void Recordset::moveFirst()
{
    Impl& r = me(impl_);
    r.mode = Impl::Mode::None;
    if (r.live == 0) raise(err::NoCurrentRecord);
    r.seekFrom(0, 1);
}

void Recordset::moveLast()
{
    Impl& r = me(impl_);
    r.mode = Impl::Mode::None;
    if (r.live == 0) raise(err::NoCurrentRecord);
    r.seekFrom(r.rows() - 1, -1);
}

void Recordset::moveNext()
{
    // The walk's step: the next row when it is live, as seekFrom() would find it.
    if (Impl* f = impl_.get(); f && f->open && f->live > 0 && f->pos >= 0 && size_t(f->pos) + 1 < f->st.deleted.size() &&
                               !f->st.deleted[size_t(f->pos) + 1]) {
        f->mode = Impl::Mode::None;
        ++f->pos;
        return;
    }
    Impl& r = me(impl_);
    r.mode = Impl::Mode::None;
    if (r.live == 0 || r.pos >= r.rows()) raise(err::NoCurrentRecord);
    r.seekFrom(r.pos + 1, 1);
}

void Recordset::movePrevious()
{
    Impl& r = me(impl_);
    r.mode = Impl::Mode::None;
    if (r.live == 0 || r.pos < 0) raise(err::NoCurrentRecord);
    r.seekFrom(r.pos - 1, -1);
}

int Recordset::fieldCount() const { return me(impl_).ncols; }

QString Recordset::fieldName(int index) const
{
    const Impl& r = me(impl_);
    if (index < 0 || index >= r.ncols) raise(err::ItemNotFound);
    return r.columns->cols[size_t(index)].name;
}

QVariant Recordset::field(const QString& name) const
{
    const Impl* r = impl_.get();
    if (r && r->readable())
        if (const int i = r->quickColumn(name.constData(), name.size()); i >= 0)
            return r->value(size_t(r->pos) * size_t(r->ncols) + size_t(i));
    return field(me(impl_).column(name));
}

QVariant Recordset::field(const char* name) const
{
    const Impl* r = impl_.get();
    if (r && r->readable())
        if (const int i = r->quickColumn(name, -1); i >= 0) return r->value(size_t(r->pos) * size_t(r->ncols) + size_t(i));
    return field(QString::fromUtf8(name));
}

QVariant Recordset::field(int index) const
{
    const Impl* fast = impl_.get();
    if (fast && fast->readable() && index >= 0 && index < fast->ncols)
        return fast->value(size_t(fast->pos) * size_t(fast->ncols) + size_t(index));
    const Impl& r = me(impl_);
    if (index < 0 || index >= r.ncols) raise(err::ItemNotFound);
    // During AddNew or Edit, reads come from the buffer, so set values show before update().
    // Reading the counter during AddNew first reserves its value.
    if (r.mode != Impl::Mode::None) {
        if (r.mode == Impl::Mode::AddNew && r.reservedId == 0 && r.columns->cols[size_t(index)].tableCol == r.table->counterCol)
            r.reserveCounter();
        return r.buffer[size_t(index)];
    }
    r.requireCurrent();
    return r.value(size_t(r.pos) * size_t(r.ncols) + size_t(index));
}

static QString textForm(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Booleans come out as the two words here, and doubles with 15 significant digits: 0.1 gives
    // "0.1" and 1e20 gives "1e+20".
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

// A stored text is its own text form: no variant on the way.
QString Recordset::Impl::textAt(int index) const
{
    const size_t at = size_t(pos) * size_t(ncols) + size_t(index);
    const Cell& c = st.cells[at];
    // A Text cell is decoded directly from the arena; every other kind goes through value() and
    // textForm().
    if (st.kinds[at] == Kind::Text) return textFromUtf8(st.arena.data() + c.t.off, qsizetype(c.t.len));
    return textForm(value(at));
}

QString Recordset::text(const QString& name) const
{
    const Impl* r = impl_.get();
    if (r && r->readable())
        if (const int i = r->quickColumn(name.constData(), name.size()); i >= 0) return r->textAt(i);
    return textForm(field(name));
}

QString Recordset::text(const char* name) const
{
    const Impl* r = impl_.get();
    if (r && r->readable())
        if (const int i = r->quickColumn(name, -1); i >= 0) return r->textAt(i);
    return textForm(field(name));
}

bool Recordset::findFirst(const QString& criterion, const QVariantList& params)
{
    return me(impl_).find(criterion, params, 0, 1);
}

bool Recordset::findNext(const QString& criterion, const QVariantList& params)
{
    Impl& r = me(impl_);
    // Starts after the current row, or at row 0 when before the first.
    return r.find(criterion, params, r.pos < 0 ? 0 : r.pos + 1, 1);
}

bool Recordset::findLast(const QString& criterion, const QVariantList& params)
{
    Impl& r = me(impl_);
    return r.find(criterion, params, r.rows() - 1, -1);
}

bool Recordset::findPrevious(const QString& criterion, const QVariantList& params)
{
    Impl& r = me(impl_);
    // From EOF the search starts at the last row.
    return r.find(criterion, params, r.pos >= r.rows() ? r.rows() - 1 : r.pos - 1, -1);
}

bool Recordset::noMatch() const { return me(impl_).noMatch; }

void Recordset::addNew()
{
    Impl& r = me(impl_);
    r.requireUpdatable();
    r.buffer.assign(size_t(r.ncols), QVariant());
    r.dirty.assign(size_t(r.ncols), 0);
    for (int i = 0; i < r.ncols; ++i) {
        // Every column has a table column here, since requireUpdatable() demands allMapped. A
        // YesNo field without a default starts as false.
        const FieldDef& f = r.table->cols[size_t(r.columns->cols[size_t(i)].tableCol)].def;
        r.buffer[size_t(i)] = f.type == FieldType::YesNo && f.defaultValue.isNull() ? QVariant(false) : f.defaultValue;
    }
    // 0 means that no counter value has been reserved yet.
    r.reservedId = 0;
    r.mode = Impl::Mode::AddNew;
}

void Recordset::Impl::reserveCounter() const
{
    // The engine gives the new counter value at AddNew; it is never one used before.
    Conn::Stmt s = dbi->conn->prepare(
        QStringLiteral("SELECT max(ifnull((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                       "ifnull((SELECT max(rowid) FROM %1), 0)) + 1")
            .arg(quoteIdent(table->name)));
    s.bind({table->name});
    if (s.step()) reservedId = sqlite3_column_int64(s.st, 0);
    for (int i = 0; i < ncols; ++i)
        if (columns->cols[size_t(i)].tableCol == table->counterCol) buffer[size_t(i)] = int(reservedId);
}

void Recordset::edit()
{
    Impl& r = me(impl_);
    r.requireUpdatable();
    r.requireCurrent();
    r.buffer.resize(size_t(r.ncols));
    for (int i = 0; i < r.ncols; ++i) r.buffer[size_t(i)] = r.value(size_t(r.pos) * size_t(r.ncols) + size_t(i));
    r.dirty.assign(size_t(r.ncols), 0);
    r.mode = Impl::Mode::Edit;
}

void Recordset::setField(const QString& name, const QVariant& value)
{
    Impl& r = me(impl_);
    setField(r.column(name), value);
}

void Recordset::setField(const char* name, const QVariant& value)
{
    Impl& r = me(impl_);
    const int i = r.quickColumn(name, -1);
    setField(i >= 0 ? i : r.column(QString::fromUtf8(name)), value);
}

void Recordset::setField(int index, const QVariant& value)
{
    Impl& r = me(impl_);
    if (index < 0 || index >= r.ncols) raise(err::ItemNotFound);
    if (r.mode == Impl::Mode::None) raise(UpdateWithoutEdit);
    const int tc = r.columns->cols[size_t(index)].tableCol;
    FieldDef f = r.table->cols[size_t(tc)].def;
    if (f.type == FieldType::Counter) {
        // A counter cannot change in Edit. In AddNew it is converted as an Integer, so that a
        // copied row keeps its key.
        if (r.mode == Impl::Mode::Edit) raise(FieldNotUpdatable, f.name);
        f.type = FieldType::Integer;  // a key copied with its row
    }
    r.buffer[size_t(index)] = convertForField(f, value);
    // dirty marks the column for update(); in Edit only dirty columns are written.
    r.dirty[size_t(index)] = 1;
}

static QVariant storageOf(const FieldDef& f, const QVariant& v)
{
    // A date is stored as ISO text; a value that cannot be made ISO is stored as it is.
    if (f.type == FieldType::Date && v.isValid() && !v.isNull()) {
        bool ok;
        const QString iso = isoOf(v, &ok);
        return ok ? QVariant(iso) : v;
    }
    return v;
}

void Recordset::update()
{
    Impl& r = me(impl_);
    if (r.mode == Impl::Mode::None) raise(UpdateWithoutEdit);
    Conn& c = *r.dbi->conn;
    // The key is the mode letter followed by the index of each column taken, and it selects the
    // cached SQL. AddNew with columns 0 and 2 gives 'a', 0, 2, which maps to an INSERT of two
    // named columns with two ? marks.
    QByteArray key(1, r.mode == Impl::Mode::AddNew ? 'a' : 'e');
    QVariantList values;
    int counterPos = -1;
    for (int i = 0; i < r.ncols; ++i) {
        const int tc = r.columns->cols[size_t(i)].tableCol;
        if (tc == r.table->counterCol) counterPos = i;
        // AddNew takes the fields that were set and any non-null default; Edit takes only dirty
        // fields.
        const bool take = r.mode == Impl::Mode::AddNew ? (r.dirty[size_t(i)] || !r.buffer[size_t(i)].isNull()) : r.dirty[size_t(i)] != 0;
        if (!take) continue;
        key += char(i);
        values << storageOf(r.table->cols[size_t(tc)].def, r.buffer[size_t(i)]);
    }
    QString& sql = r.writeSql[key];
    if (sql.isEmpty()) {
        QStringList names, marks;
        for (int k = 1; k < key.size(); ++k) {
            names << quoteIdent(r.table->cols[size_t(r.columns->cols[size_t(key[k])].tableCol)].def.name);
            marks << QStringLiteral("?");
        }
        if (r.mode == Impl::Mode::AddNew)
            sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(r.table->name))
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(quoteIdent(r.table->name), names.join(u','), marks.join(u','));
        else
            sql = QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?")
                      .arg(quoteIdent(r.table->name), names.join(QStringLiteral("=?,")));
    }
    if (r.mode == Impl::Mode::AddNew) {
        {
            Conn::Stmt s = c.prepare(sql);
            s.bind(values);
            s.step();
        }
        // Read right after the step on the same connection, so it is this insert's rowid.
        const qint64 rowid = sqlite3_last_insert_rowid(c.db);
        // A null counter was never reserved, so it takes the rowid the insert got.
        if (counterPos >= 0 && r.buffer[size_t(counterPos)].isNull()) r.buffer[size_t(counterPos)] = int(rowid);
        // Taken before the append: a recordset at EOF stays at EOF, and any other position is
        // unchanged.
        const bool atEnd = r.pos >= r.rows();
        r.st.cells.extend(size_t(r.ncols));
        r.st.kinds.extend(size_t(r.ncols));
        r.storeRow(r.st.cells.size() - size_t(r.ncols), r.buffer);
        r.st.rowids.push_back(rowid);
        r.st.deleted.push_back(0);
        ++r.live;
        if (r.posIndexBuilt) r.posOfRowid.insert(rowid, r.rows() - 1);
        if (atEnd) r.pos = r.rows();
    } else if (key.size() > 1) {
        // The rowid is bound last, for the WHERE clause.
        values << r.st.rowids[size_t(r.pos)];
        Conn::Stmt s = c.prepare(sql);
        s.bind(values);
        s.step();
        r.storeRow(size_t(r.pos) * size_t(r.ncols), r.buffer);
    }
    r.mode = Impl::Mode::None;
}

void Recordset::cancelUpdate() { me(impl_).mode = Impl::Mode::None; }

void Recordset::remove()
{
    Impl& r = me(impl_);
    r.requireUpdatable();
    r.mode = Impl::Mode::None;
    r.requireCurrent();
    Conn::Stmt s = r.dbi->conn->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdent(r.table->name)));
    s.bind({r.st.rowids[size_t(r.pos)]});
    s.step();
    // pos stays on the deleted row, so requireCurrent() raises RecordDeleted until a move.
    r.st.deleted[size_t(r.pos)] = 1;
    --r.live;
}

void Recordset::requery()
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    // A pending Table recordset loads for the first time; any other reloads, which drops rows
    // added here, edits and deleted marks.
    if (impl_->pending)
        impl_->loadIfPending();
    else
        impl_->load();
}

RecordsetType Recordset::type() const { return me(impl_).type; }

}  // namespace db
