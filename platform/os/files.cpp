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

std::function<int(const QString&)> mediumFault;

// The errno a test's stand-in medium gives for writing at `path`; 0 for the real one.
int faultAt(const QString& path) { return mediumFault ? mediumFault(path) : 0; }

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

namespace {

Access accessOf(int number) {
    if (number == EROFS) return Access::ReadOnly;
    return number == EACCES || number == EPERM ? Access::Denied : Access::Other;
}

}  // namespace

Access fileAccess(const QString& path, bool write) {
    const QString p = resolve(path);
    const QFileInfo info(p);
    if (info.isDir()) return Access::Folder;
    if (!info.exists()) return Access::Missing;
    if (const int fault = write ? faultAt(p) : 0) return accessOf(fault);
    const int fd = ::open(QFile::encodeName(p).constData(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return Access::Allowed;
    }
    return accessOf(errno);
}

Access folderWriteAccess(const QString& folder) {
    const QString p = resolve(folder);
    const QFileInfo info(p);
    if (!info.exists()) return Access::Missing;
    if (!info.isDir()) return Access::Other;
    if (const int fault = faultAt(p)) return accessOf(fault);
    // The effective rights: access(2) would answer for the real user, and root through the
    // capabilities it may have, not those in effect.
    if (::faccessat(AT_FDCWD, QFile::encodeName(p).constData(), W_OK | X_OK, AT_EACCESS) == 0) return Access::Allowed;
    return accessOf(errno);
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

// `folder` names the target's folder, there when the work began: a failure that comes of its
// medium gone (a key pulled out: the folder is then no longer there) is said so.
CopyError copyErrorOf(int number, const QString& folder = {}) {
    switch (number) {
    // A file larger than the destination takes (a FAT key, a size limit) is as short of room.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return CopyError::NoSpace;
    case EROFS: return CopyError::ReadOnly;
    case EACCES:
    case EPERM: return CopyError::Denied;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case EIO: return !folder.isEmpty() && !QFileInfo(folder).isDir() ? CopyError::PlaceGone : CopyError::Other;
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
void setMediumFault(std::function<int(const QString& path)> errorFor) { mediumFault = std::move(errorFor); }
}  // namespace testing

namespace {

// One copy under way: its source and temporary open, each step one function; every failure
// closes what is open and removes the temporary.
class Copy {
public:
    Copy(const QString& target, CopyError& why) : target_(target), folder_(QFileInfo(target).absolutePath()), why_(why) {}
    ~Copy()
    {
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
        if (!temporary_.isEmpty() && !kept_) ::unlink(temporary_.constData());
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    bool openSource(const QString& source)
    {
        in_ = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
        if (in_ < 0 || ::fstat(in_, &source_) != 0) return failed(errno);
        return true;
    }

    // A temporary beside the target, renamed over it: replaces a read-only target too. Held
    // while it is written: a start-up meanwhile knows the copy is under way.
    bool makeTemporary(const CopyTemporary& recordTemporary)
    {
        if (const int fault = faultAt(target_)) return failed(fault);
        QByteArray name = QFile::encodeName(copyTemporaryTemplate(folder_));
        out_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (out_ < 0) return failed(errno);
        temporary_ = name;
        if (!holdLock(out_)) return failed(errno);
        if (recordTemporary && !recordTemporary(QFile::decodeName(temporary_))) return failed(EIO);
        return true;
    }

    bool copyBytes(const CopyProgress& progress)
    {
        static constexpr ssize_t kChunk = 1 << 16;
        std::vector<char> buffer(kChunk);
        const qint64 total = bytes();
        qint64 done = 0;
        for (;;) {
            const ssize_t got = ::read(in_, buffer.data(), kChunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return failed(errno);
            if (got == 0) return true;
            if (!writeAll(out_, buffer.data(), got)) return failed(errno);
            done += got;
            if (progress && done < total) progress(done, total);
            if (abandonAfter >= 0 && done >= abandonAfter) return abandon();
        }
    }

    // Whole on the disk before it takes the target's name (the disk may also tell its lack of
    // room only here, or at the close: a network or removable disk), and its name on the disk
    // after: until then a stop could leave the target as it was, or nothing.
    bool putInPlace()
    {
        if (::fchmod(out_, source_.st_mode & 0777) != 0) return failed(errno);
        if (const int failure = syncToDisk(out_, QFile::decodeName(temporary_))) return failed(failure);
        const int closed = ::close(out_);
        out_ = -1;
        if (closed != 0) return failed(errno);
        const QByteArray name = QFile::encodeName(target_);
        struct stat former {};
        const bool replacing = ::lstat(name.constData(), &former) == 0;
        if (std::rename(temporary_.constData(), name.constData()) != 0) return failed(errno);
        temporary_.clear();
        if (const int failure = syncFolder(folder_)) {
            if (!replacing) ::unlink(name.constData());
            return failed(failure);
        }
        return true;
    }

    qint64 bytes() const { return qint64(source_.st_size); }

private:
    bool failed(int number)
    {
        why_ = copyErrorOf(number, folder_);
        return false;
    }
    // As a process that dies here: nothing more runs, the lock goes with the descriptors, the
    // temporary stays as it is.
    bool abandon()
    {
        abandoned = true;
        kept_ = true;
        why_ = CopyError::Other;
        return false;
    }

    QString target_;
    QString folder_;
    CopyError& why_;
    int in_ = -1;
    int out_ = -1;
    struct stat source_ {};
    QByteArray temporary_;
    bool kept_ = false;
};

}  // namespace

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
    Copy copy(target, why);
    if (!copy.openSource(source) || !copy.makeTemporary(recordTemporary) || !copy.copyBytes(progress) || !copy.putInPlace())
        return false;
    if (progress) progress(copy.bytes(), copy.bytes());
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
    if (const int fault = faultAt(target)) {
        why = copyErrorOf(fault, folder);
        return false;
    }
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
        why = copyErrorOf(number, folder);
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
    if (faultAt(target) != 0) return false;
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
    if (faultAt(p) != 0) return false;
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
