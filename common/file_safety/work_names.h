// The names the file-safety work of both programs gives what it writes on the disk, each made by
// one function here and recognised by one function here. Stored files, journals already on the
// disk and the other program rely on them: none of them may change.
//
// Promises:
//  - Every name is made exactly as it always was; a recogniser accepts what its maker makes and,
//    where the programs find their files whatever their case, that name in any case.
//  - The temporaries the platform layer writes (a copy's ".copy-XXXXXX", a whole-file write's
//    ".write-<random>") are named by platform/os/temporary_names.h, and the repair's copy
//    "<file>.repair" by the engine (db::kRepairingSuffix); they are recognised through those.
//  - The program folder's ARCHIVES is found by one function, archivesPath(), whatever its case.
#pragma once

#include "platform/os/temporary_names.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace common {

// ---- ARCHIVES ----

// `programFolder`'s ARCHIVES as the programs find it, whatever its case; it may not exist.
QString archivesPath(const QString& programFolder);
// The same resolved once (a link the user made to keep it elsewhere is followed; what is below it
// is named by this path, and nothing below it is followed), made first when missing with `make`;
// empty when it is not there.
QString archivesFolderOf(const QString& programFolder, bool make = false);
// archivesFolderOf() of the program folder (os::programFolder()).
QString archivesFolder(bool make = false);
// "ARCHIVES\<name>": how a file of ARCHIVES is named to the user.
QString shownInArchives(const QString& name);

// ---- the journals and records ----

inline const QString kSwapJournalName = QStringLiteral("remplace.jnl");     // in the program folder
inline const QString kArchiveRecordName = QStringLiteral("remplace.jnl");   // in its ARCHIVES
inline const QString kLeftoversMemoryName = QStringLiteral("restes.jnl");   // in its ARCHIVES
// A copy's record in ARCHIVES: "copie-", `random` as sixteen hexadecimal digits, ".jnl".
QString copyRecordName(quint64 random);
bool isCopyRecordName(const QString& name);

// ---- beside a database ----

// "<target>.new": the file a replacement builds to take the target's place.
QString newFileFor(const QString& target);
// The database name whose new file `name` is ("Perm2026.MDB.new" gives "Perm2026.MDB", any
// case); empty when it is not the new file of one of the programs' databases.
QString targetOfNewFile(const QString& name);
// "<target>.old" (`number` 1), else "<target>_<number>.old": an original a replacement keeps.
QString oldFileFor(const QString& target, int number = 1);
// True when `name` is such a kept original of the file named `target` (any case).
bool isOldFileOf(const QString& name, const QString& target);
// "<target>.rep" (`number` 1), else "<target>_<number>.rep": a repaired copy awaiting its swap.
QString repairCopyFor(const QString& target, int number = 1);
bool isRepairCopyOf(const QString& name, const QString& target);
// A database name of the programs ("invent.mdb", "Redoreve.mdb", "Perm<year>.mdb") alone or
// followed by what the work writes beside it (".repair", ".rep", then "-journal", "-wal", "-shm").
bool isWorkFileName(const QString& name);
// SQLite's files beside a database: a rollback journal, a write-ahead log and its shared memory.
inline const QString kRollbackJournalSuffix = QStringLiteral("-journal");
inline const QString kWalSuffix = QStringLiteral("-wal");
inline const QString kSharedMemorySuffix = QStringLiteral("-shm");
inline const QStringList kSideFileSuffixes{kRollbackJournalSuffix, kWalSuffix, kSharedMemorySuffix};

// ---- the temporaries of the copies and repairs ----

// A repair's work folder: this prefix and six letters or digits (os::FolderHandle::makeLockedChild).
inline const QString kWorkFolderPrefix = QStringLiteral(".travail-");
bool isWorkFolderName(const QString& name);
// A copy's temporary (os::copyFile) or a repair's work folder: what a copy record may name.
bool isCopyTemporaryName(const QString& name);

// ---- the backups in ARCHIVES ----

// A generation: "invent.MDB" of 14 March 2025 15:30:00 gives "invent_20250314_153000.MDB".
QString generationName(const QString& fileName, const QDateTime& when);
// True when `candidate` is a generation of `fileName`, with or without its "_<n>" (any case).
bool isGenerationOf(const QString& candidate, const QString& fileName);
// A kept copy: "Perm2026.MDB" of 14 March 2027 15:30:00 gives "Perm202620270314153000.MDB".
QString keptName(const QString& fileName, const QDateTime& when);
// True when `candidate` is such a kept copy of `fileName` (any case) with a true date and time.
bool isKeptCopyOf(const QString& candidate, const QString& fileName);
// What a generation's or a kept copy's name carries: its time (invalid when the digits are not
// one) and the number a name already taken got ("_2", ...; 1 when none).
struct NameStamp {
    QDateTime when;
    int number = 1;
};
std::optional<NameStamp> generationStamp(const QString& candidate, const QString& fileName);
std::optional<NameStamp> keptStamp(const QString& candidate, const QString& fileName);
// The time the name of a generation or of a kept copy carries, whatever file it is of; invalid
// when it carries none.
QDateTime timeInBackupName(const QString& name);
// `name` in `folder`, or, when a file already has it, "<base>_2<.ext>", "<base>_3<.ext>", ...
QString freePath(const QString& folder, const QString& name);
// The path in `folder`, free at the time of the call, under which `fileName` is kept at `when`
// (keptName(), or with "_2", ... when that one is taken).
QString keptPath(const QString& folder, const QString& fileName, const QDateTime& when);
// The generations of `fileName` in `folder`, newest first (file names).
QStringList generationsOf(const QString& folder, const QString& fileName);

// ---- a dated archive being made in its place ----

inline const QString kArchiveTemporarySuffix = QStringLiteral(".tmp");  // built under "<archive>.tmp"
inline const QString kArchiveFormerSuffix = QStringLiteral(".old");     // the day's former one meanwhile
QString archiveTemporaryFor(const QString& archive);
QString archiveFormerFor(const QString& archive);
// The archive name of which `name` is the former one ("20261210.QZV.old" gives "20261210.QZV");
// empty when `name` does not end in ".old" (compared as `cs` says).
QString archiveOfFormer(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// A dated archive's ".old" or ".tmp" ("<yyyyMMdd>.QZV.tmp", "<yyyyMMdd>.SVR.old", any case).
bool isArchiveLeftoverName(const QString& name);

}  // namespace common
