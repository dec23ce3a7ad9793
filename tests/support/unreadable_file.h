// Files and folders the program has no right to use, also when the tests run as root: while a
// guard lives, the calling thread does without the capabilities that let root pass over file
// modes and ownership. Everything the program does in a test runs on that thread. Modes, owners
// and capabilities come back when the guard goes.
#pragma once

#include <QFile>
#include <QString>

#include <memory>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// The calling thread without CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER while it lives.
class WithoutRightsOverride {
public:
    WithoutRightsOverride()
    {
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header_, kept_) != 0)
            return;
        __user_cap_data_struct without[2] = {kept_[0], kept_[1]};
        without[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = syscall(SYS_capset, &header_, without) == 0;
    }
    ~WithoutRightsOverride()
    {
        if (dropped_)
            syscall(SYS_capset, &header_, kept_);
    }
    WithoutRightsOverride(const WithoutRightsOverride&) = delete;
    WithoutRightsOverride& operator=(const WithoutRightsOverride&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct kept_[2]{};
    bool dropped_ = false;
};

// A file or folder given `mode` while the guard lives, without the rights override.
class ModeGuard {
public:
    ModeGuard(const QString& path, QFileDevice::Permissions mode) : path_(path), mode_(QFile::permissions(path))
    {
        QFile::setPermissions(path_, mode);
        rights_ = std::make_unique<WithoutRightsOverride>();
    }
    ~ModeGuard()
    {
        rights_.reset();
        QFile::setPermissions(path_, mode_);
    }
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

protected:
    QString path_;

private:
    QFileDevice::Permissions mode_;
    std::unique_ptr<WithoutRightsOverride> rights_;
};

// A file of mode 000.
class UnreadableFile : public ModeGuard {
public:
    explicit UnreadableFile(const QString& path) : ModeGuard(path, QFileDevice::Permissions()) {}

    // True when the file really cannot be opened now (the test asserts it before relying on it).
    bool holds() const
    {
        QFile f(path_);
        return !f.open(QIODevice::ReadOnly);
    }
};

// A folder of mode 555: its files may be read and written, none made or removed beside them.
class ReadOnlyFolder : public ModeGuard {
public:
    explicit ReadOnlyFolder(const QString& path)
        : ModeGuard(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)
    {
    }

    // True when no file can be made in the folder now: tried, since access(2) answers for the
    // real user and would pass root whatever the thread may do.
    bool holds() const
    {
        const QByteArray probe = QFile::encodeName(path_ + QStringLiteral("/.essai-droits"));
        const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
};

// A read-only file of another user, which the program can neither write nor make writable. Only
// root can give a file away: elsewhere holds() is false and the test skips.
class ForeignReadOnlyFile {
public:
    explicit ForeignReadOnlyFile(const QString& path) : path_(path), mode_(QFile::permissions(path))
    {
        struct stat st {};
        const QByteArray p = QFile::encodeName(path_);
        if (::stat(p.constData(), &st) == 0) {
            owner_ = st.st_uid;
            group_ = st.st_gid;
            given_ = ::chown(p.constData(), kNobody, kNobody) == 0;
        }
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        rights_ = std::make_unique<WithoutRightsOverride>();
    }
    ~ForeignReadOnlyFile()
    {
        rights_.reset();
        if (given_)
            given_ = ::chown(QFile::encodeName(path_).constData(), owner_, group_) != 0;
        QFile::setPermissions(path_, mode_);
    }
    ForeignReadOnlyFile(const ForeignReadOnlyFile&) = delete;
    ForeignReadOnlyFile& operator=(const ForeignReadOnlyFile&) = delete;

    // True when the file can be read but neither written nor made writable now.
    bool holds() const
    {
        const QByteArray p = QFile::encodeName(path_);
        const int fd = ::open(p.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return false;
        }
        QFile f(path_);
        return given_ && f.open(QIODevice::ReadOnly) && ::chmod(p.constData(), 0644) != 0;
    }

private:
    static constexpr uid_t kNobody = 65534;
    QString path_;
    QFileDevice::Permissions mode_;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    bool given_ = false;
    std::unique_ptr<WithoutRightsOverride> rights_;
};

// One right taken away, as a table of cases names it: the folder of a database made read-only,
// or the database itself given away read-only. A test skips when it does not bite (holds()).
enum class Refusal { FolderReadOnly, FileReadOnly };

class RefusedRight {
public:
    RefusedRight(Refusal refusal, const QString& folder, const QString& file)
    {
        if (refusal == Refusal::FolderReadOnly)
            folder_ = std::make_unique<ReadOnlyFolder>(folder);
        else
            file_ = std::make_unique<ForeignReadOnlyFile>(file);
    }
    bool holds() const { return folder_ ? folder_->holds() : file_->holds(); }

private:
    std::unique_ptr<ReadOnlyFolder> folder_;
    std::unique_ptr<ForeignReadOnlyFile> file_;
};

}  // namespace testsupport
