// Recordsets: rows read at open (no read lock is held between calls), edited through the
// rowid of their one table.
#include "platform/db/db_internal.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace db {

using namespace detail;

// ---- opening ---------------------------------------------------------------------------------

Recordset Database::openRecordset(const QString& source, RecordsetType type, const QVariantList& params)
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    Conn& c = *impl_->conn;
    auto rs = std::make_shared<Recordset::Impl>();
    rs->dbi = impl_;
    rs->type = type;
    QString src = source.trimmed();
    static const QRegularExpression selectWord(QStringLiteral("^(select|transform)\\s"), QRegularExpression::CaseInsensitiveOption);
    const bool statement = selectWord.match(src).hasMatch() || src.startsWith(u'(');
    if (!statement) {
        if (src.startsWith(u'[') && src.endsWith(u']')) src = src.mid(1, src.size() - 2);
        rs->table = c.tableInfo(src);
        if (!rs->table) raise(err::TableNotFound, src);
        rs->sql = QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(quoteIdent(rs->table->name));
        rs->hasRowid = true;
    } else {
        const Translated tr = translate(src, params);
        if (tr.kind != StmtKind::Select) raise(NotSupported);
        if (rs->type == RecordsetType::Table) rs->type = RecordsetType::Dynaset;
        rs->params = tr.params;
        if (tr.single) rs->table = c.tableInfo(tr.table);
        if (rs->table) {
            const QString qual = tr.alias.isEmpty() ? quoteIdent(rs->table->name) : quoteIdent(tr.alias);
            rs->alias = tr.alias;
            rs->sql = QStringLiteral("SELECT %1.rowid,%2").arg(qual, tr.afterSelect);
            rs->hasRowid = true;
        } else {
            rs->sql = tr.sql;
        }
    }
    rs->load();
    auto& list = impl_->rss;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    list.push_back(rs);
    Recordset r;
    r.impl_ = rs;
    return r;
}

void Recordset::Impl::load()
{
    Conn& c = *dbi->conn;
    Conn::Stmt s = c.prepare(sql);
    s.bind(params);
    const int off = hasRowid ? 1 : 0;
    if (cols.empty()) {
        ncols = sqlite3_column_count(s.st) - off;
        bool allMapped = true;
        for (int i = 0; i < ncols; ++i) {
            Col col;
            col.name = QString::fromUtf8(sqlite3_column_name(s.st, i + off));
            const char* decl = sqlite3_column_decltype(s.st, i + off);
            const char* tab = sqlite3_column_table_name(s.st, i + off);
            const char* origin = sqlite3_column_origin_name(s.st, i + off);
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
            if (!colByLower.contains(lower)) colByLower.insert(lower, i);
            if (tab) {
                const QString q = QString::fromUtf8(tab).toLower() + u'.' + lower;
                if (!colByLower.contains(q)) colByLower.insert(q, i);
            }
            cols.push_back(col);
        }
        updatable = hasRowid && table && allMapped && ncols > 0 && !dbi->readOnly && type != RecordsetType::Snapshot;
    }
    cells.clear();
    arena.clear();
    written.clear();
    rowids.clear();
    while (s.step()) {
        if (hasRowid) rowids.push_back(sqlite3_column_int64(s.st, 0));
        else rowids.push_back(0);
        for (int i = 0; i < ncols; ++i) {
            sqlite3_value* v = sqlite3_column_value(s.st, i + off);
            const int ct = sqlite3_value_type(v);
            const Col& col = cols[size_t(i)];
            Cell cell;
            auto bytes = [&](Cell::Kind k) {
                const char* p = reinterpret_cast<const char*>(ct == SQLITE_BLOB ? sqlite3_value_blob(v) : sqlite3_value_text(v));
                const int n = sqlite3_value_bytes(v);
                cell.kind = k;
                cell.t.off = quint32(arena.size());
                cell.t.len = quint32(n);
                arena.append(p, size_t(n));
            };
            if (ct == SQLITE_NULL) {
            } else if (ct == SQLITE_BLOB) {
                bytes(Cell::Blob);
            } else if (!col.typed) {
                if (ct == SQLITE_INTEGER) cell.kind = Cell::Int, cell.i = sqlite3_value_int64(v);
                else if (ct == SQLITE_FLOAT) cell.kind = Cell::Real, cell.d = sqlite3_value_double(v);
                else bytes(Cell::DateText);  // ISO dates of expressions read back as dates; other text as text
            } else if (col.type == FieldType::Text || col.type == FieldType::Memo || ct == SQLITE_TEXT) {
                bytes(col.type == FieldType::Date ? Cell::DateText : Cell::Text);
            } else if (col.type == FieldType::YesNo) {
                cell.kind = Cell::Bool, cell.i = sqlite3_value_double(v) != 0;
            } else if (ct == SQLITE_INTEGER && (col.type == FieldType::SmallInt || col.type == FieldType::Integer || col.type == FieldType::Counter)) {
                cell.kind = Cell::Int, cell.i = sqlite3_value_int64(v);
            } else {
                cell.kind = Cell::Real, cell.d = sqlite3_value_double(v);
            }
            cells.push_back(cell);
        }
    }
    deleted.assign(rowids.size(), 0);
    live = rows();
    pos = 0;
    mode = Mode::None;
    noMatch = false;
    posOfRowid.clear();
    posIndexBuilt = false;
}

QVariant Recordset::Impl::value(size_t at) const
{
    const Cell& c = cells[at];
    switch (c.kind) {
    case Cell::Null: return QVariant();
    case Cell::Int:
        if (c.i >= std::numeric_limits<int>::min() && c.i <= std::numeric_limits<int>::max()) return int(c.i);
        return qlonglong(c.i);
    case Cell::Real: return c.d;
    case Cell::Bool: return c.i != 0;
    case Cell::Text: return QString::fromUtf8(arena.data() + c.t.off, qsizetype(c.t.len));
    case Cell::DateText: {
        const QVariant v = dateFromBytes(arena.data() + c.t.off, int(c.t.len));
        return v;
    }
    case Cell::Blob: return QByteArray(arena.data() + c.t.off, qsizetype(c.t.len));
    case Cell::Var: return written[size_t(c.i)];
    }
    return QVariant();
}

void Recordset::Impl::storeRow(size_t first, const std::vector<QVariant>& row)
{
    for (size_t i = 0; i < row.size(); ++i) {
        Cell c;
        c.kind = Cell::Var;
        c.i = qint64(written.size());
        written.push_back(row[i]);
        cells[first + i] = c;
    }
}

void Recordset::Impl::closeNow()
{
    open = false;
    mode = Mode::None;
    cells.clear();
    cells.shrink_to_fit();
    arena.clear();
    arena.shrink_to_fit();
    written.clear();
    rowids.clear();
    deleted.clear();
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
    auto it = colByLower.find(name.toLower());
    if (it == colByLower.end()) {
        const int dot = int(name.lastIndexOf(u'.'));
        if (dot >= 0) it = colByLower.find(name.mid(dot + 1).toLower());
        if (it == colByLower.end()) {
            QString bare = name.trimmed();
            if (bare.startsWith(u'[') && bare.endsWith(u']')) return column(bare.mid(1, bare.size() - 2));
            raise(err::ItemNotFound);
        }
    }
    return *it;
}

void Recordset::Impl::requireCurrent() const
{
    if (live == 0 || pos < 0 || pos >= rows()) raise(err::NoCurrentRecord);
    if (deleted[size_t(pos)]) raise(RecordDeleted);
}

void Recordset::Impl::requireUpdatable() const
{
    if (!updatable) raise(ReadOnly);
}

void Recordset::Impl::seekFrom(int start, int step)
{
    int p = start;
    while (p >= 0 && p < rows() && deleted[size_t(p)]) p += step;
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
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull()) return false;
    if (a.typeId() == QMetaType::Bool || isNumeric(a)) {
        const double x = a.typeId() == QMetaType::Bool ? (a.toBool() ? -1 : 0) : a.toDouble();
        bool ok = true;
        double y = b.typeId() == QMetaType::Bool ? (b.toBool() ? -1 : 0) : b.toDouble(&ok);
        if (b.typeId() == QMetaType::QString) y = b.toString().trimmed().toDouble(&ok);
        if (!ok) raise(err::TypeMismatch);
        *out = x < y ? -1 : (x > y ? 1 : 0);
        return true;
    }
    const bool aDate = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
    bool okA = false, okB = false;
    if (aDate || b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime) {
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

bool Recordset::Impl::find(const QString& criterion, const QVariantList& params, int start, int step)
{
    check();
    mode = Mode::None;
    for (const QVariant& p : params)  // compared here when the recordset is not over one table
        if (p.typeId() == QMetaType::QString) requireValidText(p.toString());
    std::vector<Tok> t = tokenize(criterion);
    for (size_t i = 0; i < t.size(); ++i) {
        Tok& x = t[i];
        const bool qualified = i > 0 && t[i - 1].text == QLatin1String(".");
        if (x.kind == TokKind::Ident && !qualified && isWord(x, "TRUE")) x = {TokKind::Num, QStringLiteral("-1"), QStringLiteral("-1")};
        else if (x.kind == TokKind::Ident && !qualified && isWord(x, "FALSE")) x = {TokKind::Num, QStringLiteral("0"), QStringLiteral("0")};
        else if (x.kind == TokKind::Punct && x.text == QLatin1String("&")) x.text = QStringLiteral("||");
    }
    int found = -1;
    auto consider = [&](int p) {
        if (p < 0 || p >= rows() || deleted[size_t(p)]) return;
        if (step > 0 ? p < start : p > start) return;
        if (found < 0 || (step > 0 ? p < found : p > found)) found = p;
    };
    if (hasRowid && table) {
        // Through SQL, so that a key criterion uses the table's index.
        if (!posIndexBuilt) {
            posOfRowid.reserve(rows());
            for (int i = 0; i < rows(); ++i) posOfRowid.insert(rowids[size_t(i)], i);
            posIndexBuilt = true;
        }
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
        if (i < sg.size() && sg[i].text == QLatin1String("-")) neg = true, ++i;
        QVariant value;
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
            if (deleted[size_t(p)] || (step > 0 ? p < start : p > start)) continue;
            const QVariant a = this->value(size_t(p) * size_t(ncols) + size_t(col));
            bool match = false;
            if (op == QLatin1String("LIKE")) {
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

template <class P>
static auto& me(const P& p)
{
    if (!p) raise(err::ObjectClosed);
    p->check();
    return *p;
}

bool Recordset::isOpen() const { return impl_ && impl_->open && impl_->dbi && impl_->dbi->open; }

void Recordset::close()
{
    if (impl_) impl_->closeNow();
}

bool Recordset::eof() const
{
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
    return r.cols[size_t(index)].name;
}

QVariant Recordset::field(const QString& name) const
{
    const Impl& r = me(impl_);
    return field(r.column(name));
}

QVariant Recordset::field(int index) const
{
    const Impl& r = me(impl_);
    if (index < 0 || index >= r.ncols) raise(err::ItemNotFound);
    if (r.mode != Impl::Mode::None) {
        if (r.mode == Impl::Mode::AddNew && r.reservedId == 0 && r.cols[size_t(index)].tableCol == r.table->counterCol)
            r.reserveCounter();
        return r.buffer[size_t(index)];
    }
    r.requireCurrent();
    return r.value(size_t(r.pos) * size_t(r.ncols) + size_t(index));
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = field(name);
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

bool Recordset::findFirst(const QString& criterion, const QVariantList& params)
{
    return me(impl_).find(criterion, params, 0, 1);
}

bool Recordset::findNext(const QString& criterion, const QVariantList& params)
{
    Impl& r = me(impl_);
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
        const FieldDef& f = r.table->cols[size_t(r.cols[size_t(i)].tableCol)].def;
        r.buffer[size_t(i)] = f.type == FieldType::YesNo && f.defaultValue.isNull() ? QVariant(false) : f.defaultValue;
    }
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
        if (cols[size_t(i)].tableCol == table->counterCol) buffer[size_t(i)] = int(reservedId);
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

void Recordset::setField(int index, const QVariant& value)
{
    Impl& r = me(impl_);
    if (index < 0 || index >= r.ncols) raise(err::ItemNotFound);
    if (r.mode == Impl::Mode::None) raise(UpdateWithoutEdit);
    const int tc = r.cols[size_t(index)].tableCol;
    FieldDef f = r.table->cols[size_t(tc)].def;
    if (f.type == FieldType::Counter) {
        if (r.mode == Impl::Mode::Edit) raise(FieldNotUpdatable, f.name);
        f.type = FieldType::Integer;  // a key copied with its row
    }
    r.buffer[size_t(index)] = convertForField(f, value);
    r.dirty[size_t(index)] = 1;
}

static QVariant storageOf(const FieldDef& f, const QVariant& v)
{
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
    QByteArray key(1, r.mode == Impl::Mode::AddNew ? 'a' : 'e');
    QVariantList values;
    int counterPos = -1;
    for (int i = 0; i < r.ncols; ++i) {
        const int tc = r.cols[size_t(i)].tableCol;
        if (tc == r.table->counterCol) counterPos = i;
        const bool take = r.mode == Impl::Mode::AddNew ? (r.dirty[size_t(i)] || !r.buffer[size_t(i)].isNull()) : r.dirty[size_t(i)] != 0;
        if (!take) continue;
        key += char(i);
        values << storageOf(r.table->cols[size_t(tc)].def, r.buffer[size_t(i)]);
    }
    QString& sql = r.writeSql[key];
    if (sql.isEmpty()) {
        QStringList names, marks;
        for (int k = 1; k < key.size(); ++k) {
            names << quoteIdent(r.table->cols[size_t(r.cols[size_t(key[k])].tableCol)].def.name);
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
        const qint64 rowid = sqlite3_last_insert_rowid(c.db);
        if (counterPos >= 0 && r.buffer[size_t(counterPos)].isNull()) r.buffer[size_t(counterPos)] = int(rowid);
        const bool atEnd = r.pos >= r.rows();
        r.cells.resize(r.cells.size() + size_t(r.ncols));
        r.storeRow(r.cells.size() - size_t(r.ncols), r.buffer);
        r.rowids.push_back(rowid);
        r.deleted.push_back(0);
        ++r.live;
        if (r.posIndexBuilt) r.posOfRowid.insert(rowid, r.rows() - 1);
        if (atEnd) r.pos = r.rows();
    } else if (key.size() > 1) {
        values << r.rowids[size_t(r.pos)];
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
    s.bind({r.rowids[size_t(r.pos)]});
    s.step();
    r.deleted[size_t(r.pos)] = 1;
    --r.live;
}

void Recordset::requery() { me(impl_).load(); }

RecordsetType Recordset::type() const { return me(impl_).type; }

}  // namespace db
