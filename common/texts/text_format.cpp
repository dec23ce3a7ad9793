/*
 * Turns numbers and dates into the texts prints and grids show, and reads them back. scaled() is
 * the shared core: it rewrites a double as its 15-significant-digit decimal and shifts it by a
 * power of ten in 128-bit integers. format(), centimes() and thousandths() therefore all round the
 * decimal the user typed, not the binary value.
 */
#include "common/texts/text_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace textfmt {

QString str(int value) { return str(static_cast<qint64>(value)); }

QString str(qint64 value)
{
    return value < 0 ? QString::number(value) : QStringLiteral(" ") + QString::number(value);
}

QString str(double value)
{
    if (std::isnan(value))
        return QStringLiteral(" NaN");
    QString body;
    // Whole values below 1e15 are written as integers; others go through %.15G, so 2.5 gives "2.5"
    // and 1e20 gives "1E+20".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        body = QString::number(static_cast<qint64>(std::fabs(value)));
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15G", std::fabs(value));
        body = QString::fromLatin1(buf);
        if (body.startsWith(QLatin1String("0.")))
            body.remove(0, 1);  // the runtime wrote ".5"
    }
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + body;
}

double val(const QString& text)
{
    std::string s;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        // A non-ASCII character becomes \x01, which stops the scan below like any other character
        // that is no part of a number.
        s.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x01');
    }
    std::string num;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        num.push_back(s[i++]);
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        num.push_back(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        num.push_back(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            num.push_back(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // D is read like E, and the exponent is kept only when a digit follows it, so "2e" reads as 2.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            exp.push_back(s[j++]);
        size_t start = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            exp.push_back(s[j++]);
        if (j > start)
            num += exp;
    }
    return std::strtod(num.c_str(), nullptr);
}

std::optional<qint64> scaled(double value, int decimals, Rounding rounding)
{
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0.0)
        return 0;
    // 15 significant digits: the decimal the user typed, without the binary noise.
    char buf[64];
    // %.14e writes 15 significant digits: 0.29 gives "2.90000000000000e-01", a mantissa of
    // 290000000000000 and an exponent of -1.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const bool negative = value < 0;
    __int128 mantissa = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);
    // shift is the power of ten still to apply: for 0.29 at 2 decimals it is -1 - 14 + 2 = -13,
    // and 290000000000000 / 10^13 = 29 with no remainder.
    int shift = exponent - 14 + decimals;
    __int128 whole = mantissa;
    bool rest = false, half = false;
    if (shift >= 0) {
        if (shift > 18)
            return std::nullopt;
        for (int k = 0; k < shift; ++k)
            whole *= 10;
    } else if (-shift > 16) {
        whole = 0;
        rest = mantissa != 0;
    } else {
        __int128 div = 1;
        for (int k = 0; k < -shift; ++k)
            div *= 10;
        whole = mantissa / div;
        const __int128 r = mantissa % div;
        rest = r != 0;
        // For 1.005 at 2 decimals: the mantissa is 100500000000000, the divisor 10^12 and the
        // remainder 5×10^11, which is half the divisor, so it rounds up to 101.
        half = r * 2 >= div;
    }
    if (rounding == Rounding::HalfAwayFromZero && half)
        whole += 1;
    // The magnitude was truncated, so a negative value with a remainder moves one step further
    // out: -0.291 at 2 decimals gives 30, returned as -30.
    if (rounding == Rounding::Floor && negative && rest)
        whole += 1;
    if (whole > static_cast<__int128>(INT64_MAX))
        return std::nullopt;
    const qint64 w = static_cast<qint64>(whole);
    return negative ? -w : w;
}

QString format(double value, const QString& picture)
{
    const int point = picture.indexOf(u'.');
    const QString intPic = point < 0 ? picture : picture.left(point);
    const QString decPic = point < 0 ? QString() : picture.mid(point + 1);
    int decimals = 0;
    for (QChar c : decPic)
        if (c == u'0' || c == u'#')
            ++decimals;
    // The decimal count is the number of 0 and # after the point; a value scaled() cannot carry
    // comes back as a plain number, without the picture.
    const auto s = scaled(value, decimals, Rounding::HalfAwayFromZero);
    if (!s)
        return QString::number(value);
    qint64 magnitude = *s < 0 ? -*s : *s;
    qint64 pow = 1;
    for (int k = 0; k < decimals; ++k)
        pow *= 10;
    const qint64 intPart = magnitude / pow;
    QString fracDigits = QString::number(magnitude % pow).rightJustified(decimals, u'0');
    if (decimals == 0)
        fracDigits.clear();

    // Integer part, filled from the right.
    QString digits = intPart == 0 ? QString() : QString::number(intPart);
    int left = digits.size();
    int leftmostPlaceholder = -1;
    for (int k = 0; k < intPic.size(); ++k)
        if (intPic[k] == u'0' || intPic[k] == u'#') {
            leftmostPlaceholder = k;
            break;
        }
    QString out;
    for (int k = intPic.size() - 1; k >= 0; --k) {
        const QChar c = intPic[k];
        if (c == u'0' || c == u'#') {
            // The leftmost placeholder takes every digit still left, so no digit is lost: 12345
            // with "###" gives "12345".
            if (k == leftmostPlaceholder && left > 0) {
                out.prepend(digits.left(left));
                left = 0;
            } else if (left > 0) {
                out.prepend(digits[--left]);
            } else if (c == u'0') {
                out.prepend(u'0');
            }
        } else {
            out.prepend(c);
        }
    }
    if (leftmostPlaceholder < 0 && left > 0)
        out.prepend(digits.left(left));

    if (point >= 0) {
        // Optional decimal places drop their trailing zeros.
        QString dec;
        int di = 0;
        for (QChar c : decPic)
            dec.append(c == u'0' || c == u'#' ? fracDigits[di++] : c);
        // Going from the right, each # place showing 0 is dropped until a 0 place or a non-zero
        // digit is reached: 2.5 with "###.##" gives "2.5", and 2 gives "2.".
        for (int k = decPic.size() - 1; k >= 0; --k) {
            if (decPic[k] == u'#' && dec[k] == u'0')
                dec.remove(k, 1);
            else if (decPic[k] == u'0' || decPic[k] == u'#')
                break;
        }
        out += u'.' + dec;
    }
    // A negative value that rounds to 0 shows no sign, since *s is then 0.
    if (*s < 0)
        out.prepend(u'-');
    return out;
}

QString dateText(const QDate& date)
{
    // Written digit by digit: a register formats the dates of every row it lists, and the
    // locale's formatter costs more than the rest of reading the row.
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid())
        return {};
    // Years outside 1..9999 do not fit four digits, so Qt's formatter writes them.
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    const char16_t text[10] = {char16_t(u'0' + day / 10),        char16_t(u'0' + day % 10),         u'/',
                               char16_t(u'0' + month / 10),      char16_t(u'0' + month % 10),       u'/',
                               char16_t(u'0' + year / 1000),     char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),  char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString dateCell(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return dateText(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return dateText(value.toDateTime().date());
    return value.toString().trimmed();
}

QDate dateFromText(const QString& text)
{
    // The day and month may have one digit, but the year must be exactly four characters; QDate
    // comes back invalid for an impossible day such as 31/02.
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return {};
    bool okD, okM, okY;
    const int d = parts[0].toInt(&okD), m = parts[1].toInt(&okM), y = parts[2].toInt(&okY);
    if (!okD || !okM || !okY || parts[2].size() != 4)
        return {};
    return QDate(y, m, d);
}

QString reversedDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString fixedWidth(const QString& text, int width)
{
    return text.leftJustified(width, u' ', true);
}

qint64 centimes(double amount)
{
    // A value scaled() refuses (NaN, infinity, beyond 64 bits) counts as 0 centimes.
    return scaled(amount, 2, Rounding::Floor).value_or(0);
}

double fromCentimes(qint64 c) { return static_cast<double>(c) / 100.0; }

std::optional<qint64> addCentimes(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

qint64 thousandths(double quantity)
{
    return scaled(quantity, 3, Rounding::HalfAwayFromZero).value_or(0);
}

double roundQuantity(double quantity) { return static_cast<double>(thousandths(quantity)) / 1000.0; }

// Quantities are equal when they round to the same thousandth: 1.0004 and 1.0 both give 1000.
bool sameQuantity(double a, double b) { return thousandths(a) == thousandths(b); }

}  // namespace textfmt
