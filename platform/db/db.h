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
//  - A text value holds no NUL and is valid UTF-16 (no surrogate out of its pair); any other is
//    refused with Error(3421), whether bound to a statement, written to a field or written in a
//    statement's text. TEXT(n) holds n characters counted as code points (a pair is one), alike
//    through statements and through record edits; a longer text raises 3163.
//  - Failures are db::Error exceptions carrying the engine's error number and a French
//    description (3078 table not found, 3061 unknown column, 3265 item not found, ...). A write
//    refused for want of room (a full disk, or a file at the size it may reach) is 3026.
//    An access the system refuses (a file the process may not write, or a folder where the
//    rollback journal cannot be made beside the file) is 3051, never damage nor a missing file.
//  - A file is complete after every commit (rollback journal), so a plain copy is a backup.
//  - A damaged file's repair keeps every row still reachable in it, table by table, past the
//    pages that are lost (repairDatabase).
//  - Every handle on one file in this process shares one SQLite connection, so two handles
//    (two databases, two workspaces, the report engine) never lock each other out; they also
//    see each other's uncommitted writes. A connection is used by one thread at a time.
//  - Recordsets read their rows when opened (and at Requery) and hold no lock between calls; a
//    table-type recordset (a table name opened as RecordsetType::Table) reads them at its first
//    use, so it shows the table as it stands then.
//  - Dates are stored as ISO text "yyyy-MM-dd[ hh:mm:ss]". February 29th is accepted in every
//    year divisible by 4, as the programs' date check does; such a day that QDate cannot hold
//    (29/02/1900, 29/02/2100) is stored as typed and read back as the text "dd/MM/yyyy".
//  - Table definitions keep the declared types; text columns compare with the layer's own
//    collation, so the files are read through this layer only.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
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
constexpr int DataConversion = 3421;    // "Erreur de conversion de type de données." (text with NUL or invalid UTF-16)
constexpr int Overflow = 6;             // "Dépassement de capacité"
constexpr int NotInTransaction = 3034;  // commit or rollback without a begin
constexpr int AccountError = 3029;      // "Compte ou mot de passe incorrect."
constexpr int SystemDbMissing = 3028;   // workgroup file missing or unreadable
constexpr int TableExists = 3010;
constexpr int UpdateWithoutEdit = 3020;  // Update or setField without AddNew/Edit
constexpr int ReadOnly = 3027;          // database or recordset read-only
constexpr int AccessDenied = 3051;      // the system refuses the file or its folder (no right to write)
constexpr int SyntaxError = 3075;
constexpr int RecordDeleted = 3167;     // the current row was deleted
constexpr int FieldTwice = 3191;        // a field defined twice
constexpr int DatabaseExists = 3204;    // creation or compaction onto an existing file
constexpr int Locked = 3218;            // another program holds the file (a commit may fail so)
constexpr int NullInRequired = 3314;
constexpr int Damaged = 3049;           // a damaged file
constexpr int DiskFull = 3026;          // "Espace disque insuffisant."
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

// The one text an engine error is shown with: "Erreur N° " + number + line break +
// description. Some windows write it in another form, which `style` names: "n°" in lower
// case, the number as the old runtime's Str() wrote it (a leading blank), a carriage return
// in place of the line feed.
struct ErrorStyle {
    bool lowerCaseN = false;
    bool leadingBlank = false;
    bool carriageReturn = false;
};
QString errorText(int number, const QString& description, ErrorStyle style = {});
inline QString errorText(const Error& e, ErrorStyle style = {}) { return errorText(e.number(), e.description(), style); }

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

// A date typed as dd/mm/yyyy, bound as a date: a QDate, or the ISO text for the days QDate
// cannot hold. Throws Error(TypeMismatch) when impossible. Bind it for DATE columns: a plain
// text bound into a DATE column is refused (TypeMismatch), never stored as text.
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
    // double for Single/Double; QDate or QDateTime for Date (QString "dd/MM/yyyy" for the days
    // QDate cannot hold); QString for text. During AddNew/Edit, the values being written.
    QVariant field(const QString& name) const;  // name without regard to case; 3265 when unknown
    QVariant field(const char* name) const;     // UTF-8; spares the QString a literal would make
    QVariant field(int index) const;
    QVariant operator[](const QString& name) const { return field(name); }
    QVariant operator[](const char* name) const { return field(name); }
    // Reads a field as the old runtime's text form (dates dd/MM/yyyy, Null as "").
    QString text(const QString& name) const;
    QString text(const char* name) const;

    // Criterion "<field> <op> ?" (op: = <> < > <= >= like), or the literal shapes
    // "num = 5" / "cote = 'X'"; the values in `params` are bound. Returns !noMatch(). On a
    // recordset over one table any condition on its columns works and a key uses the index.
    // When nothing matches the cursor stays where it was.
    bool findFirst(const QString& criterion, const QVariantList& params = {});
    bool findNext(const QString& criterion, const QVariantList& params = {});
    bool findLast(const QString& criterion, const QVariantList& params = {});
    bool findPrevious(const QString& criterion, const QVariantList& params = {});
    bool noMatch() const;

    // Recordsets over one table (a table name, or a SELECT of one table without grouping) are
    // updatable; others raise ReadOnly. An added row shows at the end, whatever the order.
    void addNew();  // the new counter value is readable from here on
    void edit();
    void setField(const QString& name, const QVariant& value);  // converted as the engine did
    void setField(const char* name, const QVariant& value);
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
    // Closes its recordsets; a pending transaction on its file is rolled back (unless another
    // open handle of the workspace shares the file).
    void close();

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
    // May fail (Locked when another program holds the file): Error, and what was not yet
    // committed is rolled back.
    void commitTrans();
    void rollback();
    bool inTransaction() const;

private:
    friend class Database;
    friend class Recordset;
    friend class Transaction;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// One stretch of writes that belong together: begins on the workspace when made, ends with
// commit(); destroyed without a commit (an early return, an exception passing) it rolls back
// what it began, and only that, so guards nest.
class Transaction {
public:
    explicit Transaction(Workspace& workspace);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // May fail as Workspace::commitTrans() does; the writes are then rolled back.
    void commit();

private:
    Workspace workspace_;
    int depth_ = 0;
    bool ended_ = false;
};

// The slow salted hash the workgroup file keeps in place of a password (PBKDF2-HMAC-SHA256);
// the programs' own access passwords are kept the same way.
QByteArray passwordHash(const QByteArray& password, const QByteArray& salt, int rounds);

// Workgroup file maintenance (used by the program-folder builder and tests).
void createWorkgroupFile(const QString& systemDb, const QString& user, const QString& password);
// Engine settings file: writes the default password setting into QDL.INI.
void writeEngineSettings(const QString& iniPath, const QString& defaultPassword);

// How far a long check or compaction has gone: called on the caller's thread, often (several
// times a second on a large file), with the work done out of the work there is; `done` only
// grows and never passes `total`, and the last call, when the work ran to its end, has done ==
// total. The work is told in the pages it reads: a compaction reads each page of the file once;
// a check walks each page once, then checks the rows of every table page by page (the integrity
// check looking each row up in each of its table's indexes, a page read a look-up), so its
// figure moves in step with the rows checked to the last of them. It knows nothing of what shows
// the progress.
using Progress = std::function<void(qint64 done, qint64 total)>;
// Maintenance. Compaction writes a new file that must not exist yet; the locale string and
// option are accepted as the programs pass them (the result is not encrypted). Repair checks
// integrity and, when the file is damaged, copies what can still be read into "<file>.repair"
// and puts that copy in the file's place in one step once it is complete. A file cut short or
// with pages overwritten gives back its schema and, table by table in rowid order, every row on
// a page that can still be reached from its table's root (never a row made up of what the damage
// left); the indexes are made again over those rows and each counter keeps the highest value it
// gave out. Where the engine cannot read the schema (the first page damaged, the page count of
// the header too small, the header lost) it is read from the schema's own pages; and the tables
// those no longer list are, given `model`, those of an empty database of the file's kind, each
// with the rows of the trees among the file's pages that no other of its tables could hold. A
// file that is no database at all (empty, no page of one in it) or in which no table can be found
// fails with the engine's Error (NotADatabase, Damaged) and is left as it was. Close every handle
// on the file first. The progress of a repair is that of its integrity check.
// A model writes an empty database of the repaired file's kind at `path`, which does not exist.
using MakeModel = std::function<void(const QString& path)>;
void compactDatabase(const QString& source, const QString& destination,
                     const QString& locale = QString(), int options = 0, const Progress& progress = {});
void repairDatabase(const QString& path, const Progress& progress = {}, const MakeModel& model = {});
// What repairDatabase() appends to the file's name for the copy it writes beside it.
inline constexpr const char* kRepairingSuffix = ".repair";
// True when the file begins as a database file of the engine does or, its header lost, its pages
// are those of one, whether or not the rest of it can be read: a file that is neither is not a
// database at all (empty, overwritten, another kind).
bool isDatabaseFile(const QString& path);
// True when the file opens and passes the integrity check.
bool checkDatabase(const QString& path, const Progress& progress = {});
// True when the file opens and passes SQLite's quick check: every page and record of every table
// and index can be read. Unlike the integrity check it neither compares each index with its table
// nor evaluates the declared CHECK constraints of every row, which cost most of that time.
bool quickCheckDatabase(const QString& path, const Progress& progress = {});

}  // namespace db
