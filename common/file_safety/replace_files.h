// Replacing database files (import, repair, year closing, restore) so that no failure or
// interruption loses a database:
//  - the work holds the program folder's work lock (common/file_safety/journal.h) from its first file to
//    its last; another work of the folder meanwhile is refused, and no start-up settles it;
//  - its set is written first into the swap journal of the folder (common/file_safety/swap_journal.h) as
//    being prepared, and each new file "<target>.new" is recorded there with its identity as soon
//    as it is made: a stop then leaves nothing but what the next start removes (by that identity)
//    and tells. A "<target>.new" (or SQLite's file beside it) that the set did not make is never
//    removed: the replacement refuses and names it;
//  - each new file is built beside its target, its copy's temporary recorded (common/file_safety/copies.h),
//    and checked (it opens, passes the integrity check and holds the tables its kind of database
//    must hold);
//  - the set is then journalled for its swap, each file with its identity: each target is
//    renamed to its kept name and its ".new" renamed into place, every rename through the guarded
//    road (common/file_safety/guarded_files.h); the set leaves the journal: only then has it been replaced.
//    Any failure, the journal's last writing included, puts every original back, each step
//    checked: an undo that cannot finish leaves the set in the journal for the next start, and
//    its result names the files;
//  - an original is kept as "<target>.old", or under a free name of the same form
//    ("<target>_2.old", ...) when that one is taken: a kept file is never overwritten nor
//    removed by a later replacement. It may be kept under a name of its own in ARCHIVES (the
//    yearly files that the year closing and its cancellation keep), and a target may only be
//    taken away and kept, nothing taking its place (the cancellation). A set whose new files
//    lost nothing may drop its originals once they are in use (dropKeptOriginals(), by identity);
//  - the caller closes the databases before and reopens them after; when that reopening fails,
//    reopenOrPutBack() puts every original back (success is told only after the reopening);
//  - a set may go with the step of the fiscal-year counter (ParaPerm's P_Decalage in the main
//    database): the journal records it, the step is written once every file of the set is in
//    place, and the set leaves the journal only then;
//  - a journal set that waits (its step could not be read at start-up) loses the line of a
//    target that a later replacement, or a copy the user took back (settleJournalFor), puts a
//    file in place of: the user's file decides.
// The start-up's side is common/file_safety/recovery.h.
#pragma once

#include "common/file_safety/copies.h"
#include "common/file_safety/database_checks.h"
#include "common/file_safety/swap_journal.h"
#include "common/file_safety/work_names.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace common {

struct FileReplacement {
    QString target;              // the live database file
    QString source;              // copied (or moved) to "<target>.new"; empty: the caller built it
    bool moveSource = false;     // rename the source (a repaired copy) instead of copying it
    QStringList requiredTables;  // tables the new file must hold
    QString keptAs{};            // where the original is kept; empty: "<target>.old" or a free name like it
    bool takeAway = false;       // nothing takes the target's place: it is only kept (at keptAs)
    // Finishes "<target>.new" once the source is copied there (the year closing writes its
    // opening rows); throws db::Error when it cannot.
    std::function<void(const QString& fresh)> prepare{};
    // Set by the replacement:
    bool hadOriginal = true;     // the target existed
    FileIdentity originalIdentity{};  // the original's identity when it was kept (fileIdentity())
    FileIdentity freshIdentity{};     // the new file's identity when it took the target's place
};

struct ReplaceResult {
    bool ok = false;
    int errorNumber = 0;  // engine error number, or 75 (path/file access) / 53 (file not found) / 3026 (disk full)
    QString description;
    bool interrupted = false;  // stopped as the process would die there (testing only): nothing more runs
    // What happened, when a copy or the journal could not be written (`description` is its
    // teller's words); cause None for the failures the swap words itself.
    Outcome outcome{};
    // A failure whose undo could not finish: the targets whose original could not be put back,
    // and the new files that could not be removed. The set then stays in the journal for the next
    // start, and `description` says so.
    QStringList notPutBack{};
    QStringList notRemoved{};
    // The folder's swap journal, found not to be ours, set aside on the way: the sentence that
    // tells it (it is in `description` too when the replacement failed).
    QStringList refused{};
    // The set as replaced: each keptAs names where its original is kept, hadOriginal whether
    // there was one. Give it to putBackOriginals() and reopenOrPutBack().
    std::vector<FileReplacement> set{};
};

// The step of ParaPerm's P_Decalage in `mainDatabase` from `before` to `after` that a set goes
// with (the year closing and its cancellation). `write` writes `after` through the caller's
// handle and throws db::Error when it cannot; `undo` writes `before` back (when the set cannot
// leave the journal after the step: the replacement is then undone whole).
struct YearStep {
    QString mainDatabase;
    int before = 0;
    int after = 0;
    std::function<void()> write;
    std::function<void()> undo{};
};

// "<target>.old" when no file has that name, else the first free "<target>_<n>.old" (n from 2).
QString freeOldFileFor(const QString& target);
QString keptFileFor(const FileReplacement& r);  // r.keptAs, or "<target>.old"
// "<target>.rep" when no file has that name, else the first free "<target>_<n>.rep" (n from 2).
QString freeRepairCopyFor(const QString& target);

// Replaces the set as one: either every target holds its new file (and `step`, when given, is
// written), or every target is as it was (and the step is not written).
ReplaceResult replaceDatabaseFiles(const std::vector<FileReplacement>& set, const YearStep* step = nullptr,
                                   Operation operation = Operation::Other);

// Undoes a replacement that went through: every target of the set whose kept original is still
// the file kept gets it back, and a new file put where there was none goes; the new file steps
// aside first and goes only while it is the file the set put there (whatever its own opening
// wrote in it since). Returns the targets put back.
QStringList putBackOriginals(const std::vector<FileReplacement>& set);

// What settleJournalFor() did.
struct JournalFreed {
    QString refused;          // the journal, not ours, set aside: the sentence that tells it
    bool unwritten = false;   // the journal could not be written: it still names the file
    bool ok() const { return !unwritten; }
};
// The user put a file of their own in place of `target` (a backup taken back, a file made
// anew): a journal set that waits no longer acts on it. When the journal cannot be written,
// the next start finds the file changed since and leaves it as it is.
JournalFreed settleJournalFor(const QString& target);

// The reopening after a replacement. `tryReopen` opens the new files for the program without
// ending it and returns false when one cannot be used. Then every original is put back; the
// caller opens the originals through its usual opening, which ends the program only when they
// do not open either.
struct Reopened {
    bool inUse = true;         // the new files are in use
    QStringList targets{};     // the set's files, by name, when they were not
    QStringList putBack{};     // of them, the originals put back, by name
};
Reopened reopenOrPutBack(const std::vector<FileReplacement>& set, const std::function<bool()>& tryReopen);

// Removes the kept originals of a set whose new files are in use and lost nothing (a repair of a
// sound file): each only while it is the very file kept. The set then names none.
void dropKeptOriginals(std::vector<FileReplacement>& set);

// "\nLa base remplacée est conservée sous le nom invent.mdb.old." (or the names of all of them),
// naming each original the set kept where it is kept; empty when it kept none.
QString keptOriginalsText(const std::vector<FileReplacement>& set);

// Removes a file the program itself made moments ago and still holds the identity of (a copy it
// kept and no longer needs): through the guarded road, only while it is that file.
bool removeOwnFile(const QString& path, const FileIdentity& identity);

namespace testing {
// Simulates the process dying after `operations` operations of the swap (journal write, each
// rename, the year step, journal removal): replaceDatabaseFiles stops there without putting
// anything back and says so (`interrupted`). 0 stops once the new files are built and checked,
// before the swap. A negative value (the default) runs normally.
void setInterruptAfter(int operations);
// Called before each of those operations with the number done so far (0 before the swap's
// journal), the work lock held: a test holds the work there (another program started on the
// folder meanwhile). An empty function (the default) calls nothing.
void setBeforeStep(std::function<void(int done)> hook);
// Makes the journal's writing fail from its `writes`-th writing on within the next replacement
// (1: the first); 0 (the default) never.
void failJournalWriteFrom(int writes);
}  // namespace testing

}  // namespace common
