// The purchasing database BCOMMAND.MDB: its layout as code (the empty template BCOMM_00.mdb is
// built from it at build time and by the tests), its creation from the template on the first
// opening, and the opening itself.
//
// Promises:
//  - The template holds the five tables Bons, Factures, Details, Fact_Detail and textes (ch1 to
//    ch9 and ch11 to ch16: no ch10), no rows; the headers' `num` is a counter; the texts the
//    program may leave empty accept the empty text and `tel` accepts Null.
//  - A missing purchasing database is made by copying the template under a temporary name and
//    renaming that copy into place with a rename that never replaces a file: a purchasing
//    database that exists (under any letter case, even empty) is never overwritten.
//  - The opening either leaves the database open or reports why and leaves it closed. It takes
//    on only a file it may write (in a folder it may write) that passes the integrity check and
//    holds the five tables: damage is told in the words of common/file_safety/damage.h, a refused right as
//    such (common/file_safety/write_access.h), never in the engine's words.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace purchasing {

// Table definitions of the template, in creation order.
std::vector<db::TableDef> tableDefs();
// The tables a purchasing database must hold: the five of the template. Every layout has held
// them and the window reads each, so a file without one is damaged.
QStringList requiredTables();
// Creates the five tables in an empty database.
void createLayout(db::Database& database);
// Writes the template at `path`, which must not exist. Throws db::Error.
void buildTemplate(const QString& path);

// File names as the window writes them (resolved without regard to case).
QString databasePath();  // program folder + "\BCOMMAND.MDB"
QString templatePath();  // program folder + "\BCOMM_00.mdb"

// The outcome of the creation and opening; `message` is shown by the caller when not ok.
struct OpenResult {
    bool ok = false;
    QString message;
    QString title;
};

// Creates BCOMMAND.MDB from the template when it is missing (never over an existing file).
OpenResult createFromTemplate();
// Creation when needed, then the checks and the opening of `database` on the shared workspace
// (shared, read-write). On failure `database` is left closed.
OpenResult openDatabase(db::Database& database, QString& path);
// How an engine error met on the purchasing database at `path` is told to the user.
QString errorText(const db::Error& e, const QString& path);

}  // namespace purchasing
