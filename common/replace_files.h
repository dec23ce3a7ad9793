// Replacing database files (import, repair, year closing, restore) so that no failure or
// interruption loses a database:
//  - each new file is built beside its target as "<target>.new" and checked (it opens, passes
//    the integrity check and holds the tables its kind of database must hold);
//  - a journal ("remplace.jnl" in the target's folder) lists the set; each target is renamed to
//    "<target>.old" and its ".new" renamed into place; the journal is removed: only then has the
//    set been replaced. Any failure puts every original back. The ".old" files stay as the
//    backup of the last replacement.
//  - at start-up, recoverInterruptedReplacements() puts back the originals of a set whose
//    journal is still there, and a "prov.mdb" left by a compaction while the database it came
//    from is missing, and tells the user.
// The caller closes the databases before and reopens them after (success only after that).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace common {

struct FileReplacement {
    QString target;              // the live database file
    QString source;              // copied (or moved) to "<target>.new"; empty: the caller built it
    bool moveSource = false;     // rename the source (a compaction's temporary file) instead of copying
    QStringList requiredTables;  // tables the new file must hold
};

struct ReplaceResult {
    bool ok = false;
    int errorNumber = 0;  // engine error number, or 75 (path/file access) / 53 (file not found)
    QString description;
};

QString newFileFor(const QString& target);  // target + ".new"
QString oldFileFor(const QString& target);  // target + ".old"
QString journalFor(const QString& target);  // "remplace.jnl" beside the target

// Replaces the set as one: either every target holds its new file, or every target is as it was.
ReplaceResult replaceDatabaseFiles(const std::vector<FileReplacement>& set);

// Start-up recovery in `folder`. `databases` are the file names this program owns there
// ("invent.mdb", "Redoreve.mdb"): a "prov.mdb" goes back under the first of them that is
// missing. Stale ".new" files of those databases are removed. Each file put back is named in
// one message (title `title`); returns the paths put back.
QStringList recoverInterruptedReplacements(const QString& folder, const QStringList& databases,
                                           const QString& title);

// What keeps a file from standing in for a live database (not a database, damaged, a required
// table missing), as a sentence for the user; empty when it may.
QString checkDatabaseFile(const QString& path, const QStringList& tables);

// Tables each kind of database must hold to be accepted in place of the live one.
QStringList requiredTablesMain();    // invent.mdb
QStringList requiredTablesYearly();  // Perm<year>.MDB
QStringList requiredTablesLibrary(); // Redoreve.mdb

namespace testing {
// Simulates the process dying after `operations` file operations of the swap (journal write,
// each rename, journal removal): replaceDatabaseFiles stops there without putting anything
// back. A negative value (the default) runs normally.
void setInterruptAfter(int operations);
}  // namespace testing

}  // namespace common
