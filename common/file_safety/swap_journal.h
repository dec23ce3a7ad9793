// The swap journal "remplace.jnl" of the program folder (a journal of common/file_safety/journal.h): what a
// replacement of database files (common/file_safety/replace_files.h) writes before it touches a file, and
// what the start-up's recovery (common/file_safety/recovery.h) reads back.
//
// After the journal's two first lines, each set of files replaced together:
//   ensemble <id> <operation> <phase>            the phase: being prepared, or being swapped
//   fichier <target> <kept> <original> <new>     one line per target: its name in the folder, the
//                                                name its original is kept under ("<target>.old",
//                                                "<target>_2.old", "ARCHIVES/<kept name>", "-"
//                                                while prepared or when there was none), the
//                                                identities of the original and of the new file
//                                                "<target>.new" (device and inode alone while it
//                                                is being prepared, "-" before it is made)
//   P_Decalage invent.mdb <before> <after>       the year step the set goes with, when it does
//
// Promises:
//  - readSwapJournal() accepts a journal only when every line names what a replacement makes: a
//    database of this folder, its ".new", its kept ".old" names, its kept name in ARCHIVES, with
//    identities as the records write them; none through a symbolic link. Otherwise the journal is
//    set aside and the sentence that tells it is returned.
//  - recordedFile() gives the file a line names as the guarded road acts on it
//    (common/file_safety/guarded_files.h): "ARCHIVES/<name>" is in the program folder's ARCHIVES as resolved
//    once (common::archivesFolderOf()), which may be a link the user made; nothing below is followed.
#pragma once

#include "common/file_safety/guarded_files.h"
#include "platform/os/os.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace common {

// What the replacement works on, for the journal and its telling.
enum class Operation { Other, Import, Repair, Restore };

// A line's kept name when there is none.
inline const QString kNoName = QStringLiteral("-");

struct JournalEntry {
    QString target;  // a file name of the folder
    QString kept = kNoName;
    FileIdentity original{};
    FileIdentity fresh{};
};

struct JournalSet {
    QString id;
    Operation operation = Operation::Other;
    bool swapping = false;
    std::vector<JournalEntry> entries;
    bool stepped = false;
    int before = 0;
    int after = 0;
};

// "remplace.jnl" of `folder`.
QString swapJournalPath(const QString& folder);

struct SwapJournal {
    bool refused = false;  // set aside: `note` tells it
    QString note;
    std::vector<JournalSet> sets;
};
SwapJournal readSwapJournal(const QString& folder);
// Writes the sets as the folder's journal (none: removes it); false when it cannot be written.
bool writeSwapJournal(const QString& folder, const std::vector<JournalSet>& sets, os::CopyError* why = nullptr);

// A new set's id, unique to this process and moment.
QString newSetId();

// The folder's main database (its year counter), found whatever the case of its name.
Recorded recordedMain(const QString& folder);
// The target, kept original and new file of a line, in `folder`.
Recorded recordedTarget(const QString& folder, const JournalEntry& e);
Recorded recordedKept(const QString& folder, const JournalEntry& e);
Recorded recordedNew(const QString& folder, const JournalEntry& e);

// The kept name of `path` as the journal holds it, relative to `folder` ("<name>" or
// "ARCHIVES/<name>"); `path` itself when it is neither (the journal is then refused when read).
QString relativeKept(const QString& folder, const QString& path);
// True when the kept name is in ARCHIVES ("ARCHIVES/<name>").
bool isKeptInArchives(const QString& relative);
// How a kept name is shown: "ARCHIVES\<name>" or the name in the program folder.
QString shownKept(const QString& relative);

}  // namespace common
