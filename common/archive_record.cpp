/*
 * Keeps a journal of the dated archives being built, and settles at start-up those that a stop
 * interrupted. recordArchive and unrecordArchive each read the whole journal through readRecord,
 * which checks every line with parse. They change the list of Recorded entries and write it back
 * whole with writeRecord. recoverInterruptedArchives holds a FolderWork on the program folder
 * while it reads the journal and calls settleArchive on each reachable place. It then rewrites the
 * journal with only the unreachable entries and settles leftover ".old" and ".tmp" names in its
 * own folder. Only after releasing the lock does it show the messages it gathered.
 */
#include "common/archive_record.h"

#include "common/archive_names.h"
#include "common/journal.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace common {

namespace {

// The first field of every journal line; parse refuses a line that does not start with it.
const QString kLineTag = QStringLiteral("archive");
// Suffixes added to an archive's path: the copy still being built, and the former archive waiting
// between the two renames.
const QString kTemp = QStringLiteral(".tmp");
const QString kFormer = QStringLiteral(".old");

// One journal line, in the field order linesOf writes and parse reads.
struct Recorded {
    QString place;   // canonical, absolute
    QString name;    // "<yyyyMMdd>.QZV" or ".SVR"
    QString former;  // "<device>:<inode>" of the former archive, or "-"
    QString path() const { return QDir(place).filePath(name); }
};

// Device and inode: a renamed archive is still the same one, whatever was read in it since.
QString inodeOf(const QString& path)
{
    // Keeps the first two ':'-separated fields, so "2049:131:<rest>" becomes "2049:131". kNoFile
    // passes through unchanged, so it can be stored as `former`.
    const QString identity = fileIdentity(path);
    return identity == kNoFile ? identity : identity.section(QLatin1Char(':'), 0, 1);
}

// Also true for a link whose target is gone, which QFileInfo::exists alone reports as absent.
bool exists(const QString& path) { return QFileInfo::exists(path) || isLink(path); }

QString programFolder() { return os::programFolder(); }

QList<QStringList> linesOf(const QList<Recorded>& records)
{
    QList<QStringList> lines;
    for (const Recorded& r : records) lines << QStringList{kLineTag, r.place, r.name, r.former};
    return lines;
}

// A record line checked against what an archive makes; false with `why` when it fails.
bool parse(const QStringList& f, int index, Recorded& r, QString& why)
{
    // The "<digits>:<digits>" form that inodeOf produces.
    static const QRegularExpression inode(QStringLiteral("^\\d{1,20}:\\d{1,20}$"));
    QString shown = f.join(QLatin1Char(' '));
    // The quoted line is cut to 80 characters in all: 77 kept plus "...".
    if (shown.size() > 80) shown = shown.left(77) + QStringLiteral("...");
    const auto fails = [&](const QString& what) {
        why = QStringLiteral("a une ligne ") + QString::number(index + 3) + QStringLiteral(" qui ") + what +
              QStringLiteral(" (« ") + shown + QStringLiteral(" »)");
        return false;
    };
    if (f.size() != 4 || f[0] != kLineTag) return fails(QStringLiteral("n'est pas une ligne de journal"));
    r = {f[1], f[2], f[3]};
    // The place must be absolute, use '/' only, be already clean and hold no ".." part;
    // "/media/key/./x" fails because cleanPath changes it.
    if (!r.place.startsWith(QLatin1Char('/')) || r.place.contains(QLatin1Char('\\')) ||
        QDir::cleanPath(r.place) != r.place || r.place.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return fails(QStringLiteral("ne nomme pas un emplacement d'archives"));
    if (!isDatedArchiveName(r.name)) return fails(QStringLiteral("ne nomme pas une archive datée"));
    if (r.former != kNoFile && !inode.match(r.former).hasMatch())
        return fails(QStringLiteral("n'est pas une ligne de journal"));
    // Links are checked only when the place exists as a folder; an absent place passes, so that
    // recovery can report it as out of reach.
    if (QFileInfo(r.place).isDir()) {
        // The place as recorded, with no link on its way, and no link among the names acted on.
        if (QFileInfo(r.place).canonicalFilePath() != r.place || isLink(r.path()) || isLink(r.path() + kTemp) ||
            isLink(r.path() + kFormer))
            return fails(QStringLiteral("passe par un lien symbolique"));
    }
    return true;
}

// The record's lines; a record that fails is set aside, and `notes` says so.
std::optional<QList<Recorded>> readRecord(QStringList& notes)
{
    const QString path = archiveRecordPath();
    const JournalRead read = readJournal(path, programFolder());
    QList<Recorded> records;
    // No journal gives an empty list and no note.
    if (read.state == JournalRead::State::Absent) return records;
    QString why = read.why;
    if (read.state == JournalRead::State::Read) {
        bool good = true;
        // Stops at the first bad line, with `why` set by parse; a journal that could not be read
        // skips the loop and keeps read.why.
        for (int i = 0; i < read.lines.size() && good; ++i) {
            Recorded r;
            good = parse(read.lines[i], i, r, why);
            records << r;
        }
        if (good) return records;
    }
    // The journal is moved aside and the note tells why; nullopt tells callers that there is no
    // usable list.
    notes << refusedJournalText(QStringLiteral("ARCHIVES\\remplace.jnl"), why, setJournalAside(path));
    return std::nullopt;
}

bool writeRecord(const QList<Recorded>& records)
{
    const QString path = archiveRecordPath();
    // The ARCHIVES folder is created only when there is something to write.
    if (!records.isEmpty() && !os::makeFolder(QFileInfo(path).path())) return false;
    return writeJournal(path, programFolder(), linesOf(records));
}

// "20250315.QZV" gives "15/03/2025".
QString dayOf(const QString& name) { return archiveNameDate(name); }

// What became of a recorded archive once settled, for the user.
enum class Outcome { Made, FormerPutBack, FormerKept, NothingMade };

}  // namespace

bool isArchiveFile(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^(invent\\.mdb|Redoreve\\.mdb|Perm\\d{4}\\.mdb)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch() || name.startsWith(QLatin1String(".copy-"));
}

bool isDatedArchiveName(const QString& name)
{
    // No case-insensitive option: "20250315.qzv" is refused.
    static const QRegularExpression re(QStringLiteral("^\\d{8}\\.(QZV|SVR)$"));
    return re.match(name).hasMatch();
}

QString archiveRecordPath()
{
    return QDir(os::resolve(os::join(programFolder(), QStringLiteral("\\ARCHIVES")))).filePath(QStringLiteral("remplace.jnl"));
}

void removeArchive(const QString& path)
{
    // A link is neither removed nor followed.
    if (isLink(path)) return;
    if (QFileInfo(path).isFile()) {
        os::removeFile(path);
        return;
    }
    // Only the names isArchiveFile accepts are removed; any other file stays in the folder before
    // os::removeFolder is called.
    for (const QString& name : os::listFiles(path, QStringLiteral("*")))
        if (isArchiveFile(name)) os::removeFile(QDir(path).filePath(name));
    os::removeFolder(path);
}

bool settleArchive(const QString& archive)
{
    const QString former = archive + kFormer;
    bool putBack = false;
    // With both "X.old" and "X" present, the new archive had taken the name and the ".old" goes.
    // With "X" absent, "X.old" is renamed back. A ".old" that is a link is left alone.
    if (exists(former) && !isLink(former)) {
        if (exists(archive))
            removeArchive(former);
        else
            putBack = os::renameFile(former, archive);
    }
    // The ".tmp" goes in every case, whether or not the former archive was put back.
    if (exists(archive + kTemp)) removeArchive(archive + kTemp);
    return putBack;
}

bool recordArchive(const QString& archive)
{
    QStringList notes;
    // A journal set aside yields an empty list, so the new journal holds only this archive.
    const std::optional<QList<Recorded>> read = readRecord(notes);
    for (const QString& note : notes) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, QString());
    QList<Recorded> records = read.value_or(QList<Recorded>{});
    const QFileInfo info(archive);
    // The former archive's identity is taken now, before the new one is built; kNoFile when no
    // archive of that name exists yet.
    Recorded r{folderKey(info.absolutePath()), info.fileName(), exists(archive) ? inodeOf(archive) : kNoFile};
    if (r.place.isEmpty()) return false;
    // One line per place and name: a second recording of the same archive replaces its line.
    records.removeIf([&](const Recorded& o) { return o.place == r.place && o.name == r.name; });
    records << r;
    return writeRecord(records);
}

void unrecordArchive(const QString& archive, bool made)
{
    QStringList notes;
    const std::optional<QList<Recorded>> read = readRecord(notes);
    for (const QString& note : notes) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, QString());
    // The journal was set aside: nothing is removed and nothing is written.
    if (!read) return;
    QList<Recorded> records = *read;
    const QFileInfo info(archive);
    const QString place = folderKey(info.absolutePath()), name = info.fileName();
    // When `made`, every line of that name in any place goes; otherwise only the one of this
    // place. The journal is written only if a line went.
    if (records.removeIf([&](const Recorded& o) { return o.name == name && (made || o.place == place); }) > 0)
        writeRecord(records);
}

QStringList recoverInterruptedArchives(const QString& ownPlace, const QString& title)
{
    QStringList restored;
    QStringList notes;      // the record set aside
    QStringList notMade;    // days left without today's archive
    QStringList outOfReach; // places not there
    // Held in an optional so the lock can be released with reset() before any message waits on the
    // user.
    std::optional<FolderWork> work(std::in_place, programFolder());
    // An archive is being made meanwhile: its maker settles it.
    if (work->busy()) return restored;
    const std::optional<QList<Recorded>> read = readRecord(notes);
    QList<Recorded> waiting;
    const auto where = [](const Recorded& r) {
        return QStringLiteral("L'archivage du ") + dayOf(r.name) + QStringLiteral(" vers ") + QDir::toNativeSeparators(r.place);
    };
    for (const Recorded& r : read.value_or(QList<Recorded>{})) {
        // Only unreachable entries are kept; they are what the journal is rewritten with.
        if (!QFileInfo(r.place).isDir()) {
            waiting << r;
            outOfReach << where(r) + QStringLiteral(" a été interrompu et cet emplacement est absent : branchez la clé ou "
                                                    "refaites l'archivage du jour.");
            continue;
        }
        // Checked before settling, since settleArchive removes or renames the ".old".
        const bool hadFormer = exists(r.path() + kFormer);
        if (settleArchive(r.path())) {
            restored << r.path();
            continue;
        }
        if (hadFormer) continue;  // the new archive had taken the name: it is whole
        // With no ".old": a missing archive means nothing was made. An archive whose identity
        // still equals the recorded former means the new one never replaced it. Any other identity
        // is a new archive that took the name, and nothing is said.
        if (!exists(r.path()))
            notMade << where(r) + QStringLiteral(" a été interrompu avant d'avoir rien fait : ce jour n'a pas d'archive. "
                                                 "Refaites l'archivage du jour.");
        else if (r.former != kNoFile && inodeOf(r.path()) == r.former)
            notMade << where(r) + QStringLiteral(" a été interrompu : l'archive précédente de ce jour est conservée telle "
                                                 "qu'elle était. Refaites l'archivage du jour.");
    }
    // Settled entries drop out; the journal keeps only places that were out of reach.
    if (read) writeRecord(waiting);
    // And those of the program's own place that no record names (an archive of the former layout).
    static const QRegularExpression leftover(QStringLiteral("^(\\d{8}\\.(?:QZV|SVR))\\.(?:old|tmp)$"));
    for (const QString& name : os::listFolders(ownPlace, QStringLiteral("*")) + os::listFiles(ownPlace, QStringLiteral("*"))) {
        const auto m = leftover.match(name);
        if (!m.hasMatch() || isLink(QDir(ownPlace).filePath(name))) continue;
        const QString archive = QDir::cleanPath(QDir(ownPlace).filePath(m.captured(1)));
        // An archive already put back through the journal is not listed twice.
        if (settleArchive(archive) && !restored.contains(archive)) restored << archive;
    }
    work.reset();
    for (const QString& note : notes) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, title);
    if (!restored.isEmpty()) {
        QStringList lines;
        for (const QString& archive : restored)
            lines << dayOf(QFileInfo(archive).fileName()) + QStringLiteral(" : ") + QDir::toNativeSeparators(archive);
        ui::message(QStringLiteral("Un archivage interrompu a été annulé ; archive remise en place :\n") +
                        lines.join(QLatin1Char('\n')) + QStringLiteral("\nRefaites l'archivage du jour."),
                    ui::Buttons::Ok, ui::Icon::Information, title);
    }
    if (!notMade.isEmpty() || !outOfReach.isEmpty())
        ui::message((notMade + outOfReach).join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Exclamation, title);
    // Paths of the archives whose former copy was put back; empty when another work held the
    // folder.
    return restored;
}

}  // namespace common
