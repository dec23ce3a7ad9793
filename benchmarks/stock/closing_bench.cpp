// The closing of a fiscal year of 5 000 products with 50 movements each (250 000 rows), beside
// what SQLite alone does for the same result in the same run: copy the year's file, sum each
// product's movements, empty the movements and write the opening rows in one transaction
// ("ratio" = closing time / raw time). Each closing is cancelled, untimed, before the next.
#include "benchmarks/bench_main.h"
#include "benchmarks/raw_sqlite.h"
#include "benchmarks/yearly_movements.h"
#include "common/state/globals.h"
#include "inventory/stock/fiscal_year.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kProducts = 5000;
constexpr int kMovements = 50;

QString path(const QString& name) { return bench::programFile(name); }

// The same closing through SQLite alone: the file copied, its movements summed by product,
// emptied, and one opening row written per product, in one transaction.
double rawSeconds()
{
    const QString to = path("raw_next.MDB");
    QFile::remove(to);
    QElapsedTimer t;
    t.start();
    QFile::copy(globals::Chemin_Base_Exercice, to);
    {
        bench::RawFile raw(to);
        std::vector<std::pair<sqlite3_int64, double>> sums;
        sqlite3_stmt* st = raw.prepare("select designation, sum(Qte) from Permanent group by designation");
        while (sqlite3_step(st) == SQLITE_ROW)
            sums.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_double(st, 1));
        sqlite3_finalize(st);
        raw.exec("begin");
        raw.exec("delete from Permanent");
        st = raw.prepare("insert into Permanent (date, designation, Qte, Prix, E_S, Suppr, fournisseur)"
                         " values ('2026-01-01', ?, ?, 0, 1, 0, -1)");
        for (const auto& [product, qte] : sums) {
            sqlite3_bind_int64(st, 1, product);
            sqlite3_bind_double(st, 2, qte);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        raw.exec("commit");
    }
    const double s = t.nsecsElapsed() / 1e9;
    QFile::remove(to);
    return s;
}

void CloseAYear(benchmark::State& state)
{
    bench::openInventoryWithAYear(kProducts, kMovements);
    ui::MessageInterceptor quiet;
    double total = 0, raw = 0;
    for (auto _ : state) {
        raw += rawSeconds();
        QElapsedTimer t;
        t.start();
        const bool closed = stock::closeFiscalYear();
        total += t.nsecsElapsed() / 1e9;
        if (!closed || globals::Annee_Exercice != 2026) {
            state.SkipWithError("the closing did not complete");
            break;
        }
        state.PauseTiming();
        stock::cancelLastClosing();
        state.ResumeTiming();
    }
    const double n = std::max<double>(1, double(state.iterations()));
    state.counters["raw_ms"] = raw / n * 1000;
    state.counters["ratio"] = total / raw;
}

}  // namespace

BENCHMARK(CloseAYear)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv, [] {
        common::Ferme_Base_Exercice();
        common::Ferme_Base_Invent();
    });
}
