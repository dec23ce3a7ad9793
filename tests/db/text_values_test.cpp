// Text values: what a TEXT(n) column holds, counted in characters, and the texts refused whole
// (a NUL, a surrogate out of its pair), alike through statements and through record edits.
#include "db_fixture.h"

namespace {

QString units(std::initializer_list<char16_t> u) { return QString(reinterpret_cast<const QChar*>(u.begin()), qsizetype(u.size())); }

const QString grin = units({0xD83D, 0xDE00});  // one character, two UTF-16 units

struct TextCase {
    const char* name;
    QString text;
    int error;  // 0: stored whole and read back as written
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextValues : public DbTest, public ::testing::WithParamInterface<TextCase> {
protected:
    db::Database d;
    void SetUp() override
    {
        d = makeDb("textes.mdb", {"CREATE TABLE noms (nom TEXT(5), obs MEMO, num COUNTER CONSTRAINT MaCle PRIMARY KEY)",
                                  "insert into noms (nom) values ('x')"});
    }
};

TEST_P(TextValues, StatementsAndRecordEditsAgree)
{
    const TextCase c = GetParam();
    // Through a statement, the value bound.
    EXPECT_EQ(errorOf([&] { d.execute("insert into noms (nom) values (?)", {c.text}); }), c.error);
    // Through a new record and through an edit of the existing one.
    db::Recordset rs = d.openRecordset("noms", db::RecordsetType::Table);
    rs.addNew();
    EXPECT_EQ(errorOf([&] { rs.setField("nom", c.text); }), c.error);
    if (c.error == 0) rs.update();
    else rs.cancelUpdate();
    rs.moveFirst();
    rs.edit();
    EXPECT_EQ(errorOf([&] { rs.setField("nom", c.text); }), c.error);
    if (c.error == 0) rs.update();
    else rs.cancelUpdate();

    auto matching = [&] { return d.openRecordset("select nom from noms where nom = ?", db::RecordsetType::Snapshot, {c.text}); };
    if (c.error == 0) {
        db::Recordset back = matching();
        EXPECT_EQ(back.recordCount(), 3);
        EXPECT_EQ(back.field("nom").toString(), c.text);
    } else if (c.error == db::err::FieldTooSmall) {
        EXPECT_EQ(matching().recordCount(), 0);
    } else {
        EXPECT_EQ(errorOf([&] { matching(); }), db::err::DataConversion);  // nor is it a criterion
    }
    EXPECT_EQ(d.openRecordset("noms").recordCount(), c.error == 0 ? 3 : 1);
}

TEST_P(TextValues, MemoRefusesWhatTextRefusesButItsLength)
{
    const TextCase c = GetParam();
    const int expected = c.error == db::err::FieldTooSmall ? 0 : c.error;
    EXPECT_EQ(errorOf([&] { d.execute("update noms set obs = ?", {c.text}); }), expected);
    db::Recordset rs = d.openRecordset("select obs from noms");
    rs.edit();
    EXPECT_EQ(errorOf([&] { rs.setField("obs", c.text); }), expected);
    rs.cancelUpdate();
    if (expected == 0) {
        EXPECT_EQ(d.openRecordset("noms").field("obs").toString(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextValues,
    ::testing::Values(TextCase{"FiveLetters", "abcde", 0}, TextCase{"SixLetters", "abcdef", db::err::FieldTooSmall},
                      TextCase{"FiveArabicLetters", QString::fromUtf8("مدرسة"), 0},
                      TextCase{"FiveCharactersOfTwoUnits", grin + grin + grin + grin + grin, 0},
                      TextCase{"SixCharactersOneOfTwoUnits", "abcde" + grin, db::err::FieldTooSmall},
                      TextCase{"NulInside", units({'a', 'b', 0, 'c', 'd'}), db::err::DataConversion},
                      TextCase{"NulAtTheEnd", units({'a', 'b', 'c', 0}), db::err::DataConversion},
                      TextCase{"HighSurrogateAlone", units({'a', 'b', 0xD800}), db::err::DataConversion},
                      TextCase{"LowSurrogateAlone", units({0xDC00, 'a', 'b'}), db::err::DataConversion},
                      TextCase{"PairReversed", units({'a', 0xDE00, 0xD83D}), db::err::DataConversion},
                      TextCase{"HighSurrogateBeforeALetter", units({0xD83D, 'a'}), db::err::DataConversion}),
    [](const auto& info) { return std::string(info.param.name); });

class TextFilters : public DbTest {
protected:
    db::Database d;
    void SetUp() override
    {
        d = makeDb("textes.mdb", {"CREATE TABLE noms (nom TEXT(30), num COUNTER CONSTRAINT MaCle PRIMARY KEY)",
                                  "CREATE TABLE classes (classe TEXT(10), num COUNTER CONSTRAINT MaCle PRIMARY KEY)"});
        for (const char* n : {"ab", "abc", "abd", "ab?"}) d.execute("insert into noms (nom) values (?)", {QString::fromLatin1(n)});
        d.execute("insert into classes (classe) values ('A')");
    }
};

TEST_F(TextFilters, AnInvalidTextNeverBecomesAWildcard)
{
    const QString typed = units({'a', 'b', 0xD800});
    // A prefix filter on what the user typed: refused, where '?' would have matched "abc" and "abd".
    EXPECT_EQ(errorOf([&] { d.openRecordset("select * from noms where nom like ?", db::RecordsetType::Snapshot,
                                            {db::likeLiteral(typed) + "*"}); }),
              db::err::DataConversion);
    // The same search through a recordset over one table, and over a join (compared in memory).
    db::Recordset one = d.openRecordset("noms", db::RecordsetType::Table);
    EXPECT_EQ(errorOf([&] { one.findFirst("nom like ?", {db::likeLiteral(typed) + "*"}); }), db::err::DataConversion);
    db::Recordset joined = d.openRecordset("select nom, classe from noms, classes");
    EXPECT_EQ(errorOf([&] { joined.findFirst("nom = ?", {units({'a', 'b', 0})}); }), db::err::DataConversion);
    // A NUL written into the statement's own text is refused the same way.
    EXPECT_EQ(errorOf([&] { d.execute(QStringLiteral("insert into noms (nom) values ('a") + QChar(0) + QStringLiteral("b')")); }),
              db::err::DataConversion);
    // The valid literal text still matches itself only.
    EXPECT_EQ(d.openRecordset("select * from noms where nom like ?", db::RecordsetType::Snapshot,
                              {db::likeLiteral("ab?") + "*"}).recordCount(), 1);
    EXPECT_EQ(d.openRecordset("noms").recordCount(), 4);
}

TEST_F(TextFilters, TheRefusalCarriesTheEnginesText)
{
    try {
        d.execute("insert into noms (nom) values (?)", {units({'x', 0})});
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), 3421);
        EXPECT_EQ(e.description(), QStringLiteral("Erreur de conversion de type de données."));
    }
}

}  // namespace
