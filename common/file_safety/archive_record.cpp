#include "common/file_safety/archive_record.h"

#include "common/file_safety/archive_names.h"
#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/leftovers.h"
#include "common/file_safety/work_names.h"
#include "platform/os/folder_handle.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include <optional>
#include <utility>

namespace common {

namespace {

const QString kLineTag = QStringLiteral("archive");
const QString& kTemp = kArchiveTemporarySuffix;
const QString& kFormer = kArchiveFormerSuffix;
struct Line {
    QString place;      // canonical, absolute
    QString name;       // "<yyyyMMdd>.QZV" or ".SVR"
    FileIdentity former;     // the device and inode of the former archive, or none
    FileIdentity temporary;  // the device and inode of the archive being built, or none
    QString path() const { return QDir(place).filePath(name); }
    Recorded at(const QString& suffix, const FileIdentity& identity) const { return {place, name + suffix, identity}; }
};

QString programFolder() { return os::programFolder(); }

QList<QStringList> linesOf(const QList<Line>& lines)
{
    QList<QStringList> fields;
    for (const Line& l : lines) fields << QStringList{kLineTag, l.place, l.name, l.former.text(), l.temporary.text()};
    return fields;
}

// A record line checked against what an archive makes; false with `why` when it fails.
bool parse(const QStringList& f, int index, Line& l, QString& why)
{
    QString shown = f.join(QLatin1Char(' '));
    if (shown.size() > 80) shown = shown.left(77) + QStringLiteral("...");
    const auto fails = [&](const QString& what) {
        why = QStringLiteral("a une ligne ") + QString::number(index + 3) + QStringLiteral(" qui ") + what +
              QStringLiteral(" (« ") + shown + QStringLiteral(" »)");
        return false;
    };
    if (f.size() != 5 || f[0] != kLineTag) return fails(QStringLiteral("n'est pas une ligne de journal"));
    const std::optional<FileIdentity> former = FileIdentity::parse(f[3]), temporary = FileIdentity::parse(f[4]);
    l = {f[1], f[2], former.value_or(FileIdentity{}), temporary.value_or(FileIdentity{})};
    if (!l.place.startsWith(QLatin1Char('/')) || l.place.contains(QLatin1Char('\\')) ||
        QDir::cleanPath(l.place) != l.place || l.place.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return fails(QStringLiteral("ne nomme pas un emplacement d'archives"));
    if (!isDatedArchiveName(l.name)) return fails(QStringLiteral("ne nomme pas une archive datée"));
    // Device and inode alone, or none: the archives are recorded while they are written.
    if (!former || !temporary || former->whole() || temporary->whole())
        return fails(QStringLiteral("n'est pas une ligne de journal"));
    if (QFileInfo(l.place).isDir()) {
        // The place as recorded, with no link on its way, and no link among the names acted on.
        const os::FolderHandle place = os::FolderHandle::open(l.place);
        if (!place.valid() || place.entry(l.name).link || place.entry(l.name + kTemp).link || place.entry(l.name + kFormer).link)
            return fails(QStringLiteral("passe par un lien symbolique"));
    }
    return true;
}

// The record's lines; a record that fails is set aside, and `notes` says so.
std::optional<QList<Line>> readRecord(QStringList& notes)
{
    const QString path = archiveRecordPath();
    const JournalRead read = readJournal(path, programFolder());
    QList<Line> lines;
    if (read.state == JournalRead::State::Absent) return lines;
    QString why = read.why;
    if (read.state == JournalRead::State::Read) {
        bool good = true;
        for (int i = 0; i < read.lines.size() && good; ++i) {
            Line l;
            good = parse(read.lines[i], i, l, why);
            lines << l;
        }
        if (good) return lines;
    }
    notes << refusedJournalText(shownInArchives(kArchiveRecordName), why, setJournalAside(path));
    return std::nullopt;
}

// The records refused and set aside on the maker's way, by the sentences that tell them, until
// the maker takes them (takeArchiveRecordNotes()).
QStringList metOnTheWay;

// The record as the maker reads it: a refused one is set aside and kept for the maker to tell.
QList<Line> readForMaker()
{
    const std::optional<QList<Line>> read = readRecord(metOnTheWay);
    return read.value_or(QList<Line>{});
}

bool writeRecord(const QList<Line>& lines, os::CopyError* why = nullptr)
{
    if (why) *why = os::CopyError::Other;
    if (!lines.isEmpty() && archivesFolder(true).isEmpty()) return false;
    return writeJournal(archiveRecordPath(), programFolder(), linesOf(lines), why);
}

// Both folders on one disk (one device).
bool sameDisk(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev;
}

// `archive` split as a record names it.
Line lineFor(const QString& archive)
{
    const QFileInfo info(archive);
    return {folderKey(info.absolutePath()), info.fileName(), {}, {}};
}

// The record's line for `archive`, if any.
std::optional<Line> recordedLine(const QString& archive)
{
    const Line wanted = lineFor(archive);
    for (const Line& l : readForMaker())
        if (l.place == wanted.place && l.name == wanted.name) return l;
    return std::nullopt;
}

os::EntryInfo look(const Line& l, const QString& suffix) { return l.at(suffix, {}).look(); }

using Became = ArchiveBecame;

// Settles one line whose place is there; `inTheWay` gets what is at the archive's ".old" and
// ".tmp" names that the line does not name by its identity.
SettledArchive settleLine(const Line& l, QList<Leftover>& inTheWay)
{
    SettledArchive done{l.place, l.name, Became::Other, {}, false};
    const auto remove = [&](const QString& suffix, const FileIdentity& identity) {
        const Acted a = actOnRecorded(l.at(suffix, identity), Act::Remove);
        if (a == Acted::Done) done.removed << QDir::toNativeSeparators(l.path() + suffix);
        // A folder that keeps what is not the work's stays as a leftover, told once: not a failure.
        done.failed = done.failed || a == Acted::Failed;
    };
    const os::EntryInfo current = look(l, {});
    const bool formerIsOurs = l.former.matches(look(l, kFormer));
    const bool newTookName = l.temporary.matches(current);
    done.outcome = !current.exists             ? Became::NothingMade
                   : newTookName               ? Became::Whole
                   : l.former.matches(current) ? Became::FormerKept
                                               : Became::Other;
    if (formerIsOurs) {
        if (!current.exists) {
            const bool back = actOnRecorded(l.at(kFormer, l.former), Act::RenameTo, l.at({}, {})) == Acted::Done;
            done.outcome = back ? Became::FormerPutBack : Became::FormerAside;
            done.failed = !back;
        } else if (newTookName) {
            remove(kFormer, l.former);
        } else {
            done.outcome = Became::FormerAside;  // something else took its name: it stays aside
        }
    }
    if (l.temporary.matches(look(l, kTemp))) remove(kTemp, l.temporary);
    const auto ours = [&](const QString& suffix) {
        return suffix == kFormer ? formerIsOurs : l.temporary.matches(look(l, kTemp));
    };
    for (const QString& suffix : {kFormer, kTemp})
        if (look(l, suffix).exists && !ours(suffix))
            inTheWay << Leftover{l.path() + suffix, QDir::toNativeSeparators(l.path() + suffix)};
    return done;
}

}  // namespace

bool isDatedArchiveName(const QString& name)
{
    // Without regard to case, as the programs find their archives.
    static const QRegularExpression re(QStringLiteral("^\\d{8}\\.(QZV|SVR)$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QString archiveRecordPath()
{
    return QDir(archivesPath(programFolder())).filePath(kArchiveRecordName);
}

QString settleArchive(const QString& archive)
{
    QList<Leftover> inTheWay;
    const Line here = lineFor(archive);
    // The line of this archive, or of this day elsewhere whose files are these (a key mounted at
    // another path): what it recorded is what may be acted on, here.
    QList<Line> lines = readForMaker();
    std::optional<qsizetype> matched;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.name != here.name) continue;
        Line moved = l;
        moved.place = here.place;
        if (l.place == here.place ||
            l.former.matches(look(moved, kFormer)) || l.temporary.matches(look(moved, kTemp))) {
            matched = i;
            if (l.place == here.place) break;
        }
    }
    if (matched && os::FolderHandle::open(here.place).valid()) {
        Line line = lines[*matched];
        line.place = here.place;
        // What could not be settled keeps its line, for the next start; nothing is built over it.
        if (settleLine(line, inTheWay).failed)
            return QStringLiteral("L'archivage ne peut se faire : ce qu'un archivage interrompu a laissé à ") +
                   QDir::toNativeSeparators(here.path()) +
                   QStringLiteral(" ne peut être renommé ou supprimé. Vérifiez que cet emplacement peut être écrit, puis "
                                  "recommencez.");
        lines.removeAt(*matched);
        if (!writeRecord(lines))
            return QStringLiteral("L'archivage ne peut se faire : le dossier ARCHIVES du programme ne peut être écrit.");
    } else {
        for (const QString& suffix : {kFormer, kTemp})
            if (look(here, suffix).exists) inTheWay << Leftover{here.path() + suffix, QDir::toNativeSeparators(here.path() + suffix)};
    }
    if (inTheWay.isEmpty()) return {};
    QStringList names;
    for (const Leftover& l : inTheWay) names << l.shown;
    return QStringLiteral("L'archivage ne peut se faire : ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(" est à l'emplacement de l'archive et aucun journal ne le nomme ; il n'est ni remplacé ni "
                          "supprimé.\nDéplacez-le (ou supprimez-le s'il ne sert plus), puis recommencez.");
}

namespace {

Outcome recordingOf(const QString& archive)
{
    QList<Line> lines = readForMaker();
    Line l = lineFor(archive);
    const QString place = QFileInfo(archive).absolutePath();
    if (l.place.isEmpty()) return outcomeAt(Cause::PlaceGone, place);
    l.former = FileIdentity::of(look(l, {}), true);
    lines.removeIf([&](const Line& o) { return o.place == l.place && o.name == l.name; });
    lines << l;
    os::CopyError why = os::CopyError::None;
    if (writeRecord(lines, &why)) return {};
    // The record is the program folder's, in its ARCHIVES: its disk refused it. The user is told
    // of the place chosen when the archive goes on that same disk, else of the program folder.
    const QString program = os::programFolder();
    const Cause told = causeOf(why);
    const Cause cause = told == Cause::Other || told == Cause::None ? causeAt(archivesFolder(), Cause::Other) : told;
    return outcomeAt(cause, sameDisk(place, program) ? place : program, {},
                     cause == Cause::Other ? QStringLiteral("Le dossier ARCHIVES du programme ne peut être écrit.") : QString());
}

}  // namespace

bool recordArchive(const QString& archive, Outcome* why)
{
    const Outcome o = recordingOf(archive);
    if (why) *why = o;
    return o.ok();
}

bool recordArchiveTemporary(const QString& archive, const QString& temporary)
{
    QList<Line> lines = readForMaker();
    const Line wanted = lineFor(archive);
    const FileIdentity identity = FileIdentity::of(recordedAt(temporary).look(), true);
    for (Line& l : lines)
        if (l.place == wanted.place && l.name == wanted.name && !identity.none()) {
            l.temporary = identity;
            return writeRecord(lines);
        }
    return false;
}

bool setFormerAside(const QString& archive)
{
    const std::optional<Line> l = recordedLine(archive);
    return l && !l->former.none() && actOnRecorded(l->at({}, l->former), Act::RenameTo, l->at(kFormer, {})) == Acted::Done;
}

bool takeArchiveName(const QString& archive)
{
    const std::optional<Line> l = recordedLine(archive);
    return l && !l->temporary.none() && actOnRecorded(l->at(kTemp, l->temporary), Act::RenameTo, l->at({}, {})) == Acted::Done;
}

bool putFormerBack(const QString& archive)
{
    const std::optional<Line> l = recordedLine(archive);
    return l && !l->former.none() && actOnRecorded(l->at(kFormer, l->former), Act::RenameTo, l->at({}, {})) == Acted::Done;
}

namespace {

// The entry at `suffix` that `identity` recorded is gone (or was never made).
bool droppedAt(const Line& l, const QString& suffix, const FileIdentity& identity)
{
    return !identity.matches(look(l, suffix));
}

bool drop(const QString& archive, const QString& suffix, FileIdentity Line::*identity)
{
    const std::optional<Line> l = recordedLine(archive);
    if (!l || ((*l).*identity).none()) return true;
    const Acted a = actOnRecorded(l->at(suffix, (*l).*identity), Act::Remove);
    return a != Acted::Failed;
}

}  // namespace

QStringList takeArchiveRecordNotes() { return std::exchange(metOnTheWay, {}); }

bool dropFormer(const QString& archive) { return drop(archive, kFormer, &Line::former); }

bool dropTemporary(const QString& archive) { return drop(archive, kTemp, &Line::temporary); }

bool unrecordArchive(const QString& archive, bool made)
{
    const std::optional<QList<Line>> read = readRecord(metOnTheWay);
    if (!read) return false;
    const Line wanted = lineFor(archive);
    QList<Line> lines;
    bool stays = false;
    for (const Line& o : *read) {
        const bool day = o.name == wanted.name && (made || o.place == wanted.place);
        // Its line stays while its ".old" or ".tmp" is there, for the next start to settle them.
        const bool left = o.place == wanted.place && o.name == wanted.name &&
                          !(droppedAt(o, kFormer, o.former) && droppedAt(o, kTemp, o.temporary));
        if (!day || left) lines << o;
        stays = stays || left;
    }
    if (lines.size() != read->size() && !writeRecord(lines)) return false;
    return !stays;
}

QStringList archivePlacesUnderWay()
{
    const JournalRead read = readJournal(archiveRecordPath(), programFolder());
    QStringList places;
    for (int i = 0; i < read.lines.size(); ++i) {
        Line l;
        QString why;
        if (!parse(read.lines[i], i, l, why)) return {};
        places << l.place << l.path() + kTemp;
    }
    return places;
}

namespace {

// What no record names in the program's own place (an archive of the former layout).
void unrecordedInOwnPlace(const QString& ownPlace, QList<Leftover>& leftovers)
{
    const os::FolderHandle own = os::FolderHandle::open(QFileInfo(ownPlace).canonicalFilePath());
    for (const QString& name : own.names()) {
        const QString path = QDir(own.path()).filePath(name);
        const bool listed = std::any_of(leftovers.begin(), leftovers.end(), [&](const Leftover& l) { return l.path == path; });
        if (isArchiveLeftoverName(name) && !listed) leftovers << Leftover{path, shownInArchives(name)};
    }
}

}  // namespace

SettledArchives recoverInterruptedArchives(const QString& ownPlace)
{
    SettledArchives done;
    std::optional<FolderWork> work(std::in_place, programFolder());
    // An archive is being made meanwhile: its maker settles it.
    if (work->busy()) return done;
    const std::optional<QList<Line>> read = readRecord(done.refused);
    QList<Line> waiting;
    for (const Line& l : read.value_or(QList<Line>{})) {
        if (!os::FolderHandle::open(l.place).valid()) {
            waiting << l;
            done.days << SettledArchive{l.place, l.name, Became::PlaceAbsent, {}, false};
            continue;
        }
        const SettledArchive day = settleLine(l, done.leftovers);
        if (day.outcome == Became::FormerPutBack) done.restored << l.path();
        if (day.failed) waiting << l;
        done.days << day;
    }
    done.unwritten = read && !writeRecord(waiting);
    unrecordedInOwnPlace(ownPlace, done.leftovers);
    return done;
}

}  // namespace common
