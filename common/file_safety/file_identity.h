// A file's (or a folder's) identity as the journals and records hold it, so that a later start
// knows an entry is still the one recorded, unchanged.
//
// Promises:
//  - Its text form, stored in the journals and records, is "<device>:<inode>:<size>:<last change,
//    nanoseconds since the epoch>" (whole), "<device>:<inode>" (the entry alone: one still being
//    written, whose size and time will change) or "-" (none). text() writes it and parse() reads
//    it, here only.
//  - parse() accepts only what text() writes (decimal numbers without a sign, but for the time,
//    and without leading zeros); anything else is no identity.
//  - matches() is true only for an entry that is there with the same device and inode and, for a
//    whole identity, the same size and time of last change. None matches nothing.
#pragma once

#include "platform/os/folder_handle.h"

#include <QString>

#include <optional>

namespace common {

class FileIdentity {
public:
    FileIdentity() = default;  // none
    // What a look found (none when nothing is there); with `inodeOnly`, its device and inode alone.
    static FileIdentity of(const os::EntryInfo& info, bool inodeOnly = false);
    // The identity `text` writes ("-" gives none); nullopt when `text` is not one.
    static std::optional<FileIdentity> parse(const QString& text);

    bool none() const { return !present_; }
    bool whole() const { return present_ && whole_; }
    // Its device and inode alone (none stays none).
    FileIdentity inode() const;
    bool matches(const os::EntryInfo& info) const;
    QString text() const;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;

private:
    bool present_ = false;
    bool whole_ = false;
    quint64 device_ = 0;
    quint64 inode_ = 0;
    qint64 size_ = 0;
    qint64 changedNs_ = 0;
};

}  // namespace common
