/*
 * Keeps the leftovers found from being told more than once, using a memory journal in the archives
 * folder of "reste" lines made of the tag, an absolute path and an identity. Lines whose file no
 * longer has the recorded identity are dropped first. Each found leftover whose line survives is
 * skipped, and every other one is returned and added to the memory. A refused memory is set aside
 * and its sentence returned, and the journal is rewritten only when the list changed.
 */
#include "common/file_safety/leftovers.h"

#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/work_names.h"
#include "platform/os/folder_handle.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace common {

namespace {

const QString kLineTag = QStringLiteral("reste");

QString memoryPath() { return QDir(archivesFolder()).filePath(kLeftoversMemoryName); }

QString identityAt(const QString& path) { return fileIdentity(path).text(); }

}  // namespace

NewLeftovers rememberLeftovers(const QList<Leftover>& found)
{
    // With no archives folder nothing is read or written: every leftover comes back as new, and
    // remembered is false.
    const bool remembering = !archivesFolder(!found.isEmpty()).isEmpty();
    const QString memory = remembering ? memoryPath() : QString();
    const JournalRead read = remembering ? readJournal(memory, os::programFolder()) : JournalRead{};
    QList<QStringList> remembered;
    // Lines of another tag or field count are left out, so the next write removes them.
    for (const QStringList& line : read.lines)
        if (line.size() == 3 && line[0] == kLineTag) remembered << line;
    // What was told and is still there, unchanged, is not new; the rest is forgotten.
    QList<QStringList> kept;
    for (const QStringList& line : remembered)
        if (identityAt(line[1]) == line[2]) kept << line;
    NewLeftovers fresh;
    for (const Leftover& l : found) {
        const QStringList line{kLineTag, QFileInfo(l.path).absoluteFilePath(), identityAt(l.path)};
        if (kept.contains(line)) continue;
        fresh.shown << l.shown;
        // Added at once, so a leftover found twice is told only once.
        kept << line;
    }
    if (read.state == JournalRead::State::Refused)
        fresh.refused = refusedJournalText(shownInArchives(kLeftoversMemoryName), read.why, setJournalAside(memory));
    // An emptied list removes the journal.
    fresh.remembered = remembering && (kept == remembered || writeJournal(memory, os::programFolder(), kept));
    return fresh;
}

}  // namespace common
