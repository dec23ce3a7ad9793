// Errors, value conversions, dates and the LIKE patterns of the engine (the text order is
// collation.cpp's).
#include "platform/db/db_internal.h"

#include <QDateTime>
#include <QtEndian>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <limits>

namespace db {

// what() carries the text "Erreur n : description", while the number and the description are also
// kept separately.
Error::Error(int number, const QString& description)
    : std::runtime_error(QStringLiteral("Erreur %1 : %2").arg(number).arg(description).toStdString()),
      number_(number),
      description_(description)
{
}

// The style chooses "n°" or "N°", an extra blank before a non-negative number, and a carriage
// return or a line feed before the description. Number 5 with the blank and a line feed gives
// "Erreur N°  5", then a line feed, then the description.
QString errorText(int number, const QString& description, ErrorStyle style)
{
    QString text = style.lowerCaseN ? QStringLiteral("Erreur n° ") : QStringLiteral("Erreur N° ");
    if (style.leadingBlank && number >= 0)
        text += QLatin1Char(' ');
    text += QString::number(number);
    text += style.carriageReturn ? QLatin1Char('\r') : QLatin1Char('\n');
    return text + description;
}

// Accepts day/month/year or ISO text and raises TypeMismatch otherwise. When readIsoDate cannot
// make a date, the ISO text is returned instead of readIsoDate's day/month/year text, so
// "29/02/1900" comes back as "1900-02-29".
QVariant dateParam(const QString& dayMonthYear)
{
    QString iso;
    if (!detail::parseDateText(dayMonthYear, &iso))
        detail::raise(err::TypeMismatch);
    const QVariant date = detail::readIsoDate(iso);
    return date.typeId() == QMetaType::QString ? QVariant(iso) : date;
}

// Each wildcard character is wrapped in a one-character class, so "50*" becomes "50[*]" and
// matches only that text; a "[" becomes "[[]", a class that holds "[".
QString likeLiteral(const QString& userText)
{
    QString out;
    out.reserve(userText.size() + 8);
    for (QChar c : userText) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

namespace detail {

// Builds the French message for an engine error number, with arg filling the slot for the name or
// text; an unknown number gets the reserved-error text with arg in it, not the number.
QString describe(int number, const QString& arg)
{
    switch (number) {
    case err::Overflow: return QStringLiteral("Dépassement de capacité");
    case err::NoCurrentRecord: return QStringLiteral("Aucun enregistrement en cours.");
    case err::DuplicateKey:
        return QStringLiteral("Les modifications que vous avez demandées n'ont pas été effectuées car elles "
                              "créeraient des doublons dans l'index, la clé primaire ou la relation.");
    case err::FileNotFound: return QStringLiteral("Fichier « %1 » introuvable.").arg(arg);
    case err::TooFewParameters: return QStringLiteral("Trop peu de paramètres. 1 attendu.");
    case err::TableNotFound:
        return QStringLiteral("Le moteur de base de données ne peut pas trouver la table ou la requête source "
                              "« %1 ». Assurez-vous qu'elle existe et que son nom est correctement orthographié.")
            .arg(arg);
    case err::FieldTooSmall:
        return QStringLiteral("Le champ est trop petit pour accepter la quantité de données que vous avez tenté "
                              "d'ajouter. Essayez d'insérer ou de coller une quantité de données moins importante.");
    case err::ItemNotFound: return QStringLiteral("Élément non trouvé dans cette collection.");
    case err::NotADatabase: return QStringLiteral("Format de base de données « %1 » non reconnu.").arg(arg);
    case err::ObjectClosed: return QStringLiteral("Objet invalide ou n'est plus défini.");
    case err::TypeMismatch: return QStringLiteral("Type de données incompatible dans l'expression du critère.");
    case err::DataConversion: return QStringLiteral("Erreur de conversion de type de données.");
    case err::NotInTransaction:
        return QStringLiteral("Vous avez essayé de valider ou d'annuler une transaction sans avoir d'abord "
                              "commencé une transaction.");
    case err::AccountError: return QStringLiteral("Compte ou mot de passe incorrect.");
    case err::SystemDbMissing:
        return QStringLiteral("Impossible de démarrer votre application. Le fichier d'informations de groupe de "
                              "travail est absent ou ouvert en mode exclusif par un autre utilisateur.");
    case ReadOnly:
        return QStringLiteral("Impossible de mettre à jour. La base de données ou l'objet est en lecture seule.");
    case UpdateWithoutEdit: return QStringLiteral("Update ou CancelUpdate sans AddNew ou Edit.");
    case RecordDeleted: return QStringLiteral("Enregistrement supprimé.");
    case FieldNotUpdatable: return QStringLiteral("Impossible de mettre à jour le champ « %1 ».").arg(arg);
    case NullInRequired:
        return QStringLiteral("Le champ « %1 » ne peut contenir une valeur Null car la propriété Required de ce "
                              "champ est True. Entrez une valeur dans ce champ.")
            .arg(arg);
    case TableExists: return QStringLiteral("La table « %1 » existe déjà.").arg(arg);
    case FieldTwice: return QStringLiteral("Impossible de définir le champ « %1 » plus d'une fois.").arg(arg);
    case SyntaxError: return QStringLiteral("Erreur de syntaxe dans l'expression « %1 ».").arg(arg);
    case FieldDefSyntax: return QStringLiteral("Erreur de syntaxe dans la définition de champ.");
    case Locked: return QStringLiteral("Impossible de mettre à jour ; verrouillé.");
    case err::AccessDenied:
        return QStringLiteral("Le système refuse au moteur de base de données l'accès au fichier « %1 » ou à "
                              "son dossier.")
            .arg(arg);
    case Damaged:
        return QStringLiteral("Impossible d'ouvrir la base de données « %1 ». Le fichier est peut-être endommagé.")
            .arg(arg);
    case DatabaseExists: return QStringLiteral("La base de données existe déjà.");
    case NotSupported: return QStringLiteral("L'opération n'est pas supportée pour ce type d'objet.");
    case SelectInExecute: return QStringLiteral("Impossible d'exécuter une requête Sélection.");
    case DiskIo: return QStringLiteral("Erreur de disque ou de réseau.");
    case DiskFull: return QStringLiteral("Espace disque insuffisant.");
    default:
        return QStringLiteral("Erreur réservée (%1) ; il n'existe aucun message pour cette erreur.").arg(arg);
    }
}

// Every call throws, so nothing after it in the same branch runs.
void raise(int number, const QString& arg)
{
    throw Error(number, describe(number, arg));
}

// Returns true when the operating system refuses the file or its folder. Without a connection, the
// read-only codes are matched on rc itself, and the errno test is never true.
bool refusedBySystem(sqlite3* db, int rc)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    switch (ext) {
    // SQLite opens a file it may not write read-only, and a folder it may not write leaves it
    // without its journal: both surface at the first write.
    case SQLITE_READONLY:
    case SQLITE_READONLY_DIRECTORY:
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_CANTLOCK:
    case SQLITE_READONLY_ROLLBACK: return true;
    default: break;
    }
    // The primary result code is the low byte of an extended code.
    const int prim = rc & 0xff;
    if (prim != SQLITE_CANTOPEN && prim != SQLITE_IOERR && prim != SQLITE_PERM) return false;
    const int sys = db ? sqlite3_system_errno(db) : 0;
    return sys == EACCES || sys == EPERM || sys == EROFS;
}

// Maps a failed SQLite call to an engine error and always throws. Constraint failures and message
// texts are tested first. The system-refusal test comes before the code switch, so a refused file
// reports AccessDenied, and only read-only subcodes not listed in refusedBySystem reach ReadOnly.
void raiseSqlite(sqlite3* db, int rc, const QString& subject)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const int prim = rc & 0xff;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // When the subject is empty, the connection's main file is named instead.
    const QString file = subject.isEmpty() && db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : subject;
    // after returns the trimmed text that follows the marker, or an empty string: "NOT NULL
    // constraint failed: t.a" gives "t.a".
    auto after = [&](const QString& marker) {
        const int i = msg.indexOf(marker);
        return i < 0 ? QString() : msg.mid(i + marker.size()).trimmed();
    };
    if (prim == SQLITE_CONSTRAINT) {
        if (ext == SQLITE_CONSTRAINT_NOTNULL) raise(NullInRequired, after(QStringLiteral("failed:")));
        if (ext == SQLITE_CONSTRAINT_CHECK) {
            const QString name = after(QStringLiteral("failed:"));
            // These are the prefixes columnSql gives its CHECK constraints: cl_ for a text length
            // and cr_ for an integer range. Other checks, such as the ct_ type checks, become
            // TypeMismatch.
            if (name.startsWith(QLatin1String("cl_"))) raise(err::FieldTooSmall);
            if (name.startsWith(QLatin1String("cr_"))) raise(err::Overflow);
            raise(err::TypeMismatch);
        }
        // Other constraint failures, such as UNIQUE or PRIMARY KEY, are reported as duplicate
        // keys.
        raise(err::DuplicateKey);
    }
    if (msg.startsWith(QLatin1String("no such table:"))) {
        QString t = after(QStringLiteral("no such table:"));
        // Schema prefixes are stripped, so "no such table: other_db.t" reports t.
        if (t.startsWith(QLatin1String("main."))) t = t.mid(5);
        if (t.startsWith(QLatin1String("other_db."))) t = t.mid(9);
        if (t.startsWith(QLatin1String("source_db."))) t = t.mid(10);
        raise(err::TableNotFound, t);
    }
    // An unknown column is reported as too few parameters.
    if (msg.startsWith(QLatin1String("no such column:"))) raise(err::TooFewParameters);
    if (msg.contains(QLatin1String("already exists")) && msg.startsWith(QLatin1String("table"))) {
        // Captures the table name whether or not it is in double quotes.
        static const QRegularExpression re(QStringLiteral("table\\s+\"?([^\"\\s]+)\"?\\s+already"));
        raise(TableExists, re.match(msg).captured(1));
    }
    if (msg.startsWith(QLatin1String("duplicate column name:")))
        raise(FieldTwice, after(QStringLiteral("duplicate column name:")));
    if (refusedBySystem(db, rc)) raise(err::AccessDenied, file);
    switch (prim) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: raise(Locked);
    case SQLITE_READONLY: raise(ReadOnly);
    case SQLITE_CORRUPT: raise(Damaged, file);
    case SQLITE_NOTADB: raise(err::NotADatabase, file);
    case SQLITE_FULL: raise(DiskFull);
    case SQLITE_IOERR:
        // A write refused beyond the size a file may reach is no room left, as a copy counts it.
        if (db && (sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EFBIG))
            raise(DiskFull);
        // I/O failures other than a full disk or an oversized file are reported as disk or network
        // errors.
        raise(DiskIo);
    case SQLITE_CANTOPEN: raise(err::FileNotFound, file);
    case SQLITE_MISMATCH: raise(err::TypeMismatch);
    case SQLITE_TOOBIG: raise(err::FieldTooSmall);
    default: break;
    }
    // The remaining syntax messages pass SQLite's whole message as the expression.
    if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("near ")))
        raise(SyntaxError, msg);
    raise(Generic, msg);
}

// ---- dates -------------------------------------------------------------------------------

static bool validDay(int y, int m, int d)
{
    // Years 100 to 9999 are accepted, and every fourth year gets 29 February, so 1900-02-29 passes
    // here and readIsoDate later returns it as text.
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int dim[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = (m == 2 && y % 4 == 0) ? 29 : dim[m - 1];
    return d <= last;
}

// ISO year-month-day is tried first, then day/month/year with "/", "." or "-". A two-digit year
// below 30 falls in the 2000s and one of 30 or above in the 1900s, so 29 gives 2029 and 30 gives
// 1930. The result is zero-padded ISO, with a time only when it is not midnight.
bool parseDateText(const QString& text, QString* iso)
{
    static const QRegularExpression isoRe(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression dmyRe(QStringLiteral(
        "^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4}|\\d{2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QString t = text.trimmed();
    int y, m, d;
    QRegularExpressionMatch mt = isoRe.match(t);
    if (mt.hasMatch()) {
        y = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        d = mt.captured(3).toInt();
    } else {
        mt = dmyRe.match(t);
        if (!mt.hasMatch()) return false;
        d = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        y = mt.captured(3).toInt();
        if (mt.captured(3).size() == 2) y += y < 30 ? 2000 : 1900;
    }
    if (!validDay(y, m, d)) return false;
    // Time captures that are absent are empty and read as 0.
    const int h = mt.captured(4).toInt(), mi = mt.captured(5).toInt(), s = mt.captured(6).toInt();
    if (h > 23 || mi > 59 || s > 59) return false;
    QString out = QStringLiteral("%1-%2-%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
    if (h || mi || s)
        out += QStringLiteral(" %1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    *iso = out;
    return true;
}

// Reads n decimal digits starting at at; a non-digit sets *ok to false and returns 0. ok is only
// ever cleared, so several calls can share one flag that is checked once.
static int digits(const QString& s, int at, int n, bool* ok)
{
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        const QChar c = s[i];
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// Only the 10-character day form and the 19-character day-and-time form are read, and anything
// else comes back as the same string. The separators around the time are not checked, only its
// digits.
QVariant readIsoDate(const QString& iso)
{
    if (iso.size() != 10 && iso.size() != 19) return iso;
    bool ok = true;
    const int y = digits(iso, 0, 4, &ok), m = digits(iso, 5, 2, &ok), d = digits(iso, 8, 2, &ok);
    if (!ok || iso[4] != u'-' || iso[7] != u'-') return iso;
    int h = 0, mi = 0, s = 0;
    if (iso.size() == 19) {
        h = digits(iso, 11, 2, &ok);
        mi = digits(iso, 14, 2, &ok);
        s = digits(iso, 17, 2, &ok);
        if (!ok) return iso;
    }
    const QDate date(y, m, d);
    // A day that QDate rejects, such as 1900-02-29, comes back as the text "29/02/1900".
    if (!date.isValid())
        return QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y, 4, 10, QLatin1Char('0'));
    // A midnight time gives a QDate, not a QDateTime.
    if (h || mi || s) return QDateTime(date, QTime(h, mi, s));
    return date;
}

// "yyyy-MM-dd" of a day of the years 1 to 9999, written here: QDate::toString goes through the
// locale's formatting, which costs more than the write of the row.
static bool isoDayBytes(QDate d, char* out)
{
    int y, m, day;
    d.getDate(&y, &m, &day);
    if (y < 1 || y > 9999) return false;
    // -1 marks the places where a dash goes.
    const int digits[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, -1, m / 10, m % 10, -1, day / 10, day % 10};
    for (int i = 0; i < 10; ++i) out[i] = digits[i] < 0 ? '-' : char('0' + digits[i]);
    return true;
}

// Writes a date value as ISO text; when it cannot, it sets *ok to false and returns an empty
// string.
QString isoOf(const QVariant& v, bool* ok)
{
    *ok = true;
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid()) break;
        char day[10];
        // Years outside 1 to 9999 fall back to QDate::toString.
        if (isoDayBytes(d, day)) return QString::fromLatin1(day, 10);
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) break;
        // Midnight is written as the day alone, as parseDateText also does.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QString: {
        QString iso;
        if (parseDateText(v.toString(), &iso)) return iso;
        break;
    }
    default: break;
    }
    *ok = false;
    return QString();
}

// ---- types ---------------------------------------------------------------------------------

QString quoteIdent(const QString& name)
{
    // Double quotes inside the name are doubled: a"b becomes "a""b".
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// Reads a declared SQLite column type back into a field type; "TEXT_ZL(50)" gives Text with size
// 50 and zeroLength set. Exact names are checked first. After them, any word that contains INT is
// Integer, any with CHAR, CLOB or TEXT is Memo, and anything else is Double.
FieldType typeFromDecl(const QString& decl, int* size, bool* zeroLength)
{
    QString d = decl.trimmed().toUpper();
    *size = 0;
    *zeroLength = false;
    const int p = d.indexOf(u'(');
    if (p >= 0) {
        *size = d.mid(p + 1, d.indexOf(u')') - p - 1).section(u',', 0, 0).trimmed().toInt();
        d = d.left(p).trimmed();
    }
    if (d.endsWith(QLatin1String("_ZL"))) {
        *zeroLength = true;
        d.chop(3);
    }
    if (d == QLatin1String("TEXT")) {
        if (*size == 0) *size = 255;
        return FieldType::Text;
    }
    if (d == QLatin1String("LONGTEXT") || d == QLatin1String("MEMO")) return FieldType::Memo;
    if (d == QLatin1String("SMALLINT")) return FieldType::SmallInt;
    if (d == QLatin1String("FLOAT4")) return FieldType::Single;
    if (d == QLatin1String("DOUBLE") || d == QLatin1String("REAL") || d == QLatin1String("FLOAT")) return FieldType::Double;
    if (d == QLatin1String("DATE") || d == QLatin1String("DATETIME")) return FieldType::Date;
    if (d == QLatin1String("YESNO") || d == QLatin1String("BOOLEAN")) return FieldType::YesNo;
    if (d.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")))
        return FieldType::Memo;
    return FieldType::Double;
}

// Writes a value as an SQL literal: booleans as -1 or 0, doubles with 17 significant digits so the
// same double reads back, dates as quoted ISO text (or NULL when isoOf fails), and anything else
// as quoted text with its quotes doubled.
QString sqlLiteral(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        bool ok;
        const QString iso = isoOf(v, &ok);
        return ok ? u'\'' + iso + u'\'' : QStringLiteral("NULL");
    }
    default: {
        QString s = v.toString();
        s.replace(u'\'', QStringLiteral("''"));
        return u'\'' + s + u'\'';
    }
    }
}

// Reads DEFAULT text back into a value of the field's type. One pair of matching quotes is removed
// and doubled quotes are undone, so "'it''s'" gives it's. For YesNo any non-zero number is true,
// so -1 is true.
QVariant parseDefault(const QString& literal, FieldType type)
{
    QString s = literal.trimmed();
    if (s.isEmpty() || s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QVariant();
    if (s.size() >= 2 && (s.front() == u'\'' || s.front() == u'"') && s.back() == s.front()) {
        const QChar q = s.front();
        s = s.mid(1, s.size() - 2);
        s.replace(QString(2, q), QString(q));
    }
    switch (type) {
    case FieldType::YesNo: return s.toDouble() != 0;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Counter: return static_cast<int>(s.toLongLong());
    case FieldType::Single:
    case FieldType::Double: return s.toDouble();
    case FieldType::Date: return readIsoDate(s);
    default: return s;
    }
}

QString columnSql(const FieldDef& f, bool primaryKey, bool unique)
{
    const QString n = quoteIdent(f.name);
    // A counter is only the table's integer key and gets no default, NOT NULL or check.
    if (f.type == FieldType::Counter) return n + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString s = n + u' ';
    // The constraint name is the field name without double quotes, after a prefix that raiseSqlite
    // reads back.
    const QString cname = QString(f.name).replace(u'"', QString());
    auto check = [&](const char* prefix, const QString& expr) {
        s += QStringLiteral(" CONSTRAINT ") + quoteIdent(QLatin1String(prefix) + cname) + QStringLiteral(" CHECK (") + expr + u')';
    };
    switch (f.type) {
    // The type names are the ones typeFromDecl reads back: _ZL marks text that may be zero-length,
    // and the size falls back to 255.
    case FieldType::Text: s += QStringLiteral("TEXT%1(%2)").arg(f.allowZeroLength ? QStringLiteral("_ZL") : QString()).arg(f.size > 0 ? f.size : 255); break;
    case FieldType::Memo: s += f.allowZeroLength ? QStringLiteral("LONGTEXT_ZL") : QStringLiteral("LONGTEXT"); break;
    case FieldType::SmallInt: s += QStringLiteral("SMALLINT"); break;
    case FieldType::Integer: s += QStringLiteral("INTEGER"); break;
    case FieldType::Single: s += QStringLiteral("FLOAT4"); break;
    case FieldType::Double: s += QStringLiteral("DOUBLE"); break;
    case FieldType::Date: s += QStringLiteral("DATE"); break;
    case FieldType::YesNo: s += QStringLiteral("YESNO"); break;
    case FieldType::Counter: break;
    }
    if (primaryKey) s += QStringLiteral(" PRIMARY KEY");
    else if (unique) s += QStringLiteral(" UNIQUE");
    if (f.required) s += QStringLiteral(" NOT NULL");
    QVariant def = f.defaultValue;
    // A YesNo column always gets a default, which is false when none is given.
    if (f.type == FieldType::YesNo && (!def.isValid() || def.isNull())) def = false;
    if (def.isValid() && !def.isNull()) {
        const QVariant conv = convertForField(f, def);
        QVariant stored = conv;
        // Date defaults are stored as ISO text, the form the Date check below requires.
        if (f.type == FieldType::Date) {
            bool ok;
            stored = isoOf(conv, &ok);
        }
        s += QStringLiteral(" DEFAULT ") + sqlLiteral(stored);
    }
    // Text columns compare through the NOCASE_FR collation, so any connection that uses the table
    // needs a collation of that name.
    if (f.type == FieldType::Text || f.type == FieldType::Memo) s += QStringLiteral(" COLLATE NOCASE_FR");
    switch (f.type) {
    // length() counts characters, as textLength does, so this limit matches the one in
    // convertForField.
    case FieldType::Text: check("cl_", QStringLiteral("length(%1) <= %2").arg(n).arg(f.size > 0 ? f.size : 255)); break;
    case FieldType::SmallInt:
        check("ct_", QStringLiteral("typeof(%1) IN ('integer','null')").arg(n));
        check("cr_", QStringLiteral("%1 BETWEEN -32768 AND 32767").arg(n));
        break;
    case FieldType::Integer:
        check("ct_", QStringLiteral("typeof(%1) IN ('integer','null')").arg(n));
        check("cr_", QStringLiteral("%1 BETWEEN -2147483648 AND 2147483647").arg(n));
        break;
    case FieldType::Single:
    case FieldType::Double: check("ct_", QStringLiteral("typeof(%1) IN ('integer','real','null')").arg(n)); break;
    case FieldType::Date:
        // A stored date must be text that starts with yyyy-mm-dd; the trailing * lets a time
        // follow.
        check("ct_", QStringLiteral("%1 IS NULL OR (typeof(%1)='text' AND %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*')").arg(n));
        break;
    default: break;
    }
    return s;
}

// Returns false for a NUL or for a UTF-16 surrogate without its pair: a high surrogate must be
// followed by a low one, and a low one met on its own fails.
bool validText(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == 0) return false;
        if ((c & 0xF800) != 0xD800) continue;
        if (c >= 0xDC00 || i + 1 == n || (p[i + 1] & 0xFC00) != 0xDC00) return false;
        ++i;
    }
    return true;
}

void requireValidText(QStringView s)
{
    if (!validText(s)) raise(err::DataConversion);
}

// Counts code points: each low surrogate takes one off, so a surrogate pair counts as one
// character.
qsizetype textLength(QStringView s)
{
    qsizetype n = s.size();
    for (const QChar c : s)
        if ((c.unicode() & 0xFC00) == 0xDC00) --n;
    return n;
}

// Booleans count as -1 or 0. In text, a comma is read as the decimal point only when no dot is
// present, so "3,5" is 3.5; empty, unreadable or infinite text fails.
static bool toNumber(const QVariant& v, double* out)
{
    switch (v.typeId()) {
    case QMetaType::Bool: *out = v.toBool() ? -1 : 0; return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: *out = v.toDouble(); return true;
    case QMetaType::QString: {
        QString s = v.toString().trimmed();
        if (s.isEmpty()) return false;
        if (!s.contains(u'.')) s.replace(u',', u'.');
        bool ok;
        *out = s.toDouble(&ok);
        return ok && std::isfinite(*out);
    }
    default: return false;
    }
}

// Booleans become Vrai or Faux, doubles keep 15 significant digits, and dates are written day
// first.
static QString textOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default: return v.toString();
    }
}

// Converts a value to what the field stores, raising TypeMismatch, Overflow or FieldTooSmall. A
// null stays null, except in a YesNo field, where it becomes false.
QVariant convertForField(const FieldDef& f, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        if (f.type == FieldType::YesNo) return false;
        return QVariant();
    }
    double x = 0;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const QString s = textOf(v);
        requireValidText(s);
        // The limit counts code points, with 255 for a field that has no size.
        if (f.type == FieldType::Text && textLength(s) > (f.size > 0 ? f.size : 255)) raise(err::FieldTooSmall);
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Counter: {
        // Rounding happens before the range test, so 2.5 becomes 2, 3.5 becomes 4, and 32767.4
        // still fits a SmallInt.
        if (!toNumber(v, &x)) raise(err::TypeMismatch);
        x = std::nearbyint(x);  // half to even, as the engine rounded
        const double lo = f.type == FieldType::SmallInt ? -32768.0 : -2147483648.0;
        const double hi = f.type == FieldType::SmallInt ? 32767.0 : 2147483647.0;
        if (x < lo || x > hi) raise(err::Overflow);
        return static_cast<int>(x);
    }
    case FieldType::Single:
        if (!toNumber(v, &x)) raise(err::TypeMismatch);
        if (std::fabs(x) > 3.402823466e38) raise(err::Overflow);
        // Rounding through 7 significant digits keeps only the precision a single holds:
        // 0.123456789 becomes 0.1234568.
        return QString::number(x, 'g', 7).toDouble();
    case FieldType::Double:
        if (!toNumber(v, &x)) raise(err::TypeMismatch);
        return x;
    case FieldType::YesNo: {
        if (v.typeId() == QMetaType::Bool) return v.toBool();
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            // French and English words are accepted in any case; other text must read as a number.
            if (s == QLatin1String("vrai") || s == QLatin1String("true") || s == QLatin1String("oui") || s == QLatin1String("yes")) return true;
            if (s == QLatin1String("faux") || s == QLatin1String("false") || s == QLatin1String("non") || s == QLatin1String("no")) return false;
        }
        if (!toNumber(v, &x)) raise(err::TypeMismatch);
        return x != 0;
    }
    case FieldType::Date: {
        bool ok;
        const QString iso = isoOf(v, &ok);
        if (!ok) raise(err::TypeMismatch);
        // The result is a QDate or a QDateTime, or text for a day that QDate rejects.
        return readIsoDate(iso);
    }
    }
    return v;
}

// Binds a value to a statement parameter. SQLITE_TRANSIENT makes SQLite copy the bytes, since the
// local buffers end with the call.
void bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    // Booleans are stored as -1 or 0, the dialect's True and False.
    case QMetaType::Bool: sqlite3_bind_int(st, index, v.toBool() ? -1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar: sqlite3_bind_int64(st, index, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(st, index, v.toDouble()); return;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        char day[10];
        // A QDate in the years 1 to 9999 is written straight from its digits. Other dates go
        // through isoOf, and one it cannot write binds NULL.
        if (v.typeId() == QMetaType::QDate && isoDayBytes(*static_cast<const QDate*>(v.constData()), day)) {
            sqlite3_bind_text(st, index, day, 10, SQLITE_TRANSIENT);
            return;
        }
        bool ok;
        const QByteArray b = isoOf(v, &ok).toUtf8();
        if (!ok) {
            sqlite3_bind_null(st, index);
            return;
        }
        sqlite3_bind_text(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QString s = v.toString();
        // Text with a NUL or an unpaired surrogate raises DataConversion before it is bound.
        requireValidText(s);
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// The day number is computed here: QDate(y, m, d) checks and converts through the calendar
// system, which costs more than the rest of a field read.
bool isoDayNumber(const char* p, int n, qint64* julianDay)
{
    // Reads a stored "yyyy-mm-dd" as a Julian day without QDate, and returns false for any other
    // text so the caller can fall back.
    if (n != 10) return false;
    // "yyyy-mm-" as one word: the dashes where they belong, digits elsewhere (a byte is a digit
    // when neither adding 0x46 nor taking 0x30 sets its top bit).
    const quint64 w = qFromLittleEndian<quint64>(p);
    constexpr quint64 dashes = 0xFF0000FF00000000ull, dashBytes = 0x2D00002D00000000ull;
    if ((w & dashes) != dashBytes || unsigned(p[8] - '0') > 9 || unsigned(p[9] - '0') > 9) return false;
    // The two dash positions are filled with a digit character, so the digit test can run over all
    // eight bytes at once.
    const quint64 x = (w & ~dashes) | 0x3000003000000000ull;
    if (((x + 0x4646464646464646ull) | (x - 0x3030303030303030ull) | x) & 0x8080808080808080ull) return false;
    const int y = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
    const int m = (p[5] - '0') * 10 + (p[6] - '0'), d = (p[8] - '0') * 10 + (p[9] - '0');
    static const int dim[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Taking m - 1 as unsigned makes both 0 and anything above 12 fail a single test.
    if (y < 1 || unsigned(m - 1) > 11 || d < 1) return false;
    // Unlike validDay, this test applies the full Gregorian leap-year rule.
    if (d > dim[m - 1] && !(m == 2 && d == 29 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)))
        return false;  // 29/02/1900 is kept as text
    // Julian day of a proleptic Gregorian date (the calendar QDate uses).
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    *julianDay = d + (153 * mm + 2) / 5 + 365LL * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    // For year 2000, month 1, day 1: a = 1, yy = 6799, mm = 10, giving 1 + 306 + 2481635 + 1699 -
    // 67 + 16 - 32045 = 2451545.
    return true;
}

// ISO date read straight from the stored bytes; anything else comes back as text.
QVariant dateFromBytes(const char* p, int n)
{
    qint64 jd;
    // Text that is not a valid day goes through readIsoDate, which returns a date with a time, or
    // text.
    if (isoDayNumber(p, n, &jd)) return QDate::fromJulianDay(jd);
    return readIsoDate(QString::fromUtf8(p, n));
}

// ---- LIKE patterns -------------------------------------------------------------------------

namespace {
// One element of a pattern: Any for "*", One for "?", Digit for "#", Lit for a case-folded
// character, and Class for a bracket list of folded ranges, negated by neg.
struct PatElem {
    enum Kind { Any, One, Digit, Lit, Class } kind;
    QChar c;
    bool neg = false;
    std::vector<std::pair<QChar, QChar>> ranges;
};
using Pattern = std::vector<PatElem>;

// Case folding makes every comparison ignore case.
QChar fold(QChar c) { return c.toCaseFolded(); }

// A run of "*" collapses into one Any. "[!" negates only when something other than "]" follows, so
// "[!]" is a class that holds "!". An unclosed "[" is a literal, and "[]" is an empty class that
// matches nothing.
Pattern compile(const QString& p)
{
    Pattern out;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'*') {
            if (out.empty() || out.back().kind != PatElem::Any) out.push_back({PatElem::Any, {}, false, {}});
        } else if (c == u'?') {
            out.push_back({PatElem::One, {}, false, {}});
        } else if (c == u'#') {
            out.push_back({PatElem::Digit, {}, false, {}});
        } else if (c == u'[') {
            int j = i + 1;
            PatElem e{PatElem::Class, {}, false, {}};
            if (j < p.size() && p[j] == u'!' && j + 1 < p.size() && p[j + 1] != u']') {
                e.neg = true;
                ++j;
            }
            const int start = j;
            const int close = int(p.indexOf(u']', start));
            if (close < 0) {
                out.push_back({PatElem::Lit, fold(c), false, {}});
                continue;
            }
            for (int k = start; k < close; ++k) {
                QChar lo = p[k], hi = p[k];
                // "a-z" is a range, while a "-" that comes first or last in the class is literal.
                if (k + 2 < close && p[k + 1] == u'-') {
                    hi = p[k + 2];
                    k += 2;
                }
                e.ranges.push_back({fold(lo), fold(hi)});
            }
            out.push_back(e);
            i = close;
        } else {
            out.push_back({PatElem::Lit, fold(c), false, {}});
        }
    }
    return out;
}

bool matchOne(const PatElem& e, QChar raw)
{
    switch (e.kind) {
    case PatElem::One: return true;
    // Only ASCII digits match "#".
    case PatElem::Digit: return raw >= u'0' && raw <= u'9';
    case PatElem::Lit: return fold(raw) == e.c;
    case PatElem::Class: {
        const QChar c = fold(raw);
        bool in = false;
        for (const auto& r : e.ranges)
            if (c >= r.first && c <= r.second) {
                in = true;
                break;
            }
        // The result is inverted for a "[!...]" class.
        return in != e.neg;
    }
    default: return false;
    }
}

// The whole value must match. On a mismatch it goes back to the last "*" and lets it take one more
// character before trying again. For "a*c" against "abc": a matches, the "*" is recorded, c fails
// on b, the star takes b, then c matches, and the pattern ends with the value.
bool matchCompiled(const Pattern& p, const QString& v)
{
    size_t pi = 0;
    int vi = 0;
    long starP = -1;
    int starV = 0;
    const int n = v.size();
    while (vi < n) {
        if (pi < p.size() && p[pi].kind == PatElem::Any) {
            starP = long(pi++);
            starV = vi;
        } else if (pi < p.size() && matchOne(p[pi], v[vi])) {
            ++pi;
            ++vi;
        } else if (starP >= 0) {
            pi = size_t(starP + 1);
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == PatElem::Any) ++pi;
    // A trailing "*" also matches the empty rest of the value.
    return pi == p.size();
}

// textFromUtf8 reads the value's UTF-8 bytes.
QString argText(sqlite3_value* v)
{
    return textFromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// SQLite passes the pattern first and the value second, and a null in either gives null. The
// compiled pattern is kept as auxdata on the pattern argument, so it can be reused on later rows
// while the pattern stays the same.
void likeFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pat = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pat) {
        pat = new Pattern(compile(argText(argv[0])));
        // From here SQLite owns the pattern and deletes it through the given function.
        sqlite3_set_auxdata(ctx, 0, pat, [](void* p) { delete static_cast<Pattern*>(p); });
        pat = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pat) {  // SQLite may drop the auxdata at once; match without the cache
            sqlite3_result_int(ctx, matchCompiled(compile(argText(argv[0])), argText(argv[1])) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, matchCompiled(*pat, argText(argv[1])) ? 1 : 0);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Non-null user data selects upper case, and QString also changes the case of non-ASCII letters.
void caseFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const bool upper = sqlite3_user_data(ctx) != nullptr;
    const QString s = argText(argv[0]);
    resultText(ctx, upper ? s.toUpper() : s.toLower());
}

void datePartFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    // Part 0 is the year, 1 the month and 2 the day, each read at fixed positions of ISO text.
    // Text shorter than 10 characters gives null, and non-digits read as 0.
    const int part = int(reinterpret_cast<quintptr>(sqlite3_user_data(ctx)));
    if (s.size() < 10) return sqlite3_result_null(ctx);
    const int v = part == 0 ? s.left(4).toInt() : (part == 1 ? s.mid(5, 2).toInt() : s.mid(8, 2).toInt());
    sqlite3_result_int(ctx, v);
}

void nowFunc(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Gives local time. It is registered without the deterministic flag because its value changes
    // between calls.
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Returns the first argument when it is not null, else the second, else 0.
void nzFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}
}  // namespace

bool likeMatch(const QString& pattern, const QString& value)
{
    // Compiles the pattern again on each call.
    return matchCompiled(compile(pattern), value);
}

// Registers the collation and the dialect's functions on one connection. A two-argument "like"
// replaces SQLite's, so LIKE uses "*", "?", "#" and brackets.
void registerFunctions(sqlite3* db)
{
    // SQLite may evaluate a deterministic function once for constant arguments and may use it in
    // indexes, which is why now is registered without the flag.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation_v2(db, kCollationName, SQLITE_UTF8, nullptr, collateNoCaseFr, nullptr);
    sqlite3_create_function(db, "like", 2, det, nullptr, likeFunc, nullptr, nullptr);
    sqlite3_create_function(db, "ucase", 1, det, reinterpret_cast<void*>(1), caseFunc, nullptr, nullptr);
    sqlite3_create_function(db, "lcase", 1, det, nullptr, caseFunc, nullptr, nullptr);
    sqlite3_create_function(db, "year", 1, det, reinterpret_cast<void*>(0), datePartFunc, nullptr, nullptr);
    sqlite3_create_function(db, "month", 1, det, reinterpret_cast<void*>(1), datePartFunc, nullptr, nullptr);
    sqlite3_create_function(db, "day", 1, det, reinterpret_cast<void*>(2), datePartFunc, nullptr, nullptr);
    sqlite3_create_function(db, "now", 0, SQLITE_UTF8, nullptr, nowFunc, nullptr, nullptr);
    sqlite3_create_function(db, "nz", 1, det, nullptr, nzFunc, nullptr, nullptr);
    sqlite3_create_function(db, "nz", 2, det, nullptr, nzFunc, nullptr, nullptr);
}

}  // namespace detail
}  // namespace db
