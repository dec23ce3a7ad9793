#include "common/file_safety/recovery.h"

#include "common/file_safety/archive_names.h"
#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/leftovers.h"
#include "common/file_safety/swap_journal.h"
#include "common/file_safety/work_names.h"
#include "platform/db/db.h"
#include "platform/os/folder_handle.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace common {

namespace {

// P_INI and P_Decalage of the main database `main`; false when they cannot be read.
bool readYearCounter(const Recorded& main, int& initial, int& decalage)
{
    if (!main.look().file) return false;
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(main.path(), true);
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
    return folder.entry(r.name + kRollbackJournalSuffix).exists || folder.entry(r.name + kWalSuffix).exists;
}

enum class Undone { PutBack, Removed, Intact, Changed, Failed };

// One line of a set stopped in its swap, undone only on the very files the journal names: the
// original back when it is the file the set kept, over the file the set put in place when that
// one is unchanged since. A file put where none was goes only when `mayRemove` (the year a
// closing opened): a database in use is never removed for want of an original. `note` says why
// anything stays as it is.
Undone undoEntry(const QString& folder, const JournalEntry& e, bool mayRemove, QString& note)
{
    const Recorded target = recordedTarget(folder, e);
    const os::EntryInfo targetInfo = target.look();
    const bool targetIsNew = e.fresh.matches(targetInfo) && !hasSideFiles(target);
    if (!e.original.none()) {
        const Recorded kept = recordedKept(folder, e);
        if (e.original.matches(kept.look())) {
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
        if (e.original.matches(targetInfo)) return Undone::Intact;
        note = e.target + QStringLiteral(" reste tel quel : l'original que l'opération interrompue avait mis de côté sous le "
                                         "nom ") + shownKept(e.kept) + QStringLiteral(" n'y est plus tel qu'elle l'a laissé.");
        return Undone::Changed;
    }
    if (targetIsNew && !mayRemove) {
        note = e.target + QStringLiteral(" reste en place : l'opération interrompue ne l'a pas mis à la place d'un autre "
                                         "fichier, et une base en service n'est jamais retirée.");
        return Undone::Changed;
    }
    if (targetIsNew) return actOnRecorded(target, Act::Remove) == Acted::Done ? Undone::Removed : Undone::Failed;
    if (targetInfo.exists) {
        note = e.target + QStringLiteral(" a changé depuis l'opération interrompue : il reste tel quel.");
        return Undone::Changed;
    }
    return Undone::Intact;
}

QStringList namesOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths) names << QFileInfo(path).fileName();
    return names;
}

// The recovery of one folder, step by step, with what it will tell.
class Recovery {
public:
    Recovery(const QString& folder, const QString& title) : folder_(folder), title_(title) {}

    Recovered run()
    {
        std::optional<FolderWork> work(std::in_place, folder_);
        // A work of this folder is under way in another program: what it left is its own to settle.
        if (work->busy()) return done_;
        SwapJournal journal = readSwapJournal(folder_);
        if (journal.refused) refusals_ << journal.note;
        for (const JournalSet& s : journal.sets) settle(s);
        // A journal set aside stays as it is; one read keeps only the sets that wait, or that
        // could not be settled. One that cannot be written is read again at the next start.
        unwritten_ = !journal.refused && !writeSwapJournal(folder_, waiting_);
        const QList<Leftover> leftovers = newFilesNoLineNames();
        // Told once the folder is free again: a message waits for the user.
        work.reset();
        tell();
        tellLeftoversOnce(leftovers, QStringLiteral("de bases en préparation"), title_);
        return done_;
    }

private:
    void settle(const JournalSet& s)
    {
        // A set that goes with a year step is complete once the main database holds the step,
        // which comes after every rename; one whose step cannot be read yet waits for a later start.
        int initial = 0, decalage = 0;
        const bool counter = s.stepped && readYearCounter(recordedMain(folder_), initial, decalage);
        if (!s.swapping) {
            QStringList dropped;
            if (!dropNewFiles(s, dropped)) waiting_.push_back(s);
            QString line = describeSet(s, initial, counter);
            if (!dropped.isEmpty()) line += QStringLiteral(" (retiré : ") + namesOf(dropped).join(QStringLiteral(", ")) + QLatin1Char(')');
            stopped_ << line;
            return;
        }
        if (s.stepped && !counter) {
            waiting_.push_back(s);
            return;
        }
        const bool complete = counter && decalage == s.after;
        // Only the year a closing opened may go: no other file is removed for want of an original.
        const QString opened = s.stepped && s.after > s.before ? QStringLiteral("Perm%1.MDB").arg(initial + s.after) : QString();
        QStringList back, removed;
        bool settled = complete || undo(s, opened, back, removed);
        settled = dropNewFiles(s, removed) && settled;
        if (!settled) waiting_.push_back(s);
        done_.restored << back;
        if (!s.stepped) {
            told_ << back;
            toldRemoved_ << removed;
            return;
        }
        tellYear(s, initial, complete, back, removed);
    }

    // False when a file could not be put back or removed: the set stays for the next start.
    bool undo(const JournalSet& s, const QString& opened, QStringList& back, QStringList& removed)
    {
        bool settled = true;
        for (const JournalEntry& e : s.entries) {
            QString note;
            const bool mayRemove = !opened.isEmpty() && e.target.compare(opened, Qt::CaseInsensitive) == 0;
            const QString path = recordedTarget(folder_, e).path();
            switch (undoEntry(folder_, e, mayRemove, note)) {
            case Undone::PutBack: back << path; break;
            case Undone::Removed:
                removed << path;
                done_.removed << path;
                break;
            case Undone::Changed:
                kept_ << note;
                done_.kept << path;
                break;
            case Undone::Failed:
                failed_ << e.target + QStringLiteral(" : remise en place impossible");
                done_.failed << path;
                settled = false;
                break;
            case Undone::Intact: break;
            }
        }
        return settled;
    }

    // The new files the set recorded, each only while it is that file; false when one that is
    // could not be removed.
    bool dropNewFiles(const JournalSet& s, QStringList& removed)
    {
        bool settled = true;
        for (const JournalEntry& e : s.entries) {
            if (e.fresh.none()) continue;
            Recorded fresh = recordedNew(folder_, e);
            fresh.identity = e.fresh.inode();
            switch (actOnRecorded(fresh, Act::Remove)) {
            case Acted::Done:
                removed << fresh.path();
                done_.removed << fresh.path();
                break;
            case Acted::Failed:
                failed_ << fresh.name + QStringLiteral(" : suppression impossible");
                done_.failed << fresh.path();
                settled = false;
                break;
            default: break;  // gone, or not the file recorded: not the set's to remove
            }
        }
        return settled;
    }

    void tellYear(const JournalSet& s, int initial, bool complete, const QStringList& back, const QStringList& removed)
    {
        const int from = initial + s.before, to = initial + s.after;
        const bool closing = s.after > s.before;
        const QString what = closing ? QStringLiteral("La clôture de l'exercice ") + QString::number(from)
                                     : QStringLiteral("L'annulation de la clôture de l'exercice ") + QString::number(to);
        if (complete) {
            yearNote_ = what + QStringLiteral(", interrompue, a été menée à son terme : l'exercice ") + QString::number(to) +
                        QStringLiteral(" est en place.");
            for (const JournalEntry& e : s.entries)
                if (e.kept != kNoName && !recordedTarget(folder_, e).look().exists && recordedKept(folder_, e).look().exists)
                    yearNote_ += QStringLiteral("\nLa base ") + e.target + QStringLiteral(" est conservée sous le nom ") +
                                 shownKept(e.kept) + QLatin1Char('.');
        } else {
            yearNote_ = what + QStringLiteral(", interrompue, a été défaite : l'exercice ") + QString::number(from) +
                        QStringLiteral(" reste en place.");
            if (!back.isEmpty()) yearNote_ += QStringLiteral("\nFichiers remis en place :\n") + namesOf(back).join(QLatin1Char('\n'));
        }
        if (!removed.isEmpty())
            yearNote_ += QStringLiteral("\nFichiers faits par l'opération interrompue, retirés :\n") + namesOf(removed).join(QLatin1Char('\n'));
    }

    // The folder's "<database>.new" files that no waiting set names: not this version's work.
    QList<Leftover> newFilesNoLineNames() const
    {
        QList<Leftover> found;
        const os::FolderHandle folder = os::FolderHandle::open(folderKey(folder_));
        for (const QString& name : folder.names()) {
            const QString target = targetOfNewFile(name);
            if (target.isEmpty()) continue;
            const bool named = std::any_of(waiting_.begin(), waiting_.end(), [&](const JournalSet& s) {
                return std::any_of(s.entries.begin(), s.entries.end(),
                                   [&](const JournalEntry& e) { return e.target.compare(target, Qt::CaseInsensitive) == 0; });
            });
            if (!named) found << Leftover{QDir(folder.path()).filePath(name), name};
        }
        return found;
    }

    void tell() const
    {
        const auto say = [this](const QString& text, ui::Icon icon) { ui::message(text, ui::Buttons::Ok, icon, title_); };
        for (const QString& note : refusals_) say(note, ui::Icon::Exclamation);
        if (!stopped_.isEmpty())
            say(QStringLiteral("Opération interrompue avant d'avoir rien changé :\n") + stopped_.join(QLatin1Char('\n')) +
                    QStringLiteral("\nLes bases sont restées telles qu'elles étaient : recommencez l'opération si besoin."),
                ui::Icon::Information);
        if (!yearNote_.isEmpty()) say(yearNote_, ui::Icon::Information);
        if (!told_.isEmpty() || !toldRemoved_.isEmpty()) {
            QString text = QStringLiteral("Une opération interrompue a été annulée");
            text += told_.isEmpty() ? QStringLiteral(" : aucune base n'avait encore été remplacée.")
                                    : QStringLiteral(" ; fichiers remis en place :\n") + namesOf(told_).join(QLatin1Char('\n'));
            if (!toldRemoved_.isEmpty())
                text += QStringLiteral("\nFichiers faits par l'opération interrompue, retirés :\n") +
                        namesOf(toldRemoved_).join(QLatin1Char('\n'));
            say(text, ui::Icon::Information);
        }
        if (!kept_.isEmpty())
            say(QStringLiteral("Une opération interrompue n'a pas été défaite sur ces fichiers :\n") + kept_.join(QLatin1Char('\n')),
                ui::Icon::Exclamation);
        if (!failed_.isEmpty() || unwritten_) {
            QString text = QStringLiteral("Une opération interrompue n'a pu être reprise entièrement");
            text += failed_.isEmpty() ? QStringLiteral(".") : QStringLiteral(" :\n") + failed_.join(QLatin1Char('\n'));
            if (unwritten_) text += QStringLiteral("\nCe qui en a été fait ne peut être noté dans le dossier du programme.");
            say(text + QStringLiteral("\nElle sera reprise au prochain démarrage du programme."), ui::Icon::Exclamation);
        }
    }

    QString folder_;
    QString title_;
    Recovered done_;
    QStringList told_;         // put back and named in the general message
    QStringList toldRemoved_;  // removed, named in it too
    QStringList failed_;       // could not be put back or removed
    QStringList refusals_;     // journals set aside
    QStringList stopped_;      // works stopped before they changed anything
    QStringList kept_;         // files that stay as they are, both kept
    QString yearNote_;         // what became of an interrupted closing or cancellation of a year
    bool unwritten_ = false;   // the journal could not be brought up to date
    std::vector<JournalSet> waiting_;
};

}  // namespace

Recovered recoverInterruptedReplacements(const QString& folder, const QString& title)
{
    return Recovery(folder, title).run();
}

}  // namespace common
