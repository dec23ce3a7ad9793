// The raw side of a benchmark's comparison: the same statements run through SQLite's own
// interface in the same run, each row read as the database layer reads it (every column in its
// own type: a number as a number, a text or a blob as its bytes, none turned into text first),
// and the figures each benchmark reports ("ratio" = the program's time / the raw time).
#pragma once

#include <QFile>
#include <QList>
#include <QByteArray>
#include <QString>

#include "benchmarks/bench_main.h"
#include "platform/db/collation.h"
#include "platform/db/connection_settings.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace bench {

// Every column of the current row, each in its own type.
inline void readColumns(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(st, c));
            break;
        case SQLITE_TEXT:
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
            break;
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_column_blob(st, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
            break;
        default:  // null
            break;
        }
    }
}

// A database file opened by SQLite alone as the database layer opens its own: read-write, with
// the same flags and settings (16 MiB page cache, temporary storage in memory) and the programs'
// own collation NOCASE_FR, which its text columns name. What it measures is the best SQLite alone
// does on the file, never a floor the layer beats by being set up better.
class RawFile {
public:
    explicit RawFile(const QString& file, int flags = SQLITE_OPEN_READWRITE)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags | db::detail::kConnectionFlags, nullptr);
        sqlite3_create_collation_v2(db_, db::detail::kCollationName, SQLITE_UTF8, nullptr, db::detail::collateNoCaseFr,
                                    nullptr);
        if (db::detail::applyConnectionSettings(db_, (flags & SQLITE_OPEN_READWRITE) == 0) != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db_));
    }
    ~RawFile() { sqlite3_close(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    sqlite3* handle() const { return db_; }

    sqlite3_stmt* prepare(const QByteArray& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db_));
        return st;
    }

    // Runs statements that return no rows.
    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

// Runs a prepared statement with its values bound as texts, reading every row; the rows read.
inline int run(sqlite3_stmt* st, const QList<QByteArray>& params = {})
{
    sqlite3_reset(st);
    for (int p = 0; p < int(params.size()); ++p)
        sqlite3_bind_text(st, p + 1, params[p].constData(), int(params[p].size()), SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        readColumns(st);
    }
    return rows;
}

// The raw time of `work`: the mean of `runs` after one untimed run. The raw connection is opened
// for the measure; after that run its page cache holds what the work reads, as the cache of the
// layer's connection, open since the start, does.
template <typename Work>
double warmSeconds(Work&& work, int runs = 5)
{
    work();
    return meanSeconds(work, runs);
}

// `total`: the program's time over all iterations; `raw`: the raw time of one.
inline void report(benchmark::State& state, double total, double raw, double rows)
{
    state.counters["rows"] = rows;
    state.counters["raw_ms"] = raw * 1000;
    state.counters["ratio"] = total / double(std::max<benchmark::IterationCount>(1, state.iterations())) / raw;
}

}  // namespace bench
