/*
 * Picks a date's school year: January to June count as the previous year.
 */
#include "common/base/school_year.h"

namespace common {

int16_t defaultSchoolYear(const QDate& today)
{
    // A date in June of year Y gives Y − 1, and a date in July of Y gives Y.
    return static_cast<int16_t>(today.month() <= 6 ? today.year() - 1 : today.year());
}

}  // namespace common
