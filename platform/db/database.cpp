// Workspace (transactions across its databases) and Database (statements, table definitions).
#include "platform/db/db_internal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace db {

using namespace detail;

// ---- workspace -------------------------------------------------------------------------------

void Workspace::Impl::join(const std::shared_ptr<Conn>& c)
{
    // Enlists a connection only while a transaction is open and only once. The savepoints of the
    // open levels are replayed so the nesting matches: at depth 3 it runs BEGIN, SAVEPOINT ws_sp2
    // and SAVEPOINT ws_sp3.
    if (depth == 0) return;
    for (const auto& x : txConns)
        if (x == c) return;
    // Such a connection stays out of txConns, so what is written through it is not part of this
    // workspace's transaction.
    if (!sqlite3_get_autocommit(c->db)) return;  // another workspace's transaction holds it
    c->exec(QStringLiteral("BEGIN"));
    for (int level = 2; level <= depth; ++level) c->exec(QStringLiteral("SAVEPOINT ws_sp%1").arg(level));
    txConns.push_back(c);
}

void Workspace::Impl::release(const std::shared_ptr<Conn>& c, bool rollback)
{
    const auto it = std::find(txConns.begin(), txConns.end(), c);
    if (it == txConns.end()) return;
    // This ends the transaction on this one connection only, and the outcome of COMMIT or ROLLBACK
    // is ignored.
    sqlite3_exec(c->db, rollback ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr);
    c->detachExternal();
    txConns.erase(it);
}

bool Workspace::Impl::connInUse(const Conn* c, const Database::Impl* except) const
{
    // Handles that are closed or expired, and the handle passed as except, do not count.
    for (const auto& w : dbs) {
        const auto d = w.lock();
        if (d && d.get() != except && d->open && d->conn.get() == c) return true;
    }
    return false;
}

void Workspace::Impl::endAll(bool commit)
{
    // A commit that fails on one file rolls back the files not yet committed and says so.
    std::vector<std::shared_ptr<Conn>> conns;
    // The list is swapped out and depth is zeroed first, so the workspace is out of its
    // transaction even when a COMMIT fails and the error is thrown.
    conns.swap(txConns);
    depth = 0;
    bool failed = false;
    Error failure(0, QString());
    // Connections commit in the order they joined, and files committed before a failure stay
    // committed.
    for (const auto& c : conns) {
        if (commit && !failed) {
            const int rc = sqlite3_exec(c->db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                // raiseSqlite runs inside try only to turn the code into an Error that can be
                // stored and thrown after the loop.
                try {
                    raiseSqlite(c->db, rc);
                } catch (const Error& e) {
                    failure = e;
                }
                failed = true;
                sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        } else {
            sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        c->detachExternal();
    }
    if (failed) throw failure;
}

Workspace::Workspace() = default;

Workspace Workspace::local()
{
    // A default-constructed Workspace has no Impl and counts as closed; only this factory makes an
    // open one.
    Workspace w;
    w.impl_ = std::make_shared<Impl>();
    w.impl_->user = QStringLiteral("admin");
    return w;
}

bool Workspace::isOpen() const { return impl_ && impl_->open; }

void Workspace::close()
{
    if (!impl_ || !impl_->open) return;
    // The loop walks a copy of the handle list, and each handle closes its own recordsets before
    // whatever transaction is left is rolled back.
    for (const auto& w : std::vector<std::weak_ptr<Database::Impl>>(impl_->dbs))
        if (auto d = w.lock()) d->close();
    impl_->endAll(false);
    impl_->dbs.clear();
    impl_->open = false;
}

Database Workspace::openDatabase(const QString& path, bool readOnly)
{
    if (!isOpen()) raise(err::ObjectClosed);
    // Handles of the same file share one connection, and path keeps the caller's spelling.
    auto conn = acquireConn(path);
    Database d;
    d.impl_ = std::make_shared<Database::Impl>();
    d.impl_->ws = impl_;
    d.impl_->conn = conn;
    d.impl_->path = path;
    d.impl_->readOnly = readOnly;
    auto& dbs = impl_->dbs;
    dbs.erase(std::remove_if(dbs.begin(), dbs.end(), [](const auto& w) { return w.expired(); }), dbs.end());
    dbs.push_back(d.impl_);
    // A file opened while a transaction is running is enlisted at once.
    impl_->join(conn);
    return d;
}

Database Workspace::createDatabase(const QString& path)
{
    if (!isOpen()) raise(err::ObjectClosed);
    // An existing file is refused outright, so this never overwrites a file.
    if (QFileInfo::exists(path)) raise(DatabaseExists);
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    // The file is created through a separate, bare connection and then reopened through the
    // registry, so it gets the layer's settings and functions like any other file.
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version=1;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        // Any failure removes the partly created file and reports FileNotFound.
        QFile::remove(path);
        raise(err::FileNotFound, path);
    }
    sqlite3_close(db);
    return openDatabase(path);
}

void Workspace::beginTrans()
{
    if (!isOpen()) raise(err::ObjectClosed);
    ++impl_->depth;
    // The outermost level enlists the connection of each open handle, and join skips connections
    // that are already enlisted. Deeper levels add a savepoint named after the new depth.
    if (impl_->depth == 1) {
        for (const auto& w : impl_->dbs)
            if (auto d = w.lock(); d && d->open) impl_->join(d->conn);
    } else {
        for (const auto& c : impl_->txConns) c->exec(QStringLiteral("SAVEPOINT ws_sp%1").arg(impl_->depth));
    }
}

void Workspace::commitTrans()
{
    if (!isOpen()) raise(err::ObjectClosed);
    if (impl_->depth == 0) raise(err::NotInTransaction);
    // A nested commit releases only its own savepoint; the outermost commit ends every connection
    // through endAll.
    if (impl_->depth > 1) {
        for (const auto& c : impl_->txConns) c->exec(QStringLiteral("RELEASE ws_sp%1").arg(impl_->depth));
        --impl_->depth;
        return;
    }
    impl_->endAll(true);
}

void Workspace::rollback()
{
    if (!isOpen()) raise(err::ObjectClosed);
    if (impl_->depth == 0) raise(err::NotInTransaction);
    if (impl_->depth > 1) {
        for (const auto& c : impl_->txConns) {
            // ROLLBACK TO undoes the level's work but leaves the savepoint open, so RELEASE is
            // needed to pop it.
            c->exec(QStringLiteral("ROLLBACK TO ws_sp%1").arg(impl_->depth));
            c->exec(QStringLiteral("RELEASE ws_sp%1").arg(impl_->depth));
        }
        --impl_->depth;
        return;
    }
    impl_->endAll(false);
}

bool Workspace::inTransaction() const { return impl_ && impl_->depth > 0; }

Transaction::Transaction(Workspace& workspace) : workspace_(workspace)
{
    workspace_.beginTrans();
    // depth_ is the level this object opened; the destructor acts only at that same level.
    depth_ = workspace_.impl_->depth;
}

Transaction::~Transaction()
{
    // A workspace closed meanwhile has rolled back already; a commit that failed, too.
    if (ended_ || !workspace_.isOpen() || workspace_.impl_->depth != depth_)
        return;
    try {
        workspace_.rollback();
    } catch (...) {
    }
}

void Transaction::commit()
{
    // ended_ is set before committing, so a commit that throws is not rolled back a second time by
    // the destructor.
    ended_ = true;
    workspace_.commitTrans();
}

// ---- database --------------------------------------------------------------------------------

Database::Impl::~Impl() { close(); }

void Database::Impl::check() const
{
    if (!open || !conn) raise(err::ObjectClosed);
}

void Database::Impl::close()
{
    if (!open) return;
    open = false;
    // Recordsets are closed before the connection is released, because they read through it.
    for (const auto& w : rss)
        if (auto r = w.lock()) r->closeNow();
    rss.clear();
    // Closing a handle with a pending transaction rolls back what was written through its file,
    // unless another open handle of the workspace shares that file.
    if (ws && conn && ws->depth > 0 && !ws->connInUse(conn.get(), this)) ws->release(conn, true);
    // This drops only this handle's share; the connection closes when the last holder lets go.
    conn.reset();
}

Database::Database() = default;

bool Database::isOpen() const { return impl_ && impl_->open; }
QString Database::path() const { return impl_ ? impl_->path : QString(); }
bool Database::readOnly() const { return impl_ && impl_->readOnly; }

void Database::close()
{
    if (impl_) impl_->close();
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    const Translated tr = impl_->conn->translated(sql, params);
    // A SELECT is refused here, and the check runs before any file is touched.
    if (tr.kind == StmtKind::Select) raise(SelectInExecute);
    std::shared_ptr<Conn> runHold;
    Conn* run = impl_->conn.get();
    QString text = tr.sql;
    if (tr.external) {
        // The other file is resolved and checked the same way openDatabase does.
        const QString other = resolvePath(tr.externalPath);
        if (other.isEmpty() || !QFileInfo::exists(other)) raise(err::FileNotFound, tr.externalPath);
        if (!looksLikeDatabase(other)) raise(err::NotADatabase, tr.externalPath);
        const QString key = QFileInfo(other).canonicalFilePath();
        std::shared_ptr<Conn> target = liveConn(key);
        // Builds the target table's columns that the source table also has, in target order. A
        // target of (id, name, price) and a source of (name, id) give the quoted list id, name. A
        // missing target table is reported before a missing source table.
        auto columns = [&](const std::shared_ptr<TableInfo>& from, const std::shared_ptr<TableInfo>& into) {
            if (!into) raise(err::TableNotFound, tr.externalTable);
            if (!from) raise(err::TableNotFound, tr.selectStarTable);
            QStringList cols;
            for (const auto& col : into->cols)
                if (from->find(col.def.name) >= 0) cols << quoteIdent(col.def.name);
            return cols.join(QStringLiteral(", "));
        };
        if (tr.selectStar && target && target != impl_->conn) {
            // The other file is open here: write through its own connection, reading this file
            // through an attachment, so the two connections never wait on each other.
            impl_->ws->join(target);
            // The source is attached under source_db on the target's connection, because main on
            // that connection is the target file.
            target->attach(QStringLiteral("source_db"), impl_->conn->path);
            const QString cols = columns(impl_->conn->tableInfo(tr.selectStarTable), target->tableInfo(tr.externalTable));
            text = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM \"source_db\".%3%4")
                       .arg(quoteIdent(tr.externalTable), cols, quoteIdent(tr.selectStarTable), tr.selectStarRest);
            run = target.get();
            runHold = target;
        } else {
            // Otherwise the other file is attached here, so a read-only source still writes it.
            run->attach(QStringLiteral("other_db"), key);
            if (tr.selectStar) {
                std::shared_ptr<TableInfo> into;
                {
                    auto info = std::make_shared<TableInfo>();
                    Conn::Stmt p = run->prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1, 'other_db')"), false);
                    p.bind({tr.externalTable});
                    while (p.step()) {
                        ColumnInfo ci;
                        ci.def.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p.st, 0)));
                        info->cols.push_back(ci);
                    }
                    if (!info->cols.empty()) into = info;
                }
                text = QStringLiteral("INSERT INTO \"other_db\".%1 (%2) SELECT %2 %3")
                           .arg(quoteIdent(tr.externalTable), columns(run->tableInfo(tr.selectStarTable), into), tr.sql);
            }
        }
    }
    Conn& c = *run;
    int changes = 0;
    try {
        // Only statements that are neither external nor CREATE/ALTER TABLE enter the statement
        // cache.
        Conn::Stmt st = c.prepare(text, !tr.external && tr.kind != StmtKind::CreateTable && tr.kind != StmtKind::AlterTable);
        // A read-only handle is enforced by sqlite3_stmt_readonly. External statements skip the
        // check, because they write the other file.
        if (impl_->readOnly && !tr.external && !sqlite3_stmt_readonly(st.st)) raise(ReadOnly);
        st.bind(tr.params);
        while (st.step()) {
        }
        // sqlite3_changes counts the rows changed by the last INSERT, UPDATE or DELETE on the
        // connection that ran the statement.
        changes = sqlite3_changes(c.db);
    } catch (...) {
        // Inside a transaction the attachment stays until release or endAll detaches it.
        if (tr.external && sqlite3_get_autocommit(c.db)) c.detachExternal();
        throw;
    }
    if (tr.external && sqlite3_get_autocommit(c.db)) c.detachExternal();
    return changes;
}

std::vector<TableDef> Database::tableDefs() const
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    // Names and definitions are read within one snapshot, so a concurrent schema change cannot mix
    // two versions.
    const Conn::ReadScope reading(*impl_->conn);
    QStringList names;
    {
        Conn::Stmt s = impl_->conn->prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid"));
        while (s.step()) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
    }
    std::vector<TableDef> out;
    for (const QString& n : names) out.push_back(tableDef(n));
    return out;
}

TableDef Database::tableDef(const QString& name) const
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    const Conn::ReadScope reading(*impl_->conn);
    const auto info = impl_->conn->tableInfo(name);
    // A missing table raises ItemNotFound here, whereas hasTable answers false for it.
    if (!info) raise(err::ItemNotFound);
    TableDef def;
    def.name = info->name;
    for (const auto& c : info->cols) def.fields.push_back(c.def);
    return def;
}

bool Database::hasTable(const QString& name) const
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    const Conn::ReadScope reading(*impl_->conn);
    return impl_->conn->tableInfo(name) != nullptr;
}

void Database::createTable(const TableDef& def)
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    if (impl_->readOnly) raise(ReadOnly);
    if (def.name.trimmed().isEmpty() || def.fields.empty()) raise(FieldDefSyntax);
    QStringList cols;
    bool counter = false;
    // Only the first Counter field stays a Counter; any later one is created as a plain Integer.
    for (FieldDef f : def.fields) {
        if (f.type == FieldType::Counter) {
            if (counter) f.type = FieldType::Integer;
            counter = true;
        }
        cols << columnSql(f, false, false);
    }
    Conn::Stmt st = impl_->conn->prepare(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(def.name), cols.join(QStringLiteral(", "))), false);
    st.step();
}

void Database::appendField(const QString& table, const FieldDef& field)
{
    if (!impl_) raise(err::ObjectClosed);
    impl_->check();
    if (impl_->readOnly) raise(ReadOnly);
    const auto info = impl_->conn->tableInfo(table);
    if (!info) raise(err::ItemNotFound);
    // The duplicate check uses the table's own find, and a Counter cannot be appended.
    if (info->find(field.name) >= 0) raise(FieldTwice, field.name);
    FieldDef f = field;
    if (f.type == FieldType::Counter) raise(FieldDefSyntax);
    // SQLite cannot add a required column without a default to existing rows.
    if (f.required && (!f.defaultValue.isValid() || f.defaultValue.isNull())) f.required = false;
    Conn::Stmt st = impl_->conn->prepare(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(info->name), columnSql(f, false, false)), false);
    st.step();
}

}  // namespace db
