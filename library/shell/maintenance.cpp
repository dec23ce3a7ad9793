#include "library/shell/maintenance.h"

#include "common/archive_names.h"
#include "common/backup_copy.h"
#include "common/entry.h"
#include "common/globals.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/repair_copy.h"
#include "common/replace_files.h"
#include "common/text_format.h"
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
    return ui::listEntries(folder, QLatin1Char('*') + QString::fromLatin1(common::kLibraryArchiveSuffix), ui::EntryKind::Files);
}

bool Archive_Base(const QString& folder, const QString& date)
{
    const QString source = globals::Chemin_Base;
    const QString target = os::resolve(Chemin_Archive(folder, Nom_Archive(date)));
    if (ui::message(QStringLiteral("Confirmer archivage à la date du ") + date + QLatin1Char('\n'),
                    ui::Buttons::YesNo, ui::Icon::Question, kTitre) != ui::Answer::Yes)
        return false;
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
    {
        ui::Hourglass wait;
        problem = common::checkDatabaseFile(source, common::requiredTablesLibrary());
    }
    if (!problem.isEmpty()) {
        QString text = QStringLiteral("Archivage non effectué : ") + QFileInfo(source).fileName() +
                       QStringLiteral(" n'a pas été archivée.\n") + problem;
        if (common::Fichier_Existe(target, 0))
            text += QStringLiteral("\nL'archivage du ") + date + QStringLiteral(" est conservé tel qu'il était.");
        ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, kTitre);
        Ouvre_Base_Biblio();
        return false;
    }
    bool copied = false;
    {
        ui::Hourglass wait;
        // copyFile writes beside the target and renames when whole: an earlier archive of the
        // day is never left half overwritten, and no moment leaves the day without it.
        copied = os::copyFile(source, target);
    }
    if (!copied) {
        erreurArchive(75, QStringLiteral("Erreur d'accès au chemin ou au fichier : ") + target);
        Ouvre_Base_Biblio();
        return false;
    }
    ui::message(QStringLiteral("Archivage terminé"), ui::Buttons::Ok, ui::Icon::Information, kTitre);
    Ouvre_Base_Biblio();
    return true;
}

bool Importe_Archive(const QString& path, const QString& date)
{
    if (!common::Fichier_Existe(path, 0)) {
        ui::message(QStringLiteral("Fichier ") + path + QStringLiteral(" absent"), ui::Buttons::Ok,
                    ui::Icon::Information, kAttention);
        return false;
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
        result = common::replaceDatabaseFiles(set);
    }
    if (!result.ok) {
        erreurArchive(result.errorNumber, result.description);
        Ouvre_Base_Biblio();
        return false;
    }
    // An imported file that the opening cannot use gives its place back to the former one.
    if (!common::reopenOrPutBack(set, [] { return Essaie_Ouvre_Base_Biblio(); }, kTitre)) {
        Ouvre_Base_Biblio();
        return false;
    }
    ui::message(QStringLiteral("Importation terminée avec succés"), ui::Buttons::Ok,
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

bool Repare_Base(const QString& databasePath)
{
    Ferme_Base_Biblio();
    const QStringList tables = common::requiredTablesLibrary();
    const QString archives = os::resolve(os::join(os::programFolder(), QStringLiteral("\\ARCHIVES")));
    const QString backup = common::lastGoodBackup(archives, QString::fromLatin1(kLibraryFile), tables);
    // The engine repairs a copy, never the live file: the live file stays as it is until the
    // repaired and compacted copy "Redoreve.mdb.rep" has been counted, checked and swapped in.
    common::RepairCopyResult copy = common::makeRepairCopy(databasePath, backup);
    if (!copy.ok)
        return fail(copy.errorNumber, copy.description);
    if (!copy.losses.isEmpty() && !common::confirmRepairWithLosses(databasePath, copy.losses, backup, kTitre)) {
        os::removeFile(copy.copy);
        ui::message(QStringLiteral("La base ") + QFileInfo(databasePath).fileName() +
                        QStringLiteral(" est laissée telle qu'elle était."),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
        Ouvre_Base_Biblio();
        return false;
    }
    const std::vector<common::FileReplacement> set{
        common::FileReplacement{databasePath, copy.copy, true, tables}};
    const common::ReplaceResult r = common::replaceDatabaseFiles(set);
    if (!r.ok) {
        if (QFileInfo::exists(copy.copy))
            os::removeFile(copy.copy);
        return fail(r.errorNumber, r.description);
    }
    // Told only once the repaired file is open; when it does not open the former one comes back.
    if (!common::reopenOrPutBack(set, [] { return Essaie_Ouvre_Base_Biblio(); }, kTitre)) {
        Ouvre_Base_Biblio();
        return false;
    }
    if (copy.losses.isEmpty())
        ui::message(QStringLiteral("Base de données réparée avec succès"), ui::Buttons::Ok,
                    ui::Icon::Exclamation, kTitre);
    else
        ui::message(QStringLiteral("Base de données réparée, avec des pertes :\n") +
                        common::lossesText(copy.losses, backup) +
                        QStringLiteral("\nLa base d'origine est conservée sous le nom ") +
                        QFileInfo(common::oldFileFor(databasePath)).fileName() + QLatin1Char('.'),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
    return true;
}

}  // namespace lib
