// The activity and monthly reports over 100 000 loans spread over three school years, 50
// themes, 12 classes and both sexes; each beside the statements it runs, through SQLite directly
// in the same run ("ratio" = report time / raw time): for the activity report its one reading of
// `pret` grouped by the breakdown's column, sex and return; for the monthly report the classes,
// the pupils by class, the month's loans by class and sex and the teachers' loans.
#include "benchmarks/bench_main.h"
#include "benchmarks/raw_sqlite.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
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

namespace {

// With 100000 loans over 2000 subscribers, each subscriber ends up with 50 loans.
constexpr int kThemes = 50;
constexpr int kClasses = 12;
constexpr int kSubscribers = 2000;
constexpr int kLoans = 100000;

using bench::folder;

QString path(const QString& name) { return bench::programFile(name); }

void prepare()
{
    static bool done = false;
    // All five benchmarks share one library file, built on the first call only.
    if (done)
        return;
    done = true;
    QDir(folder().path()).mkpath("prog");
    QDir(folder().path()).mkpath("sys");
    qputenv("ECOLE_PROGRAM_DIR", QDir(folder().path()).filePath("prog").toUtf8());
    qputenv("ECOLE_SYSTEM_DIR", QDir(folder().path()).filePath("sys").toUtf8());
    lib::createLibraryDatabase(path(lib::kLibraryFile));
    globals::Espace_Travail = db::Workspace::local();
    common::setRepairHook([] { return false; });
    common::setEndProgramHook([](int) {});
    lib::Ouvre_Base_Biblio();
    db::Database& d = globals::Base_Principale;
    // Every insert below runs in this one transaction, committed at the end.
    db::Transaction t(globals::Espace_Travail);
    for (int i = 1; i <= kClasses; ++i)
        d.execute("insert into Classes (Num, Classe, Cycle, Niveau, Ordre) values (?, ?, 1, 1, ?)",
                  {i, QStringLiteral("Classe %1").arg(i), i});
    for (int i = 1; i <= kThemes; ++i)
        d.execute("insert into Themes (Themes, A_themes) values (?, '')", {QStringLiteral("Thème %1").arg(i)});
    // Every tenth subscriber gets proffession 1 and class -1, and the rest get class 1 + s % 12.
    // Sex alternates, and s % 50 == 7 marks the row deleted: subscriber 25 is class 2, sex 1,
    // kept; subscriber 7 is class 8, sex 1, deleted.
    for (int s = 0; s < kSubscribers; ++s)
        d.execute("insert into abonne (carte, nom, prenom, proffession, num_classe, niveau, Cycle, sexe, suppr)"
                  " values (?, 'NOM', 'Prénom', ?, ?, 1, 1, ?, ?)",
                  {QStringLiteral("C%1").arg(s), s % 10 == 0 ? 1 : 0, s % 10 == 0 ? -1 : 1 + s % kClasses, s % 2,
                   s % 50 == 7});
    const QDate start(2021, 9, 1);
    // Loans go to subscribers in turn, 100 per day from 1 September 2021, so the last is dated 999
    // days later. Sex, proffession and class are copied from the subscriber. Loan 2025 goes to
    // subscriber 25 on 21 September 2021 and is returned (2025 % 7 is 2), with theme 26, language
    // 1 and class 2.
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

// The one grouped reading of `pret` the activity report makes, through SQLite alone.
double rawGrouped(const char* column)
{
    bench::RawFile r(path(lib::kLibraryFile));
    // Prepared before timing so only its execution is measured; the column is pasted into both the
    // select list and the group by.
    sqlite3_stmt* st = r.prepare(QByteArray("select ") + column + ", Sexe, restitution, count(*) from pret where"
                                 " date_pret >= ?1 and date_pret <= ?2 group by " + column + ", Sexe, restitution");
    // The bound dates cover the same school year, 2022-09-01 to 2023-08-31, that Activity hands
    // the report in day/month/year form.
    const double s = bench::warmSeconds([&] { bench::run(st, {"2022-09-01", "2023-08-31"}); }, 3);
    sqlite3_finalize(st);
    return s;
}

void Activity(benchmark::State& state, lib::stats::Breakdown breakdown, const char* column)
{
    prepare();
    ui::MessageInterceptor quiet;
    // The raw time is taken once, before the loop, and is not repeated per iteration.
    const double raw = rawGrouped(column);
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
        // Only the report's run is added to total; rows keeps the size of the last report's rows.
        total += t.nsecsElapsed() / 1e9;
        rows = r.rows().size();
    }
    bench::report(state, total, raw, double(rows));
}

// Each breakdown is paired with the pret column its raw grouping uses; the global report is
// compared with grouping by Proffession.
void ActivityByTheme(benchmark::State& state) { Activity(state, lib::stats::Breakdown::Theme, "num_theme"); }
void ActivityByClass(benchmark::State& state) { Activity(state, lib::stats::Breakdown::Class, "num_classe"); }
void ActivityByLanguage(benchmark::State& state) { Activity(state, lib::stats::Breakdown::Language, "Langue"); }
void ActivityGlobal(benchmark::State& state) { Activity(state, lib::stats::Breakdown::Global, "Proffession"); }

void MonthlyByClass(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    // The report's own statements: the classes, the pupils by class, the month's loans by class
    // and sex, the teachers' loans of the month.
    double raw = 0;
    {
        // The statements are finalized inside this block, before the raw file object goes out of
        // scope.
        bench::RawFile r(path(lib::kLibraryFile));
        sqlite3_stmt* classes = r.prepare("select * from classes order by ordre");
        sqlite3_stmt* pupils = r.prepare("select num_classe, count(num) as S1 from Abonne group by num_classe");
        sqlite3_stmt* loans = r.prepare("select num_classe, Sexe, count(*) as n from pret where date_pret >= ?1"
                                        " and date_pret <= ?2 group by num_classe, Sexe");
        sqlite3_stmt* teachers = r.prepare("select count(*) from pret where date_pret >= ?1 and date_pret <= ?2"
                                           " and proffession = 1");
        raw = bench::warmSeconds([&] {
            bench::run(classes);
            bench::run(pupils);
            // March 2023, the month the report below is computed for.
            bench::run(loans, {"2023-03-01", "2023-03-31"});
            bench::run(teachers, {"2023-03-01", "2023-03-31"});
        }, 3);
        for (sqlite3_stmt* st : {classes, pupils, loans, teachers})
            sqlite3_finalize(st);
    }
    double total = 0;
    size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        lib::stats::MonthlyReport m;
        // Month 3 of the year given as text, matching the bounds of the raw statements above.
        if (!m.compute(3, QStringLiteral("2023"))) {
            state.SkipWithError("the report was refused");
            return;
        }
        total += t.nsecsElapsed() / 1e9;
        rows = m.rows().size();
    }
    bench::report(state, total, raw, double(rows));
}

}  // namespace

// Five iterations each; the raw timing is made once per benchmark whatever the count.
BENCHMARK(ActivityByTheme)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ActivityByClass)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ActivityByLanguage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ActivityGlobal)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MonthlyByClass)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The clean-up at exit closes the library base opened by prepare.
    return bench::runOffscreen(argc, argv, [] {
        lib::Ferme_Base_Biblio();
    });
}
