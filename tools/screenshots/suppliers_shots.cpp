// The supplier windows of both inventories with a few suppliers and purchases, in French and in
// Arabic: the register, its entry panel, the purchases panel and the correction panel, the
// situation window; and the statement and the purchase list of each inventory printed to PDF in
// both languages.
#include "shots.h"

#include "common/state/globals.h"
#include "inventory/suppliers/situation.h"
#include "inventory/suppliers/situation_window.h"
#include "inventory/suppliers/supplier_register_window.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace shots {

namespace {

// Inserts like the stock `add`, but into the given database, and returns max(num) of the table as
// the new row's key. This requires a `num` column whose values grow with each insert.
qint64 add(db::Database& d, const QString& table, const QString& columns, const QVariantList& values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    d.execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns + QStringLiteral(") values (") +
                  marks.join(QLatin1Char(',')) + QLatin1Char(')'),
              values);
    db::Recordset rs = d.openRecordset(QStringLiteral("select max(num) as k from ") + table);
    return rs.field(0).toLongLong();
}

// Only the code, name and telephone vary. Every other column gets the same value for all
// suppliers, and the Arabic columns get "*".
qint64 supplier(db::Database& d, const QString& code, const QString& etab, const QString& telephone)
{
    return add(d, QStringLiteral("fournisseurs"),
               QStringLiteral("code, etab, nom, prenom, adresse, RC, [If], compte, telephone, A_nom, A_prenom, "
                              "A_etab, A_adresse"),
               {code, etab, QStringLiteral("12 rue des Oliviers"), QStringLiteral("Blida"),
                QStringLiteral("00799999000123456789"), QStringLiteral("09/00-1234567B12"),
                QStringLiteral("000109012345678"), QStringLiteral("300.123.4567"), telephone, QStringLiteral("*"),
                QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*")});
}

// Adds an incoming (E_S true) movement to Permanent, with the date passed through db::dateParam.
void purchase(db::Database& d, qint64 supplier, const QString& date, double qte, double prix, qint64 product)
{
    add(d, QStringLiteral("Permanent"), QStringLiteral("[date], designation, fournisseur, Qte, Prix, E_S"),
        {db::dateParam(date), product, supplier, qte, prix, true});
}

// Fills two databases. The general one gets three items and three suppliers, with all purchases
// from Atlas, two of them in 2024. The year one gets a family, two products and two suppliers,
// with three movements.
void fill()
{
    using namespace globals;
    setEstablishment();
    db::Database& main = Base_Principale;
    const QString des = QStringLiteral("designation, a_designation");
    const qint64 table = add(main, QStringLiteral("designat"), des, {QStringLiteral("Table d'élève"), QStringLiteral("طاولة تلميذ")});
    const qint64 chaise = add(main, QStringLiteral("designat"), des, {QStringLiteral("Chaise"), QStringLiteral("كرسي")});
    const qint64 armoire = add(main, QStringLiteral("designat"), des, {QStringLiteral("Armoire"), QStringLiteral("خزانة")});
    const qint64 atlas = supplier(main, QStringLiteral("ATL"), QStringLiteral("Sarl Atlas Mobilier"), QStringLiteral("025 41 22 10"));
    supplier(main, QStringLiteral("BUR"), QStringLiteral("Bureautique du Centre"), QStringLiteral("025 43 10 00"));
    supplier(main, QStringLiteral("NOU"), QStringLiteral("Eurl Nour"), QStringLiteral("0550 12 34 56"));
    purchase(main, atlas, QStringLiteral("12/09/2024"), 30, 4500, table);
    purchase(main, atlas, QStringLiteral("12/09/2024"), 60, 2250.5, chaise);
    purchase(main, atlas, QStringLiteral("03/02/2025"), 2, 38000, armoire);

    db::Database& year = Base_Exercice;
    add(year, QStringLiteral("Famille"), QStringLiteral("fam, a_fam"), {QStringLiteral("Fournitures"), QStringLiteral("لوازم")});
    const qint64 craie = add(year, QStringLiteral("desi_per"), QStringLiteral("desi, a_desi, famille"),
                             {QStringLiteral("Craie blanche"), QStringLiteral("طباشير أبيض"), 1});
    const qint64 papier = add(year, QStringLiteral("desi_per"), QStringLiteral("desi, a_desi, famille"),
                              {QStringLiteral("Papier A4"), QStringLiteral("ورق"), 1});
    const qint64 nour = supplier(year, QStringLiteral("PAP"), QStringLiteral("Papeterie Nour"), QStringLiteral("025 11 00 11"));
    supplier(year, QStringLiteral("DRG"), QStringLiteral("Droguerie El Amel"), QStringLiteral("025 30 30 30"));
    // A supplier of -1 matches no row that add() returned. The 0.7 quantity tests a fractional
    // amount.
    purchase(year, -1, QStringLiteral("01/01/2025"), 40, 120, craie);
    purchase(year, nour, QStringLiteral("15/01/2025"), 0.7, 100, craie);
    purchase(year, nour, QStringLiteral("20/02/2025"), 25, 650.29, papier);
}

// Makes four PDFs per inventory: 2 languages × statement/list. Each uses a fresh situation loaded
// at 31/03/2025, e.g. "facture_<situationName>_ar.pdf". On failure the name and the last
// intercepted message go to stderr and `failures` is increased.
void prints(const suppliers::SupplierTwin& twin, const QString& folder, int& failures)
{
    using suppliers::SupplierSituation;
    ui::MessageInterceptor quiet;
    for (const bool arabic : {false, true})
        for (const auto choice : {SupplierSituation::Choice::Statement, SupplierSituation::Choice::PurchaseList}) {
            SupplierSituation s(twin);
            s.load(QDate(2025, 3, 31));
            s.invoiceNumber = QStringLiteral("2025/014");
            s.invoiceDate = QStringLiteral("31/03/2025");
            s.choice = choice;
            s.arabic = arabic;
            const QString name = (choice == SupplierSituation::Choice::Statement ? QStringLiteral("facture_")
                                                                                  : QStringLiteral("achats_")) +
                                 twin.situationName + (arabic ? QStringLiteral("_ar.pdf") : QStringLiteral("_fr.pdf"));
            const QString file = QDir(folder).filePath(name);
            if (s.printCommand(report::Destination::Pdf, file) == SupplierSituation::Outcome::Printed)
                std::printf("%s\n", qPrintable(file));
            else {
                std::fprintf(stderr, "screenshots: %s not printed (%s)\n", qPrintable(name),
                             qPrintable(quiet.last().text));
                ++failures;
            }
        }
}

}  // namespace

void suppliersShots(Output& out, const QString& templates, const QString& folder)
{
    // No ProgramFolder is made here; the templates go into the folder named by ECOLE_PROGRAM_DIR.
    // fill() writes into Base_Principale and Base_Exercice, so both must already be open.
    for (const char* name : {"St_Fourn.RPT", "S2_Fourn.RPT"})
        QFile::copy(QDir(templates).filePath(QString::fromLatin1(name)),
                    QDir(qEnvironmentVariable("ECOLE_PROGRAM_DIR")).filePath(QString::fromLatin1(name)));
    fill();
    using suppliers::Inventory;
    // -1 then 1, with languageTag() giving the "_fr" or "_ar" suffix of each file name.
    for (const int16_t language : {int16_t(-1), int16_t(1)}) {
        globals::Langue_Courante = language;
        const QString tag = QLatin1Char('_') + languageTag();
        {
            suppliers::Fournisseurs w(suppliers::twin(Inventory::General));
            out.save(w, QStringLiteral("fournisseurs") + tag);
            // Command 1 opens the entry panel and cancelEntry() closes it. Command 3 on the
            // clicked row shows its purchases, and double-clicking purchase 1 opens the correction
            // panel.
            w.command(1);
            out.save(w, QStringLiteral("fournisseurs_modification") + tag);
            w.cancelEntry();
            w.clickRow(2);  // the supplier with purchases
            w.command(3);
            out.save(w, QStringLiteral("fournisseurs_zoom") + tag);
            w.doubleClickPurchase(1);
            out.save(w, QStringLiteral("fournisseurs_correction") + tag);
        }
        {
            suppliers::Fournisseurs w(suppliers::twin(Inventory::Permanent));
            out.save(w, QStringLiteral("fournisseurs_perm") + tag);
            w.clickRow(1);
            w.command(3);
            out.save(w, QStringLiteral("fournisseurs_perm_zoom") + tag);
        }
    }
    globals::Langue_Courante = -1;
    // Both globals are set before each Sit_Fourn is built. The text joins a supplier's name and
    // telephone with two spaces, as fill() stored them.
    globals::Texte_Temp_2 = QStringLiteral("1");
    globals::Texte_Temp_1 = QStringLiteral("Sarl Atlas Mobilier  025 41 22 10");
    {
        suppliers::Sit_Fourn w(suppliers::twin(Inventory::General));
        out.save(w, QStringLiteral("sit_fourn"));
    }
    // Counts failures across both inventories, reported once at the end. The count is not added to
    // `out`.
    int failures = 0;
    prints(suppliers::twin(Inventory::General), folder, failures);
    globals::Texte_Temp_2 = QStringLiteral("1");
    globals::Texte_Temp_1 = QStringLiteral("Papeterie Nour  025 11 00 11");
    {
        suppliers::Sit_Fourn w(suppliers::twin(Inventory::Permanent));
        out.save(w, QStringLiteral("sit_fourn_perm"));
    }
    prints(suppliers::twin(Inventory::Permanent), folder, failures);
    if (failures > 0)
        std::fprintf(stderr, "screenshots: %d supplier prints failed\n", failures);
}

}  // namespace shots
