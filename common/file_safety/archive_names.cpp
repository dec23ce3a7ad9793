/*
 * Converts between typed dates and dated archive names by fixed character positions, and
 * recognises the programs' database and archive names by case-insensitive patterns.
 */
#include "common/file_safety/archive_names.h"

#include <QRegularExpression>

namespace common {

QString datedArchiveName(const QString& dateText, const QString& suffix)
{
    return dateText.mid(6, 4) + dateText.mid(3, 2) + dateText.mid(0, 2) + suffix;
}

QString archiveNameDate(const QString& name)
{
    return name.mid(6, 2) + QLatin1Char('/') + name.mid(4, 2) + QLatin1Char('/') + name.mid(0, 4);
}

bool isOwnDatabaseName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^(invent\\.mdb|Redoreve\\.mdb|Perm\\d{4}\\.mdb)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

bool isDatedArchiveName(const QString& name, const QString& suffix)
{
    // The pattern is built on each call from the escaped suffix, so its dot matches only a dot:
    // eight digits, then the suffix, and nothing else.
    const QRegularExpression re(QStringLiteral("^\\d{8}") + QRegularExpression::escape(suffix) + QStringLiteral("$"),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

}  // namespace common
