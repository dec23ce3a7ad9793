/*
 * Turns the swap journal's lines into sets of replaced files and back, and maps each line's names
 * onto files on disk. readSwapJournal takes the raw lines from readJournal and passes them to
 * parseSets, which checks them in order against the names a replacement makes. parseSets also
 * refuses any named file that is a symbolic link. On any failure the sets are cleared, the journal
 * is set aside and a note tells why. writeSwapJournal goes the other way through linesOf. The
 * recorded* functions build Recorded values from folderKey and archivesFolderOf, and parseSets
 * calls them too, so the link check resolves files exactly as the later work does.
 */
#include "common/file_safety/swap_journal.h"

#include "common/file_safety/archive_names.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/work_names.h"
#include "platform/os/os.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace common {

namespace {

// Each journal line begins with one of these tags; linesOf writes them and parseSets dispatches on
// them, so the two must keep the same spelling.
const QString kSetTag = QStringLiteral("ensemble");
const QString kFileTag = QStringLiteral("fichier");
const QString kStepTag = QStringLiteral("P_Decalage");
const QString kPreparing = QStringLiteral("préparation");
const QString kSwapping = QStringLiteral("échange");
const QString kMainName = QStringLiteral("invent.mdb");
const QString kArchivesPrefix = QStringLiteral("ARCHIVES/");

const QStringList& operationNames()
{
    // The list is indexed by Operation, so index i names Operation(i) and "importation" is Import;
    // reordering it changes how journals already written are read.
    static const QStringList names{QStringLiteral("remplacement"), QStringLiteral("importation"),
                                   QStringLiteral("réparation"), QStringLiteral("restauration")};
    return names;
}

QList<QStringList> linesOf(const std::vector<JournalSet>& sets)
{
    QList<QStringList> lines;
    for (const JournalSet& s : sets) {
        // value() gives an empty string for an index outside the list, and parseSets refuses an
        // empty operation field.
        lines << QStringList{kSetTag, s.id, operationNames().value(int(s.operation)), s.swapping ? kSwapping : kPreparing};
        for (const JournalEntry& e : s.entries) lines << QStringList{kFileTag, e.target, e.kept, e.original.text(), e.fresh.text()};
        // A step line is written only for a stepped set, and its name field is always the main
        // database's name.
        if (s.stepped) lines << QStringList{kStepTag, kMainName, QString::number(s.before), QString::number(s.after)};
    }
    return lines;
}

// Refuses separators of either kind, "." and "..", so a name from the journal cannot leave its
// folder.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString shorten(const QStringList& fields)
{
    QString text = fields.join(QLatin1Char(' '));
    // A 100-character line keeps its first 77 characters plus "...", 80 in all.
    if (text.size() > 80) text = text.left(77) + QStringLiteral("...");
    return text;
}

// A name of the folder, or of its ARCHIVES, that is a link: never acted on.
bool isLinkAt(const Recorded& r) { return r.look().link; }

// The sets of a journal read for `folder`, each line checked against what the replacement
// makes; false with `why` (a clause about the journal) at the first line that fails.
bool parseSets(const QList<QStringList>& lines, const QString& folder, std::vector<JournalSet>& sets, QString& why)
{
    // Ids are 1 to 64 ASCII letters, digits or hyphens; newSetId's "<pid>-<ms>" fits.
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Za-z-]{1,64}$"));
    const auto fails = [&](int index, const QString& what) {
        // lines[0] is the journal's third line because the two header lines come first, so index +
        // 3 is the line number counted from 1.
        why = QStringLiteral("a une ligne ") + QString::number(index + 3) + QStringLiteral(" qui ") + what + QStringLiteral(" (« ") +
              shorten(lines[index]) + QStringLiteral(" »)");
        return false;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList& f = lines[i];
        if (f.value(0) == kSetTag) {
            if (f.size() != 4 || !idPattern.match(f[1]).hasMatch() || !operationNames().contains(f[2]) ||
                (f[3] != kPreparing && f[3] != kSwapping))
                return fails(i, QStringLiteral("n'est pas une ligne de journal"));
            // A new set line closes the previous set, which must hold a file; the failure points
            // at the line before this one.
            if (!sets.empty() && sets.back().entries.empty()) return fails(i - 1, QStringLiteral("n'a aucun fichier"));
            JournalSet s;
            s.id = f[1];
            s.operation = Operation(operationNames().indexOf(f[2]));
            s.swapping = f[3] == kSwapping;
            sets.push_back(s);
        } else if (f.value(0) == kFileTag) {
            if (sets.empty() || f.size() != 5) return fails(i, QStringLiteral("n'est pas une ligne de journal"));
            const std::optional<FileIdentity> original = FileIdentity::parse(f[3]), fresh = FileIdentity::parse(f[4]);
            // value_or lets the entry be built before the check below refuses an identity that did
            // not parse.
            JournalEntry e{f[1], f[2], original.value_or(FileIdentity{}), fresh.value_or(FileIdentity{})};
            if (!isPlainName(e.target) || !isOwnDatabaseName(e.target))
                return fails(i, QStringLiteral("nomme un fichier qui n'est pas une base de ce dossier"));
            const bool inArchives = e.kept.startsWith(kArchivesPrefix, Qt::CaseInsensitive);
            const QString keptName = inArchives ? e.kept.mid(kArchivesPrefix.size()) : e.kept;
            // kNoName is accepted only when the original is none; otherwise the kept name must be
            // the target's ".old" (plain or numbered) in the folder, or a kept copy in ARCHIVES
            // with a valid time.
            const bool keptValid = e.kept == kNoName ||
                                   (isPlainName(keptName) &&
                                    (inArchives ? isKeptCopyOf(keptName, e.target) : isOldFileOf(keptName, e.target)));
            if (!keptValid || !original || !fresh || (!e.original.none() && e.kept == kNoName))
                return fails(i, QStringLiteral("nomme un fichier que le remplacement ne fait pas"));
            // An ARCHIVES name needs that folder to exist now, since recordedKept resolves it
            // there.
            if (inArchives && archivesFolderOf(folder).isEmpty())
                return fails(i, QStringLiteral("nomme le dossier ARCHIVES, qui n'est pas là"));
            // Each named file is resolved as it will be acted on and refused if it is a link.
            if (isLinkAt(recordedTarget(folder, e)) || isLinkAt(recordedNew(folder, e)) ||
                (e.kept != kNoName && isLinkAt(recordedKept(folder, e))))
                return fails(i, QStringLiteral("passe par un lien symbolique"));
            sets.back().entries.push_back(e);
        } else if (f.value(0) == kStepTag) {
            bool beforeOk = false, afterOk = false;
            const int before = f.value(2).toInt(&beforeOk), after = f.value(3).toInt(&afterOk);
            // A step follows a set, once per set, names the main database in any case, and holds
            // two values in 0..9999 that differ by exactly one, such as 12 and 13 in either order.
            if (sets.empty() || sets.back().stepped || f.size() != 4 || f[1].compare(kMainName, Qt::CaseInsensitive) != 0 ||
                !beforeOk || !afterOk || before < 0 || after < 0 || before > 9999 || after > 9999 ||
                std::abs(after - before) != 1 || isLinkAt(recordedMain(folder)))
                return fails(i, QStringLiteral("n'est pas un pas d'exercice de ce dossier"));
            sets.back().stepped = true;
            sets.back().before = before;
            sets.back().after = after;
        } else {
            return fails(i, QStringLiteral("n'est pas une ligne de journal"));
        }
    }
    // The last set needs a file as well; the failure points at the journal's last line.
    if (!sets.empty() && sets.back().entries.empty()) return fails(int(lines.size()) - 1, QStringLiteral("n'a aucun fichier"));
    return true;
}

// The name `name` of `folder` as it is on disk, found without regard to case as the programs find
// their files; `name` itself when there is none.
QString onDisk(const QString& folder, const QString& name)
{
    const QString found = QFileInfo(os::resolve(QDir(folder).filePath(name))).fileName();
    // The name from resolve is kept only when it matches ignoring case; otherwise `name` is
    // returned unchanged.
    return found.compare(name, Qt::CaseInsensitive) == 0 ? found : name;
}

}  // namespace

QString swapJournalPath(const QString& folder) { return QDir(folder).filePath(kSwapJournalName); }

SwapJournal readSwapJournal(const QString& folder)
{
    SwapJournal journal;
    const QString path = swapJournalPath(folder);
    const JournalRead read = readJournal(path, folder);
    QString why = read.why;
    // A missing journal gives an empty journal that is not refused.
    if (read.state == JournalRead::State::Absent) return journal;
    if (read.state == JournalRead::State::Read && parseSets(read.lines, folder, journal.sets, why)) return journal;
    // Any sets filled before the failing line are dropped, so nothing of a refused journal is
    // acted on.
    journal.sets.clear();
    journal.refused = true;
    journal.note = refusedJournalText(kSwapJournalName, why, setJournalAside(path));
    return journal;
}

bool writeSwapJournal(const QString& folder, const std::vector<JournalSet>& sets, os::CopyError* why)
{
    return writeJournal(swapJournalPath(folder), folder, linesOf(sets), why);
}

QString newSetId()
{
    // For example, pid 4120 at 1700000000000 ms gives "4120-1700000000000".
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
           QString::number(QDateTime::currentMSecsSinceEpoch());
}

Recorded recordedMain(const QString& folder)
{
    const QString key = folderKey(folder);
    // The main database carries no expected identity.
    return {key, onDisk(key, kMainName), {}};
}

Recorded recordedTarget(const QString& folder, const JournalEntry& e)
{
    const QString key = folderKey(folder);
    // The target is expected to have the fresh identity, because after the swap the new file
    // stands under the target's name.
    return {key, onDisk(key, e.target), e.fresh};
}

Recorded recordedKept(const QString& folder, const JournalEntry& e)
{
    // The prefix is compared ignoring case, as in parseSets, so both read the same lines as
    // ARCHIVES names.
    if (e.kept.startsWith(kArchivesPrefix, Qt::CaseInsensitive)) {
        const QString archives = archivesFolderOf(folder);
        return {archives, onDisk(archives, e.kept.mid(kArchivesPrefix.size())), e.original};
    }
    const QString key = folderKey(folder);
    return {key, onDisk(key, e.kept), e.original};
}

Recorded recordedNew(const QString& folder, const JournalEntry& e)
{
    const QString key = folderKey(folder);
    // The ".new" name is built from the target's name on disk, so it follows the target's case.
    return {key, onDisk(key, newFileFor(recordedTarget(folder, e).name)), e.fresh};
}

QString relativeKept(const QString& folder, const QString& path)
{
    // The canonical path is empty when the directory does not exist; the isEmpty test below keeps
    // that from matching an empty ARCHIVES result.
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString name = QFileInfo(path).fileName();
    if (dir == folderKey(folder)) return name;
    if (!dir.isEmpty() && dir == archivesFolderOf(folder)) return kArchivesPrefix + name;
    return path;  // not a name the start-up acts on: it sets the journal aside
}

bool isKeptInArchives(const QString& relative) { return relative.startsWith(kArchivesPrefix, Qt::CaseInsensitive); }

QString shownKept(const QString& relative)
{
    // "ARCHIVES/x.mdb" is shown as "ARCHIVES\x.mdb"; a name in the program folder is shown
    // unchanged.
    return relative.startsWith(kArchivesPrefix, Qt::CaseInsensitive)
               ? shownInArchives(relative.mid(kArchivesPrefix.size()))
               : relative;
}

}  // namespace common
