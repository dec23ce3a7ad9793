// A file the program has no right to read or write, also when the tests run as root: its mode
// is 000 and, while the guard lives, the calling thread does without the two capabilities that
// let root pass over file modes. Everything the program does in a test runs on that thread.
// The mode and the capabilities come back when the guard goes.
#pragma once

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class UnreadableFile {
public:
    explicit UnreadableFile(const QString& path) : path_(path), mode_(QFile::permissions(path))
    {
        QFile::setPermissions(path_, QFileDevice::Permissions());
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header_, kept_) != 0)
            return;
        __user_cap_data_struct without[2] = {kept_[0], kept_[1]};
        without[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, without) == 0;
    }
    ~UnreadableFile()
    {
        if (dropped_)
            syscall(SYS_capset, &header_, kept_);
        QFile::setPermissions(path_, mode_);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // True when the file really cannot be opened now (the test asserts it before relying on it).
    bool holds() const
    {
        QFile f(path_);
        return !f.open(QIODevice::ReadOnly);
    }

private:
    QString path_;
    QFileDevice::Permissions mode_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct kept_[2]{};
    bool dropped_ = false;
};

}  // namespace testsupport
