#include "common/replace_files.h"

#include "common/backup_copy.h"
#include "common/damage.h"
#include "common/hooks.h"
#include "common/journal.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "platform/ui/progress.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace common {

namespace {

int interruptAfter = -1;
std::function<void(int)> beforeStepHook;

constexpr int kPathFileAccess = 75;
constexpr int kFileNotFound = 53;

struct Interrupted {};

// Counts the file operations of the swap so that a test can stop the process between two.
class Steps {
public:
    void done() { ++count_; }
    void before() {
        if (beforeStepHook) beforeStepHook(count_);
        if (interruptAfter >= 0 && count_ >= interruptAfter) throw Interrupted{};
    }

private:
    int count_ = 0;
};

ReplaceResult failure(int number, const QString& description) {
    return ReplaceResult{false, number, description};
}

// ---- the journal's sets ----
//
// After the journal's two first lines (common/journal.h), each set of files replaced together:
//   ensemble <id> <operation> <phase>           the phase: being prepared, or being swapped
//   fichier <target> <kept> <original> <new>    one line per target: its name in the folder, the
//                                               name its original is kept under ("<target>.old",
//                                               "<target>_2.old", "ARCHIVES/<kept name>", "-"
//                                               while prepared or when there was none), the
//                                               identities of the original and of the new file
//   P_Decalage invent.mdb <before> <after>      the year step the set goes with, when it does
const QString kSetTag = QStringLiteral("ensemble");
const QString kFileTag = QStringLiteral("fichier");
const QString kStepTag = QStringLiteral("P_Decalage");
const QString kPreparing = QStringLiteral("préparation");
const QString kSwapping = QStringLiteral("échange");
const QString kJournalName = QStringLiteral("remplace.jnl");
const QString kMainName = QStringLiteral("invent.mdb");
const QString kArchivesPrefix = QStringLiteral("ARCHIVES/");

const QStringList& operationNames() {
    static const QStringList names{QStringLiteral("remplacement"), QStringLiteral("importation"),
                                   QStringLiteral("réparation"), QStringLiteral("restauration")};
    return names;
}

struct JournalEntry {
    QString target;  // a file name of the folder
    QString kept = kNoFile;
    QString original = kNoFile;
    QString fresh = kNoFile;
};

struct JournalSet {
    QString id;
    Operation operation = Operation::Other;
    bool swapping = false;
    std::vector<JournalEntry> entries;
    bool stepped = false;
    int before = 0;
    int after = 0;
};

QList<QStringList> linesOf(const std::vector<JournalSet>& sets) {
    QList<QStringList> lines;
    for (const JournalSet& s : sets) {
        lines << QStringList{kSetTag, s.id, operationNames().value(int(s.operation)), s.swapping ? kSwapping : kPreparing};
        for (const JournalEntry& e : s.entries) lines << QStringList{kFileTag, e.target, e.kept, e.original, e.fresh};
        if (s.stepped)
            lines << QStringList{kStepTag, kMainName, QString::number(s.before), QString::number(s.after)};
    }
    return lines;
}

// A path of the folder from a name the journal holds ("ARCHIVES/<name>" included), found
// without regard to case as the programs find their files.
QString inFolder(const QString& folder, const QString& relative) {
    return os::join(folder, QStringLiteral("\\") + relative);
}

bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

// "<target>.old" and "<target>_<n>.old": the names an original is kept under in the folder.
bool isKeptOldName(const QString& name, const QString& target) {
    static const QRegularExpression numbered(QStringLiteral("^_(\\d{1,6})\\.old$"), QRegularExpression::CaseInsensitiveOption);
    if (!name.startsWith(target, Qt::CaseInsensitive)) return false;
    const QString rest = name.mid(target.size());
    return rest.compare(QLatin1String(".old"), Qt::CaseInsensitive) == 0 || numbered.match(rest).hasMatch();
}

bool isIdentity(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d{1,20}:\\d{1,20}:\\d{1,20}:-?\\d{1,20}$"));
    return text == kNoFile || re.match(text).hasMatch();
}

QString shorten(const QStringList& fields) {
    QString text = fields.join(QLatin1Char(' '));
    if (text.size() > 80) text = text.left(77) + QStringLiteral("...");
    return text;
}

// The sets of a journal read for `folder`, each line checked against what the replacement
// makes; false with `why` (a clause about the journal) at the first line that fails.
bool parseSets(const QList<QStringList>& lines, const QString& folder, std::vector<JournalSet>& sets, QString& why) {
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Za-z-]{1,64}$"));
    const auto fails = [&](int index, const QString& what) {
        why = QStringLiteral("a une ligne ") + QString::number(index + 3) + QStringLiteral(" qui ") + what + QStringLiteral(" (« ") +
              shorten(lines[index]) + QStringLiteral(" »)");
        return false;
    };
    const auto throughLink = [&](const QString& relative) { return isLink(inFolder(folder, relative)); };
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList& f = lines[i];
        if (f.value(0) == kSetTag) {
            if (f.size() != 4 || !idPattern.match(f[1]).hasMatch() || !operationNames().contains(f[2]) ||
                (f[3] != kPreparing && f[3] != kSwapping))
                return fails(i, QStringLiteral("n'est pas une ligne de journal"));
            if (!sets.empty() && sets.back().entries.empty()) return fails(i - 1, QStringLiteral("n'a aucun fichier"));
            JournalSet s;
            s.id = f[1];
            s.operation = Operation(operationNames().indexOf(f[2]));
            s.swapping = f[3] == kSwapping;
            sets.push_back(s);
        } else if (f.value(0) == kFileTag) {
            if (sets.empty() || f.size() != 5) return fails(i, QStringLiteral("n'est pas une ligne de journal"));
            JournalEntry e{f[1], f[2], f[3], f[4]};
            if (!isPlainName(e.target) || !isOwnDatabaseName(e.target))
                return fails(i, QStringLiteral("nomme un fichier qui n'est pas une base de ce dossier"));
            const bool inArchives = e.kept.startsWith(kArchivesPrefix, Qt::CaseInsensitive);
            const QString keptName = inArchives ? e.kept.mid(kArchivesPrefix.size()) : e.kept;
            const bool keptValid = e.kept == kNoFile ||
                                   (isPlainName(keptName) &&
                                    (inArchives ? isKeptCopyOf(keptName, e.target) : isKeptOldName(keptName, e.target)));
            if (!keptValid || !isIdentity(e.original) || !isIdentity(e.fresh) ||
                (e.original != kNoFile && e.kept == kNoFile))
                return fails(i, QStringLiteral("nomme un fichier que le remplacement ne fait pas"));
            if (throughLink(e.target) || throughLink(e.target + QStringLiteral(".new")) ||
                (e.kept != kNoFile && throughLink(e.kept)) || (inArchives && throughLink(QStringLiteral("ARCHIVES"))))
                return fails(i, QStringLiteral("passe par un lien symbolique"));
            sets.back().entries.push_back(e);
        } else if (f.value(0) == kStepTag) {
            bool beforeOk = false, afterOk = false;
            const int before = f.value(2).toInt(&beforeOk), after = f.value(3).toInt(&afterOk);
            if (sets.empty() || sets.back().stepped || f.size() != 4 || f[1].compare(kMainName, Qt::CaseInsensitive) != 0 ||
                !beforeOk || !afterOk || before < 0 || after < 0 || before > 9999 || after > 9999 ||
                std::abs(after - before) != 1 || throughLink(kMainName))
                return fails(i, QStringLiteral("n'est pas un pas d'exercice de ce dossier"));
            sets.back().stepped = true;
            sets.back().before = before;
            sets.back().after = after;
        } else {
            return fails(i, QStringLiteral("n'est pas une ligne de journal"));
        }
    }
    if (!sets.empty() && sets.back().entries.empty()) return fails(int(lines.size()) - 1, QStringLiteral("n'a aucun fichier"));
    return true;
}

// P_INI and P_Decalage of the main database at `path`; false when they cannot be read.
bool readYearCounter(const QString& path, int& initial, int& decalage) {
    if (!QFileInfo(path).isFile() || isLink(path)) return false;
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
    for (const FileReplacement& r : set) removeBuiltFile(newFileFor(r.target));
}

bool exists(const QString& path) { return QFileInfo::exists(path) || isLink(path); }

// A database with SQLite's files of an unfinished write beside it: what they belong to cannot be
// told, so it is never swapped for another file.
bool hasSideFiles(const QString& path) {
    for (const char* side : {"-journal", "-wal"})
        if (exists(path + QLatin1String(side))) return true;
    return false;
}

// How a kept name is shown: "ARCHIVES\<name>" or the name in the program folder.
QString shownKept(const QString& relative) {
    return relative.startsWith(kArchivesPrefix, Qt::CaseInsensitive)
               ? QStringLiteral("ARCHIVES\\") + relative.mid(kArchivesPrefix.size())
               : relative;
}

// The kept name of `path` as the journal holds it, relative to `folder`.
QString relativeKept(const QString& folder, const QString& path) {
    const QString dir = QFileInfo(path).absolutePath();
    const QString name = QFileInfo(path).fileName();
    if (dir == QFileInfo(folder).absoluteFilePath()) return name;
    if (QFileInfo(dir).fileName().compare(QLatin1String("ARCHIVES"), Qt::CaseInsensitive) == 0 &&
        QFileInfo(dir).absolutePath() == QFileInfo(folder).absoluteFilePath())
        return kArchivesPrefix + name;
    return path;  // not a name the start-up acts on: it sets the journal aside
}

QString newSetId() {
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
           QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The user's words for what a set does, for the sentence that says it stopped.
QString describeSet(const JournalSet& s, int initial, bool counter) {
    QStringList names;
    for (const JournalEntry& e : s.entries) names << e.target;
    if (s.stepped) {
        // A closing is of the year it starts from; a cancellation undoes the closing of the year it goes back to.
        const QString year = counter ? QLatin1Char(' ') + QString::number(initial + std::min(s.before, s.after)) : QString();
        return s.after > s.before ? QStringLiteral("clôture de l'exercice") + year
                                  : QStringLiteral("annulation de la clôture de l'exercice") + year;
    }
    switch (s.operation) {
    case Operation::Import: return QStringLiteral("importation d'une archive (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    case Operation::Repair: return QStringLiteral("réparation de ") + names.join(QStringLiteral(", "));
    case Operation::Restore: return QStringLiteral("remise en place d'une sauvegarde de ") + names.join(QStringLiteral(", "));
    case Operation::Other: break;
    }
    return QStringLiteral("remplacement de ") + names.join(QStringLiteral(", "));
}

// The journal of `folder`, read and checked; a journal that fails is set aside and its
// sentence added to `notes`. Empty when there is none to act on.
std::vector<JournalSet> readSets(const QString& folder, QStringList& notes) {
    const QString journal = QDir(folder).filePath(kJournalName);
    const JournalRead read = readJournal(journal, folder);
    std::vector<JournalSet> sets;
    QString why = read.why;
    if (read.state == JournalRead::State::Absent) return sets;
    if (read.state == JournalRead::State::Read && parseSets(read.lines, folder, sets, why)) return sets;
    notes << refusedJournalText(kJournalName, why, setJournalAside(journal));
    return {};
}

}  // namespace

QString newFileFor(const QString& target) { return target + QStringLiteral(".new"); }
QString oldFileFor(const QString& target) { return target + QStringLiteral(".old"); }
QString freeOldFileFor(const QString& target) {
    const QFileInfo info(target);
    const QString old = oldFileFor(target);
    if (!exists(os::resolve(old))) return old;
    const QString folder = info.absolutePath();
    QString candidate;
    for (int n = 2;; ++n) {
        candidate = QDir(folder).filePath(info.fileName() + QLatin1Char('_') + QString::number(n) + QStringLiteral(".old"));
        if (!exists(os::resolve(candidate))) return candidate;
    }
}
QString keptFileFor(const FileReplacement& r) { return r.keptAs.isEmpty() ? oldFileFor(r.target) : r.keptAs; }
QString repairCopyFor(const QString& target) { return target + QStringLiteral(".rep"); }
QString journalFor(const QString& target) {
    return QFileInfo(target).absoluteDir().filePath(kJournalName);
}

void removeBuiltFile(const QString& path) {
    for (const char* side : {"", "-journal", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(side);
        if (exists(file)) os::removeFile(file);
    }
}

bool isOwnDatabaseName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^(invent\\.mdb|Redoreve\\.mdb|Perm\\d{4}\\.mdb)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

CopyFailure copyFailure(const QString& from, const QString& to, os::CopyError why, const QString& place) {
    const QString name = QFileInfo(from).fileName();
    const QString folder = QDir::toNativeSeparators(place.isEmpty() ? QFileInfo(to).absolutePath() : place);
    switch (why) {
    case os::CopyError::NoSpace:
        return {db::err::DiskFull, QStringLiteral("Espace disque insuffisant : le disque de ") + folder +
                                       QStringLiteral(" est plein, ") + name +
                                       QStringLiteral(" n'a pas pu y être copié.\nLibérez de la place sur ce disque "
                                                      "(ou choisissez-en un autre), puis recommencez.")};
    case os::CopyError::Denied:
        return {kPathFileAccess, QStringLiteral("Copie impossible de ") + name + QStringLiteral(" : le programme n'a pas le droit "
                                                                                             "d'écrire dans ") + folder +
                                     QLatin1Char('.')};
    case os::CopyError::SourceMissing: return {kFileNotFound, QStringLiteral("Fichier introuvable : ") + from};
    case os::CopyError::None:
    case os::CopyError::Other: break;
    }
    return {kPathFileAccess, QStringLiteral("Copie impossible de ") + from};
}

bool copyWithReason(const QString& from, const QString& to, CopyFailure& failure, const QString& place) {
    ui::Progress progress(QStringLiteral("Copie de ") + QFileInfo(from).fileName());
    os::CopyError why = os::CopyError::None;
    if (os::copyFile(from, to, &why, progress.callback())) return true;
    failure = copyFailure(from, to, why, place);
    return false;
}

ReplaceResult replaceDatabaseFiles(const std::vector<FileReplacement>& input, const YearStep* step, Operation operation) {
    std::vector<FileReplacement> set = input;
    const auto result = [&](ReplaceResult r) {
        r.set = set;
        return r;
    };
    if (set.empty()) return result(ReplaceResult{true, 0, {}});
    const QString folder = QFileInfo(set.front().target).absolutePath();
    const QString journal = journalFor(set.front().target);
    FolderWork work(folder);
    if (work.busy())
        return result(failure(kPathFileAccess, QStringLiteral("Une autre opération sur les bases de ce dossier est en cours "
                                                              "(dans El Tarvel ou El Sorvane) : recommencez quand elle sera terminée.")));

    // The sets that wait in the journal (their start could not settle them): a target this set
    // replaces is the user's choice now, and no longer theirs.
    QStringList notes;
    std::vector<JournalSet> waiting = readSets(folder, notes);
    for (const QString& note : notes) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, QString());
    if (!notes.isEmpty() && exists(journal))  // a journal not ours that could not be moved is never written over
        return result(failure(kPathFileAccess, QStringLiteral("Écriture impossible de ") + journal));
    for (JournalSet& s : waiting)
        s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(),
                                       [&](const JournalEntry& e) {
                                           return std::any_of(set.begin(), set.end(), [&](const FileReplacement& r) {
                                               return QFileInfo(r.target).fileName().compare(e.target, Qt::CaseInsensitive) == 0;
                                           });
                                       }),
                        s.entries.end());
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [](const JournalSet& s) { return s.entries.empty(); }),
                  waiting.end());

    JournalSet own;
    own.id = newSetId();
    own.operation = operation;
    for (const FileReplacement& r : set) own.entries.push_back({QFileInfo(r.target).fileName()});
    if (step) {
        own.stepped = true;
        own.before = step->before;
        own.after = step->after;
    }
    const auto journalled = [&](bool withOwn) {
        std::vector<JournalSet> sets = waiting;
        if (withOwn) sets.push_back(own);
        return writeJournal(journal, folder, linesOf(sets));
    };
    const auto abandon = [&](const ReplaceResult& r) {
        removeNewFiles(set);
        journalled(false);
        return result(r);
    };
    // 0. The set is journalled as being prepared: a stop from here on is found and told.
    if (!journalled(true)) {
        journalled(false);
        return result(failure(kPathFileAccess, QStringLiteral("Écriture impossible de ") + journal));
    }

    // 1. Build and check every new file; nothing live is touched yet.
    for (const FileReplacement& r : set) {
        if (r.takeAway) continue;
        const QString fresh = newFileFor(r.target);
        if (!r.source.isEmpty()) {
            removeBuiltFile(fresh);
            if (!QFileInfo::exists(r.source))
                return abandon(failure(kFileNotFound, QStringLiteral("Fichier introuvable : ") + r.source));
            CopyFailure copy;
            if (r.moveSource ? !os::renameFile(r.source, fresh) : !copyWithReason(r.source, fresh, copy)) {
                if (r.moveSource) copy = {kPathFileAccess, QStringLiteral("Copie impossible de ") + r.source};
                return abandon(failure(copy.number, copy.description));
            }
        }
        QString problem;
        try {
            if (r.prepare) r.prepare(fresh);
            // Its progress shows the file it is built for.
            problem = QFileInfo::exists(fresh) ? checkDatabaseFile(fresh, r.requiredTables, DamageContext::Copy,
                                                                   CheckDepth::Integrity, QFileInfo(r.target).fileName())
                                               : QStringLiteral("Fichier introuvable : ") + fresh;
        } catch (const db::Error& e) {
            return abandon(failure(e.number(), e.description()));
        }
        if (!problem.isEmpty()) {
            // Named as the user knows it: the archive or repaired copy, not its ".new" on the way.
            const QString known = QFileInfo(r.source.isEmpty() ? r.target : r.source).fileName();
            return abandon(failure(kPathFileAccess, problem.replace(QFileInfo(fresh).fileName(), known)));
        }
    }
    // 2. Each original is kept under a name no other file has: a kept file is never overwritten.
    for (std::size_t i = 0; i < set.size(); ++i) {
        FileReplacement& r = set[i];
        r.hadOriginal = exists(r.target);
        if (r.hadOriginal && r.keptAs.isEmpty()) r.keptAs = freeOldFileFor(r.target);
        JournalEntry& e = own.entries[i];
        e.kept = r.hadOriginal ? relativeKept(folder, keptFileFor(r)) : kNoFile;
        e.original = r.hadOriginal ? fileIdentity(r.target) : kNoFile;
        e.fresh = r.takeAway ? kNoFile : fileIdentity(newFileFor(r.target));
    }

    // 3. Swap under the journal.
    std::vector<bool> placed(set.size(), false);  // the new file took a place where none was kept
    // Every target as it was: its original back, or the new file that took an empty place gone.
    const auto undo = [&] {
        for (std::size_t i = 0; i < set.size(); ++i) {
            const bool back = set[i].hadOriginal && putBack(set[i].target, keptFileFor(set[i]));
            if (!back && placed[i]) os::removeFile(set[i].target);
        }
        removeNewFiles(set);
        journalled(false);
    };
    Steps steps;
    try {
        steps.before();
        own.swapping = true;
        if (!journalled(true)) {
            removeNewFiles(set);
            journalled(false);
            return result(failure(kPathFileAccess, QStringLiteral("Écriture impossible de ") + journal));
        }
        steps.done();
        QString failed;
        for (std::size_t i = 0; i < set.size() && failed.isEmpty(); ++i) {
            const FileReplacement& r = set[i];
            if (r.hadOriginal) {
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
            placed[i] = !r.hadOriginal;
            steps.done();
        }
        if (!failed.isEmpty()) {
            undo();
            return result(failure(kPathFileAccess, QStringLiteral("Remplacement impossible de ") + failed));
        }
        if (step) {
            steps.before();
            try {
                step->write();
            } catch (const db::Error& e) {
                undo();
                return result(failure(e.number(), e.description()));
            }
            steps.done();
        }
        steps.before();
        journalled(false);
        steps.done();
    } catch (const Interrupted&) {
        ReplaceResult r = failure(kPathFileAccess, QStringLiteral("Remplacement interrompu"));
        r.interrupted = true;
        return result(r);
    }
    return result(ReplaceResult{true, 0, {}});
}

QStringList putBackOriginals(const std::vector<FileReplacement>& set) {
    QStringList restored;
    for (const FileReplacement& r : set) {
        if (!r.hadOriginal) continue;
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

void settleJournalFor(const QString& target) {
    const QString folder = QFileInfo(target).absolutePath();
    FolderWork work(folder);
    if (work.busy()) return;  // the work under way settles its own set
    QStringList notes;
    std::vector<JournalSet> sets = readSets(folder, notes);
    for (const QString& note : notes) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, QString());
    if (sets.empty()) return;
    const QString name = QFileInfo(target).fileName();
    bool changed = false;
    for (JournalSet& s : sets) {
        const auto end = std::remove_if(s.entries.begin(), s.entries.end(), [&](const JournalEntry& e) {
            return e.target.compare(name, Qt::CaseInsensitive) == 0;
        });
        changed = changed || end != s.entries.end();
        s.entries.erase(end, s.entries.end());
    }
    if (!changed) return;
    sets.erase(std::remove_if(sets.begin(), sets.end(), [](const JournalSet& s) { return s.entries.empty(); }), sets.end());
    writeJournal(QDir(folder).filePath(kJournalName), folder, linesOf(sets));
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

namespace {

enum class Undone { PutBack, Removed, Intact, Changed, Failed };

// One line of a set stopped in its swap, undone only on the very files the journal names:
// the original back when it is the file the set kept, over the file the set put in place when
// that one is unchanged since. `note` says why anything stays as it is.
Undone undoEntry(const QString& folder, const JournalEntry& e, QString& note) {
    const QString target = inFolder(folder, e.target);
    const bool hadOriginal = e.original != kNoFile;
    const QString kept = hadOriginal ? inFolder(folder, e.kept) : QString();
    const bool targetIsNew = e.fresh != kNoFile && fileIdentity(target) == e.fresh && !hasSideFiles(target);
    if (hadOriginal) {
        if (exists(kept) && fileIdentity(kept) == e.original) {
            if (exists(target) && !targetIsNew) {
                note = e.target + QStringLiteral(" a changé depuis l'opération interrompue : il reste tel quel, et l'original "
                                                 "est conservé sous le nom ") + shownKept(e.kept) + QLatin1Char('.');
                return Undone::Changed;
            }
            if (exists(target)) os::removeFile(target);
            return os::renameFile(kept, target) ? Undone::PutBack : Undone::Failed;
        }
        if (fileIdentity(target) == e.original) return Undone::Intact;
        note = e.target + QStringLiteral(" reste tel quel : l'original que l'opération interrompue avait mis de côté sous le "
                                         "nom ") + shownKept(e.kept) + QStringLiteral(" n'y est plus tel qu'elle l'a laissé.");
        return Undone::Changed;
    }
    if (targetIsNew) return os::removeFile(target) ? Undone::Removed : Undone::Failed;
    if (exists(target)) {
        note = e.target + QStringLiteral(" a changé depuis l'opération interrompue : il reste tel quel.");
        return Undone::Changed;
    }
    return Undone::Intact;
}

// Kept originals of a database of the folder, newest first: "<name>.old", "<name>_<n>.old".
QStringList keptOriginals(const QString& folder, const QString& name) {
    QList<QFileInfo> found;
    for (const QString& file : os::listFiles(folder, name + QStringLiteral("*.old")))
        if (isKeptOldName(file, name) && !isLink(QDir(folder).filePath(file))) found << QFileInfo(QDir(folder).filePath(file));
    std::stable_sort(found.begin(), found.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QStringList paths;
    for (const QFileInfo& f : found) paths << f.filePath();
    return paths;
}

}  // namespace

QStringList recoverInterruptedReplacements(const QString& folder, const std::vector<OwnDatabase>& databases,
                                           const QString& title) {
    QStringList restored;
    QStringList told;  // put back and named in the general message
    QStringList leftAside;
    QStringList refusals;  // journals set aside
    QStringList stopped;   // works stopped before they changed anything
    QStringList kept;      // files that stay as they are, both kept
    QString yearNote;      // what became of an interrupted closing or cancellation of a year
    std::optional<FolderWork> work(std::in_place, folder);
    // A work of this folder is under way in another program: what it left is its own to settle.
    if (work->busy()) return restored;
    const QString journal = QDir(folder).filePath(kJournalName);
    std::vector<JournalSet> waiting;
    for (const JournalSet& s : readSets(folder, refusals)) {
        // A set that goes with a year step is complete once the main database holds the step,
        // which comes after every rename; one whose step cannot be read yet waits for a later start.
        int initial = 0, decalage = 0;
        const bool counter = s.stepped && readYearCounter(inFolder(folder, kMainName), initial, decalage);
        if (!s.swapping) {
            for (const JournalEntry& e : s.entries) removeBuiltFile(newFileFor(inFolder(folder, e.target)));
            stopped << describeSet(s, initial, counter);
            continue;
        }
        if (s.stepped && !counter) {
            waiting.push_back(s);
            continue;
        }
        const bool complete = counter && decalage == s.after;
        QStringList back;
        QStringList stays;
        if (!complete)
            for (const JournalEntry& e : s.entries) {
                QString note;
                switch (undoEntry(folder, e, note)) {
                case Undone::PutBack: back << inFolder(folder, e.target); break;
                case Undone::Changed: stays << note; break;
                case Undone::Failed:
                    leftAside << e.target + QStringLiteral(" : renommage impossible");
                    break;
                case Undone::Removed:
                case Undone::Intact: break;
                }
            }
        for (const JournalEntry& e : s.entries) removeBuiltFile(newFileFor(inFolder(folder, e.target)));
        restored << back;
        kept << stays;
        if (!s.stepped) {
            told << back;
            continue;
        }
        const int from = initial + s.before, to = initial + s.after;
        const bool closing = s.after > s.before;
        const QString what = closing ? QStringLiteral("La clôture de l'exercice ") + QString::number(from)
                                     : QStringLiteral("L'annulation de la clôture de l'exercice ") + QString::number(to);
        if (complete) {
            yearNote = what + QStringLiteral(", interrompue, a été menée à son terme : l'exercice ") + QString::number(to) +
                       QStringLiteral(" est en place.");
            for (const JournalEntry& e : s.entries)
                if (e.kept != kNoFile && !exists(inFolder(folder, e.target)) && exists(inFolder(folder, e.kept)))
                    yearNote += QStringLiteral("\nLa base ") + e.target + QStringLiteral(" est conservée sous le nom ") +
                                shownKept(e.kept) + QLatin1Char('.');
        } else {
            yearNote = what + QStringLiteral(", interrompue, a été défaite : l'exercice ") + QString::number(from) +
                       QStringLiteral(" reste en place.");
            QStringList names;
            for (const QString& path : back) names << QFileInfo(path).fileName();
            if (!names.isEmpty())
                yearNote += QStringLiteral("\nFichiers remis en place :\n") + names.join(QLatin1Char('\n'));
        }
    }
    // A journal set aside stays as it is; one read keeps only the sets that wait.
    if (refusals.isEmpty() && exists(journal)) writeJournal(journal, folder, linesOf(waiting));

    for (const OwnDatabase& d : databases) {
        const QString target = os::resolve(os::join(folder, QStringLiteral("\\") + d.name));
        removeBuiltFile(os::resolve(newFileFor(target)));
        if (exists(target)) continue;
        // The repaired copy is the later state of the data; the kept originals come next, the
        // newest first. A copy is taken only when it is this database, never on its name alone.
        QStringList candidates;
        if (const QString rep = os::resolve(repairCopyFor(target)); exists(rep) && !isLink(rep)) candidates << rep;
        candidates << keptOriginals(QFileInfo(target).absolutePath(), QFileInfo(target).fileName());
        for (const QString& candidate : candidates) {
            const QString problem = checkDatabaseFile(candidate, d.requiredTables, DamageContext::Copy);
            if (problem.isEmpty() && os::renameFile(candidate, target)) {
                restored << target;
                told << target;
                break;
            }
            leftAside << QFileInfo(candidate).fileName() + QStringLiteral(" : ") +
                             (problem.isEmpty() ? QStringLiteral("renommage impossible") : problem);
        }
    }
    // Told once the folder is free again: a message waits for the user.
    work.reset();
    for (const QString& note : refusals) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, title);
    if (!stopped.isEmpty())
        ui::message(QStringLiteral("Opération interrompue avant d'avoir rien changé :\n") + stopped.join(QLatin1Char('\n')) +
                        QStringLiteral("\nLes bases sont restées telles qu'elles étaient : recommencez l'opération si besoin."),
                    ui::Buttons::Ok, ui::Icon::Information, title);
    if (!yearNote.isEmpty()) ui::message(yearNote, ui::Buttons::Ok, ui::Icon::Information, title);
    if (!told.isEmpty()) {
        QStringList names;
        for (const QString& path : told) names << QFileInfo(path).fileName();
        ui::message(QStringLiteral("Une opération interrompue a été annulée ; fichiers remis en place :\n") +
                        names.join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Information, title);
    }
    if (!kept.isEmpty())
        ui::message(QStringLiteral("Une opération interrompue n'a pas été défaite sur ces fichiers :\n") +
                        kept.join(QLatin1Char('\n')),
                    ui::Buttons::Ok, ui::Icon::Exclamation, title);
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
    if (!QFileInfo(path).isFile()) return {};
    try {
        return tablesGone(path, tables);
    } catch (const db::Error&) {
        return {};
    }
}

namespace testing {
void setInterruptAfter(int operations) { interruptAfter = operations; }
void setBeforeStep(std::function<void(int done)> hook) { beforeStepHook = std::move(hook); }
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

QString checkDatabaseFile(const QString& path, const QStringList& tables, DamageContext context, CheckDepth depth,
                          const QString& shownAs)
{
    if (const QString problem = accessProblem(path); !problem.isEmpty())
        return problem;
    try {
        if (const std::optional<Damage> damage = findDamage(path, tables, depth == CheckDepth::Quick, shownAs))
            return damageText(damage->kind, path, context, damage->tables);
    } catch (const db::Error& e) {
        return QStringLiteral("Le fichier ") + QFileInfo(path).fileName() + QStringLiteral(" ne peut être ouvert : ") +
               e.description();
    }
    return {};
}

QString quickCheckProblem(const QString& path)
{
    if (!QFileInfo(path).isFile()) return {};
    const std::optional<Damage> damage = findDamage(path, {}, true);
    return damage ? damageText(damage->kind, path) : QString();
}

}  // namespace common
