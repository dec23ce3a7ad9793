/*
 * Decides whether a database file may be used. accessProblem asks os::fileAccess about reading,
 * and writing when asked, and turns each refusal into a sentence for the user. checkDatabaseFile
 * runs that step first, then has findDamage look the file over and words any damage through
 * damageText. An engine error during that look becomes a "cannot be opened" sentence.
 * quickCheckProblem is a lighter path with no access step and no table list. An empty string means
 * nothing stands in the way.
 */
#include "common/file_safety/database_checks.h"

#include "platform/db/db.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace common {

QStringList requiredTablesMain() {
    return {"lignes", "designat", "origine", "Affect", "sortie", "fournisseurs"};
}

// The main list with two names appended, eight in all, so a table added to the main list is
// required of the yearly files too.
QStringList requiredTablesYearly() {
    return requiredTablesMain() << "Permanent" << "desi_per";
}

QStringList requiredTablesLibrary() {
    return {"livre", "inscri", "abonne", "pret", "Auteurs", "Themes", "Editeurs", "Collections",
            "Langues", "cond_pret", "textes", "Tempon1", "Tempon2", "Sortie"};
}

QStringList missingTables(const QString& path, const QStringList& tables) {
    // Not a regular file (absent, or a folder): no table is reported missing, so this never speaks
    // for a file that isn't there.
    if (!QFileInfo(path).isFile()) return {};
    try {
        return tablesGone(path, tables);
    } catch (const db::Error&) {
        // A file that cannot be opened as a database reports nothing here either, as the header
        // promises.
        return {};
    }
}

QString readOnlyMediumProblem(const QString& path)
{
    // The file's rights are right: the disk it is on takes no writing at all.
    return QStringLiteral("Le support du dossier ") + QDir::toNativeSeparators(QFileInfo(path).absolutePath()) +
           QStringLiteral(" est en lecture seule : le programme ne peut y modifier ") + QFileInfo(path).fileName() +
           QStringLiteral(". Retirez sa protection en écriture, ou mettez le dossier sur un disque qui s'écrit.");
}

QString accessProblem(const QString& path, bool write)
{
    const QString name = QFileInfo(path).fileName();
    // Maps one access result to a sentence; `right` fills the verb only in the Denied sentence.
    // Missing gives empty, so absence is no access problem here.
    const auto said = [&](os::Access access, const QString& right) -> QString {
        switch (access) {
        case os::Access::Allowed:
        case os::Access::Missing: return {};
        case os::Access::Folder: return name + QStringLiteral(" est un dossier, pas un fichier.");
        case os::Access::Denied:
            return QStringLiteral("Accès refusé au fichier ") + name + QStringLiteral(" : le programme n'a pas le droit de ") +
                   right + QStringLiteral(". Vérifiez les droits du fichier.");
        case os::Access::ReadOnly: return readOnlyMediumProblem(path);
        case os::Access::Other: return QStringLiteral("Le fichier ") + name + QStringLiteral(" ne peut être ouvert.");
        }
        // Reached only by a value outside the listed enumerators.
        return {};
    };
    // Reading is checked first. A second fileAccess call, for writing, runs only when reading is
    // allowed and `write` is set, so a file that can be neither read nor written is told as "le
    // lire".
    if (QString problem = said(os::fileAccess(path), QStringLiteral("le lire")); !problem.isEmpty())
        return problem;
    return write ? said(os::fileAccess(path, true), QStringLiteral("le modifier")) : QString();
}

QString checkDatabaseFile(const QString& path, const QStringList& tables, DamageContext context, CheckDepth depth,
                          const QString& shownAs)
{
    // `write` keeps its false default: only the right to read is checked here.
    if (const QString problem = accessProblem(path); !problem.isEmpty())
        return problem;
    try {
        // Quick depth becomes findDamage's third argument; `shownAs` is passed on for the check's
        // progress.
        if (const std::optional<Damage> damage = findDamage(path, tables, depth == CheckDepth::Quick, shownAs))
            return damageText(damage->kind, path, context, damage->tables);
    } catch (const db::Error& e) {
        // The engine's own description of the failure is appended, e.g. "... ne peut être ouvert :
        // " followed by db::Error::description().
        return QStringLiteral("Le fichier ") + QFileInfo(path).fileName() + QStringLiteral(" ne peut être ouvert : ") +
               e.description();
    }
    return {};
}

QString quickCheckProblem(const QString& path)
{
    if (!QFileInfo(path).isFile()) return {};
    // No table list and the quick check only; damageText then gets its default context.
    const std::optional<Damage> damage = findDamage(path, {}, true);
    return damage ? damageText(damage->kind, path) : QString();
}

}  // namespace common
