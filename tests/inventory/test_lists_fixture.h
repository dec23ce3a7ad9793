// The program folder (support/program_folder.h) with an empty main database and an empty yearly
// database, both made by the schema code and open as Base_Principale / Base_Exercice.
#pragma once

#include "common/state/globals.h"
#include "common/base/schema.h"
#include "platform/db/db.h"
#include "support/program_folder.h"
#include "support/rows.h"

#include <QFile>
#include <QTemporaryDir>

// An empty database of the current layout, made once per run (each test copies it).
inline QString emptyDatabase()
{
    static QTemporaryDir once;
    static const QString path = [] {
        const QString p = once.filePath("empty.mdb");
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(p);
        schema::createCurrentLayout(d);
        schema::addTextesRow(d);
        d.close();
        ws.close();
        return p;
    }();
    return path;
}

class ListsFixture : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        globals::Espace_Travail = db::Workspace::local();
        globals::Chemin_Base = path("invent.mdb");
        globals::Chemin_Base_Exercice = path("Perm2025.MDB");
        for (const QString& p : {globals::Chemin_Base, globals::Chemin_Base_Exercice})
            ASSERT_TRUE(QFile::copy(emptyDatabase(), p));
        globals::Base_Principale = globals::Espace_Travail.openDatabase(globals::Chemin_Base);
        globals::Base_Exercice = globals::Espace_Travail.openDatabase(globals::Chemin_Base_Exercice);
        globals::Langue_Courante = -1;
    }
    void TearDown() override
    {
        globals::Base_Principale.close();
        globals::Base_Exercice.close();
        globals::Langue_Courante = -1;
        ProgramFolderTest::TearDown();
    }

    static db::Database& main() { return globals::Base_Principale; }
    static db::Database& year() { return globals::Base_Exercice; }

    // Inserts a row and returns its key.
    static qint64 add(db::Database& d, const QString& table, const QString& columns, const QVariantList& values)
    {
        return testsupport::insertRow(d, table, columns, values);
    }
    static int count(db::Database& d, const QString& table) { return testsupport::countRows(d, table); }
    // The table's rows as "french|arabic" in key order, to prove nothing was written.
    static QStringList dump(db::Database& d, const QString& table, const QString& fields)
    {
        QStringList out;
        db::Recordset rs = d.openRecordset("select " + fields + " from " + table + " order by num");
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) row << rs.field(i).toString();
            out << row.join('|');
        }
        return out;
    }
};
