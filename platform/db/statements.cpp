// Translation of statements written in the engine's dialect into SQLite's.
#include "platform/db/db_internal.h"

#include <QRegularExpression>

namespace db::detail {

// A word starts with a letter or an underscore, so "2x" is read as the number 2 followed by the
// word x.
static bool identStart(QChar c) { return c.isLetter() || c == u'_'; }
// Inside a word, digits and "$" are also allowed, and each run of these characters becomes one
// Ident token.
static bool identPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// "#mm/dd/yyyy#" or "#yyyy-mm-dd#", with an optional time: the engine's date literal.
static bool dateLiteral(const QString& inner, QString* iso)
{
    // Month/day/year, with a year of two or four digits and an optional hh:mm or hh:mm:ss time
    // after blanks.
    static const QRegularExpression us(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(\\s+\\d{1,2}:\\d{2}(:\\d{2})?)?\\s*$"));
    const QRegularExpressionMatch m = us.match(inner);
    // The captures are swapped into day/month/year because parseDateText reads that order; the
    // fourth capture keeps its leading blanks and the time, which parseDateText accepts after the
    // year.
    if (m.hasMatch())
        return parseDateText(m.captured(2) + u'/' + m.captured(1) + u'/' + m.captured(3) + m.captured(4), iso);
    // Other text is tried as ISO only when, after trimming, its fifth character is a dash;
    // parseDateText then trims the text and checks it fully.
    if (inner.trimmed().size() >= 10 && inner.trimmed()[4] == u'-') return parseDateText(inner, iso);
    return false;
}

// Each token keeps its source text; quoted names, strings and dates also keep their unquoted value
// in val, while spaces and parameters have an empty val. An unclosed bracket, quote or "#" raises
// SyntaxError with the whole statement.
std::vector<Tok> tokenize(const QString& sql)
{
    requireValidText(sql);  // a text literal is held to the rule of a bound text
    std::vector<Tok> out;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace()) ++i;
            // A run of blanks becomes one Space token, which callers skip with nextSig or drop
            // with sig.
            out.push_back({TokKind::Space, sql.mid(start, i - start), {}});
        } else if (identStart(c)) {
            while (i < n && identPart(sql[i])) ++i;
            const QString w = sql.mid(start, i - start);
            // For a word, text and val are the same, and isWord compares val.
            out.push_back({TokKind::Ident, w, w});
        } else if (c == u'[' || c == u'`') {
            // A bracketed or backquoted name ends at the first closing character; there is no
            // escape for that character inside the name.
            const QChar close = c == u'[' ? u']' : u'`';
            const int e = sql.indexOf(close, i + 1);
            if (e < 0) raise(SyntaxError, sql);
            // The text keeps the quoting and the value is the bare name, which renderOne quotes
            // again with double quotes.
            out.push_back({TokKind::QIdent, sql.mid(start, e + 1 - start), sql.mid(i + 1, e - i - 1)});
            i = e + 1;
        } else if (c == u'\'' || c == u'"') {
            QString val;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        val += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                val += sql[i++];
            }
            // Reaching the end of the statement without a closing quote raises SyntaxError.
            if (!closed) raise(SyntaxError, sql);
            out.push_back({TokKind::Str, sql.mid(start, i - start), val});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == u'.')) ++i;
            // Digits and dots are taken as one run, so "1.2.3" is a single Num. An exponent is
            // taken only when "e" is followed by a digit, or by a sign and a digit, so in "1e" the
            // "e" stays a word.
            if (i < n && (sql[i] == u'e' || sql[i] == u'E') && i + 1 < n &&
                (sql[i + 1].isDigit() || ((sql[i + 1] == u'-' || sql[i + 1] == u'+') && i + 2 < n && sql[i + 2].isDigit()))) {
                // Skips the "e" and its sign or first digit; the loop below takes the remaining
                // digits.
                i += 2;
                while (i < n && sql[i].isDigit()) ++i;
            }
            const QString w = sql.mid(start, i - start);
            out.push_back({TokKind::Num, w, w});
        } else if (c == u'#') {
            const int e = sql.indexOf(u'#', i + 1);
            QString iso;
            // The "#" must be closed by a later "#" (indexOf returns -1 otherwise), and the text
            // between must read as a date; the token's value is its ISO form.
            if (e > i && dateLiteral(sql.mid(i + 1, e - i - 1), &iso)) {
                out.push_back({TokKind::Date, sql.mid(start, e + 1 - start), iso});
                i = e + 1;
            } else {
                raise(SyntaxError, sql);
            }
        } else if (c == u'?') {
            // Parameters are kept as their own tokens so translate can count the ones that come
            // before a given position.
            out.push_back({TokKind::Param, QStringLiteral("?"), {}});
            ++i;
        } else {
            // A two-character operator is taken when both characters match; any other character
            // becomes a one-character Punct, including "&", "(", ")", "," and ".".
            static const char* two[] = {"<>", "<=", ">=", "!=", "||", "=="};
            QString op(c);
            if (i + 1 < n)
                for (const char* t : two)
                    if (sql[i] == QLatin1Char(t[0]) && sql[i + 1] == QLatin1Char(t[1])) op = QString::fromLatin1(t, 2);
            // Advances by one or two characters, as the length of the chosen operator says.
            i += int(op.size());
            out.push_back({TokKind::Punct, op, op});
        }
    }
    return out;
}

// Only bare words match, so a bracketed [Select] never counts as a keyword; the comparison ignores
// case.
bool isWord(const Tok& t, const char* upperWord)
{
    return t.kind == TokKind::Ident && t.val.compare(QLatin1String(upperWord), Qt::CaseInsensitive) == 0;
}

// Quoted names come out double-quoted, and text literals come out single-quoted with their quotes
// doubled, so an engine string "a'b" becomes 'a''b'. Date literals become quoted ISO text, and
// every other token is written as it was read.
static QString renderOne(const Tok& t)
{
    switch (t.kind) {
    case TokKind::QIdent: return quoteIdent(t.val);
    case TokKind::Str: {
        QString v = t.val;
        v.replace(u'\'', QStringLiteral("''"));
        return u'\'' + v + u'\'';
    }
    case TokKind::Date: return u'\'' + t.val + u'\'';
    default: return t.text;
    }
}

// Renders the tokens from index from up to, but not including, to; a negative to means the end.
QString render(const std::vector<Tok>& toks, int from, int to)
{
    if (to < 0) to = int(toks.size());
    QString out;
    for (int i = from; i < to; ++i) out += renderOne(toks[size_t(i)]);
    return out;
}

namespace {

// Returns the index of the first non-space token at or after i, or the token count when none is
// left, which callers test against the size.
int nextSig(const std::vector<Tok>& t, int i)
{
    while (i < int(t.size()) && t[size_t(i)].kind == TokKind::Space) ++i;
    return i;
}

// Tokens are overwritten with spaces rather than erased, so the indexes already found stay valid.
void blank(std::vector<Tok>& t, int from, int to)
{
    for (int i = from; i < to; ++i) t[size_t(i)] = {TokKind::Space, QStringLiteral(" "), {}};
}

// An empty result also means "not a name" to callers.
QString nameOf(const Tok& t) { return t.kind == TokKind::QIdent || t.kind == TokKind::Ident ? t.val : QString(); }

// Looks the type word up without regard to case; an unknown word sets *ok to false and returns
// Text, which the caller turns into FieldDefSyntax.
FieldType ddlType(const QString& word, bool* ok)
{
    const QString w = word.toUpper();
    *ok = true;
    static const QHash<QString, FieldType> map = {
        {QStringLiteral("TEXT"), FieldType::Text},       {QStringLiteral("VARCHAR"), FieldType::Text},
        {QStringLiteral("CHAR"), FieldType::Text},       {QStringLiteral("CHARACTER"), FieldType::Text},
        {QStringLiteral("STRING"), FieldType::Text},     {QStringLiteral("ALPHANUMERIC"), FieldType::Text},
        {QStringLiteral("NVARCHAR"), FieldType::Text},   {QStringLiteral("MEMO"), FieldType::Memo},
        {QStringLiteral("LONGTEXT"), FieldType::Memo},   {QStringLiteral("LONGCHAR"), FieldType::Memo},
        {QStringLiteral("NOTE"), FieldType::Memo},       {QStringLiteral("SMALLINT"), FieldType::SmallInt},
        {QStringLiteral("SHORT"), FieldType::SmallInt},  {QStringLiteral("INTEGER2"), FieldType::SmallInt},
        {QStringLiteral("BYTE"), FieldType::SmallInt},   {QStringLiteral("TINYINT"), FieldType::SmallInt},
        {QStringLiteral("INTEGER"), FieldType::Integer}, {QStringLiteral("INT"), FieldType::Integer},
        {QStringLiteral("LONG"), FieldType::Integer},    {QStringLiteral("INTEGER4"), FieldType::Integer},
        {QStringLiteral("SINGLE"), FieldType::Single},   {QStringLiteral("REAL"), FieldType::Single},
        {QStringLiteral("FLOAT4"), FieldType::Single},   {QStringLiteral("IEEESINGLE"), FieldType::Single},
        {QStringLiteral("DOUBLE"), FieldType::Double},   {QStringLiteral("FLOAT"), FieldType::Double},
        {QStringLiteral("FLOAT8"), FieldType::Double},   {QStringLiteral("NUMBER"), FieldType::Double},
        {QStringLiteral("NUMERIC"), FieldType::Double},  {QStringLiteral("IEEEDOUBLE"), FieldType::Double},
        {QStringLiteral("CURRENCY"), FieldType::Double}, {QStringLiteral("MONEY"), FieldType::Double},
        {QStringLiteral("DECIMAL"), FieldType::Double},  {QStringLiteral("DATE"), FieldType::Date},
        {QStringLiteral("DATETIME"), FieldType::Date},   {QStringLiteral("TIME"), FieldType::Date},
        {QStringLiteral("TIMESTAMP"), FieldType::Date},  {QStringLiteral("YESNO"), FieldType::YesNo},
        {QStringLiteral("BIT"), FieldType::YesNo},       {QStringLiteral("LOGICAL"), FieldType::YesNo},
        {QStringLiteral("LOGICAL1"), FieldType::YesNo},  {QStringLiteral("BOOLEAN"), FieldType::YesNo},
        {QStringLiteral("COUNTER"), FieldType::Counter}, {QStringLiteral("AUTOINCREMENT"), FieldType::Counter},
        {QStringLiteral("IDENTITY"), FieldType::Counter},
    };
    const auto it = map.find(w);
    if (it == map.end()) {
        *ok = false;
        return FieldType::Text;
    }
    return *it;
}

// The key flags are kept apart from the field definition because createTable may move or change
// them before columnSql is called.
struct ColumnDdl {
    FieldDef def;
    bool pk = false;
    bool unique = false;
};

// One column definition of CREATE TABLE or ALTER TABLE ... ADD COLUMN, significant tokens only.
ColumnDdl parseColumn(const std::vector<Tok>& s)
{
    // Expects the name and then the type, followed by attributes: "Price DOUBLE NOT NULL DEFAULT
    // 0" gives a required Double field with default 0.
    ColumnDdl c;
    // A column needs at least a name and a type word.
    if (s.size() < 2) raise(FieldDefSyntax);
    c.def.name = nameOf(s[0]);
    if (c.def.name.isEmpty() || s[1].kind != TokKind::Ident) raise(FieldDefSyntax);
    bool ok;
    c.def.type = ddlType(s[1].val, &ok);
    if (!ok) raise(FieldDefSyntax);
    size_t i = 2;
    // A Text column without a size gets 255.
    if (c.def.type == FieldType::Text) c.def.size = 255;
    // For "(n)" or "(p, s)", only the first number is read as the size; the tokens up to and past
    // ")" are skipped.
    if (i < s.size() && s[i].text == QLatin1String("(")) {
        if (i + 1 < s.size() && s[i + 1].kind == TokKind::Num) c.def.size = s[i + 1].val.toInt();
        while (i < s.size() && s[i].text != QLatin1String(")")) ++i;
        ++i;
    }
    // The remaining words are column attributes, and any word not listed raises FieldDefSyntax.
    for (; i < s.size(); ++i) {
        // "NOT" counts only before "NULL"; on its own it falls to the last branch and raises.
        if (isWord(s[i], "NOT") && i + 1 < s.size() && isWord(s[i + 1], "NULL")) {
            c.def.required = true;
            ++i;
        } else if (isWord(s[i], "PRIMARY")) {
            c.pk = true;
            if (i + 1 < s.size() && isWord(s[i + 1], "KEY")) ++i;
        } else if (isWord(s[i], "UNIQUE")) {
            c.unique = true;
        } else if (isWord(s[i], "CONSTRAINT")) {
            ++i;  // its name
        } else if (isWord(s[i], "DEFAULT") && i + 1 < s.size()) {
            ++i;
            bool neg = false;
            // A leading minus is its own Punct token, so "DEFAULT -5" gives -5.
            if (s[i].text == QLatin1String("-") && i + 1 < s.size()) {
                neg = true;
                ++i;
            }
            const Tok& v = s[i];
            // Numbers are held as a double here and converted to the field's type after the loop.
            if (v.kind == TokKind::Num) c.def.defaultValue = (neg ? -1 : 1) * v.val.toDouble();
            else if (v.kind == TokKind::Str) c.def.defaultValue = v.val;
            else if (v.kind == TokKind::Date) c.def.defaultValue = readIsoDate(v.val);
            else raise(FieldDefSyntax);
        } else if (isWord(s[i], "WITH")) {
            ++i;  // WITH COMPRESSION
        } else if (isWord(s[i], "NULL") || isWord(s[i], "AUTOINCREMENT")) {
        } else {
            raise(FieldDefSyntax);
        }
    }
    // The default goes through the same conversion as a stored value, so a text default on an
    // INTEGER column raises TypeMismatch, and a default longer than a Text size raises
    // FieldTooSmall.
    if (c.def.defaultValue.isValid()) c.def.defaultValue = convertForField(c.def, c.def.defaultValue);
    return c;
}

// Copies only the non-space tokens of [from, to).
std::vector<Tok> sig(const std::vector<Tok>& t, int from, int to)
{
    std::vector<Tok> out;
    for (int i = from; i < to; ++i)
        if (t[size_t(i)].kind != TokKind::Space) out.push_back(t[size_t(i)]);
    return out;
}

// tableTok is the index of the table name, which must be followed by "(". Items are split at
// commas at depth 1 up to the matching ")", and any tokens after it are ignored.
QString createTable(const std::vector<Tok>& t, int tableTok)
{
    const QString table = nameOf(t[size_t(tableTok)]);
    const int open = nextSig(t, tableTok + 1);
    if (open >= int(t.size()) || t[size_t(open)].text != QLatin1String("(")) raise(SyntaxError, render(t));
    int depth = 0, close = -1;
    std::vector<std::pair<int, int>> items;
    int itemStart = open + 1;
    for (int i = open; i < int(t.size()); ++i) {
        const QString& x = t[size_t(i)].text;
        // Only Punct tokens count, so parentheses and commas inside strings or quoted names do not
        // split items.
        if (t[size_t(i)].kind != TokKind::Punct) continue;
        if (x == QLatin1String("(")) ++depth;
        else if (x == QLatin1String(")")) {
            if (--depth == 0) {
                // The matching ")" closes the last item.
                items.push_back({itemStart, i});
                close = i;
                break;
            }
        } else if (x == QLatin1String(",") && depth == 1) {
            items.push_back({itemStart, i});
            itemStart = i + 1;
        }
    }
    if (close < 0) raise(SyntaxError, render(t));
    std::vector<ColumnDdl> cols;
    QStringList pkCols, extra;
    for (const auto& [a, b] : items) {
        const std::vector<Tok> s = sig(t, a, b);
        if (s.empty()) continue;
        size_t k = 0;
        // "CONSTRAINT name" before a table constraint means skipping two tokens.
        if (isWord(s[0], "CONSTRAINT")) k = 2;
        if (k < s.size() && (isWord(s[k], "PRIMARY") || isWord(s[k], "UNIQUE") || isWord(s[k], "FOREIGN"))) {
            const bool pk = isWord(s[k], "PRIMARY");
            if (isWord(s[k], "FOREIGN")) continue;  // no declared relations
            QStringList names;
            // Collects every name after the keyword, so "PRIMARY KEY (a, b)" yields a and b; the
            // parentheses and commas are Punct tokens and are skipped.
            for (size_t j = k; j < s.size(); ++j)
                if (s[j].kind == TokKind::Ident || s[j].kind == TokKind::QIdent)
                    if (!isWord(s[j], "PRIMARY") && !isWord(s[j], "KEY") && !isWord(s[j], "UNIQUE")) names << s[j].val;
            // A second PRIMARY KEY table constraint replaces the first.
            if (pk) pkCols = names;
            else {
                QStringList q;
                for (const QString& n : names) q << quoteIdent(n);
                extra << QStringLiteral("UNIQUE (%1)").arg(q.join(QStringLiteral(", ")));
            }
            continue;
        }
        cols.push_back(parseColumn(s));
    }
    // A one-column key is moved onto its column so columnSql writes it inline, where the counter
    // handling below can see it; only keys of two or more columns stay a table constraint.
    if (pkCols.size() == 1) {
        for (auto& c : cols)
            if (c.def.name.compare(pkCols[0], Qt::CaseInsensitive) == 0) c.pk = true;
        pkCols.clear();
    }
    // Only the first Counter stays a counter and later ones become Integer, since columnSql makes
    // a counter the table's INTEGER PRIMARY KEY.
    bool counterTaken = false;
    for (auto& c : cols) {
        if (c.def.type != FieldType::Counter) continue;
        if (counterTaken) c.def.type = FieldType::Integer;
        counterTaken = true;
    }
    QStringList defs;
    for (auto& c : cols) {
        bool pk = c.pk, unique = c.unique;
        // When a counter is present, any other column marked as key is written UNIQUE instead,
        // which keeps its rule against duplicates.
        if (counterTaken && c.def.type != FieldType::Counter && pk) {
            pk = false;
            unique = true;
        }
        defs << columnSql(c.def, pk, unique);
    }
    if (!pkCols.isEmpty()) {
        QStringList q;
        for (const QString& n : pkCols) q << quoteIdent(n);
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(q.join(QStringLiteral(", ")));
    }
    // UNIQUE table constraints come after the columns and the key.
    defs << extra;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table), defs.join(QStringLiteral(", ")));
}

}  // namespace

Translated translate(const QString& engineSql, const QVariantList& params)
{
    std::vector<Tok> t = tokenize(engineSql);
    while (!t.empty() && (t.back().kind == TokKind::Space || t.back().text == QLatin1String(";"))) t.pop_back();
    Translated out;
    // The params are copied because an INSERT ... IN ? takes its path out of them.
    out.params = params;
    const int first = nextSig(t, 0);
    // A statement made only of blanks or semicolons raises SyntaxError.
    if (first >= int(t.size())) raise(SyntaxError, engineSql);

    // Words and operators of the dialect that mean something else to SQLite.
    for (size_t i = 0; i < t.size(); ++i) {
        Tok& x = t[i];
        // A word after "." is a field of a table, so t.True stays a name.
        const bool qualified = i > 0 && t[i - 1].text == QLatin1String(".");
        if (x.kind == TokKind::Ident && !qualified) {
            // The dialect's True is -1 and its False is 0; DISTINCTROW is blanked.
            if (isWord(x, "TRUE")) x = {TokKind::Num, QStringLiteral("-1"), QStringLiteral("-1")};
            else if (isWord(x, "FALSE")) x = {TokKind::Num, QStringLiteral("0"), QStringLiteral("0")};
            else if (isWord(x, "DISTINCTROW")) x = {TokKind::Space, QStringLiteral(" "), {}};
        } else if (x.kind == TokKind::Punct && x.text == QLatin1String("&")) {
            // "&" joins text in the dialect and becomes SQLite's "||".
            x.text = QStringLiteral("||");
        }
    }

    const Tok& head = t[size_t(first)];
    if (isWord(head, "SELECT")) {
        out.kind = StmtKind::Select;
        int k = nextSig(t, first + 1);
        bool distinct = false;
        if (k < int(t.size()) && isWord(t[size_t(k)], "DISTINCT")) {
            distinct = true;
            k = nextSig(t, k + 1);
        }
        QString limit;
        // "TOP n" is blanked and " LIMIT n" is added at the end of the statement, so "SELECT TOP 5
        // * FROM t ORDER BY a" ends in "ORDER BY a LIMIT 5". TOP without a number is left as it
        // is.
        if (k < int(t.size()) && isWord(t[size_t(k)], "TOP")) {
            const int n = nextSig(t, k + 1);
            if (n < int(t.size()) && t[size_t(n)].kind == TokKind::Num) {
                limit = QStringLiteral(" LIMIT ") + t[size_t(n)].val;
                blank(t, k, n + 1);
            }
        }
        // One table, no grouping: the recordset can edit its rows through the rowid.
        int depth = 0, from = -1;
        // DISTINCT rows do not each map to one stored row, so such a SELECT is never single.
        bool single = !distinct;
        // Parentheses are tracked so that words inside subqueries and function calls are not taken
        // as the main FROM; a subquery after FROM clears single.
        for (int i = first + 1; i < int(t.size()); ++i) {
            const Tok& x = t[size_t(i)];
            if (x.text == QLatin1String("(")) ++depth;
            else if (x.text == QLatin1String(")")) --depth;
            else if (depth == 0 && from < 0 && isWord(x, "FROM")) from = i;
            else if (depth == 0 && from >= 0 && (x.text == QLatin1String(",") || isWord(x, "JOIN") || isWord(x, "GROUP") ||
                                                 isWord(x, "UNION") || isWord(x, "HAVING")))
                single = false;
            else if (depth > 0 && from >= 0 && isWord(x, "SELECT")) single = false;
        }
        if (single && from > 0) {
            const int tab = nextSig(t, from + 1);
            // The first significant token after FROM must be a name for the result to be single.
            if (tab < int(t.size()) && !nameOf(t[size_t(tab)]).isEmpty()) {
                out.single = true;
                out.table = nameOf(t[size_t(tab)]);
                int al = nextSig(t, tab + 1);
                // An optional AS is skipped, and the next name is the alias unless it is WHERE,
                // ORDER or LIMIT.
                if (al < int(t.size()) && isWord(t[size_t(al)], "AS")) al = nextSig(t, al + 1);
                if (al < int(t.size()) && !nameOf(t[size_t(al)]).isEmpty() && !isWord(t[size_t(al)], "WHERE") &&
                    !isWord(t[size_t(al)], "ORDER") && !isWord(t[size_t(al)], "LIMIT"))
                    out.alias = nameOf(t[size_t(al)]);
                // A name followed at once by "." is qualified, and such a source is not treated as
                // single.
                if (tab + 1 < int(t.size()) && t[size_t(tab + 1)].text == QLatin1String(".")) out.single = false;
            }
        }
        // afterSelect is the statement after the SELECT word, with the limit added.
        out.afterSelect = render(t, first + 1) + limit;
        out.sql = render(t) + limit;
        return out;
    } else if (isWord(head, "DELETE")) {
        out.kind = StmtKind::Delete;
        for (int i = first + 1; i < int(t.size()); ++i)
            if (isWord(t[size_t(i)], "FROM")) {
                // SQLite's DELETE takes no field list, so everything between DELETE and the first
                // FROM is blanked.
                blank(t, first + 1, i);  // "Delete * from t", "Delete t.* from t"
                break;
            }
    } else if (isWord(head, "UPDATE")) {
        out.kind = StmtKind::Update;
    } else if (isWord(head, "INSERT")) {
        out.kind = StmtKind::Insert;
        // The pattern here is INSERT INTO name IN path ..., where the path names another database.
        const int into = nextSig(t, first + 1);
        const int name = nextSig(t, into + 1);
        const int in = nextSig(t, name + 1);
        if (name < int(t.size()) && in < int(t.size()) && isWord(t[size_t(in)], "IN")) {
            const int path = nextSig(t, in + 1);
            if (path >= int(t.size())) raise(SyntaxError, engineSql);
            const Tok& p = t[size_t(path)];
            if (p.kind == TokKind::Str) {
                out.externalPath = p.val;
            } else if (p.kind == TokKind::Param) {
                // The path parameter's index is the number of "?" before it. It is removed from
                // params so the later placeholders still line up: params (path, 5) for "INSERT
                // INTO t IN ? SELECT * FROM s WHERE a = ?" become (5).
                int index = 0;
                for (int i = 0; i < path; ++i)
                    if (t[size_t(i)].kind == TokKind::Param) ++index;
                if (index >= out.params.size()) raise(err::TooFewParameters);
                out.externalPath = out.params.takeAt(index).toString();
            } else {
                raise(SyntaxError, engineSql);
            }
            out.external = true;
            out.externalTable = nameOf(t[size_t(name)]);
            // IN and the path are blanked, and the target name is replaced by one token that
            // renders as other_db."name".
            blank(t, in, path + 1);
            t[size_t(name)] = {TokKind::Punct, QStringLiteral("\"other_db\".") + quoteIdent(out.externalTable), {}};
            // "select * from <table>": the engine appends by field name, not by position.
            const int sel = nextSig(t, path + 1);
            const int star = nextSig(t, sel + 1);
            const int from = nextSig(t, star + 1);
            const int src = nextSig(t, from + 1);
            if (src < int(t.size()) && isWord(t[size_t(sel)], "SELECT") && t[size_t(star)].text == QLatin1String("*") &&
                isWord(t[size_t(from)], "FROM") && !nameOf(t[size_t(src)]).isEmpty()) {
                bool simple = true;
                // Any comma or JOIN after the source, even in a WHERE clause, keeps the statement
                // on the general path.
                for (int i = src + 1; i < int(t.size()); ++i)
                    if (t[size_t(i)].text == QLatin1String(",") || isWord(t[size_t(i)], "JOIN")) simple = false;
                if (simple) {
                    out.selectStar = true;
                    out.selectStarTable = nameOf(t[size_t(src)]);
                    out.selectStarRest = render(t, src + 1);
                    // The SQL starts at FROM; selectStarTable and selectStarRest let the caller
                    // build the column list by field name.
                    out.sql = render(t, from);  // "from <table> ..."
                    return out;
                }
            }
        }
    } else if (isWord(head, "CREATE")) {
        const int what = nextSig(t, first + 1);
        if (what < int(t.size()) && isWord(t[size_t(what)], "TABLE")) {
            out.kind = StmtKind::CreateTable;
            const int name = nextSig(t, what + 1);
            if (name >= int(t.size())) raise(SyntaxError, engineSql);
            // CREATE TABLE is rebuilt in full by createTable rather than rendered from its tokens.
            out.sql = createTable(t, name);
            return out;
        }
        // CREATE [UNIQUE] INDEX i ON t (c) [WITH ...]
        for (int i = first; i < int(t.size()); ++i)
            if (isWord(t[size_t(i)], "WITH")) {
                // SQLite's CREATE INDEX has no WITH clause, so the WITH clause and everything
                // after it are cut.
                t.resize(size_t(i));
                break;
            }
    } else if (isWord(head, "ALTER")) {
        out.kind = StmtKind::AlterTable;
        const int tableKw = nextSig(t, first + 1);
        // The word after ALTER is taken as TABLE without being checked.
        const int name = nextSig(t, tableKw + 1);
        int action = nextSig(t, name + 1);
        if (action >= int(t.size())) raise(SyntaxError, engineSql);
        const QString table = nameOf(t[size_t(name)]);
        if (isWord(t[size_t(action)], "ADD")) {
            int col = nextSig(t, action + 1);
            if (col < int(t.size()) && isWord(t[size_t(col)], "COLUMN")) col = nextSig(t, col + 1);
            const ColumnDdl c = parseColumn(sig(t, col, int(t.size())));
            FieldDef f = c.def;
            // A counter column is refused with FieldDefSyntax, because columnSql would write it as
            // a PRIMARY KEY, which SQLite's ADD COLUMN does not accept.
            if (f.type == FieldType::Counter) raise(FieldDefSyntax);
            out.sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(table), columnSql(f, false, false));
            return out;
        }
        if (isWord(t[size_t(action)], "DROP")) {
            int col = nextSig(t, action + 1);
            if (col < int(t.size()) && isWord(t[size_t(col)], "COLUMN")) col = nextSig(t, col + 1);
            if (col >= int(t.size())) raise(SyntaxError, engineSql);
            out.sql = QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteIdent(table), quoteIdent(nameOf(t[size_t(col)])));
            return out;
        }
        // Any action other than ADD or DROP raises SyntaxError.
        raise(SyntaxError, engineSql);
    } else if (isWord(head, "DROP")) {
        // DROP INDEX i ON t
        const int what = nextSig(t, first + 1);
        if (what < int(t.size()) && isWord(t[size_t(what)], "INDEX"))
            for (int i = what; i < int(t.size()); ++i)
                if (isWord(t[size_t(i)], "ON")) {
                    // SQLite's DROP INDEX names only the index, so "ON t" and what follows are
                    // cut.
                    t.resize(size_t(i));
                    break;
                }
    }
    // UPDATE statements, DELETE statements, INSERT statements without IN, and all others are
    // rendered from their tokens as rewritten above.
    out.sql = render(t);
    return out;
}

}  // namespace db::detail
