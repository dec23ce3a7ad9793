// The collation's cost on long texts: the normalizations it compares by are Qt's own, unit for
// unit, whatever the text, and a comparison costs in proportion to its texts, in the programs
// and through the SQLite extension alike.
#include "platform/db/collation.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace {

QString repeated(std::initializer_list<char32_t> unit, int times)
{
    const QString one = QString::fromUcs4(unit.begin(), qsizetype(unit.size()));
    QString s;
    for (int i = 0; i < times; ++i)
        s += one;
    return s;
}

// Texts over 256 units mixing what the normalizations move, join and split, drawn from a fixed
// seed: letters, precomposed and decomposed accents, vowel signs of several classes, Hangul
// syllables and jamo, Indic vowel signs that compose, characters outside the first plane
// (Grantha, Kaithi, musical symbols) and surrogates without their other half.
QString drawnText(QRandomGenerator& random)
{
    static const char32_t letters[] = {
        'a', 'E', ' ', 0xE9, 0xC7, 0x1E63, 0x212B, 0x627, 0x628, 0x622, 0x623, 0x626, 0xAC00, 0xAC01, 0x1100, 0x1161,
        0x11A8, 0x0BC6, 0x0BBE, 0x0BD7, 0x0DD9, 0x0DCF, 0x0DCA, 0x0F73, 0x0F75, 0x0344, 0x11347, 0x1133E, 0x1134B,
        0x11099, 0x110BA, 0x1D15E, 0x1D165, 0xD800, 0xDC00, 0xDF, 0x130, 0xFB01};
    static const char32_t marks[] = {0x300, 0x301, 0x302, 0x323, 0x327, 0x651, 0x650, 0x64E, 0x654, 0x653, 0x655,
                                     0x5B0, 0x5BC, 0x591, 0x3099, 0x1D167, 0x0F71, 0x0F72};
    QString s;
    const int length = 257 + int(random.bounded(600));
    while (s.size() < length) {
        const char32_t c = letters[random.bounded(int(std::size(letters)))];
        s += c >= 0xD800 && c <= 0xDFFF ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
        for (int m = random.bounded(4) == 0 ? int(random.bounded(40)) : 0; m > 0; --m) {
            const char32_t k = marks[random.bounded(int(std::size(marks)))];
            s += QString::fromUcs4(&k, 1);
        }
    }
    return s;
}

struct LongText {
    const char* name;
    std::function<QString()> text;
};

const LongText kLongTexts[] = {
    {"ArabicSignsOutOfOrder", [] { return repeated({0x628, 0x651, 0x650}, 400); }},
    {"SignsWithoutLetters", [] { return repeated({0x651, 0x650}, 1000); }},
    {"PrecomposedLetters", [] { return repeated({0xE9, 0xC7, 0x623}, 300); }},
    {"DecomposedLetters", [] { return repeated({'e', 0x301, 0x323, 0x627, 0x654}, 200); }},
    {"HangulJamoAndSyllables", [] { return repeated({0x1100, 0x1161, 0x11A8, 0xAC01}, 200); }},
    {"IndicVowelSigns", [] { return repeated({0x0BC6, 0x0BBE, 0x0DD9, 0x0DCF, 0x0DCA}, 200); }},
    {"ComposingOutsideTheFirstPlane", [] { return repeated({0x11347, 0x1133E, 's', 0x323}, 150); }},
    {"DrawnTexts", [] {
         QRandomGenerator random(20240611);
         QString all;
         for (int i = 0; i < 300; ++i)
             all += drawnText(random) + QChar(0xFFFF);
         return all;
     }},
};

class LongTexts : public ::testing::TestWithParam<LongText> {};

TEST_P(LongTexts, NormalizeAsQtDoesWhole)
{
    // The drawn texts are compared one by one, each on its own.
    for (const QString& text : GetParam().text().split(QChar(0xFFFF), Qt::SkipEmptyParts)) {
        ASSERT_GT(text.size(), 256);
        for (const auto form : {QString::NormalizationForm_D, QString::NormalizationForm_C})
            ASSERT_EQ(db::detail::normalizedText(text, form), text.normalized(form))
                << "form " << int(form) << ", " << text.size() << " units";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LongTexts, ::testing::ValuesIn(kLongTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- cost ------------------------------------------------------------------------------------

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

using Compare = std::function<int(const QByteArray&, const QByteArray&)>;

// The processor time of the fastest of `runs` comparisons of two texts of `pairs` shadda and
// kasra pairs after one letter, the same signs in the other order: equal texts, so that both
// the letters and the signs are compared. The thread's own time, so that a busy machine that
// takes the processor away for a while does not count.
double secondsFor(const Compare& compare, int pairs, int runs)
{
    const QByteArray a = (QString(QChar(0x628)) + repeated({0x651, 0x650}, pairs)).toUtf8();
    const QByteArray b = (QString(QChar(0x628)) + repeated({0x650, 0x651}, pairs)).toUtf8();
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double start = threadSeconds();
        EXPECT_EQ(compare(a, b), 0);
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

struct Route {
    const char* name;
    std::function<void(const std::function<void(const Compare&)>&)> with;
};

const Route kRoutes[] = {
    {"Programs", [](const auto& use) {
         use([](const QByteArray& a, const QByteArray& b) {
             return db::detail::collateNoCaseFr(nullptr, int(a.size()), a.constData(), int(b.size()), b.constData());
         });
     }},
    {"Extension", [](const auto& use) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
         sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
         char* error = nullptr;
         ASSERT_EQ(sqlite3_load_extension(db, NOCASE_FR_EXTENSION, nullptr, &error), SQLITE_OK) << (error ? error : "");
         sqlite3_stmt* st = nullptr;
         ASSERT_EQ(sqlite3_prepare_v2(db, "select ?1 = ?2 collate NOCASE_FR", -1, &st, nullptr), SQLITE_OK);
         use([st](const QByteArray& a, const QByteArray& b) {
             sqlite3_reset(st);
             sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_STATIC);
             sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_STATIC);
             return sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1 ? 0 : 1;
         });
         sqlite3_finalize(st);
         sqlite3_close(db);
     }},
};

class CollationCost : public ::testing::TestWithParam<Route> {};

// Ten times the signs cost about ten times the time; a cost that grew with the square of the
// signs would take a hundred times. The texts stay small enough for the processor's caches, so
// that only the work is compared; small and large are timed in turn, seven times, and the
// median of the seven ratios is kept, so that a busy moment of the machine counts once.
TEST_P(CollationCost, GrowsInProportionToTheText)
{
    GetParam().with([](const Compare& compare) {
        secondsFor(compare, 2500, 1);  // what is read once per process, and room for the texts
        std::vector<double> ratios;
        for (int round = 0; round < 7; ++round) {
            const double small = secondsFor(compare, 250, 5);
            ratios.push_back(secondsFor(compare, 2500, 2) / small);
        }
        std::sort(ratios.begin(), ratios.end());
        RecordProperty("ratio", std::to_string(ratios[3]));
        EXPECT_LT(ratios[3], 30.0) << "2 500 pairs of signs against 250";
    });
}

INSTANTIATE_TEST_SUITE_P(Routes, CollationCost, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
