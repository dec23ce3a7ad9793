/*
 * Records in the program's ARCHIVES folder each temporary that a file copy or a work folder makes,
 * so that a later start can remove what an interrupted run left behind. copyWithReason passes each
 * temporary that os::copyFile names to a TemporaryRecord, and turns a failed copy into a numbered
 * message. WorkFolder records the locked folder it makes and removes that folder when it goes.
 * settleTemporaries runs at start-up and reads every record file. It removes the temporaries that
 * no running copy still uses, rewrites each record with the ones still in use, sets aside a record
 * it cannot read, and tells once of the temporaries that no record names.
 */
#include "common/copies.h"

#include "common/guarded_files.h"
#include "common/journal.h"
#include "common/leftovers.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace common {

namespace {

// Error numbers carried by CopyFailure: 75 for a refused or unexplained copy, 53 for a missing
// source.
constexpr int kPathFileAccess = 75;
constexpr int kFileNotFound = 53;

const QString kLineTag = QStringLiteral("temporaire");
// Record files are named copie-, then 16 hex digits, then .jnl: the form that isRecordName accepts
// and that TemporaryRecord::record builds.
const QString kRecordPrefix = QStringLiteral("copie-");
const QString kRecordSuffix = QStringLiteral(".jnl");

bool isRecordName(const QString& name)
{
    // Lowercase hex only, matching QString::number's base-16 output in TemporaryRecord::record;
    // settleTemporaries skips any other file in ARCHIVES.
    static const QRegularExpression re(QStringLiteral("^copie-[0-9a-f]{16}\\.jnl$"));
    return re.match(name).hasMatch();
}

// A record line checked against what the copies and repairs write: a temporary of theirs in an
// absolute folder; false when it names anything else.
bool parseLine(const QStringList& f, Recorded& r)
{
    // A line holds the tag, the folder, the temporary's name and its identity text; the folder
    // must be absolute, already clean and free of "..".
    if (f.size() != 4 || f[0] != kLineTag) return false;
    r = {f[1], f[2], f[3]};
    static const QRegularExpression temporary(QStringLiteral("^\\.(copy|travail)-[A-Za-z0-9]{6}$"));
    return r.folder.startsWith(QLatin1Char('/')) && QDir::cleanPath(r.folder) == r.folder &&
           !r.folder.split(QLatin1Char('/')).contains(QStringLiteral("..")) && temporary.match(r.name).hasMatch() &&
           isIdentityText(r.identity);
}

// The temporaries of the program folder and of its ARCHIVES that no record names (`named`: those
// still recorded; left by an earlier version, or by a copy whose record went): never acted on.
QList<Leftover> unrecordedTemporaries(const QStringList& named)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.(copy|travail)-[A-Za-z0-9]{6}$"));
    QList<Leftover> found;
    // Names found in the program folder are shown bare; names found in the archives folder are
    // prefixed with ARCHIVES\.
    for (const auto& [folder, shown] : {std::pair{folderKey(os::programFolder()), QString()},
                                        std::pair{archivesFolder(), QStringLiteral("ARCHIVES\\")}}) {
        const os::FolderHandle handle = os::FolderHandle::open(folder);
        for (const QString& name : handle.names()) {
            const QString path = QDir(folder).filePath(name);
            // A name becomes a leftover only when it matches the pattern, no kept record names it
            // and handle.unused reports it free; it is only listed, never removed.
            if (temporary.match(name).hasMatch() && !named.contains(path) && handle.unused(name))
                found << Leftover{path, shown + name};
        }
    }
    return found;
}

}  // namespace

CopyFailure copyFailure(const QString& from, const QString& to, os::CopyError why, const QString& place)
{
    const QString name = QFileInfo(from).fileName();
    const QString folder = QDir::toNativeSeparators(place.isEmpty() ? QFileInfo(to).absolutePath() : place);
    switch (why) {
    case os::CopyError::NoSpace: {
        // Another disk can be chosen for an archive, never for the program's own folder.
        const QString into = QFileInfo(QFileInfo(to).absolutePath()).canonicalFilePath();
        // into is empty when the destination folder cannot be resolved, and the message then
        // offers another disk.
        const bool own = !into.isEmpty() && (into == folderKey(os::programFolder()) || into == archivesFolder());
        return {db::err::DiskFull, QStringLiteral("Espace disque insuffisant : le disque de ") + folder +
                                       QStringLiteral(" est plein, ") + name + QStringLiteral(" n'a pas pu y être copié.\n") +
                                       (own ? QStringLiteral("Libérez de la place sur le disque du dossier du programme, puis "
                                                             "recommencez.")
                                            : QStringLiteral("Libérez de la place sur ce disque (ou choisissez-en un autre), "
                                                             "puis recommencez."))};
    }
    case os::CopyError::Denied:
        return {kPathFileAccess, QStringLiteral("Copie impossible de ") + name + QStringLiteral(" : le programme n'a pas le droit "
                                                                                             "d'écrire dans ") + folder +
                                     QLatin1Char('.')};
    case os::CopyError::SourceMissing: return {kFileNotFound, QStringLiteral("Fichier introuvable : ") + from};
    case os::CopyError::None:
    case os::CopyError::Other: break;
    }
    // None and Other fall through to the generic message, which names the full source path.
    return {kPathFileAccess, QStringLiteral("Copie impossible de ") + from};
}

bool copyWithReason(const QString& from, const QString& to, CopyFailure& failure, const QString& place,
                    const std::function<bool(const QString& temporary)>& alsoRecord)
{
    ui::Progress progress(QStringLiteral("Copie de ") + QFileInfo(from).fileName());
    TemporaryRecord record;
    bool unrecorded = false;  // the record could not be written: the copy was not made
    // Each temporary goes into the program's own record first; alsoRecord is asked only when that
    // write succeeded.
    const auto recordIt = [&](const QString& temporary) {
        unrecorded = !record.record(temporary);
        return !unrecorded && (!alsoRecord || alsoRecord(temporary));
    };
    os::CopyError why = os::CopyError::None;
    if (os::copyFile(from, to, &why, progress.callback(), recordIt)) return true;
    if (os::testing::lastCopyAbandoned()) record.leave();
    // When the record could not be written, the message names the ARCHIVES folder rather than the
    // copy's error.
    failure = !unrecorded
                  ? copyFailure(from, to, why, place)
                  : CopyFailure{kPathFileAccess, QStringLiteral("Copie impossible de ") + QFileInfo(from).fileName() +
                                                     QStringLiteral(" : le dossier ARCHIVES du programme ne peut recevoir "
                                                                    "le relevé de la copie.")};
    return false;
}

TemporaryRecord::~TemporaryRecord()
{
    // Writes the record back with no lines, so the temporary it named is no longer claimed at
    // settling.
    if (!record_.isEmpty()) writeJournal(record_, os::programFolder(), {});
}

bool TemporaryRecord::record(const QString& path)
{
    // archivesFolder(true) gives an empty path when no ARCHIVES folder is available, and then
    // nothing is recorded.
    const QString archives = archivesFolder(true);
    if (archives.isEmpty()) return false;
    const Recorded temporary = recordedAt(path);
    const os::EntryInfo entry = temporary.look();
    // A missing temporary or a symbolic link is never recorded, so settling never acts through a
    // link.
    if (!entry.exists || entry.link) return false;
    QString name;
    // Draws random 64-bit names until one is free; for example, 0xab gives
    // copie-00000000000000ab.jnl.
    do {
        name = kRecordPrefix + QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, QLatin1Char('0')) +
               kRecordSuffix;
    } while (QFileInfo::exists(QDir(archives).filePath(name)));
    const QString record = QDir(archives).filePath(name);
    if (!writeJournal(record, os::programFolder(),
                      {QStringList{kLineTag, temporary.folder, temporary.name, identityOf(entry, true)}}))
        return false;
    // Only the newest temporary stays recorded: the previous record is emptied after the new one
    // is written.
    if (!record_.isEmpty()) writeJournal(record_, os::programFolder(), {});
    record_ = record;
    return true;
}

WorkFolder::WorkFolder(const QString& parent)
{
    // The child is made under the parent's canonical path; if that fails, handle_ is invalid and
    // the destructor does nothing.
    handle_ = os::FolderHandle::open(QFileInfo(parent).canonicalFilePath()).makeLockedChild(QStringLiteral(".travail-"));
    // recorded_ is false when the record could not be written, yet the folder still exists.
    if (handle_.valid()) recorded_ = record_.record(handle_.path());
}

WorkFolder::~WorkFolder()
{
    if (!handle_.valid()) return;
    const QString parent = QFileInfo(handle_.path()).absolutePath();
    // Its own folder, still the one it made: emptied of what the work wrote, then removed.
    actOnRecorded({parent, QFileInfo(handle_.path()).fileName(), identityOf(handle_.self(), true)}, Act::Remove);
}

QString WorkFolder::file(const QString& name) const { return QDir(handle_.path()).filePath(name); }

void settleTemporaries(const QString& title)
{
    // Without an ARCHIVES folder there are no records and no leftover scan.
    const QString archives = archivesFolder();
    if (archives.isEmpty()) return;
    const os::FolderHandle folder = os::FolderHandle::open(archives);
    QStringList notes;
    QStringList named;  // the temporaries still recorded
    for (const QString& name : folder.names()) {
        if (!isRecordName(name)) continue;
        const QString path = QDir(archives).filePath(name);
        const JournalRead read = readJournal(path, os::programFolder());
        QList<QStringList> left;
        bool good = read.state == JournalRead::State::Read;
        QString why = read.why;
        for (int i = 0; good && i < read.lines.size(); ++i) {
            Recorded r;
            if (!parseLine(read.lines[i], r)) {
                good = false;
                why = QStringLiteral("a une ligne ") + QString::number(i + 3) +
                      QStringLiteral(" qui ne nomme pas un fichier temporaire de copie");
                break;
            }
            // Still written by a copy that runs: the record stays for a later start.
            if (actOnRecorded(r, Act::RemoveUnused) == Acted::InUse) {
                left << read.lines[i];
                named << r.path();
            }
        }
        // A sound record is rewritten with only the lines still in use. A record with a bad line
        // is set aside whole, though the lines before it have already been acted on.
        if (good)
            writeJournal(path, os::programFolder(), left);
        else if (read.state != JournalRead::State::Absent)
            notes << refusedJournalText(QStringLiteral("ARCHIVES\\") + name, why, setJournalAside(path));
    }
    // Notes are shown only after every record is handled; the leftover scan then skips the paths
    // still recorded.
    for (const QString& note : notes) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, title);
    tellLeftoversOnce(unrecordedTemporaries(named), QStringLiteral("de copies interrompues"), title);
}

}  // namespace common
