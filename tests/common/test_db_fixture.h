// The program folder of the common tests (support/program_folder.h) with the template built by
// the schema code and a local workspace.
#pragma once

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/invent_db.h"
#include "common/base/schema.h"
#include "platform/db/db.h"
#include "support/program_folder.h"

class InventoryFolder : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        schema::buildTemplate(path("invent00.mdb"));
        globals::Espace_Travail = db::Workspace::local();
        globals::Chemin_Base_Exercice.clear();
    }
    void TearDown() override {
        common::Ferme_Base_Invent();
        common::Ferme_Base_Exercice();
        ProgramFolderTest::TearDown();
    }

    // A database file made by `build` on a fresh local workspace.
    template <typename F>
    void makeDatabase(const QString& name, F&& build) {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(path(name));
        build(d);
        d.close();
        ws.close();
    }

    static bool hasField(const db::Database& d, const QString& table, const QString& field) {
        for (const auto& f : d.tableDef(table).fields)
            if (f.name.compare(field, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    static int count(db::Database& d, const QString& table) {
        db::Recordset rs = d.openRecordset("select count(*) as n from " + table);
        return rs.field("n").toInt();
    }
};
