#include "common/file_safety/recovery.h"

#include "common/file_safety/archive_names.h"
#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/leftovers.h"
#include "common/file_safety/swap_journal.h"
#include "common/file_safety/work_names.h"
#include "platform/db/db.h"
#include "platform/os/folder_handle.h"
#include "platform/os/os.h"

#include <QDir>

#include <optional>

namespace common {

namespace {

// P_INI and P_Decalage of the main database `main`; false when they cannot be read.
bool readYearCounter(const Recorded& main, int& initial, int& decalage)
{
    if (!main.look().file) return false;
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(main.path(), true);
        bool read = false;
        {
            db::Recordset rs =
                d.openRecordset(QStringLiteral("select P_INI, P_Decalage from ParaPerm"), db::RecordsetType::Snapshot);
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

// A database with SQLite's files of an unfinished write beside it: what they belong to cannot be
// told, so it is never swapped for another file.
bool hasSideFiles(const Recorded& r)
{
    const os::FolderHandle folder = os::FolderHandle::open(r.folder);
    return folder.entry(r.name + kRollbackJournalSuffix).exists || folder.entry(r.name + kWalSuffix).exists;
}

enum class Undone { PutBack, Removed, Intact, Changed, Failed };

// One line of a set stopped in its swap, undone only on the very files the journal names: the
// original back when it is the file the set kept, over the file the set put in place when that
// one is unchanged since. A file put where none was goes only when `mayRemove` (the year a
// closing opened): a database in use is never removed for want of an original. `note` says why
// anything stays as it is.
Undone undoEntry(const QString& folder, const JournalEntry& e, bool mayRemove, LeftAsIs& note)
{
    const Recorded target = recordedTarget(folder, e);
    const os::EntryInfo targetInfo = target.look();
    const bool targetIsNew = e.fresh.matches(targetInfo) && !hasSideFiles(target);
    if (!e.original.none()) {
        const Recorded kept = recordedKept(folder, e);
        if (e.original.matches(kept.look())) {
            if (targetInfo.exists && !targetIsNew) {
                note = {e.target, LeftWhy::ChangedSince, shownKept(e.kept)};
                return Undone::Changed;
            }
            if (targetInfo.exists && actOnRecorded(target, Act::Remove) != Acted::Done) return Undone::Failed;
            return actOnRecorded(kept, Act::RenameTo, Recorded{target.folder, target.name, {}}) == Acted::Done
                       ? Undone::PutBack
                       : Undone::Failed;
        }
        if (e.original.matches(targetInfo)) return Undone::Intact;
        note = {e.target, LeftWhy::OriginalGone, shownKept(e.kept)};
        return Undone::Changed;
    }
    if (targetIsNew && !mayRemove) {
        note = {e.target, LeftWhy::InService, {}};
        return Undone::Changed;
    }
    if (targetIsNew) return actOnRecorded(target, Act::Remove) == Acted::Done ? Undone::Removed : Undone::Failed;
    if (targetInfo.exists) {
        note = {e.target, LeftWhy::ChangedNoOriginal, {}};
        return Undone::Changed;
    }
    return Undone::Intact;
}

// The recovery of one folder, step by step, with what it did.
class Recovery {
public:
    explicit Recovery(const QString& folder) : folder_(folder) {}

    Recovered run()
    {
        std::optional<FolderWork> work(std::in_place, folder_);
        // A work of this folder is under way in another program: what it left is its own to settle.
        if (work->busy()) return done_;
        SwapJournal journal = readSwapJournal(folder_);
        if (journal.refused) done_.refused << journal.note;
        for (const JournalSet& s : journal.sets) settle(s);
        // A journal set aside stays as it is; one read keeps only the sets that wait, or that
        // could not be settled. One that cannot be written is read again at the next start.
        done_.unwritten = !journal.refused && !writeSwapJournal(folder_, waiting_);
        done_.leftovers = newFilesNoLineNames();
        // Told once the folder is free again: a message waits for the user.
        work.reset();
        return done_;
    }

private:
    void settle(const JournalSet& s)
    {
        // A set that goes with a year step is complete once the main database holds the step,
        // which comes after every rename; one whose step cannot be read yet waits for a later start.
        int initial = 0, decalage = 0;
        const bool counter = s.stepped && readYearCounter(recordedMain(folder_), initial, decalage);
        if (!s.swapping) {
            StoppedWork stopped{s.operation, {}, s.stepped, s.after > s.before,
                                counter ? initial + std::min(s.before, s.after) : 0, {}};
            for (const JournalEntry& e : s.entries) stopped.targets << e.target;
            if (!dropNewFiles(s, stopped.dropped)) waiting_.push_back(s);
            done_.stopped << stopped;
            return;
        }
        if (s.stepped && !counter) {
            waiting_.push_back(s);
            return;
        }
        const bool complete = counter && decalage == s.after;
        // Only the year a closing opened may go: no other file is removed for want of an original.
        const QString opened = s.stepped && s.after > s.before ? QStringLiteral("Perm%1.MDB").arg(initial + s.after) : QString();
        QStringList back, removed;
        bool settled = complete || undo(s, opened, back, removed);
        settled = dropNewFiles(s, removed) && settled;
        if (!settled) waiting_.push_back(s);
        done_.restored << back;
        if (!s.stepped) {
            done_.undone << back;
            done_.undoneRemoved << removed;
            return;
        }
        noteYear(s, initial, complete, back, removed);
    }

    // False when a file could not be put back or removed: the set stays for the next start.
    bool undo(const JournalSet& s, const QString& opened, QStringList& back, QStringList& removed)
    {
        bool settled = true;
        for (const JournalEntry& e : s.entries) {
            LeftAsIs note;
            const bool mayRemove = !opened.isEmpty() && e.target.compare(opened, Qt::CaseInsensitive) == 0;
            const QString path = recordedTarget(folder_, e).path();
            switch (undoEntry(folder_, e, mayRemove, note)) {
            case Undone::PutBack: back << path; break;
            case Undone::Removed:
                removed << path;
                done_.removed << path;
                break;
            case Undone::Changed:
                done_.leftAsIs << note;
                done_.kept << path;
                break;
            case Undone::Failed:
                done_.unsettled << Unsettled{e.target, false};
                done_.failed << path;
                settled = false;
                break;
            case Undone::Intact: break;
            }
        }
        return settled;
    }

    // The new files the set recorded, each only while it is that file; false when one that is
    // could not be removed.
    bool dropNewFiles(const JournalSet& s, QStringList& removed)
    {
        bool settled = true;
        for (const JournalEntry& e : s.entries) {
            if (e.fresh.none()) continue;
            Recorded fresh = recordedNew(folder_, e);
            fresh.identity = e.fresh.inode();
            switch (actOnRecorded(fresh, Act::Remove)) {
            case Acted::Done:
                removed << fresh.path();
                done_.removed << fresh.path();
                break;
            case Acted::Failed:
                done_.unsettled << Unsettled{fresh.name, true};
                done_.failed << fresh.path();
                settled = false;
                break;
            default: break;  // gone, or not the file recorded: not the set's to remove
            }
        }
        return settled;
    }

    void noteYear(const JournalSet& s, int initial, bool complete, const QStringList& back, const QStringList& removed)
    {
        YearWork year{s.after > s.before, initial + s.before, initial + s.after, complete, {}, {}, removed};
        if (complete) {
            for (const JournalEntry& e : s.entries)
                if (e.kept != kNoName && !recordedTarget(folder_, e).look().exists && recordedKept(folder_, e).look().exists)
                    year.kept << YearWork::Kept{e.target, shownKept(e.kept)};
        } else {
            year.back = back;
        }
        done_.year = year;
    }

    // The folder's "<database>.new" files that no waiting set names: not this version's work.
    QList<Leftover> newFilesNoLineNames() const
    {
        QList<Leftover> found;
        const os::FolderHandle folder = os::FolderHandle::open(folderKey(folder_));
        for (const QString& name : folder.names()) {
            const QString target = targetOfNewFile(name);
            if (target.isEmpty()) continue;
            const bool named = std::any_of(waiting_.begin(), waiting_.end(), [&](const JournalSet& s) {
                return std::any_of(s.entries.begin(), s.entries.end(),
                                   [&](const JournalEntry& e) { return e.target.compare(target, Qt::CaseInsensitive) == 0; });
            });
            if (!named) found << Leftover{QDir(folder.path()).filePath(name), name};
        }
        return found;
    }

    QString folder_;
    Recovered done_;
    std::vector<JournalSet> waiting_;
};

}  // namespace

Recovered recoverInterruptedReplacements(const QString& folder) { return Recovery(folder).run(); }

}  // namespace common
