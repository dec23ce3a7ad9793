// Where a damaged file's tables are: its schema as the engine or its pages give it, and the
// tables of its kind found among its pages by their rows.
#include "platform/db/repair_schema.h"

#include "platform/db/connection_settings.h"
#include "platform/db/db_internal.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace db::detail {

namespace {

using Closer = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

// The source of a repair. With a writable schema SQLite reads a file shorter than its header says
// (a file cut short: its size is then the file's own) and reads the schema past entries it cannot
// take; without it, it refuses such a file at its first page. Nothing is written through it.
Closer openDamaged(const QString& path)
{
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | kConnectionFlags, nullptr) != SQLITE_OK) {
        const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_CANTOPEN;
        sqlite3_close(db);
        raise(code == SQLITE_NOTADB ? err::NotADatabase : err::FileNotFound, path);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    registerFunctions(db);
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    return {db, &sqlite3_close_v2};
}

QString columnText(sqlite3_stmt* st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
}

// The schema as the engine reads it; raises as the engine answers when it cannot.
std::vector<SchemaEntry> readSchema(sqlite3* db, const QString& path)
{
    std::vector<SchemaEntry> schema;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            SchemaEntry e{columnText(st, 0), columnText(st, 1), columnText(st, 2), columnText(st, 4), {}};
            if (const sqlite3_int64 root = sqlite3_column_int64(st, 3); root > 0 && root <= 0xFFFFFFFF)
                e.roots.push_back(quint32(root));
            schema.push_back(e);
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_errcode(db) & 0xff;
        if (code == SQLITE_NOTADB) raise(err::NotADatabase, path);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) raise(Locked);
        raise(Damaged, path);
    }
    return schema;
}

bool isTable(const SchemaEntry& e)
{
    return e.type == QLatin1String("table") && !e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

bool named(const std::vector<SchemaEntry>& schema, const QString& name)
{
    return std::any_of(schema.begin(), schema.end(),
                        [&](const SchemaEntry& e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// One row of a schema table (type, name, table, root page, CREATE text) as an entry.
bool schemaRow(const FilePages& pages, const std::vector<StoredValue>& f, SchemaEntry* e)
{
    if (f.size() != 5 || f[0].type != SQLITE_TEXT || f[1].type != SQLITE_TEXT || f[2].type != SQLITE_TEXT ||
        f[3].type != SQLITE_INTEGER || (f[4].type != SQLITE_TEXT && f[4].type != SQLITE_NULL))
        return false;
    *e = {pages.text(f[0]), pages.text(f[1]), pages.text(f[2]), pages.text(f[4]), {}};
    static const QStringList kinds{QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("view"),
                                   QStringLiteral("trigger")};
    if (!kinds.contains(e->type)) return false;
    if (f[3].integer > 0 && f[3].integer <= 0xFFFFFFFF) e->roots.push_back(quint32(f[3].integer));
    return true;
}

// A column of a model table, for telling whether a stored row may be one of its rows: what the
// layer's own declarations and checks let a column hold.
struct Column {
    FieldType type = FieldType::Memo;
    int size = 0;
    bool key = false;  // the rowid's own column, which a record leaves empty
};

struct ModelTable {
    SchemaEntry entry;  // without its page: the table is made anew
    std::vector<Column> columns;
    quint32 root = 0;  // where the model has it
};

struct Model {
    std::vector<ModelTable> tables;
    std::vector<SchemaEntry> others;  // its indexes, and its table of counters
};

std::vector<Column> columnsOf(sqlite3* db, const QString& table)
{
    std::vector<Column> columns;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, pk FROM pragma_table_info(?1) ORDER BY cid", -1, &st, nullptr);
    bindValue(st, 1, table);
    int keys = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Column c;
        bool zeroLength = false;
        const QString declared = columnText(st, 0);
        c.type = typeFromDecl(declared, &c.size, &zeroLength);
        c.key = sqlite3_column_int(st, 1) > 0 && declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        keys += sqlite3_column_int(st, 1) > 0 ? 1 : 0;
        columns.push_back(c);
    }
    sqlite3_finalize(st);
    if (keys != 1)
        for (Column& c : columns) c.key = false;
    return columns;
}

// The tables, indexes and counters of an empty database of the file's kind, made beside it.
Model readModel(const QString& path, const MakeModel& make)
{
    struct Made {
        QString file;
        Made(const QString& f) : file(f) { remove(); }
        ~Made() { remove(); }
        void remove() const
        {
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
        }
    };
    const Made made(path + QStringLiteral(".model"));
    const QString& file = made.file;
    make(file);
    const Closer db(openPrivate(file, true), &sqlite3_close_v2);
    Model model;
    for (SchemaEntry& e : readSchema(db.get(), file)) {
        const quint32 root = e.roots.empty() ? 0 : e.roots.front();
        e.roots.clear();
        if (isTable(e)) model.tables.push_back({e, columnsOf(db.get(), e.name), root});
        else model.others.push_back(e);
    }
    return model;
}

qint64 characters(const FilePages& pages, const StoredValue& v)
{
    if (pages.textEncoding() != SQLITE_UTF8) return pages.text(v).toUcs4().size();
    qint64 n = 0;
    for (int i = 0; i < v.size; ++i) n += (uchar(v.bytes[i]) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool isoDate(const FilePages& pages, const StoredValue& v)
{
    const QString s = pages.text(v).left(10);
    static const QString shape = QStringLiteral("0000-00-00");
    if (s.size() != shape.size()) return false;
    for (int i = 0; i < s.size(); ++i)
        if (shape[i] == u'0' ? !s[i].isDigit() : s[i] != shape[i]) return false;
    return true;
}

// Whether a stored value may be one of `c`'s, as the layer declares and checks its columns.
bool fits(const FilePages& pages, const Column& c, const StoredValue& v)
{
    if (c.key || v.type == SQLITE_NULL) return v.type == SQLITE_NULL;
    switch (c.type) {
    case FieldType::Text: return v.type == SQLITE_TEXT && characters(pages, v) <= c.size;
    case FieldType::Memo: return v.type == SQLITE_TEXT || v.type == SQLITE_BLOB;
    case FieldType::SmallInt: return v.type == SQLITE_INTEGER && v.integer >= -32768 && v.integer <= 32767;
    case FieldType::Integer: return v.type == SQLITE_INTEGER && v.integer >= INT32_MIN && v.integer <= INT32_MAX;
    case FieldType::Single:
    case FieldType::Double: return v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT;
    case FieldType::Date: return v.type == SQLITE_TEXT && isoDate(pages, v);
    case FieldType::YesNo:
    case FieldType::Counter: return v.type == SQLITE_INTEGER;
    }
    return false;
}

// What the rows of one tree found among the pages may be.
struct Tree {
    quint32 root = 0;
    qint64 rows = 0;
    std::size_t fields = 0;  // the most fields a row holds
    bool schema = true;      // every row is a schema entry
    bool counters = true;    // every row is a counter of a model table: its name, its value
    std::vector<bool> fits;  // for each model table, whether every row may be one of its rows
    std::vector<SchemaEntry> entries;
};

bool counterRow(const FilePages& pages, const Model& model, const std::vector<StoredValue>& f)
{
    if (f.size() != 2 || f[0].type != SQLITE_TEXT || f[1].type != SQLITE_INTEGER) return false;
    const QString name = pages.text(f[0]);
    return std::any_of(model.tables.begin(), model.tables.end(), [&](const ModelTable& t) {
        return t.entry.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

Tree treeAt(FilePages& pages, quint32 root, const Model& model)
{
    Tree t;
    t.root = root;
    t.fits.assign(model.tables.size(), true);
    pages.readTable(root, [&](sqlite3_int64, const std::vector<StoredValue>& f) {
        ++t.rows;
        t.fields = std::max(t.fields, f.size());
        SchemaEntry e;
        if (t.schema && schemaRow(pages, f, &e)) t.entries.push_back(e);
        else t.schema = false;
        t.counters = t.counters && counterRow(pages, model, f);
        for (std::size_t i = 0; i < model.tables.size(); ++i) {
            const std::vector<Column>& columns = model.tables[i].columns;
            if (!t.fits[i]) continue;
            if (f.size() > columns.size()) t.fits[i] = false;
            for (std::size_t c = 0; t.fits[i] && c < f.size(); ++c) t.fits[i] = fits(pages, columns[c], f[c]);
        }
    });
    return t;
}

// The model table whose rows those of `t` are: the only one they fit, or the only one of those
// whose columns they all fill, or, of tables alike in their columns, the one the file's kind makes
// at the tree's very page. -1 when none, or when several could as well hold them.
int ownerOf(const Tree& t, const Model& model)
{
    std::vector<int> fitting, filled;
    for (std::size_t i = 0; i < model.tables.size(); ++i) {
        if (!t.fits[i]) continue;
        fitting.push_back(int(i));
        if (model.tables[i].columns.size() == t.fields) filled.push_back(int(i));
    }
    const std::vector<int>& alike = filled.empty() ? fitting : filled;
    if (alike.size() == 1) return alike.front();
    int atItsPage = -1;
    for (int i : alike)
        if (model.tables[std::size_t(i)].root == t.root) {
            if (atItsPage >= 0) return -1;
            atItsPage = i;
        }
    return atItsPage;
}

bool claimed(const std::vector<SchemaEntry>& schema, quint32 root)
{
    return std::any_of(schema.begin(), schema.end(), [&](const SchemaEntry& e) {
        return std::find(e.roots.begin(), e.roots.end(), root) != e.roots.end();
    });
}

// Adds the model's tables that `schema` lacks, each with the trees whose rows only it can hold,
// their indexes, and the counters; true when a tree was found for one of them.
bool addModelTables(std::vector<SchemaEntry>& schema, const Model& model, const std::vector<Tree>& trees)
{
    bool found = false;
    QStringList made;
    for (std::size_t i = 0; i < model.tables.size(); ++i) {
        if (named(schema, model.tables[i].entry.name)) continue;
        SchemaEntry e = model.tables[i].entry;
        for (const Tree& t : trees)
            if (t.rows > 0 && !t.schema && !t.counters && !claimed(schema, t.root) && ownerOf(t, model) == int(i))
                e.roots.push_back(t.root);
        found = found || !e.roots.empty();
        made << e.name;
        schema.push_back(e);
    }
    for (const SchemaEntry& o : model.others) {
        if (named(schema, o.name)) continue;
        SchemaEntry e = o;
        if (e.type == QLatin1String("table")) {  // the counters
            for (const Tree& t : trees)
                if (t.rows > 0 && t.counters && !claimed(schema, t.root)) e.roots.push_back(t.root);
        } else if (!made.contains(e.table, Qt::CaseInsensitive)) {
            continue;
        }
        schema.push_back(e);
    }
    return found;
}

void addEntry(std::vector<SchemaEntry>& schema, const SchemaEntry& e)
{
    if (!named(schema, e.name)) schema.push_back(e);
}

// The schema's entries its tree from page 1 still holds.
std::vector<SchemaEntry> schemaOfFirstPage(FilePages& pages)
{
    std::vector<SchemaEntry> schema;
    pages.readTable(1, [&](sqlite3_int64, const std::vector<StoredValue>& f) {
        if (SchemaEntry e; schemaRow(pages, f, &e)) addEntry(schema, e);
    });
    return schema;
}

bool lacksATable(const std::vector<SchemaEntry>& schema, const Model& model)
{
    return std::any_of(model.tables.begin(), model.tables.end(),
                       [&](const ModelTable& t) { return !named(schema, t.entry.name); });
}

}  // namespace

std::vector<SchemaEntry> schemaToRepair(const QString& path, FilePages& pages, const MakeModel& make)
{
    int failure = 0;
    try {
        std::vector<SchemaEntry> schema = readSchema(openDamaged(path).get(), path);
        if (!schema.empty() && pages.open(path)) return schema;
    } catch (const Error& e) {
        if (e.number() != Damaged && e.number() != err::NotADatabase) throw;
        failure = e.number();
    }
    // The engine could not read the schema: what its pages and the file's kind still tell of it.
    if (failure == 0 || !pages.open(path)) raise(failure == err::NotADatabase ? err::NotADatabase : Damaged, path);
    const Model model = make ? readModel(path, make) : Model{};
    std::vector<SchemaEntry> schema = schemaOfFirstPage(pages);
    bool listed = std::any_of(schema.begin(), schema.end(), isTable);
    if (listed && !lacksATable(schema, model)) return schema;
    // The trees among the pages: the schema's own below its lost first page, then the tables of
    // the model the schema does not list.
    std::vector<Tree> trees;
    for (quint32 root : pages.tableTrees()) trees.push_back(treeAt(pages, root, model));
    for (const Tree& t : trees)
        if (t.schema && t.rows > 0)
            for (const SchemaEntry& e : t.entries) addEntry(schema, e);
    listed = std::any_of(schema.begin(), schema.end(), isTable);
    if (!addModelTables(schema, model, trees) && !listed)
        raise(failure == err::NotADatabase ? err::NotADatabase : Damaged, path);
    return schema;
}

}  // namespace db::detail
