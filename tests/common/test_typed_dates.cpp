// The typed day and the typed period every window checks before it writes or queries: the
// refusals in their order, the days the check takes and the calendar lacks, a reversed period.
#include "common/texts/typed_dates.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

namespace {

using common::DateRange;
using Refusal = common::TypedPeriod::Refusal;

TEST(TypedDay, TenCharactersTheDateCheckTakes)
{
    EXPECT_EQ(common::typedDay(QStringLiteral(" 29/02/2024 ")), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(common::typedDate(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
    for (const char* refused : {"", "1/1/2024", "29/02/2023", "05/10//202", "31/04/2024"})
        EXPECT_FALSE(common::typedDay(QString::fromLatin1(refused))) << refused;
    // Every fourth year is a leap year to the check: a day the calendar lacks stays ISO text
    // for a statement, and is no calendar day.
    EXPECT_EQ(common::typedDay(QStringLiteral("29/02/1900")), QVariant(QStringLiteral("1900-02-29")));
    EXPECT_FALSE(common::typedDate(QStringLiteral("29/02/1900")).isValid());
}

struct PeriodCase {
    const char* name;
    const char* from;
    const char* to;
    bool swap;
    bool calendar;
    Refusal refusal;
    const char* message;    // the notice shown, empty when none
    QVariant first, last;   // the days when taken
    const char* fromAfter;  // the first box afterwards
};

TEST(TypedPeriod, RulesInTheirOrder)
{
    const QDate may1(2024, 5, 1), may31(2024, 5, 31);
    const PeriodCase cases[] = {
        {"a period", "01/05/2024", "31/05/2024", false, true, Refusal::None, "", may1, may31, "01/05/2024"},
        {"one day", "01/05/2024", "01/05/2024", false, true, Refusal::None, "", may1, may1, "01/05/2024"},
        {"a day too short", "01/05/24", "31/05/2024", false, true, Refusal::Incomplete, "court", {}, {}, "01/05/24"},
        {"the last day blank", "01/05/2024", " ", false, true, Refusal::Incomplete, "court", {}, {}, "01/05/2024"},
        {"a day the check refuses", "31/04/2024", "31/05/2024", false, true, Refusal::Invalid, "faux", {}, {},
         "31/04/2024"},
        {"a day the calendar lacks, calendar days", "29/02/1900", "31/05/2024", false, true, Refusal::Invalid,
         "faux", {}, {}, "29/02/1900"},
        {"a day the calendar lacks, as typed", "29/02/1900", "31/05/2024", false, false, Refusal::None, "",
         QStringLiteral("1900-02-29"), may31, "29/02/1900"},
        {"reversed, refused", "31/05/2024", "01/05/2024", false, true, Refusal::Reversed, "ordre", {}, {},
         "31/05/2024"},
        {"reversed, exchanged", "31/05/2024", "01/05/2024", true, true, Refusal::None, "", may1, may31,
         "01/05/2024"},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui::MessageInterceptor messages;
        const DateRange rules{.swapReversed = c.swap,
                              .calendarDays = c.calendar,
                              .incomplete = {QStringLiteral("court")},
                              .invalid = {QStringLiteral("faux")},
                              .reversed = {QStringLiteral("ordre")}};
        QString from = QString::fromLatin1(c.from), to = QString::fromLatin1(c.to);
        const common::TypedPeriod p = common::typedPeriod(from, to, rules);
        EXPECT_EQ(p.refusal, c.refusal);
        EXPECT_EQ(bool(p), c.refusal == Refusal::None);
        EXPECT_EQ(messages.count(), *c.message ? 1 : 0);
        EXPECT_EQ(messages.last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.last, c.last);
        EXPECT_EQ(from, QString::fromLatin1(c.fromAfter));
    }
}

}  // namespace
