// Copies that hold rows the file taking their place lacks. The shut-down copy replaces its
// backup and prunes the generation before it; a repaired file that lost rows would in two
// shut-downs have taken the place of the last copies holding them. Such a copy is kept instead,
// under a name of its own that no shut-down replaces or prunes (common::keptPath()).
//
// Promises:
//  - rowsByTable() counts the rows of each table with the engine's count: no row is read into
//    memory, the file's pages are read once (benchmarks/backup). The work tables that the prints
//    empty and fill again (Tempon1, Tempon2, Tempon3) are no data and are left out of every
//    comparison.
//  - A copy holds more than another when some table has more rows in it (a table the other lacks
//    has none there); a table that cannot be counted proves nothing either way.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace common {

// Rows of each table of a database, by the table's name in lower case; -1 for a table that cannot
// be counted. Empty when the file cannot be opened.
using TableRows = QMap<QString, qint64>;
TableRows rowsByTable(const QString& path);
// The same from counts keyed by the names the file holds (countRows()).
TableRows tableRowsOf(const QMap<QString, int>& counts);

// The tables (lower case) of which `copy` holds more rows than `than`, work tables aside.
QStringList tablesWithMoreRows(const TableRows& copy, const TableRows& than);
// For each table, the most rows either holds: what the copies that stay hold between them.
TableRows mostRows(const TableRows& a, const TableRows& b);

// A backup moved to a name of its own so that no shut-down takes it away.
struct KeptBackup {
    QString from;  // the backup's path before it was kept
    QString was;   // how the backup was named to the user (backupLabel()) before it was kept
    QString kept;  // the path it is kept under
};
// Where the backup found at `path` is now: its kept name when it is one of `kept`, else `path`.
QString nowAt(const QList<KeptBackup>& kept, const QString& path);

// The sentence that tells the user which backups were kept, where, and why (they hold more rows
// than `than`, "la base réparée"), beginning with a line feed; empty when none was.
QString keptBackupsText(const QList<KeptBackup>& kept, const QString& than);

}  // namespace common
