// A day and a period as the user types them in date boxes, checked the one way every window of
// both programs checks them before it writes or queries (a command re-checks its boxes: a
// picture takes no focus, so a box's own check on leaving need not have run).
//
// A typed day is the box's trimmed text: ten characters dd/mm/yyyy that Controle_Date takes
// (one beep per broken rule). Controle_Date knows no century rule, so 29/02/1900 and 29/02/2100
// pass it though the calendar lacks them: as a value for a statement such a day stays ISO text
// (db::dateParam), and a caller that reckons with calendar days refuses it.
#pragma once

#include "common/texts/messages.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace common {

// The typed day as a value for a statement (a QDate, or ISO text for a day the calendar
// lacks); none when the text is no typed day.
std::optional<QVariant> typedDay(const QString& text);
// The typed day when the calendar has it; an invalid date otherwise.
QDate typedDate(const QString& text);
// A day a command prints or saves as typed, where it may be left blank: true for a blank text or
// a typed day; otherwise "Date incorrecte" is said and the answer is false.
bool dayOrBlank(const QString& text);

// The rules of a period of two typed days, as one window states them.
struct DateRange {
    QString field{};             // the field a register filters on ("date_entree")
    bool swapReversed = true;    // a reversed period is exchanged; else refused with `reversed`
    bool calendarDays = false;   // a day the calendar lacks is refused with `invalid`
    Notice incomplete{QStringLiteral("Saisie incomplète"), QStringLiteral("ATTENTION")};  // shorter than a day
    Notice invalid{QStringLiteral("Date incorrecte"), QStringLiteral("ATTENTION")};       // refused by the check
    Notice reversed{QStringLiteral("Non concordance de dates ? ? ?"), QStringLiteral("ATTENTION")};};

// The rules of a period of calendar days, never exchanged: a day short of ten characters is
// refused with `incomplete`, a text that is no day (refused by the check, or lacking from the
// calendar) with the date message, a reversed period with `reversed`.
DateRange calendarPeriod(const Notice& incomplete, const Notice& reversed = DateRange().reversed);

// The two days of a period, first not after last, as values for a statement; or the rule that
// refused them.
struct TypedPeriod {
    enum class Refusal { None, Incomplete, Invalid, Reversed };
    Refusal refusal = Refusal::None;
    QVariant first{}, last{};
    explicit operator bool() const { return refusal == Refusal::None; }
    // The days as dates (invalid for a day the calendar lacks).
    QDate firstDate() const;
    QDate lastDate() const;
};

// Checks two typed days in order (length, then the date check, then the calendar when asked,
// then the order) and shows the rule's notice at the first refusal. Under swapReversed the
// boxes' texts come back exchanged with the days.
TypedPeriod typedPeriod(QString& from, QString& to, const DateRange& rules);

}  // namespace common
