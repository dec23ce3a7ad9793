// The program folder of the stock-movement tests: invent00.mdb made by the schema code,
// invent.mdb copied from it and opened through the common opening, the fiscal-year file
// Perm2025.MDB copied from it and opened through the common opening, the identity of the
// establishment, and the stock templates of the source tree. Families, products,
// origins, suppliers, services and movements are rows the tests write.
#pragma once

#include "common/globals.h"
#include "common/invent_db.h"
#include "common/schema.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class StockFixture : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        using namespace globals;
        ProgramFolderTest::SetUp();
        schema::buildTemplate(path("invent00.mdb"));
        ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
        QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        const QDir templates(QString::fromUtf8(ECOLE_TEMPLATE_DIR));
        for (const char* name : {"S3_PermF.RPT", "S4_PermF.RPT", "eta_stoa.RPT", "eta_stoc.rpt", "perm_coA.RPT",
                                  "perm_con.rpt", "r2_per_F.RPT"})
            ASSERT_TRUE(QFile::copy(templates.filePath(name), path(name)));
        Espace_Travail = db::Workspace::local();
        ASSERT_TRUE(common::Ouvre_Base_Invent());
        Chemin_Base_Exercice = path("Perm2025.MDB");
        ASSERT_TRUE(os::copyFile(Chemin_Base, Chemin_Base_Exercice));
        ASSERT_TRUE(common::Ouvre_Base_Exercice());
        Langue_Courante = -1;
        Mode_Alger = 0;
        Region_Alger = 1;
        Nom_Etab_F = QString("Lycée Ibn Khaldoun").leftJustified(40, ' ');
        Ligne2_Etab_F = QString("Médéa").leftJustified(20, ' ');
        Wilaya_F = QString("MEDEA").leftJustified(20, ' ');
        Nom_Etab_A = QString::fromUtf8("ثانوية ابن خلدون").leftJustified(40, ' ');
        Ligne2_Etab_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
        Wilaya_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
    }
    void TearDown() override
    {
        common::Ferme_Base_Exercice();
        common::Ferme_Base_Invent();
        globals::Langue_Courante = -1;
        ProgramFolderTest::TearDown();
    }

    static db::Database& yearly() { return globals::Base_Exercice; }

    static qint64 add(const QString& table, const QString& columns, const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << "?";
        yearly().execute("insert into " + table + " (" + columns + ") values (" + marks.join(',') + ")", values);
        db::Recordset rs = yearly().openRecordset("select max(num) as k from " + table);
        return rs.field(0).toLongLong();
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
    static double stockOf(qint64 product)
    {
        db::Recordset rs = yearly().openRecordset("select sum(qte) AS C1 from permanent where designation = ?",
                                                  db::RecordsetType::Snapshot, {product});
        return rs.field(0).toDouble();
    }
    static int count(const QString& fromWhere, const QVariantList& params = {})
    {
        db::Recordset rs =
            yearly().openRecordset("select count(*) as n from " + fromWhere, db::RecordsetType::Snapshot, params);
        return rs.field(0).toInt();
    }
};
