// Text forms of numbers and dates that prints and grids rely on, and exact money and
// quantity arithmetic.
//
// Promises:
//  - str(): a number appended to a text carries a leading blank where a non-negative number
//    has no sign (" 2024", "-3", " .5": no zero before the point, as the old runtime wrote).
//  - val(): the number a text begins with, blanks ignored anywhere, 0 when there is none;
//    a point is the only decimal separator; an exponent (1e5) is read.
//  - format(): the pictures "######.00", "###", "###.0", "### ##0.00" and the like: "0" a
//    digit always shown, "#" a digit shown when there is one, any other character as is;
//    rounded half away from zero on the number's shortest decimal form (1.005 gives 1.01).
//  - Money is carried in whole centimes and cut (towards minus infinity) without binary error:
//    0.29 stays 29 centimes. Quantities are carried in thousandths, rounded.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace textfmt {

QString str(int value);
QString str(qint64 value);
QString str(double value);

double val(const QString& text);

QString format(double value, const QString& picture);

// Dates typed and shown day first; the reversed form reads right to left in Arabic texts.
QString dateText(const QDate& date);          // dd/MM/yyyy, empty for an invalid date
QDate dateFromText(const QString& text);      // dd/MM/yyyy (d/M/yyyy accepted); invalid otherwise
QString reversedDateText(const QDate& date);  // yyyy/MM/dd
// A stored date as a grid shows it (dd/MM/yyyy): empty for Null; a day a date cannot hold comes
// back from the engine as text, shown as it is (trimmed).
QString dateCell(const QVariant& value);

// Left-aligned in a fixed width: padded with blanks, cut to the width.
QString fixedWidth(const QString& text, int width);

// The value scaled by 10^decimals on its shortest decimal form (15 significant digits).
enum class Rounding { Floor, HalfAwayFromZero };
std::optional<qint64> scaled(double value, int decimals, Rounding rounding);

// Money in centimes: the amount cut after two decimals, towards minus infinity.
qint64 centimes(double amount);
double fromCentimes(qint64 centimes);
// a + b in centimes; nothing when a 64-bit count cannot hold the sum.
std::optional<qint64> addCentimes(qint64 a, qint64 b);
// Sum of amounts, each cut to centimes, as a double that holds exactly what is shown.
class MoneySum {
public:
    void add(double amount) { total_ += textfmt::centimes(amount); }
    qint64 centimes() const { return total_; }
    double value() const { return textfmt::fromCentimes(total_); }

private:
    qint64 total_ = 0;
};

// Quantities at three decimals.
qint64 thousandths(double quantity);
double roundQuantity(double quantity);
bool sameQuantity(double a, double b);

}  // namespace textfmt
