// The process-wide date and number formats the programs rely on (dd/MM/yyyy dates, a point
// as decimal separator) and the display resolution. The user's own system settings are never
// changed: the formats live in platform/os for the run.
#pragma once

#include <QString>

namespace common {

// Sets the short date format "dd/MM/yyyy", then the decimal separator "."; shows "Failed"
// when the date format is refused (the separator is then left as it is).
void Regle_Format_Date();
// True when the separator is in force (also when nothing had to change).
bool Regle_Separateur_Decimal(const QString& separator);
// Switches the display to width x height pixels. False when the display refuses the size (or
// cannot be changed here): it is then left as it was.
bool Change_Resolution(int width, int height);

}  // namespace common
