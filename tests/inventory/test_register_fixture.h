// The program folder (support/program_folder.h) holding invent00.mdb made by the schema code,
// invent.mdb copied from it and opened through the common opening, a few reference rows, the
// identity, and the register templates of the source tree.
#pragma once

#include "common/globals.h"
#include "common/hooks.h"
#include "common/invent_db.h"
#include "common/schema.h"
#include "platform/db/db.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class RegisterFixture : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        using namespace globals;
        ProgramFolderTest::SetUp();
        schema::buildTemplate(path("invent00.mdb"));
        ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
        QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        const QDir templates(QString::fromUtf8(ECOLE_TEMPLATE_DIR));
        for (const char* name : {"regist_F.RPT", "regist_A.rpt"})
            QFile::copy(templates.filePath(name), path(name));
        Espace_Travail = db::Workspace::local();
        ASSERT_TRUE(common::Ouvre_Base_Invent());
        Langue_Courante = -1;
        Mode_Alger = 0;
        Nom_Etab_F = QString("Lycée Ibn Khaldoun").leftJustified(40, ' ');
        Ligne2_Etab_F = QString("Médéa").leftJustified(20, ' ');
        Wilaya_F = QString("MEDEA").leftJustified(20, ' ');
        Nom_Etab_A = QString::fromUtf8("ثانوية ابن خلدون").leftJustified(40, ' ');
        Ligne2_Etab_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
        Wilaya_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
    }
    void TearDown() override
    {
        common::Ferme_Base_Invent();
        globals::Langue_Courante = -1;
        ProgramFolderTest::TearDown();
    }

    static db::Database& base() { return globals::Base_Principale; }

    static qint64 add(const QString& table, const QString& columns, const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i) marks << "?";
        base().execute("insert into " + table + " (" + columns + ") values (" + marks.join(',') + ")", values);
        db::Recordset rs = base().openRecordset("select max(num) as k from " + table);
        return rs.field(0).toLongLong();
    }
    static int count(const QString& sqlFromWhere, const QVariantList& params = {})
    {
        db::Recordset rs = base().openRecordset("select count(*) as n from " + sqlFromWhere,
                                                db::RecordsetType::Snapshot, params);
        return rs.field(0).toInt();
    }
    // The reference rows most tests use.
    void addReferences()
    {
        chaise = add("designat", "designation, a_designation", {"Chaise", QString::fromUtf8("كرسي")});
        table = add("designat", "designation, a_designation", {"Table", QString::fromUtf8("طاولة")});
        achat = add("origine", "Origine, A_Origine", {"Achat", QString::fromUtf8("شراء")});
        salle1 = add("Affect", "affectation, a_affectation", {"Salle 1", QString::fromUtf8("القاعة 1")});
        salle2 = add("Affect", "affectation, a_affectation", {"Salle 2", QString::fromUtf8("القاعة 2")});
        bon = add("etats", "etat, a_etat", {"Bon", QString::fromUtf8("جيد")});
        alpha = add("fournisseurs", "etab", {"Sarl Alpha"});
        usure = add("sortie", "Sortie, A_sortie", {"Usure", QString::fromUtf8("تلف")});
    }
    // An item row; written off when `exitDate` is given.
    qint64 addItem(int number, const QString& entry, qint64 designation = -2, const QString& exitDate = {})
    {
        const qint64 des = designation == -2 ? chaise : designation;
        const bool off = !exitDate.isEmpty();
        return add("lignes",
                   "n_inscri, date_entree, designation, Origine, affectation, etat, fournisseur, prix, suppr,"
                   " date_sortie, Sortie",
                   {number, db::dateParam(entry), des, achat, salle1, bon, -1, 1500.0, off,
                    off ? db::dateParam(exitDate) : QVariant(), off ? usure : 0});
    }

    qint64 chaise = 0, table = 0, achat = 0, salle1 = 0, salle2 = 0, bon = 0, alpha = 0, usure = 0;
};
