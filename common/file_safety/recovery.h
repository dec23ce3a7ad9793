// The start-up's recovery of a replacement of database files that a stop cut short
// (common/file_safety/replace_files.h), from the folder's swap journal (common/file_safety/swap_journal.h).
//
// Promises:
//  - It runs only while no work of the folder is under way (the folder's work lock); otherwise it
//    does nothing, and the work settles its own set.
//  - A journal that is not this folder's, or that names what no replacement makes, is set aside
//    and told; nothing is done after it.
//  - A set being prepared loses the new files it recorded, each only while it is the file
//    recorded (common/file_safety/guarded_files.h); nothing live was touched yet.
//  - A set stopped in its swap is undone: each original goes back only when it is the very file
//    the journal kept, and only over the very file the set put in place, which goes; a file
//    changed since stays, both are kept and the user is told. A file the set put where there was
//    none goes only when it is the year a closing opened: any other (a database in service) stays
//    and is told. A set that went with a year step the main database already holds is complete
//    and stays; one whose step cannot be read yet waits in the journal for a later start. The
//    main database and every file a line names are found whatever the case of their names.
//  - Every step is checked: a set with a file that could not be put back or removed stays in
//    the journal and is taken up again at the next start; so is every set when the journal
//    cannot be written.
//  - Nothing is put in place that the journal does not name with its identity: a missing
//    database is left to the backup offer, which weighs its repaired copy and kept originals
//    with the other copies (common/file_safety/backup_copy.h). A "<database>.new" that no line names is
//    left where it is and told once (common/file_safety/leftovers.h).
//  - It returns, once the folder is free again, what was set aside, stopped, put back, removed,
//    kept as it was and left for the next start, and why, as facts: the program's teller words
//    them (common/base/startup_words.h).
#pragma once

#include "common/file_safety/leftovers.h"
#include "common/file_safety/swap_journal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace common {

// A work stopped while it was being prepared, before it changed anything.
struct StoppedWork {
    Operation operation = Operation::Other;
    QStringList targets;  // the databases it was to replace, by name
    bool year = false;    // a closing of a year (closing) or its cancellation
    bool closing = false;
    int yearOf = 0;       // the year closed, or whose closing is cancelled; 0 when it cannot be read
    QStringList dropped;  // the new files it had made, removed (paths)
};

// A closing or its cancellation stopped in its swap.
struct YearWork {
    struct Kept {
        QString database;  // a database the completed work moved away
        QString keptAs;    // where it is kept, as the user finds it ("ARCHIVES\Perm2026.MDB")
    };
    bool closing = false;
    int from = 0;           // the year in place before the work
    int to = 0;             // the year it was to put in place
    bool complete = false;  // carried to its end (the main database held the step), else undone
    QList<Kept> kept;
    QStringList back;     // originals put back (paths)
    QStringList removed;  // files the work made, removed (paths)
};

// Why a file a stopped work named stays as it is.
enum class LeftWhy {
    ChangedSince,   // changed since the work: its original stays kept under `keptAs`
    OriginalGone,   // the original the work kept under `keptAs` is no longer as it left it
    InService,      // the work put it where there was none, and a database in service never goes
    ChangedNoOriginal,  // the work put it where there was none, and it changed since
};
struct LeftAsIs {
    QString target;  // its name in the folder
    LeftWhy why = LeftWhy::ChangedSince;
    QString keptAs;  // the original's kept name, as the user finds it
};

// A file that could not be put back (or removed): its set stays for the next start.
struct Unsettled {
    QString name;
    bool removal = false;
};

// What the recovery did, each file by its path.
struct Recovered {
    QStringList restored;  // originals put back
    QStringList removed;   // files the interrupted work made, removed by their identity
    QStringList kept;      // left as they are (changed since, or a database in service), and told why
    QStringList failed;    // could not be put back or removed: their set stays for the next start
    QStringList refused;   // journals set aside, each by the sentence that tells why
    QList<StoppedWork> stopped;
    std::optional<YearWork> year;  // the last closing or cancellation settled
    QStringList undone;         // originals put back by a work of no year (paths)
    QStringList undoneRemoved;  // files such a work made, removed (paths)
    QList<LeftAsIs> leftAsIs;
    QList<Unsettled> unsettled;
    bool unwritten = false;      // the journal could not be brought up to date
    QList<Leftover> leftovers;   // "<database>.new" files that no waiting set names
};
Recovered recoverInterruptedReplacements(const QString& folder);


}  // namespace common
