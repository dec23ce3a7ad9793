// Starting programs and documents, and the single-instance lock.
#include "platform/os/os.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os {
namespace {

// Turns a program name into a path to run, or empty when none is found. A name with no separator
// is looked for in the program folder first (resolve maps "<name>.EXE" to the extension-less
// file), then, without ".exe", on PATH. A name with a separator is taken as a path and never
// searched on PATH.
QString executableFor(const QString& program) {
    QString p = program;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool bare = !p.contains(QLatin1Char('/'));
    const QString path = resolve(bare ? join(programFolder(), p) : p);  // maps "<name>.EXE"
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable()) return path;
    if (bare) {
        QString name = p;
        if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
        return QStandardPaths::findExecutable(name);
    }
    return {};
}

// Open-file-description locks: held per open file, dropped by the kernel when the holder
// ends, and testable with F_OFD_GETLK without taking them.
struct flock wholeFile(short type) {
    // Value-initialised, so l_pid and every other field are zero, as the F_OFD_ commands require;
    // a start and length of 0 cover the whole file however it grows.
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return fl;
}

// One mutex guards both tables below, so that a lookup and the insert or erase that follows it
// cannot interleave across threads.
QMutex& lockMutex() {
    static QMutex m;
    return m;
}

QHash<QString, int>& heldLocks() {  // lock path -> descriptor held by this process
    static QHash<QString, int> held;
    return held;
}

// The directory descriptor whose flock holds the lock, and how many lockFolder takes still await
// their unlockFolder.
struct HeldFolder {
    int fd = -1;
    int takes = 0;
};

QHash<QString, HeldFolder>& heldFolders() {  // canonical folder -> its lock held by this process
    static QHash<QString, HeldFolder> held;
    return held;
}

}  // namespace

bool startProgram(const QString& program, const QStringList& arguments, bool maximised) {
    Q_UNUSED(maximised);
    const QString executable = executableFor(program);
    if (executable.isEmpty()) return false;
    return QProcess::startDetached(executable, arguments);
}

bool openDocument(const QString& path) {
    const QString file = resolve(path);
    if (!QFileInfo::exists(file)) return false;
    // A GUI application hands the file to the desktop services; otherwise xdg-open is started
    // detached, and a missing xdg-open gives false.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !opener.isEmpty() && QProcess::startDetached(opener, {QFileInfo(file).absoluteFilePath()});
}

QString instanceLockPath(const QString& name) {
    // Lower-cased, so "Sorvane" and "sorvane" share one lock file.
    return systemFolder() + QLatin1Char('/') + name.toLower() + QStringLiteral(".lock");
}

InstanceLock acquireInstanceLock(const QString& name) {
    QMutexLocker guard(&lockMutex());
    const QString path = instanceLockPath(name);
    // Answered without a second open: a lock taken through another description would conflict with
    // this process's own.
    if (heldLocks().contains(path)) return InstanceLock::Taken;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EACCES || errno == EPERM || errno == EROFS ? InstanceLock::Denied : InstanceLock::Unavailable;
    struct flock fl = wholeFile(F_WRLCK);
    // EAGAIN or EACCES means another description holds the lock; the descriptor is closed, so a
    // failed attempt keeps nothing open.
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EAGAIN || error == EACCES ? InstanceLock::Busy : InstanceLock::Unavailable;
    }
    // The descriptor stays open in the table, and the lock lives exactly as long as it does.
    heldLocks().insert(path, fd);
    return InstanceLock::Taken;
}

void releaseInstanceLock(const QString& name) {
    QMutexLocker guard(&lockMutex());
    const QString path = instanceLockPath(name);
    const auto it = heldLocks().find(path);
    if (it == heldLocks().end()) return;
    ::close(it.value());  // closing the description drops the lock
    heldLocks().erase(it);
}

bool instanceRunning(const QString& name) {
    QMutexLocker guard(&lockMutex());
    const QString path = instanceLockPath(name);
    if (heldLocks().contains(path)) return true;
    // Opened read-only and without O_CREAT, so a test never makes the file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // never locked on this system folder
    struct flock fl = wholeFile(F_WRLCK);
    // F_OFD_GETLK takes nothing: it sets l_type to F_UNLCK when a write lock could be taken, else
    // describes the conflicting lock.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

FolderLock lockFolder(const QString& folder) {
    QMutexLocker guard(&lockMutex());
    // The canonical path makes different spellings of one folder share one entry; it is empty when
    // the folder does not exist.
    const QString canonical = QFileInfo(resolve(folder)).canonicalFilePath();
    if (canonical.isEmpty()) return FolderLock::Unavailable;
    // operator[] inserts an empty entry; each failure below removes it again, so no entry is left
    // with no takes.
    HeldFolder& held = heldFolders()[canonical];
    // A repeated take only counts: takes goes from 1 to 2 and two unlockFolder calls are then
    // needed.
    if (held.takes > 0) {
        ++held.takes;
        return FolderLock::Taken;
    }
    const int fd = ::open(QFile::encodeName(canonical).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        heldFolders().remove(canonical);
        return FolderLock::Unavailable;
    }
    // Non-blocking: EWOULDBLOCK means another holder (Busy); any other error, such as a file
    // system without locks, is Unavailable.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        heldFolders().remove(canonical);
        return busy ? FolderLock::Busy : FolderLock::Unavailable;
    }
    held.fd = fd;
    held.takes = 1;
    return FolderLock::Taken;
}

void unlockFolder(const QString& folder) {
    QMutexLocker guard(&lockMutex());
    // The folder as locked, or as it resolves now (a folder gone since keeps its entry's name).
    auto it = heldFolders().find(folder);
    if (it == heldFolders().end()) it = heldFolders().find(QFileInfo(resolve(folder)).canonicalFilePath());
    if (it == heldFolders().end()) return;
    // Only the last counted take closes the descriptor: after two takes the first unlock leaves
    // one and the lock held.
    if (--it->takes > 0) return;
    ::close(it->fd);  // closing the description drops the lock
    heldFolders().erase(it);
}

}  // namespace os
