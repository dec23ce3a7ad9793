// The windows of the entries and exits of consumables, in French and in Arabic: the entry
// panels, the lists, the print panel's two tabs; the movements typed through the windows' boxes;
// the entry list (French only), the exit list and an exit voucher printed to PDF in both
// languages.
#include "shots.h"

#include "common/state/globals.h"
#include "inventory/stock/journal_window.h"
#include "inventory/stock/movements_window.h"
#include "inventory/stock/stock_prints.h"
#include "inventory/stock/stock_window.h"
#include "inventory/stock/year_chooser.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdio>

namespace shots {

namespace {

// Builds "insert into <table> (<columns>) values (?,…)" with one "?" per value and runs it on the
// fiscal-year database; `columns` must name exactly as many columns as `values` holds, e.g. "fam,
// a_fam" with two values gives "values (?,?)".
void add(const QString& table, const QString& columns, const QVariantList& values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    globals::Base_Exercice.execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns +
                                       QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                   values);
}

// Seeds the year database with what the windows need to list and pick from: one family, two
// products that both point to family 1, one origin, two services and one supplier whose `suppr` is
// false.
void identity()
{
    setEstablishment();
    const QString des = QStringLiteral("desi, a_desi, famille, Unite");
    add(QStringLiteral("Famille"), QStringLiteral("fam, a_fam"), {QStringLiteral("Fournitures"), QStringLiteral("لوازم")});
    add(QStringLiteral("desi_per"), des, {QStringLiteral("Craie blanche"), QStringLiteral("طباشير أبيض"), 1, QStringLiteral("boîte")});
    add(QStringLiteral("desi_per"), des, {QStringLiteral("Papier A4"), QStringLiteral("ورق"), 1, QStringLiteral("rame")});
    add(QStringLiteral("origine"), QStringLiteral("Origine, A_Origine"), {QStringLiteral("Budget"), QStringLiteral("الميزانية")});
    add(QStringLiteral("Affect"), QStringLiteral("affectation, a_affectation"),
        {QStringLiteral("Administration"), QStringLiteral("الإدارة")});
    add(QStringLiteral("Affect"), QStringLiteral("affectation, a_affectation"),
        {QStringLiteral("Laboratoire"), QStringLiteral("المخبر")});
    add(QStringLiteral("fournisseurs"), QStringLiteral("code, etab, prenom, suppr"),
        {QStringLiteral("PAP"), QStringLiteral("Papeterie Nour"), QStringLiteral("Blida"), false});
}

// The type defaults to ui::TextBox, so text boxes are found by name alone. findChild gives null
// for an unknown name, and every caller dereferences the result at once, so each name used here
// must exist in the window.
template <class T = ui::TextBox>
T* child(QWidget& w, const char* name)
{
    return w.findChild<T*>(QString::fromLatin1(name));
}

// One movement typed into the open entry panel and saved, as the user does.
void type(stock::MovementsWindow& w, const QStringList& boxes, int product)
{
    // Command 1 is run before each movement. The product is then chosen by its row in List7. Box i
    // goes into Text1_<i+1>. A null QString, as in `QString()`, skips its box and leaves it as the
    // panel has it; an empty string would clear it.
    w.runCommand(1);
    child<QListWidget>(w, "List7")->setCurrentRow(product);
    for (int i = 0; i < boxes.size(); ++i)
        if (!boxes[i].isNull())
            child(w, qPrintable(QStringLiteral("Text1_%1").arg(i + 1)))->setText(boxes[i]);
    w.save();
}

// Prints to <folder>/<name>.pdf through the given call and then writes that path to stdout. The
// path is written whether or not the print produced a file.
void pdf(const QString& folder, const QString& name, const std::function<void(const stock::PrintTarget&)>& print)
{
    stock::PrintTarget t;
    t.destination = report::Destination::Pdf;
    t.outputPath = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    print(t);
    std::printf("%s\n", qPrintable(t.outputPath));
}

}  // namespace

void stockShots(Output& out, const QString& templates, const QString& folder)
{
    // A fresh temporary program folder with the 2025 databases. When it could not be made, the
    // stock shots are skipped without a message.
    ProgramFolder program;
    if (!program.ready())
        return;
    // The prints look for these report templates in the program folder, so they are copied there
    // first. The copy results are not checked.
    for (const char* name : {"S3_PermF.RPT", "S4_PermF.RPT", "eta_stoa.RPT", "eta_stoc.rpt", "perm_coA.RPT",
                             "perm_con.rpt", "r2_per_F.RPT"})
        QFile::copy(QDir(templates).filePath(QString::fromLatin1(name)), program.path(QString::fromLatin1(name)));
    identity();
    // `quiet` lives for the whole function. Its last() text is what gets printed after the refused
    // exit.
    ui::MessageInterceptor quiet;
    {
        // Langue_Courante is -1 for the French shots and 1 for the Arabic ones, as the saved names
        // show.
        globals::Langue_Courante = -1;
        stock::MovementsWindow entries(stock::Kind::Entry);
        entries.load();
        out.save(entries, QStringLiteral("perma_panel_fr"));
        // Two products from the supplier: date, price, quantity, invoice, order.
        type(entries, {QStringLiteral("06/01/2025"), QStringLiteral("350"), QStringLiteral("20"), QStringLiteral("1204"), QStringLiteral("77")}, 0);
        // The second product gets decimal values (620.5 and 12.5) and no invoice or order, because
        // both of its last boxes are null.
        type(entries, {QStringLiteral("08/01/2025"), QStringLiteral("620.5"), QStringLiteral("12.5"), QString(), QString()}, 1);
        out.save(entries, QStringLiteral("perma_list_fr"));
        // Command 4 opens the print panel. The entry list is printed for January, and in French
        // only.
        entries.runCommand(4);
        out.save(entries, QStringLiteral("perma_print_fr"));
        pdf(folder, QStringLiteral("S3_PermF_fr"), [](const stock::PrintTarget& t) { stock::printEntries("01/01/2025", "31/01/2025", t); });
    }
    {
        stock::MovementsWindow exits(stock::Kind::Exit);
        exits.load();
        // The first exit goes to service 0. Because type() opens the panel itself, this choice is
        // made before it.
        child<ui::KeyedCombo>(exits, "Combo3")->setCurrentIndex(0);
        // Date, quantity, voucher; the second service takes the second exit.
        type(exits, {QStringLiteral("10/01/2025"), QStringLiteral("4"), QStringLiteral("15")}, 1);
        // Typed out by hand instead of through type(), so that Combo3 can be set to the second
        // service between opening the panel and saving. Both exits carry voucher 15, which the
        // voucher print gathers: 4 of product 1 and 2.5 of product 0.
        exits.runCommand(1);
        child<QListWidget>(exits, "List7")->setCurrentRow(0);
        child(exits, "Text1_1")->setText(QStringLiteral("12/01/2025"));
        child(exits, "Text1_2")->setText(QStringLiteral("2.5"));
        child(exits, "Text1_3")->setText(QStringLiteral("15"));
        child<ui::KeyedCombo>(exits, "Combo3")->setCurrentIndex(1);
        exits.save();
        // More than the stock: refused.
        exits.runCommand(1);
        child(exits, "Text1_2")->setText(QStringLiteral("999"));
        child(exits, "Text1_3")->setText(QStringLiteral("16"));
        exits.save();
        std::printf("refused: %s\n", qPrintable(quiet.last().text));
        out.save(exits, QStringLiteral("sort_perma_panel_fr"));
        exits.cancel();
        out.save(exits, QStringLiteral("sort_perma_list_fr"));
        exits.runCommand(4);
        out.save(exits, QStringLiteral("sort_perma_print_fr"));
        // The print panel's second tab holds the voucher boxes: Text3_0 takes the voucher number
        // and Text3_2 a name.
        child<QTabWidget>(exits, "SSTab1")->setCurrentIndex(1);
        child(exits, "Text3_0")->setText(QStringLiteral("15"));
        child(exits, "Text3_2")->setText(QStringLiteral("M. Amrani"));
        out.save(exits, QStringLiteral("sort_perma_voucher_fr"));
    }
    // These prints run after the exits window is gone, so they read only what the saves stored.
    pdf(folder, QStringLiteral("S4_list_fr"), [](const stock::PrintTarget& t) { stock::printExitList("01/01/2025", "31/01/2025", t); });
    pdf(folder, QStringLiteral("S4_voucher_fr"), [](const stock::PrintTarget& t) {
        // Six strings that appear to alternate title and name, with the fourth left empty. The
        // Arabic call below uses the same layout.
        stock::printVoucher("15", {"Le Directeur", "M. Amrani", "L'Intendant", "", "Le Magasinier", "K. Bachir"}, t);
    });
    // Unlike the French run, the entry list is saved before command 1, and the exits window is
    // built while the entries window is still open.
    globals::Langue_Courante = 1;
    {
        stock::MovementsWindow entries(stock::Kind::Entry);
        entries.load();
        out.save(entries, QStringLiteral("perma_list_ar"));
        entries.runCommand(1);
        out.save(entries, QStringLiteral("perma_panel_ar"));
        stock::MovementsWindow exits(stock::Kind::Exit);
        exits.load();
        out.save(exits, QStringLiteral("sort_perma_list_ar"));
        exits.runCommand(4);
        child<QTabWidget>(exits, "SSTab1")->setCurrentIndex(1);
        out.save(exits, QStringLiteral("sort_perma_voucher_ar"));
    }
    // Same calls as the French prints; only Langue_Courante differs.
    pdf(folder, QStringLiteral("S4_list_ar"), [](const stock::PrintTarget& t) { stock::printExitList("01/01/2025", "31/01/2025", t); });
    pdf(folder, QStringLiteral("S4_voucher_ar"), [](const stock::PrintTarget& t) {
        stock::printVoucher("15", {QString::fromUtf8("المدير"), QString::fromUtf8("أ. عمراني"), QString::fromUtf8("المقتصد"), "",
                                   QString::fromUtf8("المخزني"), ""}, t);
    });
    // Back to French for the stock, journal and year windows.
    globals::Langue_Courante = -1;
    {
        // The stock at a date: the list, its two panels, the card and the situation in both
        // languages of the print panel.
        stock::StockWindow situation(QDate(2025, 1, 31));
        situation.load();
        out.save(situation, QStringLiteral("fich_stock_list_fr"));
        // Command 2 shows the date panel. It is cancelled to get back to the list, then row 1 is
        // selected before command 1 opens the print panel.
        situation.runCommand(2);
        out.save(situation, QStringLiteral("fich_stock_date_fr"));
        situation.cancelDatePanel();
        situation.selectRow(1);
        situation.runCommand(1);
        out.save(situation, QStringLiteral("fich_stock_print_fr"));
        // Captures `situation` by reference, so it must only be called inside this block.
        const auto print = [&situation, &folder](const QString& name) {
            pdf(folder, name, [&situation](const stock::PrintTarget& t) { situation.print(t); });
        };
        print(QStringLiteral("perm_con_fr"));
        // Each setChecked changes one choice and keeps the others. The four PDFs therefore cover
        // the card and the situation in both languages, each named after the template it matches:
        // card fr, card ar, situation ar, situation fr.
        situation.arabicOption()->setChecked(true);
        print(QStringLiteral("perm_coA_ar"));
        situation.situationOption()->setChecked(true);
        print(QStringLiteral("eta_stoa_ar"));
        situation.latinOption()->setChecked(true);
        print(QStringLiteral("eta_stoc_fr"));
    }
    {
        // load() shows the date panel and list() fills the list. Command 0 prints it to the
        // target.
        stock::JournalWindow journal;
        journal.load();
        out.save(journal, QStringLiteral("periode_perm_dates_fr"));
        journal.list();
        out.save(journal, QStringLiteral("periode_perm_list_fr"));
        pdf(folder, QStringLiteral("r2_per_F"), [&journal](const stock::PrintTarget& t) { journal.runCommand(0, t); });
    }
    {
        // An offset of 1 from 2024 is set only while the chooser is built and shot. The values are
        // then put back to 0 and 2025, the fiscal year of the program folder.
        globals::Decalage_Exercice = 1;
        globals::Exercice_Initial = 2024;
        stock::YearChooser chooser;
        out.save(chooser, QStringLiteral("Form18A_fr"));
        globals::Decalage_Exercice = 0;
        globals::Exercice_Initial = 2025;
    }
}

}  // namespace shots
