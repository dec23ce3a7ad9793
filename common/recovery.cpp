#include "common/recovery.h"

#include "common/archive_names.h"
#include "common/guarded_files.h"
#include "common/journal.h"
#include "common/leftovers.h"
#include "common/swap_journal.h"
#include "platform/db/db.h"
#include "platform/os/folder_handle.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace common {

namespace {

const QString kMainName = QStringLiteral("invent.mdb");

// P_INI and P_Decalage of the main database at `path`; false when they cannot be read.
bool readYearCounter(const QString& path, int& initial, int& decalage)
{
    if (!QFileInfo(path).isFile() || isLink(path)) return false;
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path, true);
        bool read = false;
        {
            db::Recordset rs =
                d.openRecordset(QStringLiteral("select P_INI, P_Decalage from ParaPerm"), db::RecordsetType::Snapshot);
            if (!rs.eof()) {
                initial = rs.field(0).toInt();
                decalage = rs.field(1).toInt();
                read = true;
            }
        }
        d.close();
        ws.close();
        return read;
    } catch (const db::Error&) {
        return false;
    }
}

// A database with SQLite's files of an unfinished write beside it: what they belong to cannot be
// told, so it is never swapped for another file.
bool hasSideFiles(const Recorded& r)
{
    const os::FolderHandle folder = os::FolderHandle::open(r.folder);
    return folder.entry(r.name + QStringLiteral("-journal")).exists || folder.entry(r.name + QStringLiteral("-wal")).exists;
}

enum class Undone { PutBack, Removed, Intact, Changed, Failed };

// One line of a set stopped in its swap, undone only on the very files the journal names: the
// original back when it is the file the set kept, over the file the set put in place when that
// one is unchanged since. `note` says why anything stays as it is.
Undone undoEntry(const QString& folder, const JournalEntry& e, QString& note)
{
    const Recorded target = recordedTarget(folder, e);
    const os::EntryInfo targetInfo = target.look();
    const bool targetIsNew = e.fresh != kNoIdentity && identityMatches(e.fresh, targetInfo) && !hasSideFiles(target);
    if (e.original != kNoIdentity) {
        const Recorded kept = recordedKept(folder, e);
        if (identityMatches(e.original, kept.look())) {
            if (targetInfo.exists && !targetIsNew) {
                note = e.target + QStringLiteral(" a changé depuis l'opération interrompue : il reste tel quel, et l'original "
                                                 "est conservé sous le nom ") + shownKept(e.kept) + QLatin1Char('.');
                return Undone::Changed;
            }
            if (targetInfo.exists && actOnRecorded(target, Act::Remove) != Acted::Done) return Undone::Failed;
            return actOnRecorded(kept, Act::RenameTo, Recorded{target.folder, target.name, {}}) == Acted::Done
                       ? Undone::PutBack
                       : Undone::Failed;
        }
        if (identityMatches(e.original, targetInfo)) return Undone::Intact;
        note = e.target + QStringLiteral(" reste tel quel : l'original que l'opération interrompue avait mis de côté sous le "
                                         "nom ") + shownKept(e.kept) + QStringLiteral(" n'y est plus tel qu'elle l'a laissé.");
        return Undone::Changed;
    }
    if (targetIsNew) return actOnRecorded(target, Act::Remove) == Acted::Done ? Undone::Removed : Undone::Failed;
    if (targetInfo.exists) {
        note = e.target + QStringLiteral(" a changé depuis l'opération interrompue : il reste tel quel.");
        return Undone::Changed;
    }
    return Undone::Intact;
}

// The recovery of one folder, step by step, with what it will tell.
class Recovery {
public:
    Recovery(const QString& folder, const QString& title) : folder_(folder), title_(title) {}

    QStringList run()
    {
        std::optional<FolderWork> work(std::in_place, folder_);
        // A work of this folder is under way in another program: what it left is its own to settle.
        if (work->busy()) return restored_;
        SwapJournal journal = readSwapJournal(folder_);
        if (journal.refused) refusals_ << journal.note;
        for (const JournalSet& s : journal.sets) settle(s);
        // A journal set aside stays as it is; one read keeps only the sets that wait.
        if (!journal.refused) writeSwapJournal(folder_, waiting_);
        const QList<Leftover> leftovers = newFilesNoLineNames();
        // Told once the folder is free again: a message waits for the user.
        work.reset();
        tell();
        tellLeftoversOnce(leftovers, QStringLiteral("de bases en préparation"), title_);
        return restored_;
    }

private:
    void settle(const JournalSet& s)
    {
        // A set that goes with a year step is complete once the main database holds the step,
        // which comes after every rename; one whose step cannot be read yet waits for a later start.
        int initial = 0, decalage = 0;
        const bool counter = s.stepped && readYearCounter(QDir(folder_).filePath(kMainName), initial, decalage);
        if (!s.swapping) {
            dropNewFiles(s);
            stopped_ << describeSet(s, initial, counter);
            return;
        }
        if (s.stepped && !counter) {
            waiting_.push_back(s);
            return;
        }
        const bool complete = counter && decalage == s.after;
        QStringList back;
        if (!complete) back = undo(s);
        dropNewFiles(s);
        restored_ << back;
        if (!s.stepped) {
            told_ << back;
            return;
        }
        tellYear(s, initial, complete, back);
    }

    QStringList undo(const JournalSet& s)
    {
        QStringList back;
        for (const JournalEntry& e : s.entries) {
            QString note;
            switch (undoEntry(folder_, e, note)) {
            case Undone::PutBack: back << QDir(folder_).filePath(e.target); break;
            case Undone::Changed: kept_ << note; break;
            case Undone::Failed: leftAside_ << e.target + QStringLiteral(" : renommage impossible"); break;
            case Undone::Removed:
            case Undone::Intact: break;
            }
        }
        return back;
    }

    // The new files the set recorded, each only while it is that file.
    void dropNewFiles(const JournalSet& s)
    {
        for (const JournalEntry& e : s.entries)
            if (e.fresh != kNoIdentity) {
                Recorded fresh = recordedNew(folder_, e);
                fresh.identity = e.fresh.section(QLatin1Char(':'), 0, 1);
                actOnRecorded(fresh, Act::Remove);
            }
    }

    void tellYear(const JournalSet& s, int initial, bool complete, const QStringList& back)
    {
        const int from = initial + s.before, to = initial + s.after;
        const bool closing = s.after > s.before;
        const QString what = closing ? QStringLiteral("La clôture de l'exercice ") + QString::number(from)
                                     : QStringLiteral("L'annulation de la clôture de l'exercice ") + QString::number(to);
        if (complete) {
            yearNote_ = what + QStringLiteral(", interrompue, a été menée à son terme : l'exercice ") + QString::number(to) +
                        QStringLiteral(" est en place.");
            for (const JournalEntry& e : s.entries)
                if (e.kept != kNoIdentity && !recordedTarget(folder_, e).look().exists && recordedKept(folder_, e).look().exists)
                    yearNote_ += QStringLiteral("\nLa base ") + e.target + QStringLiteral(" est conservée sous le nom ") +
                                 shownKept(e.kept) + QLatin1Char('.');
            return;
        }
        yearNote_ = what + QStringLiteral(", interrompue, a été défaite : l'exercice ") + QString::number(from) +
                    QStringLiteral(" reste en place.");
        QStringList names;
        for (const QString& path : back) names << QFileInfo(path).fileName();
        if (!names.isEmpty()) yearNote_ += QStringLiteral("\nFichiers remis en place :\n") + names.join(QLatin1Char('\n'));
    }

    // The folder's "<database>.new" files that no waiting set names: not this version's work.
    QList<Leftover> newFilesNoLineNames() const
    {
        QList<Leftover> found;
        const os::FolderHandle folder = os::FolderHandle::open(folderKey(folder_));
        for (const QString& name : folder.names()) {
            if (!name.endsWith(QLatin1String(".new"), Qt::CaseInsensitive) || !isOwnDatabaseName(name.chopped(4))) continue;
            const bool named = std::any_of(waiting_.begin(), waiting_.end(), [&](const JournalSet& s) {
                return std::any_of(s.entries.begin(), s.entries.end(),
                                   [&](const JournalEntry& e) { return e.target.compare(name.chopped(4), Qt::CaseInsensitive) == 0; });
            });
            if (!named) found << Leftover{QDir(folder.path()).filePath(name), name};
        }
        return found;
    }

    void tell() const
    {
        for (const QString& note : refusals_) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, title_);
        if (!stopped_.isEmpty())
            ui::message(QStringLiteral("Opération interrompue avant d'avoir rien changé :\n") + stopped_.join(QLatin1Char('\n')) +
                            QStringLiteral("\nLes bases sont restées telles qu'elles étaient : recommencez l'opération si besoin."),
                        ui::Buttons::Ok, ui::Icon::Information, title_);
        if (!yearNote_.isEmpty()) ui::message(yearNote_, ui::Buttons::Ok, ui::Icon::Information, title_);
        if (!told_.isEmpty()) {
            QStringList names;
            for (const QString& path : told_) names << QFileInfo(path).fileName();
            ui::message(QStringLiteral("Une opération interrompue a été annulée ; fichiers remis en place :\n") +
                            names.join(QLatin1Char('\n')),
                        ui::Buttons::Ok, ui::Icon::Information, title_);
        }
        if (!kept_.isEmpty())
            ui::message(QStringLiteral("Une opération interrompue n'a pas été défaite sur ces fichiers :\n") + kept_.join(QLatin1Char('\n')),
                        ui::Buttons::Ok, ui::Icon::Exclamation, title_);
        if (!leftAside_.isEmpty())
            ui::message(QStringLiteral("Fichiers laissés de côté, non remis en place :\n") + leftAside_.join(QLatin1Char('\n')) +
                            QStringLiteral("\nIls restent dans le dossier du programme."),
                        ui::Buttons::Ok, ui::Icon::Exclamation, title_);
    }

    QString folder_;
    QString title_;
    QStringList restored_;
    QStringList told_;       // put back and named in the general message
    QStringList leftAside_;  // could not be renamed
    QStringList refusals_;   // journals set aside
    QStringList stopped_;    // works stopped before they changed anything
    QStringList kept_;       // files that stay as they are, both kept
    QString yearNote_;       // what became of an interrupted closing or cancellation of a year
    std::vector<JournalSet> waiting_;
};

}  // namespace

QStringList recoverInterruptedReplacements(const QString& folder, const QString& title)
{
    return Recovery(folder, title).run();
}

}  // namespace common
