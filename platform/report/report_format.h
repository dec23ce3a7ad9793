// The printed form of values: dates, yes/no words and number pictures, with exact decimals.
// Internal to the engine.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace report {

// `v` times 10^decimals, rounded half away from zero on its shortest decimal form (15
// significant digits), so 0.29 gives 29 and 1.005 gives 101 at two decimals. Empty when `v`
// is not finite or does not fit.
std::optional<qint64> scaledDecimal(double v, int decimals);

// A scaled whole number printed with its decimals; `grouped` puts `group` between thousands.
QString scaledText(qint64 scaled, int decimals, bool grouped, QChar group);

QString dayMonthYear(const QDate& d);  // dd/MM/yyyy
QString yearMonthDay(const QDate& d);  // yyyy/MM/dd, the order of Arabic texts

// The printed text of a value under a format ("date", "ymd", "yesno:Oui/Non", a number
// picture such as "### ##0.00", or none). DATE values always print as dates.
QString formatValue(const QVariant& v, const QString& format, QChar group = QLatin1Char(' '));

// Whether a number picture groups its thousands (a blank in its whole part).
bool pictureGrouped(const QString& picture);

}  // namespace report
