// A program folder and a system folder in a temporary directory, the template built by the
// schema code, a local workspace, and the program's end and repair windows recorded.
#pragma once

#include "common/globals.h"
#include "common/hooks.h"
#include "common/invent_db.h"
#include "common/schema.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class InventoryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("prog");
        QDir(dir.path()).mkpath("sys");
        qputenv("ECOLE_PROGRAM_DIR", programDir().toUtf8());
        qputenv("ECOLE_SYSTEM_DIR", dir.filePath("sys").toUtf8());
        schema::buildTemplate(path("invent00.mdb"));
        globals::Espace_Travail = db::Workspace::local();
        globals::Chemin_Base_Exercice.clear();
        ends = 0;
        repairs = 0;
        common::setEndProgramHook([this](int) { ++ends; });
        common::setRepairHook([this] { ++repairs; });
        messages = std::make_unique<ui::MessageInterceptor>();
    }
    void TearDown() override {
        common::Ferme_Base_Invent();
        common::Ferme_Base_Exercice();
        globals::Espace_Travail.close();
        common::setEndProgramHook({});
        common::setRepairHook({});
        messages.reset();
    }

    QString programDir() const { return dir.filePath("prog"); }
    QString path(const QString& name) const { return QDir(programDir()).filePath(name); }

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

    QTemporaryDir dir;
    int ends = 0;
    int repairs = 0;
    std::unique_ptr<ui::MessageInterceptor> messages;
};
