// Entry point of the extension: registers NOCASE_FR on the connection that loads it.
//   sqlite3 invent.mdb '.load build/tools/sqlite/libnocase_fr' 'select ...'
#include "platform/db/collation.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

// The name SQLite derives from the file name libnocase_fr.so when none is given.
extern "C" __attribute__((visibility("default"))) int sqlite3_nocasefr_init(sqlite3* db, char** error,
                                                                             const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    return sqlite3_create_collation_v2(db, db::detail::kCollationName, SQLITE_UTF8, nullptr,
                                       db::detail::collateNoCaseFr, nullptr);
}
