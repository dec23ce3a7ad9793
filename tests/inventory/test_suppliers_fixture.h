// The program folder of the supplier tests: invent00.mdb made by the schema code, invent.mdb
// copied from it and opened through the common opening, the fiscal-year file Perm2025.MDB
// copied from the main database as the start-up copies it and opened through the common
// opening, the identity of the establishment, and the two supplier templates of the source tree.
// Suppliers, products and entries are rows the tests write.
#pragma once

#include "common/globals.h"
#include "common/invent_db.h"
#include "common/schema.h"
#include "inventory/suppliers/supplier_twins.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class SuppliersFixture : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        using namespace globals;
        ProgramFolderTest::SetUp();
        schema::buildTemplate(path("invent00.mdb"));
        ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
        QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        copyTemplates();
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
        Texte_Temp_1.clear();
        Texte_Temp_2.clear();
    }
    void TearDown() override
    {
        common::Ferme_Base_Exercice();
        common::Ferme_Base_Invent();
        globals::Langue_Courante = -1;
        ProgramFolderTest::TearDown();
    }

    void copyTemplates()
    {
        const QDir templates(QString::fromUtf8(ECOLE_TEMPLATE_DIR));
        for (const char* name : {"St_Fourn.RPT", "S2_Fourn.RPT"})
            ASSERT_TRUE(QFile::copy(templates.filePath(name), path(name)));
    }

    static db::Database& base(suppliers::Book book)
    {
        return book == suppliers::Book::General ? globals::Base_Principale : globals::Base_Exercice;
    }

    static qint64 add(db::Database& d, const QString& table, const QString& columns, const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << "?";
        d.execute("insert into " + table + " (" + columns + ") values (" + marks.join(',') + ")", values);
        db::Recordset rs = d.openRecordset("select max(num) as k from " + table);
        return rs.field(0).toLongLong();
    }
    static int count(db::Database& d, const QString& fromWhere, const QVariantList& params = {})
    {
        db::Recordset rs =
            d.openRecordset("select count(*) as n from " + fromWhere, db::RecordsetType::Snapshot, params);
        return rs.field(0).toInt();
    }

    // A supplier with every field filled.
    static qint64 addSupplier(suppliers::Book book, const QString& etab, const QString& code = "F1",
                              const QString& telephone = "025 50 10 10", bool removed = false)
    {
        return add(base(book), "fournisseurs",
                   "code, etab, nom, prenom, adresse, RC, [If], compte, telephone, A_nom, A_prenom, A_etab, A_adresse,"
                   " suppr",
                   {code, etab, "12 rue des Oliviers", "Médéa", "00799999000123456789", "26/00-1234567B12",
                    "000126012345678", "300.123.4567", telephone, "*", "*", "*", "*", removed});
    }
    // A product: a designation of the main database, a consumable of a fiscal-year file.
    static qint64 addProduct(suppliers::Book book, const QString& name)
    {
        if (book == suppliers::Book::General)
            return add(base(book), "designat", "designation, a_designation", {name, name});
        return add(base(book), "desi_per", "desi, a_desi, famille", {name, name, 1});
    }
    // An entry (a purchase) of `supplier`, or an exit when `entry` is false.
    static qint64 addPurchase(suppliers::Book book, qint64 supplier, const QString& date, double qte, double prix,
                              qint64 product = 1, bool entry = true)
    {
        return add(base(book), "Permanent", "[date], designation, fournisseur, Qte, Prix, E_S",
                   {db::dateParam(date), product, supplier, qte, prix, entry});
    }
};
