#include "common/file_safety/copies.h"

#include "common/file_safety/archive_record.h"
#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/leftovers.h"
#include "common/file_safety/work_names.h"
#include "platform/db/db.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace common {

namespace {


const QString kLineTag = QStringLiteral("temporaire");
// The folders the copies and repairs write their temporaries in: the program folder, a work
// folder of the repair in it, its ARCHIVES, and the places of the archives under way.
bool isCopyPlace(const QString& folder, const QStringList& places)
{
    const QString program = folderKey(os::programFolder());
    const QString archives = archivesFolder();
    if (folder == program || (!archives.isEmpty() && folder == archives) || places.contains(folder)) return true;
    return QFileInfo(folder).path() == program && isWorkFolderName(QFileInfo(folder).fileName());
}

// A record line checked against what the copies and repairs write: a temporary of theirs in a
// folder they write in; `why` says what is wrong otherwise.
bool parseLine(const QStringList& f, const QStringList& places, Recorded& r, QString& why)
{
    why = QStringLiteral("ne nomme pas un fichier temporaire de copie");
    if (f.size() != 4 || f[0] != kLineTag) return false;
    const std::optional<FileIdentity> identity = FileIdentity::parse(f[3]);
    r = {f[1], f[2], identity.value_or(FileIdentity{})};
    if (!r.folder.startsWith(QLatin1Char('/')) || QDir::cleanPath(r.folder) != r.folder ||
        r.folder.split(QLatin1Char('/')).contains(QStringLiteral("..")) || !isCopyTemporaryName(r.name) ||
        r.identity.none())
        return false;
    why = QStringLiteral("nomme un fichier hors du dossier du programme et des archives en cours");
    return isCopyPlace(r.folder, places);
}

// How the user finds `path`: by its name in the program folder, "ARCHIVES\<name>" in its
// ARCHIVES, its whole path elsewhere.
QString shown(const QString& path)
{
    const QString folder = QFileInfo(path).path(), name = QFileInfo(path).fileName();
    if (folder == folderKey(os::programFolder())) return name;
    if (!archivesFolder().isEmpty() && folder == archivesFolder()) return shownInArchives(name);
    return QDir::toNativeSeparators(path);
}

// What the settling of the temporaries did, for its message.
struct Settling {
    QStringList removed;  // temporaries removed
    QStringList failed;   // could not be removed: their record stays for the next start
    QStringList notes;    // records set aside
    QStringList named;    // temporaries still recorded
    QList<Leftover> odd;  // what has a temporary's name but is not a file of ours
};

// One record: each temporary it names that no work holds goes, then the record; what could not be
// removed, or is still in use, keeps its line for the next start.
void settleRecord(const QString& path, const QStringList& places, Settling& done)
{
    const JournalRead read = readJournal(path, os::programFolder());
    const QString shownRecord = shownInArchives(QFileInfo(path).fileName());
    QString why = read.why;
    QList<Recorded> temporaries;
    for (int i = 0; read.state == JournalRead::State::Read && i < read.lines.size(); ++i) {
        Recorded r;
        if (!parseLine(read.lines[i], places, r, why)) {
            why = QStringLiteral("a une ligne ") + QString::number(i + 3) + QStringLiteral(" qui ") + why;
            break;
        }
        temporaries << r;
    }
    // Every line checked first: a record refused has nothing done after it.
    if (read.state != JournalRead::State::Read || temporaries.size() != read.lines.size()) {
        if (read.state != JournalRead::State::Absent) done.notes << refusedJournalText(shownRecord, why, setJournalAside(path));
        return;
    }
    QList<QStringList> left;
    for (qsizetype i = 0; i < temporaries.size(); ++i) {
        const Recorded& r = temporaries[i];
        // Still written by a copy that runs, or not removed: the line stays for a later start. Gone,
        // or not the entry recorded, or a folder holding what is not the work's: the line goes.
        const Acted a = actOnRecorded(r, Act::RemoveUnused);
        if (a == Acted::Done) done.removed << shown(r.path());
        if (a == Acted::Failed) done.failed << shown(r.path());
        if (a == Acted::InUse || a == Acted::Failed) {
            left << read.lines[i];
            done.named << r.path();
        }
    }
    if (!writeJournal(path, os::programFolder(), left)) done.failed << shownRecord;
}

// The temporaries of the whole-file writes (os::writeWholeFile) that a stop left in the folders
// they write in: each goes once no writer holds it; one that is not a plain file stays, told once.
void settleWrites(Settling& done)
{
    QStringList folders{folderKey(os::programFolder()), archivesFolder(), folderKey(os::systemFolder())};
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        const os::FolderHandle handle = os::FolderHandle::open(folder);
        for (const QString& name : handle.names()) {
            if (!os::isWriteTemporaryName(name)) continue;
            const os::EntryInfo entry = handle.entry(name);
            const QString path = QDir(folder).filePath(name);
            if (entry.link || !entry.file) {
                done.odd << Leftover{path, shown(path)};
                continue;
            }
            const Acted a = actOnRecorded(Recorded{folder, name, FileIdentity::of(entry)}, Act::RemoveUnused);
            if (a == Acted::Done) done.removed << shown(path);
            if (a == Acted::Failed) done.failed << shown(path);
        }
    }
}

// The temporaries of the program folder and of its ARCHIVES that no record names (`named`: those
// still recorded; left by an earlier version, or by a copy whose record went): never acted on.
QList<Leftover> unrecordedTemporaries(const QStringList& named)
{
    QList<Leftover> found;
    for (const auto& [folder, shown] : {std::pair{folderKey(os::programFolder()), QString()},
                                        std::pair{archivesFolder(), shownInArchives({})}}) {
        const os::FolderHandle handle = os::FolderHandle::open(folder);
        for (const QString& name : handle.names()) {
            const QString path = QDir(folder).filePath(name);
            if (isCopyTemporaryName(name) && !named.contains(path) && handle.unused(name))
                found << Leftover{path, shown + name};
        }
    }
    return found;
}

}  // namespace

CopyFailure failureOf(const Outcome& outcome) { return {outcome.number, tell(outcome), outcome}; }

CopyFailure copyFailure(const QString& from, const QString& to, os::CopyError why, const QString& place)
{
    const QString folder = place.isEmpty() ? QFileInfo(os::resolve(to)).absolutePath() : place;
    const Cause cause = causeOf(why);
    return failureOf(outcomeAt(cause, folder, QFileInfo(from).fileName(),
                               cause == Cause::Other ? QStringLiteral("Copie impossible de ") + QFileInfo(from).fileName()
                                                     : QString()));
}

bool copyWithReason(const QString& from, const QString& to, CopyFailure& failure, const QString& place,
                    const std::function<bool(const QString& temporary)>& alsoRecord)
{
    ui::Progress progress(QStringLiteral("Copie de ") + QFileInfo(from).fileName());
    TemporaryRecord record;
    bool unrecorded = false;  // the record could not be written: the copy was not made
    os::CopyError recordWhy = os::CopyError::None;
    const auto recordIt = [&](const QString& temporary) {
        unrecorded = !record.record(temporary, &recordWhy);
        return !unrecorded && (!alsoRecord || alsoRecord(temporary));
    };
    os::CopyError why = os::CopyError::None;
    if (os::copyFile(from, to, &why, progress.callback(), recordIt)) return true;
    if (os::testing::lastCopyAbandoned()) record.leave();
    if (!unrecorded) {
        failure = copyFailure(from, to, why, place);
        return false;
    }
    // The record goes in the program folder's ARCHIVES: its disk, not the copy's place, refused it.
    const Cause cause = causeOf(recordWhy);
    failure = failureOf(outcomeAt(cause, os::programFolder(), QFileInfo(from).fileName(),
                                  cause == Cause::Other ? QStringLiteral("Copie impossible de ") + QFileInfo(from).fileName() +
                                                              QStringLiteral(" : le dossier ARCHIVES du programme ne peut "
                                                                             "être écrit.")
                                                        : QString()));
    return false;
}

TemporaryRecord::~TemporaryRecord()
{
    if (!record_.isEmpty()) writeJournal(record_, os::programFolder(), {});
}

bool TemporaryRecord::record(const QString& path, os::CopyError* why)
{
    const QString archives = archivesFolder(true);
    if (why) *why = os::CopyError::Other;
    if (archives.isEmpty()) return false;
    const Recorded temporary = recordedAt(path);
    const os::EntryInfo entry = temporary.look();
    if (!entry.exists || entry.link) return false;
    QString name;
    do {
        name = copyRecordName(QRandomGenerator::global()->generate64());
    } while (QFileInfo::exists(QDir(archives).filePath(name)));
    const QString record = QDir(archives).filePath(name);
    if (!writeJournal(record, os::programFolder(),
                      {QStringList{kLineTag, temporary.folder, temporary.name, FileIdentity::of(entry, true).text()}}, why))
        return false;
    if (!record_.isEmpty()) writeJournal(record_, os::programFolder(), {});
    record_ = record;
    return true;
}

WorkFolder::WorkFolder(const QString& parent)
{
    handle_ = os::FolderHandle::open(QFileInfo(parent).canonicalFilePath()).makeLockedChild(kWorkFolderPrefix);
    if (handle_.valid()) recorded_ = record_.record(handle_.path());
}

WorkFolder::~WorkFolder()
{
    if (!handle_.valid()) return;
    const QString parent = QFileInfo(handle_.path()).absolutePath();
    // Its own folder, still the one it made: emptied of what the work wrote, then removed.
    actOnRecorded({parent, QFileInfo(handle_.path()).fileName(), FileIdentity::of(handle_.self(), true)}, Act::Remove);
}

QString WorkFolder::file(const QString& name) const { return QDir(handle_.path()).filePath(name); }

SettledTemporaries settleTemporaries()
{
    Settling done;
    if (const QString archives = archivesFolder(); !archives.isEmpty()) {
        // Read before the archives' own settling, which drops the lines of the archives under way.
        const QStringList places = archivePlacesUnderWay();
        for (const QString& name : os::FolderHandle::open(archives).names())
            if (isCopyRecordName(name)) settleRecord(QDir(archives).filePath(name), places, done);
    }
    settleWrites(done);
    return {done.removed, done.failed, done.notes, unrecordedTemporaries(done.named) + done.odd};
}

}  // namespace common
