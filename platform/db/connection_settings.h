// The settings the database layer gives each connection it opens, beside its collation. They
// stand apart from the layer's internals so that the benchmarks' raw side opens its files the
// same way: the layer is then measured against the best SQLite alone does on the same file.
#pragma once

#include <sqlite3.h>

namespace db::detail {

// The layer's own state (statement cache) is not shared between threads either, so the
// connection skips SQLite's per-call mutex: one thread at a time per connection.
inline constexpr int kConnectionFlags = SQLITE_OPEN_NOMUTEX;

// The file must be complete after every commit: rollback journal, never WAL. A listing's order
// is sorted in memory (a register of 100 000 rows would otherwise sort through temporary files)
// and the page cache holds 16 MiB. A read-only connection leaves the journal mode alone.
inline int applyConnectionSettings(sqlite3* db, bool readOnly)
{
    if (!readOnly)
        if (const int rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return rc;
    return sqlite3_exec(db, "PRAGMA foreign_keys=OFF; PRAGMA temp_store=MEMORY; PRAGMA cache_size=-16384", nullptr,
                        nullptr, nullptr);
}

}  // namespace db::detail
