// The closing of the fiscal year and its cancellation: the stocks carried, a designation typed in
// the new year, the round trip, the next year's file kept when one exists, and a failure at each
// step leaving the data and the program on the year they started from; the choice of another
// year.
#include "test_stock_fixture.h"

#include "common/texts/text_format.h"
#include "common/file_safety/backup_copy.h"
#include "inventory/lists/catalogue.h"
#include "inventory/stock/fiscal_year.h"
#include "inventory/stock/movements_window.h"
#include "inventory/stock/year_chooser.h"
#include "support/wait.h"

#include "support/unreadable_file.h"

#include <QDir>
#include <QProcess>

#include <algorithm>

namespace {

using Step = stock::testing::Step;

class FiscalYear : public StockFixture {
protected:
    void SetUp() override
    {
        using namespace globals;
        StockFixture::SetUp();
        Base_Principale.execute("delete from ParaPerm");
        Base_Principale.execute("insert into ParaPerm (P_INI, P_Decalage) values (2025, 0)");
        Exercice_Initial = 2025;
        Decalage_Exercice = 0;
        Annee_Exercice = 2025;
        Dernier_Exercice = 1;
        craie = addProduct("Craie");
        cahier = addProduct("Cahier");
        savon = addProduct("Savon");
        addProduct("Gomme");  // no row
        addMovement(craie, "10/01/2025", 20, true, 1);
        addMovement(craie, "10/02/2025", 7.66, false, 1);
        addMovement(cahier, "10/01/2025", 4, true, 1);
        addMovement(cahier, "11/01/2025", 4, false, 1);
        addMovement(savon, "12/01/2025", 3.5, false, 1);
    }
    void TearDown() override
    {
        stock::testing::failAt(Step::None);
        stock::testing::setNow(QDateTime());
        StockFixture::TearDown();
    }
    static int paraPerm()
    {
        db::Recordset rs = globals::Base_Principale.openRecordset("select P_Decalage from ParaPerm");
        return rs.field(0).toInt();
    }
    QStringList archives() const { return QDir(path("ARCHIVES")).entryList(QDir::Files); }
    // The year in place, its file, ParaPerm and the rows of its Permanent, as one text.
    void expectYear(int year, int decalage, int rows)
    {
        EXPECT_EQ(globals::Annee_Exercice, year);
        EXPECT_EQ(globals::Decalage_Exercice, decalage);
        EXPECT_EQ(paraPerm(), decalage);
        EXPECT_EQ(QFileInfo(globals::Chemin_Base_Exercice).fileName(), QString("Perm%1.MDB").arg(year));
        ASSERT_TRUE(globals::Base_Exercice.isOpen());
        EXPECT_EQ(QFileInfo(globals::Base_Exercice.path()).fileName(), QString("Perm%1.MDB").arg(year));
        EXPECT_EQ(count("Permanent"), rows);
    }

    qint64 craie = 0, cahier = 0, savon = 0;
};

TEST_F(FiscalYear, CarriedStocksAtThreeDecimals)
{
    const qint64 a = addProduct("A"), b = addProduct("B"), c = addProduct("C"), d = addProduct("D"), e = addProduct("E");
    addMovement(a, "01/03/2025", 12.34, true, 1);
    addMovement(b, "01/03/2025", 3.5, false, 1);
    addMovement(c, "01/03/2025", 0.04, true, 1);
    addMovement(d, "01/03/2025", 0.0004, true, 1);
    addMovement(e, "01/03/2025", 2, true, 1);
    addMovement(e, "02/03/2025", 2, false, 1);
    ASSERT_TRUE(stock::closeFiscalYear());
    const struct {
        qint64 product;
        const char* qte;  // empty: no opening row
        bool es;
    } cases[] = {{a, "12.34", true}, {b, "-3.5", false}, {c, "0.04", true}, {d, "", false}, {e, "", false},
                 {craie, "12.34", true}, {cahier, "", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.product);
        db::Recordset rs = yearly().openRecordset("select * from Permanent where designation = ?",
                                                  db::RecordsetType::Snapshot, {k.product});
        if (!*k.qte) {
            EXPECT_TRUE(rs.eof());
            continue;
        }
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(textfmt::thousandths(rs.field("Qte").toDouble()), textfmt::thousandths(QString(k.qte).toDouble()));
        EXPECT_EQ(rs.field("E_S").toBool(), k.es);
        EXPECT_EQ(rs.field("fournisseur").toInt(), -1);
        EXPECT_EQ(rs.text("date"), "01/01/2026");
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
    }
}

// A designation typed after a closing is stored as typed, trimmed as every name is, and its entry
// shows it in the new year's entries as the carried-over rows show theirs: without a blank.
TEST_F(FiscalYear, ADesignationTypedAfterAClosingShowsAsTyped)
{
    ASSERT_TRUE(stock::closeFiscalYear());
    addFamily("Fournitures");
    addOrigin("Budget");
    addSupplier("Papeterie du Centre");
    lists::Catalogue products(lists::catalogueMember(lists::ListKind::Desi_Per));
    products.load();
    products.startNew();
    products.french = " Rame papier A4 ";
    products.arabic = " ورق ";
    products.unit = "Paquet";
    products.parent = 0;
    ASSERT_EQ(products.save(), lists::Catalogue::Save::Written);
    db::Recordset rs = yearly().openRecordset("select num, desi from desi_per where desi like '*Rame*'",
                                              db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("desi"), "Rame papier A4");
    const qint64 rame = rs.field("num").toLongLong();
    rs.close();

    messages->clear();
    stock::MovementsWindow w(stock::Kind::Entry);
    ASSERT_TRUE(w.load());
    w.runCommand(1);
    auto* list = w.findChild<ui::KeyedList*>("List7");
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(list->indexOfKey(rame));
    w.findChild<ui::TextBox*>("Text1_2")->setText("3.20");
    w.findChild<ui::TextBox*>("Text1_3")->setText("10");
    w.save();
    ASSERT_EQ(messages->count(), 0) << messages->last().text.toStdString();
    ASSERT_EQ(w.grid()->keyCount(), 2);
    EXPECT_EQ(w.grid()->text(0, 2), "Craie");  // carried over
    EXPECT_EQ(w.grid()->text(1, 2), "Rame papier A4");
    // Listed again, it reads the same.
    stock::MovementsWindow again(stock::Kind::Entry);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.grid()->text(1, 2), "Rame papier A4");
}

TEST_F(FiscalYear, CloseCancelAndCloseAgain)
{
    ASSERT_TRUE(stock::closeFiscalYear());
    EXPECT_EQ(globals::Mode_Dialogue, 1);
    EXPECT_EQ(messages->last().text, "Clôture terminée");
    expectYear(2026, 1, 2);  // craie 12.34, savon -3.5
    EXPECT_EQ(count("desi_per"), 4);
    EXPECT_FALSE(QFileInfo::exists(path("Perm2026.MDB.new")));
    {
        db::Database old = globals::Espace_Travail.openDatabase(path("Perm2025.MDB"));
        db::Recordset rs = old.openRecordset("select count(*) from Permanent");
        EXPECT_EQ(rs.field(0).toInt(), 5);
    }
    addMovement(craie, "03/01/2026", 1, true, 1);

    ASSERT_TRUE(stock::cancelLastClosing());
    EXPECT_EQ(messages->last().text, "annulation terminée");
    expectYear(2025, 0, 5);
    EXPECT_FALSE(QFileInfo::exists(path("Perm2026.MDB")));
    // The closed year as the closing found it, and the cancelled year: kept, not deleted.
    const QStringList kept = archives();
    ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
    EXPECT_TRUE(common::isKeptCopyOf(kept[0], "Perm2025.MDB")) << kept[0].toStdString();
    EXPECT_TRUE(common::isKeptCopyOf(kept[1], "Perm2026.MDB")) << kept[1].toStdString();
    {
        db::Database d = globals::Espace_Travail.openDatabase(path("ARCHIVES/" + kept[0]), true);
        db::Recordset rs = d.openRecordset("select count(*) from Permanent");
        EXPECT_EQ(rs.field(0).toInt(), 5);
    }

    ASSERT_TRUE(stock::closeFiscalYear());
    expectYear(2026, 1, 2);
}

// A file of the next year left on disk is kept in ARCHIVES under a name of its own.
TEST_F(FiscalYear, ExistingNextYearFileIsKept)
{
    ASSERT_TRUE(os::copyFile(path("Perm2025.MDB"), path("Perm2026.MDB")));
    ASSERT_TRUE(QDir().mkpath(path("ARCHIVES")));
    ASSERT_TRUE(os::copyFile(path("Perm2025.MDB"), path("ARCHIVES/Perm2026.MDB")));
    ASSERT_TRUE(stock::closeFiscalYear());
    expectYear(2026, 1, 2);
    const QStringList kept = archives();
    ASSERT_EQ(kept.size(), 3);  // the leftover, the backup it had, and the closed year's copy
    EXPECT_TRUE(kept.contains("Perm2026.MDB"));
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const QString& f) { return common::isKeptCopyOf(f, "Perm2026.MDB"); }), 1);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const QString& f) { return common::isKeptCopyOf(f, "Perm2025.MDB"); }), 1);
}

// Closings and cancellations within one second: each year's file is kept under a name of its
// own, and a leftover file of the next year too.
TEST_F(FiscalYear, ClosingsAndCancellationsInOneSecond)
{
    stock::testing::setNow(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(stock::closeFiscalYear());
        expectYear(2026, 1, 2);
        for (int i = 0; i < round; ++i)
            addMovement(craie, "03/01/2026", 1, true, 1);
        ASSERT_TRUE(stock::cancelLastClosing()) << messages->last().text.toStdString();
        expectYear(2025, 0, 5);
    }
    ASSERT_TRUE(os::copyFile(path("Perm2025.MDB"), path("Perm2026.MDB")));
    ASSERT_TRUE(stock::closeFiscalYear()) << messages->last().text.toStdString();
    expectYear(2026, 1, 2);
    // Each closing kept the year it closed; each cancellation the year it cancelled.
    EXPECT_EQ(archives(), (QStringList{"Perm202520260105080000.MDB", "Perm202520260105080000_2.MDB",
                                       "Perm202520260105080000_3.MDB", "Perm202620260105080000.MDB",
                                       "Perm202620260105080000_2.MDB", "Perm202620260105080000_3.MDB"}));
    // The cancelled years with their movements; the leftover as it was.
    const struct {
        const char* name;
        int rows;
    } kept[] = {{"Perm202620260105080000.MDB", 3}, {"Perm202620260105080000_2.MDB", 4}, {"Perm202620260105080000_3.MDB", 5}};
    for (const auto& k : kept) {
        db::Database d = globals::Espace_Travail.openDatabase(path(QString("ARCHIVES/") + k.name));
        {
            db::Recordset rs = d.openRecordset("select count(*) from Permanent");
            EXPECT_EQ(rs.field(0).toInt(), k.rows) << k.name;
        }
        d.close();
    }
}

struct FailureCase {
    const char* name;
    Step step;
    bool closing;
};

class FiscalYearFailure : public FiscalYear, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FiscalYearFailure, LeavesTheYearItStartedFrom)
{
    const FailureCase& c = GetParam();
    if (!c.closing) {
        ASSERT_TRUE(stock::closeFiscalYear());
        addMovement(craie, "03/01/2026", 1, true, 1);
    }
    const int year = c.closing ? 2025 : 2026, decalage = c.closing ? 0 : 1, rows = c.closing ? 5 : 3;
    stock::testing::failAt(c.step);
    EXPECT_FALSE(c.closing ? stock::closeFiscalYear() : stock::cancelLastClosing());
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_TRUE(messages->last().text.startsWith(c.closing ? "Clôture de l'année avortée\n" : "Annulation avortée\n"))
        << messages->last().text.toStdString();
    if (c.closing) {
        EXPECT_EQ(globals::Mode_Dialogue, 0);
        EXPECT_FALSE(QFileInfo::exists(path("Perm2026.MDB")));
    }
    EXPECT_FALSE(QFileInfo::exists(path("Perm2026.MDB.new")));
    expectYear(year, decalage, rows);
    // Nothing kept of a closing that failed; the copy a completed closing kept of 2025 stays.
    const QStringList kept = archives();
    EXPECT_EQ(kept.size(), c.closing ? 0 : 1) << kept.join(' ').toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(common::isKeptCopyOf(f, "Perm2025.MDB")) << f.toStdString();
    // And the operation goes through afterwards.
    EXPECT_TRUE(c.closing ? stock::closeFiscalYear() : stock::cancelLastClosing());
}

INSTANTIATE_TEST_SUITE_P(Steps, FiscalYearFailure,
                         ::testing::Values(FailureCase{"ClosingKeep", Step::Keep, true},
                                           FailureCase{"ClosingCopy", Step::Copy, true},
                                           FailureCase{"ClosingRowWrite", Step::RowWrite, true},
                                           FailureCase{"ClosingSwap", Step::Swap, true},
                                           FailureCase{"ClosingParaPerm", Step::ParaPerm, true},
                                           FailureCase{"ClosingReopen", Step::Reopen, true},
                                           FailureCase{"CancelMove", Step::Move, false},
                                           FailureCase{"CancelParaPerm", Step::ParaPerm, false},
                                           FailureCase{"CancelReopen", Step::Reopen, false}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Another process tries the program folder's work lock, as an archive, an import or a closing
// of another program would, and says what it found: "locked" (it took it, then let it go) or "busy".
QByteArray lockFromAnotherProcess(const QString& folder)
{
    QProcess other;
    other.start(QStringLiteral(OS_TEST_CHILD), {QStringLiteral("folder"), folder});
    if (!other.waitForReadyRead(testsupport::kHangCeilingMs))
        return "silent";
    const QByteArray said = other.readLine().trimmed();
    other.closeWriteChannel();
    other.waitForFinished(testsupport::kHangCeilingMs);
    return said;
}

// The closing and the cancellation hold the folder's work lock from their first step (the copy
// of the year kept in ARCHIVES, the year taken out of the folder) to their end.
struct HeldCase {
    const char* name;
    bool closing;
    Step first;  // the first step that writes
};

class FiscalYearLock : public FiscalYear, public ::testing::WithParamInterface<HeldCase> {
protected:
    void TearDown() override
    {
        stock::testing::setAtStep({});
        FiscalYear::TearDown();
    }
};

TEST_P(FiscalYearLock, NoOtherWorkStartsFromTheFirstStepToTheEnd)
{
    const HeldCase& c = GetParam();
    if (!c.closing) {
        ASSERT_TRUE(stock::closeFiscalYear());
    }
    QList<QByteArray> seen;
    stock::testing::setAtStep([&](Step step) {
        if (step == c.first || step == Step::Reopen) seen << lockFromAnotherProcess(programDir());
    });
    EXPECT_TRUE(c.closing ? stock::closeFiscalYear() : stock::cancelLastClosing()) << messages->last().text.toStdString();
    stock::testing::setAtStep({});
    EXPECT_EQ(seen, (QList<QByteArray>{"busy", "busy"}));
    EXPECT_EQ(lockFromAnotherProcess(programDir()), "locked");
}

INSTANTIATE_TEST_SUITE_P(Steps, FiscalYearLock,
                         ::testing::Values(HeldCase{"Closing", true, Step::Keep}, HeldCase{"Cancellation", false, Step::Move}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// While another work holds the lock, neither starts: told, nothing read, nothing asked, nothing
// kept. Nor on a year another El_tarvel moved since this one read it.
TEST_F(FiscalYear, NeitherStartsWhileAnotherWorkHoldsTheFolder)
{
    ASSERT_TRUE(stock::closeFiscalYear());
    const QStringList kept = archives();
    QProcess holder;
    holder.start(QStringLiteral(OS_TEST_CHILD), {QStringLiteral("folder"), programDir()});
    ASSERT_TRUE(holder.waitForReadyRead(testsupport::kHangCeilingMs));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));
    const struct {
        bool closing;
        const char* first;
    } works[] = {{true, "Clôture de l'année avortée\n"}, {false, "Annulation avortée\n"}};
    for (const auto& w : works) {
        messages->clear();
        EXPECT_FALSE(w.closing ? stock::closeFiscalYear() : stock::cancelLastClosing());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, QString::fromUtf8(w.first) +
                                             "Une autre opération sur les bases de ce dossier est en cours (dans El Tarvel "
                                             "ou El Sorvane) : recommencez quand elle sera terminée.");
        expectYear(2026, 1, 2);
        EXPECT_EQ(archives(), kept);
    }
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(testsupport::kHangCeilingMs));
}

TEST_F(FiscalYear, NeitherStartsOnAYearMovedSinceItWasRead)
{
    // Another El_tarvel closed 2025 meanwhile: this one still shows it.
    globals::Base_Principale.execute("update ParaPerm set P_Decalage = 1");
    for (const bool closing : {true, false}) {
        messages->clear();
        EXPECT_FALSE(closing ? stock::closeFiscalYear() : stock::cancelLastClosing());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_TRUE(messages->last().text.endsWith(
            "L'exercice en place a été changé par un autre programme depuis le démarrage : relancez El Tarvel."))
            << messages->last().text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("Perm2026.MDB")));
        EXPECT_TRUE(archives().isEmpty());
        EXPECT_EQ(globals::Annee_Exercice, 2025);
    }
}

}  // namespace

// ---- the choice of another year

namespace {

class YearChoice : public FiscalYear {};

TEST_F(YearChoice, OlderYearInPlaceAndBack)
{
    ASSERT_TRUE(stock::closeFiscalYear());
    stock::YearChooser w;
    ASSERT_EQ(w.years()->count(), 2);
    EXPECT_EQ(w.years()->item(0)->text(), "2025");
    EXPECT_EQ(w.years()->currentRow(), 1);
    w.years()->setCurrentRow(0);
    ASSERT_TRUE(w.choose());
    EXPECT_EQ(messages->last().text, "Exercice  2025 en place");
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(globals::Mode_Dialogue, 1);
    EXPECT_EQ(globals::Dernier_Exercice, 0);
    expectYear(2025, 1, 5);

    stock::YearChooser again;
    ASSERT_TRUE(again.choose());  // the last year, selected at the opening
    EXPECT_EQ(globals::Dernier_Exercice, 1);
    expectYear(2026, 1, 2);
}

TEST_F(YearChoice, MissingOrUnreadableFileKeepsTheYearInPlace)
{
    ASSERT_TRUE(stock::closeFiscalYear());
    ASSERT_TRUE(QFile::rename(path("Perm2025.MDB"), path("Perm2025.keep")));
    stock::YearChooser w;
    w.years()->setCurrentRow(0);
    EXPECT_FALSE(w.choose());
    EXPECT_EQ(messages->last().text, "Base de données inexistante\nLe fichier Perm2025.mdb est absent du dossier du "
                                     "programme. Remettez-le en place, ou reprenez sa dernière sauvegarde s'il en a une.");
    EXPECT_EQ(messages->last().title, "ATTENTION");
    expectYear(2026, 1, 2);

    QFile junk(path("Perm2025.MDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all");
    junk.close();
    // Refused and named, with the copy the closing kept of 2025; left as it is, the window stays
    // open and nothing changes.
    messages->script(ui::Answer::Cancel);
    EXPECT_FALSE(w.choose());
    EXPECT_TRUE(messages->last().text.startsWith(
        "L'exercice 2025 ne peut être mis en place\nLe fichier Perm2025.MDB est endommagé : ce n'est plus une base de "
        "données (il est vide ou son contenu a été écrasé). Reprenez sa dernière sauvegarde : la réparation ne peut rien "
        "en tirer.\nL'exercice 2026 reste en place.\n\nOui : reprendre la dernière sauvegarde (ARCHIVES\\Perm2025"))
        << messages->last().text.toStdString();
    EXPECT_EQ(globals::Dernier_Exercice, 1);
    expectYear(2026, 1, 2);
}

// A chosen year whose file does not open is told with the year that stays in place; when the
// former year's file does not open again either, with that file, no year being open. The window
// closes on the year that stays; the main window is told nothing changed.
struct UnopenedCase {
    const char* name;
    // The refusal, for as long as the guard lives, and whether it bites here.
    std::function<std::pair<std::shared_ptr<void>, bool>(const QString& folder)> refuse;
    const char* told;  // the window's last word
    bool formerOpen;
};

class UnopenedYear : public YearChoice, public ::testing::WithParamInterface<UnopenedCase> {};

TEST_P(UnopenedYear, IsToldWithTheYearThatStays)
{
    const UnopenedCase& c = GetParam();
    ASSERT_TRUE(stock::closeFiscalYear());
    stock::YearChooser w;
    w.years()->setCurrentRow(0);
    messages->clear();
    globals::Mode_Dialogue = 1;
    {
        const auto [guard, bites] = c.refuse(programDir());
        if (!bites)
            GTEST_SKIP() << "the permission does not bite here";
        EXPECT_TRUE(w.choose());
    }
    // What the openings said, then the window's word.
    ASSERT_GE(messages->count(), 2);
    EXPECT_TRUE(messages->messages().front().text.contains("Perm2025.MDB")) << messages->messages().front().text.toStdString();
    EXPECT_EQ(messages->last().text, QString::fromUtf8(c.told));
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(globals::Mode_Dialogue, 0);
    EXPECT_EQ(globals::Annee_Exercice, 2026);
    EXPECT_EQ(globals::Dernier_Exercice, 1);
    EXPECT_EQ(QFileInfo(globals::Chemin_Base_Exercice).fileName(), "Perm2026.MDB");
    EXPECT_EQ(globals::Base_Exercice.isOpen(), c.formerOpen);
    if (!c.formerOpen) {
        // The right back, the year in place opens again.
        ASSERT_TRUE(common::Ouvre_Base_Exercice());
    }
    expectYear(2026, 1, 2);
}

INSTANTIATE_TEST_SUITE_P(
    YearChoice, UnopenedYear,
    ::testing::Values(
        UnopenedCase{"ChosenFileOfAnotherUser",
                     [](const QString& folder) {
                         auto file = std::make_shared<testsupport::ForeignReadOnlyFile>(folder + "/Perm2025.MDB");
                         return std::pair<std::shared_ptr<void>, bool>{file, file->holds()};
                     },
                     "L'exercice 2025 ne peut être mis en place\nL'exercice 2026 reste en place.", true},
        UnopenedCase{"NeitherOpensInAReadOnlyFolder",
                     [](const QString& folder) {
                         auto readOnly = std::make_shared<testsupport::ReadOnlyFolder>(folder);
                         return std::pair<std::shared_ptr<void>, bool>{readOnly, readOnly->holds()};
                     },
                     "L'exercice 2025 ne peut être mis en place\nLa base de l'exercice 2026 (Perm2026.MDB) n'a pas pu "
                     "être ouverte.\nRéparer la base ou choisir un autre exercice.",
                     false}),
    [](const ::testing::TestParamInfo<UnopenedCase>& info) { return std::string(info.param.name); });

TEST_F(YearChoice, CancelChangesNothing)
{
    stock::YearChooser w;
    globals::Mode_Dialogue = 1;
    w.cancel();
    EXPECT_EQ(globals::Mode_Dialogue, 0);
    expectYear(2025, 0, 5);
}

}  // namespace
