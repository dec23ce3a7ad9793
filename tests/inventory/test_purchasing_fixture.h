// The program folder (support/program_folder.h) holding the purchasing template BCOMM_00.mdb
// made by the layout code and the eight purchasing print templates of the source tree; the
// shared workspace and the identity of the establishment.
#pragma once

#include "common/globals.h"
#include "inventory/purchasing/documents.h"
#include "inventory/purchasing/purchasing_db.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QDate>

#include <array>
#include <memory>
#include <vector>

class PurchasingFixture : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        using namespace globals;
        ProgramFolderTest::SetUp();
        purchasing::buildTemplate(path("BCOMM_00.mdb"));
        for (const char* name : {"BC_RCP_A.RPT", "BC_RCP_L.RPT", "F_RCP_A.RPT", "F_RCP_L.RPT", "BCOMMD_A.RPT",
                                 "BCOMMD_L.RPT", "FACTUR_A.RPT", "FACTUR_L.RPT"})
            QFile::copy(templates().filePath(name), path(name));
        Espace_Travail = db::Workspace::local();
        Langue_Courante = -1;
        Mode_Alger = 0;
        Num_Choisi = 0;
        Nom_Etab_F = QString("Lycée Ibn Khaldoun").leftJustified(40, ' ');
        Ligne2_Etab_F = QString("Route de Médéa").leftJustified(20, ' ');
        Wilaya_F = QString("MEDEA").leftJustified(20, ' ');
        Nom_Etab_A = QString::fromUtf8("ثانوية ابن خلدون").leftJustified(40, ' ');
        Ligne2_Etab_A = QString::fromUtf8("طريق المدية").leftJustified(20, ' ');
        Wilaya_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
    }
    void TearDown() override
    {
        globals::Langue_Courante = -1;
        ProgramFolderTest::TearDown();
    }

    static QDir templates() { return QString::fromUtf8(ECOLE_TEMPLATE_DIR); }

    // A separate handle on the purchasing database, as another reader would see it.
    int count(purchasing::Purchasing& p, const QString& fromWhere, const QVariantList& params = {})
    {
        db::Recordset rs = p.database().openRecordset("select count(*) as n from " + fromWhere,
                                                      db::RecordsetType::Snapshot, params);
        return rs.field(0).toInt();
    }

    // Types a document's header into a frame as the boxes would.
    static void header(purchasing::DocumentFrame& f, const QString& date, const QString& number,
                       const QString& supplier, const QString& tel = {}, const QString& town = {})
    {
        f.setBox(0, date);
        f.setBox(1, number);
        f.setBox(2, supplier);
        f.setBox(3, tel);
        f.setBox(4, town);
    }
    // Types a line into the line boxes and adds it.
    static void line(purchasing::DocumentFrame& f, const QString& what, const QString& q, const QString& pu)
    {
        const int d = f.def().firstLineBox;
        f.setBox(d, what);
        f.setBox(d + 1, q);
        f.setBox(d + 2, pu);
        ASSERT_TRUE(f.checkLine());
        ASSERT_TRUE(f.addLine());
    }
    // A new document with its lines (designation, quantity, unit price), saved.
    static qint64 store(purchasing::Purchasing& p, purchasing::Kind kind, const QString& date,
                        const QString& number, const QString& supplier,
                        const std::vector<std::array<QString, 3>>& lines, const QString& tel = {},
                        const QString& town = {})
    {
        p.startNew(kind, QDate(2024, 3, 1));
        purchasing::DocumentFrame& f = p.frame(kind);
        header(f, date, number, supplier, tel, town);
        for (const auto& l : lines)
            line(f, l[0], l[1], l[2]);
        EXPECT_EQ(p.save(kind), purchasing::SaveOutcome::Saved);
        return f.key;
    }
};
