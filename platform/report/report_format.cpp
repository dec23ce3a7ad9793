/*
 * Turns values into their printed text. A number is carried as a whole count of its last decimal
 * place (scaledDecimal), so that it prints and adds up without binary drift, and scaledText writes
 * that count back out with its decimals and optional thousands groups. formatValue picks its path
 * from the value's type and the format string: real dates, dates held as ISO text, yes/no words,
 * number pictures, then a plain fallback. formatNumber joins the two number steps and falls back
 * to Qt's fixed printing when no scaled value can be had.
 */
#include "platform/report/report_format.h"

#include "platform/report/report_template.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace report {

// Worked example, 1234.5 at 0 decimals. "%.14e" gives "1.23450000000000e+03", which makes mantissa
// 123450000000000, and shift = 3 - 14 + 0 = -11. div = 10^11 gives q = 1234, and the remainder
// doubled equals div, so q rounds to 1235.
std::optional<qint64> scaledDecimal(double v, int decimals) {
    // Only 0 to 9 decimals are accepted.
    if (!std::isfinite(v) || decimals < 0 || decimals > 9) return std::nullopt;
    if (v == 0) return 0;
    // The 15 significant digits of the value: the decimal a user typed, without binary noise.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    qint64 mantissa = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
    const int shift = (*p == 'e' ? std::atoi(p + 1) : 0) - 14 + decimals;
    qint64 q = 0;
    if (shift >= 0) {
        if (shift > 3) return std::nullopt;  // 15 digits times 10^4 may pass the 64-bit range
        q = mantissa;
        for (int k = 0; k < shift; ++k) q *= 10;
    } else if (shift >= -16) {
        // Dropping -shift digits with half-up rounding on the magnitude. For shift at or below
        // -16, the 15-digit mantissa is under half of div, so q stays 0; for shift under -16, q is
        // never set and stays 0 as well.
        qint64 div = 1;
        for (int k = 0; k < -shift; ++k) div *= 10;
        q = mantissa / div;
        if (2 * (mantissa % div) >= div) ++q;
    }
    // The sign is put back after rounding the magnitude, so halves round away from zero: -1234.5
    // gives -1235.
    return v < 0 ? -q : q;
}

// Worked example: scaled -123456, 2 decimals, grouped with ' '. The magnitude is 123456 and pow is
// 100, so the whole part "1234" becomes "1 234" and the fraction 56 gives "-1 234.56". The decimal
// mark is always '.'.
QString scaledText(qint64 scaled, int decimals, bool grouped, QChar group) {
    const bool negative = scaled < 0;
    // Subtracting in unsigned arithmetic also gives the magnitude of the most negative qint64.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(scaled) : static_cast<quint64>(scaled);
    quint64 pow = 1;
    for (int k = 0; k < decimals; ++k) pow *= 10;
    QString s = QString::number(magnitude / pow);
    if (grouped)
        for (qsizetype i = s.size() - 3; i > 0; i -= 3) s.insert(i, group);
    // The fraction is padded on the left: 5 at 2 decimals prints ".05".
    if (decimals > 0) s += QLatin1Char('.') + QString::number(magnitude % pow).rightJustified(decimals, QLatin1Char('0'));
    return negative && magnitude != 0 ? QLatin1Char('-') + s : s;
}

QString dayMonthYear(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString yearMonthDay(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString(); }

// Only the whole part counts, meaning the text before the first dot, or all of it when there is no
// dot. So "### ##0.00" groups and "0.00" does not.
bool pictureGrouped(const QString& picture) {
    const qsizetype dot = picture.indexOf(QLatin1Char('.'));
    return picture.left(dot < 0 ? picture.size() : dot).contains(QLatin1Char(' '));
}

namespace {

QString formatNumber(double v, const QString& picture, QChar group) {
    const int decimals = formatDecimals(picture);
    const bool grouped = pictureGrouped(picture);
    if (const auto scaled = scaledDecimal(v, decimals)) return scaledText(*scaled, decimals, grouped, group);
    return QString::number(v, 'f', decimals);  // too large for exact decimals: printed as it is
}

}  // namespace

// The checks run in a fixed order: null, then real dates, then text dates, yes/no words, number
// pictures, then plain printing by type.
QString formatValue(const QVariant& v, const QString& format, QChar group) {
    if (v.isNull() || !v.isValid()) return {};
    const int type = v.metaType().id();
    const bool ymd = format.compare(u"ymd", Qt::CaseInsensitive) == 0;
    QDate date;
    if (type == QMetaType::QDate) date = v.toDate();
    else if (type == QMetaType::QDateTime) date = v.toDateTime().date();
    // A QDate or QDateTime prints as a date under any format, including a yes/no or number
    // picture.
    if (date.isValid()) return ymd ? yearMonthDay(date) : dayMonthYear(date);
    if (ymd || format.compare(u"date", Qt::CaseInsensitive) == 0) {
        // A date kept as ISO text (a scratch table's text column, a computed field).
        const QString s = v.toString().trimmed();
        // Only the first ten characters are parsed, so a date-time text still reads as its day.
        // Text that does not parse prints trimmed, as it is.
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        return d.isValid() ? (ymd ? yearMonthDay(d) : dayMonthYear(d)) : s;
    }
    if (format.startsWith(u"yesno:", Qt::CaseInsensitive)) {
        // The first word after "yesno:" is printed for yes and the second for no. A missing word
        // prints empty.
        const QStringList words = format.mid(6).split(QLatin1Char('/'));
        // A non-boolean is yes when it converts to a non-zero number. Text that does not convert
        // counts as 0, so it is no.
        const bool yes = type == QMetaType::Bool ? v.toBool() : v.toDouble() != 0;
        return words.value(yes ? 0 : 1);
    }
    if (formatDecimals(format) >= 0) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // A value that is not a number prints its own text, whatever the picture.
        return ok ? formatNumber(d, format, group) : v.toString();
    }
    // With no picture, doubles print up to 15 significant digits, so 0.1 prints "0.1" rather than
    // its binary expansion.
    if (type == QMetaType::Double || type == QMetaType::Float) return QString::number(v.toDouble(), 'g', 15);
    if (type == QMetaType::Bool) return v.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    return v.toString();
}

}  // namespace report
