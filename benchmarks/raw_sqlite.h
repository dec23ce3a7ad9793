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

// A database file opened by SQLite alone, with the case-blind collation its text columns name.
class RawFile {
public:
    explicit RawFile(const QString& file, int flags = SQLITE_OPEN_READONLY)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags, nullptr);
        sqlite3_create_collation(db_, "NOCASE_FR", SQLITE_UTF8, nullptr, collateNoCase);
    }
    ~RawFile() { sqlite3_close(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    sqlite3_stmt* prepare(const QByteArray& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db_));
        return st;
    }

private:
    static int collateNoCase(void*, int n1, const void* s1, int n2, const void* s2)
    {
        const int r =
            sqlite3_strnicmp(static_cast<const char*>(s1), static_cast<const char*>(s2), std::min(n1, n2));
        return r != 0 ? r : n1 - n2;
    }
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

// `total`: the program's time over all iterations; `raw`: the raw time of one.
inline void report(benchmark::State& state, double total, double raw, double rows)
{
    state.counters["rows"] = rows;
    state.counters["raw_ms"] = raw * 1000;
    state.counters["ratio"] = total / double(std::max<benchmark::IterationCount>(1, state.iterations())) / raw;
}

}  // namespace bench
