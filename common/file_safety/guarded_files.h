// The one road by which anything a record names is renamed into place or removed: the start-up's
// recovery of an interrupted replacement, the settling of an archive, the removal of a temporary
// file a copy or a repair left, and the undo of a swap.
//
// Promises:
//  - actOnRecorded() acts on one file or folder that a record names together with its identity
//    (the swap journal, the archive record, the record of a temporary file), and only while that
//    identity still matches: the same device and inode and, where the record holds them, the same
//    size and time of last change. Anything else found at its name is left as it is (Changed).
//  - Its folder is opened once, without following any symbolic link on the way, and every look
//    and act is made through that handle (os::FolderHandle): a link swapped in between the check
//    and the act is never followed, and a link at the recorded name is never acted on (Link).
//  - Removing a file removes with it SQLite's files beside it ("-journal", "-wal", "-shm"),
//    which belong to it and would be taken for their own by the next file of that name. They go
//    first: a removal that fails (Failed) leaves the file itself at its name, so that its record,
//    kept, still finds it at the next start.
//  - Removing a folder removes only the files whose names the programs' work writes in the
//    folders they record (isWorkFileName), then the folder when nothing else is left in it
//    (FolderKept otherwise: what is not the work's stays).
//  - RemoveUnused leaves a file or folder still locked by the work writing it (InUse).
//  - A rename never replaces an existing entry.
#pragma once

#include "common/file_safety/file_identity.h"
#include "common/file_safety/work_names.h"
#include "platform/os/folder_handle.h"

#include <QString>

#include <functional>

namespace common {

struct Recorded {
    QString folder;    // the absolute path of its folder, as the record resolves it
    QString name;      // its name in that folder
    FileIdentity identity;  // fileIdentity(), or its device and inode alone
    QString path() const;
    // What is at its name now, seen through its folder's handle, a link at the name not followed.
    os::EntryInfo look() const;
};
// `path` as a record names it: its folder resolved (canonical), its name as given.
Recorded recordedAt(const QString& path, const FileIdentity& identity = {});
// The identity of what is at `path` now, a link at its name not followed: none when nothing is.
FileIdentity fileIdentity(const QString& path);

enum class Act { Remove, RemoveUnused, RenameTo };
enum class Acted { Done, FolderKept, Absent, Changed, Link, InUse, Failed };

// `to` names the new folder and name of a rename (its identity is not used).
Acted actOnRecorded(const Recorded& what, Act act, const Recorded& to = {});


namespace testing {
// Called once what is acted on has been looked at and found to be the recorded entry, just before
// the act: a test swaps something under its path there. An empty function (the default) calls nothing.
void setBeforeAct(std::function<void(const Recorded& what)> hook);
// Asked before each rename or removal of an entry (a file, SQLite's file beside it, a file of a
// work folder) with its path: true makes that act fail as the disk would refuse it. An empty
// function (the default) fails none.
void setActFails(std::function<bool(const QString& path)> fails);
}  // namespace testing

}  // namespace common
