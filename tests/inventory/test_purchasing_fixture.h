// The inventory's program folder (support/inventory_folder.h) holding the purchasing template
// BCOMM_00.mdb made by the layout code and the eight purchasing print templates.
#pragma once

#include "common/state/globals.h"
#include "inventory/purchasing/documents.h"
#include "inventory/purchasing/purchasing_db.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"
#include "support/inventory_folder.h"
#include "support/rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QDate>

#include <array>
#include <memory>
#include <vector>

class PurchasingFixture : public testsupport::InventoryFolderTest {
protected:
    void SetUp() override
    {
        InventoryFolderTest::SetUp();
        purchasing::buildTemplate(path("BCOMM_00.mdb"));
        ASSERT_NO_FATAL_FAILURE(copyTemplates({"BC_RCP_A.RPT", "BC_RCP_L.RPT", "F_RCP_A.RPT", "F_RCP_L.RPT",
                                               "BCOMMD_A.RPT", "BCOMMD_L.RPT", "FACTUR_A.RPT", "FACTUR_L.RPT"}));
        globals::Num_Choisi = 0;
    }

    // A separate handle on the purchasing database, as another reader would see it.
    int count(purchasing::Purchasing& p, const QString& fromWhere, const QVariantList& params = {})
    {
        return testsupport::countRows(p.database(), fromWhere, params);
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
