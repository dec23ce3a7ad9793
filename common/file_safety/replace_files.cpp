#include "common/file_safety/replace_files.h"

#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "platform/db/db.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace common {

namespace {

int interruptAfter = -1;
std::function<void(int)> beforeStepHook;
int failingJournalWrite = 0;

constexpr int kPathFileAccess = 75;
constexpr int kFileNotFound = 53;

struct Interrupted {};

ReplaceResult failure(int number, const QString& description) { return ReplaceResult{false, number, description}; }

ReplaceResult failed(const Outcome& outcome)
{
    ReplaceResult r{false, outcome.number, tell(outcome)};
    r.outcome = outcome;
    return r;
}

os::EntryInfo look(const QString& path) { return recordedAt(path).look(); }

// One replacement under way: its set, its journal entry, and the named steps of its work.
class Swap {
public:
    Swap(const std::vector<FileReplacement>& set, const YearStep* step, Operation operation)
        : set_(set), step_(step), folder_(QFileInfo(set.front().target).absolutePath())
    {
        own_.id = newSetId();
        own_.operation = operation;
        for (const FileReplacement& r : set_) own_.entries.push_back({QFileInfo(r.target).fileName()});
        if (step_) {
            own_.stepped = true;
            own_.before = step_->before;
            own_.after = step_->after;
        }
        placed_.assign(set_.size(), false);
    }

    ReplaceResult run()
    {
        FolderWork work(folder_);
        if (work.busy())
            return result(failure(kPathFileAccess, workUnderWayText()));
        if (std::optional<ReplaceResult> refused = takeOverWaitingSets()) return result(*refused);
        if (std::optional<ReplaceResult> inTheWay = refuseForeignNewFiles()) return result(*inTheWay);
        // 0. The set is journalled as being prepared: a stop from here on is found and told.
        if (!journalled(true)) {
            const ReplaceResult refused = journalFailure();
            journalled(false);
            return result(refused);
        }
        if (std::optional<ReplaceResult> failed = buildNewFiles()) return result(abandon(*failed));
        nameKeptOriginals();
        try {
            if (std::optional<ReplaceResult> failed = swapFiles()) return result(*failed);
        } catch (const Interrupted&) {
            ReplaceResult r = failure(kPathFileAccess, QStringLiteral("Remplacement interrompu"));
            r.interrupted = true;
            return result(r);
        }
        return result(ReplaceResult{true, 0, {}});
    }

private:
    ReplaceResult result(ReplaceResult r) const
    {
        r.set = set_;
        r.refused = refused_;
        if (!r.ok && !refused_.isEmpty()) r.description = refused_.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.description;
        return r;
    }

    // The journal is the work's own: the user is told of the program folder and why it could
    // not be written there, never of the journal.
    ReplaceResult journalFailure() const
    {
        const Cause told = causeOf(journalWhy_);
        const Cause cause = told == Cause::Other || told == Cause::None ? causeAt(folder_) : told;
        return failed(outcomeAt(cause, folder_, {},
                                cause == Cause::Other ? QStringLiteral("Le dossier du programme ne peut être écrit.") : QString()));
    }

    bool journalled(bool withOwn)
    {
        ++journalWrites_;
        if (failingJournalWrite > 0 && journalWrites_ >= failingJournalWrite) {
            journalWhy_ = os::CopyError::Other;
            return false;
        }
        std::vector<JournalSet> sets = waiting_;
        if (withOwn) sets.push_back(own_);
        return writeSwapJournal(folder_, sets, &journalWhy_);
    }

    // The sets that wait in the journal (their start could not settle them): a target this set
    // replaces is the user's choice now, and no longer theirs.
    std::optional<ReplaceResult> takeOverWaitingSets()
    {
        SwapJournal journal = readSwapJournal(folder_);
        if (journal.refused) {
            refused_ << journal.note;
            // A journal not ours that could not be moved is never written over.
            if (look(swapJournalPath(folder_)).exists) return journalFailure();
        }
        waiting_ = std::move(journal.sets);
        for (JournalSet& s : waiting_)
            s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(),
                                           [&](const JournalEntry& e) {
                                               return std::any_of(set_.begin(), set_.end(), [&](const FileReplacement& r) {
                                                   return QFileInfo(r.target).fileName().compare(e.target, Qt::CaseInsensitive) == 0;
                                               });
                                           }),
                            s.entries.end());
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](const JournalSet& s) { return s.entries.empty(); }),
                       waiting_.end());
        return std::nullopt;
    }

    // A ".new" (or SQLite's file beside it) that no record names is someone's: never removed,
    // never built over (a stale "-journal" would be rolled back into the new file). Only a set
    // whose caller built its ".new" finds one there.
    std::optional<ReplaceResult> refuseForeignNewFiles() const
    {
        for (const FileReplacement& r : set_) {
            if (r.takeAway) continue;
            const QString fresh = os::resolve(newFileFor(r.target));
            for (const QString& side : QStringList{QString()} + kSideFileSuffixes) {
                if (r.source.isEmpty() && side.isEmpty()) continue;  // the caller built it
                const QString path = fresh + side;
                if (look(path).exists)
                    return failure(kPathFileAccess, QStringLiteral("Le fichier ") + QFileInfo(path).fileName() +
                                                        QStringLiteral(", qu'aucune opération en cours n'a fait, est dans le "
                                                                       "dossier du programme : il n'est ni remplacé ni supprimé. "
                                                                       "Déplacez-le (ou supprimez-le s'il ne sert plus), puis "
                                                                       "recommencez."));
            }
        }
        return std::nullopt;
    }

    // 1. Build and check every new file; nothing live is touched yet. Each is recorded in the
    // journal as soon as it is there.
    std::optional<ReplaceResult> buildNewFiles()
    {
        for (std::size_t i = 0; i < set_.size(); ++i) {
            const FileReplacement& r = set_[i];
            if (r.takeAway) continue;
            const QString fresh = newFileFor(r.target);
            if (!r.source.isEmpty()) {
                if (!QFileInfo::exists(r.source))
                    return failure(kFileNotFound, QStringLiteral("Fichier introuvable : ") + r.source);
                CopyFailure copy;
                if (r.moveSource ? !os::renameFile(r.source, fresh) : !copyWithReason(r.source, fresh, copy)) {
                    if (r.moveSource)
                        copy = failureOf(outcomeAt(causeAt(folder_), folder_, QFileInfo(r.source).fileName(),
                                                   QStringLiteral("Copie impossible de ") + QFileInfo(r.source).fileName()));
                    return failed(copy.outcome);
                }
            }
            if (const os::EntryInfo made = look(fresh); made.exists) {
                own_.entries[i].fresh = FileIdentity::of(made, true);
                if (!journalled(true)) return journalFailure();
            }
            QString problem;
            try {
                if (r.prepare) r.prepare(fresh);
                // Its progress shows the file it is built for.
                problem = QFileInfo::exists(fresh) ? checkDatabaseFile(fresh, r.requiredTables, DamageContext::Copy,
                                                                       CheckDepth::Integrity, QFileInfo(r.target).fileName())
                                                   : QStringLiteral("Fichier introuvable : ") + fresh;
            } catch (const db::Error& e) {
                return failure(e.number(), e.description());
            }
            if (!problem.isEmpty()) {
                // Named as the user knows it: the archive or repaired copy, not its ".new" on the way.
                const QString known = QFileInfo(r.source.isEmpty() ? r.target : r.source).fileName();
                return failure(kPathFileAccess, problem.replace(QFileInfo(fresh).fileName(), known));
            }
        }
        return std::nullopt;
    }

    // The new files this set made, gone by their identity, and the set out of the journal; one that
    // stays keeps the set in the journal, for the next start to remove.
    ReplaceResult abandon(ReplaceResult failed)
    {
        for (std::size_t i = 0; i < set_.size(); ++i)
            if (const FileIdentity fresh = own_.entries[i].fresh; !fresh.none() && !gone(newFileFor(set_[i].target), fresh.inode()))
                failed.notRemoved << newFileFor(set_[i].target);
        if (failed.notRemoved.isEmpty()) journalled(false);
        return told(failed);
    }

    // The file the set recorded, removed or no longer there.
    static bool gone(const QString& path, const FileIdentity& identity)
    {
        const Acted a = actOnRecorded(recordedAt(os::resolve(path), identity), Act::Remove);
        return a == Acted::Done || a == Acted::Absent;
    }

    // What the undo could not do, said after the failure and left for the next start.
    static ReplaceResult told(ReplaceResult r)
    {
        QStringList names;
        for (const QString& path : r.notPutBack) names << QFileInfo(path).fileName();
        if (!names.isEmpty())
            r.description += QStringLiteral("\nNon remis en place : ") + names.join(QStringLiteral(", ")) +
                             QStringLiteral(". Ce sera fait au prochain démarrage du programme.");
        names.clear();
        for (const QString& path : r.notRemoved) names << QFileInfo(path).fileName();
        if (!names.isEmpty())
            r.description += QStringLiteral("\nNon supprimé : ") + names.join(QStringLiteral(", ")) +
                             QStringLiteral(". Ce sera fait au prochain démarrage du programme.");
        return r;
    }

    // 2. Each original is kept under a name no other file has: a kept file is never overwritten.
    void nameKeptOriginals()
    {
        for (std::size_t i = 0; i < set_.size(); ++i) {
            FileReplacement& r = set_[i];
            const os::EntryInfo original = look(os::resolve(r.target));
            r.hadOriginal = original.exists;
            if (r.hadOriginal && r.keptAs.isEmpty()) r.keptAs = freeOldFileFor(r.target);
            r.originalIdentity = r.hadOriginal ? FileIdentity::of(original) : FileIdentity{};
            r.freshIdentity = r.takeAway ? FileIdentity{} : FileIdentity::of(look(newFileFor(r.target)));
            JournalEntry& e = own_.entries[i];
            e.kept = r.hadOriginal ? relativeKept(folder_, keptFileFor(r)) : kNoName;
            e.original = r.originalIdentity;
            e.fresh = r.freshIdentity;
        }
    }

    void before()
    {
        if (beforeStepHook) beforeStepHook(done_);
        if (interruptAfter >= 0 && done_ >= interruptAfter) throw Interrupted{};
    }

    // 3. Swap under the journal.
    std::optional<ReplaceResult> swapFiles()
    {
        before();
        own_.swapping = true;
        if (!journalled(true)) {
            own_.swapping = false;
            return abandon(journalFailure());
        }
        ++done_;
        for (std::size_t i = 0; i < set_.size(); ++i) {
            const FileReplacement& r = set_[i];
            const QString target = os::resolve(r.target);
            if (r.hadOriginal) {
                before();
                const Recorded kept = recordedAt(os::resolve(keptFileFor(r)), {});
                if (actOnRecorded(recordedAt(target, r.originalIdentity), Act::RenameTo, kept) != Acted::Done)
                    return undo(failure(kPathFileAccess, QStringLiteral("Remplacement impossible de ") + r.target));
                ++done_;
            }
            if (r.takeAway) continue;
            before();
            if (actOnRecorded(recordedAt(newFileFor(r.target), r.freshIdentity), Act::RenameTo, recordedAt(target, {})) !=
                Acted::Done)
                return undo(failure(kPathFileAccess, QStringLiteral("Remplacement impossible de ") + r.target));
            placed_[i] = true;
            ++done_;
        }
        if (step_) {
            before();
            try {
                step_->write();
            } catch (const db::Error& e) {
                return undo(failure(e.number(), e.description()));
            }
            ++done_;
        }
        before();
        // Until the set leaves the journal a start would undo it: a journal that keeps it is a
        // replacement that did not happen, whatever the files say now.
        if (!journalled(false)) {
            if (step_ && step_->undo) {
                try {
                    step_->undo();
                } catch (const db::Error&) {
                    // The step stays written: the files stay as it says, and the set in the
                    // journal, which the next start finds complete.
                    ReplaceResult r = journalFailure();
                    r.description += QStringLiteral("\nL'opération sera menée à son terme au prochain démarrage du programme.");
                    return r;
                }
            }
            return undo(journalFailure());
        }
        ++done_;
        return std::nullopt;
    }

    // Every target as it was: its original back, or the new file that took an empty place gone.
    // Each step is checked: one that fails leaves the set in the journal, which the next start
    // takes up again, and `failed` names the file.
    ReplaceResult undo(ReplaceResult failed)
    {
        for (std::size_t i = 0; i < set_.size(); ++i) {
            const FileReplacement& r = set_[i];
            const QString target = os::resolve(r.target);
            bool aside = !placed_[i] || actOnRecorded(recordedAt(target, r.freshIdentity), Act::RenameTo,
                                                      recordedAt(newFileFor(r.target), {})) == Acted::Done;
            if (aside && r.hadOriginal && !look(target).exists)
                aside = actOnRecorded(recordedAt(os::resolve(keptFileFor(r)), r.originalIdentity), Act::RenameTo,
                                      recordedAt(target, {})) == Acted::Done;
            if (!aside)
                failed.notPutBack << r.target;
            else if (!r.takeAway && !gone(newFileFor(r.target), r.freshIdentity))
                failed.notRemoved << newFileFor(r.target);
        }
        if (failed.notPutBack.isEmpty() && failed.notRemoved.isEmpty()) journalled(false);
        return told(failed);
    }

    std::vector<FileReplacement> set_;
    const YearStep* step_;
    QString folder_;
    JournalSet own_;
    std::vector<JournalSet> waiting_;
    QStringList refused_;  // the journal not ours, set aside, by the sentence that tells it
    std::vector<bool> placed_;
    int done_ = 0;
    int journalWrites_ = 0;
    os::CopyError journalWhy_ = os::CopyError::None;
};

}  // namespace

namespace {

// The first of `named` (1, 2, ...) that no file has.
QString freeNameFor(const QString& target, QString (*named)(const QString&, int))
{
    const QFileInfo info(target);
    const QString first = named(target, 1);
    if (!look(os::resolve(first)).exists) return first;
    for (int n = 2;; ++n) {
        const QString candidate = QDir(info.absolutePath()).filePath(named(info.fileName(), n));
        if (!look(os::resolve(candidate)).exists) return candidate;
    }
}

}  // namespace

QString freeOldFileFor(const QString& target) { return freeNameFor(target, oldFileFor); }
QString keptFileFor(const FileReplacement& r) { return r.keptAs.isEmpty() ? oldFileFor(r.target) : r.keptAs; }
QString freeRepairCopyFor(const QString& target) { return freeNameFor(target, repairCopyFor); }

ReplaceResult replaceDatabaseFiles(const std::vector<FileReplacement>& set, const YearStep* step, Operation operation)
{
    if (set.empty()) return ReplaceResult{true, 0, {}};
    ReplaceResult r = Swap(set, step, operation).run();
    failingJournalWrite = 0;
    return r;
}

QStringList putBackOriginals(const std::vector<FileReplacement>& set)
{
    QStringList restored;
    for (const FileReplacement& r : set) {
        const QString target = os::resolve(r.target);
        const QString aside = newFileFor(r.target);
        // The new file steps aside first, so that the original is never lost between two renames.
        const bool newThere = !r.takeAway && r.freshIdentity.inode().matches(look(target));
        if (newThere && actOnRecorded(recordedAt(target, r.freshIdentity.inode()), Act::RenameTo, recordedAt(aside, {})) != Acted::Done)
            continue;
        if (r.hadOriginal) {
            if (actOnRecorded(recordedAt(os::resolve(keptFileFor(r)), r.originalIdentity), Act::RenameTo, recordedAt(target, {})) ==
                Acted::Done) {
                restored << r.target;
            } else if (newThere) {
                actOnRecorded(recordedAt(aside, r.freshIdentity.inode()), Act::RenameTo, recordedAt(target, {}));
                continue;
            }
        }
        if (newThere) actOnRecorded(recordedAt(aside, r.freshIdentity.inode()), Act::Remove);
    }
    return restored;
}

JournalFreed settleJournalFor(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    FolderWork work(folder);
    if (work.busy()) return {};  // the work under way settles its own set
    SwapJournal journal = readSwapJournal(folder);
    JournalFreed done;
    if (journal.refused) done.refused = journal.note;
    if (journal.sets.empty()) return done;
    const QString name = QFileInfo(target).fileName();
    bool changed = false;
    for (JournalSet& s : journal.sets) {
        const auto end = std::remove_if(s.entries.begin(), s.entries.end(), [&](const JournalEntry& e) {
            return e.target.compare(name, Qt::CaseInsensitive) == 0;
        });
        changed = changed || end != s.entries.end();
        s.entries.erase(end, s.entries.end());
    }
    if (!changed) return done;
    journal.sets.erase(std::remove_if(journal.sets.begin(), journal.sets.end(), [](const JournalSet& s) { return s.entries.empty(); }),
                       journal.sets.end());
    // Else the set still names the file: the next start finds it changed since and leaves it as it is.
    done.unwritten = !writeSwapJournal(folder, journal.sets);
    return done;
}

Reopened reopenOrPutBack(const std::vector<FileReplacement>& set, const std::function<bool()>& tryReopen)
{
    if (tryReopen()) return {};
    Reopened done{false};
    for (const FileReplacement& r : set) done.targets << QFileInfo(r.target).fileName();
    for (const QString& p : putBackOriginals(set)) done.putBack << QFileInfo(p).fileName();
    return done;
}

void dropKeptOriginals(std::vector<FileReplacement>& set)
{
    for (FileReplacement& r : set) {
        if (!r.hadOriginal || r.takeAway) continue;
        if (actOnRecorded(recordedAt(os::resolve(keptFileFor(r)), r.originalIdentity), Act::Remove) != Acted::Done) continue;
        r.hadOriginal = false;
        r.keptAs.clear();
    }
}

QString keptOriginalsText(const std::vector<FileReplacement>& set)
{
    QStringList names;
    for (const FileReplacement& r : set) {
        if (!r.hadOriginal) continue;
        const QString kept = keptFileFor(r);
        const QString relative = relativeKept(QFileInfo(r.target).absolutePath(), kept);
        names << (isKeptInArchives(relative) ? shownKept(relative) : QFileInfo(kept).fileName());
    }
    if (names.isEmpty()) return {};
    return names.size() == 1 ? QStringLiteral("\nLa base remplacée est conservée sous le nom ") + names.front() + QLatin1Char('.')
                             : QStringLiteral("\nLes bases remplacées sont conservées sous les noms ") +
                                   names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

bool removeOwnFile(const QString& path, const FileIdentity& identity)
{
    return actOnRecorded(recordedAt(os::resolve(path), identity), Act::Remove) == Acted::Done;
}

namespace testing {
void setInterruptAfter(int operations) { interruptAfter = operations; }
void setBeforeStep(std::function<void(int done)> hook) { beforeStepHook = std::move(hook); }
void failJournalWriteFrom(int writes) { failingJournalWrite = writes; }
}  // namespace testing

}  // namespace common
