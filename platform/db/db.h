// The database engine the programs talk to: a workspace with its user and transactions,
// databases (one SQLite file each), statements in the engine dialect the programs write,
// recordsets, table definitions, and maintenance (compaction, repair).
//
// Promises:
//  - Statements are written as the programs write them (`Delete * from t`, `#mm/dd/yyyy#`,
//    `*` and `?` wildcards, True/False, [bracketed] names, TEXT(n)/SMALLINT/.../COUNTER DDL,
//    `INSERT INTO t IN ? SELECT ...`) and translated here. Every outside value is a bound
//    parameter: the statement text holds `?` where the value goes.
//  - A LIKE pattern is an engine pattern (`*` any run, `?` one character, `#` one digit,
//    `[...]` a class). User text goes through likeLiteral() first so that it matches itself.
//  - Text compares, sorts, groups and matches without regard to case, accented letters included.
//  - Failures are db::Error exceptions carrying the engine's error number and a French
//    description (3078 table not found, 3061 unknown column, 3265 item not found, ...).
//  - A file is complete after every commit (rollback journal), so a plain copy is a backup.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace db {

// Engine error numbers the programs test or show.
namespace err {
constexpr int NoCurrentRecord = 3021;   // "Aucun enregistrement en cours."
constexpr int DuplicateKey = 3022;      // duplicate value in a unique index
constexpr int FileNotFound = 3024;      // "Fichier ... introuvable."
constexpr int TooFewParameters = 3061;  // an unknown column in a statement
constexpr int TableNotFound = 3078;     // "Table d'entrée ... introuvable."
constexpr int FieldTooSmall = 3163;     // text longer than TEXT(n)
constexpr int ItemNotFound = 3265;      // "Élément non trouvé dans cette collection."
constexpr int NotADatabase = 3343;      // "Format de base de données ... non reconnu."
constexpr int ObjectClosed = 3420;      // "Objet invalide ou n'est plus défini."
constexpr int TypeMismatch = 3464;      // a conversion error
constexpr int Overflow = 6;             // "Dépassement de capacité"
constexpr int NotInTransaction = 3034;  // commit or rollback without a begin
constexpr int AccountError = 3029;      // "Compte ou mot de passe incorrect."
constexpr int SystemDbMissing = 3028;   // workgroup file missing or unreadable
}  // namespace err

class Error : public std::runtime_error {
public:
    Error(int number, const QString& description);
    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

enum class FieldType { YesNo, SmallInt, Integer, Single, Double, Date, Text, Counter, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters, for Text
    bool required = false;
    bool allowZeroLength = false;
    QVariant defaultValue;  // null when none
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    int fieldCount() const { return static_cast<int>(fields.size()); }
};

// A date typed as dd/mm/yyyy, bound as a date. Throws Error(TypeMismatch) when impossible.
QVariant dateParam(const QString& dayMonthYear);
// The user's literal text as an engine LIKE pattern piece: *, ?, #, [ match themselves.
QString likeLiteral(const QString& userText);

class Database;
class Recordset;
class Workspace;

enum class RecordsetType { Table, Dynaset, Snapshot };

// A cursor over a table or a statement. Copies share one cursor. Using it after it (or its
// database) was closed raises Error(ObjectClosed) and never crashes.
class Recordset {
public:
    Recordset();  // not open
    bool isOpen() const;
    void close();

    bool eof() const;
    bool bof() const;
    int recordCount() const;  // rows in the recordset (exact at once; MoveLast is not needed)
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    int fieldCount() const;
    QString fieldName(int index) const;
    // Values: null QVariant for Null; bool for YesNo; int for SmallInt/Integer/Counter;
    // double for Single/Double; QDate or QDateTime for Date; QString for text.
    QVariant field(const QString& name) const;  // name without regard to case; 3265 when unknown
    QVariant field(int index) const;
    QVariant operator[](const QString& name) const { return field(name); }
    // Reads a field as the old runtime's text form (dates dd/MM/yyyy, Null as "").
    QString text(const QString& name) const;

    // Criterion "<field> <op> ?" (op: = <> < > <= >= like), or the literal shapes
    // "num = 5" / "cote = 'X'"; the values in `params` are bound. Returns !noMatch().
    bool findFirst(const QString& criterion, const QVariantList& params = {});
    bool findNext(const QString& criterion, const QVariantList& params = {});
    bool findLast(const QString& criterion, const QVariantList& params = {});
    bool findPrevious(const QString& criterion, const QVariantList& params = {});
    bool noMatch() const;

    void addNew();  // the new counter value is readable from here on
    void edit();
    void setField(const QString& name, const QVariant& value);  // converted as the engine did
    void setField(int index, const QVariant& value);
    void update();
    void cancelUpdate();
    void remove();  // Delete: the current row is gone; the cursor stays on it until moved
    void requery();

    RecordsetType type() const;

private:
    friend class Database;
    friend class Workspace;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

class Database {
public:
    Database();  // not open
    bool isOpen() const;
    QString path() const;
    bool readOnly() const;
    void close();  // closes its recordsets; a pending transaction on it is rolled back

    // Action statement (insert, update, delete, DDL). Fails as a whole: no row changes.
    // Returns the number of rows affected.
    int execute(const QString& sql, const QVariantList& params = {});

    // A table name, or a SELECT statement.
    Recordset openRecordset(const QString& source, RecordsetType type = RecordsetType::Dynaset,
                            const QVariantList& params = {});

    // Table definitions (user tables only).
    std::vector<TableDef> tableDefs() const;
    TableDef tableDef(const QString& name) const;      // Error(ItemNotFound) when missing
    bool hasTable(const QString& name) const;
    void createTable(const TableDef& def);              // Append of a new TableDef
    void appendField(const QString& table, const FieldDef& field);

private:
    friend class Workspace;
    friend class Recordset;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// The engine's workspace: one user, one transaction spanning every database it opened.
class Workspace {
public:
    // Engine settings file (QDL.INI, holding the default password), the user and the workgroup
    // file (system.mdw). Fails with the engine's error when a file is missing or the user or
    // password does not match the workgroup file.
    static Workspace create(const QString& iniPath, const QString& user, const QString& systemDb);
    // A workspace for tools and the report engine: no workgroup check.
    static Workspace local();

    Workspace();  // not open
    bool isOpen() const;
    void close();

    // Opens an existing file: shared, read-write unless readOnly. A missing file or one that is
    // not a database fails here (it is never created).
    Database openDatabase(const QString& path, bool readOnly = false);
    // Creates a new empty database file (fails when the file exists).
    Database createDatabase(const QString& path);

    void beginTrans();
    void commitTrans();  // may fail: Error, and the transaction is rolled back
    void rollback();
    bool inTransaction() const;

private:
    friend class Database;
    friend class Recordset;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Workgroup file maintenance (used by the program-folder builder and tests).
void createWorkgroupFile(const QString& systemDb, const QString& user, const QString& password);
// Engine settings file: writes the default password setting into QDL.INI.
void writeEngineSettings(const QString& iniPath, const QString& defaultPassword);

// Maintenance. Compaction writes a new file that must not exist yet; the locale string and
// option are accepted as the programs pass them. Repair checks integrity and recovers what can
// still be read into the file in place; it fails with an Error when nothing is recoverable.
void compactDatabase(const QString& source, const QString& destination,
                     const QString& locale = QString(), int options = 0);
void repairDatabase(const QString& path);
// True when the file opens and passes the integrity check.
bool checkDatabase(const QString& path);

}  // namespace db
