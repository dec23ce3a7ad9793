// The runtime's text forms of numbers and dates, and exact money and quantities.
#include "common/texts/text_format.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace textfmt;

// str writes a blank where a minus sign would go, drops the zero before the decimal point and any
// ".0": 0.5 gives " .5", -0.5 gives "-.5", 12.0 gives " 12", and a qint64 past the int range keeps
// all its digits.
TEST(TextFmt, StrLeadingBlank)
{
    EXPECT_EQ(str(2024), " 2024");
    EXPECT_EQ(str(-3), "-3");
    EXPECT_EQ(str(0), " 0");
    EXPECT_EQ(str(qint64(3000000000LL)), " 3000000000");
    EXPECT_EQ(str(1.25), " 1.25");
    EXPECT_EQ(str(0.5), " .5");
    EXPECT_EQ(str(-0.5), "-.5");
    EXPECT_EQ(str(12.0), " 12");
}

TEST(TextFmt, ValNumberTheTextBeginsWith)
{
    // val reads the number the text begins with, passing over blanks anywhere inside it (" 1 2 "
    // gives 12, "- 4" gives -4), stops at the first other character ("1,5" gives 1, "1.2.3" gives
    // 1.2, "1e" gives 1) and gives 0 when no digit leads.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12abc", 12},   {" 1 2 ", 12},  {"abc", 0},   {"", 0},     {"-3.5", -3.5},
                 {"1e3", 1000},   {".5", 0.5},    {"1,5", 1},   {"1e", 1},   {"- 4", -4},
                 {"+7x", 7},      {"2024", 2024}, {"1.2.3", 1.2}, {"0a", 0}, {"\t9\n", 9}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(val(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_GT(val("1e99"), 1e98);
}

TEST(TextFmt, FormatPictures)
{
    // "#" shows a digit only when needed, so 0 under "###" is empty and ".00" has no leading zero,
    // while "0" always shows one; a space groups only within the picture, so 1234567.5 gives "1234
    // 567.50". Halves go away from zero even when the double lies just below them: 1.005 gives
    // 1.01, -2.345 gives -2.35.
    const struct {
        double value;
        const char* picture;
        const char* text;
    } cases[] = {{1234.5, "######.00", "1234.50"}, {0.5, "######.00", ".50"},
                 {0, "######.00", ".00"},          {1.005, "######.00", "1.01"},
                 {0.125, "######.00", ".13"},      {-2.345, "######.00", "-2.35"},
                 {1234567.5, "######.00", "1234567.50"},
                 {42, "###", "42"},                {0, "###", ""},
                 {12.25, "###.0", "12.3"},         {-2.5, "###.0", "-2.5"},
                 {1234.5, "### ##0.00", "1 234.50"}, {5, "### ##0.00", " 5.00"},
                 {1234567.5, "### ##0.00", "1234 567.50"}, {0.29, "0.00", "0.29"}};
    for (const auto& c : cases)
        EXPECT_EQ(format(c.value, QLatin1String(c.picture)), QLatin1String(c.text))
            << c.value << " " << c.picture;
}

TEST(TextFmt, Dates)
{
    // Written dates always have two-digit day and month; read dates may have one digit, but a day
    // the month lacks or the ISO form gives an invalid date.
    EXPECT_EQ(dateText(QDate(2024, 3, 2)), "02/03/2024");
    EXPECT_EQ(reversedDateText(QDate(2024, 3, 2)), "2024/03/02");
    EXPECT_EQ(dateFromText("25/12/2024"), QDate(2024, 12, 25));
    EXPECT_EQ(dateFromText("5/1/2023"), QDate(2023, 1, 5));
    EXPECT_FALSE(dateFromText("31/04/2024").isValid());
    EXPECT_FALSE(dateFromText("2024-12-25").isValid());
    EXPECT_EQ(dateText(QDate()), "");
}

// A stored date in a grid cell: Null is blank, a date or a date and time shows its day, and a
// day a date cannot hold (year 0, as the engine may hand it back) stays the text it came as.
TEST(TextFmt, DateCells)
{
    EXPECT_EQ(dateCell(QVariant()), "");
    EXPECT_EQ(dateCell(QVariant(QMetaType(QMetaType::QDate))), "");
    EXPECT_EQ(dateCell(QDate(2024, 2, 29)), "29/02/2024");
    EXPECT_EQ(dateCell(QDateTime(QDate(2023, 12, 31), QTime(23, 59))), "31/12/2023");
    EXPECT_EQ(dateCell(QStringLiteral(" 0000-01-01 ")), "0000-01-01");
}

TEST(TextFmt, MoneyInCentimes)
{
    // MoneySum adds in whole centimes, so 0.1 + 0.19 is exactly 29 and a thousand 0.01 make
    // exactly 10.0, where summing doubles drifts.
    MoneySum s;
    s.add(0.1);
    s.add(0.19);
    EXPECT_EQ(s.centimes(), 29);
    EXPECT_EQ(s.value(), 0.29);
    EXPECT_EQ(format(s.value(), "######.00"), ".29");

    MoneySum many;
    for (int i = 0; i < 1000; ++i)
        many.add(0.01);
    EXPECT_EQ(many.value(), 10.0);

    // centimes drops what lies past the second decimal toward minus infinity (-1.231 gives -124,
    // 1234.567 gives 123456), yet 0.29 and 3 * 0.1, whose doubles sit a hair off, still give 29
    // and 30.
    EXPECT_EQ(centimes(0.29), 29);
    EXPECT_EQ(centimes(-1.231), -124);
    EXPECT_EQ(centimes(1234.567), 123456);
    EXPECT_EQ(centimes(3 * 0.1), 30) << "a product keeps its two decimals";
}

TEST(TextFmt, QuantitiesAtThreeDecimals)
{
    // Quantities round at three decimals, a half going up (1.0005 gives 1001), and compare at
    // three decimals; fixedWidth pads with blanks or cuts to the width.
    EXPECT_EQ(thousandths(1.0005), 1001);
    EXPECT_EQ(roundQuantity(0.1 + 0.2), 0.3);
    EXPECT_TRUE(sameQuantity(0.1 + 0.2, 0.3));
    EXPECT_FALSE(sameQuantity(1.001, 1.002));
    EXPECT_EQ(fixedWidth("abc", 5), "abc  ");
    EXPECT_EQ(fixedWidth("abcdef", 4), "abcd");
}
