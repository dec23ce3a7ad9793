// What SQLite reads of a database file, page by page, so that a long check or compaction can tell
// how far it has gone. Not for use outside platform/db.
//
// A file opened through the VFS countingVfs() names is read exactly as through the default one;
// the pages read of its main file are also counted (PageCounts), from their own headers: which
// were read for the first time, which of them are the leaves of a table's b-tree (they hold the
// rows), and which are read again.
#pragma once

#include <QtGlobal>

#include <sqlite3.h>

namespace db::detail {

struct PageCounts {
    qint64 pages = 0;         // distinct pages read
    qint64 tableLeaves = 0;   // of those, the leaves of tables
    qint64 rows = 0;          // the rows on those leaves
    qint64 indexEntries = 0;  // the entries on the index pages among them
    qint64 rowsReadAgain = 0; // the rows on table leaves read once more since their first reading
};

// The name to open a file through (sqlite3_open_v2) for its reads to be counted; registered at
// the first call.
const char* countingVfs();

// The counts of the main file of `db`, nullptr when it was not opened through countingVfs().
const PageCounts* pageCounts(sqlite3* db);

}  // namespace db::detail
