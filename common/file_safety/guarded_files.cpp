/*
 * Carries out the renames and removals a record asks for, each only after the entry at the
 * recorded name, seen through its folder's handle, matches its recorded identity. actOnRecorded
 * opens the folder once and rules out absent, link, changed and in-use entries. It then renames
 * through the handles, or removes SQLite's side files before the file itself, or empties a folder
 * of work files through removeFolderContents. The testing hooks let tests swap an entry just
 * before the act, or make a chosen act fail.
 */
#include "common/file_safety/guarded_files.h"

#include <QFileInfo>
#include <QStringList>

namespace common {

namespace {

// Empty by default; set only through the testing functions.
std::function<void(const Recorded&)> beforeAct;
std::function<bool(const QString&)> actFails;

// Built through Recorded::path, so the path handed to actFails is spelled as a record spells it.
QString pathIn(const os::FolderHandle& folder, const QString& name) { return Recorded{folder.path(), name, {}}.path(); }

bool removeIn(const os::FolderHandle& folder, const QString& name)
{
    if (actFails && actFails(pathIn(folder, name))) return false;
    return folder.removeFile(name);
}

Acted removeFolderContents(const os::FolderHandle& folder, const QString& name, const FileIdentity& identity)
{
    // The folder opened is the one recorded: one swapped in since the look is not emptied.
    const os::FolderHandle inside = folder.child(name);
    if (!inside.valid()) return Acted::Failed;
    // inode() compares device and inode alone, so a folder whose size or change time moved since
    // the record still matches.
    if (!identity.inode().matches(inside.self())) return Acted::Changed;
    bool failed = false;
    for (const QString& entry : inside.names()) {
        const os::EntryInfo info = inside.entry(entry);
        // Other names, links and non-files are left in place, which is what makes the folder end
        // as FolderKept.
        if (!isWorkFileName(entry) || info.link || !info.file) continue;
        // The removal sits left of ||, so it runs even after an earlier failure: every work file
        // is tried.
        failed = !removeIn(inside, entry) || failed;
    }
    if (failed) return Acted::Failed;
    return folder.removeEmptyFolder(name) ? Acted::Done : Acted::FolderKept;
}

}  // namespace

QString Recorded::path() const
{
    // Avoids a doubled slash when the folder already ends in one, such as "/".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

os::EntryInfo Recorded::look() const { return os::FolderHandle::open(folder).entry(name); }

Recorded recordedAt(const QString& path, const FileIdentity& identity)
{
    const QFileInfo info(path);
    // The folder is resolved, the name is not: a link at the name itself stays a link.
    // canonicalFilePath is empty when the folder does not exist.
    return {QFileInfo(info.absolutePath()).canonicalFilePath(), info.fileName(), identity};
}

FileIdentity fileIdentity(const QString& path) { return FileIdentity::of(recordedAt(path).look()); }

Acted actOnRecorded(const Recorded& what, Act act, const Recorded& to)
{
    const os::FolderHandle folder = os::FolderHandle::open(what.folder);
    // Anything at the folder's path that the handle could not open is reported as Link; nothing
    // there is Absent.
    if (!folder.valid()) return QFileInfo::exists(what.folder) ? Acted::Link : Acted::Absent;
    const os::EntryInfo info = folder.entry(what.name);
    if (!info.exists) return Acted::Absent;
    if (info.link) return Acted::Link;
    if (!what.identity.matches(info)) return Acted::Changed;
    // Only RemoveUnused asks whether the entry is still in use; plain Remove does not.
    if (act == Act::RemoveUnused && !folder.unused(what.name)) return Acted::InUse;
    if (beforeAct) beforeAct(what);
    if (act == Act::RenameTo) {
        // A rename within the same folder reuses the handle already opened.
        const os::FolderHandle target = to.folder == what.folder ? folder : os::FolderHandle::open(to.folder);
        if (!target.valid() || (actFails && actFails(what.path()))) return Acted::Failed;
        return folder.rename(what.name, target, to.name) ? Acted::Done : Acted::Failed;
    }
    // Reached only by removals, since a rename has returned above; a folder is emptied rather than
    // removed outright.
    if (info.folder) return removeFolderContents(folder, what.name, what.identity);
    if (!info.file) return Acted::Failed;
    // SQLite's files first: should one stay, the file stays too, still found by its record.
    for (const QString& side : kSideFileSuffixes) {
        const QString name = what.name + side;
        const os::EntryInfo sideInfo = folder.entry(name);
        // A side file that isn't there is skipped; the first one that cannot be removed stops
        // everything before the main file.
        if (sideInfo.exists && sideInfo.file && !removeIn(folder, name)) return Acted::Failed;
    }
    return removeIn(folder, what.name) ? Acted::Done : Acted::Failed;
}

namespace testing {
void setBeforeAct(std::function<void(const Recorded& what)> hook) { beforeAct = std::move(hook); }
void setActFails(std::function<bool(const QString& path)> fails) { actFails = std::move(fails); }
}  // namespace testing

}  // namespace common
