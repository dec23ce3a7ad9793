// Internals shared by the files of the database layer. Not for use outside platform/db.
#pragma once

#include "platform/db/collation.h"
#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace db::detail {

// ---- errors ------------------------------------------------------------------------------
QString describe(int number, const QString& arg = QString());
[[noreturn]] void raise(int number, const QString& arg = QString());
// True when the failure is the system refusing a write (err::AccessDenied).
bool refusedBySystem(sqlite3* db, int rc);
// Maps an SQLite failure onto the engine's error numbers.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& subject = QString());

// More engine numbers used inside the layer.
using err::Damaged;
using err::DatabaseExists;
using err::FieldTwice;
using err::Locked;
using err::NullInRequired;
using err::ReadOnly;
using err::RecordDeleted;
using err::SyntaxError;
using err::TableExists;
using err::UpdateWithoutEdit;
constexpr int FieldNotUpdatable = 3164;
constexpr int FieldDefSyntax = 3292;
constexpr int NotSupported = 3251;
constexpr int SelectInExecute = 3065;
constexpr int DiskIo = 3043;
using err::DiskFull;
constexpr int Generic = 3000;
using err::DataConversion;

// ---- values --------------------------------------------------------------------------------
// A day/month/year (or ISO) text as ISO "yyyy-MM-dd[ hh:mm:ss]". February 29th is accepted in
// every year divisible by 4, as the programs' own date check does.
bool parseDateText(const QString& text, QString* iso);
// ISO text as read back: QDate, QDateTime when a time is present, or "dd/MM/yyyy" text for the
// days QDate cannot hold (29/02/1900).
QVariant readIsoDate(const QString& iso);
QString isoOf(const QVariant& v, bool* ok);

FieldType typeFromDecl(const QString& decl, int* size, bool* zeroLength);
QString columnSql(const FieldDef& f, bool primaryKey, bool unique);
QString quoteIdent(const QString& name);
QString sqlLiteral(const QVariant& v);  // for DEFAULT clauses only (our own values)
QVariant parseDefault(const QString& literal, FieldType type);

// False when the text holds a NUL or a surrogate that is not half of a pair: SQLite would cut
// the one and UTF-8 would turn the other into '?', the engine's one-character wildcard.
bool validText(QStringView s);
// Raises DataConversion when !validText(s).
void requireValidText(QStringView s);
// Characters as a TEXT(n) column counts them (code points; a surrogate pair is one), as SQLite's
// length() does in the column's check. The text is valid.
qsizetype textLength(QStringView s);

// Converts a value written into a field as the engine did; throws Overflow, FieldTooSmall,
// TypeMismatch, DataConversion. Returns the value in its read form.
QVariant convertForField(const FieldDef& f, const QVariant& v);
// Binds a read-form or outside value as a typed parameter; text is checked by validText().
void bindValue(sqlite3_stmt* st, int index, const QVariant& v);
// A stored date (ISO text bytes) in its read form; other text comes back as text.
QVariant dateFromBytes(const char* p, int n);
// The Julian day of "yyyy-MM-dd" bytes naming a day QDate can hold; false for anything else.
bool isoDayNumber(const char* p, int n, qint64* julianDay);

bool likeMatch(const QString& pattern, const QString& value);
void registerFunctions(sqlite3* db);

// ---- statements ----------------------------------------------------------------------------
enum class TokKind { Space, Ident, QIdent, Str, Num, Date, Param, Punct };
struct Tok {
    TokKind kind;
    QString text;  // source text
    QString val;   // identifier name, string value, ISO date
};
std::vector<Tok> tokenize(const QString& sql);
QString render(const std::vector<Tok>& toks, int from = 0, int to = -1);
bool isWord(const Tok& t, const char* upperWord);

enum class StmtKind { Select, Insert, Update, Delete, CreateTable, AlterTable, Other };
struct Translated {
    StmtKind kind = StmtKind::Other;
    QString sql;
    QVariantList params;
    bool external = false;    // INSERT INTO t IN <path>
    QString externalPath;
    QString externalTable;
    bool selectStar = false;  // external insert of "select * from <one table>"
    QString selectStarTable;
    QString selectStarRest;   // what follows that table's name
    // A SELECT over one table without grouping: its rows can be edited through a recordset.
    bool single = false;
    QString table, alias, afterSelect;  // afterSelect: the statement after its SELECT keyword
};
Translated translate(const QString& engineSql, const QVariantList& params);

// ---- connections ---------------------------------------------------------------------------
// A growable array of plain values whose new room is left unset: the rows are written into it
// right away (std::vector::resize would clear each row first).
template <class T>
class PodArray {
public:
    PodArray() = default;
    PodArray(PodArray&& o) noexcept : p_(std::move(o.p_)), n_(std::exchange(o.n_, 0)), cap_(std::exchange(o.cap_, 0)) {}
    PodArray& operator=(PodArray&& o) noexcept
    {
        p_ = std::move(o.p_);
        n_ = std::exchange(o.n_, 0);
        cap_ = std::exchange(o.cap_, 0);
        return *this;
    }
    size_t size() const { return n_; }
    size_t capacity() const { return cap_; }
    bool empty() const { return n_ == 0; }
    T* data() { return p_.get(); }
    const T* data() const { return p_.get(); }
    T& operator[](size_t i) { return p_[i]; }
    const T& operator[](size_t i) const { return p_[i]; }
    void clear() { n_ = 0; }
    // Room for k more values at the end; returns where they go.
    T* extend(size_t k)
    {
        if (n_ + k > cap_) grow(n_ + k);
        T* at = p_.get() + n_;
        n_ += k;
        return at;
    }
    void push_back(const T& v) { *extend(1) = v; }
    void append(const T* src, size_t k)
    {
        if (k) std::memcpy(extend(k), src, k * sizeof(T));
    }
    void assign(size_t k, const T& v)
    {
        clear();
        std::fill_n(extend(k), k, v);
    }
    PodArray copy() const  // of its size
    {
        PodArray out;
        out.append(data(), n_);
        return out;
    }

private:
    void grow(size_t need)
    {
        const size_t c = std::max({need, cap_ * 2, size_t(64)});
        std::unique_ptr<T[]> q(new T[c]);
        if (n_) std::memcpy(q.get(), p_.get(), n_ * sizeof(T));
        p_ = std::move(q);
        cap_ = c;
    }
    std::unique_ptr<T[]> p_;
    size_t n_ = 0, cap_ = 0;
};

// The rows a recordset read: one 8-byte cell and one kind byte per field, row after row, the
// bytes of text in one arena (turned into a QString only when a field is read).
struct RowStore;
// Row buffers of closed recordsets, kept for the program's whole run (a database closed and
// opened again keeps them), so that the next ones write into memory already mapped: a fresh
// buffer of a large listing costs a page fault every few rows.
void keepRows(RowStore&& rows);
RowStore takeRows();  // the largest kept buffer, or an empty one

struct RowStore {
    union Cell {
        qint64 i;  // Int, Bool, the Julian day of a Date, the index of a Var
        double d;
        struct {
            quint32 off, len;
        } t;
    };
    enum Kind : quint8 { Null, Int, Real, Bool, Date, Text, DateText, Blob, Var };
    PodArray<Cell> cells;
    PodArray<quint8> kinds;
    PodArray<char> arena;
    PodArray<qint64> rowids;
    PodArray<char> deleted;

    void clear();
    size_t capacityBytes() const;
    size_t usedBytes() const;
    RowStore copy() const;  // of its size
};

// What the result columns of one statement are: names, types, the table column each comes
// from, and the name lookups. Described once per statement text while the schema stays the same.
struct ColumnSet {
    struct Col {
        QString name;
        FieldType type = FieldType::Text;
        bool typed = false;
        int tableCol = -1;
    };
    // How load() keeps a column's values, from its declared type.
    enum class Read : quint8 { Untyped, Text, Date, YesNo, Integer, Real };
    // byLower's ASCII keys in an open-addressed table, so that a field read by name needs
    // neither a lower-case copy of the name nor an allocation.
    struct NameKey {
        QByteArray key;
        int index;
        quint32 hash;
    };
    std::vector<Col> cols;
    std::vector<Read> reads;
    QHash<QString, int> byLower;  // names and "table.name", lower case; the first of a name wins
    std::vector<NameKey> nameKeys;
    std::vector<int> nameSlots;  // index into nameKeys, -1 when free
    bool allMapped = true;       // every column is a column of the recordset's table
};

struct ColumnInfo {
    FieldDef def;
    bool pk = false;
};
struct TableInfo {
    QString name;
    std::vector<ColumnInfo> cols;
    QHash<QString, int> byLower;
    int counterCol = -1;
    int find(const QString& name) const { return byLower.value(name.toLower(), -1); }
};

// One SQLite connection per database file, shared by every handle on that file in this
// process, so that two handles never lock each other out.
struct Conn {
    sqlite3* db = nullptr;
    QString path;
    quint64 device = 0, inode = 0;  // the file this connection opened
    bool attached = false;  // the other file of an INSERT ... IN, kept during a transaction
    QString attachedName, attachedPath;
    QHash<QString, sqlite3_stmt*> cache;
    QHash<sqlite3_stmt*, bool> busy;
    // Statements in the engine's dialect as translated, and table descriptions as read while
    // the schema stays the same (its version is checked before a description is reused).
    QHash<QString, Translated> translations;
    QHash<QString, std::shared_ptr<TableInfo>> tables;
    // For a statement over one table with a counter: the result column holding the counter
    // (the row's rowid), or -1. Cleared with `tables`, as are the statements' column sets.
    QHash<QString, int> counterColumns;
    QHash<QString, std::shared_ptr<const ColumnSet>> columnSets;
    int tablesSchema = -1;

    ~Conn();
    // A statement ready to bind: from the cache when it is free. Reset (or finalized) when the
    // Stmt goes, so no read lock outlives its use.
    struct Stmt;
    Stmt prepare(const QString& sql, bool cacheIt = true);
    void exec(const QString& sql);              // no result, raises on error
    // Forgets the descriptions above when the schema changed since they were read.
    void checkSchema();
    // Several reads in one read transaction, so the file is locked and checked once for them
    // (each statement on its own would take and release the lock); none within a transaction.
    struct ReadScope {
        explicit ReadScope(Conn& c);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;
        Conn& conn;
        bool began = false;
    };
    // nullptr when missing; `schemaChecked` when checkSchema() has just run.
    std::shared_ptr<TableInfo> tableInfo(const QString& name, bool schemaChecked = false);
    std::shared_ptr<TableInfo> readTableInfo(const QString& name);  // tableInfo() without the cache
    // translate() through the cache (statements whose text does not depend on their values).
    Translated translated(const QString& engineSql, const QVariantList& params);
    void attach(const QString& name, const QString& canonicalPath);
    void detachExternal();
};
struct Conn::Stmt {
    Conn* conn = nullptr;
    sqlite3_stmt* st = nullptr;
    bool cached = false;
    Stmt() = default;
    Stmt(Conn* c, sqlite3_stmt* s, bool k) : conn(c), st(s), cached(k) {}
    Stmt(Stmt&& o) noexcept : conn(o.conn), st(o.st), cached(o.cached) { o.st = nullptr; }
    Stmt& operator=(Stmt&&) = delete;
    Stmt(const Stmt&) = delete;
    ~Stmt();
    void bind(const QVariantList& params);  // 3061 when too few
    bool step();                            // true on a row; raises on error
};

// Opens (or shares) the connection of an existing database file. Raises FileNotFound,
// NotADatabase.
std::shared_ptr<Conn> acquireConn(const QString& path);
// True while some handle of this process has the file open.
bool connectionOpen(const QString& path);
std::shared_ptr<Conn> liveConn(const QString& canonicalPath);
// A connection of its own (maintenance); not shared. `vfs` names the VFS to read the file through
// (pages_read.h), the default one when null.
sqlite3* openPrivate(const QString& path, bool readOnly, const char* vfs = nullptr);
// Resolves a file name without regard to case when the exact name does not exist.
QString resolvePath(const QString& path);
bool looksLikeDatabase(const QString& path);

}  // namespace db::detail

namespace db {

struct Workspace::Impl {
    QString user;
    bool open = true;
    int depth = 0;
    std::vector<std::weak_ptr<Database::Impl>> dbs;
    std::vector<std::shared_ptr<detail::Conn>> txConns;

    void join(const std::shared_ptr<detail::Conn>& c);  // a connection enters the transaction
    void release(const std::shared_ptr<detail::Conn>& c, bool rollback);
    bool connInUse(const detail::Conn* c, const Database::Impl* except) const;
    void endAll(bool commit);
};

struct Database::Impl {
    std::shared_ptr<Workspace::Impl> ws;
    std::shared_ptr<detail::Conn> conn;
    QString path;
    bool readOnly = false;
    bool open = true;
    std::vector<std::weak_ptr<Recordset::Impl>> rss;

    ~Impl();
    void check() const;
    void close();
};

struct Recordset::Impl {
    using Col = detail::ColumnSet::Col;
    using Read = detail::ColumnSet::Read;
    enum class Mode { None, AddNew, Edit };
    using Cell = detail::RowStore::Cell;
    using Kind = detail::RowStore::Kind;

    std::shared_ptr<Database::Impl> dbi;
    bool open = true;
    RecordsetType type = RecordsetType::Dynaset;
    QString sql;  // translated
    QVariantList params;
    bool hasRowid = false;   // the rows' rowids are known, from one of these two:
    bool rowidFirst = false; // the statement's first column, hidden, is the rowid
    int counterColumn = -1;  // the result column of the table's counter, which is its rowid
    bool updatable = false;
    std::shared_ptr<detail::TableInfo> table;
    QString alias;  // the table's name in the statement
    std::shared_ptr<const detail::ColumnSet> columns;  // null until the first load
    int ncols = 0;
    // Rows as read, rows * ncols cells: kept in SQLite's own form and turned into a QVariant only
    // when a field is read; rows written through the recordset hold their values.
    detail::RowStore st;
    std::vector<QVariant> written;
    QVariant value(size_t cell) const;
    QString textAt(int index) const;  // Recordset::text() of a field of the current row
    void storeRow(size_t firstCell, const std::vector<QVariant>& row);
    int live = 0;  // rows not deleted
    int pos = 0;   // -1 before the first, n after the last
    bool noMatch = false;
    Mode mode = Mode::None;
    mutable std::vector<QVariant> buffer;
    std::vector<char> dirty;
    mutable qint64 reservedId = 0;  // the new counter value, taken when first read
    QHash<QByteArray, QString> writeSql;
    QHash<qint64, int> posOfRowid;
    bool posIndexBuilt = false;

    ~Impl();
    int rows() const { return static_cast<int>(st.rowids.size()); }
    // The current row can be read as stored (open, no AddNew/Edit, on a live row). Closing a
    // database closes its recordsets, so `open` covers the database too.
    bool readable() const
    {
        return open && mode == Mode::None && size_t(pos) < st.deleted.size() && !st.deleted[size_t(pos)];
    }
    void check() const;
    void load();
    // A table-type recordset reads the table at its first use, as the engine's table
    // recordsets showed the table as it stands: the start-up opens several only to prove that
    // their table exists.
    bool pending = false;
    void loadIfPending()
    {
        if (!pending) return;
        const detail::Conn::ReadScope reading(*dbi->conn);
        load();
        pending = false;
    }
    std::shared_ptr<detail::ColumnSet> describeColumns(sqlite3_stmt* s, int off) const;
    // Takes `plain` as the statement, the rowid read from the table's counter column, when
    // `plain` selects that column; false otherwise.
    bool takeRowidFromCounter(detail::Conn& c, const QString& plain);
    void closeNow();
    void releaseRows();
    int column(const QString& name) const;  // 3265 when unknown
    // The index byLower gives an ASCII name, without regard to case; -1 when not there (or not
    // ASCII), and column() then decides. n < 0 for a C string.
    template <class Ch>
    int quickColumn(const Ch* name, qsizetype n) const;
    struct NameMemo {
        const void* name = nullptr;
        int key = 0;
    };
    mutable std::array<NameMemo, 8> nameMemo;  // by the address of the name (8: the hash's top 3 bits)
    void requireCurrent() const;
    void requireUpdatable() const;
    void seekFrom(int start, int step);
    void reserveCounter() const;
    bool find(const QString& criterion, const QVariantList& params, int start, int step);
};

}  // namespace db
