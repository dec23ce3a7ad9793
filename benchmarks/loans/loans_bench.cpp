// The subscribers and loans at the size of a large school library: 10 000 titles (up to three
// copies each), 2 000 subscribers and 100 000 loans. Filling the subscriber register (one loan
// probe per row, drawn once), opening a subscriber's file with its history, and lending a title;
// each beside the same statements run through SQLite directly in the same run ("ratio" = window
// time / raw time).
#include "benchmarks/bench_main.h"
#include "benchmarks/raw_sqlite.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "library/loans/loan_conditions.h"
#include "library/loans/subscriber_register_window.h"
#include "library/loans/subscriber_window.h"
#include "library/base/lib_globals.h"
#include "library/base/library_db.h"
#include "platform/db/db.h"
#include "platform/ui/grid.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Each title has 1 + t % 3 copies, so 3 334 titles have one copy, 3 333 have two and 3 333 have
// three: 19 999 inscri rows, numbered 1 to 19 999.
constexpr int kTitles = 10000;
constexpr int kSubscribers = 2000;
// Loans go to cards in turn (n % kSubscribers), so every one of the 2 000 cards gets exactly 50
// loans.
constexpr int kLoans = 100000;

using bench::folder;

QString path(const QString& name) { return bench::programFile(name); }

// Both are zero-padded to a fixed width: card(7) is "C0007" and cote(9999) is "L09999". The raw
// statements bind these same texts, so both sides look up the same rows.
QString card(int i) { return QStringLiteral("C%1").arg(i, 4, 10, QChar('0')); }
QString cote(int i) { return QStringLiteral("L%1").arg(i, 5, 10, QChar('0')); }

// Redoreve.mdb filled through the database layer and opened as the program opens it.
void prepare()
{
    // All three benchmarks call prepare(); the flag makes it fill the file once per run. It is set
    // before the work starts, so a fill that fails part-way is never tried again.
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir(folder().path()).mkpath("prog");
    QDir(folder().path()).mkpath("sys");
    // Both variables are set before any library call below, and point at the two folders just made
    // inside the scratch folder.
    qputenv("ECOLE_PROGRAM_DIR", QDir(folder().path()).filePath("prog").toUtf8());
    qputenv("ECOLE_SYSTEM_DIR", QDir(folder().path()).filePath("sys").toUtf8());
    lib::createLibraryDatabase(path(lib::kLibraryFile));
    globals::Espace_Travail = db::Workspace::local();
    // Both hooks are replaced before Ouvre_Base_Biblio is called. The repair hook always answers
    // false, and the end-program hook ignores its argument.
    common::setRepairHook([] { return false; });
    common::setEndProgramHook([](int) {});
    lib::Ouvre_Base_Biblio();
    lib::Enregistre_Conditions({21, 32767, 14, 32767});
    db::Database& d = globals::Base_Principale;
    // Every insert up to commitTrans runs in this one transaction.
    globals::Espace_Travail.beginTrans();
    for (int i = 1; i <= 12; ++i)
        d.execute("insert into Classes (Num, Classe, Cycle, Niveau, Ordre) values (?, ?, ?, ?, ?)",
                  {i, QStringLiteral("Classe %1").arg(i), i % 3, 1 + i % 4, i});
    for (int i = 1; i <= 50; ++i) {
        d.execute("insert into Auteurs (Auteurs, A_auteurs) values (?, '')", {QStringLiteral("Auteur %1").arg(i)});
        d.execute("insert into Themes (Themes, A_themes) values (?, '')", {QStringLiteral("Thème %1").arg(i)});
    }
    int inscri = 1;
    for (int t = 0; t < kTitles; ++t) {
        const int copies = 1 + t % 3;  // 20 000 copies: inventory numbers stay within 32 767
        // This row takes the number of the title's first copy, because inscri only moves on in the
        // copy loop below.
        d.execute("insert into livre (n_inscri, cote, Titre, Auteur, editeur, Collection, theme, nbre_tome, tome,"
                  " nbre_exemple, date_entree, prix, langue, suppr) values (?, ?, ?, ?, -1, -1, ?, 1, 1, ?, ?, 0,"
                  " ?, False)",
                  {inscri, cote(t), QStringLiteral("Titre numéro %1").arg(t), 1 + t % 50, 1 + t % 50, copies,
                   QDate(2020, 1, 1).addDays(t % 1500), t % 4});
        for (int c = 0; c < copies; ++c)
            d.execute("insert into inscri (n_inscri, cote, disponible) values (?, ?, True)", {inscri++, cote(t)});
    }
    const char* const names[] = {"BENALI", "HADDAD", "AMRANI", "ZITOUNI", "MEZIANE", "SAIDI", "BOUZID", "KACI"};
    // Names cycle over the eight above, and every tenth subscriber has proffession 1. num_classe
    // runs from 1 to 12, one value for each class inserted above.
    for (int s = 0; s < kSubscribers; ++s)
        d.execute("insert into abonne (carte, nom, prenom, D_naiss, adresse, proffession, num_classe, niveau, Cycle,"
                  " sexe, suppr) values (?, ?, ?, ?, ?, ?, ?, 1, 1, ?, False)",
                  {card(s), QString::fromLatin1(names[s % 8]), QStringLiteral("Prénom %1").arg(s),
                   QDate(2005, 1, 1).addDays(s), QStringLiteral("Rue %1").arg(s), s % 10 == 0 ? 1 : 0,
                   1 + s % 12, s % 2});
    const QDate start(2021, 9, 1);
    // Lent dates advance one day every 100 loans, so they span 1 000 days from 2021-09-01. The
    // last loan, n = 99 999, falls 999 days on, in May 2024. Open loans exist only among the last
    // 2 000 (n >= 98 000), once per card with s % 3 == 0: 667 cards.
    for (int n = 0; n < kLoans; ++n) {
        // The last loan of one card in three is still open.
        const int s = n % kSubscribers;
        const bool open = n >= kLoans - kSubscribers && s % 3 == 0;
        const QDate lent = start.addDays(n / 100);
        // An open loan has a null date_rest_eff and restitution false. A returned one is given
        // back five days after it was lent.
        d.execute("insert into pret (carte, cote, date_pret, Date_rest, date_rest_eff, restitution, Num_Theme, Langue,"
                  " Sexe, proffession, Num_Classe, Niveau, Cycle) values (?, ?, ?, ?, ?, ?, 1, 1, 0, 0, 1, 1, 1)",
                  {card(s), cote((n * 7) % kTitles), lent, lent.addDays(14),
                   open ? QVariant() : QVariant(lent.addDays(5)), !open});
    }
    globals::Espace_Travail.commitTrans();
}

void FillSubscriberRegister(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    double raw = 0;
    {
        bench::RawFile r(path(lib::kLibraryFile));
        // The raw side runs the register's statements: the classes once, then one probe per listed
        // subscriber. Column 1 of each listed row is bound as the probe's card.
        sqlite3_stmt* classes = r.prepare("select * from classes order by Cycle desc, ordre");
        sqlite3_stmt* list = r.prepare("select * from abonne where suppr = 0 order by nom, prenom");
        sqlite3_stmt* probe = r.prepare("select Num from pret where carte = ? and restitution = 0");
        raw = bench::warmSeconds([&] {
            bench::run(classes);
            sqlite3_reset(list);
            while (sqlite3_step(list) == SQLITE_ROW) {
                bench::readColumns(list);
                bench::run(probe, {QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)),
                                              sqlite3_column_bytes(list, 1))});
            }
        });
        // The statements are finalized inside this block, before the RawFile closes its connection
        // at the brace.
        for (sqlite3_stmt* st : {classes, list, probe})
            sqlite3_finalize(st);
    }
    double total = 0;
    int rows = 0;
    // A fresh window is built and loaded on every iteration, so the timer covers both building it
    // and filling it.
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        lib::J_abon w;
        w.load();
        // The grid draws what it shows.
        benchmark::DoNotOptimize(w.grid()->grab());
        total += t.nsecsElapsed() / 1e9;
        // rows keeps the last iteration's count, which is the figure the report shows.
        rows = w.subscribers().count();
    }
    bench::report(state, total, raw, rows);
}

// The subscriber with the most loans of the first hundred cards.
qint64 busySubscriber()
{
    // The look-up reads abonne.Num for card C0030.
    db::Recordset rs = globals::Base_Principale.openRecordset(
        QStringLiteral("select Num from abonne where carte = ?"), db::RecordsetType::Snapshot, {card(30)});
    return rs.field(0).toLongLong();
}

void OpenSubscriberFile(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    // The subscriber's Num is looked up once, outside any timing.
    const qint64 num = busySubscriber();
    double raw = 0;
    {
        bench::RawFile r(path(lib::kLibraryFile));
        // The first four statements are read with no parameters; the fifth, the history, is bound
        // to the same card as the window.
        sqlite3_stmt* sts[] = {
            r.prepare("select * from Auteurs order by Auteurs"),
            r.prepare("select * from Themes order by Themes"),
            r.prepare("select * from classes order by Cycle desc, ordre"),
            r.prepare("select * from abonne"),
            r.prepare("select date_pret,pret.cote,date_rest,date_rest_eff,carte,titre from pret,livre where"
                      " suppr = 0 and carte = ? and pret.cote = livre.cote order by date_pret, pret.Num"),
        };
        raw = bench::warmSeconds([&] {
            for (int i = 0; i < 4; ++i)
                bench::run(sts[i]);
            bench::run(sts[4], {card(30).toUtf8()});
        });
        for (sqlite3_stmt* st : sts)
            sqlite3_finalize(st);
    }
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The subscriber's Num is placed in globals::Texte_Temp_2 before each window is built, as
        // the text form of the value looked up above.
        globals::Texte_Temp_2 = QString::number(num);
        lib::Abonnes w;
        w.load();
        benchmark::DoNotOptimize(w.history()->grab());
        total += t.nsecsElapsed() / 1e9;
        // rows holds the size of the history shown by the last window loaded.
        rows = int(w.file().loans().history().size());
    }
    bench::report(state, total, raw, rows);
}

void LendATitle(benchmark::State& state)
{
    prepare();
    ui::MessageInterceptor quiet;
    const qint64 num = busySubscriber();
    // The last title, every loan of it returned.
    const QString free = cote(kTitles - 1);
    // Every loan of this title is marked returned before either side measures, so both sides lend
    // a title with no copy out.
    globals::Base_Principale.execute(QStringLiteral("update pret set restitution = True, date_rest_eff = date_pret"
                                                    " where cote = ?"),
                                     {free});
    double raw = 0;
    {
        bench::RawFile r(path(lib::kLibraryFile));
        sqlite3_stmt* sts[] = {
            r.prepare("select * from livre where suppr = 0 and cote = ?"),
            r.prepare("select count(cote) As C1 from pret where cote = ? and restitution = 0"),
            r.prepare("select count(*) as C1 from pret,livre where suppr = 0 and carte = ? and pret.cote ="
                      " livre.cote and date_rest_eff is Null"),
            r.prepare("insert into pret (carte, cote, date_pret, Date_rest, Num_Theme, Langue, Sexe, proffession,"
                      " Num_Classe, Niveau, Cycle) values (?, ?, '2025-01-10', '2025-01-24', 1, 1, 0, 0, 1, 1, 1)"),
            r.prepare("select date_pret,pret.cote,date_rest,date_rest_eff,carte,titre from pret,livre where"
                      " suppr = 0 and carte = ? and pret.cote = livre.cote order by date_pret, pret.Num"),
        };
        // The undo deletes by the lending date. No prepared loan carries 2025-01-10, since the
        // last one is lent in 2024, so only rows added by the benchmark go.
        sqlite3_stmt* undo = r.prepare("delete from pret where date_pret = '2025-01-10'");
        const QByteArray c = card(30).toUtf8(), t = free.toUtf8();
        // A first run untimed, so that the raw connection's cache holds the pages, as the layer's does.
        const int runs = 5;
        // Run -1 is untimed and warms the cache; runs 0 to 4 are averaged.
        for (int i = -1; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            bench::run(sts[0], {t});
            bench::run(sts[1], {t});
            bench::run(sts[2], {c});
            bench::run(sts[3], {c, t});
            bench::run(sts[4], {c});
            if (i >= 0)
                raw += timer.nsecsElapsed() / 1e9 / runs;
            // The undo runs outside the timer after every run, so each run inserts into the same
            // rows.
            bench::run(undo);
        }
        for (sqlite3_stmt* st : sts)
            sqlite3_finalize(st);
        sqlite3_finalize(undo);
    }
    globals::Texte_Temp_2 = QString::number(num);
    // The window is built once, and the desk reference stays valid only while w lives.
    lib::Abonnes w;
    w.load();
    lib::LoanDesk& d = w.file().loans();
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        // The search is set up and run on every iteration, outside the timer, so only lend() is
        // measured.
        d.criteria = {true, false, false, false};
        d.coteText = free;
        d.Recherche_Livre();
        d.loanDate = QStringLiteral("10/01/2025");
        QElapsedTimer t;
        t.start();
        // A refusal returns before report(), so no figures are written for this benchmark.
        if (!d.lend()) {
            state.SkipWithError("the loan was refused");
            return;
        }
        total += t.nsecsElapsed() / 1e9;
        rows = int(d.history().size());
        // The date deleted matches loanDate, which is given as dd/MM/yyyy. The history is then
        // refilled, so the next iteration lends from the same state.
        globals::Base_Principale.execute(QStringLiteral("delete from pret where date_pret = ?"), {QDate(2025, 1, 10)});
        d.Remplit_Historique();
    }
    bench::report(state, total, raw, rows);
}

}  // namespace

BENCHMARK(FillSubscriberRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenSubscriberFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LendATitle)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // The closer runs after every benchmark, while the scratch folder still exists. It closes the
    // subscriber recordset before the library base.
    return bench::runOffscreen(argc, argv, [] {
        lib::Rs_Abonne.close();
        lib::Ferme_Base_Biblio();
    });
}
