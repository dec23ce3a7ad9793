// Database files damaged as a user's disk leaves them, for the tests of the backups, the
// repair, the import and the start-up recovery of both programs.
#pragma once

#include "common/file_safety/damage.h"
#include "platform/db/db.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace damaged {

enum class Damage {
    RandomBytesInTheMiddle,  // 4 KB of random bytes in the middle of the file
    CutInHalf,               // the second half of the file lost
    Empty,                   // a file of no bytes
    WithoutTables,           // a valid database file that holds no table
    WithoutOneTable,         // a valid database that lost `table`
    DamagedPageInOneTable,   // the page header of `table` overwritten
    EveryPageLost,           // every page overwritten past the file's header: the file opens,
                             // but none of its tables can be found in it, nor read by the repair
    PageCountTooSmall,       // the header says the file has two pages: the engine no longer
                             // reads the schema past them
    FirstPageZeroed,         // the file's header and the first page of its schema lost
    SchemaPagesZeroed,       // every page of the schema lost, the file's header with it
};

inline const char* name(Damage d)
{
    switch (d) {
    case Damage::RandomBytesInTheMiddle: return "RandomBytesInTheMiddle";
    case Damage::CutInHalf: return "CutInHalf";
    case Damage::Empty: return "Empty";
    case Damage::WithoutTables: return "WithoutTables";
    case Damage::WithoutOneTable: return "WithoutOneTable";
    case Damage::DamagedPageInOneTable: return "DamagedPageInOneTable";
    case Damage::EveryPageLost: return "EveryPageLost";
    case Damage::PageCountTooSmall: return "PageCountTooSmall";
    case Damage::FirstPageZeroed: return "FirstPageZeroed";
    case Damage::SchemaPagesZeroed: return "SchemaPagesZeroed";
    }
    return "";
}

inline constexpr Damage kAll[] = {Damage::RandomBytesInTheMiddle, Damage::CutInHalf, Damage::Empty,
                                  Damage::WithoutTables, Damage::WithoutOneTable,
                                  Damage::DamagedPageInOneTable, Damage::PageCountTooSmall,
                                  Damage::FirstPageZeroed, Damage::SchemaPagesZeroed};

// The damages to the file's first page and its schema, which the engine cannot read past and the
// repair reads through: every row of every table comes back.
inline constexpr Damage kSchemaDamages[] = {Damage::PageCountTooSmall, Damage::FirstPageZeroed,
                                            Damage::SchemaPagesZeroed};

// The kind of damage each fixture is told as, and how: `table` is the table the damage takes
// away, `required` the tables the file must hold (all of them are gone from WithoutTables).
inline common::DamageKind toldAs(Damage d)
{
    switch (d) {
    case Damage::Empty: return common::DamageKind::NotADatabase;
    case Damage::WithoutTables:
    case Damage::WithoutOneTable: return common::DamageKind::TablesMissing;
    default: return common::DamageKind::Unreadable;
    }
}
inline QString told(Damage d, const QString& path, const QString& table, const QStringList& required,
                    common::DamageContext context = common::DamageContext::Database)
{
    const QStringList gone = d == Damage::WithoutTables ? required
                             : d == Damage::WithoutOneTable ? QStringList{table}
                                                            : QStringList{};
    return common::damageText(toldAs(d), path, context, gone);
}

// The repair of a file it can read nothing from, at the start, then the answer to the last good
// copy it offers instead: the same cases for both programs.
struct RepairFallbackCase {
    const char* name;
    Damage damage;
    bool copyTaken;
};
inline constexpr RepairFallbackCase kRepairFallbackCases[] = {
    {"EveryPageLostCopyTaken", Damage::EveryPageLost, true},
    {"EveryPageLostCopyRefused", Damage::EveryPageLost, false},
};


inline QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

// The rows of `table` in the database at `path`; -1 when it cannot be read.
inline int rows(const QString& path, const QString& table)
{
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path, true);
        const int n = d.openRecordset(table, db::RecordsetType::Table).recordCount();
        d.close();
        ws.close();
        return n;
    } catch (const db::Error&) {
        return -1;
    }
}

// The first page of `table` and the page size, read with the engine's own library.
inline bool rootPage(const QString& path, const QString& table, qint64* offset, int* headerAt)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    int pageSize = 0;
    int root = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        pageSize = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const std::string sql = "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?1)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) root = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (pageSize <= 0 || root <= 0) return false;
    *offset = qint64(root - 1) * pageSize;
    *headerAt = root == 1 ? 100 : 0;
    return true;
}

// The pages of the schema's tree, read with the engine's own library.
inline std::vector<int> schemaPages(const QString& path)
{
    std::vector<int> pages;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name IN ('sqlite_master', 'sqlite_schema')", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) pages.push_back(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return pages;
}

// Damages the database at `path` (closed by every handle); `table` names the table that
// WithoutOneTable drops and DamagedPageInOneTable damages. False when the damage could not be
// made (a test then fails on it).
inline bool apply(Damage damage, const QString& path, const QString& table)
{
    const QByteArray bytes = read(path);
    switch (damage) {
    case Damage::RandomBytesInTheMiddle: {
        QByteArray out = bytes;
        QRandomGenerator random(20250314);  // the same bytes in every run
        const qsizetype at = out.size() / 2;
        for (qsizetype i = 0; i < 4096 && at + i < out.size(); ++i) out[at + i] = char(random.bounded(256));
        return bytes.size() > 8192 && write(path, out);
    }
    case Damage::CutInHalf: return bytes.size() > 8192 && write(path, bytes.left(bytes.size() / 2));
    case Damage::Empty: return write(path, QByteArray());
    case Damage::WithoutTables: {
        QFile::remove(path);
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(path);
        // A table made and dropped leaves a complete database file that holds none.
        d.execute(QStringLiteral("CREATE TABLE passage (v TEXT(10))"));
        d.execute(QStringLiteral("DROP TABLE passage"));
        d.close();
        ws.close();
        return QFileInfo(path).size() > 0;
    }
    case Damage::WithoutOneTable: {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path);
        d.execute(QStringLiteral("DROP TABLE ") + table);
        d.close();
        ws.close();
        return true;
    }
    case Damage::DamagedPageInOneTable: {
        qint64 offset = 0;
        int headerAt = 0;
        if (!rootPage(path, table, &offset, &headerAt)) return false;
        QByteArray out = bytes;
        // The page type and cell count become nonsense: the engine can no longer read the table.
        for (int i = 0; i < 8 && offset + headerAt + i < out.size(); ++i) out[offset + headerAt + i] = char(0xF7);
        return write(path, out);
    }
    case Damage::EveryPageLost: {
        if (bytes.size() < 8192) return false;
        return write(path, bytes.left(100) + QByteArray(bytes.size() - 100, char(0xF7)));
    }
    case Damage::PageCountTooSmall: {
        if (bytes.size() < 8192) return false;
        return write(path, QByteArray(bytes).replace(28, 4, QByteArray("\0\0\0\2", 4)));
    }
    case Damage::FirstPageZeroed:
    case Damage::SchemaPagesZeroed: {
        const std::vector<int> pages = damage == Damage::FirstPageZeroed ? std::vector<int>{1} : schemaPages(path);
        if (bytes.size() < 8192 || pages.empty()) return false;
        const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
        QByteArray out = bytes;
        for (int page : pages) out.replace(qsizetype(page - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
        return write(path, out);
    }
    }
    return false;
}

}  // namespace damaged
