/*
 * Builds and recognises the names of the three temporaries: a copy's template for mkstemp, a
 * whole-file write's name from a random number in base 36, and a locked child's prefix followed by
 * kRandomLetters letters and digits.
 */
#include "platform/os/temporary_names.h"

#include <QRegularExpression>

namespace os {

namespace {

const QString kCopyPrefix = QStringLiteral(".copy-");
const QString kWritePrefix = QStringLiteral(".write-");

}  // namespace

QString copyTemporaryTemplate(const QString& folder) { return folder + QLatin1Char('/') + kCopyPrefix + QStringLiteral("XXXXXX"); }

bool isCopyTemporaryName(const QString& name) { return isLockedChildName(name, kCopyPrefix); }

QString writeTemporaryPath(const QString& folder, quint64 random)
{
    return folder + QLatin1Char('/') + kWritePrefix + QString::number(random, 36);
}

bool isWriteTemporaryName(const QString& name)
{
    // A quint64 written in base 36 has one to thirteen digits and QString::number writes them in
    // lower case, so every name writeTemporaryPath makes matches here.
    static const QRegularExpression re(QStringLiteral("^\\.write-[0-9a-z]{1,13}$"));
    return re.match(name).hasMatch();
}

bool isLockedChildName(const QString& name, const QString& prefix)
{
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z0-9]{%1}$").arg(kRandomLetters));
    return name.startsWith(prefix) && letters.match(name.mid(prefix.size())).hasMatch();
}

}  // namespace os
