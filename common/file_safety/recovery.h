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
//  - The user is told, once the folder is free again, what was set aside, stopped, put back,
//    removed, kept as it was and left for the next start, and why (title `title`).
#pragma once

#include <QString>
#include <QStringList>

namespace common {

// What the recovery did, each file by its path.
struct Recovered {
    QStringList restored;  // originals put back
    QStringList removed;   // files the interrupted work made, removed by their identity
    QStringList kept;      // left as they are (changed since, or a database in service), and told why
    QStringList failed;    // could not be put back or removed: their set stays for the next start
};
Recovered recoverInterruptedReplacements(const QString& folder, const QString& title);

}  // namespace common
