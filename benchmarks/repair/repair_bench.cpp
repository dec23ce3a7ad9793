// The repair of a yearly file at its largest (Perm2026.MDB holding 200 003 movements) cut in
// half: the engine's repair alone, then the whole repaired copy the repair windows make (the
// counts before and after, the repair, the compaction), with the movements it kept.
#include "benchmarks/bench_main.h"
#include "benchmarks/yearly_movements.h"
#include "common/state/globals.h"
#include "common/file_safety/repair_copy.h"
#include "platform/db/db.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

QString path(const QString& name) { return bench::programFile(name); }

void closeAll() { globals::Espace_Travail.close(); }

// The sound yearly file, made once.
void prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    QDir(bench::folder().path()).mkpath("prog");
    bench::makeLargestYear(path("sain.MDB"));
}

// Perm2026.MDB as the sound file cut in half.
void cutInHalf()
{
    QFile::remove(path("Perm2026.MDB"));
    QFile::remove(path("Perm2026.MDB.rep"));
    QFile::copy(path("sain.MDB"), path("Perm2026.MDB"));
    QFile f(path("Perm2026.MDB"));
    f.resize(f.size() / 2);
}

int movements(const QString& file)
{
    return db::Workspace::local().openDatabase(file, true).openRecordset("Permanent", db::RecordsetType::Table).recordCount();
}

// Times `repair` on the file cut in half; it returns the file it wrote (empty when it failed).
template <typename Repair>
void timeRepair(benchmark::State& state, Repair repair)
{
    prepare();
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cutInHalf();
        state.ResumeTiming();
        const QString repaired = repair();
        state.PauseTiming();
        if (repaired.isEmpty()) {
            state.SkipWithError("the repair failed");
            break;
        }
        kept = movements(repaired);
        state.ResumeTiming();
    }
    state.counters["movements_kept"] = kept;
    state.counters["file_MB"] = double(QFile(path("sain.MDB")).size()) / 1e6;
}

void RepairOfAYearCutInHalf(benchmark::State& state)
{
    timeRepair(state, [] {
        db::repairDatabase(path("Perm2026.MDB"));
        return path("Perm2026.MDB");
    });
}

void RepairedCopyOfAYearCutInHalf(benchmark::State& state)
{
    timeRepair(state, [] {
        const common::RepairCopyResult r = common::makeRepairCopy(path("Perm2026.MDB"));
        return r.ok ? r.copy : QString();
    });
}

}  // namespace

BENCHMARK(RepairOfAYearCutInHalf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RepairedCopyOfAYearCutInHalf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv, closeAll);
}
