// The journals the start-ups of both programs act on: the swap journal "remplace.jnl" of the
// program folder (common/file_safety/replace_files.h), the archive record "ARCHIVES\remplace.jnl"
// (common/file_safety/archive_record.h), the records of the copies' temporaries and the memory of the
// leftovers told. What they share is here, once.
//
// Promises:
//  - A journal is outside input: any copy of the folder, any other program or a stale folder
//    may leave one. It is written as UTF-8 lines of tab-separated fields: "journal\t3" (the
//    version of this layout), then "dossier\t<program folder>" (its canonical path: the folder
//    it belongs to), then the lines of its kind, which its reader checks against what its work
//    makes (the identities in them as common/file_safety/file_identity.h writes them):
//      remplace.jnl of the program folder   "ensemble", "fichier" and "P_Decalage" lines
//                                           (common/file_safety/swap_journal.h)
//      ARCHIVES\remplace.jnl                "archive <place> <name> <former> <temporary>"
//                                           (common/file_safety/archive_record.h)
//      ARCHIVES\copie-<n>.jnl               "temporaire <folder> <name> <identity>" (common/file_safety/copies.h)
//      ARCHIVES\restes.jnl                  "reste <path> <identity>" (common/file_safety/leftovers.h)
//  - readJournal() refuses, with a sentence saying why, a journal that is not a plain file (a
//    symbolic link, a folder), that is larger than kMaxJournalSize, that is not UTF-8 text, that
//    lacks those two first lines (a journal of the former layout, which named no folder), that
//    is of another version ("journal\t2", ...) or that names another folder than the one it is
//    read for.
//  - A refused journal is set aside under a free name of its own ("remplace<date>.jnl", never
//    read as a journal) and the user is told which file, why, that nothing was done after it,
//    and the name it is kept under. Nothing else is touched.
//  - FolderWork holds the program folder's lock (os::lockFolder) for the work that writes a
//    journal and for the start-up that settles one: a journal is settled only by the process
//    that writes it, or by a start-up while no work of that folder is under way.
#pragma once

#include "platform/os/os.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace common {

inline constexpr qint64 kMaxJournalSize = 64 * 1024;

// The canonical path of a program folder, as a journal names it; empty when it does not exist.
QString folderKey(const QString& folder);

struct JournalRead {
    enum class State { Absent, Refused, Read };
    State state = State::Absent;
    QString why;               // when refused: "il ..." (a clause about the journal)
    QList<QStringList> lines;  // when read: the fields of each line after the two first ones
};
JournalRead readJournal(const QString& path, const QString& folder);

// Writes `lines` (fields) after the two first lines, as a whole (a stop or a full disk leaves
// the former journal or the new one, never a part); an empty list removes the journal. False
// when it cannot be written (or removed): the journal is then as it was, and `why` (when given)
// says why as os::writeWholeFile() does.
bool writeJournal(const QString& path, const QString& folder, const QList<QStringList>& lines,
                  os::CopyError* why = nullptr);

// Renames a refused journal to a free name of its own beside it; returns that path, empty when
// it could not be moved.
QString setJournalAside(const QString& path);
// The message about a refused journal: `shown` names it as the user finds it.
QString refusedJournalText(const QString& shown, const QString& why, const QString& aside);

// True when `path` is itself a symbolic link (what it points at is never acted on).
bool isLink(const QString& path);

// What the user is told of a work that found the lock taken: "Une autre opération sur les bases
// de ce dossier est en cours (dans El Tarvel ou El Sorvane) : " and what happens now, `then`.
QString workUnderWayText(const QString& then = QStringLiteral("recommencez quand elle sera terminée."));

// The program folder's work lock (see above), held from construction to destruction when taken.
class FolderWork {
public:
    explicit FolderWork(const QString& folder);
    ~FolderWork();
    FolderWork(const FolderWork&) = delete;
    FolderWork& operator=(const FolderWork&) = delete;
    // Another process holds it: its work is under way.
    bool busy() const { return busy_; }

private:
    QString key_;
    bool held_ = false;
    bool busy_ = false;
};

namespace testing {
// Asked before each writing (or removal) of a journal with its path: true makes it fail as a full
// or read-only disk would, the journal left as it was. An empty function (the default) fails none.
void setJournalWriteFails(std::function<bool(const QString& path)> fails);
}  // namespace testing

}  // namespace common
