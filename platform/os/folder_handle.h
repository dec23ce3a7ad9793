// Acting on what was checked: a folder held open by its handle, so that the entry looked at
// and the entry renamed or removed are the same, whatever is put under its path meanwhile.
//
// Promises:
//  - FolderHandle::open() walks an absolute path from the root one component at a time and
//    never follows a symbolic link: a link anywhere on the way (or a missing folder) gives an
//    invalid handle. child() does the same for one sub-folder.
//  - Every look (entry(), names()) and every act (removeFile(), removeEmptyFolder(), rename(),
//    unused()) is made relative to the held folder and never follows a link at the name acted
//    on: a link is seen, renamed or removed as the link it is, never what it points at.
//  - rename() never replaces an existing entry. What it renames is on the disk before it takes its
//    new name, and the new name after (the folder it went to and, when it moved, the one it
//    left): a failure of either sync is a failed rename, with every name left as it was.
//  - unused() tells whether any process holds a lock on a file or folder (the copies and works
//    that make temporary files hold one on each while it is in use: os::holdLock()).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace os {

// What a look at one entry found, without following a link at its name.
struct EntryInfo {
    bool exists = false;
    bool link = false;
    bool folder = false;
    bool file = false;  // a regular file
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedNs = 0;  // last modification, nanoseconds since the epoch
};

class FolderHandle {
public:
    FolderHandle() = default;
    static FolderHandle open(const QString& absolutePath);
    FolderHandle child(const QString& name) const;

    bool valid() const { return fd_ != nullptr; }
    const QString& path() const { return path_; }

    EntryInfo self() const;
    EntryInfo entry(const QString& name) const;
    QStringList names() const;  // every entry but "." and "..", sorted

    bool removeFile(const QString& name) const;         // a file or a link, never a folder
    bool removeEmptyFolder(const QString& name) const;  // fails when it holds anything
    bool rename(const QString& name, const FolderHandle& to, const QString& newName) const;
    bool unused(const QString& name) const;  // no lock held on it by any process
    // A new sub-folder "<prefix>XXXXXX" (six random letters and digits), held locked for as long
    // as the handle (and its copies) live; invalid when it cannot be made.
    FolderHandle makeLockedChild(const QString& prefix) const;
    // Up to `most` bytes of the regular file `name`, opened once without following a link.
    bool read(const QString& name, qint64 most, QByteArray& bytes) const;

private:
    std::shared_ptr<const int> fd_;
    QString path_;
};

// Takes an exclusive lock on the open file or folder `fd` (flock) for as long as it stays
// open, so that FolderHandle::unused() tells it is in use; false when it cannot be taken.
bool holdLock(int fd);

// Puts on the disk what was written of the open file or folder `fd` (fsync); `path` names it for
// os::testing::failSyncs(). 0 when done, else the errno of the failure. A file system that keeps
// no sync for folders (EINVAL) has nothing to put on the disk for one.
int syncToDisk(int fd, const QString& path);

}  // namespace os
