// Internals shared by the files of the database layer. Not for use outside platform/db.
#pragma once

#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace db::detail {

// ---- errors ------------------------------------------------------------------------------
QString describe(int number, const QString& arg = QString());
[[noreturn]] void raise(int number, const QString& arg = QString());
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
constexpr int DiskFull = 3026;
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

// Case-insensitive comparison, accented letters folded as the engine's general sort order:
// letters first compare without accent and case, then accents decide; case never does.
int textCompare(const QString& a, const QString& b);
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

    ~Conn();
    // A statement ready to bind: from the cache when it is free. Reset (or finalized) when the
    // Stmt goes, so no read lock outlives its use.
    struct Stmt;
    Stmt prepare(const QString& sql, bool cacheIt = true);
    void exec(const QString& sql);              // no result, raises on error
    std::shared_ptr<TableInfo> tableInfo(const QString& name);  // nullptr when missing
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
// A connection of its own (maintenance); not shared.
sqlite3* openPrivate(const QString& path, bool readOnly);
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
    struct Col {
        QString name;
        FieldType type = FieldType::Text;
        bool typed = false;
        int tableCol = -1;
    };
    enum class Mode { None, AddNew, Edit };

    std::shared_ptr<Database::Impl> dbi;
    bool open = true;
    RecordsetType type = RecordsetType::Dynaset;
    QString sql;  // translated, first column the rowid when updatable
    QVariantList params;
    bool hasRowid = false;
    bool updatable = false;
    std::shared_ptr<detail::TableInfo> table;
    QString alias;  // the table's name in the statement
    std::vector<Col> cols;
    QHash<QString, int> colByLower;
    int ncols = 0;
    // Rows as read, rows * ncols cells: kept in SQLite's own form and turned into a QVariant only
    // when a field is read; rows written through the recordset hold their values.
    struct Cell {
        enum Kind : quint8 { Null, Int, Real, Bool, Text, DateText, Blob, Var } kind = Null;
        union {
            qint64 i;
            double d;
            struct {
                quint32 off, len;
            } t;
        };
        Cell() : i(0) {}
    };
    std::vector<Cell> cells;
    std::string arena;
    std::vector<QVariant> written;
    QVariant value(size_t cell) const;
    void storeRow(size_t firstCell, const std::vector<QVariant>& row);
    std::vector<qint64> rowids;
    std::vector<char> deleted;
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

    int rows() const { return static_cast<int>(rowids.size()); }
    void check() const;
    void load();
    void closeNow();
    int column(const QString& name) const;  // 3265 when unknown
    void requireCurrent() const;
    void requireUpdatable() const;
    void seekFrom(int start, int step);
    void reserveCounter() const;
    bool find(const QString& criterion, const QVariantList& params, int start, int step);
};

}  // namespace db
