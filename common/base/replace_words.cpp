/*
 * Builds the user messages that follow a replacement of database files, from the result records of
 * that replacement. reopenedOrTold and showArchiveRecordsSetAside show their messages at once,
 * while freedWords only returns its messages for the caller to show.
 */
#include "common/base/replace_words.h"

#include "common/file_safety/archive_record.h"
#include "platform/ui/message.h"

#include <QFileInfo>

namespace common {

QString setAsideText(const ReplaceResult& replaced)
{
    return replaced.refused.isEmpty() ? QString() : QStringLiteral("\n\n") + replaced.refused.join(QLatin1Char('\n'));
}

QString notReopenedText(const Reopened& done)
{
    return QStringLiteral("La base remplacée ne s'ouvre pas : ") + done.targets.join(QStringLiteral(", ")) + QLatin1Char('\n') +
           (done.putBack.isEmpty() ? QStringLiteral("Aucune base d'origine n'a pu être remise en place.")
                                   : QStringLiteral("Base d'origine remise en place : ") + done.putBack.join(QStringLiteral(", ")));
}

bool reopenedOrTold(const Reopened& done, const QString& title)
{
    if (done.inUse) return true;
    ui::message(notReopenedText(done), ui::Buttons::Ok, ui::Icon::Exclamation, title);
    return false;
}

void showArchiveRecordsSetAside(const QString& title)
{
    // Each note becomes its own message, in the order takeArchiveRecordNotes gives them; with no
    // notes, nothing is shown.
    for (const QString& note : takeArchiveRecordNotes()) ui::message(note, ui::Buttons::Ok, ui::Icon::Exclamation, title);
}

QList<Said> freedWords(const JournalFreed& done, const QString& target)
{
    QList<Said> said;
    // The set-aside journal comes first, then the warning about the unwritable folder. Both, one
    // or neither can appear, so the list may be empty.
    if (!done.refused.isEmpty()) said << Said{done.refused, ui::Icon::Exclamation};
    if (done.unwritten)
        said << Said{QStringLiteral("Le dossier du programme ne peut être écrit : une opération interrompue qui attend le "
                                    "prochain démarrage nomme encore ") +
                         QFileInfo(target).fileName() + QStringLiteral(". Ce fichier restera tel quel, et ce sera dit."),
                     ui::Icon::Exclamation};
    return said;
}

}  // namespace common
