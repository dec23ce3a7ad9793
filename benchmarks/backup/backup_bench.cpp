// The shut-down copy of a yearly file at its largest (Perm2026.MDB holding 200 003 movements)
// over its backup and its generation, as every shut-down after the first makes it, beside what
// the count of each table's rows in the files it weighs adds to it ("count_ms": the file and
// its backup; a third count is made when a generation is pruned).
#include "benchmarks/bench_main.h"
#include "benchmarks/yearly_movements.h"
#include "common/file_safety/backup_copy.h"
#include "common/file_safety/database_checks.h"
#include "common/file_safety/fuller_copies.h"
#include "common/state/globals.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

QString path(const QString& name) { return bench::programFile(name); }

// The yearly file and its first shut-down copy, made at the first call.
bool prepared()
{
    static const bool made = [] {
        QDir(bench::folder().path()).mkpath("prog/ARCHIVES");
        bench::makeLargestYear(path("Perm2026.MDB"));
        globals::Espace_Travail.close();
        return common::backUpDatabase(path("Perm2026.MDB"), path("ARCHIVES"), "Perm2026.MDB", common::requiredTablesYearly())
            .copied;
    }();
    return made;
}

void ShutDownCopyOfAYear(benchmark::State& state)
{
    if (!prepared()) {
        state.SkipWithError("the year could not be made");
        return;
    }
    for (auto _ : state) {
        const common::BackupResult r =
            common::backUpDatabase(path("Perm2026.MDB"), path("ARCHIVES"), "Perm2026.MDB", common::requiredTablesYearly());
        if (!r.copied || !r.kept.isEmpty()) {
            state.SkipWithError("the copy was not made as a generation");
            break;
        }
    }
    state.counters["count_ms"] = bench::meanSeconds([] {
        common::rowsByTable(path("Perm2026.MDB"));
        common::rowsByTable(path("ARCHIVES/Perm2026.MDB"));
    }) * 1000;
    state.counters["file_MB"] = double(QFile(path("Perm2026.MDB")).size()) / 1e6;
}

}  // namespace

BENCHMARK(ShutDownCopyOfAYear)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv); }
