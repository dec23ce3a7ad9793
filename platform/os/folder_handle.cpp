// Folders held by their handle (openat, fstatat, unlinkat, renameat2, all without following links).
#include "platform/os/folder_handle.h"

#include "platform/os/os.h"
#include "platform/os/temporary_names.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {
namespace {

// One component of a path: never empty, never "." or "..", never holding a separator.
bool plainName(const QString& name)
{
    // Rejects NUL as well, since the name is handed to the system as a C string and a NUL would
    // silently cut it short.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Copies of a handle share one descriptor, which is closed once, when the last copy goes away.
std::shared_ptr<const int> owned(int fd)
{
    return std::shared_ptr<const int>(new int(fd), [](const int* p) {
        ::close(*p);
        delete p;
    });
}

// Only called after a successful stat, hence exists is set; the time is in nanoseconds, so 2 s and
// 5 ns gives 2000000005.
EntryInfo infoOf(const struct stat& st)
{
    EntryInfo info;
    info.exists = true;
    info.link = S_ISLNK(st.st_mode);
    info.folder = S_ISDIR(st.st_mode);
    info.file = S_ISREG(st.st_mode);
    info.device = quint64(st.st_dev);
    info.inode = quint64(st.st_ino);
    info.size = qint64(st.st_size);
    info.changedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return info;
}

// O_NOFOLLOW makes a link in place of a folder fail to open, and O_DIRECTORY makes anything that
// is not a folder fail.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Test hook set by failSyncs(): the errno it returns for a path replaces the real fsync, and 0
// lets the fsync run.
std::function<int(const QString&)> syncFailure;

// Avoids a double slash under the root: "/" and "a" give "/a", "/x" and "a" give "/x/a".
QString childOf(const QString& folder, const QString& name)
{
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

// The entry `name` of the folder `fd` on the disk (a link has nothing of its own to put there).
int syncEntry(int fd, const QString& name, const QString& path)
{
    const int entry = ::openat(fd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (entry < 0) return errno == ELOOP ? 0 : errno;
    const int synced = syncToDisk(entry, path);
    ::close(entry);
    return synced;
}

// renameat2 without replacing, or, on a file system without it (some removable disks), a plain
// rename once nothing is seen at the new name.
bool renameNoReplace(int fromFd, const QByteArray& from, int toFd, const QByteArray& to)
{
    // Only EINVAL or ENOSYS, meaning no-replace is unsupported, leads to the fallback; EEXIST or
    // any other error is a failure.
    if (::renameat2(fromFd, from.constData(), toFd, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st {};
    // The fallback requires the new name to be absent (ENOENT); any other stat answer, such as
    // EACCES, refuses the rename.
    return ::fstatat(toFd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
           ::renameat(fromFd, from.constData(), toFd, to.constData()) == 0;
}

}  // namespace

FolderHandle FolderHandle::open(const QString& absolutePath)
{
    FolderHandle handle;
    // A relative path yields an invalid handle.
    if (!absolutePath.startsWith(QLatin1Char('/'))) return handle;
    int fd = ::open("/", kFolderFlags);
    if (fd < 0) return handle;
    // Each component is opened relative to the one before, so no link anywhere along the path is
    // followed; each parent descriptor is closed once the next is open, and empty parts from "//"
    // are skipped.
    for (const QString& part : absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!plainName(part)) {
            ::close(fd);
            return handle;
        }
        const int next = ::openat(fd, QFile::encodeName(part).constData(), kFolderFlags);
        ::close(fd);
        if (next < 0) return handle;
        fd = next;
    }
    handle.fd_ = owned(fd);
    // The stored path drops repeated and trailing slashes: "/a//b/" becomes "/a/b", and "/" stays
    // "/".
    handle.path_ = QLatin1Char('/') + absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    return handle;
}

FolderHandle FolderHandle::child(const QString& name) const
{
    FolderHandle handle;
    if (!valid() || !plainName(name)) return handle;
    const int fd = ::openat(*fd_, QFile::encodeName(name).constData(), kFolderFlags);
    if (fd < 0) return handle;
    handle.fd_ = owned(fd);
    handle.path_ = childOf(path_, name);
    return handle;
}

EntryInfo FolderHandle::self() const
{
    struct stat st {};
    if (!valid() || ::fstat(*fd_, &st) != 0) return {};
    return infoOf(st);
}

EntryInfo FolderHandle::entry(const QString& name) const
{
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW: a link reports itself (link set), not what it points to.
    if (!valid() || !plainName(name) ||
        ::fstatat(*fd_, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return infoOf(st);
}

QStringList FolderHandle::names() const
{
    QStringList names;
    if (!valid()) return names;
    // A listing of its own: the handle keeps its position for nobody else.
    const int fd = ::openat(*fd_, ".", kFolderFlags);
    if (fd < 0) return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    // readdir gives no particular order; the sort below makes callers see names in case-sensitive
    // order.
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..")) names << name;
    }
    ::closedir(dir);
    names.sort();
    return names;
}

bool FolderHandle::removeFile(const QString& name) const
{
    // Flags 0 make unlinkat refuse a folder, while AT_REMOVEDIR below refuses a folder that is not
    // empty.
    return valid() && plainName(name) && ::unlinkat(*fd_, QFile::encodeName(name).constData(), 0) == 0;
}

bool FolderHandle::removeEmptyFolder(const QString& name) const
{
    return valid() && plainName(name) && ::unlinkat(*fd_, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::rename(const QString& name, const FolderHandle& to, const QString& newName) const
{
    if (!valid() || !to.valid() || !plainName(name) || !plainName(newName)) return false;
    const QByteArray from = QFile::encodeName(name), target = QFile::encodeName(newName);
    // Whole on the disk before its new name is, so that a stop never shows that name over less.
    if (syncEntry(*fd_, name, childOf(path_, name)) != 0) return false;
    if (!renameNoReplace(*fd_, from, *to.fd_, target)) return false;
    // The target folder is always synced, and the source folder too when it is a different one.
    if (syncToDisk(*to.fd_, to.path_) == 0 && (to.path_ == path_ || syncToDisk(*fd_, path_) == 0)) return true;
    // A new name not on the disk is taken back: a failed rename leaves every name as it was.
    renameNoReplace(*to.fd_, target, *fd_, from);
    return false;
}

bool FolderHandle::unused(const QString& name) const
{
    const EntryInfo info = entry(name);
    // A missing entry or a link never counts as unused.
    if (!info.exists || info.link) return false;
    // O_NONBLOCK keeps the open from waiting, for instance on a FIFO with no writer.
    const int fd = ::openat(*fd_, QFile::encodeName(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (info.folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    // Fails while another open file, such as one kept by holdLock(), holds the lock.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);  // drops the lock just taken
    return free;
}

FolderHandle FolderHandle::makeLockedChild(const QString& prefix) const
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    if (!valid()) return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        // bounded(62) gives 0 to 61, exactly the letters of the table without its closing NUL.
        for (int i = 0; i < kRandomLetters; ++i) name += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
        if (!plainName(name)) return {};
        // 0700: only the owner may enter; on EEXIST a new name is tried, up to 100 times, and any
        // other error ends the attempt.
        if (::mkdirat(*fd_, QFile::encodeName(name).constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        FolderHandle made = child(name);
        // The lock stays with the shared descriptor of the returned handle; without it, the folder
        // just made is removed rather than left unlocked.
        if (!made.valid() || !holdLock(*made.fd_)) {
            ::unlinkat(*fd_, QFile::encodeName(name).constData(), AT_REMOVEDIR);
            return {};
        }
        return made;
    }
    return {};
}

bool FolderHandle::read(const QString& name, qint64 most, QByteArray& bytes) const
{
    bytes.clear();
    if (!valid() || !plainName(name)) return false;
    const int fd = ::openat(*fd_, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Stops at `most` bytes or at end of file; bytes read before a failure stay in `bytes`. A
    // `most` of 0 or less gives an empty result and true for a regular file.
    while (ok && bytes.size() < most) {
        char buffer[8192];
        // With most = 10000 the reads ask for 8192 and then 1808 bytes.
        const ssize_t got = ::read(fd, buffer, size_t(std::min<qint64>(sizeof buffer, most - bytes.size())));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, got);
    }
    ::close(fd);
    return ok;
}

bool holdLock(int fd)
{
    // Fails at once, without waiting, when another open file holds the lock; it lasts until every
    // descriptor sharing this open file is closed.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

int syncToDisk(int fd, const QString& path)
{
    int failure = syncFailure ? syncFailure(path) : 0;
    while (failure == 0 && ::fsync(fd) != 0)
        if (errno != EINTR) failure = errno;
    struct stat st {};
    // An EINVAL for a folder, including one given by the test hook, counts as done, since a file
    // system may not support fsync on folders.
    return failure == EINVAL && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? 0 : failure;
}

namespace testing {
void failSyncs(std::function<int(const QString& path)> errorFor) { syncFailure = std::move(errorFor); }
}  // namespace testing

}  // namespace os
