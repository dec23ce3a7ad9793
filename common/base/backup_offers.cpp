/*
 * Asks the user, through message boxes, how to get a damaged or missing database back: take the
 * last good backup, repair it, or take the caller's other choice. offerLastBackup and
 * offerBackupAfterFailedRepair build a problem text and hand it to offerBackupOrRepair, whose
 * answer decides what happens next. restoreBackup puts the chosen backup in place through
 * replaceDatabaseFiles. offerBackupForMissing copies a backup over an absent file and keeps any
 * newer backups under other names. confirmRepairWithLosses asks before a repair that lost data is
 * kept.
 */
#include "common/base/backup_offers.h"

#include "common/base/replace_words.h"
#include "common/file_safety/damage.h"
#include "common/file_safety/replace_files.h"
#include "common/file_safety/work_names.h"
#include "common/texts/messages.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QFileInfo>

#include <optional>

namespace common {

namespace {

// The choice of the last good backup, with its date and what taking it loses.
QString backupChoice(const QString& backup) {
    // The Yes line names the backup and tells that what was entered after its time is lost.
    return QStringLiteral("Oui : reprendre la dernière sauvegarde (") + backupLabel(backup) +
           QStringLiteral(") ; ce qui a été saisi après le ") +
           backupTime(backup).toString(QStringLiteral("dd/MM/yyyy à HH:mm")) + QStringLiteral(" sera perdu");
}

}  // namespace

LostTablesChoice offerLastBackup(const QString& file, const QStringList& missing, const QString& backup,
                                 const QString& otherChoice, const QString& title) {
    // "Elles ... recréées" when more than one table is missing, "Elle ... recréée" for one.
    return offerBackupOrRepair(QStringLiteral("La base de données semble endomagée\n") +
                                   damageText(DamageKind::TablesMissing, file, DamageContext::Database, missing) +
                                   (missing.size() > 1 ? QStringLiteral("\nElles ne sont pas recréées vides.")
                                                       : QStringLiteral("\nElle n'est pas recréée vide.")),
                               backup, true, otherChoice, title);
}

// Yes, No and Cancel map as in backup_copy's dialog; only the Yes line differs, since backupChoice
// tells what is lost.
LostTablesChoice offerBackupOrRepair(const QString& problem, const QString& backup, bool repairable,
                                     const QString& otherChoice, const QString& title) {
    QString text = problem + QStringLiteral("\n\n");
    if (backup.isEmpty()) {
        text += QStringLiteral("Aucune sauvegarde utilisable dans ARCHIVES.");
        if (!repairable) {
            ui::message(text, ui::Buttons::Ok, ui::Icon::Exclamation, title);
            return LostTablesChoice::Other;
        }
        text += QStringLiteral("\nOui : réparer la base\nNon : ") + otherChoice;
        return ui::message(text, ui::Buttons::YesNo, ui::Icon::Exclamation, title) == ui::Answer::Yes
                   ? LostTablesChoice::Repair
                   : LostTablesChoice::Other;
    }
    text += backupChoice(backup) + QLatin1Char('\n');
    if (!repairable) {
        text += QStringLiteral("Non : ") + otherChoice;
        return ui::message(text, ui::Buttons::YesNo, ui::Icon::Exclamation, title) == ui::Answer::Yes
                   ? LostTablesChoice::Backup
                   : LostTablesChoice::Other;
    }
    text += QStringLiteral("Non : réparer la base\nAnnuler : ") + otherChoice;
    switch (ui::message(text, ui::Buttons::YesNoCancel, ui::Icon::Exclamation, title)) {
    case ui::Answer::Yes: return LostTablesChoice::Backup;
    case ui::Answer::No: return LostTablesChoice::Repair;
    default: return LostTablesChoice::Other;
    }
}

MissingFileChoice offerBackupForMissing(const QString& target, const QString& archives, const QString& backupName,
                                        const QStringList& requiredTables, const QString& anewChoice,
                                        const QString& title) {
    // The target is passed so that the search can take it into account.
    const QString backup = lastGoodBackup(archives, backupName, requiredTables, target);
    // What takes the file's place, a copy or a file made anew, never lets a newer backup go.
    const auto keepNewer = [&](const QDateTime& since) {
        const QStringList kept = keepBackupsPassedOver(archives, backupName, since);
        if (!kept.isEmpty())
            ui::message(QStringLiteral("Les sauvegardes plus récentes que la base ") + QFileInfo(target).fileName() +
                            QStringLiteral(" mise en place sont conservées sous ces noms, pour que les prochaines fermetures "
                                           "ne les remplacent pas :\n") +
                            kept.join(QLatin1Char('\n')),
                        ui::Buttons::Ok, ui::Icon::Information, title);
    };
    // With no usable backup there is no question: the caller makes the file anew.
    if (backup.isEmpty()) {
        keepNewer({});
        return MissingFileChoice::MadeAnew;
    }
    const QString text = damageText(DamageKind::Absent, target) + QStringLiteral("\n\n") + backupChoice(backup) +
                         QStringLiteral("\nNon : ") + anewChoice + QStringLiteral("\nAnnuler : quitter sans rien changer");
    const ui::Answer answer = ui::message(text, ui::Buttons::YesNoCancel, ui::Icon::Question, title);
    // Cancel changes nothing and tells the user that the program stops; the caller gets Left.
    if (answer == ui::Answer::Cancel) {
        ui::message(QFileInfo(target).fileName() + QStringLiteral(" reste absent : rien n'a été changé.\nLe programme s'arrête."),
                    ui::Buttons::Ok, ui::Icon::Information, title);
        return MissingFileChoice::Left;
    }
    // No, or any answer other than Yes and Cancel, means the file is made anew.
    if (answer != ui::Answer::Yes) {
        keepNewer({});
        return MissingFileChoice::MadeAnew;
    }
    CopyFailure failure;
    if (copyWithReason(backup, target, failure)) {
        // The user's choice: an interrupted work waiting in the journal no longer acts on it.
        show(freedWords(settleJournalFor(target), target), title);
        // Only backups newer than the restored one are kept aside.
        keepNewer(backupTime(backup));
        return MissingFileChoice::Restored;
    }
    // Said with its cause and the place it could not be written in (a full disk, a read-only medium, ...).
    ui::message(QStringLiteral("La sauvegarde ") + backupLabel(backup) + QStringLiteral(" ne peut être copiée.") +
                    (failure.description.isEmpty() ? QString() : QLatin1Char('\n') + failure.description),
                ui::Buttons::Ok, ui::Icon::Critical, title);
    keepNewer({});
    return MissingFileChoice::MadeAnew;
}

bool restoreBackup(const QString& target, const QString& backup, const QStringList& requiredTables,
                   const QString& title) {
    const ReplaceResult r = replaceDatabaseFiles({{target, backup, false, requiredTables}}, nullptr, Operation::Restore);
    if (!r.ok) {
        common::showEngineError(r.errorNumber, r.description, {.title = title});
        return false;
    }
    // Only a file that is there is named, under the name it is kept under: a missing target
    // left no original behind.
    QString text = QStringLiteral("La sauvegarde ") + backupLabel(backup) + QStringLiteral(" a été remise en place.");
    if (r.set.front().hadOriginal && QFileInfo::exists(keptFileFor(r.set.front())))
        text += QStringLiteral("\nLa base endommagée est conservée sous le nom ") +
                QFileInfo(keptFileFor(r.set.front())).fileName() + QLatin1Char('.');
    // setAsideText(r) adds what the replacement set aside.
    ui::message(text + setAsideText(r), ui::Buttons::Ok, ui::Icon::Information, title);
    return true;
}

bool offerBackupAfterFailedRepair(const QString& file, int number, const QString& description, const QString& backup,
                                  const QStringList& requiredTables, const QString& otherChoice, const QString& title) {
    // The damage the engine met, told as every check tells it (an empty file is no database).
    std::optional<DamageKind> damage = damageOfError(number);
    if (damage)
        if (const std::optional<Damage> found = findDamage(file, {}, true)) damage = found->kind;
    const QString problem = QStringLiteral("La réparation de ") + QFileInfo(file).fileName() +
                            QStringLiteral(" n'a pas pu se faire.\n") +
                            (damage ? damageText(*damage, file, DamageContext::Repair) : db::errorText(number, description));
    // Passing false means no second repair is offered; only the Backup answer leads to a restore.
    if (offerBackupOrRepair(problem, backup, false, otherChoice, title) != LostTablesChoice::Backup) return false;
    return restoreBackup(file, backup, requiredTables, title);
}

bool confirmRepairWithLosses(const QString& path, const QList<TableLoss>& losses, const QString& backup,
                             const QString& title) {
    const QString name = QFileInfo(path).fileName();
    const QString text = QStringLiteral("La réparation de ") + name + QStringLiteral(" a perdu des données :\n") +
                         lossesText(losses, backup) + QStringLiteral("\n\nSi vous continuez, la base d'origine est conservée sous le nom ") +
                         QFileInfo(freeOldFileFor(path)).fileName() +
                         QStringLiteral(".\nContinuer avec la base réparée ?\n(Non : la base reste telle qu'elle était)");
    // No is the default button, so the base stays as it was unless Yes is chosen.
    return ui::message(text, ui::Buttons::YesNoDefaultNo, ui::Icon::Exclamation, title) == ui::Answer::Yes;
}

}  // namespace common
