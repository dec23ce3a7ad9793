// The collation as a loadable SQLite extension (tools/sqlite): Python's sqlite3 module, with the
// extension loaded, sorts and matches the designations as the database layer does; without it,
// every text column's declared collation makes such a query fail.
#include "db_fixture.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Runs one statement in Python on `file`, with the extension loaded when `extension` is set;
// returns {"rows": [[text, ...], ...]} or {"error": text}.
const char kPython[] = R"(
import json, sqlite3, sys
path, extension, sql = sys.argv[1:4]
c = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
if extension:
    c.enable_load_extension(True)
    c.load_extension(extension)
try:
    rows = c.execute(sql).fetchall()
    print(json.dumps({"rows": [[str(v) for v in r] for r in rows]}))
except sqlite3.Error as e:
    print(json.dumps({"error": str(e)}))
)";

QJsonObject python(const QString& file, const QString& extension, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral(PYTHON3_EXE), {QStringLiteral("-c"), QString::fromLatin1(kPython), file, extension, sql});
    if (!p.waitForFinished(testsupport::kHangCeilingMs) || p.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << p.readAllStandardError().constData();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList rowsOf(const QJsonObject& answer)
{
    QStringList out;
    for (const QJsonValue& row : answer.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList rowsOf(db::Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << rs.field(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

struct Query {
    const char* name;
    const char* sql;
};

const Query kQueries[] = {
    {"DesignationsInOrder", "select designation, num from designat order by designation, num"},
    {"ArabicDesignationsInOrder", "select a_designation, num from designat order by a_designation, num"},
    // Case never decides; accents and vowel signs do.
    {"MatchedWithoutCase", "select num from designat where designation = 'ECOLE' order by num"},
    {"AccentsMatched", "select num from designat where designation = 'école' order by num"},
    {"ArabicMatched", "select num from designat where a_designation = 'مكتب' order by num"},
    {"GroupedAsOneName", "select count(*), min(num) from designat group by designation order by min(num)"},
    {"RangeOfNames", "select num from designat where designation between 'b' and 'D' order by num"},
};

// The order table: designations and Arabic designations as the collation has always sorted them.
const char* const kNames[][2] = {
    {"Bureau", "مكتب"},        {"bureau", "مَكتب"},        {"BUREAU", "مكتبة"},
    {"École", "مدرسة"},        {"ecole", "مدرسه"},         {"Ecole", "كرسي"},
    {"ÉCOLE", "خزانة"},        {"Élève", "أريكة"},         {"eleve", "إناء"},
    {"Armoire", "آلة"},        {"armoire métallique", "ا"}, {"Chaise", "سبورة"},
    {"chaise", "طاولة"},       {"ça", "مكتب"},             {"Çà", "كرسى"},
    {"Zèbre", "ي"},            {"zebre", "ى"},             {"abc", "abc"},
    {"Abd", "ABD"},            {"d", "ؤ"},
};
// The rows (num) of the table in the order of each column, ties by num.
const QList<int> kDesignationOrder = {18, 19, 10, 11, 1, 2, 3, 14, 15, 12, 13, 20, 5, 6, 4, 7, 9, 8, 17, 16};
const QList<int> kArabicOrder = {18, 19, 11, 8, 10, 9, 7, 12, 13, 15, 6, 4, 5, 1, 14, 2, 3, 20, 17, 16};

// A common beginning of over 500 units that makes every name a long text: Arabic letters with
// their vowel signs out of canonical order, a long run of signs without a letter, a blank.
QString longBeginning()
{
    QString s;
    for (int i = 0; i < 120; ++i)
        s += QString::fromUtf8("\u0628\u0651\u0650");  // beh, shadda, kasra
    for (int i = 0; i < 100; ++i)
        s += QString::fromUtf8("\u0651\u0650");  // shadda, kasra
    return s + QLatin1Char(' ');
}

class CollationExtension : public DbTest {
protected:
    void SetUp() override
    {
        // The designations table as the inventory database declares it, and the same names
        // behind a long common beginning in texts without a length.
        db::Database d = makeDb(QStringLiteral("invent.mdb"),
                                {QStringLiteral("CREATE TABLE designat ( Num COUNTER CONSTRAINT MaCle PRIMARY KEY, "
                                                "designation TEXT(30), a_designation TEXT(30), Code_S_Cla INTEGER)"),
                                 QStringLiteral("CREATE TABLE longs ( Num COUNTER CONSTRAINT MaCle PRIMARY KEY, "
                                                "designation MEMO, a_designation MEMO)")});
        const QString first = longBeginning();
        for (const auto& n : kNames) {
            const QString name = QString::fromUtf8(n[0]), arabic = QString::fromUtf8(n[1]);
            d.execute(QStringLiteral("insert into designat (designation, a_designation) values (?, ?)"), {name, arabic});
            d.execute(QStringLiteral("insert into longs (designation, a_designation) values (?, ?)"),
                      {first + name, first + arabic});
        }
        d.close();
    }
};

class CollationQueries : public CollationExtension, public ::testing::WithParamInterface<Query> {};

TEST_P(CollationQueries, PythonAnswersAsTheDatabaseLayer)
{
    const QString sql = QString::fromUtf8(GetParam().sql);
    db::Database d = ws.openDatabase(file(QStringLiteral("invent.mdb")), true);
    const QStringList expected = rowsOf(d.openRecordset(sql));
    d.close();
    ASSERT_FALSE(expected.isEmpty());

    const QJsonObject answer = python(file(QStringLiteral("invent.mdb")), QStringLiteral(NOCASE_FR_EXTENSION), sql);
    ASSERT_FALSE(answer.contains(QStringLiteral("error"))) << answer.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(rowsOf(answer), expected);
}

INSTANTIATE_TEST_SUITE_P(Queries, CollationQueries, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

struct Ordered {
    const char* name;
    const char* sql;
    const QList<int>* order;
};

const Ordered kOrdered[] = {
    {"Designations", "select num from designat order by designation, num", &kDesignationOrder},
    {"ArabicDesignations", "select num from designat order by a_designation, num", &kArabicOrder},
    // A long text is compared in pieces: the same order.
    {"LongTexts", "select num from longs order by designation, num", &kDesignationOrder},
    {"LongArabicTexts", "select num from longs order by a_designation, num", &kArabicOrder},
};

class CollationOrder : public CollationExtension, public ::testing::WithParamInterface<Ordered> {};

TEST_P(CollationOrder, TheOrderTableKeepsItsOrder)
{
    QStringList expected;
    for (int num : *GetParam().order)
        expected << QString::number(num);
    db::Database d = ws.openDatabase(file(QStringLiteral("invent.mdb")), true);
    EXPECT_EQ(rowsOf(d.openRecordset(QString::fromUtf8(GetParam().sql))), expected) << "the database layer";
    d.close();
    const QJsonObject answer =
        python(file(QStringLiteral("invent.mdb")), QStringLiteral(NOCASE_FR_EXTENSION), QString::fromUtf8(GetParam().sql));
    EXPECT_EQ(rowsOf(answer), expected) << "the extension";
}

INSTANTIATE_TEST_SUITE_P(Columns, CollationOrder, ::testing::ValuesIn(kOrdered),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollationExtension, WithoutItATextQueryFails)
{
    const QJsonObject answer = python(file(QStringLiteral("invent.mdb")), QString(),
                                      QStringLiteral("select designation from designat order by designation"));
    EXPECT_EQ(answer.value(QStringLiteral("error")).toString(), QStringLiteral("no such collation sequence: NOCASE_FR"));
}

}  // namespace
