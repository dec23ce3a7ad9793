// The database layer beside SQLite alone on a table of 32 767 rows (and one of 1 024), in the
// same run ("ratio" = the layer's time / the raw time): a walk over every row reading each field
// by position and by name, a hundred look-ups by key, a find in an open recordset, and a
// thousand rows added in a transaction that is rolled back.
#include "benchmarks/bench_main.h"
#include "benchmarks/raw_sqlite.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 32767;
constexpr int kSmall = 1024;

struct Data {
    QString path = QDir(bench::folder().path()).filePath(QStringLiteral("bench.mdb"));
    db::Workspace ws = db::Workspace::local();
    db::Database d;

    Data()
    {
        d = ws.createDatabase(path);
        for (const char* t : {"t", "small"})
            d.execute(QStringLiteral("CREATE TABLE %1 (num COUNTER CONSTRAINT MaCle PRIMARY KEY, n INTEGER, "
                                     "nom TEXT(30), prix DOUBLE, d DATE)").arg(QLatin1String(t)));
        ws.beginTrans();
        for (int i = 1; i <= kRows; ++i) {
            const QVariantList v = {i, QStringLiteral("Désignation %1").arg(i), i * 1.25, QDate(2024, 1, 1).addDays(i % 365)};
            d.execute(QStringLiteral("insert into t (n, nom, prix, d) values (?, ?, ?, ?)"), v);
            if (i <= kSmall) d.execute(QStringLiteral("insert into small (n, nom, prix, d) values (?, ?, ?, ?)"), v);
        }
        ws.commitTrans();
    }
};

Data& data()
{
    static Data instance;
    return instance;
}

// The time of one statement through SQLite alone, every row read.
double rawWalk()
{
    bench::RawFile raw(data().path);
    sqlite3_stmt* st = raw.prepare("select * from t order by num");
    const double s = bench::warmSeconds([&] { bench::run(st); });
    sqlite3_finalize(st);
    return s;
}

template <typename ReadRow>
void Walk(benchmark::State& state, ReadRow readRow)
{
    auto& x = data();
    const double raw = rawWalk();
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        total += bench::meanSeconds([&] {
            db::Recordset rs = x.d.openRecordset(QStringLiteral("select * from t order by num"));
            rows = 0;
            for (; !rs.eof(); rs.moveNext(), ++rows)
                readRow(rs);
        }, 1);
    }
    bench::report(state, total, raw, rows);
}

void WalkDynaset(benchmark::State& state)
{
    Walk(state, [](db::Recordset& rs) {
        for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(rs.field(i));
    });
}

// The same walk reading the fields by name, as the windows and the report engine do.
void WalkByName(benchmark::State& state)
{
    Walk(state, [](db::Recordset& rs) {
        for (const char* name : {"num", "n", "nom", "prix", "d"}) benchmark::DoNotOptimize(rs.field(name));
    });
}

// A one-row statement opened and read a hundred times, as a look-up by key does. SQLite is
// given its best: the statement prepared once, reset and bound again for every key.
void OpenByKey(benchmark::State& state)
{
    auto& x = data();
    double raw = 0;
    {
        bench::RawFile r(x.path);
        sqlite3_stmt* st = r.prepare("select * from t where num = ?");
        raw = bench::warmSeconds([&] {
            for (int key = 1; key <= 100; ++key) {
                sqlite3_reset(st);
                sqlite3_bind_int(st, 1, key * 97);
                while (sqlite3_step(st) == SQLITE_ROW) bench::readColumns(st);
            }
        }, 20);
        sqlite3_finalize(st);
    }
    double total = 0;
    for (auto _ : state) {
        total += bench::meanSeconds([&] {
            for (int key = 1; key <= 100; ++key) {
                db::Recordset rs = x.d.openRecordset(QStringLiteral("select * from t where num = ?"),
                                                     db::RecordsetType::Dynaset, {key * 97});
                for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(rs.field(i));
            }
        }, 1);
    }
    bench::report(state, total, raw, 100);
}

// A find by key in an open recordset of 1 024 or 32 767 rows, a thousand times; SQLite alone
// runs the keyed statement. The layer's cost must not grow with the rows.
void FindFirst(benchmark::State& state)
{
    auto& x = data();
    const int rows = int(state.range(0));
    const char* table = rows == kRows ? "t" : "small";
    double raw = 0;
    {
        bench::RawFile r(x.path);
        sqlite3_stmt* st = r.prepare(QByteArray("select * from ") + table + " where num = ?");
        raw = bench::warmSeconds([&] {
            int key = 0;
            for (int i = 0; i < 1000; ++i) {
                key = (key * 7919 + 13) % rows + 1;
                sqlite3_reset(st);
                sqlite3_bind_int(st, 1, key);
                benchmark::DoNotOptimize(sqlite3_step(st));
            }
        }, 20);
        sqlite3_finalize(st);
    }
    db::Recordset rs = x.d.openRecordset(QStringLiteral("select * from %1 order by num").arg(QLatin1String(table)));
    rs.findFirst(QStringLiteral("num = ?"), {1});
    double total = 0;
    for (auto _ : state) {
        total += bench::meanSeconds([&] {
            int key = 0;
            for (int i = 0; i < 1000; ++i) {
                key = (key * 7919 + 13) % rows + 1;
                benchmark::DoNotOptimize(rs.findFirst(QStringLiteral("num = ?"), {key}));
            }
        }, 1);
    }
    bench::report(state, total, raw, rows);
}

// A thousand rows added through a recordset in a transaction that is rolled back; SQLite alone
// runs one prepared insert a thousand times.
void AddNew1000(benchmark::State& state)
{
    auto& x = data();
    double raw = 0;
    {
        bench::RawFile r(x.path);
        sqlite3_stmt* st = r.prepare("insert into t (n, nom, prix, d) values (?, ?, ?, ?)");
        raw = bench::warmSeconds([&] {
            r.exec("BEGIN");
            for (int i = 0; i < 1000; ++i) {
                sqlite3_bind_int(st, 1, i);
                sqlite3_bind_text(st, 2, "Nouvelle ligne", -1, SQLITE_STATIC);
                sqlite3_bind_double(st, 3, 2.5);
                sqlite3_bind_text(st, 4, "2024-05-01", -1, SQLITE_STATIC);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            r.exec("ROLLBACK");
        }, 20);
        sqlite3_finalize(st);
    }
    db::Recordset rs = x.d.openRecordset(QStringLiteral("select * from t where num < 0"));
    const QDate day(2024, 5, 1);
    double total = 0;
    for (auto _ : state) {
        total += bench::meanSeconds([&] {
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
        }, 1);
    }
    bench::report(state, total, raw, 1000);
}

}  // namespace

BENCHMARK(WalkDynaset)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkByName)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindFirst)->Arg(kSmall)->Arg(kRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddNew1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The data, made after the scratch folder, goes before it.
    return bench::runOffscreen(argc, argv);
}
