// Rendering to PDF: the item register and a print of book cards; the cost must grow linearly
// with the rows and with the cards.
#include "benchmarks/bench_main.h"
#include "platform/report/report.h"
#include "report/print_fixture.h"
#include "report/register_fixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using bench::folder;

// Builds the register fixture only when its file is missing, so each row count is made once and
// reused by every repetition; the count in the name keeps the 2000 and 20000 files apart. It runs
// before the timed loop, so its cost is not measured.
QString database(int rows) {
    const QString path = folder().filePath(QStringLiteral("invent_%1.mdb").arg(rows));
    if (!QFileInfo::exists(path)) fixture::createRegisterDatabase(path, rows);
    return path;
}

void RegisterToPdf(benchmark::State& state) {
    // The row count comes from the Arg values registered below, 2000 or 20000.
    const int rows = static_cast<int>(state.range(0));
    const QString data = database(rows);
    const QString pdf = folder().filePath(QStringLiteral("regist_%1.pdf").arg(rows));
    report::Request request;
    request.templatePath = QStringLiteral(ECOLE_TEMPLATE_DIR "/regist_F.RPT");
    // The third letterhead line every print of the programs is handed.
    request.options.values.set(QStringLiteral("direction"), QStringLiteral(" Direction de l'Education de : Annaba"));
    request.dataFile = data;
    request.destination = report::Destination::Pdf;
    request.outputPath = pdf;
    // Holds the page count of the last successful print; it stays 0 if no iteration completes.
    int pages = 0;
    for (auto _ : state) {
        const report::Result r = report::print(request);
        if (!r.ok) {
            // Returning straight after skipping leaves the pages and rate counters unset for this
            // run.
            state.SkipWithError(r.message.toStdString().c_str());
            return;
        }
        pages = r.pageCount;
    }
    state.counters["pages"] = pages;
    // kIsRate divides the total by the run's elapsed time: with 20000 rows and 2 iterations, 40000
    // rows are divided by the measured seconds.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

// Every title of the library printed as a card, in the order of Tempon1.
void CardsToPdf(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    const QString data = folder().filePath(QStringLiteral("biblio_%1.mdb").arg(cards));
    if (!QFileInfo::exists(data)) {
        std::vector<int> all(static_cast<size_t>(cards));
        // The order list runs from the card count down to 1, so for 200 cards it is 200, 199, and
        // so on down to 1.
        for (int i = 0; i < cards; ++i) all[static_cast<size_t>(i)] = cards - i;
        fixture::createLibraryDatabase(data, cards, all);
    }
    const QString path = folder().filePath(QStringLiteral("fich_liv.RPT"));
    // The card template is written again on every call, under one name shared by both card counts,
    // unlike the database, which is kept once made.
    fixture::writeFile(path, fixture::cardTemplate());
    report::Request request;
    request.templatePath = path;
    request.dataFile = data;
    request.destination = report::Destination::Pdf;
    request.outputPath = folder().filePath(QStringLiteral("fich_%1.pdf").arg(cards));
    int pages = 0;
    for (auto _ : state) {
        const report::Result r = report::print(request);
        if (!r.ok) {
            state.SkipWithError(r.message.toStdString().c_str());
            return;
        }
        pages = r.pageCount;
    }
    state.counters["pages"] = pages;
    state.counters["cards/s"] = benchmark::Counter(static_cast<double>(cards) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

// Each size prints twice per repetition, and three repetitions are run; only the aggregates of the
// three are shown.
BENCHMARK(RegisterToPdf)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->DisplayAggregatesOnly(true);
BENCHMARK(CardsToPdf)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->DisplayAggregatesOnly(true);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
