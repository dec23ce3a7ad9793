// The item register at its largest (32 767 items): opening the window with both grids (drawn
// once), the entry-date filter and a print of 2 000 rows to PDF; and a listing of 100 000 loan
// rows through the register base shown in a grid. Each runs beside the same query through
// SQLite directly in the same run, each column read in its own type ("ratio" = register time /
// raw query time; "layer_ratio" = the database layer's reading of the query / raw query time).
#include "benchmarks/bench_main.h"
#include "benchmarks/raw_sqlite.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/invent_db.h"
#include "common/window_designs/register_base.h"
#include "common/base/schema.h"
#include "inventory/register/lignes_window.h"
#include "platform/db/db.h"
#include "platform/ui/entry.h"
#include "platform/ui/grid.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// 32 767 items, the largest count this register is filled with.
constexpr int kItems = 32767;

// The text ends with its where clause, so callers can append " and …" filters or an " order by".
const QString kListing = QStringLiteral(
    "select lignes.num, n_inscri, date_entree, origine, prix, affectation, etat, suppr, date_sortie, sortie,"
    " obs, num_serie, fournisseur, lignes.designation as Num_Des, designat.designation as denom"
    " from lignes, designat where designat.num = lignes.designation");

using bench::folder;

QString path(const QString& name) { return bench::programFile(name); }

// invent.mdb with 32 767 items over a year of entry dates, opened as the program opens it.
void prepare()
{
    // Every benchmark calls prepare(); the flag makes it fill the file once per run.
    static bool done = false;
    if (done) return;
    done = true;
    QDir(folder().path()).mkpath("prog");
    QDir(folder().path()).mkpath("sys");
    qputenv("ECOLE_PROGRAM_DIR", QDir(folder().path()).filePath("prog").toUtf8());
    qputenv("ECOLE_SYSTEM_DIR", QDir(folder().path()).filePath("sys").toUtf8());
    // QFile::copy will not replace an existing file, so the copy works only because prepare runs
    // once. The owner read and write permissions are set on the copy after it is made.
    schema::buildTemplate(path("invent00.mdb"));
    QFile::copy(path("invent00.mdb"), path("invent.mdb"));
    QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    // ECOLE_TEMPLATE_DIR is joined to "/" at compile time, and each report file is copied next to
    // invent.mdb.
    for (const char* name : {"regist_F.RPT", "regist_A.rpt"})
        QFile::copy(QStringLiteral(ECOLE_TEMPLATE_DIR "/") + name, path(name));
    globals::Espace_Travail = db::Workspace::local();
    common::setRepairHook([] { return false; });
    common::setEndProgramHook([](int) {});
    common::Ouvre_Base_Invent();
    db::Database& d = globals::Base_Principale;
    const char* names[] = {"Chaise", "Table", "Armoire", "Tableau", "Ordinateur", "Imprimante"};
    // Items below take designation 1 + n % 6 and affectation 1 + n % 20, chosen within the 6 and
    // 20 rows inserted here. Origine and etat are always 1.
    for (const char* n : names) d.execute("insert into designat (designation) values (?)", {QString(n)});
    for (int i = 1; i <= 20; ++i) d.execute("insert into Affect (affectation) values (?)", {QString("Salle %1").arg(i)});
    d.execute("insert into origine (Origine) values ('Achat')");
    d.execute("insert into etats (etat) values ('Bon')");
    globals::Espace_Travail.beginTrans();
    const QDate start(2024, 1, 1);
    // 2024 has 366 days, so n % 366 spreads entry dates from 2024-01-01 to 2024-12-31. Prices run
    // from 100 to 999.
    for (int n = 1; n <= kItems; ++n)
        d.execute("insert into lignes (n_inscri, date_entree, designation, Origine, affectation, etat, fournisseur,"
                  " prix, suppr, Sortie) values (?, ?, ?, 1, ?, 1, -1, ?, False, 0)",
                  {n, start.addDays(n % 366), 1 + n % 6, 1 + n % 20, 100.0 + n % 900});
    globals::Espace_Travail.commitTrans();
}

// Mean time of the statement through SQLite's own interface, reading every column of every row.
double rawSeconds(const QString& sql, const QStringList& params = {}, const QString& file = path("invent.mdb"))
{
    // The default file is worked out at each call. Parameters are bound as UTF-8 texts.
    bench::RawFile raw(file);
    QList<QByteArray> values;
    for (const QString& p : params)
        values << p.toUtf8();
    return bench::warmSeconds([&] {
        // Prepare and finalize both sit inside the timed work, so the raw side also pays for
        // preparing the statement.
        sqlite3_stmt* st = raw.prepare(sql.toUtf8());
        bench::run(st, values);
        sqlite3_finalize(st);
    });
}

// The database layer alone on the same statement: open, then read every field of every row.
double layerSeconds(db::Database& d, const QString& sql)
{
    // The mean is taken over three opens of a snapshot recordset, reading every field of every
    // row.
    return bench::meanSeconds(
        [&] {
            db::Recordset rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                for (int c = 0; c < rs.fieldCount(); ++c)
                    benchmark::DoNotOptimize(rs.field(c));
        },
        3);
}

void OpenWindowAndFillGrids(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    // The raw and layer times are measured once, before the loop, with the same order as the
    // window's.
    const double raw = rawSeconds(kListing + " order by n_inscri, lignes.num");
    const double layer = layerSeconds(globals::Base_Principale, kListing + " order by n_inscri, lignes.num");
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        reg::LignesWindow w;
        w.load();
        // The grid draws what it shows.
        benchmark::DoNotOptimize(w.grid()->grab());
        total += t.nsecsElapsed() / 1e9;
        rows = w.grid()->rowCount();
    }
    bench::report(state, total, raw, rows);
    state.counters["layer_ratio"] = layer / raw;
}

void FilterByDates(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    // The raw side binds ISO dates, and the window below gets the same range typed as dd/MM/yyyy.
    const double raw = rawSeconds(kListing + " and date_entree >= ? and date_entree <= ? order by n_inscri, lignes.num",
                                  {"2024-03-01", "2024-08-31"});
    // The window is loaded once, outside the loop; only runDateFilter is timed.
    reg::LignesWindow w;
    w.load();
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        w.dateBox(0)->setText("01/03/2024");
        w.dateBox(1)->setText("31/08/2024");
        QElapsedTimer t;
        t.start();
        w.runDateFilter();
        total += t.nsecsElapsed() / 1e9;
        rows = w.items().count();
    }
    bench::report(state, total, raw, rows);
}

void PrintTwoThousandToPdf(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    reg::LignesWindow w;
    w.load();
    QString from = "1", to = "2000";
    // The items are narrowed to numbers 1 to 2000 before the keys are taken. Those keys become the
    // IN list of the raw query, so both sides read the same rows.
    w.items().filterNumbers(from, to, reg::SortOrder::Number);
    QStringList keys;
    for (qint64 k : w.items().printKeys()) keys << QString::number(k);
    // The left joins keep an item even when one of its looked-up rows is missing.
    const double raw = rawSeconds(
        "select lignes.num, lignes.n_inscri, lignes.date_entree, designat.designation, Affect.affectation,"
        " origine.Origine, etats.etat, lignes.prix, lignes.num_serie, lignes.date_sortie from lignes"
        " left join designat on designat.num = lignes.designation left join Affect on Affect.num = lignes.affectation"
        " left join origine on origine.num = lignes.Origine left join etats on etats.num = lignes.etat"
        " where lignes.num in (" + keys.join(',') + ") order by lignes.n_inscri, lignes.num");
    const QString pdf = QDir(folder().path()).filePath("regist.pdf");
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Every iteration prints to the same PDF path. A failure returns before report().
        if (!w.items().print(false, report::Destination::Pdf, pdf)) {
            state.SkipWithError("print failed");
            return;
        }
        total += t.nsecsElapsed() / 1e9;
    }
    bench::report(state, total, raw, double(keys.size()));
}

// ---- a listing of 100 000 rows through the register base

constexpr int kLoans = 100000;

// One row of the listing. read() fills it from columns 0 to 5 of kLoans_Select, in that order.
struct Loan {
    qint64 num = 0;
    QString carte, cote;
    QDate lent, back;  // shown dd/MM/yyyy
    bool returned = false;
};

// read() takes the columns by position, so their order here must match it.
const QString kLoans_Select = QStringLiteral("select num, carte, cote, date_pret, date_retour, restitution from pret");

class LoanListing : public common::Listing<Loan> {
public:
    LoanListing() : common::Listing<Loan>(member()) {}
    static const common::ListingMember& member()
    {
        // The member is built once. Its database points to the static from loans(), and cells = 5
        // matches the five columns and the cases of cell().
        static const common::ListingMember m{
            .window = QStringLiteral("historique"),
            .database = &loans(),
            .select = kLoans_Select,
            .orders = {{QStringLiteral("Date"), QStringLiteral(" order by date_pret, num")}},
            .cells = 5,
            .columns = {{0, "L0", "Carte", "", 1100, Qt::AlignHCenter},
                        {1, "L1", "Cote", "", 1100, Qt::AlignHCenter},
                        {2, "L2", "Prêt", "", 1200, Qt::AlignHCenter},
                        {3, "L3", "Retour", "", 1200, Qt::AlignHCenter},
                        {4, "L4", "Rendu", "", 600, Qt::AlignHCenter}},
            .dates = {.field = QStringLiteral("date_pret")},
        };
        return m;
    }
    static db::Database& loans()
    {
        // The static Database exists before it is opened: prepareLoans opens it, and main's closer
        // closes it.
        static db::Database d;
        return d;
    }

protected:
    void read(db::Recordset& rs, std::vector<Loan>& out) const override
    {
        // Room is reserved for the recordset's count before the rows are read.
        out.reserve(size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext()) {
            Loan l;
            l.num = rs.field(0).toLongLong();
            l.carte = rs.field(1).toString();
            l.cote = rs.field(2).toString();
            l.lent = rs.field(3).toDate();
            l.back = rs.field(4).toDate();
            l.returned = rs.field(5).toBool();
            out.push_back(std::move(l));
        }
    }
    qint64 keyOf(const Loan& l) const override { return l.num; }
    QString cell(const Loan& l, int c) const override
    {
        switch (c) {
        case 0: return l.carte;
        case 1: return l.cote;
        case 2: return l.lent.toString(QStringLiteral("dd/MM/yyyy"));
        case 3: return l.back.toString(QStringLiteral("dd/MM/yyyy"));
        // Column 4, and any other index, shows "OUI" when the loan was returned and nothing
        // otherwise.
        default: return l.returned ? QStringLiteral("OUI") : QString();
        }
    }
};

QString loansPath() { return QDir(folder().path()).filePath("loans.mdb"); }

void prepareLoans()
{
    // prepare() runs first, because createDatabase goes through the workspace it sets. The isOpen
    // test below makes the fill happen once.
    prepare();
    db::Database& d = LoanListing::loans();
    if (d.isOpen()) return;
    d = globals::Espace_Travail.createDatabase(loansPath());
    d.execute("CREATE TABLE pret (num COUNTER CONSTRAINT cle PRIMARY KEY, carte TEXT(10), cote TEXT(10),"
              " date_pret DATE, date_retour DATE, restitution YESNO)");
    globals::Espace_Travail.beginTrans();
    const QDate start(2020, 9, 1);
    // Cards cycle over C0000 to C0899 and cotes over 5 000 values, with dates spread over 1 400
    // days. Every seventh loan (n % 7 == 0) has no return date and is not returned.
    for (int n = 1; n <= kLoans; ++n)
        d.execute("insert into pret (carte, cote, date_pret, date_retour, restitution) values (?, ?, ?, ?, ?)",
                  {QString("C%1").arg(n % 900, 4, 10, QChar('0')), QString("L%1").arg(n % 5000, 5, 10, QChar('0')),
                   start.addDays(n % 1400), n % 7 ? QVariant(start.addDays(n % 1400 + 14)) : QVariant(), n % 7 != 0});
    globals::Espace_Travail.commitTrans();
}

void ListHundredThousandRows(benchmark::State& state)
{
    prepareLoans();
    ui::MessageInterceptor quiet;
    // This is the select with the member's "Date" order, the same statement for both the raw side
    // and the layer.
    const QString sql = kLoans_Select + " order by date_pret, num";
    const double raw = rawSeconds(sql, {}, loansPath());
    const double layer = layerSeconds(LoanListing::loans(), sql);
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        LoanListing listing;
        listing.fill();
        // The listing and the grid are both built inside the timer. The grid is sized before
        // grab() so that it draws a visible area.
        ui::Grid grid("Grid1", 5);
        grid.showRows(listing.model(), {0, 1, 2, 3, 4});
        grid.resize(640, 480);
        benchmark::DoNotOptimize(grid.grab());
        total += t.nsecsElapsed() / 1e9;
        rows = listing.count();
    }
    bench::report(state, total, raw, rows);
    // What the database layer's own reading costs of it, beside the raw query.
    state.counters["layer_ratio"] = layer / raw;
}

}  // namespace

BENCHMARK(OpenWindowAndFillGrids)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FilterByDates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrintTwoThousandToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ListHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The listing's database is closed before the inventory base, after every benchmark has run
    // and before the scratch folder is removed.
    return bench::runOffscreen(argc, argv, [] {
        LoanListing::loans().close();
        common::Ferme_Base_Invent();
    });
}
