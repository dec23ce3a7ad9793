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

// One line per target ("<target>\t<kept original>\t", "sans original" closing the line of a
// target that had none), then the year step's line. A line holding only a target keeps its
// original as "<target>.old".
const QString kStepTag = QStringLiteral("P_Decalage");
const QString kNoOriginal = QStringLiteral("sans original");

bool writeJournal(const QString& journal, const std::vector<FileReplacement>& set, const YearStep* step)
{
    QSaveFile file(journal);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A target without an original is marked: undoing the set removes what took its place.
    for (const FileReplacement& r : set)
        file.write(QStringList{r.target, keptFileFor(r), QFileInfo::exists(r.target) ? QString() : kNoOriginal}
                       .join(QLatin1Char('\t'))
                       .toUtf8() +
                   '\n');
    if (step)
        file.write(QStringList{kStepTag, step->mainDatabase, QString::number(step->before), QString::number(step->after)}
                       .join(QLatin1Char('\t'))
                       .toUtf8() +
                   '\n');
    return file.commit();
}

struct Journal {
    struct Entry {
        QString target;
        QString kept;  // the original's place
        bool noOriginal = false;
    };
    std::vector<Entry> entries;
    bool stepped = false;
    QString mainDatabase;
    int before = 0;
    int after = 0;
};

Journal readJournal(const QString& journal) {
    QFile file(journal);
    Journal j;
    if (!file.open(QIODevice::ReadOnly)) return j;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() == 4 && fields[0] == kStepTag) {
            j.stepped = true;
            j.mainDatabase = fields[1];
            j.before = fields[2].toInt();
            j.after = fields[3].toInt();
        } else {
            j.entries.push_back({fields[0], fields.size() > 1 ? fields[1] : oldFileFor(fields[0]),
                                 fields.size() > 2 && fields[2] == kNoOriginal});
        }
    }
    return j;
}

// P_INI and P_Decalage of the main database at `path`; false when they cannot be read.
bool readYearCounter(const QString& path, int& initial, int& decalage) {
    if (!QFileInfo(path).isFile()) return false;
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path, true);
        bool read = false;
        {
            db::Recordset rs = d.openRecordset(QStringLiteral("select P_INI, P_Decalage from ParaPerm"),
                                               db::RecordsetType::Snapshot);
            if (!rs.eof()) {
                initial = rs.field(0).toInt();
                decalage = rs.field(1).toInt();
                read = true;
            }
        }
        d.close();
        ws.close();
        return read;
    } catch (const db::Error&) {
        return false;
    }
}

// Puts the original of `target`, kept at `kept`, back when this set's swap reached it.
bool putBack(const QString& target, const QString& kept) {
    if (!QFileInfo::exists(kept)) return false;
    if (QFileInfo::exists(target)) os::removeFile(target);
    return os::renameFile(kept, target);
}

void removeNewFiles(const std::vector<FileReplacement>& set) {
    for (const FileReplacement& r : set)
        if (QFileInfo::exists(newFileFor(r.target))) os::removeFile(newFileFor(r.target));
}

}  // namespace

QString newFileFor(const QString& target) { return target + QStringLiteral(".new"); }
QString oldFileFor(const QString& target) { return target + QStringLiteral(".old"); }
QString keptFileFor(const FileReplacement& r) { return r.keptAs.isEmpty() ? oldFileFor(r.target) : r.keptAs; }
QString repairCopyFor(const QString& target) { return target + QStringLiteral(".rep"); }
QString journalFor(const QString& target) {
    return QFileInfo(target).absoluteDir().filePath(QStringLiteral("remplace.jnl"));
}

ReplaceResult replaceDatabaseFiles(const std::vector<FileReplacement>& set, const YearStep* step) {
    if (set.empty()) return ReplaceResult{true, 0, {}};
    // 1. Build and check every new file; nothing live is touched yet.
    for (const FileReplacement& r : set) {
        if (r.takeAway) continue;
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
    // 2. Earlier backups go first, so that during the swap every ".old" belongs to this set (an
    // original kept under a name of its own takes a free one).
    for (const FileReplacement& r : set) {
        const QString old = oldFileFor(r.target);
        if (r.keptAs.isEmpty() && QFileInfo::exists(old) && !os::removeFile(old)) {
            removeNewFiles(set);
            return failure(kPathFileAccess, QStringLiteral("Suppression impossible de ") + old);
        }
    }
    // 3. Swap under the journal.
    const QString journal = journalFor(set.front().target);
    std::vector<bool> placed(set.size(), false);  // the new file took a place where none was kept
    // Every target as it was: its original back, or the new file that took an empty place gone.
    const auto undo = [&] {
        for (std::size_t i = 0; i < set.size(); ++i)
            if (!putBack(set[i].target, keptFileFor(set[i])) && placed[i]) os::removeFile(set[i].target);
        removeNewFiles(set);
        os::removeFile(journal);
    };
    Steps steps;
    try {
        steps.before();
        if (!writeJournal(journal, set, step)) {
            removeNewFiles(set);
            os::removeFile(journal);
            return failure(kPathFileAccess, QStringLiteral("Écriture impossible de ") + journal);
        }
        steps.done();
        QString failed;
        for (std::size_t i = 0; i < set.size() && failed.isEmpty(); ++i) {
            const FileReplacement& r = set[i];
            const bool original = QFileInfo::exists(r.target);
            if (original) {
                steps.before();
                if (!os::renameFile(r.target, keptFileFor(r))) {
                    failed = r.target;
                    break;
                }
                steps.done();
            }
            if (r.takeAway) continue;
            steps.before();
            if (!os::renameFile(newFileFor(r.target), r.target)) {
                failed = r.target;
                break;
            }
            placed[i] = !original;
            steps.done();
        }
        if (!failed.isEmpty()) {
            undo();
            return failure(kPathFileAccess, QStringLiteral("Remplacement impossible de ") + failed);
        }
        if (step) {
            steps.before();
            try {
                step->write();
            } catch (const db::Error& e) {
                undo();
                return failure(e.number(), e.description());
            }
            steps.done();
        }
        steps.before();
        os::removeFile(journal);
        steps.done();
    } catch (const Interrupted&) {
        ReplaceResult r = failure(kPathFileAccess, QStringLiteral("Remplacement interrompu"));
        r.interrupted = true;
        return r;
    }
    return ReplaceResult{true, 0, {}};
}

QStringList putBackOriginals(const std::vector<FileReplacement>& set) {
    QStringList restored;
    for (const FileReplacement& r : set) {
        const QString old = keptFileFor(r);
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
    QStringList told;  // put back and named in the general message
    QStringList leftAside;
    QString yearNote;  // what became of an interrupted closing or cancellation of a year
    const QString journal = QDir(folder).filePath(QStringLiteral("remplace.jnl"));
    if (QFileInfo::exists(journal)) {
        const Journal j = readJournal(journal);
        // A set that went with a year step is complete once the main database holds the step,
        // which comes after every rename; one whose step cannot be read yet waits for a later start.
        int initial = 0, decalage = 0;
        const bool counter = j.stepped && readYearCounter(j.mainDatabase, initial, decalage);
        const bool complete = counter && decalage == j.after;
        if (!j.stepped || counter) {
            QStringList back;
            if (!complete)
                for (const Journal::Entry& e : j.entries) {
                    if (putBack(e.target, e.kept))
                        back << e.target;
                    else if (e.noOriginal && QFileInfo::exists(e.target))
                        os::removeFile(e.target);
                }
            for (const Journal::Entry& e : j.entries)
                if (QFileInfo::exists(newFileFor(e.target))) os::removeFile(newFileFor(e.target));
            os::removeFile(journal);
            restored << back;
            if (!j.stepped) {
                told << back;
            } else {
                const int from = initial + j.before, to = initial + j.after;
                const bool closing = j.after > j.before;
                if (complete) {
                    yearNote = (closing ? QStringLiteral("La clôture de l'exercice ") + QString::number(from)
                                        : QStringLiteral("L'annulation de la clôture de l'exercice ") + QString::number(to)) +
                               QStringLiteral(", interrompue, a été menée à son terme : l'exercice ") +
                               QString::number(to) + QStringLiteral(" est en place.");
                    for (const Journal::Entry& e : j.entries)
                        if (!QFileInfo::exists(e.target) && QFileInfo::exists(e.kept))
                            yearNote += QStringLiteral("\nLa base ") + QFileInfo(e.target).fileName() +
                                        QStringLiteral(" est conservée sous le nom ARCHIVES\\") +
                                        QFileInfo(e.kept).fileName() + QLatin1Char('.');
                } else {
                    yearNote = (closing ? QStringLiteral("La clôture de l'exercice ") + QString::number(from)
                                        : QStringLiteral("L'annulation de la clôture de l'exercice ") + QString::number(to)) +
                               QStringLiteral(", interrompue, a été défaite : l'exercice ") + QString::number(from) +
                               QStringLiteral(" reste en place.");
                    QStringList names;
                    for (const QString& path : back) names << QFileInfo(path).fileName();
                    if (!names.isEmpty())
                        yearNote += QStringLiteral("\nFichiers remis en place :\n") + names.join(QLatin1Char('\n'));
                }
            }
        }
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
                told << target;
                break;
            }
            leftAside << QFileInfo(candidate).fileName() + QStringLiteral(" : ") +
                             (problem.isEmpty() ? QStringLiteral("renommage impossible") : problem);
        }
    }
    if (!yearNote.isEmpty()) ui::message(yearNote, ui::Buttons::Ok, ui::Icon::Information, title);
    if (!told.isEmpty()) {
        QStringList names;
        for (const QString& path : told) names << QFileInfo(path).fileName();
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

QString checkDatabaseFile(const QString& path, const QStringList& tables, CheckDepth depth)
{
    const QString name = QFileInfo(path).fileName();
    if (const QString problem = accessProblem(path); !problem.isEmpty())
        return problem;
    if (!(depth == CheckDepth::Quick ? db::quickCheckDatabase(path) : db::checkDatabase(path)))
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
