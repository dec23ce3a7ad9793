#include "common/replace_files.h"

#include "common/hooks.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace common {

namespace {

int interruptAfter = -1;

constexpr int kPathFileAccess = 75;
constexpr int kFileNotFound = 53;

struct Interrupted {};

// Counts the file operations of the swap so that a test can stop the process between two.
class Steps {
public:
    void done() { ++count_; }
    void before() {
        if (interruptAfter >= 0 && count_ >= interruptAfter) throw Interrupted{};
    }

private:
    int count_ = 0;
};

ReplaceResult failure(int number, const QString& description) {
    return ReplaceResult{false, number, description};
}

bool writeJournal(const QString& journal, const std::vector<FileReplacement>& set) {
    QSaveFile file(journal);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const FileReplacement& r : set) file.write(r.target.toUtf8() + '\n');
    return file.commit();
}

QStringList readJournal(const QString& journal) {
    QFile file(journal);
    QStringList targets;
    if (!file.open(QIODevice::ReadOnly)) return targets;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) targets << QString::fromUtf8(line);
    return targets;
}

// Puts the original of `target` back when this set's swap reached it.
bool putBack(const QString& target) {
    const QString old = oldFileFor(target);
    if (!QFileInfo::exists(old)) return false;
    if (QFileInfo::exists(target)) os::removeFile(target);
    return os::renameFile(old, target);
}

void removeNewFiles(const std::vector<FileReplacement>& set) {
    for (const FileReplacement& r : set)
        if (QFileInfo::exists(newFileFor(r.target))) os::removeFile(newFileFor(r.target));
}

}  // namespace

QString newFileFor(const QString& target) { return target + QStringLiteral(".new"); }
QString oldFileFor(const QString& target) { return target + QStringLiteral(".old"); }
QString repairCopyFor(const QString& target) { return target + QStringLiteral(".rep"); }
QString journalFor(const QString& target) {
    return QFileInfo(target).absoluteDir().filePath(QStringLiteral("remplace.jnl"));
}

ReplaceResult replaceDatabaseFiles(const std::vector<FileReplacement>& set) {
    if (set.empty()) return ReplaceResult{true, 0, {}};
    // 1. Build and check every new file; nothing live is touched yet.
    for (const FileReplacement& r : set) {
        const QString fresh = newFileFor(r.target);
        if (!r.source.isEmpty()) {
            if (QFileInfo::exists(fresh)) os::removeFile(fresh);
            if (!QFileInfo::exists(r.source)) {
                removeNewFiles(set);
                return failure(kFileNotFound, QStringLiteral("Fichier introuvable : ") + r.source);
            }
            const bool made = r.moveSource ? os::renameFile(r.source, fresh) : os::copyFile(r.source, fresh);
            if (!made) {
                removeNewFiles(set);
                return failure(kPathFileAccess, QStringLiteral("Copie impossible de ") + r.source);
            }
        }
        QString problem;
        try {
            problem = QFileInfo::exists(fresh) ? checkDatabaseFile(fresh, r.requiredTables)
                                               : QStringLiteral("Fichier introuvable : ") + fresh;
        } catch (const db::Error& e) {
            removeNewFiles(set);
            return failure(e.number(), e.description());
        }
        if (!problem.isEmpty()) {
            removeNewFiles(set);
            // Named as the user knows it: the archive or repaired copy, not its ".new" on the way.
            const QString known = QFileInfo(r.source.isEmpty() ? r.target : r.source).fileName();
            return failure(kPathFileAccess, problem.replace(QFileInfo(fresh).fileName(), known));
        }
    }
    // 2. Earlier backups go first, so that during the swap every ".old" belongs to this set.
    for (const FileReplacement& r : set) {
        const QString old = oldFileFor(r.target);
        if (QFileInfo::exists(old) && !os::removeFile(old)) {
            removeNewFiles(set);
            return failure(kPathFileAccess, QStringLiteral("Suppression impossible de ") + old);
        }
    }
    // 3. Swap under the journal.
    const QString journal = journalFor(set.front().target);
    Steps steps;
    try {
        steps.before();
        if (!writeJournal(journal, set)) {
            removeNewFiles(set);
            return failure(kPathFileAccess, QStringLiteral("Écriture impossible de ") + journal);
        }
        steps.done();
        QString failed;
        for (const FileReplacement& r : set) {
            if (QFileInfo::exists(r.target)) {
                steps.before();
                if (!os::renameFile(r.target, oldFileFor(r.target))) {
                    failed = r.target;
                    break;
                }
                steps.done();
            }
            steps.before();
            if (!os::renameFile(newFileFor(r.target), r.target)) {
                failed = r.target;
                break;
            }
            steps.done();
        }
        if (!failed.isEmpty()) {
            for (const FileReplacement& r : set) putBack(r.target);
            removeNewFiles(set);
            os::removeFile(journal);
            return failure(kPathFileAccess, QStringLiteral("Remplacement impossible de ") + failed);
        }
        steps.before();
        os::removeFile(journal);
        steps.done();
    } catch (const Interrupted&) {
        return failure(kPathFileAccess, QStringLiteral("Remplacement interrompu"));
    }
    return ReplaceResult{true, 0, {}};
}

QStringList putBackOriginals(const std::vector<FileReplacement>& set) {
    QStringList restored;
    for (const FileReplacement& r : set) {
        const QString old = oldFileFor(r.target);
        if (!QFileInfo::exists(old)) continue;
        // The new file steps aside first, so that the original is never lost between two renames.
        const QString aside = newFileFor(r.target);
        if (QFileInfo::exists(aside)) os::removeFile(aside);
        if (QFileInfo::exists(r.target) && !os::renameFile(r.target, aside)) continue;
        if (os::renameFile(old, r.target)) {
            restored << r.target;
            os::removeFile(aside);
        } else {
            os::renameFile(aside, r.target);
        }
    }
    return restored;
}

bool reopenOrPutBack(const std::vector<FileReplacement>& set, const std::function<bool()>& tryReopen,
                     const QString& title) {
    if (tryReopen()) return true;
    const QStringList restored = putBackOriginals(set);
    QStringList names;
    for (const FileReplacement& r : set) names << QFileInfo(r.target).fileName();
    QStringList put;
    for (const QString& p : restored) put << QFileInfo(p).fileName();
    QString text = QStringLiteral("La base remplacée ne s'ouvre pas : ") + names.join(QStringLiteral(", ")) +
                   QLatin1Char('\n');
    text += put.isEmpty() ? QStringLiteral("Aucune base d'origine n'a pu être remise en place.")
                          : QStringLiteral("Base d'origine remise en place : ") + put.join(QStringLiteral(", "));
    ui::message(text, ui::Buttons::Ok, ui::Icon::Exclamation, title);
    return false;
}

QStringList recoverInterruptedReplacements(const QString& folder, const std::vector<OwnDatabase>& databases,
                                           const QString& title) {
    QStringList restored;
    QStringList leftAside;
    const QString journal = QDir(folder).filePath(QStringLiteral("remplace.jnl"));
    if (QFileInfo::exists(journal)) {
        for (const QString& target : readJournal(journal)) {
            if (putBack(target)) restored << target;
            if (QFileInfo::exists(newFileFor(target))) os::removeFile(newFileFor(target));
        }
        os::removeFile(journal);
    }
    for (const OwnDatabase& d : databases) {
        const QString target = os::resolve(os::join(folder, QStringLiteral("\\") + d.name));
        if (QFileInfo::exists(newFileFor(target))) os::removeFile(newFileFor(target));
        if (QFileInfo::exists(target)) continue;
        // The repaired copy is the later state of the data; the kept original comes next. A copy
        // is taken only when it is this database, never on its name alone.
        for (const QString& candidate : {os::resolve(repairCopyFor(target)), os::resolve(oldFileFor(target))}) {
            if (!QFileInfo::exists(candidate)) continue;
            const QString problem = checkDatabaseFile(candidate, d.requiredTables);
            if (problem.isEmpty() && os::renameFile(candidate, target)) {
                restored << target;
                break;
            }
            leftAside << QFileInfo(candidate).fileName() + QStringLiteral(" : ") +
                             (problem.isEmpty() ? QStringLiteral("renommage impossible") : problem);
        }
    }
    if (!restored.isEmpty()) {
        QStringList names;
        for (const QString& path : restored) names << QFileInfo(path).fileName();
        ui::message(QStringLiteral("Une opération interrompue a été annulée ; fichiers remis en place :\n") +
                        names.join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Information, title);
    }
    if (!leftAside.isEmpty())
        ui::message(QStringLiteral("Fichiers laissés de côté, non remis en place :\n") + leftAside.join(QLatin1Char('\n')) +
                        QStringLiteral("\nIls restent dans le dossier du programme."),
                    ui::Buttons::Ok, ui::Icon::Exclamation, title);
    return restored;
}

QStringList requiredTablesMain() {
    return {"lignes", "designat", "origine", "Affect", "sortie", "fournisseurs"};
}

QStringList requiredTablesYearly() {
    return requiredTablesMain() << "Permanent" << "desi_per";
}

QStringList requiredTablesLibrary() {
    return {"livre", "inscri", "abonne", "pret", "Auteurs", "Themes", "Editeurs", "Collections",
            "Langues", "cond_pret", "textes", "Tempon1", "Tempon2", "Sortie"};
}

QStringList missingTables(const QString& path, const QStringList& tables) {
    QStringList missing;
    if (!QFileInfo(path).isFile()) return missing;
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path, true);
        for (const QString& table : tables)
            if (!d.hasTable(table)) missing << table;
        d.close();
        ws.close();
    } catch (const db::Error&) {
        return {};
    }
    return missing;
}

namespace testing {
void setInterruptAfter(int operations) { interruptAfter = operations; }
}  // namespace testing

QString accessProblem(const QString& path, bool write)
{
    const QString name = QFileInfo(path).fileName();
    const auto said = [&](os::Access access, const QString& right) -> QString {
        switch (access) {
        case os::Access::Allowed:
        case os::Access::Missing: return {};
        case os::Access::Folder: return name + QStringLiteral(" est un dossier, pas un fichier.");
        case os::Access::Denied:
            return QStringLiteral("Accès refusé au fichier ") + name + QStringLiteral(" : le programme n'a pas le droit de ") +
                   right + QStringLiteral(". Vérifiez les droits du fichier.");
        case os::Access::Other: return QStringLiteral("Le fichier ") + name + QStringLiteral(" ne peut être ouvert.");
        }
        return {};
    };
    if (QString problem = said(os::fileAccess(path), QStringLiteral("le lire")); !problem.isEmpty())
        return problem;
    return write ? said(os::fileAccess(path, true), QStringLiteral("le modifier")) : QString();
}

QString checkDatabaseFile(const QString& path, const QStringList& tables)
{
    const QString name = QFileInfo(path).fileName();
    if (const QString problem = accessProblem(path); !problem.isEmpty())
        return problem;
    if (!db::checkDatabase(path))
        return QStringLiteral("Le fichier ") + name + QStringLiteral(" n'est pas une base de données valide.");
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path, true);
        QString missing;
        for (const QString& table : tables)
            if (!d.hasTable(table)) {
                missing = table;
                break;
            }
        d.close();
        ws.close();
        if (!missing.isEmpty())
            return QStringLiteral("Table ") + missing + QStringLiteral(" absente du fichier ") + name + QLatin1Char('.');
    } catch (const db::Error& e) {
        return QStringLiteral("Le fichier ") + name + QStringLiteral(" ne peut être ouvert : ") + e.description();
    }
    return {};
}

QString quickCheckProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || db::quickCheckDatabase(path)) return {};
    if (info.size() == 0) return QStringLiteral("Le fichier ") + info.fileName() + QStringLiteral(" est vide.");
    return QStringLiteral("Le fichier ") + info.fileName() +
           QStringLiteral(" est endommagé : une partie de son contenu ne peut plus être lue.");
}

}  // namespace common
