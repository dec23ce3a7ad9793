// The record of the dated archives being made, "ARCHIVES\remplace.jnl" of the program folder (a
// journal of common/journal.h), which both programs' start-ups settle: El_tarvel's
// "<yyyyMMdd>.QZV" folders and Sorvane's "<yyyyMMdd>.SVR" files, wherever they are made (a USB
// key too).
//
// Promises:
//  - An archive is built as "<name>.tmp" in its place and takes its name once whole; a former
//    archive of that day waits as "<name>.old" between the two renames. Its place and name, with
//    the identity of the former archive when there is one, are recorded before its first file is
//    written and until it is whole; the maker holds the folder's work lock meanwhile.
//  - recoverInterruptedArchives() acts on the record only while no work of the folder is under
//    way, when it is this folder's and every line names a dated archive ("<yyyyMMdd>.QZV" or
//    ".SVR") in an absolute place without "..", with no symbolic link on its way nor among the
//    names it acts on; otherwise the record is set aside and told, and nothing is touched.
//  - For each recorded archive whose place is there: the former archive gets its name back when
//    the new one had not taken it; the ".tmp" and a superseded ".old" go (an archive folder loses
//    only the archive files it holds, and only an emptied folder goes). The user is told of every
//    day whose archive was not made (its former archive kept or put back, or none at all).
//  - A recorded place that is not there is told (the day, the place, "branchez la clé ou refaites
//    l'archivage du jour") and stays recorded until it comes back or an archive of that day is
//    made again.
//  - In the program's own archive place, leftovers of an archive of the former layout (a
//    "<name>.old" or "<name>.tmp" that no record names) are settled the same way.
#pragma once

#include <QString>
#include <QStringList>

namespace common {

// "invent.mdb", "Redoreve.mdb", "Perm<year>.mdb" and what a copy cut short leaves (".copy-..."):
// the only files an archive folder that is settled or deleted loses.
bool isArchiveFile(const QString& name);
// "<yyyyMMdd>.QZV" or "<yyyyMMdd>.SVR".
bool isDatedArchiveName(const QString& name);

// The record, "ARCHIVES\remplace.jnl" of the program folder.
QString archiveRecordPath();

// Records the archive `archive` ("<place>/<name>") before it is made (with the identity of the
// former one when there is one); false when the record cannot be written.
bool recordArchive(const QString& archive);
// Drops its line: once it is whole (`made`), with any line of the same day elsewhere, since the
// day has its archive; otherwise (a failure told at once, its ".tmp" removed) its line alone.
void unrecordArchive(const QString& archive, bool made);
// Settles `archive` as a stop may have left it: the former one back when the new one had not
// taken the name, ".tmp" and a superseded ".old" removed. True when the former was put back.
bool settleArchive(const QString& archive);
// Removes what `path` holds of an archive (see isArchiveFile) and then the folder when empty,
// or the archive file `path` itself.
void removeArchive(const QString& path);

// The start-up's settling (see above), `ownPlace` being the program's ARCHIVES folder; the
// messages carry `title`. Returns the archives whose former one was put back.
QStringList recoverInterruptedArchives(const QString& ownPlace, const QString& title);

}  // namespace common
