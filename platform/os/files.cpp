// Folders, case-insensitive lookup, attributes and file operations.
#include "platform/os/os.h"

#include "platform/os/folder_handle.h"
#include "platform/os/temporary_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace os {
namespace {

QString fromEnv(const char* name) {
    return QDir::cleanPath(qEnvironmentVariable(name));
}

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// '*' and '?' without regard to case, as the old runtime's directory listing matched.
bool wildcardMatch(QStringView pattern, QStringView name) {
    qsizetype p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            mark = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
    return p == pattern.size();
}

QStringList entriesOf(const QString& folder) {
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name);
}

QString childPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

// Finds `name` in `folder`: exact first, then without regard to case (first in name order).
QString findEntry(const QString& folder, const QString& name) {
    if (QFileInfo::exists(childPath(folder, name))) return name;
    for (const QString& entry : entriesOf(folder))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

QString normalise(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool isHiddenName(const QString& name) {
    return name.startsWith(QLatin1Char('.'));
}

bool matchesAttributes(const QFileInfo& info, int wanted) {
    if (info.isDir()) return (wanted & Directory) != 0;
    if (isHiddenName(info.fileName()) && !(wanted & Hidden)) return false;
    return true;
}

QStringList listEntries(const QString& folder, const QString& pattern, bool folders) {
    const QString dir = resolve(folder);
    QStringList out;
    for (const QString& entry : entriesOf(dir)) {
        const QFileInfo info(childPath(dir, entry));
        if (folders ? !info.isDir() : !info.isFile()) continue;
        if (wildcardMatch(pattern, entry)) out << entry;
    }
    return out;
}

}  // namespace

QString programFolder() {
    const QString env = fromEnv("ECOLE_PROGRAM_DIR");
    if (!env.isEmpty() && env != QLatin1String(".")) return env;
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString systemFolder() {
    QString folder = fromEnv("ECOLE_SYSTEM_DIR");
    if (folder.isEmpty() || folder == QLatin1String(".")) {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
        folder = QDir::cleanPath(base + QStringLiteral("/ecole-admin/windows"));
    }
    QDir().mkpath(folder);
    return folder;
}

QString join(const QString& folder, const QString& relative) {
    QString left = normalise(folder);
    QString right = normalise(relative);
    while (right.startsWith(QLatin1Char('/'))) right.remove(0, 1);
    while (left.size() > 1 && left.endsWith(QLatin1Char('/'))) left.chop(1);
    if (right.isEmpty()) return resolve(left);
    if (left.isEmpty()) return resolve(right);
    return resolve(left == QLatin1String("/") ? left + right : left + QLatin1Char('/') + right);
}

QString resolve(const QString& path) {
    const QString p = normalise(path);
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool found = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (found && part != QLatin1String(".") && part != QLatin1String("..")) {
            QString entry = findEntry(current, part);
            const bool last = i == parts.size() - 1;
            if (entry.isEmpty() && last && part.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
                // Executables carry no extension here: "Sorvane.EXE" is the program "Sorvane".
                const QString bare = findEntry(current, part.chopped(4));
                if (!bare.isEmpty() && QFileInfo(childPath(current, bare)).isExecutable()) entry = bare;
            }
            if (entry.isEmpty())
                found = false;
            else
                part = entry;
        }
        current = childPath(current, part);
    }
    if (current.isEmpty()) return absolute ? QStringLiteral("/") : QStringLiteral(".");
    return current;
}

Access fileAccess(const QString& path, bool write) {
    const QString p = resolve(path);
    const QFileInfo info(p);
    if (info.isDir()) return Access::Folder;
    if (!info.exists()) return Access::Missing;
    const int fd = ::open(QFile::encodeName(p).constData(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return Access::Allowed;
    }
    return errno == EACCES || errno == EPERM || errno == EROFS ? Access::Denied : Access::Other;
}

Access folderWriteAccess(const QString& folder) {
    const QString p = resolve(folder);
    const QFileInfo info(p);
    if (!info.exists()) return Access::Missing;
    if (!info.isDir()) return Access::Other;
    // The effective rights: access(2) would answer for the real user, and root through the
    // capabilities it may have, not those in effect.
    if (::faccessat(AT_FDCWD, QFile::encodeName(p).constData(), W_OK | X_OK, AT_EACCESS) == 0) return Access::Allowed;
    return errno == EACCES || errno == EPERM || errno == EROFS ? Access::Denied : Access::Other;
}

bool fileExists(const QString& path, int attributes) {
    const QString p = normalise(path);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    const QString name = p.mid(slash + 1);
    if (hasWildcard(name)) {
        const QString folder = resolve(slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : p.left(slash)));
        for (const QString& entry : entriesOf(folder))
            if (wildcardMatch(name, entry) && matchesAttributes(QFileInfo(childPath(folder, entry)), attributes))
                return true;
        return false;
    }
    if (name.isEmpty()) return false;
    const QFileInfo info(resolve(p));
    return info.exists() && matchesAttributes(info, attributes);
}

bool folderExists(const QString& path) {
    return QFileInfo(resolve(path)).isDir();
}

int attributes(const QString& path) {
    const QFileInfo info(resolve(path));
    if (!info.exists()) return -1;
    int a = info.isDir() ? Directory : Archive;
    if (!info.isDir() && !(info.permissions() & QFileDevice::WriteOwner)) a |= ReadOnly;
    if (isHiddenName(info.fileName())) a |= Hidden;
    return a;
}

bool setAttributes(const QString& path, int attributes) {
    const QString p = resolve(path);
    const QFileInfo info(p);
    if (!info.exists()) return false;
    if (info.isDir()) return true;  // folders keep their permissions; only files carry read-only
    QFileDevice::Permissions perms = info.permissions();
    if (attributes & ReadOnly)
        perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther);
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(p, perms);
}

namespace {

CopyError copyErrorOf(int number) {
    switch (number) {
    // A file larger than the destination takes (a FAT key, a size limit) is as short of room.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return CopyError::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS: return CopyError::Denied;
    default: return CopyError::Other;
    }
}

// Every byte of `size` from `buffer` into `fd`; false with errno set when the write fails.
bool writeAll(int fd, const char* buffer, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, buffer, size_t(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        buffer += written;
        size -= written;
    }
    return true;
}

// Puts on the disk the names in `folder` (syncToDisk()); 0 when done, else the errno.
int syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int synced = syncToDisk(fd, folder);
    ::close(fd);
    return synced;
}

}  // namespace

namespace {
qint64 abandonAfter = -1;
bool abandoned = false;
std::function<void(const QString&)> beforeWholeFileRename;
}  // namespace

namespace testing {
void abandonCopiesAfter(qint64 bytes) { abandonAfter = bytes; }
bool lastCopyAbandoned() { return abandoned; }
void setBeforeWholeFileRename(std::function<void(const QString& temporary)> hook) { beforeWholeFileRename = std::move(hook); }
}  // namespace testing

bool copyFile(const QString& from, const QString& to, CopyError* error, const CopyProgress& progress,
              const CopyTemporary& recordTemporary) {
    abandoned = false;
    CopyError ignored = CopyError::None;
    CopyError& why = error ? *error : ignored;
    why = CopyError::None;
    const QString source = resolve(from);
    const QString target = resolve(to);
    if (!QFileInfo(source).isFile()) {
        why = CopyError::SourceMissing;
        return false;
    }
    if (QFileInfo(target).isDir()) {
        why = CopyError::Other;
        return false;
    }
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        why = copyErrorOf(errno);
        return false;
    }
    struct stat sourceStat {};
    if (::fstat(in, &sourceStat) != 0) {
        why = copyErrorOf(errno);
        ::close(in);
        return false;
    }
    // A temporary beside the target, renamed over it: replaces a read-only target too.
    const QString folder = QFileInfo(target).absolutePath();
    QByteArray temporary = QFile::encodeName(copyTemporaryTemplate(folder));
    int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        why = copyErrorOf(errno);
        ::close(in);
        return false;
    }
    const auto fail = [&](int number) {
        why = copyErrorOf(number);
        ::close(in);
        if (out >= 0) ::close(out);
        ::unlink(temporary.constData());
        return false;
    };
    // Held while it is written: a start-up meanwhile knows the copy is under way.
    if (!holdLock(out)) return fail(errno);
    if (recordTemporary && !recordTemporary(QFile::decodeName(temporary))) return fail(EIO);
    static constexpr ssize_t kChunk = 1 << 16;
    std::vector<char> buffer(kChunk);
    const qint64 total = qint64(sourceStat.st_size);
    qint64 done = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), kChunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (got == 0) break;
        if (!writeAll(out, buffer.data(), got)) return fail(errno);
        done += got;
        if (progress && done < total) progress(done, total);
        if (abandonAfter >= 0 && done >= abandonAfter) {
            // As a process that dies here: nothing more runs, the lock goes with the descriptors.
            abandoned = true;
            ::close(in);
            ::close(out);
            why = CopyError::Other;
            return false;
        }
    }
    if (::fchmod(out, sourceStat.st_mode & 0777) != 0) return fail(errno);
    // Whole on the disk before it takes the target's name: the disk may also tell its lack of
    // room only here, or at the close (a network or removable disk).
    if (const int failure = syncToDisk(out, QFile::decodeName(temporary))) return fail(failure);
    const int closed = ::close(out);
    out = -1;
    if (closed != 0) return fail(errno);
    ::close(in);
    const QByteArray name = QFile::encodeName(target);
    struct stat former {};
    const bool replacing = ::lstat(name.constData(), &former) == 0;
    if (std::rename(temporary.constData(), name.constData()) != 0) {
        why = copyErrorOf(errno);
        ::unlink(temporary.constData());
        return false;
    }
    // And its name on the disk: until then a stop could leave the target as it was, or nothing.
    if (const int failure = syncFolder(folder)) {
        why = copyErrorOf(failure);
        if (!replacing) ::unlink(name.constData());
        return false;
    }
    if (progress) progress(total, total);
    return true;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, CopyError* error) {
    CopyError ignored = CopyError::None;
    CopyError& why = error ? *error : ignored;
    why = CopyError::None;
    // As given: the caller finds the file whatever its case (join, resolve), and a name that
    // must be exact stays so.
    const QString target = normalise(path);
    const QByteArray name = QFile::encodeName(target);
    struct stat former {};
    const bool replacing = ::lstat(name.constData(), &former) == 0;
    if (replacing && S_ISDIR(former.st_mode)) {
        why = CopyError::Other;
        return false;
    }
    // lstat: a link under the name is what gets replaced, so its target is never asked about.
    const bool keepMode = replacing && S_ISREG(former.st_mode);
    if (keepMode) {
        // The right to write it, tried rather than asked (nothing is written through this).
        const int probe = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (probe < 0) {
            why = copyErrorOf(errno);
            return false;
        }
        ::close(probe);
    }
    // Created no more open than the file it replaces, so nobody may open it meanwhile who could
    // not open that file.
    const mode_t mode = keepMode ? (former.st_mode & 0777) : 0666;
    const QString folder = QFileInfo(target).absolutePath();
    QByteArray temporary;
    int out = -1;
    while (out < 0) {
        temporary = QFile::encodeName(writeTemporaryPath(folder, QRandomGenerator::global()->generate64()));
        out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (out < 0 && errno != EEXIST) {
            why = copyErrorOf(errno);
            return false;
        }
    }
    const auto fail = [&](int number) {
        why = copyErrorOf(number);
        if (out >= 0) ::close(out);
        ::unlink(temporary.constData());
        return false;
    };
    // Held while it is written: a start-up knows a temporary nobody holds was left by a stop.
    holdLock(out);
    if (keepMode && ::fchmod(out, former.st_mode & 07777) != 0) return fail(errno);
    if (!writeAll(out, bytes.constData(), bytes.size())) return fail(errno);
    // The disk may tell its lack of room only when the data reaches it, or at the close.
    if (const int failure = syncToDisk(out, QFile::decodeName(temporary))) return fail(failure);
    if (beforeWholeFileRename) beforeWholeFileRename(QFile::decodeName(temporary));
    const int closed = ::close(out);
    out = -1;
    if (closed != 0) return fail(errno);
    if (std::rename(temporary.constData(), name.constData()) != 0) return fail(errno);
    // The new name on the disk too; the file is already in place, so this one can only be tried.
    syncFolder(folder);
    return true;
}

bool removeFile(const QString& path) {
    const QString p = resolve(path);
    if (!QFileInfo(p).isFile() && !QFileInfo(p).isSymLink()) return false;
    return QFile::remove(p);
}

namespace {

// The file or folder at `path` on the disk, a link at its name left as the link it is.
int syncEntry(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? 0 : errno;
    const int synced = syncToDisk(fd, QFile::decodeName(path));
    ::close(fd);
    return synced;
}

// Renames `from` to `to`, which nothing holds (or which is `from` under another case).
bool renameEntry(const QByteArray& from, const QByteArray& to, bool sameEntry) {
    if (sameEntry) return std::rename(from.constData(), to.constData()) == 0;
    // No-replace at the kernel too, so a file appearing meanwhile is not overwritten.
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    return !QFileInfo::exists(QFile::decodeName(to)) && std::rename(from.constData(), to.constData()) == 0;
}

}  // namespace

bool renameFile(const QString& from, const QString& to) {
    const QString source = resolve(from);
    QString target = resolve(to);
    if (!QFileInfo::exists(source)) return false;
    const bool sameEntry = QFileInfo::exists(target);
    if (sameEntry) {
        // Only a change of case of the same entry is allowed onto an existing name.
        if (QFileInfo(source).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) return false;
        target = childPath(QFileInfo(target).path(), normalise(to).section(QLatin1Char('/'), -1));
    }
    const QByteArray s = QFile::encodeName(source);
    const QByteArray t = QFile::encodeName(target);
    // Whole on the disk before its new name is, and that name on the disk after it.
    if (syncEntry(s) != 0 || !renameEntry(s, t, sameEntry)) return false;
    const QString into = QFileInfo(target).absolutePath(), left = QFileInfo(source).absolutePath();
    if (syncFolder(into) == 0 && (into == left || syncFolder(left) == 0)) return true;
    // A new name not on the disk is taken back: a failed rename leaves both names as they were.
    renameEntry(t, s, sameEntry);
    return false;
}

bool makeFolder(const QString& path) {
    const QString p = resolve(path);
    if (QFileInfo(p).isDir()) return true;
    return QDir().mkpath(p) && QFileInfo(p).isDir();
}

bool removeFolder(const QString& path) {
    const QString p = resolve(path);
    if (!QFileInfo(p).isDir()) return false;
    return QDir().rmdir(p);
}

QStringList listFiles(const QString& folder, const QString& pattern) {
    return listEntries(folder, pattern, false);
}

QStringList listFolders(const QString& folder, const QString& pattern) {
    return listEntries(folder, pattern, true);
}

}  // namespace os
