/*
 * Sets the process's short date format and decimal separator through platform/os, in that order,
 * and passes resolution changes on to it.
 */
#include "common/texts/locale.h"

#include "platform/os/os.h"
#include "platform/ui/message.h"

namespace common {

void Regle_Format_Date()
{
    if (!os::setShortDateFormat(QStringLiteral("dd/MM/yyyy"))) {
        ui::message(QStringLiteral("Failed"), ui::Buttons::Ok, ui::Icon::None);
        return;
    }
    Regle_Separateur_Decimal(QStringLiteral("."));
}

bool Regle_Separateur_Decimal(const QString& separator)
{
    // A separator already in force is not set again.
    if (os::decimalSeparator() == separator)
        return true;
    return os::setDecimalSeparator(separator);
}

bool Change_Resolution(int width, int height)
{
    return os::changeResolution(width, height);
}

}  // namespace common
