// The school year both programs fall back on when none is stored or handed over.
#pragma once

#include <QDate>
#include <cstdint>

namespace common {

// The school year in force on a date: its year, less one from January to June.
int16_t defaultSchoolYear(const QDate& today = QDate::currentDate());

}  // namespace common
