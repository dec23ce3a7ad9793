/*
 * Turns the reports of the start-up recovery steps into French messages, each paired with an icon,
 * and shows them one box at a time. recoveryWords, temporariesWords and archivesWords build the
 * messages for interrupted database work, interrupted copies and interrupted archivings. The three
 * show functions first pass the unclaimed leftover files through rememberLeftovers, then add the
 * leftover messages after the others, under one title. Refusal notes always come first, each as
 * its own message.
 */
#include "common/base/startup_words.h"

#include "common/file_safety/archive_names.h"
#include "common/file_safety/work_names.h"

#include <QDir>
#include <QFileInfo>

namespace common {

namespace {

// Only the file name is kept, so the messages list names without folders.
QStringList fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths) names << QFileInfo(path).fileName();
    return names;
}

// One file name per line, as the lists of files in the messages need.
QString namesOf(const QStringList& paths) { return fileNames(paths).join(QLatin1Char('\n')); }

// What a stopped work was doing, in the user's words.
QString whatItDid(const StoppedWork& w)
{
    const QString names = w.targets.join(QStringLiteral(", "));
    // With yearOf at 0 the sentence names no year.
    if (w.year) {
        // A closing is of the year it starts from; a cancellation undoes the closing of the year it goes back to.
        const QString year = w.yearOf ? QLatin1Char(' ') + QString::number(w.yearOf) : QString();
        return w.closing ? QStringLiteral("clôture de l'exercice") + year
                         : QStringLiteral("annulation de la clôture de l'exercice") + year;
    }
    // Operation::Other, and any work that is not one of the three named kinds, is worded as a
    // replacement.
    switch (w.operation) {
    case Operation::Import: return QStringLiteral("importation d'une archive (") + names + QLatin1Char(')');
    case Operation::Repair: return QStringLiteral("réparation de ") + names;
    case Operation::Restore: return QStringLiteral("remise en place d'une sauvegarde de ") + names;
    case Operation::Other: break;
    }
    return QStringLiteral("remplacement de ") + names;
}

QString stoppedWords(const QList<StoppedWork>& stopped)
{
    QStringList lines;
    for (const StoppedWork& w : stopped) {
        QString line = whatItDid(w);
        // Files the work dropped are added by name in parentheses after its line.
        if (!w.dropped.isEmpty()) line += QStringLiteral(" (retiré : ") + fileNames(w.dropped).join(QStringLiteral(", ")) + QLatin1Char(')');
        lines << line;
    }
    return QStringLiteral("Opération interrompue avant d'avoir rien changé :\n") + lines.join(QLatin1Char('\n')) +
           QStringLiteral("\nLes bases sont restées telles qu'elles étaient : recommencez l'opération si besoin.");
}

QString yearWords(const YearWork& y)
{
    // A closing is named by the year it leaves, `from`, and a cancellation by the year it returns
    // to, `to`.
    const QString what = y.closing ? QStringLiteral("La clôture de l'exercice ") + QString::number(y.from)
                                   : QStringLiteral("L'annulation de la clôture de l'exercice ") + QString::number(y.to);
    QString text;
    // When complete, the year `to` is in place and the databases kept under other names are
    // listed. Otherwise the year `from` stays, with the files put back.
    if (y.complete) {
        text = what + QStringLiteral(", interrompue, a été menée à son terme : l'exercice ") + QString::number(y.to) +
               QStringLiteral(" est en place.");
        for (const YearWork::Kept& k : y.kept)
            text += QStringLiteral("\nLa base ") + k.database + QStringLiteral(" est conservée sous le nom ") + k.keptAs +
                    QLatin1Char('.');
    } else {
        text = what + QStringLiteral(", interrompue, a été défaite : l'exercice ") + QString::number(y.from) +
               QStringLiteral(" reste en place.");
        if (!y.back.isEmpty()) text += QStringLiteral("\nFichiers remis en place :\n") + namesOf(y.back);
    }
    // Files made by the stopped work and then removed are listed whether it was completed or
    // undone.
    if (!y.removed.isEmpty())
        text += QStringLiteral("\nFichiers faits par l'opération interrompue, retirés :\n") + namesOf(y.removed);
    return text;
}

QString undoneWords(const Recovered& r)
{
    QString text = QStringLiteral("Une opération interrompue a été annulée");
    // An empty undone list gives the sentence that no database had yet been replaced, with no file
    // list.
    text += r.undone.isEmpty() ? QStringLiteral(" : aucune base n'avait encore été remplacée.")
                               : QStringLiteral(" ; fichiers remis en place :\n") + namesOf(r.undone);
    if (!r.undoneRemoved.isEmpty())
        text += QStringLiteral("\nFichiers faits par l'opération interrompue, retirés :\n") + namesOf(r.undoneRemoved);
    return text;
}

QString leftAsIsLine(const LeftAsIs& l)
{
    // ChangedNoOriginal leaves the switch and takes the plain sentence after it.
    switch (l.why) {
    case LeftWhy::ChangedSince:
        return l.target + QStringLiteral(" a changé depuis l'opération interrompue : il reste tel quel, et l'original est "
                                         "conservé sous le nom ") + l.keptAs + QLatin1Char('.');
    case LeftWhy::OriginalGone:
        return l.target + QStringLiteral(" reste tel quel : l'original que l'opération interrompue avait mis de côté sous le "
                                         "nom ") + l.keptAs + QStringLiteral(" n'y est plus tel qu'elle l'a laissé.");
    case LeftWhy::InService:
        return l.target + QStringLiteral(" reste en place : l'opération interrompue ne l'a pas mis à la place d'un autre "
                                         "fichier, et une base en service n'est jamais retirée.");
    case LeftWhy::ChangedNoOriginal: break;
    }
    return l.target + QStringLiteral(" a changé depuis l'opération interrompue : il reste tel quel.");
}

QString unsettledWords(const Recovered& r)
{
    QStringList lines;
    for (const Unsettled& u : r.unsettled)
        lines << u.name + (u.removal ? QStringLiteral(" : suppression impossible") : QStringLiteral(" : remise en place impossible"));
    QString text = QStringLiteral("Une opération interrompue n'a pu être reprise entièrement");
    // With no files listed the sentence just ends with a period, as when only `unwritten` is set.
    text += lines.isEmpty() ? QStringLiteral(".") : QStringLiteral(" :\n") + lines.join(QLatin1Char('\n'));
    if (r.unwritten) text += QStringLiteral("\nCe qui en a été fait ne peut être noté dans le dossier du programme.");
    return text + QStringLiteral("\nElle sera reprise au prochain démarrage du programme.");
}

QString whereOf(const SettledArchive& a)
{
    // The archive name is shown as its date through archiveNameDate, followed by the place with
    // native separators.
    return QStringLiteral("L'archivage du ") + archiveNameDate(a.name) + QStringLiteral(" vers ") +
           QDir::toNativeSeparators(a.place);
}

// What the user is told of an archive settled; empty when nothing was done and nothing is missing.
QString settledText(const SettledArchive& a)
{
    QString text;
    switch (a.outcome) {
    // This case has no sentence of its own and also skips the removed-files sentence below, so at
    // most the failure sentence is left.
    case ArchiveBecame::FormerPutBack: break;  // told with the archives put back
    case ArchiveBecame::PlaceAbsent:
        // An absent place returns at once, without the removed-files or failure sentences.
        return whereOf(a) + QStringLiteral(" a été interrompu et cet emplacement est absent : branchez la clé ou "
                                           "refaites l'archivage du jour.");
    case ArchiveBecame::NothingMade:
        text = whereOf(a) + QStringLiteral(" a été interrompu avant d'avoir rien fait : ce jour n'a pas d'archive. "
                                           "Refaites l'archivage du jour.");
        break;
    case ArchiveBecame::FormerKept:
        text = whereOf(a) + QStringLiteral(" a été interrompu : l'archive précédente de ce jour est conservée telle "
                                           "qu'elle était. Refaites l'archivage du jour.");
        break;
    case ArchiveBecame::FormerAside:
        text = whereOf(a) + QStringLiteral(" a été interrompu : l'archive précédente de ce jour est conservée sous le nom ") +
               a.name + kArchiveFormerSuffix + QStringLiteral(". Refaites l'archivage du jour.");
        break;
    case ArchiveBecame::Whole:
        // A whole archive is reported only when leftover files were removed, so a clean one gives
        // no message.
        if (!a.removed.isEmpty()) text = whereOf(a) + QStringLiteral(" a été interrompu une fois l'archive faite : elle est en place.");
        break;
    case ArchiveBecame::Other:
        if (!a.removed.isEmpty()) text = whereOf(a) + QStringLiteral(" a été interrompu : l'archive du jour reste telle qu'elle est.");
        break;
    }
    if (!a.removed.isEmpty() && a.outcome != ArchiveBecame::FormerPutBack)
        text += QStringLiteral(" Retiré, laissé par l'archivage interrompu : ") + a.removed.join(QStringLiteral(", ")) +
                QLatin1Char('.');
    // When earlier cases wrote nothing, this sentence starts with a space, which trimmed()
    // removes.
    if (a.failed)
        text += QStringLiteral(" Ce qu'il a laissé ne peut être renommé ou supprimé : ce sera repris au prochain démarrage "
                               "du programme.");
    return text.trimmed();
}

}  // namespace

QList<Said> recoveryWords(const Recovered& r)
{
    QList<Said> said;
    // Each refusal note is its own exclamation message, ahead of the rest.
    for (const QString& note : r.refused) said << Said{note, ui::Icon::Exclamation};
    if (!r.stopped.isEmpty()) said << Said{stoppedWords(r.stopped), ui::Icon::Information};
    if (r.year) said << Said{yearWords(*r.year), ui::Icon::Information};
    // Undo words are given when anything was put back or removed, even if nothing was put back.
    if (!r.undone.isEmpty() || !r.undoneRemoved.isEmpty()) said << Said{undoneWords(r), ui::Icon::Information};
    // Every target left unchanged gets one line in a single exclamation message.
    if (!r.leftAsIs.isEmpty()) {
        QStringList lines;
        for (const LeftAsIs& l : r.leftAsIs) lines << leftAsIsLine(l);
        said << Said{QStringLiteral("Une opération interrompue n'a pas été défaite sur ces fichiers :\n") +
                         lines.join(QLatin1Char('\n')),
                     ui::Icon::Exclamation};
    }
    // A failed note-keeping alone is enough for this message.
    if (!r.unsettled.isEmpty() || r.unwritten) said << Said{unsettledWords(r), ui::Icon::Exclamation};
    return said;
}

QList<Said> temporariesWords(const SettledTemporaries& done)
{
    QList<Said> said;
    for (const QString& note : done.refused) said << Said{note, ui::Icon::Exclamation};
    if (!done.removed.isEmpty())
        said << Said{QStringLiteral("Fichiers temporaires laissés par une copie ou une écriture interrompue, retirés :\n") +
                         done.removed.join(QLatin1Char('\n')),
                     ui::Icon::Information};
    if (!done.failed.isEmpty())
        said << Said{QStringLiteral("Fichiers temporaires d'une copie ou d'une écriture interrompue qui ne peuvent être "
                                    "retirés :\n") +
                         done.failed.join(QLatin1Char('\n')) + QStringLiteral("\nIls le seront au prochain démarrage du programme."),
                     ui::Icon::Exclamation};
    return said;
}

QList<Said> archivesWords(const SettledArchives& done)
{
    QList<Said> said;
    for (const QString& note : done.refused) said << Said{note, ui::Icon::Exclamation};
    if (!done.restored.isEmpty()) {
        QStringList lines;
        // Each restored archive is shown as its date from the file name, then its full path.
        for (const QString& archive : done.restored)
            lines << archiveNameDate(QFileInfo(archive).fileName()) + QStringLiteral(" : ") + QDir::toNativeSeparators(archive);
        said << Said{QStringLiteral("Un archivage interrompu a été annulé ; archive remise en place :\n") +
                         lines.join(QLatin1Char('\n')) + QStringLiteral("\nRefaites l'archivage du jour."),
                     ui::Icon::Information};
    }
    // Texts for the settled days, plus the note on an unwritable ARCHIVES folder, join into one
    // exclamation message. A day with empty text is skipped.
    QStringList told;
    for (const SettledArchive& a : done.days)
        if (const QString text = settledText(a); !text.isEmpty()) told << text;
    if (done.unwritten)
        told << QStringLiteral("Le dossier ARCHIVES du programme ne peut être écrit : ce qui vient d'être fait pour les "
                               "archivages interrompus sera vérifié de nouveau au prochain démarrage du programme.");
    if (!told.isEmpty()) said << Said{told.join(QLatin1Char('\n')), ui::Icon::Exclamation};
    return said;
}

void show(const QList<Said>& said, const QString& title)
{
    // One box per message, in list order, all under the same title.
    for (const Said& s : said) ui::message(s.text, ui::Buttons::Ok, s.icon, title);
}

QList<Said> leftoverWords(const NewLeftovers& fresh, const QString& kind)
{
    QList<Said> said;
    // Here `refused` is a single text, given as its own exclamation message.
    if (!fresh.refused.isEmpty()) said << Said{fresh.refused, ui::Icon::Exclamation};
    // With no files to show, only the refusal, if any, is given.
    if (fresh.shown.isEmpty()) return said;
    // `kind` completes "Fichiers …" and names the sort of leftover. When `remembered` is false a
    // sentence warns that they will be reported again next time.
    said << Said{QStringLiteral("Fichiers ") + kind +
                     QStringLiteral(", qu'aucun journal ne nomme : rien n'a été fait, ils restent où ils sont.\n") +
                     fresh.shown.join(QLatin1Char('\n')) +
                     (fresh.remembered ? QString()
                                       : QStringLiteral("\nLe dossier ARCHIVES du programme ne peut être écrit : ils seront "
                                                        "signalés de nouveau au prochain démarrage.")),
                 ui::Icon::Exclamation};
    return said;
}

void showRecovered(const Recovered& done, const QString& title)
{
    // rememberLeftovers runs before anything is shown, and its messages follow the recovery
    // messages in the same run of boxes.
    show(recoveryWords(done) +
             leftoverWords(rememberLeftovers(done.leftovers), QStringLiteral("de bases en préparation")),
         title);
}

void showSettled(const SettledTemporaries& done, const QString& title)
{
    // Same order as showRecovered: the temporaries messages first, then those of the leftovers
    // just remembered.
    show(temporariesWords(done) +
             leftoverWords(rememberLeftovers(done.leftovers), QStringLiteral("de copies interrompues")),
         title);
}

void showArchivesSettled(const SettledArchives& done, const QString& title)
{
    // Same order again, with the archive leftovers described as coming from interrupted
    // archivings.
    show(archivesWords(done) +
             leftoverWords(rememberLeftovers(done.leftovers), QStringLiteral("d'archivages interrompus")),
         title);
}

}  // namespace common
