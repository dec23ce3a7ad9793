// A loadable SQLite extension for the tests, so that the sqlite3 shell's .recover reads the
// programs' files with Debian's library:
//   sqlite3 -cmd '.load librecover_support sqlite3_recoversupport_init' damaged.mdb .recover
// It gives every connection the shell opens from then on (.recover rebuilds the tables in one of
// its own) the layer's collation NOCASE_FR, which every text column names, and the read-only
// table sqlite_dbpage(pgno, data) of the raw pages of a database file, which the library is built
// without. Pages are read from the file itself, the last one filled out with zeros when the file
// ends inside it, as the engine's own table gives them; where the library has that table, its own
// is left in place.
#include "platform/db/collation.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

enum Column { Pgno, Data, Schema };
enum Constraint { BySchema = 1, ByPage = 2 };

struct Table {
    sqlite3_vtab base;
    sqlite3* db;
};

struct Cursor {
    sqlite3_vtab_cursor base;
    std::string schema;
    std::string file;
    long long pageSize = 0;
    long long pgno = 0;
    long long last = 0;
};

int connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**)
{
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(pgno INTEGER PRIMARY KEY, data BLOB, schema HIDDEN)");
    if (rc != SQLITE_OK) return rc;
    auto* t = static_cast<Table*>(sqlite3_malloc(sizeof(Table)));
    if (!t) return SQLITE_NOMEM;
    std::memset(t, 0, sizeof(Table));
    t->db = db;
    *out = &t->base;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab)
{
    sqlite3_free(vtab);
    return SQLITE_OK;
}

// Equality on the schema and on the page number are used; the schema is the first argument.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    int schema = -1, page = -1;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (c.iColumn == Schema) schema = i;
        if (c.iColumn == Pgno || c.iColumn == -1) page = i;
    }
    int next = 1;
    info->idxNum = 0;
    if (schema >= 0) {
        info->aConstraintUsage[schema].argvIndex = next++;
        info->aConstraintUsage[schema].omit = 1;
        info->idxNum |= BySchema;
    }
    if (page >= 0) {
        info->aConstraintUsage[page].argvIndex = next++;
        info->aConstraintUsage[page].omit = 1;
        info->idxNum |= ByPage;
        info->estimatedCost = 1;
        info->estimatedRows = 1;
        info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
    } else {
        info->estimatedCost = 1000000;
    }
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == Pgno && !info->aOrderBy[0].desc) info->orderByConsumed = 1;
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    auto* c = new (std::nothrow) Cursor();
    if (!c) return SQLITE_NOMEM;
    std::memset(&c->base, 0, sizeof(c->base));
    *out = &c->base;
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor* cur)
{
    delete reinterpret_cast<Cursor*>(cur);
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<Cursor*>(cur);
    auto* t = reinterpret_cast<Table*>(cur->pVtab);
    int arg = 0;
    c->schema = "main";
    if ((idxNum & BySchema) && arg < argc) {
        const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[arg++]));
        c->schema = s ? s : "main";
    }
    const char* name = sqlite3_db_filename(t->db, c->schema.c_str());
    c->file = name ? name : "";
    c->pgno = 1;
    c->last = 0;
    std::FILE* f = c->file.empty() ? nullptr : std::fopen(c->file.c_str(), "rb");
    if (!f) return SQLITE_OK;
    unsigned char header[18] = {};
    long long size = 0;
    if (std::fread(header, 1, sizeof header, f) == sizeof header && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
    c->pageSize = (header[16] << 8) | header[17];
    if (c->pageSize == 1) c->pageSize = 65536;
    if (c->pageSize < 512) return SQLITE_OK;
    c->last = (size + c->pageSize - 1) / c->pageSize;
    if ((idxNum & ByPage) && arg < argc) {
        const long long wanted = sqlite3_value_int64(argv[arg]);
        c->pgno = wanted;
        if (wanted < 1 || wanted > c->last) c->last = 0;
        else c->last = wanted;
    }
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* cur)
{
    ++reinterpret_cast<Cursor*>(cur)->pgno;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* cur)
{
    const auto* c = reinterpret_cast<Cursor*>(cur);
    return c->pgno > c->last;
}

int column(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i)
{
    const auto* c = reinterpret_cast<Cursor*>(cur);
    switch (i) {
    case Pgno: sqlite3_result_int64(ctx, c->pgno); break;
    case Schema: sqlite3_result_text(ctx, c->schema.c_str(), -1, SQLITE_TRANSIENT); break;
    case Data: {
        std::string page(std::size_t(c->pageSize), '\0');
        if (std::FILE* f = std::fopen(c->file.c_str(), "rb")) {
            if (std::fseek(f, long((c->pgno - 1) * c->pageSize), SEEK_SET) == 0) {
                const std::size_t got = std::fread(page.data(), 1, page.size(), f);
                (void)got;  // a page the file ends in is read as far as it goes
            }
            std::fclose(f);
        }
        sqlite3_result_blob(ctx, page.data(), int(page.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* cur, sqlite_int64* out)
{
    *out = reinterpret_cast<Cursor*>(cur)->pgno;
    return SQLITE_OK;
}

sqlite3_module pageModule()
{
    sqlite3_module m;
    std::memset(&m, 0, sizeof m);
    m.xConnect = connect;  // no xCreate: the table exists on every connection under its own name
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xOpen = openCursor;
    m.xClose = closeCursor;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

int registerOn(sqlite3* db, char**, const sqlite3_api_routines*)
{
    const int rc = sqlite3_create_collation_v2(db, db::detail::kCollationName, SQLITE_UTF8, nullptr,
                                               db::detail::collateNoCaseFr, nullptr);
    if (rc != SQLITE_OK || sqlite3_compileoption_used("ENABLE_DBPAGE_VTAB")) return rc;
    static const sqlite3_module module = pageModule();
    return sqlite3_create_module(db, "sqlite_dbpage", &module, nullptr);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int sqlite3_recoversupport_init(sqlite3* db, char** error,
                                                                                const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&registerOn));
    return rc == SQLITE_OK ? registerOn(db, error, api) : rc;
}
