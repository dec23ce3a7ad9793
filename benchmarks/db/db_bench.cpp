// The database layer against SQLite used directly, on a table of 32 767 rows; the ratios of the
// two are printed at the end of the run.
#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kRows = 32767;

struct Data {
    QTemporaryDir dir;
    QString path;
    db::Workspace ws = db::Workspace::local();
    db::Database d;
    sqlite3* raw = nullptr;

    Data()
    {
        path = QDir(dir.path()).filePath(QStringLiteral("bench.mdb"));
        d = ws.createDatabase(path);
        for (const char* t : {"t", "small"})
            d.execute(QStringLiteral("CREATE TABLE %1 (num COUNTER CONSTRAINT MaCle PRIMARY KEY, n INTEGER, "
                                     "nom TEXT(30), prix DOUBLE, d DATE)").arg(QLatin1String(t)));
        ws.beginTrans();
        for (int i = 1; i <= kRows; ++i) {
            const QVariantList v = {i, QStringLiteral("Désignation %1").arg(i), i * 1.25, QDate(2024, 1, 1).addDays(i % 365)};
            d.execute(QStringLiteral("insert into t (n, nom, prix, d) values (?, ?, ?, ?)"), v);
            if (i <= 1024) d.execute(QStringLiteral("insert into small (n, nom, prix, d) values (?, ?, ?, ?)"), v);
        }
        ws.commitTrans();
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
    }
    ~Data() { sqlite3_close(raw); }
};

Data& data()
{
    static Data instance;
    return instance;
}

void WalkDynaset_Layer(benchmark::State& state)
{
    auto& x = data();
    for (auto _ : state) {
        db::Recordset rs = x.d.openRecordset(QStringLiteral("select * from t order by num"));
        qint64 sum = 0;
        for (; !rs.eof(); rs.moveNext())
            for (int i = 0; i < 5; ++i) sum += rs.field(i).isNull() ? 0 : 1;
        benchmark::DoNotOptimize(sum);
    }
}

void WalkDynaset_Raw(benchmark::State& state)
{
    auto& x = data();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(x.raw, "select * from t order by num", -1, &st, nullptr);
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1);
            sum += sqlite3_column_bytes(st, 2) + static_cast<qint64>(sqlite3_column_double(st, 3));
            sum += sqlite3_column_bytes(st, 4);
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 4));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
}

// The same walk reading the fields by name, as the windows and the report engine do.
void WalkByName_Layer(benchmark::State& state)
{
    auto& x = data();
    for (auto _ : state) {
        db::Recordset rs = x.d.openRecordset(QStringLiteral("select * from t order by num"));
        qint64 sum = 0;
        for (; !rs.eof(); rs.moveNext())
            for (const char* name : {"num", "n", "nom", "prix", "d"}) sum += rs.field(name).isNull() ? 0 : 1;
        benchmark::DoNotOptimize(sum);
    }
}

// A one-row statement opened and read a hundred times, as a look-up by key does. SQLite is
// given its best: the statement prepared once, reset and bound again for every key.
void OpenByKey_Layer(benchmark::State& state)
{
    auto& x = data();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int key = 1; key <= 100; ++key) {
            db::Recordset rs = x.d.openRecordset(QStringLiteral("select * from t where num = ?"), db::RecordsetType::Dynaset, {key * 97});
            for (int i = 0; i < 5; ++i) sum += rs.field(i).isNull() ? 0 : 1;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void OpenByKey_Raw(benchmark::State& state)
{
    auto& x = data();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(x.raw, "select * from t where num = ?", -1, &st, nullptr);
    for (auto _ : state) {
        qint64 sum = 0;
        for (int key = 1; key <= 100; ++key) {
            sqlite3_bind_int(st, 1, key * 97);
            while (sqlite3_step(st) == SQLITE_ROW) {
                sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1);
                sum += sqlite3_column_bytes(st, 2) + static_cast<qint64>(sqlite3_column_double(st, 3));
                sum += sqlite3_column_bytes(st, 4);
                benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
                benchmark::DoNotOptimize(sqlite3_column_text(st, 4));
            }
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
}

void FindFirst_Layer(benchmark::State& state)
{
    auto& x = data();
    const int rows = int(state.range(0));
    db::Recordset rs = x.d.openRecordset(rows == kRows ? QStringLiteral("select * from t order by num")
                                                       : QStringLiteral("select * from small order by num"));
    rs.findFirst(QStringLiteral("num = ?"), {1});
    int key = 0;
    for (auto _ : state) {
        key = (key * 7919 + 13) % rows + 1;
        benchmark::DoNotOptimize(rs.findFirst(QStringLiteral("num = ?"), {key}));
    }
}

void FindFirst_Raw(benchmark::State& state)
{
    auto& x = data();
    const int rows = int(state.range(0));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(x.raw, rows == kRows ? "select * from t where num = ?" : "select * from small where num = ?", -1, &st, nullptr);
    int key = 0;
    for (auto _ : state) {
        key = (key * 7919 + 13) % rows + 1;
        sqlite3_bind_int(st, 1, key);
        benchmark::DoNotOptimize(sqlite3_step(st));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void AddNew1000_Layer(benchmark::State& state)
{
    auto& x = data();
    db::Recordset rs = x.d.openRecordset(QStringLiteral("select * from t where num < 0"));
    const QDate day(2024, 5, 1);
    for (auto _ : state) {
        x.ws.beginTrans();
        for (int i = 0; i < 1000; ++i) {
            rs.addNew();
            rs.setField(1, i);
            rs.setField(2, QStringLiteral("Nouvelle ligne"));
            rs.setField(3, 2.5);
            rs.setField(4, day);
            rs.update();
        }
        x.ws.rollback();
    }
}

void AddNew1000_Raw(benchmark::State& state)
{
    auto& x = data();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(x.raw, "insert into t (n, nom, prix, d) values (?, ?, ?, ?)", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_exec(x.raw, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < 1000; ++i) {
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_text(st, 2, "Nouvelle ligne", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 3, 2.5);
            sqlite3_bind_text(st, 4, "2024-05-01", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(x.raw, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
}

BENCHMARK(WalkDynaset_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkDynaset_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkByName_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenByKey_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenByKey_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindFirst_Layer)->Arg(1024)->Arg(kRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindFirst_Raw)->Arg(1024)->Arg(kRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddNew1000_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(AddNew1000_Raw)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so that the ratios can be printed after the table; with
// --benchmark_repetitions, the median of the repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !medians.count(r.run_name.str()))
                ns[r.run_name.str()] = r.GetAdjustedRealTime() * unitNs(r.time_unit);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians.insert(r.run_name.str());
                ns[r.run_name.str()] = r.GetAdjustedRealTime() * unitNs(r.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> medians;
    static double unitNs(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kSecond: return 1e9;
        default: return 1;
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios, layer / SQLite directly (same run):\n");
    const char* pairs[][2] = {{"WalkDynaset_Layer", "WalkDynaset_Raw"},
                              {"WalkByName_Layer", "WalkDynaset_Raw"},
                              {"OpenByKey_Layer", "OpenByKey_Raw"},
                              {"FindFirst_Layer/1024", "FindFirst_Raw/1024"},
                              {"FindFirst_Layer/32767", "FindFirst_Raw/32767"},
                              {"AddNew1000_Layer", "AddNew1000_Raw"}};
    for (const auto& p : pairs) {
        const auto a = reporter.ns.find(p[0]), b = reporter.ns.find(p[1]);
        if (a != reporter.ns.end() && b != reporter.ns.end() && b->second > 0)
            std::printf("  %-24s %8.2fx  (%.1f us vs %.1f us)\n", p[0], a->second / b->second, a->second / 1e3, b->second / 1e3);
    }
    const auto s = reporter.ns.find("FindFirst_Layer/1024"), l = reporter.ns.find("FindFirst_Layer/32767");
    if (s != reporter.ns.end() && l != reporter.ns.end())
        std::printf("  FindFirst cost, 32767 rows / 1024 rows: %.2fx\n", l->second / s->second);
    benchmark::Shutdown();
    return 0;
}
