// The program folder (support/program_folder.h) with the inventory databases of fiscal year 2025
// (made from the template the schema code builds), a library database holding the library's
// required tables, the ARCHIVES folder, and the databases open as after the start-up.
#pragma once

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/invent_db.h"
#include "common/file_safety/replace_files.h"
#include "common/base/schema.h"
#include "inventory/shell/maintenance.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>

// Test fixture that builds a throwaway program folder and opens its databases the way start-up
// does, then resets shared state after each test. SetUp builds the template, copies it to the main
// database, adds a ParaPerm row for 2025, copies that to the fiscal-year file Perm2025.MDB,
// creates the library, clears globals and opens everything. TearDown closes the databases and
// returns test hooks to neutral values before the base teardown. Most helpers open files in their
// own local workspace, but sections and addSection act on the globally open main database.
class MaintTest : public testsupport::ProgramFolderTest {
public:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(QDir(programDir()).mkpath("ARCHIVES"));
        schema::buildTemplate(path("invent00.mdb"));
        ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
        withDatabase(path("invent.mdb"), [](db::Database& d) {
            // The row is inserted before the copy below, so Perm2025.MDB carries it as well.
            d.execute("INSERT INTO ParaPerm (P_INI, P_Decalage) VALUES (?, ?)", {2025, 0});
        });
        ASSERT_TRUE(QFile::copy(path("invent.mdb"), path("Perm2025.MDB")));
        makeLibrary(path("Redoreve.mdb"));

        // Globals are reset before opening so nothing left by an earlier test feeds into the
        // start-up sequence.
        globals::Langue_Courante = -1;
        globals::Chemin_Base.clear();
        globals::Chemin_Base_Exercice.clear();
        globals::Espace_Travail = db::Workspace::local();
        openAsAtStartup();
    }
    void TearDown() override
    {
        common::Ferme_Base_Invent();
        common::Ferme_Base_Exercice();
        globals::Rs_ParaPerm = db::Recordset();
        os::releaseInstanceLock("Sorvane");
        // Hooks go back to neutral values (-1, None, empty) so one set by a test does not act in
        // the next.
        common::testing::setInterruptAfter(-1);
        shell::maint::testing::stopArchiveAt(shell::maint::testing::ArchiveStep::None);
        shell::maint::setAfterImportHook({});
        os::testing::failSyncs({});
        ProgramFolderTest::TearDown();
    }

    void openAsAtStartup()
    {
        // Opens in start-up order: main database, then fiscal year, then fiscal-year database.
        ASSERT_TRUE(common::Ouvre_Base_Invent());
        ASSERT_TRUE(shell::maint::readFiscalYear());
        ASSERT_TRUE(common::Ouvre_Base_Exercice());
    }

    QString archives() const { return path("ARCHIVES"); }

    template <typename F>
    static void withDatabase(const QString& file, F&& work)
    {
        // The file is closed, then the workspace, after work returns.
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(file);
        work(d);
        d.close();
        ws.close();
    }
    static void makeLibrary(const QString& file)
    {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(file);
        for (const QString& table : common::requiredTablesLibrary())
            d.execute("CREATE TABLE " + table + " (num COUNTER CONSTRAINT PK PRIMARY KEY, v TEXT(20))");
        d.close();
        ws.close();
    }
    static int countWhere(const QString& file, const QString& sql, const QVariantList& params = {})
    {
        int n = -1;
        // The query must name its result column n, e.g. "select count(*) as n ...".
        withDatabase(file, [&](db::Database& d) { n = d.openRecordset(sql, db::RecordsetType::Snapshot, params).field("n").toInt(); });
        return n;
    }
    // Rows of section `code` in the open main database.
    static int sections(const QString& code)
    {
        // Valid only while openAsAtStartup's databases are open, between SetUp and TearDown.
        return globals::Base_Principale
            .openRecordset("select count(*) as n from clas_des where code = ?", db::RecordsetType::Snapshot, {code})
            .field("n")
            .toInt();
    }
    static void addSection(const QString& code)
    {
        globals::Base_Principale.execute("INSERT INTO clas_des (code, denom, a_denom) VALUES (?, ?, ?)",
                                         {code, "Section d'essai", "قسم"});
    }
};
