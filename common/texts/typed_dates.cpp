/*
 * Turns the texts of date boxes into values for statements and checks periods of two days. Every
 * function here goes through typedDay: first the ten-character length, then Controle_Date with its
 * beeps, then db::dateParam. typedPeriod adds a DateRange's rules on top of that and shows the
 * matching Notice at the first refusal.
 */
#include "common/texts/typed_dates.h"

#include "common/texts/entry.h"

#include <utility>

namespace common {

namespace {

// A day as it is compared: ISO text orders as the calendar does, whichever form the day takes.
QString iso(const QVariant& day)
{
    // ISO text orders as the calendar does, so a QDate and a day kept as text compare by the same
    // string order.
    return day.typeId() == QMetaType::QDate ? day.toDate().toString(Qt::ISODate) : day.toString();
}

QDate asDate(const QVariant& day) { return day.typeId() == QMetaType::QDate ? day.toDate() : QDate(); }

}  // namespace

std::optional<QVariant> typedDay(const QString& text)
{
    const QString t = text.trimmed();
    // A text that is not exactly ten trimmed characters never reaches Controle_Date, so it causes
    // no beep.
    if (t.size() != 10 || Controle_Date(t) != 0)
        return std::nullopt;
    try {
        return db::dateParam(t);
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

QDate typedDate(const QString& text)
{
    const std::optional<QVariant> day = typedDay(text);
    return day ? asDate(*day) : QDate();
}

bool dayOrBlank(const QString& text)
{
    if (text.trimmed().isEmpty() || typedDay(text))
        return true;
    DateRange().invalid.show();
    return false;
}

DateRange calendarPeriod(const Notice& incomplete, const Notice& reversed)
{
    return {.swapReversed = false, .calendarDays = true, .incomplete = incomplete, .reversed = reversed};
}

QDate TypedPeriod::firstDate() const { return asDate(first); }
QDate TypedPeriod::lastDate() const { return asDate(last); }

TypedPeriod typedPeriod(QString& from, QString& to, const DateRange& rules)
{
    using Refusal = TypedPeriod::Refusal;
    const auto refuse = [](const Notice& notice, Refusal why) {
        notice.show();
        return TypedPeriod{.refusal = why};
    };
    if (from.trimmed().size() < 10 || to.trimmed().size() < 10)
        return refuse(rules.incomplete, Refusal::Incomplete);
    // The second day is not checked once the first is refused: one refusal, its beeps only.
    const std::optional<QVariant> lo = typedDay(from);
    const std::optional<QVariant> hi = lo ? typedDay(to) : std::nullopt;
    if (!lo || !hi)
        return refuse(rules.invalid, Refusal::Invalid);
    TypedPeriod period{.first = *lo, .last = *hi};
    if (rules.calendarDays && (!period.firstDate().isValid() || !period.lastDate().isValid()))
        return refuse(rules.invalid, Refusal::Invalid);
    if (iso(period.last) < iso(period.first)) {
        if (!rules.swapReversed)
            return refuse(rules.reversed, Refusal::Reversed);
        // Both the boxes' texts and the values are exchanged, so the window shows the order that
        // is used.
        std::swap(from, to);
        std::swap(period.first, period.last);
    }
    return period;
}

}  // namespace common
