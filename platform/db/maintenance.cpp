// Workgroup file, engine settings, compaction, integrity check and repair.
#include "platform/db/connection_settings.h"
#include "platform/db/db_internal.h"
#include "platform/db/file_pages.h"
#include "platform/db/pages_read.h"
#include "platform/db/repair_schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <cstdio>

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

// Work told from the pages it reads of the file (pages_read.h), in parts of a whole. A compaction
// reads each page once. A check walks every page once, then reads the rows of every table again
// (their leaves, long pushed out of the connection's cache, kept small, by then), and the
// integrity check looks each row up in each of its table's indexes: one look-up, about one page
// read, per index entry. The rows read again, weighed by that work, tell how far the second part
// has gone, so the bar moves with the rows checked however the look-ups cost.
enum class Work { Compaction, QuickCheck, IntegrityCheck };

constexpr int kProgressSteps = 1000;  // engine steps between two calls: several hundred a second
constexpr int kProgressCachePages = 500;
constexpr qint64 kWhole = 1000000;

qint64 pragmaValue(sqlite3* db, const char* pragma)
{
    sqlite3_stmt* st = nullptr;
    qint64 value = 0;
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

// Tells `progress` of the work on `db` (opened through countingVfs()) while it lives; finish()
// tells the whole once the work has run to its end. The parts told only grow.
class WorkProgress {
public:
    WorkProgress(sqlite3* db, const Progress& progress, Work work) : db_(db), progress_(progress), work_(work)
    {
        if (!progress_) return;
        counts_ = pageCounts(db_);
        run(db_, QByteArray("PRAGMA cache_size=" + QByteArray::number(kProgressCachePages)).constData());
        // The pages the work reads: all but the free ones.
        pages_ = std::max<qint64>(pragmaValue(db_, "PRAGMA page_count") - pragmaValue(db_, "PRAGMA freelist_count"), 1);
        sqlite3_progress_handler(db_, kProgressSteps, &WorkProgress::onStep, this);
    }
    ~WorkProgress()
    {
        if (progress_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;
    void finish() const
    {
        if (progress_) progress_(kWhole, kWhole);
    }

private:
    static int onStep(void* data)
    {
        auto* p = static_cast<WorkProgress*>(data);
        p->told_ = std::max(p->told_, std::min(p->partsDone(), kWhole - 1));
        p->progress_(p->told_, kWhole);
        return 0;
    }
    qint64 partsDone() const
    {
        if (!counts_) return 0;
        const PageCounts& c = *counts_;
        const double walked = double(std::min(c.pages, pages_));
        if (work_ == Work::Compaction) return qint64(double(kWhole) * walked / double(pages_));
        // The rows' part in page reads, as far as the walk has found it (the pages not walked yet
        // counted as holding as much, page for page, as those walked).
        const double found = double(c.tableLeaves + (work_ == Work::IntegrityCheck ? c.indexEntries : 0));
        const double rowsWork = found * std::max(1.0, double(pages_) / double(std::max<qint64>(c.pages, 1)));
        const double rowsDone = c.rows > 0 ? rowsWork * std::min(1.0, double(c.rowsReadAgain) / double(c.rows)) : 0.0;
        return qint64(double(kWhole) * (walked + rowsDone) / (double(pages_) + rowsWork));
    }
    sqlite3* db_;
    const Progress& progress_;
    Work work_;
    const PageCounts* counts_ = nullptr;
    qint64 pages_ = 1;
    qint64 told_ = 0;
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
    h.db = openPrivate(src, false, countingVfs());
    const WorkProgress counted(h.db, progress, Work::Compaction);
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

// Runs one of SQLite's checks on the file after `setup`; true when it answers "ok".
bool passesCheck(const QString& path, const char* setup, Work check, const Progress& progress)
{
    const QString p = resolvePath(path);
    if (p.isEmpty() || !QFileInfo::exists(p) || !looksLikeDatabase(p)) return false;
    try {
        Handle h;
        h.db = openPrivate(p, false, countingVfs());
        if (setup) run(h.db, setup);
        const WorkProgress counted(h.db, progress, check);
        const char* pragma = check == Work::QuickCheck ? "PRAGMA quick_check" : "PRAGMA integrity_check";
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
    if (p.isEmpty() || !QFileInfo(p).isFile()) return false;
    FilePages pages;
    return looksLikeDatabase(p) || pages.open(p);
}

bool checkDatabase(const QString& path, const Progress& progress)
{
    return passesCheck(path, nullptr, Work::IntegrityCheck, progress);
}

bool quickCheckDatabase(const QString& path, const Progress& progress)
{
    // The start-up runs it on every database: it looks for damage only. The declared CHECK
    // constraints (types and ranges, which this layer's writes hold) are not evaluated again for
    // every row, and each page is read once, so the connection's large cache only costs its
    // allocation; together they took nine tenths of the check's time at 250 000 movements.
    return passesCheck(path, "PRAGMA ignore_check_constraints=ON; PRAGMA cache_size=-2000", Work::QuickCheck, progress);
}

namespace {

// Makes `e` in the repaired copy from the text the damaged file holds for it: that text is the
// file's, not ours, so only its first statement runs, as SQLite reads a schema, and only when it
// is a CREATE of the entry's own kind. False when nothing was made.
bool createFromSchema(sqlite3* db, const SchemaEntry& e)
{
    const QStringList words = e.sql.simplified().toUpper().split(QLatin1Char(' '));
    const QString kind = e.type.toUpper();
    if (words.value(0) != QLatin1String("CREATE") ||
        (words.value(1) != kind && (words.value(1) != QLatin1String("UNIQUE") || words.value(2) != kind)))
        return false;
    const QByteArray sql = e.sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return false;
    }
    const bool made = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return made;
}

// Copies the rows the file still holds of one table (made in `dst` already) from its pages.
// The key of a table keyed by an INTEGER PRIMARY KEY is its rowid, which the record leaves out.
void copyRows(FilePages& pages, quint32 root, sqlite3* dst, const QString& table)
{
    QStringList cols;
    int keyColumn = -1, keys = 0;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(dst, "SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid", -1, &st, nullptr);
        bindValue(st, 1, table);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_int(st, 2) > 0) {
                ++keys;
                if (QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toUpper() == "INTEGER")
                    keyColumn = int(cols.size());
            }
            cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    if (keys != 1) keyColumn = -1;
    if (cols.isEmpty()) return;
    // One statement for each number of fields a row holds: the columns after them take their
    // defaults, as they do for rows stored before those columns were added.
    std::vector<sqlite3_stmt*> inserts(std::size_t(cols.size()) + 1, nullptr);
    const auto insertFor = [&](int fields) -> sqlite3_stmt* {
        sqlite3_stmt*& st = inserts[std::size_t(fields)];
        if (st) return st;
        QStringList names, marks;
        for (int i = 0; i < fields; ++i) names << quoteIdent(cols[i]);
        if (keyColumn >= fields) names << quoteIdent(cols[keyColumn]);
        for (int i = 0; i < int(names.size()); ++i) marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoteIdent(table), names.join(u','), marks.join(u','))
                                   .toUtf8();
        if (sqlite3_prepare_v2(dst, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        return st;
    };
    pages.readTable(root, [&](sqlite3_int64 rowid, const std::vector<StoredValue>& stored) {
        const int fields = std::min(int(stored.size()), int(cols.size()));
        sqlite3_stmt* in = (fields > 0 || keyColumn >= 0) ? insertFor(fields) : nullptr;
        if (!in) return;
        for (int i = 0; i < fields; ++i) {
            if (i == keyColumn) sqlite3_bind_int64(in, i + 1, rowid);
            else pages.bind(in, i + 1, stored[std::size_t(i)]);
        }
        if (keyColumn >= fields) sqlite3_bind_int64(in, fields + 1, rowid);
        sqlite3_step(in);  // a row the table's constraints refuse (damaged) is left out
        sqlite3_reset(in);
    });
    for (sqlite3_stmt* st : inserts) sqlite3_finalize(st);
}

// Counters are never reused: carries the highest value each gave out, as far as the file's
// table of counters can still be read.
void carryCounters(FilePages& pages, quint32 root, sqlite3* dst)
{
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* add = nullptr;
    sqlite3_prepare_v2(dst, "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1", -1, &up, nullptr);
    sqlite3_prepare_v2(dst, "INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)", -1, &add, nullptr);
    if (up && add)
        pages.readTable(root, [&](sqlite3_int64, const std::vector<StoredValue>& stored) {
            if (stored.size() < 2 || stored[0].type != SQLITE_TEXT || stored[1].type != SQLITE_INTEGER) return;
            pages.bind(up, 1, stored[0]);
            pages.bind(up, 2, stored[1]);
            sqlite3_step(up);
            sqlite3_reset(up);
            if (sqlite3_changes(dst) > 0) return;
            pages.bind(add, 1, stored[0]);
            pages.bind(add, 2, stored[1]);
            sqlite3_step(add);
            sqlite3_reset(add);
        });
    sqlite3_finalize(up);
    sqlite3_finalize(add);
}

}  // namespace

void repairDatabase(const QString& path, const Progress& progress, const MakeModel& model)
{
    const QString p = resolvePath(path);
    if (p.isEmpty() || !QFileInfo::exists(p)) raise(err::FileNotFound, path);
    if (checkDatabase(p, progress)) return;
    // A handle still open would go on writing into the replaced file.
    if (connectionOpen(p)) raise(Locked);
    const QString tmp = p + QLatin1String(kRepairingSuffix);
    QFile::remove(tmp);
    {
        FilePages pages;
        const std::vector<SchemaEntry> schema = schemaToRepair(p, pages, model);
        Handle dst;
        const QByteArray t = QFile::encodeName(tmp);
        if (sqlite3_open_v2(t.constData(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            raise(DiskIo);
        registerFunctions(dst.db);
        run(dst.db, "PRAGMA journal_mode=DELETE; BEGIN");
        // Each table on its own, then its indexes over the rows it kept.
        for (const SchemaEntry& e : schema) {
            if (e.type != QLatin1String("table") || e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
                e.sql.isEmpty())
                continue;
            if (!createFromSchema(dst.db, e)) continue;
            for (const quint32 root : e.roots) copyRows(pages, root, dst.db, e.name);
        }
        for (const SchemaEntry& e : schema)
            if (!e.sql.isEmpty() && (e.type == QLatin1String("index") || e.type == QLatin1String("trigger") ||
                                     e.type == QLatin1String("view")))
                createFromSchema(dst.db, e);
        for (const SchemaEntry& e : schema)
            if (e.type == QLatin1String("table") && e.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0)
                for (const quint32 root : e.roots) carryCounters(pages, root, dst.db);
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
