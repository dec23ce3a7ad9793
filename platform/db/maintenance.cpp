// Workgroup file, engine settings, compaction, integrity check and repair.
#include "platform/db/db_internal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace db {

using namespace detail;

namespace {

constexpr int kRounds = 40000;
// The most rounds a workgroup file may ask for: well above what createWorkgroupFile writes, far
// below what would hold the start-up in the hash for minutes.
constexpr int kMaxRounds = 1000000;
const char* kPasswordKey = "Engine/DefaultPassword";

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    for (int i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

void run(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
}

// Work told in pages read from the file. SQLite's progress handler runs between the engine's
// steps; the connection's cache misses are the pages read so far, once each while the cache is
// kept small (a check reads the rows of every table again once its walk of the b-trees has
// pushed them out; a compaction reads each page once).
constexpr int kProgressSteps = 1000;  // engine steps between two calls: several hundred a second
constexpr int kProgressCachePages = 500;

qint64 pageCount(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    qint64 pages = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        pages = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return pages;
}

// Tells `progress` of the work on `db` while it lives; `passes` is how many times the work reads
// the file's pages. finish() tells the whole once the work has run to its end.
class PagesRead {
public:
    PagesRead(sqlite3* db, const Progress& progress, int passes) : db_(db), progress_(progress)
    {
        if (!progress_) return;
        run(db_, QByteArray("PRAGMA cache_size=" + QByteArray::number(kProgressCachePages)).constData());
        const qint64 pages = std::max<qint64>(pageCount(db_), 1);
        total_ = pages + (passes - 1) * std::max<qint64>(0, pages - kProgressCachePages);
        sqlite3_progress_handler(db_, kProgressSteps, &PagesRead::onStep, this);
    }
    ~PagesRead()
    {
        if (progress_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
    PagesRead(const PagesRead&) = delete;
    PagesRead& operator=(const PagesRead&) = delete;
    void finish() const
    {
        if (progress_) progress_(total_, total_);
    }

private:
    static int onStep(void* data)
    {
        const auto* p = static_cast<const PagesRead*>(data);
        int misses = 0, highest = 0;
        sqlite3_db_status(p->db_, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 0);
        p->progress_(std::min<qint64>(misses, p->total_ - 1), p->total_);
        return 0;
    }
    sqlite3* db_;
    const Progress& progress_;
    qint64 total_ = 1;
};

}  // namespace

void createWorkgroupFile(const QString& systemDb, const QString& user, const QString& password)
{
    Handle h;
    const QByteArray p = QFile::encodeName(systemDb);
    if (sqlite3_open_v2(p.constData(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        raise(err::SystemDbMissing);
    run(h.db, "PRAGMA journal_mode=DELETE; CREATE TABLE IF NOT EXISTS users (name TEXT PRIMARY KEY COLLATE NOCASE, "
              "salt BLOB NOT NULL, rounds INTEGER NOT NULL, hash BLOB NOT NULL)");
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
    const QByteArray hash = passwordHash(password.toUtf8(), salt, kRounds);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h.db, "INSERT OR REPLACE INTO users (name, salt, rounds, hash) VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr);
    bindValue(st, 1, user);
    bindValue(st, 2, salt);
    bindValue(st, 3, kRounds);
    bindValue(st, 4, hash);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) raiseSqlite(h.db, rc);
}

void writeEngineSettings(const QString& iniPath, const QString& defaultPassword)
{
    {
        QSettings s(iniPath, QSettings::IniFormat);
        s.setValue(QLatin1String(kPasswordKey), defaultPassword);
        s.sync();
        if (s.status() != QSettings::NoError) raise(err::FileNotFound, iniPath);
    }
    // A stored credential: readable by its owner only.
    QFile::setPermissions(iniPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

Workspace Workspace::create(const QString& iniPath, const QString& user, const QString& systemDb)
{
    const QString sys = resolvePath(systemDb);
    if (sys.isEmpty() || !QFileInfo::exists(sys) || !looksLikeDatabase(sys)) raise(err::SystemDbMissing);
    const QString ini = resolvePath(iniPath);
    QString password;
    if (!ini.isEmpty() && QFileInfo::exists(ini))
        password = QSettings(ini, QSettings::IniFormat).value(QLatin1String(kPasswordKey)).toString();
    Handle h;
    const QByteArray p = QFile::encodeName(sys);
    if (sqlite3_open_v2(p.constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) raise(err::SystemDbMissing);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h.db, "SELECT salt, rounds, hash FROM users WHERE name = ?1", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        raise(err::SystemDbMissing);
    }
    bindValue(st, 1, user);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) raise(err::AccountError);
        raise(err::SystemDbMissing);
    }
    const QByteArray salt(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
    const int rounds = sqlite3_column_int(st, 1);
    const QByteArray hash(static_cast<const char*>(sqlite3_column_blob(st, 2)), sqlite3_column_bytes(st, 2));
    sqlite3_finalize(st);
    if (rounds < 1 || rounds > kMaxRounds || salt.isEmpty() || hash.size() != 32)
        throw Error(err::SystemDbMissing,
                    QStringLiteral("Le fichier d'informations de groupe de travail « %1 » est mal formé.").arg(sys));
    if (!sameBytes(passwordHash(password.toUtf8(), salt, rounds), hash)) raise(err::AccountError);
    Workspace w;
    w.impl_ = std::make_shared<Impl>();
    w.impl_->user = user;
    return w;
}

void compactDatabase(const QString& source, const QString& destination, const QString&, int, const Progress& progress)
{
    const QString src = resolvePath(source);
    if (src.isEmpty() || !QFileInfo::exists(src)) raise(err::FileNotFound, source);
    if (QFileInfo::exists(destination)) raise(DatabaseExists);
    if (!looksLikeDatabase(src)) raise(err::NotADatabase, source);
    Handle h;
    h.db = openPrivate(src, false);
    const PagesRead counted(h.db, progress, 1);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h.db, "VACUUM INTO ?1", -1, &st, nullptr);
    bindValue(st, 1, destination);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        QFile::remove(destination);
        raiseSqlite(h.db, rc, source);
    }
    counted.finish();
}

namespace {

// Runs one of SQLite's checks ("integrity_check" or "quick_check") on the file after `setup`;
// true when it answers "ok".
bool passesCheck(const QString& path, const char* setup, const char* pragma, const Progress& progress)
{
    const QString p = resolvePath(path);
    if (p.isEmpty() || !QFileInfo::exists(p) || !looksLikeDatabase(p)) return false;
    try {
        Handle h;
        h.db = openPrivate(p, false);
        if (setup) run(h.db, setup);
        const PagesRead counted(h.db, progress, 2);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h.db, pragma, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        const bool ok = sqlite3_step(st) == SQLITE_ROW &&
                        QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        counted.finish();
        return ok;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

bool isDatabaseFile(const QString& path)
{
    const QString p = resolvePath(path);
    return !p.isEmpty() && QFileInfo(p).isFile() && looksLikeDatabase(p);
}

bool checkDatabase(const QString& path, const Progress& progress)
{
    return passesCheck(path, nullptr, "PRAGMA integrity_check", progress);
}

bool quickCheckDatabase(const QString& path, const Progress& progress)
{
    // The start-up runs it on every database: it looks for damage only. The declared CHECK
    // constraints (types and ranges, which this layer's writes hold) are not evaluated again for
    // every row, and each page is read once, so the connection's large cache only costs its
    // allocation; together they took nine tenths of the check's time at 250 000 movements.
    return passesCheck(path, "PRAGMA ignore_check_constraints=ON; PRAGMA cache_size=-2000", "PRAGMA quick_check",
                       progress);
}

namespace {

// Copies the readable rows of one table; rows on damaged pages are skipped by seeking past them.
int copyRows(sqlite3* src, sqlite3* dst, const QString& table, const QStringList& cols)
{
    QStringList q, marks;
    for (const QString& c : cols) {
        q << quoteIdent(c);
        marks << QStringLiteral("?");
    }
    const QByteArray sel = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ?1 ORDER BY rowid")
                               .arg(q.join(u','), quoteIdent(table)).toUtf8();
    const QByteArray ins = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoteIdent(table), q.join(u','), marks.join(u',')).toUtf8();
    sqlite3_stmt* in = nullptr;
    if (sqlite3_prepare_v2(dst, ins.constData(), -1, &in, nullptr) != SQLITE_OK) return 0;
    int copied = 0;
    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    sqlite3_int64 skip = 0;
    for (int attempt = 0; attempt < 80; ++attempt) {
        sqlite3_stmt* rd = nullptr;
        if (sqlite3_prepare_v2(src, sel.constData(), -1, &rd, nullptr) != SQLITE_OK) break;
        sqlite3_int64 from = last;
        if (skip > 0) from = last > std::numeric_limits<sqlite3_int64>::max() - skip ? std::numeric_limits<sqlite3_int64>::max() : last + skip;
        sqlite3_bind_int64(rd, 1, from);
        int rc;
        bool progressed = false;
        while ((rc = sqlite3_step(rd)) == SQLITE_ROW) {
            last = sqlite3_column_int64(rd, 0);
            progressed = true;
            for (int i = 0; i < int(cols.size()); ++i) sqlite3_bind_value(in, i + 1, sqlite3_column_value(rd, i + 1));
            if (sqlite3_step(in) == SQLITE_DONE) ++copied;
            sqlite3_reset(in);
        }
        sqlite3_finalize(rd);
        if (rc == SQLITE_DONE) break;
        if (last == std::numeric_limits<sqlite3_int64>::min()) last = 0;
        skip = progressed ? 1 : (skip == 0 ? 1 : skip * 2);
    }
    sqlite3_finalize(in);
    return copied;
}

}  // namespace

void repairDatabase(const QString& path, const Progress& progress)
{
    const QString p = resolvePath(path);
    if (p.isEmpty() || !QFileInfo::exists(p)) raise(err::FileNotFound, path);
    if (checkDatabase(p, progress)) return;
    // A handle still open would go on writing into the replaced file.
    if (connectionOpen(p)) raise(Locked);
    const QString tmp = p + QStringLiteral(".repair");
    QFile::remove(tmp);
    {
        Handle src;
        src.db = openPrivate(p, false);  // raises when not even the schema can be read
        struct Entry {
            QString type, name, sql;
        };
        std::vector<Entry> schema;
        {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(src.db, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
                schema.push_back({text(0), text(1), text(2)});
            }
            sqlite3_finalize(st);
        }
        if (schema.empty()) raise(Damaged, path);
        Handle dst;
        const QByteArray t = QFile::encodeName(tmp);
        if (sqlite3_open_v2(t.constData(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            raise(DiskIo);
        registerFunctions(dst.db);
        run(dst.db, "PRAGMA journal_mode=DELETE; BEGIN");
        for (const Entry& e : schema) {
            if (e.type != QLatin1String("table") || e.name.startsWith(QLatin1String("sqlite_"))) continue;
            if (sqlite3_exec(dst.db, e.sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) continue;
            QStringList cols;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(dst.db, "SELECT name FROM pragma_table_info(?1)", -1, &st, nullptr);
            bindValue(st, 1, e.name);
            while (sqlite3_step(st) == SQLITE_ROW) cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            copyRows(src.db, dst.db, e.name, cols);
        }
        for (const Entry& e : schema)
            if (e.type == QLatin1String("index") || e.type == QLatin1String("trigger") || e.type == QLatin1String("view"))
                sqlite3_exec(dst.db, e.sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        // Counters are never reused: carry the highest value given out.
        sqlite3_stmt* seq = nullptr;
        if (sqlite3_prepare_v2(src.db, "SELECT name, seq FROM sqlite_sequence", -1, &seq, nullptr) == SQLITE_OK) {
            while (sqlite3_step(seq) == SQLITE_ROW) {
                sqlite3_stmt* up = nullptr;
                sqlite3_prepare_v2(dst.db, "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1", -1, &up, nullptr);
                sqlite3_bind_value(up, 1, sqlite3_column_value(seq, 0));
                sqlite3_bind_value(up, 2, sqlite3_column_value(seq, 1));
                sqlite3_step(up);
                sqlite3_finalize(up);
                if (sqlite3_changes(dst.db) == 0) {
                    sqlite3_prepare_v2(dst.db, "INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)", -1, &up, nullptr);
                    sqlite3_bind_value(up, 1, sqlite3_column_value(seq, 0));
                    sqlite3_bind_value(up, 2, sqlite3_column_value(seq, 1));
                    sqlite3_step(up);
                    sqlite3_finalize(up);
                }
            }
        }
        sqlite3_finalize(seq);
        run(dst.db, "COMMIT");
    }
    if (!checkDatabase(tmp)) {
        QFile::remove(tmp);
        raise(Damaged, path);
    }
    // The repaired copy replaces the file in one step, only once it is complete.
    QFile::remove(p + QStringLiteral("-journal"));
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(p).constData()) != 0) {
        QFile::remove(tmp);
        raise(DiskIo);
    }
}

// PBKDF2-HMAC-SHA256 with one block: the workgroup file never holds a password.
QByteArray passwordHash(const QByteArray& password, const QByteArray& salt, int rounds)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray("\0\0\0\1", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < rounds; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
    }
    return t;
}

}  // namespace db
