// The copies that keep a school's data: the shut-down copy of the main and yearly databases into
// ARCHIVES, and a dated archive of them, for a year of 5 000 products with 50 movements each
// (250 000 rows), beside what SQLite alone does for the same result in the same run: each file
// checked (its integrity check) and copied ("ratio" = the program's time / raw time).
#include "benchmarks/bench_main.h"
#include "benchmarks/raw_sqlite.h"
#include "benchmarks/yearly_movements.h"
#include "common/file_safety/backup_copy.h"
#include "common/file_safety/database_checks.h"
#include "common/state/globals.h"
#include "common/base/invent_db.h"
#include "inventory/shell/maintenance.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <utility>
#include <vector>

namespace {

constexpr int kProducts = 5000;
constexpr int kMovements = 50;

QString path(const QString& name) { return bench::programFile(name); }

// The databases are copied closed, as the shut-down and the archive copy them; both benchmarks
// copy the same files.
void prepareClosed()
{
    static bool prepared = false;
    if (std::exchange(prepared, true))
        return;
    bench::openInventoryWithAYear(kProducts, kMovements);
    common::Ferme_Base_Exercice();
    common::Ferme_Base_Invent();
}

std::vector<std::pair<QString, QString>> files()
{
    return {{globals::Chemin_Base, QStringLiteral("invent.MDB")},
            {globals::Chemin_Base_Exercice, QStringLiteral("Perm2025.MDB")}};
}

// SQLite alone: each file passes its integrity check, then is copied into `folder`.
double rawSeconds(const QString& folder)
{
    QDir().mkpath(folder);
    for (const auto& [from, name] : files())
        QFile::remove(QDir(folder).filePath(name));
    QElapsedTimer t;
    t.start();
    for (const auto& [from, name] : files()) {
        {
            bench::RawFile raw(from, SQLITE_OPEN_READONLY);
            sqlite3_stmt* st = raw.prepare("pragma integrity_check");
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            sqlite3_finalize(st);
        }
        QFile::copy(from, QDir(folder).filePath(name));
    }
    return t.nsecsElapsed() / 1e9;
}

void report(benchmark::State& state, double total, double raw)
{
    const double n = std::max<double>(1, double(state.iterations()));
    state.counters["raw_ms"] = raw / n * 1000;
    state.counters["ratio"] = total / raw;
}

// The shut-down copy of both databases over the backups of the former shut-down.
void ShutDownCopy(benchmark::State& state)
{
    prepareClosed();
    ui::MessageInterceptor quiet;
    const QString archives = path("ARCHIVES");
    const QStringList tables[] = {common::requiredTablesMain(), common::requiredTablesYearly()};
    double total = 0, raw = 0;
    for (auto _ : state) {
        raw += rawSeconds(path("raw"));
        QElapsedTimer t;
        t.start();
        int i = 0;
        bool copied = true;
        for (const auto& [from, name] : files())
            copied = common::backUpDatabase(from, archives, name, tables[i++]).copied && copied;
        total += t.nsecsElapsed() / 1e9;
        if (!copied) {
            state.SkipWithError("a shut-down copy was not made");
            break;
        }
    }
    report(state, total, raw);
}

// A dated archive of both databases into ARCHIVES, the day's former archive replaced.
void ArchiveADay(benchmark::State& state)
{
    prepareClosed();
    ui::MessageInterceptor quiet;
    const QString archive = shell::maint::archiveFolderFor(path("ARCHIVES"), QStringLiteral("14/12/2026"));
    double total = 0, raw = 0;
    for (auto _ : state) {
        raw += rawSeconds(path("raw"));
        QElapsedTimer t;
        t.start();
        const shell::maint::ArchiveResult r =
            shell::maint::buildArchive(archive, globals::Chemin_Base, globals::Chemin_Base_Exercice, 2025, QString());
        total += t.nsecsElapsed() / 1e9;
        if (!r.ok) {
            state.SkipWithError("the archive was not made");
            break;
        }
    }
    report(state, total, raw);
}

}  // namespace

BENCHMARK(ShutDownCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ArchiveADay)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv); }
