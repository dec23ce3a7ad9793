// The record of the dated archives being made, "ARCHIVES\remplace.jnl" of the program folder (a
// journal of common/file_safety/journal.h), which both programs' start-ups settle: El_tarvel's
// "<yyyyMMdd>.QZV" folders and Sorvane's "<yyyyMMdd>.SVR" files, wherever they are made (a USB
// key too).
//
// Each line: archive <place> <name> <former> <temporary>: the place (canonical, absolute), the
// archive's name, and the device and inode of the day's former archive and of the archive being
// built ("-" for none yet).
//
// Promises:
//  - An archive is recorded before its first file is written (and before its database is checked),
//    built as "<name>.tmp" in its place (recorded with its identity as soon as it exists), and takes
//    its name once whole; a former archive of that day waits as "<name>.old" between the two
//    renames. The maker holds the folder's work lock meanwhile, and each of its renames and
//    removals acts on what the record names, by its identity (common/file_safety/guarded_files.h).
//  - recoverInterruptedArchives() acts on the record only while no work of the folder is under
//    way, when it is this folder's and every line names a dated archive ("<yyyyMMdd>.QZV" or
//    ".SVR") in an absolute place without "..", with no symbolic link on its way nor among the
//    names it acts on; otherwise the record is set aside and told, and nothing is touched.
//  - For each recorded archive whose place is there: the former archive gets its name back when
//    the new one had not taken it; the ".tmp" and a superseded ".old" go; each only while it is
//    the one recorded (an archive folder loses only the database files it holds, and only an
//    emptied folder goes). The user is told of every day whose archive was not made (its former
//    archive kept or put back, or none at all), whatever step the stop fell on, and of what was
//    removed. A rename or removal that fails keeps the line for the next start, and is told; so
//    is a record that cannot be written.
//  - The archive names are found whatever their case ("20261213.svr" as "20261213.SVR").
//  - A recorded place that is not there is told (the day, the place, "branchez la clé ou refaites
//    l'archivage du jour") and stays recorded until it comes back or an archive of that day is
//    made again.
//  - A "<name>.old" or "<name>.tmp" that no record names (an archive of the former layout, a
//    copy the user made) is never acted on: it is told once (common/file_safety/leftovers.h), and an archive
//    of that day refuses to be made over it, naming it.
#pragma once

#include "common/file_safety/leftovers.h"
#include "common/file_safety/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace common {

// "<yyyyMMdd>.QZV" or "<yyyyMMdd>.SVR".
bool isDatedArchiveName(const QString& name);

// The record, "ARCHIVES\remplace.jnl" of the program folder.
QString archiveRecordPath();

// ---- the maker's steps, the folder's work lock held ----
// Settles what an earlier making of `archive` ("<place>/<name>") left, as its record line says.
// Empty when the archive may be made; otherwise a sentence naming what is in its way (a
// "<name>.tmp" or "<name>.old" that no record names).
QString settleArchive(const QString& archive);
// Records the archive before anything is done for it (with the identity of the former one when
// there is one); the outcome says why when the record cannot be written (the disk it names is the
// place of the archive when the program folder is on that disk, else the program folder's).
bool recordArchive(const QString& archive, Outcome* why = nullptr);
// The archive's "<name>.tmp" is made (for a file: the copy's temporary, which takes that name):
// its identity goes into the record. False when the record cannot be written.
bool recordArchiveTemporary(const QString& archive, const QString& temporary);
// The renames and removals of the making, each on the entry the record names by its identity.
bool setFormerAside(const QString& archive);   // "<name>" -> "<name>.old"
bool takeArchiveName(const QString& archive);  // "<name>.tmp" -> "<name>"
bool putFormerBack(const QString& archive);    // "<name>.old" -> "<name>"
bool dropFormer(const QString& archive);       // "<name>.old" goes (false: it could not be removed)
bool dropTemporary(const QString& archive);    // "<name>.tmp" goes (false: it could not be removed)
// Drops its line: once it is whole (`made`), with any line of the same day elsewhere, since the
// day has its archive; otherwise (a failure told at once, its ".tmp" removed) its line alone.
// A line whose ".old" or ".tmp" is still there as recorded stays for the next start, which
// settles it and tells it; false then, or when the record cannot be written.
bool unrecordArchive(const QString& archive, bool made);

// The records refused and set aside by the maker's steps since the last call, each by the
// sentence that tells it (the record is read by every step; one not ours is never acted on):
// the maker says them under its program's title.
QStringList takeArchiveRecordNotes();

// The folders the archives under way write in, as the record names them: each place, and the
// "<name>.tmp" folder an inventory archive is built in. None when the record cannot be read (its
// settling tells why).
QStringList archivePlacesUnderWay();

// What became of a recorded archive once settled.
enum class ArchiveBecame { Whole, FormerPutBack, FormerKept, FormerAside, NothingMade, Other, PlaceAbsent };

// One archive under way that a stop cut short, settled.
struct SettledArchive {
    QString place;  // where it was made (absolute)
    QString name;   // "<yyyyMMdd>.QZV" or ".SVR"
    ArchiveBecame outcome = ArchiveBecame::Other;
    QStringList removed;  // what the making left and the settling removed, as the user finds it
    bool failed = false;  // a rename or removal that could not be made: its line stays
};

// What the start-up's settling of the archives did.
struct SettledArchives {
    QStringList restored;        // the archives whose former one was put back
    QStringList refused;         // the record set aside, by the sentence that tells why
    QList<SettledArchive> days;  // each line settled, in the record's order
    bool unwritten = false;      // the record could not be brought up to date
    QList<Leftover> leftovers;   // what no record names
};

// The start-up's settling (see above), `ownPlace` being the program's ARCHIVES folder.
SettledArchives recoverInterruptedArchives(const QString& ownPlace);

}  // namespace common
