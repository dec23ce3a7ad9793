// Replacing database files (import, repair, year closing, restore) so that no failure or
// interruption loses a database:
//  - the work holds the program folder's work lock (common/journal.h) from its first file to
//    its last; another work of the folder meanwhile is refused, and no start-up settles it;
//  - its set is written first into the journal "remplace.jnl" of the targets' folder (a journal
//    naming its folder, common/journal.h), as being prepared: a stop then leaves nothing but
//    what the next start removes and tells;
//  - each new file is built beside its target as "<target>.new" and checked (it opens, passes
//    the integrity check and holds the tables its kind of database must hold);
//  - the set is then journalled for its swap, each file with its identity (common/journal.h):
//    each target is renamed to its kept name and its ".new" renamed into place; the set leaves
//    the journal: only then has it been replaced. Any failure puts every original back;
//  - an original is kept as "<target>.old", or under a free name of the same form
//    ("<target>_2.old", ...) when that one is taken: a kept file is never overwritten nor
//    removed by a later replacement. It may be kept under a name of its own in ARCHIVES (the
//    yearly files that the year closing and its cancellation keep), and a target may only be
//    taken away and kept, nothing taking its place (the cancellation);
//  - the caller closes the databases before and reopens them after; when that reopening fails,
//    reopenOrPutBack() puts every original back (success is told only after the reopening);
//  - a set may go with the step of the fiscal-year counter (ParaPerm's P_Decalage in the main
//    database): the journal records it, the step is written once every file of the set is in
//    place, and the set leaves the journal only then;
//  - a journal set that waits (its step could not be read at start-up) loses the line of a
//    target that a later replacement, or a copy the user took back (settleJournalFor), puts a
//    file in place of: the user's file decides;
//  - at start-up, recoverInterruptedReplacements() acts on the journal only when it is this
//    folder's and every line names what the work itself makes (a database of this folder, its
//    ".new", its kept ".old" names, its kept name in ARCHIVES), none through a symbolic link;
//    otherwise the journal is set aside and told. It removes what a set being prepared left,
//    and puts back the originals of a set stopped in its swap, unless the set went with a step
//    that the main database already holds: that set is complete and stays. An original goes
//    back only when it is the very file the journal kept, and only over the very file the set
//    put in place: a file changed since stays, both are kept and the user is told. For a
//    database of the program that is missing, it puts back the repaired copy "<file>.rep" or
//    the newest kept original when it holds that database's required tables; it tells the user
//    what it put back and what it left aside.
#pragma once

#include "common/damage.h"
#include "platform/os/os.h"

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
    bool hadOriginal = true;     // set by the replacement: the target existed
};

// What the replacement works on, for the journal and its telling.
enum class Operation { Other, Import, Repair, Restore };

struct ReplaceResult {
    bool ok = false;
    int errorNumber = 0;  // engine error number, or 75 (path/file access) / 53 (file not found) / 3026 (disk full)
    QString description;
    bool interrupted = false;  // stopped as the process would die there (testing only): nothing more runs
    // The set as replaced: each keptAs names where its original is kept, hadOriginal whether
    // there was one. Give it to putBackOriginals() and reopenOrPutBack().
    std::vector<FileReplacement> set{};
};

// Why a copy failed, as an engine error: a full disk said as such (3026), a copy the program may
// not write (75), a source that is not there (53), anything else (75). `place` names the folder
// as the user chose it (the archive place rather than the day's folder being built); empty:
// the target's folder.
struct CopyFailure {
    int number = 0;
    QString description;
};
CopyFailure copyFailure(const QString& from, const QString& to, os::CopyError why, const QString& place = {});
// os::copyFile with its failure: true when done, otherwise `failure` says why. A copy that lasts
// shows its progress (ui::Progress).
bool copyWithReason(const QString& from, const QString& to, CopyFailure& failure, const QString& place = {});

// The step of ParaPerm's P_Decalage in `mainDatabase` from `before` to `after` that a set goes
// with (the year closing and its cancellation). `write` writes `after` through the caller's
// handle and throws db::Error when it cannot.
struct YearStep {
    QString mainDatabase;
    int before = 0;
    int after = 0;
    std::function<void()> write;
};

QString newFileFor(const QString& target);     // target + ".new"
QString oldFileFor(const QString& target);     // target + ".old"
// "<target>.old" when no file has that name, else the first free "<target>_<n>.old" (n from 2).
QString freeOldFileFor(const QString& target);
QString keptFileFor(const FileReplacement& r);  // r.keptAs, or "<target>.old"
QString repairCopyFor(const QString& target);  // target + ".rep": a repaired copy awaiting its swap
QString journalFor(const QString& target);     // "remplace.jnl" beside the target
// Removes a file that is being built and SQLite's files beside it ("-journal", "-wal", "-shm"),
// which would otherwise be taken for its own by the next file of that name.
void removeBuiltFile(const QString& path);
// The database names the programs replace in their folder: invent.mdb, Redoreve.mdb and the
// yearly files Perm<year>.MDB (without regard to case).
bool isOwnDatabaseName(const QString& name);

// Replaces the set as one: either every target holds its new file (and `step`, when given, is
// written), or every target is as it was (and the step is not written).
ReplaceResult replaceDatabaseFiles(const std::vector<FileReplacement>& set, const YearStep* step = nullptr,
                                   Operation operation = Operation::Other);

// Undoes a replacement that went through: every target of the set whose kept original exists
// gets it back (the new file is dropped). Returns the targets put back.
QStringList putBackOriginals(const std::vector<FileReplacement>& set);

// The user put a file of their own in place of `target` (a backup taken back, a file made
// anew): a journal set that waits no longer acts on it.
void settleJournalFor(const QString& target);

// The reopening after a replacement. `tryReopen` opens the new files for the program without
// ending it and returns false when one cannot be used. Then every original is put back and the
// user is told (title `title`); the caller opens the originals through its usual opening, which
// ends the program only when they do not open either. True when the new files are in use.
bool reopenOrPutBack(const std::vector<FileReplacement>& set, const std::function<bool()>& tryReopen,
                     const QString& title);

// A database file the program owns in its folder, with the tables a copy of it must hold.
struct OwnDatabase {
    QString name;  // file name, e.g. "invent.mdb", "Perm2025.MDB", "Redoreve.mdb"
    QStringList requiredTables;
};

// Start-up recovery in `folder`, before anything would make a database anew, while no work of
// the folder is under way (otherwise it does nothing): a journal that is not this folder's or
// names what no replacement makes is set aside; a set being prepared loses its ".new" files; the
// originals of a set stopped in its swap are put back (each only as the journal's identities
// allow), or, when the set went with a year step that the main database holds, the set is kept
// as complete (a step the main database cannot tell yet leaves the set for a later start);
// stale ".new" files of `databases` go with SQLite's files beside them; a database of
// `databases` that is missing gets its repaired copy ("<file>.rep") or, failing that, its newest
// kept original ("<file>.old", "<file>_<n>.old") back, each only when it passes
// checkDatabaseFile() with that database's tables; a file that does not is left where it is.
// The user is told, once the folder is free again, what was set aside, stopped, put back, kept
// as it was and left aside, and why (title `title`). Returns the paths put back.
QStringList recoverInterruptedReplacements(const QString& folder, const std::vector<OwnDatabase>& databases,
                                           const QString& title);

// How much of a database checkDatabaseFile() reads for damage: SQLite's integrity check, or its
// quick check (every page and record readable; no index compared with its table, no declared
// constraint evaluated again), enough for a file that is about to be read whole by work that
// checks in full the file it writes, as the year closing does.
enum class CheckDepth { Integrity, Quick };

// What keeps a file from standing in for a live database (a folder, a file the program may not
// read, absent, not a database, damaged, a required table missing), as a sentence for the user
// (damage in the words of common/damage.h, for the file as `context` says whose it is); empty
// when it may. The check's progress names `shownAs` when given (findDamage()).
QString checkDatabaseFile(const QString& path, const QStringList& tables,
                          DamageContext context = DamageContext::Database, CheckDepth depth = CheckDepth::Integrity,
                          const QString& shownAs = {});

// The start-up's look at a database before it opens it (SQLite's quick check, cheap enough to
// run at every start): a sentence naming the file and saying that it is damaged, empty when it
// passes and when nothing is there. Unlike checkDatabaseFile() it reads no table list and does
// not compare indexes with their tables.
QString quickCheckProblem(const QString& path);

// How much an opening checks of its database before it takes it on: the tables it must hold
// (every opening), or SQLite's quick check first (the start-up).
enum class OpeningCheck { Tables, Quick };

// What keeps the program from using the file at `path` at all, before anything is read of it:
// a folder where a file is expected, or a file it has no right to read (or, with `write`, to
// write). A sentence naming the file and the permission problem; empty when there is none and
// when nothing is there.
QString accessProblem(const QString& path, bool write = false);

// The tables of `tables` missing from the database at `path`, in the order of `tables`. Empty
// when none is missing, and when the file cannot be opened as a database at all (the opening
// then reports it as damaged).
QStringList missingTables(const QString& path, const QStringList& tables);

// Tables whose absence the opening of each kind of database reports (rather than making them
// anew, as it silently does for the tables later layouts added): a copy that lacks one is never
// accepted in place of the live file nor as its backup.
//  - invent.mdb: the general inventory's register and designations with the lists an item
//    refers to that the opening checks and every layout has held: lignes, designat, origine,
//    Affect, sortie, fournisseurs. Not required: etats (the opening never checks it), classes
//    and the library's lists that the file only carries (Salles, Auteurs, Themes, Editeurs,
//    Collections, Langues, cond_pret), the report tables textes, Tempon1, Tempon2, and the
//    tables of later layouts (clas_des, s_Cla_Des, desi_per, Famille, Permanent, utilisateurs,
//    ParaPerm), which the opening makes when missing.
//  - Perm<year>.MDB: those and Permanent and desi_per, which its opening reads.
//  - Redoreve.mdb: livre, inscri, abonne, pret, and the tables without which its opening
//    refuses the file (Auteurs, Themes, Editeurs, Collections, Langues, cond_pret, textes,
//    Tempon1, Tempon2, Sortie); not Classes or Tempon3, which the opening adds.
QStringList requiredTablesMain();
QStringList requiredTablesYearly();
QStringList requiredTablesLibrary();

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
}  // namespace testing

}  // namespace common
