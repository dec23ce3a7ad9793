// The start-up of El_tarvel on a program folder at its largest (32 767 items in invent.mdb and
// Perm2025.MDB holding 5 000 products with 50 movements each, 250 000 rows), beside SQLite's
// quick check of each of the two files, which the start-up runs before opening them: the
// start-up without the check is the first less the other two. The files are in the system's
// cache, as on any start after the first.
#include "benchmarks/bench_main.h"
#include "benchmarks/yearly_movements.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/invent_db.h"
#include "common/base/password.h"
#include "common/base/schema.h"
#include "common/base/settings.h"
#include "inventory/shell/resolution.h"
#include "inventory/shell/startup.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Items are numbered 1 to kItems in lignes; kProducts times kMovements gives the 250 000 movements
// of the yearly file.
constexpr int kItems = 32767;
constexpr int kProducts = 5000;
constexpr int kMovements = 50;

using bench::folder;

QString path(const QString& name) { return bench::programFile(name); }

// Closes the main base, then the yearly base, then the workspace; it is used between timed
// start-ups and, through runOffscreen, at exit.
void closeAll()
{
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    globals::Espace_Travail.close();
}

// A delivered program folder that has run: workgroup file, settings, template, and the two
// databases filled.
void prepare()
{
    using namespace globals;
    // Built once per process, so every run of the benchmark reuses the same folder and files.
    static bool done = false;
    if (done) return;
    done = true;
    QDir(folder().path()).mkpath("prog/ARCHIVES");
    QDir(folder().path()).mkpath("sys");
    // Points the program and system directories at the folders made above, and the printer list at
    // PDF alone.
    qputenv("ECOLE_PROGRAM_DIR", QDir(folder().path()).filePath("prog").toUtf8());
    qputenv("ECOLE_SYSTEM_DIR", QDir(folder().path()).filePath("sys").toUtf8());
    qputenv("ECOLE_PRINTERS", "PDF");
    db::createWorkgroupFile(path("system.mdw"), "ADMIN", "K7PQ2XWM");
    db::writeEngineSettings(QDir(folder().path()).filePath("sys/QDL.INI"), "K7PQ2XWM");
    // Only slots 1 and 4 of the identity are filled; the other fifteen stay empty strings.
    std::array<QString, 17> identity;
    identity[1] = "Lycee des Oliviers";
    identity[4] = "BLIDA";
    common::writeIdentity(path("trvl_crp.CFG"), identity);
    common::writeLanguageRecord(path("trvl_crp.CFG"), -1);
    common::writeCfgRecord(path("trvl_crp.CFG"), 1, common::Encode_Mot_Passe(QString(), 1000));
    common::writeCfgRecord(path("trvl_crp.CFG"), 2, common::Encode_Mot_Passe(QString(), 1000));
    schema::buildTemplate(path("invent00.mdb"));
    QFile::copy(path("invent00.mdb"), path("invent.mdb"));
    // Owner read and write are set on the copy so it can be written whatever the template's
    // permissions were.
    QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);

    Espace_Travail = db::Workspace::local();
    common::Ouvre_Base_Invent();
    db::Database& d = Base_Principale;
    d.execute("insert into ParaPerm (P_INI, P_Decalage) values (2025, 0)");
    for (const char* n : {"Chaise", "Table", "Armoire", "Tableau", "Ordinateur", "Imprimante"})
        d.execute("insert into designat (designation) values (?)", {QString(n)});
    // All items go in under one transaction. Item 400, for instance, gets 2024-01-01 plus 34 days
    // (2024-02-04), designation 5 and price 500.0.
    Espace_Travail.beginTrans();
    const QDate start(2024, 1, 1);
    for (int n = 1; n <= kItems; ++n)
        d.execute("insert into lignes (n_inscri, date_entree, designation, Origine, affectation, etat, fournisseur,"
                  " prix, suppr, Sortie) values (?, ?, ?, 1, 1, 1, -1, ?, False, 0)",
                  {n, start.addDays(n % 366), 1 + n % 6, 100.0 + n % 900});
    Espace_Travail.commitTrans();
    Chemin_Base_Exercice = path("Perm2025.MDB");
    // The main base is closed before it is copied, so the yearly file starts as a copy of the
    // filled main base; it is then opened and filled with movements.
    common::Ferme_Base_Invent();
    QFile::copy(path("invent.mdb"), Chemin_Base_Exercice);
    common::Ouvre_Base_Exercice();
    bench::fillYear(Base_Exercice, kProducts, kMovements);
    // Leaves nothing open, so each timed start-up opens both files itself.
    closeAll();
}

void StartUpAtTheLargest(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    // The hooks keep the benchmark running: ending the program does nothing, repair is declined
    // and any resolution change reports success.
    common::setEndProgramHook([](int) {});
    common::setRepairHook([] { return false; });
    shell::setResolutionChanger([](int, int) { return true; });
    double startup = 0, quickMain = 0, quickYearly = 0;
    for (auto _ : state) {
        bool ready = false;
        startup += bench::meanSeconds([&] { ready = shell::runStartup({}) == shell::StartupResult::Ready; }, 1);
        // A start-up counts only if it returns Ready and the yearly base is open afterwards.
        if (!ready || !globals::Base_Exercice.isOpen()) {
            state.SkipWithError("the start-up did not complete");
            break;
        }
        state.PauseTiming();
        // Untimed: the files are closed so the quick checks and the next start-up find them
        // closed.
        closeAll();
        quickMain += bench::meanSeconds([] { benchmark::DoNotOptimize(db::quickCheckDatabase(path("invent.mdb"))); }, 1);
        quickYearly += bench::meanSeconds([] { benchmark::DoNotOptimize(db::quickCheckDatabase(path("Perm2025.MDB"))); }, 1);
        state.ResumeTiming();
    }
    // At least 1, so the averages never divide by zero.
    const double n = std::max<double>(1, double(state.iterations()));
    state.counters["startup_ms"] = startup / n * 1000;
    state.counters["quick_main_ms"] = quickMain / n * 1000;
    state.counters["quick_yearly_ms"] = quickYearly / n * 1000;
    // The start-up less both checks: 400 ms of start-up with checks of 60 and 40 ms gives 300.
    state.counters["without_ms"] = (startup - quickMain - quickYearly) / n * 1000;
    state.counters["main_MB"] = double(QFile(path("invent.mdb")).size()) / 1e6;
    state.counters["yearly_MB"] = double(QFile(path("Perm2025.MDB")).size()) / 1e6;
}

}  // namespace

BENCHMARK(StartUpAtTheLargest)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv, closeAll);
}
