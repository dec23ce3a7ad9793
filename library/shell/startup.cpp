#include "library/shell/startup.h"

#include "library/shell/teller.h"

#include "common/base/backup_offers.h"
#include "common/file_safety/archive_record.h"
#include "common/file_safety/backup_copy.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/file_safety/journal.h"
#include "common/window_designs/letterhead.h"
#include "common/texts/locale.h"
#include "common/texts/messages.h"
#include "common/file_safety/recovery.h"
#include "common/file_safety/replace_files.h"
#include "common/file_safety/write_access.h"
#include "library/shell/handover.h"
#include "library/shell/maintenance.h"
#include "library/base/library_db.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFileInfo>

namespace lib {

namespace {

const QString kTitre = QStringLiteral("EL SORVANE");

QString programFile(const QString& name)
{
    return os::join(os::programFolder(), QStringLiteral("\\") + name);
}

void ends(int code)
{
    common::endProgram(code);
}

}  // namespace

QString captionPrincipale()
{
    static const QString dateRevision = QStringLiteral("(19/02/2021)");
    return QStringLiteral("  EL SORVANE  Version  6.0 (Révisé le ") + dateRevision +
           QStringLiteral(")");
}

bool takeInstanceLock()
{
    const QString program = QStringLiteral("Sorvane");
    switch (os::acquireInstanceLock(program)) {
    case os::InstanceLock::Taken: return true;
    case os::InstanceLock::Busy: ends(0); return false;
    case os::InstanceLock::Denied:
    case os::InstanceLock::Unavailable: break;
    }
    common::refuseToStart(common::instanceLockProblem(os::instanceLockPath(program)), kTitre);
    ends(1);
    return false;
}

Demarrage::Demarrage(Hooks hooks) : hooks_(std::move(hooks))
{
    // What the safety code does from here on is told in the program's words.
    common::setTeller(&tell);
    setRepairDatabase(Repare_Base);
}

bool Demarrage::Controle_Fichiers_Requis()
{
    struct Required {
        QString path;
        QString message;
    };
    const Required files[] = {
        {programFile(QString::fromLatin1(kLibraryTemplate)), QStringLiteral("Fichier Srvane00 absent")},
        {programFile(QStringLiteral("system.mdw")), QStringLiteral("Fichier système absent")},
        {os::join(globals::Repertoire_Windows, QStringLiteral("\\") + QString::fromLatin1(kHandOverFile)),
         QStringLiteral("Fichier d'initialisation absent")},
    };
    for (const Required& f : files) {
        if (!common::Fichier_Existe(f.path, 0)) {
            ui::message(f.message, ui::Buttons::Ok, ui::Icon::None);  // no title of its own: the program's
            ends(1);
            return false;
        }
    }
    return true;
}

bool Demarrage::Cree_Espace_Travail()
{
    try {
        // The password lives in the engine settings file QDL.INI; nothing is built in here.
        globals::Espace_Travail = db::Workspace::create(
            os::join(globals::Repertoire_Windows, QStringLiteral("\\QDL.INI")),
            QStringLiteral("ADMIN"), programFile(QStringLiteral("system.mdw")));
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e, {.style = {.leadingBlank = true}, .title = kTitre});
        ends(1);
        return false;
    }
}

void Demarrage::Change_Ecran()
{
    const os::Resolution r = os::currentResolution();
    globals::Largeur_Ecran_Origine = r.width;
    globals::Hauteur_Ecran_Origine = r.height;
    globals::Resolution_Changee = 0;
    if (r.width == 1024 && r.height == 768)
        return;
    // Where the display server refuses, the program goes on at the size it found.
    if (os::changeResolution(1024, 768))
        globals::Resolution_Changee = -1;
}

bool Demarrage::Prepare_Base()
{
    const QString folder = os::programFolder();
    const QString base = programFile(QString::fromLatin1(kLibraryFile));
    // What a stop left is settled before anything could make the database anew from its
    // template: the temporaries recorded, then a replacement cut short, by its journal.
    tellSettled(common::settleTemporaries());
    tellRecovered(common::recoverInterruptedReplacements(folder));
    // A missing database is made anew from its template only when the user does not take its
    // newest sound copy back (a backup, or its repaired copy or kept original beside it).
    const QString archives = common::archivesPath(os::programFolder());
    if (os::fileExists(base))
        return true;
    // Never while another work of the folder may be moving it.
    common::FolderWork work(folder);
    if (work.busy()) {
        ui::message(common::workUnderWayAtStartText(
                        common::damageFact(common::DamageKind::Absent, os::resolve(base)),
                        QStringLiteral("Le programme va se fermer : relancez-le quand elle sera terminée.")),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
        ends(1);
        return false;
    }
    switch (common::offerBackupForMissing(os::resolve(base), archives, QString::fromLatin1(kLibraryFile),
                                          common::requiredTablesLibrary(),
                                          QStringLiteral("créer une base vide d'après Srvane00.mdb"), kTitre)) {
    case common::MissingFileChoice::Restored: return true;
    case common::MissingFileChoice::Left:
        ends(0);
        return false;
    case common::MissingFileChoice::MadeAnew: break;
    }
    const QString templateFile = os::resolve(programFile(QString::fromLatin1(kLibraryTemplate)));
    // A folder or a template the program may not use is told as such, not as a damaged base.
    const QString problem = common::copyAccessProblem(templateFile, base);
    if (problem.isEmpty() && os::copyFile(templateFile, base))
        return true;
    if (problem.isEmpty())
        ui::message(QStringLiteral("La base de données semble endomagée"), ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
    else
        common::refuseToStart(problem, kTitre);
    ends(1);
    return false;
}

StartupResult Demarrage::run()
{
    common::Regle_Format_Date();
    common::Init_Noms_Mois();
    globals::Mode_Dialogue = 0;
    globals::Repertoire_Windows = common::Lit_Repertoire_Windows();
    if (!Controle_Fichiers_Requis())
        return StartupResult::Ended;
    if (!Cree_Espace_Travail())
        return StartupResult::Ended;
    // A hand-over file that cannot be read ends the program as a missing one does, before
    // the display is touched.
    if (!Lit_Fichier_Initialisation()) {
        ends(1);
        return StartupResult::Ended;
    }
    if (globals::Langue_Courante != 1 && globals::Langue_Courante != -1)
        globals::Langue_Courante = 1;
    Change_Ecran();
    if (!Prepare_Base())
        return StartupResult::Ended;
    // Damage the opening would not notice (a spoilt page) is looked for first, quickly, and
    // told now rather than at the exit copy.
    if (!Ouvre_Base_Biblio(common::OpeningCheck::Quick))
        return StartupResult::Ended;
    const QString archives = common::archivesPath(os::programFolder());
    if (!common::Fichier_Existe(archives, os::Directory))
        os::makeFolder(archives);
    // An archive of the day cut short, wherever it was made, is settled (El_tarvel's as well:
    // the record is the program folder's).
    tellArchivesSettled(common::recoverInterruptedArchives(os::resolve(archives)));
    globals::Mode_Alger = modeAlgerFor(globals::Wilaya_F);
    if (hooks_.bascule)
        hooks_.bascule();
    bool empty = false;
    try {
        db::Recordset rs =
            globals::Base_Principale.openRecordset(QStringLiteral("select * from classes"));
        empty = rs.eof();
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e, {.style = {.leadingBlank = true}, .icon = ui::Icon::Exclamation, .title = kTitre});
    }
    if (empty && hooks_.initClasses)
        hooks_.initClasses();
    return StartupResult::Ready;
}

bool Fin_De_Travail(bool ask)
{
    if (ask) {
        const QString question = globals::Langue_Courante == 1
                                     ? QStringLiteral("تأكـيد  انـتهاء  الـحـصـة")
                                     : QStringLiteral("Veuiller Confirmer Fin de Travail !!");
        if (ui::message(question, ui::Buttons::YesNo, ui::Icon::None, kTitre) != ui::Answer::Yes)
            return false;
    }
    Ferme_Base_Biblio();
    try {
        globals::Espace_Travail.close();
    } catch (...) {
    }
    // The exit copy replaces ARCHIVES\Redoreve.mdb only with a sound library database, and keeps
    // the copy it replaces as its previous generation.
    if (!globals::Chemin_Base.isEmpty()) {
        const QString archives = common::archivesPath(os::programFolder());
        const QString name = QString::fromLatin1(kLibraryFile);
        const common::BackupResult r =
            common::backUpDatabase(globals::Chemin_Base, archives, name, common::requiredTablesLibrary());
        if (!r.copied)
            ui::message(common::exitCopyFailureText(globals::Chemin_Base, r.reason, archives, name,
                                                    common::requiredTablesLibrary()),
                        ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
        if (!r.kept.isEmpty())
            ui::message(common::exitCopyKeptText(globals::Chemin_Base, r.kept), ui::Buttons::Ok, ui::Icon::Information,
                        kTitre);
    }
    if (globals::Resolution_Changee != 0)
        common::Change_Resolution(globals::Largeur_Ecran_Origine, globals::Hauteur_Ecran_Origine);
    return true;
}

}  // namespace lib
