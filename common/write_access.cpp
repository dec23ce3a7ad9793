/*
 * Builds French messages that explain why a file cannot be written or copied, checking the file
 * and then its folder, with an empty string meaning no problem was found. openingErrorText tries
 * an access explanation first, then a damage text, and only then the engine's own error text.
 */
#include "common/write_access.h"

#include "common/replace_files.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFileInfo>

namespace common {

QString folderAccessProblem(const QString& folder, const QString& file)
{
    return QStringLiteral("Accès refusé au dossier ") + QDir::toNativeSeparators(folder) +
           QStringLiteral(" : le programme n'a pas le droit d'y écrire, ce que demande toute modification de ") +
           QFileInfo(file).fileName() + QStringLiteral(". Vérifiez les droits du dossier.");
}

QString writeAccessProblem(const QString& path)
{
    const QString file = os::resolve(path);
    // The file's own access problem, when there is one, wins over the folder's, and a file that
    // does not exist gets no folder check.
    if (QString problem = accessProblem(file, true); !problem.isEmpty()) return problem;
    if (!QFileInfo::exists(file)) return {};
    const QString folder = QFileInfo(file).absolutePath();
    return os::folderWriteAccess(folder) == os::Access::Denied ? folderAccessProblem(folder, file) : QString();
}

QString copyAccessProblem(const QString& from, const QString& to)
{
    const QString folder = QFileInfo(os::resolve(to)).absolutePath();
    // The destination folder is checked before the source file.
    if (os::folderWriteAccess(folder) == os::Access::Denied) return folderAccessProblem(folder, to);
    return accessProblem(os::resolve(from));
}

QString accessOfError(const db::Error& e, const QString& path)
{
    // Only the engine's access-denied error is explained here; any other error gives an empty
    // string, so openingErrorText goes on to the damage text.
    if (e.number() != db::err::AccessDenied) return {};
    if (QString problem = writeAccessProblem(path); !problem.isEmpty()) return problem;
    // Refused when the engine tried, allowed now: the folder is where the engine writes beside
    // the file, and the file itself was checked above.
    return folderAccessProblem(QFileInfo(os::resolve(path)).absolutePath(), path);
}

QString openingErrorText(const db::Error& e, const QString& path, DamageContext context)
{
    if (QString problem = accessOfError(e, path); !problem.isEmpty()) return problem;
    if (const std::optional<DamageKind> damage = damageOfError(e.number()))
        return damageText(*damage, path, context);
    return db::errorText(e);
}

}  // namespace common
