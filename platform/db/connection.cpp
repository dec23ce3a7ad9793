// Connections to database files: one per file in the process, shared by every handle.
#include "platform/db/connection_settings.h"
#include "platform/db/db_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <mutex>

#include <sys/stat.h>

namespace db::detail {

namespace {
// registryMutex guards the registry map; each function below that reads or changes the map holds
// it for the whole lookup.
std::mutex registryMutex;
// Maps a canonical file path to a weak pointer, so the registry never keeps a connection alive by
// itself: a connection lives only while some handle holds its shared_ptr.
std::map<QString, std::weak_ptr<Conn>>& registry()
{
    static std::map<QString, std::weak_ptr<Conn>> r;
    return r;
}
}  // namespace

// When the path does not exist as written but its folder does, the first file in that folder whose
// name matches ignoring case is returned with the folder's spelling; for example, "data/Stock.db"
// becomes "data/stock.db" when only the latter is on disk. Otherwise the path comes back
// unchanged, including an empty one.
QString resolvePath(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const QFileInfo fi(path);
    const QDir dir = fi.absoluteDir();
    if (!dir.exists()) return path;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names)
        if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return path;
}

// Compares the first 16 bytes with the SQLite header string. A file that cannot be opened, or is
// shorter than 16 bytes, counts as not a database.
bool looksLikeDatabase(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(16);
    return head == QByteArray("SQLite format 3\0", 16);
}

sqlite3* openPrivate(const QString& path, bool readOnly, const char* vfs)
{
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | kConnectionFlags;
    // The flags carry no SQLITE_OPEN_CREATE, so a missing file fails here instead of being
    // created.
    const int rc = sqlite3_open_v2(p.constData(), &db, flags, vfs);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails; its error code is then preferred
        // to rc. The refusal is judged before sqlite3_close releases that handle.
        const int code = db ? sqlite3_errcode(db) : rc;
        const bool refused = refusedBySystem(db, code);
        sqlite3_close(db);
        // Masking with 0xff reduces an extended result code to its primary code, such as
        // SQLITE_NOTADB.
        if ((code & 0xff) == SQLITE_NOTADB) raise(err::NotADatabase, path);
        if (refused) raise(err::AccessDenied, path);
        raise(err::FileNotFound, path);
    }
    sqlite3_extended_result_codes(db, 1);
    // With the busy timeout, a lock held by another connection is retried for up to 1000 ms before
    // SQLITE_BUSY is returned.
    sqlite3_busy_timeout(db, 1000);
    registerFunctions(db);
    int src = applyConnectionSettings(db, readOnly);
    // Opening reads nothing from the file, so counting sqlite_master makes a damaged, locked or
    // foreign file fail here rather than at the first real query.
    if (src == SQLITE_OK) src = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (src != SQLITE_OK) {
        const int code = sqlite3_errcode(db) & 0xff;
        // A journal left by a stop that cannot be rolled back in a folder the process may not write.
        const bool refused = refusedBySystem(db, src);
        sqlite3_close(db);
        if (code == SQLITE_NOTADB) raise(err::NotADatabase, path);
        if (refused) raise(err::AccessDenied, path);
        // Busy and locked files raise Locked without the path; any other failure at this stage is
        // reported as Damaged.
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) raise(Locked);
        raise(Damaged, path);
    }
    return db;
}

// Returns the one connection of the process for a file. Any spelling of the same file, including
// case variants found by resolvePath, maps to one registry key through its canonical path. Missing
// files, folders and non-SQLite files are refused before the lock is taken.
std::shared_ptr<Conn> acquireConn(const QString& path)
{
    const QString p = resolvePath(path);
    const QFileInfo fi(p);
    if (p.isEmpty() || !fi.exists() || fi.isDir()) raise(err::FileNotFound, path);
    if (!looksLikeDatabase(p)) raise(err::NotADatabase, path);
    const QString key = fi.canonicalFilePath();
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& reg = registry();
    // Expired entries are swept on each call, so the map does not keep growing with files that are
    // no longer open.
    for (auto it = reg.begin(); it != reg.end();) it = it->second.expired() ? reg.erase(it) : std::next(it);
    struct stat st {};
    // When stat fails, known is false and an existing entry is never reused: a fresh connection
    // takes its place.
    const bool known = ::stat(QFile::encodeName(key).constData(), &st) == 0;
    // A file replaced under the same name (import, restore, repair) gets a connection of its own.
    if (auto c = reg[key].lock(); c && known && c->device == quint64(st.st_dev) && c->inode == quint64(st.st_ino)) return c;
    auto c = std::make_shared<Conn>();
    // The connection is always opened read-write. Database::execute enforces a handle's read-only
    // flag one statement at a time. If openPrivate throws, lock_guard still releases the mutex.
    c->db = openPrivate(key, false);
    c->path = key;
    if (known) {
        c->device = quint64(st.st_dev);
        c->inode = quint64(st.st_ino);
    }
    // A replaced file's older connection stays alive for the handles that still hold it, but
    // lookups no longer find it.
    reg[key] = c;
    return c;
}

bool connectionOpen(const QString& path)
{
    // A path that does not exist canonicalizes to an empty string, and no entry has that key.
    const QString key = QFileInfo(path).canonicalFilePath();
    std::lock_guard<std::mutex> lock(registryMutex);
    const auto it = registry().find(key);
    return it != registry().end() && !it->second.expired();
}

// The argument must already be canonical, because no resolving happens here. The result is null
// for an unknown or expired entry.
std::shared_ptr<Conn> liveConn(const QString& canonicalPath)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    const auto it = registry().find(canonicalPath);
    return it == registry().end() ? nullptr : it->second.lock();
}

Conn::~Conn()
{
    // Cached statements are finalized first; sqlite3_close_v2 still defers the real close while an
    // uncached statement is alive.
    for (sqlite3_stmt* st : std::as_const(cache)) sqlite3_finalize(st);
    cache.clear();
    if (db) sqlite3_close_v2(db);
}

Conn::Stmt Conn::prepare(const QString& sql, bool cacheIt)
{
    auto it = cache.find(sql);
    // A cached statement is reused only when no live Stmt holds it. When it is busy, a fresh copy
    // is prepared, and because the SQL is already a cache key, that copy is finalized after use.
    if (it != cache.end() && !busy.value(*it)) {
        // Clearing bindings keeps the last caller's values out of this run.
        sqlite3_clear_bindings(*it);
        busy[*it] = true;
        return Stmt(this, *it, true);
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    // sqlite3_prepare_v2 compiles only the first statement; tail points at the rest of the text.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raiseSqlite(db, rc);
    }
    // A null statement with SQLITE_OK means the text held no statement, such as an empty or
    // whitespace-only string.
    if (!st) raise(SyntaxError, sql);
    // Any trailing text other than whitespace and semicolons is refused, so a second statement is
    // never silently dropped: "SELECT 1;\n" passes, while "SELECT 1; SELECT 2" raises SyntaxError.
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != ';' && *tail != '\n' && *tail != '\r' && *tail != '\t') {
            sqlite3_finalize(st);
            raise(SyntaxError, sql);
        }
    // The cache holds at most 64 statements; past that, statements are finalized when their Stmt
    // ends.
    if (cacheIt && it == cache.end() && cache.size() < 64) {
        cache.insert(sql, st);
        busy[st] = true;
        return Stmt(this, st, true);
    }
    return Stmt(this, st, false);
}

Conn::Stmt::~Stmt()
{
    // A null statement means there is nothing to release.
    if (!st) return;
    if (cached) {
        // Resetting lets the next user of the cached statement step it from the start; clearing
        // busy returns it to prepare's pool.
        sqlite3_reset(st);
        conn->busy[st] = false;
    } else {
        sqlite3_finalize(st);
    }
}

void Conn::Stmt::bind(const QVariantList& params)
{
    // Parameters bind by position from 1. Fewer values than placeholders raises an error; extra
    // values are ignored.
    const int n = sqlite3_bind_parameter_count(st);
    if (n > params.size()) raise(err::TooFewParameters);
    for (int i = 0; i < n; ++i) bindValue(st, i + 1, params[i]);
}

bool Conn::Stmt::step()
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The reset comes before the error is raised, so a cached statement is not left mid-run for
    // its next user.
    sqlite3_reset(st);
    raiseSqlite(conn->db, rc);
}

void Conn::exec(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    // Unlike prepare, sqlite3_exec runs every statement in the text, uses no cache and takes no
    // parameters.
    const int rc = sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
}

void Conn::attach(const QString& name, const QString& canonicalPath)
{
    // A connection holds at most one attachment. Asking again for the same name and path does
    // nothing, and a different attachment replaces the current one only outside a transaction.
    if (attached && attachedName == name && attachedPath == canonicalPath) return;
    if (attached) {
        if (!sqlite3_get_autocommit(db)) raise(Locked);  // still part of a pending transaction
        detachExternal();
    }
    // The schema name goes through quoteIdent and the path is bound as a parameter. The statement
    // is left out of the cache.
    Stmt a = prepare(QStringLiteral("ATTACH DATABASE ?1 AS ") + quoteIdent(name), false);
    a.bind({canonicalPath});
    a.step();
    attached = true;
    attachedName = name;
    attachedPath = canonicalPath;
}

void Conn::detachExternal()
{
    if (!attached) return;
    const QByteArray sql = (QStringLiteral("DETACH DATABASE ") + quoteIdent(attachedName)).toUtf8();
    // The DETACH result is ignored, and the attachment state is cleared in every case.
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    attached = false;
    attachedName.clear();
    attachedPath.clear();
}

void RowStore::clear()
{
    cells.clear();
    kinds.clear();
    arena.clear();
    rowids.clear();
    deleted.clear();
}

size_t RowStore::capacityBytes() const
{
    // Counts reserved memory. kinds, arena and deleted are counted one byte per element and rowids
    // at eight bytes each, so 1000 reserved rowids add 8000 bytes.
    return cells.capacity() * sizeof(Cell) + kinds.capacity() + arena.capacity() + rowids.capacity() * sizeof(qint64) +
           deleted.capacity();
}

size_t RowStore::usedBytes() const
{
    // This is the same sum as capacityBytes but over filled elements, so it never exceeds the
    // reserved figure.
    return cells.size() * sizeof(Cell) + kinds.size() + arena.size() + rowids.size() * sizeof(qint64) + deleted.size();
}

RowStore RowStore::copy() const
{
    RowStore out;
    out.cells = cells.copy();
    out.kinds = kinds.copy();
    out.arena = arena.copy();
    out.rowids = rowids.copy();
    out.deleted = deleted.copy();
    return out;
}

namespace {
// Never destroyed: a recordset held by a static object may close after them.
std::mutex& spareRowsLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}
std::vector<RowStore>& spareRows()
{
    static auto* kept = new std::vector<RowStore>;
    return *kept;
}
}  // namespace

void keepRows(RowStore&& rows)
{
    // Small buffers come back cheaply from malloc's free lists; a few large ones are kept.
    constexpr size_t kWorthKeeping = 64 * 1024, kMaxKept = 4, kMaxBytes = size_t(64) << 20;
    // The new store's capacity is measured before it is cleared; below 64 KiB it is simply dropped
    // when this function returns.
    size_t total = rows.capacityBytes();
    if (total < kWorthKeeping) return;
    rows.clear();
    const std::lock_guard<std::mutex> hold(spareRowsLock());
    std::vector<RowStore>& spareRows = detail::spareRows();
    for (const RowStore& r : spareRows) total += r.capacityBytes();
    spareRows.push_back(std::move(rows));
    // The smallest stores are evicted until at most 4 remain and their total is at most 64 MiB.
    // For example, four kept stores of 20 MiB plus a new 10 MiB store make 90 MiB in five entries.
    // The 10 MiB store goes first, then one 20 MiB store, which leaves 60 MiB in three entries.
    // The new store can therefore be the one evicted.
    while (spareRows.size() > kMaxKept || total > kMaxBytes) {
        auto smallest = std::min_element(spareRows.begin(), spareRows.end(),
                                         [](const RowStore& a, const RowStore& b) { return a.capacityBytes() < b.capacityBytes(); });
        total -= smallest->capacityBytes();
        spareRows.erase(smallest);
    }
}

RowStore takeRows()
{
    const std::lock_guard<std::mutex> hold(spareRowsLock());
    std::vector<RowStore>& spareRows = detail::spareRows();
    // With nothing kept, the caller gets an empty store; otherwise it gets the largest kept store
    // and takes it over.
    if (spareRows.empty()) return {};
    auto largest = std::max_element(spareRows.begin(), spareRows.end(),
                                    [](const RowStore& a, const RowStore& b) { return a.capacityBytes() < b.capacityBytes(); });
    RowStore out = std::move(*largest);
    spareRows.erase(largest);
    return out;
}

Translated Conn::translated(const QString& engineSql, const QVariantList& params)
{
    // A cached translation is stored without parameters, and each call's own parameters are copied
    // in.
    if (const auto it = translations.constFind(engineSql); it != translations.constEnd()) {
        Translated out = *it;
        out.params = params;
        return out;
    }
    Translated out = translate(engineSql, params);
    // When the cache reaches 256 entries it is emptied whole rather than trimmed.
    if (!out.external) {  // the other file of INSERT ... IN ? is one of the values
        if (translations.size() >= 256) translations.clear();
        Translated kept = out;
        kept.params.clear();
        translations.insert(engineSql, kept);
    }
    return out;
}

Conn::ReadScope::ReadScope(Conn& c) : conn(c)
{
    // Inside a pending transaction the scope does nothing and leaves the outer transaction in
    // charge. Otherwise it opens one, so all reads within the scope see a single snapshot.
    if (!sqlite3_get_autocommit(c.db)) return;
    Stmt begin = c.prepare(QStringLiteral("BEGIN"));
    begin.step();
    began = true;
}

Conn::ReadScope::~ReadScope()
{
    // If the scope's transaction has already ended, nothing is left to do. A COMMIT that does not
    // return SQLITE_DONE, or that throws, falls through to ROLLBACK, and the destructor never
    // throws.
    if (!began || sqlite3_get_autocommit(conn.db)) return;
    try {
        Stmt commit = conn.prepare(QStringLiteral("COMMIT"));
        if (sqlite3_step(commit.st) == SQLITE_DONE) return;
    } catch (...) {
    }
    sqlite3_exec(conn.db, "ROLLBACK", nullptr, nullptr, nullptr);  // it only read
}

void Conn::checkSchema()
{
    // The schema version changes with every change of the schema, this connection's or another
    // one's, and goes back when a change is rolled back.
    int version = -1;
    {
        Stmt v = prepare(QStringLiteral("PRAGMA schema_version"));
        if (v.step()) version = sqlite3_column_int(v.st, 0);
    }
    // Table definitions, counter columns and column sets are all dropped together, so none of them
    // outlives the schema it was read from.
    if (version != tablesSchema) {
        tables.clear();
        counterColumns.clear();
        columnSets.clear();
        tablesSchema = version;
    }
}

std::shared_ptr<TableInfo> Conn::tableInfo(const QString& name, bool schemaChecked)
{
    if (!schemaChecked) checkSchema();
    // A missing table is cached as null, so repeated lookups of that name query nothing until the
    // schema changes. Keys are the names as given, so "Items" and "items" are cached separately
    // even though they find the same table.
    if (const auto it = tables.constFind(name); it != tables.constEnd()) return *it;
    if (tables.size() >= 256) tables.clear();
    auto info = readTableInfo(name);
    tables.insert(name, info);
    return info;
}

std::shared_ptr<TableInfo> Conn::readTableInfo(const QString& name)
{
    auto info = std::make_shared<TableInfo>();
    QString sql;
    {
        Stmt s = prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
        s.bind({name});
        if (!s.step()) return nullptr;
        info->name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
        sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1)));
    }
    // The check is a substring test on the table's whole CREATE text.
    const bool autoinc = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    Stmt p = prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"));
    p.bind({info->name});
    while (p.step()) {
        ColumnInfo c;
        auto text = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p.st, i))); };
        c.def.name = text(0);
        int size;
        bool zl;
        c.def.type = typeFromDecl(text(1), &size, &zl);
        c.pk = sqlite3_column_int(p.st, 4) > 0;
        // An integer primary key in such a table is reported as a Counter.
        if (c.pk && autoinc && c.def.type == FieldType::Integer) c.def.type = FieldType::Counter;
        // A declared size is kept only for Text columns.
        if (c.def.type == FieldType::Text) c.def.size = size;
        c.def.allowZeroLength = zl;
        c.def.required = sqlite3_column_int(p.st, 2) != 0;
        // A NULL default leaves defaultValue default-constructed.
        if (sqlite3_column_type(p.st, 3) != SQLITE_NULL) c.def.defaultValue = parseDefault(text(3), c.def.type);
        // counterCol records the index of the Counter column; if there were several, the last one
        // would win.
        if (c.def.type == FieldType::Counter) info->counterCol = int(info->cols.size());
        // byLower maps each lowercased column name to its index in cols.
        info->byLower.insert(c.def.name.toLower(), int(info->cols.size()));
        info->cols.push_back(c);
    }
    return info;
}

}  // namespace db::detail
