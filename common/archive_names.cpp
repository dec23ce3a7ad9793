/*
 * Turns "dd/MM/yyyy" text into a "yyyyMMdd" name prefix and back, by fixed character positions.
 */
#include "common/archive_names.h"

namespace common {

QString datedArchiveName(const QString& dateText, const QString& suffix)
{
    return dateText.mid(6, 4) + dateText.mid(3, 2) + dateText.mid(0, 2) + suffix;
}

QString archiveNameDate(const QString& name)
{
    return name.mid(6, 2) + QLatin1Char('/') + name.mid(4, 2) + QLatin1Char('/') + name.mid(0, 4);
}

}  // namespace common
