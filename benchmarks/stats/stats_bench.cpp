// The activity and monthly reports over 100 000 loans spread over three school years, 50
// themes, 12 classes and both sexes; each beside the counting statements the report stands
// for, run through SQLite directly in the same run: four counts per row of the breakdown
// (loans, boys' loans, returns, boys' returns), or per class pupils, loans and boys' loans
// ("ratio" = report time / raw time). The report reads `pret` once per breakdown, grouped by the
// breakdown's column, sex and return; that one statement alone through SQLite is measured too
// ("grouped_ratio").
#include "common/globals.h"
#include "common/hooks.h"
#include "library/base/lib_globals.h"
#include "library/base/library_db.h"
#include "library/stats/activity.h"
#include "library/stats/monthly.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>

namespace {

constexpr int kThemes = 50;
constexpr int kClasses = 12;
constexpr int kSubscribers = 2000;
constexpr int kLoans = 100000;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString path(const QString& name) { return QDir(folder().path()).filePath("prog/" + name); }

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir(folder().path()).mkpath("prog");
    QDir(folder().path()).mkpath("sys");
    qputenv("ECOLE_PROGRAM_DIR", QDir(folder().path()).filePath("prog").toUtf8());
    qputenv("ECOLE_SYSTEM_DIR", QDir(folder().path()).filePath("sys").toUtf8());
    lib::createLibraryDatabase(path(lib::kLibraryFile));
    globals::Espace_Travail = db::Workspace::local();
    common::setRepairHook([] {});
    common::setEndProgramHook([](int) {});
    lib::Ouvre_Base_Biblio();
    db::Database& d = globals::Base_Principale;
    db::Transaction t(globals::Espace_Travail);
    for (int i = 1; i <= kClasses; ++i)
        d.execute("insert into Classes (Num, Classe, Cycle, Niveau, Ordre) values (?, ?, 1, 1, ?)",
                  {i, QStringLiteral("Classe %1").arg(i), i});
    for (int i = 1; i <= kThemes; ++i)
        d.execute("insert into Themes (Themes, A_themes) values (?, '')", {QStringLiteral("Thème %1").arg(i)});
    for (int s = 0; s < kSubscribers; ++s)
        d.execute("insert into abonne (carte, nom, prenom, proffession, num_classe, niveau, Cycle, sexe, suppr)"
                  " values (?, 'NOM', 'Prénom', ?, ?, 1, 1, ?, ?)",
                  {QStringLiteral("C%1").arg(s), s % 10 == 0 ? 1 : 0, s % 10 == 0 ? -1 : 1 + s % kClasses, s % 2,
                   s % 50 == 7});
    const QDate start(2021, 9, 1);
    for (int n = 0; n < kLoans; ++n) {
        const int s = n % kSubscribers;
        const QDate lent = start.addDays(n / 100);
        d.execute("insert into pret (carte, cote, date_pret, Date_rest, restitution, Num_Theme, Langue, Sexe,"
                  " proffession, Num_Classe) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {QStringLiteral("C%1").arg(s), QStringLiteral("L%1").arg(n % 5000), lent, lent.addDays(14),
                   n % 7 != 0, 1 + n % kThemes, n % 4, s % 2, s % 10 == 0 ? 1 : 0,
                   s % 10 == 0 ? -1 : 1 + s % kClasses});
    }
    t.commit();
}

int collateNoCase(void*, int n1, const void* s1, int n2, const void* s2)
{
    const int r = sqlite3_strnicmp(static_cast<const char*>(s1), static_cast<const char*>(s2), std::min(n1, n2));
    return r != 0 ? r : n1 - n2;
}

// The library file opened by SQLite alone, with the collation its text columns name.
struct Raw {
    sqlite3* db = nullptr;
    Raw()
    {
        sqlite3_open_v2(path(lib::kLibraryFile).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_create_collation(db, "NOCASE_FR", SQLITE_UTF8, nullptr, collateNoCase);
    }
    ~Raw() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
        return st;
    }
    // The first column of the one row of a count, with the period and a key bound.
    static qint64 count(sqlite3_stmt* st, const char* first, const char* last, qint64 key)
    {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, first, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, last, -1, SQLITE_STATIC);
        if (sqlite3_bind_parameter_count(st) >= 3)
            sqlite3_bind_int64(st, 3, key);
        qint64 n = 0;
        if (sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        return n;
    }
    static double seconds(const std::function<void()>& work, int runs = 3)
    {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i)
            work();
        return t.nsecsElapsed() / 1e9 / runs;
    }
};

// The four counts of every row of a breakdown, as the report's definition states them.
double rawActivity(const char* column, const std::vector<qint64>& keys)
{
    Raw r;
    const QByteArray base = QByteArray("select count(*) from pret where date_pret >= ?1 and date_pret <= ?2 and ") +
                            column + " = ?3";
    sqlite3_stmt* sts[4] = {r.prepare(base.constData()), r.prepare((base + " and Sexe = 0").constData()),
                            r.prepare((base + " and restitution = 1").constData()),
                            r.prepare((base + " and restitution = 1 and Sexe = 0").constData())};
    qint64 sink = 0;
    const double s = Raw::seconds([&] {
        for (qint64 key : keys)
            for (sqlite3_stmt* st : sts)
                sink += Raw::count(st, "2022-09-01", "2023-08-31", key);
    });
    benchmark::DoNotOptimize(sink);
    for (sqlite3_stmt* st : sts)
        sqlite3_finalize(st);
    return s;
}

// The one grouped reading of `pret` the report makes, through SQLite alone.
double rawGrouped(const char* column)
{
    Raw r;
    const QByteArray sql = QByteArray("select ") + column + ", Sexe, restitution, count(*) from pret where date_pret >= ?1"
                           " and date_pret <= ?2 group by " + column + ", Sexe, restitution";
    sqlite3_stmt* st = r.prepare(sql.constData());
    qint64 sink = 0;
    const double s = Raw::seconds([&] {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, "2022-09-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "2023-08-31", -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            sink += sqlite3_column_int64(st, 3);
    });
    benchmark::DoNotOptimize(sink);
    sqlite3_finalize(st);
    return s;
}

void report(benchmark::State& state, double total, double raw, size_t rows)
{
    state.counters["rows"] = double(rows);
    state.counters["raw_ms"] = raw * 1000;
    state.counters["ratio"] = total / double(std::max<qint64>(1, state.iterations())) / raw;
}

std::vector<qint64> range(int from, int to)
{
    std::vector<qint64> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

void Activity(benchmark::State& state, lib::stats::Breakdown breakdown, const char* column, std::vector<qint64> keys)
{
    prepare();
    ui::MessageInterceptor quiet;
    const double raw = rawActivity(column, keys);
    double total = 0;
    size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        lib::stats::ActivityReport r;
        if (!r.run(QStringLiteral("01/09/2022"), QStringLiteral("31/08/2023"), breakdown)) {
            state.SkipWithError("the report was refused");
            return;
        }
        total += t.nsecsElapsed() / 1e9;
        rows = r.rows().size();
    }
    report(state, total, raw, rows);
    const double grouped = rawGrouped(column);
    state.counters["grouped_ms"] = grouped * 1000;
    state.counters["grouped_ratio"] = total / double(std::max<qint64>(1, state.iterations())) / grouped;
}

void ActivityByTheme(benchmark::State& state) { Activity(state, lib::stats::Breakdown::Theme, "num_theme", range(1, kThemes)); }
void ActivityByClass(benchmark::State& state) { Activity(state, lib::stats::Breakdown::Class, "num_classe", range(1, kClasses)); }
void ActivityByLanguage(benchmark::State& state) { Activity(state, lib::stats::Breakdown::Language, "Langue", range(0, 3)); }
void ActivityGlobal(benchmark::State& state) { Activity(state, lib::stats::Breakdown::Global, "Proffession", {1, 0}); }

void MonthlyByClass(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    double raw = 0;
    {
        Raw r;
        sqlite3_stmt* pupils = r.prepare("select count(num) from abonne where num_classe = ?3 and ?1 is not null and ?2 is not null");
        sqlite3_stmt* loans = r.prepare("select count(*) from pret where date_pret >= ?1 and date_pret <= ?2 and num_classe = ?3");
        sqlite3_stmt* boys = r.prepare("select count(*) from pret where date_pret >= ?1 and date_pret <= ?2 and num_classe = ?3 and Sexe = 0");
        sqlite3_stmt* teachers = r.prepare("select count(*) from pret where date_pret >= ?1 and date_pret <= ?2 and proffession = 1");
        qint64 sink = 0;
        raw = Raw::seconds([&] {
            for (qint64 c = 1; c <= kClasses; ++c)
                for (sqlite3_stmt* st : {pupils, loans, boys})
                    sink += Raw::count(st, "2023-03-01", "2023-03-31", c);
            sink += Raw::count(teachers, "2023-03-01", "2023-03-31", 0);
        });
        benchmark::DoNotOptimize(sink);
        for (sqlite3_stmt* st : {pupils, loans, boys, teachers})
            sqlite3_finalize(st);
    }
    double total = 0;
    size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        lib::stats::MonthlyReport m;
        if (!m.compute(3, QStringLiteral("2023"))) {
            state.SkipWithError("the report was refused");
            return;
        }
        total += t.nsecsElapsed() / 1e9;
        rows = m.rows().size();
    }
    report(state, total, raw, rows);
}

}  // namespace

BENCHMARK(ActivityByTheme)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ActivityByClass)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ActivityByLanguage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ActivityGlobal)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MonthlyByClass)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lib::Ferme_Base_Biblio();
    return 0;
}
