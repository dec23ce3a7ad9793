// The program folder of the stock-movement tests (support/inventory_folder.h): invent.mdb and the
// fiscal-year file Perm2025.MDB open, and the stock templates. Families, products, origins,
// suppliers, services and movements are rows the tests write.
#pragma once

#include "common/state/globals.h"
#include "inventory/stock/stock_prints.h"
#include "platform/db/db.h"
#include "platform/report/report.h"
#include "platform/ui/message.h"
#include "support/inventory_folder.h"
#include "support/rows.h"

class StockFixture : public testsupport::InventoryFolderTest {
protected:
    void SetUp() override
    {
        InventoryFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(copyTemplates({"S3_PermF.RPT", "S4_PermF.RPT", "eta_stoa.RPT", "eta_stoc.rpt",
                                               "perm_coA.RPT", "perm_con.rpt", "r2_per_F.RPT"}));
        ASSERT_NO_FATAL_FAILURE(openInventory());
        ASSERT_NO_FATAL_FAILURE(openFiscalYear());
    }

    static db::Database& yearly() { return globals::Base_Exercice; }

    static qint64 add(const QString& table, const QString& columns, const QVariantList& values)
    {
        return testsupport::insertRow(yearly(), table, columns, values);
    }
    static qint64 addFamily(const QString& name) { return add("Famille", "fam, a_fam", {name, name}); }
    static qint64 addProduct(const QString& name, qint64 family = 1, const QString& arabic = QString())
    {
        return add("desi_per", "desi, a_desi, famille", {name, arabic.isEmpty() ? name : arabic, family});
    }
    static qint64 addOrigin(const QString& name) { return add("origine", "Origine, A_Origine", {name, name}); }
    static qint64 addService(const QString& name, const QString& arabic = QString())
    {
        return add("Affect", "affectation, a_affectation", {name, arabic.isEmpty() ? name : arabic});
    }
    static qint64 addSupplier(const QString& etab, const QString& locality = "Médéa")
    {
        return add("fournisseurs", "code, etab, prenom, suppr", {"F", etab, locality, false});
    }
    // A movement row written directly: an entry (qte > 0, E_S True) or an exit (E_S False).
    static qint64 addMovement(qint64 product, const QString& date, double qte, bool entry, qint64 other = 1,
                              qint64 voucher = 0)
    {
        if (entry)
            return add("Permanent", "[date], designation, Qte, Prix, E_S, Suppr, origine, fournisseur, N_BC, N_facture",
                       {db::dateParam(date), product, qte, 10.0, true, false, 1, other, 0, 0});
        return add("Permanent", "[date], designation, Qte, E_S, Suppr, Service, N_bon_Sortie",
                   {db::dateParam(date), product, -qte, false, false, other, voucher});
    }
    // A print sent to out.pdf of the program folder, its request kept in `sent`.
    stock::PrintTarget pdf(report::Request* sent)
    {
        stock::PrintTarget t;
        t.destination = report::Destination::Pdf;
        t.outputPath = path("out.pdf");
        t.sent = sent;
        return t;
    }
    static report::Document printed(const report::Request& r)
    {
        return report::build(r.templatePath, r.dataFile, r.selection, r.options);
    }
    // A field of the yearly file's row of `textes`.
    static QString textes(const char* field)
    {
        db::Recordset rs = yearly().openRecordset("select * from textes", db::RecordsetType::Snapshot);
        return rs.eof() ? QString("<no row>") : rs.text(field);
    }
    static double stockOf(qint64 product)
    {
        db::Recordset rs = yearly().openRecordset("select sum(qte) AS C1 from permanent where designation = ?",
                                                  db::RecordsetType::Snapshot, {product});
        return rs.field(0).toDouble();
    }
    static int count(const QString& fromWhere, const QVariantList& params = {})
    {
        return testsupport::countRows(yearly(), fromWhere, params);
    }
};
