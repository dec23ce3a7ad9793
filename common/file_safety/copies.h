// The programs' copies of their databases (archives, imports, backups, the year's files) and the
// temporary files and folders their copies and repairs write, which a stop must never leave behind.
//
// Promises:
//  - A copy writes a temporary file beside its target (os::copyFile) and renames it into place
//    once whole. Before anything is written in it, the temporary is recorded with its identity in
//    a record of its own in the program folder's ARCHIVES ("copie-<n>.jnl", a journal of
//    common/file_safety/journal.h), and it stays locked while the copy writes it; the record goes when the
//    copy ends, done or not. A copy whose record cannot be written is not made.
//  - A work folder (the repair's) is recorded and locked the same way for as long as it is used.
//  - settleTemporaries(), at every start of either program, removes each recorded temporary that
//    is still the one recorded and that no work holds (common/file_safety/guarded_files.h), then its record;
//    one still in use, or that could not be removed, stays recorded for a later start. A record
//    that is not this folder's, or that names a temporary anywhere but in the program folder (or
//    a work folder of the repair there), its ARCHIVES or the place of an archive under way (as the
//    archive record names it, common/file_safety/archive_record.h), is set aside and told, and nothing is done
//    after it.
//  - It removes too the temporary files of the whole-file writes (os::writeWholeFile, each held
//    locked by its writer while it is written) that a stop left in the program folder, its
//    ARCHIVES and the system folder, once no writer holds them.
//  - It returns what it removed, what it could not and what it set aside, as facts: the program's
//    teller words them (common/base/startup_words.h).
//  - A failed copy returns what happened (common/file_safety/outcome.h): the file, the place, the cause; a
//    record that could not be written is the copy's failure, with the cause the disk gave.
#pragma once

#include "common/file_safety/leftovers.h"
#include "common/file_safety/outcome.h"
#include "platform/os/folder_handle.h"
#include "platform/os/os.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace common {

// Why a copy failed: what happened (`outcome`), and as an engine error the number it stands for
// with the program's teller's words. `place` names the folder as the user chose it (the archive
// place rather than the day's folder being built); empty: the target's folder.
struct CopyFailure {
    int number = 0;
    QString description;
    Outcome outcome{};
};
CopyFailure failureOf(const Outcome& outcome);
CopyFailure copyFailure(const QString& from, const QString& to, os::CopyError why, const QString& place = {});

// os::copyFile with its temporary recorded, and its failure: true when done, otherwise `failure`
// says why. A copy that lasts shows its progress (ui::Progress). `alsoRecord` is told the
// temporary too, before anything is written in it (an archive records it in its own record);
// the copy is not made when it answers false.
bool copyWithReason(const QString& from, const QString& to, CopyFailure& failure, const QString& place = {},
                    const std::function<bool(const QString& temporary)>& alsoRecord = {});

// The record of one temporary file or folder while it is in use; dropped on destruction.
class TemporaryRecord {
public:
    TemporaryRecord() = default;
    ~TemporaryRecord();
    TemporaryRecord(const TemporaryRecord&) = delete;
    TemporaryRecord& operator=(const TemporaryRecord&) = delete;
    // Records `path` (by its device and inode: it is still being written); false when the record
    // cannot be written, `why` then saying why as os::writeWholeFile() does.
    bool record(const QString& path, os::CopyError* why = nullptr);
    const QString& recordPath() const { return record_; }
    // The record stays when this one goes (as a process that dies leaves it: testing).
    void leave() { record_.clear(); }

private:
    QString record_;
};

// A work folder made afresh in `parent` ("<parent>/.travail-XXXXXX"), locked and recorded for as
// long as it lives; invalid when it cannot be made or recorded. What the work leaves in it goes
// with it (the names common/file_safety/guarded_files.h lets a work folder lose), then the folder.
class WorkFolder {
public:
    explicit WorkFolder(const QString& parent);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    bool valid() const { return handle_.valid() && recorded_; }
    QString path() const { return handle_.path(); }
    QString file(const QString& name) const;

private:
    os::FolderHandle handle_;
    TemporaryRecord record_;
    bool recorded_ = false;
};

// What the start-up's settling of the temporaries did, each file as the user finds it.
struct SettledTemporaries {
    QStringList removed;        // temporaries removed
    QStringList failed;         // could not be removed: their record stays for the next start
    QStringList refused;        // records set aside, each by the sentence that tells why
    QList<Leftover> leftovers;  // what has a temporary's name but no record names
};
// The start-up's settling of the recorded temporaries (see above).
SettledTemporaries settleTemporaries();

}  // namespace common
