/*
 * Builds an error text: prefix, formatted number, line feed, description.
 */
#include "library/shell/shell_text.h"

#include "common/text_format.h"

namespace lib {

QString texteErreur(const QString& prefix, int number, const QString& description)
{
    return prefix + textfmt::str(number) + QLatin1Char('\n') + description;
}

}  // namespace lib
