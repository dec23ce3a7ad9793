/*
 * Builds the French sentences that tell the user about a permission problem on a database, its
 * folder or the one-copy lock, so that a refusal is never reported as damage. writeAccessProblem
 * checks the file first, through accessProblem, and then the right to make files in its folder.
 * accessOfError and openingErrorText pass an engine error through it before falling back to damage
 * or the engine's own text.
 */
#include "common/file_safety/write_access.h"

#include "common/file_safety/replace_files.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFileInfo>

namespace common {

namespace {

// A folder the program may not write, and what needs the right.
QString folderRefusal(const QString& folder, const QString& need)
{
    return QStringLiteral("Accès refusé au dossier ") + QDir::toNativeSeparators(folder) +
           QStringLiteral(" : le programme n'a pas le droit d'y écrire, ce que demande ") + need +
           QStringLiteral(". Vérifiez les droits du dossier.");
}

}  // namespace

QString folderAccessProblem(const QString& folder, const QString& file)
{
    // Only the file's name goes into the sentence, not its path, as the thing the refused right
    // blocks.
    return folderRefusal(folder, QStringLiteral("toute modification de ") + QFileInfo(file).fileName());
}

QString instanceLockProblem(const QString& lock)
{
    const QFileInfo info(lock);
    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString role = QStringLiteral("qui empêche d'ouvrir le programme deux fois");
    // A lock file that exists but may not be written is named as the file; a missing one points at
    // its folder instead, because the lock has to be made there.
    if (info.exists() && os::fileAccess(lock, true) == os::Access::Denied)
        return QStringLiteral("Accès refusé au fichier ") + path + QStringLiteral(", le verrou ") + role +
               QStringLiteral(" : le programme n'a pas le droit de le modifier. Vérifiez les droits du fichier.");
    if (!info.exists() && os::folderWriteAccess(info.absolutePath()) == os::Access::Denied)
        return folderRefusal(info.absolutePath(), QStringLiteral("le verrou ") + info.fileName() + u' ' + role);
    // Reached when neither refusal applies, for example a lock that exists and may be written: the
    // sentence then says only that the lock cannot be set, without a cause.
    return QStringLiteral("Le verrou ") + path + QStringLiteral(", ") + role + QStringLiteral(", ne peut être posé.");
}

QString writeAccessProblem(const QString& path)
{
    const QString file = os::resolve(path);
    // The file's own problem comes first. A missing file gives none there, and with nothing to
    // open nothing is checked here either.
    if (QString problem = accessProblem(file, true); !problem.isEmpty()) return problem;
    if (!QFileInfo::exists(file)) return {};
    const QString folder = QFileInfo(file).absolutePath();
    // Only Denied and ReadOnly are told; any other answer about the folder counts as no problem.
    switch (os::folderWriteAccess(folder)) {
    case os::Access::Denied: return folderAccessProblem(folder, file);
    case os::Access::ReadOnly: return readOnlyMediumProblem(file);
    default: return {};
    }
}

QString copyAccessProblem(const QString& from, const QString& to)
{
    const QString folder = QFileInfo(os::resolve(to)).absolutePath();
    // The destination folder is checked before the source, so a refused folder is told even when
    // the template cannot be read either.
    if (os::folderWriteAccess(folder) == os::Access::Denied) return folderAccessProblem(folder, to);
    if (os::folderWriteAccess(folder) == os::Access::ReadOnly) return readOnlyMediumProblem(os::resolve(to));
    return accessProblem(os::resolve(from));
}

QString accessOfError(const db::Error& e, const QString& path)
{
    // Only the system's refusal is handled here; any other error gives an empty result, so the
    // caller tells it some other way.
    if (e.number() != db::err::AccessDenied) return {};
    if (QString problem = writeAccessProblem(path); !problem.isEmpty()) return problem;
    // Refused when the engine tried, allowed now: the folder is where the engine writes beside
    // the file, and the file itself was checked above.
    return folderAccessProblem(QFileInfo(os::resolve(path)).absolutePath(), path);
}

QString openingErrorText(const db::Error& e, const QString& path, DamageContext context)
{
    // The order is permission, then damage, then the engine's text, so a refused write is never
    // told as damage.
    if (QString problem = accessOfError(e, path); !problem.isEmpty()) return problem;
    if (const std::optional<DamageKind> damage = damageOfError(e.number()))
        return damageText(*damage, path, context);
    return db::errorText(e);
}

}  // namespace common
