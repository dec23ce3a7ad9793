#include "library/shell/maintenance.h"

#include "common/base/backup_offers.h"
#include "common/base/replace_words.h"
#include "common/file_safety/archive_names.h"
#include "common/file_safety/archive_record.h"
#include "common/file_safety/backup_copy.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/file_safety/journal.h"
#include "common/texts/messages.h"
#include "common/file_safety/repair_copy.h"
#include "common/file_safety/replace_files.h"
#include "common/texts/text_format.h"
#include "common/file_safety/work_names.h"
#include "library/base/library_db.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/folders.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace lib {

namespace {

const QString kTitre = QStringLiteral("EL SORVANE");
const QString kAttention = QStringLiteral("ATTENTION");

void erreurArchive(int number, const QString& description)
{
    common::showEngineError(number, description,
                            {.style = {.lowerCaseN = true, .leadingBlank = true}, .title = kAttention});
}

bool stopInCheck = false;

// The archive file `target` made from `source` as El_tarvel makes its archive folders
// (common/file_safety/archive_record.h): recorded before the database is checked, written as
// "<target>.tmp", renamed once whole, a former archive of the day set aside as "<target>.old"
// between the two renames and removed after. `check` checks the database first (an hourglass
// meanwhile) and gives the sentence that keeps it from being archived. number 0 when made;
// `refused` holds that sentence when the check failed.
common::CopyFailure makeArchive(const QString& source, const QString& target, const std::function<QString()>& check,
                                QString& refused)
{
    common::FolderWork work(os::programFolder());
    if (work.busy())
        return {75, common::workUnderWayText()};
    if (const QString inTheWay = common::settleArchive(target); !inTheWay.isEmpty()) return {75, inTheWay};
    const bool replacing = QFileInfo::exists(target);
    // Recorded before the check, which lasts on a large base: a stop there is told at the next start.
    if (common::Outcome why; !common::recordArchive(target, &why)) return common::failureOf(why);
    const QString temp = common::archiveTemporaryFor(target);
    const auto failed = [&](const common::CopyFailure& f) {
        common::dropTemporary(target);
        common::unrecordArchive(target, false);
        return f;
    };
    if (stopInCheck) return {-1, {}};
    refused = check();
    if (!refused.isEmpty()) return failed({});
    // The copy's temporary takes the name "<target>.tmp": its identity is the record's.
    if (common::CopyFailure f; !common::copyWithReason(source, temp, f, {}, [&](const QString& temporary) {
            return common::recordArchiveTemporary(target, temporary);
        }))
        return failed(f);
    const QString place = QFileInfo(target).absolutePath();
    if (replacing && !common::setFormerAside(target))
        return failed(common::failureOf(common::outcomeAt(common::causeAt(place), place, {},
                                                  QStringLiteral("Remplacement impossible de ") + QDir::toNativeSeparators(target))));
    if (!common::takeArchiveName(target)) {
        if (replacing) common::putFormerBack(target);
        return failed(common::failureOf(common::outcomeAt(common::causeAt(place), place, {},
                                                  QStringLiteral("Erreur d'accès au chemin ou au fichier : ") +
                                                      QDir::toNativeSeparators(target))));
    }
    if (replacing) common::dropFormer(target);
    common::unrecordArchive(target, true);
    return {};
}

bool fail(int number, const QString& description)
{
    common::showEngineError(number, description,
                            {.style = {.leadingBlank = true}, .icon = ui::Icon::Exclamation, .title = kTitre});
    common::endProgram(1);
    return false;
}

}  // namespace

QString Chemin_Archive(const QString& folder, const QString& fileName)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))
               ? folder + fileName
               : folder + QLatin1Char('/') + fileName;
}

QString Dossier_Archives()
{
    return os::join(os::programFolder(), QStringLiteral("\\Archives"));
}

QString Nom_Archive(const QString& date)
{
    return common::datedArchiveName(date, QString::fromLatin1(common::kLibraryArchiveSuffix));
}

QString Date_Liste_Archive(const QString& fileName)
{
    return common::archiveNameDate(fileName.trimmed());
}

QStringList Fichiers_Archives(const QString& folder)
{
    const QString suffix = QString::fromLatin1(common::kLibraryArchiveSuffix);
    QStringList names = ui::listEntries(folder, QLatin1Char('*') + suffix, ui::EntryKind::Files);
    // A day whose archive an interrupted archive left as "<day>.SVR.old" is listed under its
    // day's name: its import says so and offers it.
    bool added = false;
    for (const QString& name :
         ui::listEntries(folder, QLatin1Char('*') + common::archiveFormerFor(suffix), ui::EntryKind::Files)) {
        const QString day = common::archiveOfFormer(name);
        if (common::isDatedArchiveName(day) && !names.contains(day, Qt::CaseInsensitive)) {
            names << day;
            added = true;
        }
    }
    if (added) names.sort(Qt::CaseInsensitive);
    return names;
}

bool Archive_Base(const QString& folder, const QString& date)
{
    const QString source = globals::Chemin_Base;
    const QString target = os::resolve(Chemin_Archive(folder, Nom_Archive(date)));
    if (ui::message(QStringLiteral("Confirmer archivage à la date du ") + date + QLatin1Char('\n'),
                    ui::Buttons::YesNo, ui::Icon::Question, kTitre) != ui::Answer::Yes)
        return false;
    // A former archive of the day that a stopped archive left aside is the day's archive again.
    if (common::FolderWork work(os::programFolder()); !work.busy()) common::settleArchive(target);
    common::showArchiveRecordsSetAside(kTitre);
    if (common::Fichier_Existe(target, 0) &&
        ui::message(QStringLiteral("Un archivage à la date du ") + date +
                        QStringLiteral(" existe déjà") + QLatin1Char('\n') +
                        QStringLiteral("Confirmer son remplacement"),
                    ui::Buttons::YesNo, ui::Icon::Question,
                    QStringLiteral("Ecrasement")) != ui::Answer::Yes)
        return false;
    Ferme_Base_Biblio();
    // Checked as the exit copy checks it: a damaged database never goes over an archive.
    QString problem;
    common::CopyFailure failure;
    {
        ui::Hourglass wait;
        failure = makeArchive(source, target,
                              [&] { return common::checkDatabaseFile(source, common::requiredTablesLibrary()); }, problem);
    }
    common::showArchiveRecordsSetAside(kTitre);
    if (!problem.isEmpty()) {
        QString text = QStringLiteral("Archivage non effectué : ") + QFileInfo(source).fileName() +
                       QStringLiteral(" n'a pas été archivée.\n") + problem;
        if (common::Fichier_Existe(target, 0))
            text += QStringLiteral("\nL'archivage du ") + date + QStringLiteral(" est conservé tel qu'il était.");
        ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, kTitre);
        Ouvre_Base_Biblio();
        return false;
    }
    if (failure.number == -1) return false;  // stopped as a dying process would (testing)
    if (failure.number != 0) {
        erreurArchive(failure.number, failure.description);
        Ouvre_Base_Biblio();
        return false;
    }
    ui::message(QStringLiteral("Archivage terminé"), ui::Buttons::Ok, ui::Icon::Information, kTitre);
    Ouvre_Base_Biblio();
    return true;
}

bool Importe_Archive(const QString& chosen, const QString& date)
{
    QString path = chosen;
    if (!common::Fichier_Existe(path, 0)) {
        // An archive stopped between its two renames leaves the day's former archive, whole, as
        // "<day>.SVR.old" until a start settles it: it is said, and offered.
        const QString former = os::resolve(common::archiveFormerFor(path));
        if (!QFileInfo(former).isFile() || common::isLink(former)) {
            ui::message(QStringLiteral("Fichier ") + path + QStringLiteral(" absent"), ui::Buttons::Ok,
                        ui::Icon::Information, kAttention);
            return false;
        }
        const QString name = QFileInfo(path).fileName();
        if (ui::message(QStringLiteral("L'archive du ") + date + QStringLiteral(" est absente sous le nom ") + name +
                            QStringLiteral(" : un archivage interrompu l'a laissée, complète, sous le nom ") + name +
                            QStringLiteral(".old.\nImporter cette archive ?"),
                        ui::Buttons::YesNo, ui::Icon::Question, kTitre) != ui::Answer::Yes)
            return false;
        path = former;
    }
    if (ui::message(QStringLiteral("Confirmer importation archivage du ") + date + QLatin1Char('\n'),
                    ui::Buttons::YesNo, ui::Icon::Question, kTitre) != ui::Answer::Yes)
        return false;
    if (ui::message(QStringLiteral("Les données à importer vont écraser") + QLatin1Char('\n') +
                        QStringLiteral("définitivement les données actuelles"),
                    ui::Buttons::YesNo, ui::Icon::Critical, kTitre) != ui::Answer::Yes)
        return false;
    const QString target = globals::Chemin_Base;
    const std::vector<common::FileReplacement> set{
        common::FileReplacement{target, path, false, common::requiredTablesLibrary()}};
    common::ReplaceResult result;
    {
        ui::Hourglass wait;
        Ferme_Base_Biblio();
        result = common::replaceDatabaseFiles(set, nullptr, common::Operation::Import);
    }
    if (!result.ok) {
        erreurArchive(result.errorNumber, result.description);
        Ouvre_Base_Biblio();
        return false;
    }
    // An imported file that the opening cannot use gives its place back to the former one.
    if (!common::reopenedOrTold(common::reopenOrPutBack(result.set, [] { return Essaie_Ouvre_Base_Biblio(); }), kTitre)) {
        Ouvre_Base_Biblio();
        return false;
    }
    ui::message(QStringLiteral("Importation terminée avec succés") + common::keptOriginalsText(result.set) +
                    common::setAsideText(result),
                ui::Buttons::Ok,
                ui::Icon::Information, kTitre);
    return true;
}

bool Supprime_Archive(const QString& path, const QString& date)
{
    if (!common::Fichier_Existe(path, 0)) {
        ui::message(QStringLiteral("Fichier ") + path + QStringLiteral(" absent"), ui::Buttons::Ok,
                    ui::Icon::Information, kAttention);
        return false;
    }
    if (ui::message(QStringLiteral("Confirmer suppression  archivage du ") + date + QLatin1Char('\n'),
                    ui::Buttons::YesNo, ui::Icon::Question, kTitre) != ui::Answer::Yes)
        return false;
    if (!os::removeFile(path)) {
        erreurArchive(75, QStringLiteral("Suppression impossible : ") + path);
        return false;
    }
    ui::message(QStringLiteral("Archivage du : ") + date + QStringLiteral(" supprimé avec succès"),
                ui::Buttons::Ok, ui::Icon::Information, kTitre);
    return true;
}

namespace testing {
void stopArchiveInItsCheck(bool stop) { stopInCheck = stop; }
}  // namespace testing

bool Repare_Base(const QString& databasePath)
{
    Ferme_Base_Biblio();
    const QStringList tables = common::requiredTablesLibrary();
    const QString archives = common::archivesPath(os::programFolder());
    const QString backup = common::lastGoodBackup(archives, QString::fromLatin1(kLibraryFile), tables, databasePath);
    // The engine repairs a copy, never the live file: the live file stays as it is until the
    // repaired and compacted copy "Redoreve.mdb.rep" has been counted, checked and swapped in.
    // Where the file no longer lists its tables, the repair finds the library's by their rows.
    common::RepairCopyResult copy =
        common::makeRepairCopy(databasePath, backup, [](const QString& model) { createLibraryDatabase(model); });
    if (!copy.ok) {
        // Told, and the last good backup offered as the start-up offers it: the program ends
        // only when the user refuses it.
        if (!common::offerBackupAfterFailedRepair(databasePath, copy.errorNumber, copy.description, backup, tables,
                                                  QStringLiteral("quitter sans rien changer"), kTitre)) {
            common::endProgram(1);
            return false;
        }
        return Ouvre_Base_Biblio();
    }
    // Kept under the name the question gives: never over a file kept before.
    const QString keptAs = common::freeOldFileFor(databasePath);
    if (!copy.losses.isEmpty() && !common::confirmRepairWithLosses(databasePath, copy.losses, backup, kTitre)) {
        common::removeOwnFile(copy.copy, copy.copyIdentity);
        ui::message(QStringLiteral("La base ") + QFileInfo(databasePath).fileName() +
                        QStringLiteral(" est laissée telle qu'elle était."),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
        Ouvre_Base_Biblio();
        return false;
    }
    // The backups that hold more than the repaired copy stay in ARCHIVES under names of their own.
    const common::RepairSwap swap = common::putRepairedCopyInPlace(databasePath, copy, tables, keptAs);
    const common::ReplaceResult& r = swap.replaced;
    if (!r.ok)
        return fail(r.errorNumber, r.description);
    const QString keptBackups = common::keptBackupsText(swap.keptBackups, QStringLiteral("la base réparée"));
    // Told only once the repaired file is open; when it does not open the former one comes back.
    if (!common::reopenedOrTold(common::reopenOrPutBack(r.set, [] { return Essaie_Ouvre_Base_Biblio(); }), kTitre)) {
        Ouvre_Base_Biblio();
        return false;
    }
    if (copy.losses.isEmpty()) {
        // Nothing lost: the original is not kept (one that could not go is named).
        std::vector<common::FileReplacement> replaced = r.set;
        common::dropKeptOriginals(replaced);
        ui::message(QStringLiteral("Base de données réparée avec succès") + common::keptOriginalsText(replaced) + keptBackups +
                        common::setAsideText(r),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
    }
    else
        ui::message(QStringLiteral("Base de données réparée, avec des pertes :\n") +
                        common::lossesText(copy.losses, backup) +
                        QStringLiteral("\nLa base d'origine est conservée sous le nom ") +
                        QFileInfo(common::keptFileFor(r.set.front())).fileName() + QLatin1Char('.') + keptBackups +
                        common::setAsideText(r),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
    return true;
}

}  // namespace lib
