#include "inventory/shell/startup.h"

#include "inventory/shell/teller.h"

#include "common/base/backup_offers.h"
#include "common/base/replace_words.h"
#include "common/file_safety/backup_copy.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/invent_db.h"
#include "common/file_safety/journal.h"
#include "common/base/language.h"
#include "common/window_designs/letterhead.h"
#include "common/texts/locale.h"
#include "common/file_safety/recovery.h"
#include "common/file_safety/replace_files.h"
#include "common/base/settings.h"
#include "common/texts/text_format.h"
#include "common/file_safety/write_access.h"
#include "inventory/shell/maintenance.h"
#include "inventory/shell/resolution.h"
#include "inventory/shell/school_year.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace shell {

namespace {

const QString kTitle = QStringLiteral("EL TARVEL");

QString programFile(const QString& name) { return os::join(os::programFolder(), QStringLiteral("\\") + name); }

StartupResult ended(int code = 0)
{
    common::endProgram(code);
    return StartupResult::Ended;
}

void reportError(const QString& text) { ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, kTitle); }

// Step 3.
bool Verifie_Fichiers_Systeme()
{
    const auto absent = [] {
        ui::message(QStringLiteral("Un fichier system est absent"), ui::Buttons::Ok, ui::Icon::None, QStringLiteral("El_tarvel"));
        return false;
    };
    if (!common::Fichier_Existe(programFile(QStringLiteral("system.mdw"))))
        return absent();
    if (!common::Fichier_Existe(programFile(QStringLiteral("trvl_crp.CFG"))) &&
        !common::Fichier_Existe(programFile(QStringLiteral("PRM_klvn.CFG"))))
        return absent();
    return true;
}

// Step 6: the password lives in the engine settings file; the program passes none.
bool Cree_Espace_Travail()
{
    using namespace globals;
    Repertoire_Windows = common::Lit_Repertoire_Windows();
    try {
        Espace_Travail = db::Workspace::create(os::join(Repertoire_Windows, QStringLiteral("\\QDL.INI")),
                                               QStringLiteral("ADMIN"), programFile(QStringLiteral("system.mdw")));
        return true;
    } catch (const db::Error& e) {
        reportError(db::errorText(e.number(), e.description()));
        return false;
    }
}

QString yearlyPath(int year)
{
    return os::join(os::programFolder(), QStringLiteral("\\Perm") + QString::number(year) + QStringLiteral(".MDB"));
}

// Step 13: the fiscal year from ParaPerm, asking for the first one on a first start (then
// `firstYear` is set).
bool Lit_Exercice(const StartupHooks& hooks, bool& firstYear)
{
    using namespace globals;
    Texte_Sql = QStringLiteral("select * from ParaPerm");
    Rs_ParaPerm = Base_Principale.openRecordset(Texte_Sql);
    if (Rs_ParaPerm.eof()) {
        ui::message(QStringLiteral("Initialiser Exercice pour Inventaire Permanent"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Attention"));
        if (!hooks.initialYear || !hooks.initialYear())
            return false;
        firstYear = true;
        if (!Rs_ParaPerm.isOpen())
            Rs_ParaPerm = Base_Principale.openRecordset(Texte_Sql);
        Rs_ParaPerm.requery();
        if (Rs_ParaPerm.eof())
            return false;
    }
    Rs_ParaPerm.moveFirst();
    Exercice_Initial = static_cast<int16_t>(Rs_ParaPerm.field(QStringLiteral("P_INI")).toInt());
    Decalage_Exercice = static_cast<int16_t>(Rs_ParaPerm.field(QStringLiteral("P_Decalage")).toInt());
    Annee_Exercice = static_cast<int16_t>(Exercice_Initial + Decalage_Exercice);
    // The stored year names the yearly files: it is never replaced, only reported.
    if (!yearInRange(Exercice_Initial))
        ui::message(QStringLiteral("Exercice initial enregistré hors des années ") +
                                QString::number(kPremiereAnnee) + QStringLiteral(" à ") +
                                QString::number(kDerniereAnnee) + QStringLiteral(" :") +
                                textfmt::str(int(Exercice_Initial)), ui::Buttons::Ok, ui::Icon::Exclamation, kTitle);
    return true;
}

// The yearly file made from the main database as it stands: every table as it is, but no
// movement. The main database's Permanent rows are purchases of durable items keyed on
// designat; in a yearly file they would count as stock of whichever product has that key.
// The copy's failure (a full disk, a folder the program may not write in) is kept in `failure`
// for the message that the year's file cannot be made.
bool makeYearlyFromMain(const QString& target, common::CopyFailure& failure)
{
    using namespace globals;
    common::Ferme_Base_Invent();
    bool made = common::copyWithReason(Chemin_Base, target, failure);
    // The user's choice: an interrupted work waiting in the journal no longer acts on the file.
    if (made) common::show(common::freedWords(common::settleJournalFor(target), target), kTitle);
    if (made) {
        try {
            db::Database yearly = Espace_Travail.openDatabase(target);
            yearly.execute(QStringLiteral("Delete * from Permanent"));
            yearly.close();
        } catch (const db::Error& e) {
            reportError(db::errorText(e.number(), e.description()));
            QFile::remove(target);
            made = false;
        }
    }
    return made;
}

enum class MissingYearly { Made, Restored, WithoutIt, Left };

// A missing yearly file at a later start is never made anew without a word: it held the
// year's movements. The user takes its backup back, or makes it anew from the main database,
// or goes on without the permanent inventory (or, offered a backup, leaves with nothing changed).
MissingYearly offerMissingYearly(const QString& target, const QString& archives)
{
    const QString name = QFileInfo(target).fileName();
    const QStringList tables = common::requiredTablesYearly();
    if (!common::lastGoodBackup(archives, name, tables, target).isEmpty())
        switch (common::offerBackupForMissing(target, archives, name, tables,
                                              QStringLiteral("la créer d'après la base principale, sans mouvement"),
                                              kTitle)) {
        case common::MissingFileChoice::Restored: return MissingYearly::Restored;
        case common::MissingFileChoice::MadeAnew: return MissingYearly::Made;
        case common::MissingFileChoice::Left: return MissingYearly::Left;
        }
    const QString text = common::damageText(common::DamageKind::Absent, target) +
                         QStringLiteral("\nC'est la base de l'exercice ") + QString::number(globals::Annee_Exercice) +
                         QStringLiteral(" et ARCHIVES n'en a aucune sauvegarde : ses mouvements ne peuvent être retrouvés.\n\n"
                                        "Oui : la créer d'après la base principale, sans mouvement\n"
                                        "Non : continuer sans l'inventaire permanent");
    return ui::message(text, ui::Buttons::YesNoDefaultNo, ui::Icon::Exclamation, kTitle) == ui::Answer::Yes
               ? MissingYearly::Made
               : MissingYearly::WithoutIt;
}

// A start-up step that would put a database file in place found another work of the folder
// under way: the user is told that nothing changed, and what the program does now.
void tellWorkUnderWay(const QString& problem, const QString& then)
{
    ui::message(common::workUnderWayAtStartText(problem, then), ui::Buttons::Ok, ui::Icon::Exclamation, kTitle);
}

// A missing main database is made anew only when the user does not take its last backup back,
// and only under the folder's work lock. False when the program ends (told).
bool putMainDatabaseInPlace(const QString& archives)
{
    const QString target = os::resolve(programFile(QStringLiteral("invent.mdb")));
    if (common::Fichier_Existe(target))
        return true;
    common::FolderWork work(os::programFolder());
    if (work.busy()) {
        tellWorkUnderWay(common::damageFact(common::DamageKind::Absent, target),
                         QStringLiteral("Le programme va se fermer : relancez-le quand elle sera terminée."));
        return false;
    }
    const common::MissingFileChoice choice =
        common::offerBackupForMissing(target, archives, QStringLiteral("invent.MDB"), common::requiredTablesMain(),
                                      QStringLiteral("créer une base vide d'après invent00.mdb"), kTitle);
    if (choice == common::MissingFileChoice::Left)
        return false;
    if (choice == common::MissingFileChoice::MadeAnew) {
        // A template that cannot serve is named; it is never copied into a damaged invent.mdb.
        const QString from = programFile(QStringLiteral("invent00.mdb"));
        QString problem = common::copyAccessProblem(from, programFile(QStringLiteral("invent.mdb")));
        if (problem.isEmpty()) problem = common::referenceFileProblem();
        if (!problem.isEmpty()) {
            reportError(QStringLiteral("La base invent.mdb ne peut être créée.\n") + problem);
            return false;
        }
        if (!os::copyFile(os::resolve(from), os::resolve(programFile(QStringLiteral("invent.mdb"))))) {
            reportError(QStringLiteral("La base invent.mdb ne peut être créée : fichier invent00.mdb absent ou illisible"));
            return false;
        }
    }
    // A closing or cancellation stopped half-way waits on the year counter of the main database:
    // the one just taken back or made tells it now, before the year's file is looked for.
    tellRecovered(common::recoverInterruptedReplacements(os::programFolder()));
    return true;
}

// The yearly database that is missing, taken back from its backup or made from the main
// database (step 14), the folder's work lock held by the caller. `openYearly` is false when the
// program goes on without it; a value when the start-up ends.
std::optional<StartupResult> putYearlyDatabaseInPlace(bool firstYear, const QString& archives, bool& openYearly)
{
    using namespace globals;
    const QString target = os::resolve(Chemin_Base_Exercice);
    const MissingYearly road = firstYear ? MissingYearly::Made : offerMissingYearly(target, archives);
    if (road == MissingYearly::Left)
        return ended();
    if (road == MissingYearly::Made) {
        common::CopyFailure failure;
        const bool made = makeYearlyFromMain(target, failure);
        if (!common::Ouvre_Base_Invent())
            return StartupResult::Ended;
        if (!made) {
            reportError(QStringLiteral("La base de l'exercice ne peut être créée : ") +
                        QFileInfo(Chemin_Base_Exercice).fileName() +
                        (failure.description.isEmpty() ? QString() : QLatin1Char('\n') + failure.description));
            openYearly = false;
        }
    } else if (road == MissingYearly::WithoutIt) {
        openYearly = false;
    }
    return std::nullopt;
}

}  // namespace

bool alternativeSettingsMode() { return common::Fichier_Existe(common::alternativePath()); }

namespace {

// Steps 2 to 10: formats, system files, workspace, settings, printer, screen, language. False
// when the program ends (already told).
bool readSettings(bool& ended)
{
    using namespace globals;
    ended = false;
    // 2. date format and decimal separator for the run
    common::Regle_Format_Date();
    // 3.
    if (!Verifie_Fichiers_Systeme()) return false;
    // 5.
    Etat_Clavier = 1;
    common::Init_Noms_Mois();
    Mode_Dialogue = 0;
    // 6.
    if (!Cree_Espace_Travail()) return false;
    // 7. identity, passwords (and the prompt), region
    if (!common::Lit_Parametres()) {
        ended = true;
        return false;
    }
    const bool alternative = alternativeSettingsMode();
    // The region is not read in that mode: it stays unset (0) unless the Algiers mode reads it.
    if (alternative) Region_Alger = 0;
    // 8.
    if (common::Imprimante_Presente() == -1)
        ui::message(QStringLiteral("Aucune imprimante installée"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
    // 9.
    initialiseResolution();
    applySavedResolution();
    // 10.
    if (alternative)
        common::Lit_Langue_Ini();
    else
        Langue_Courante = common::languageFromSettings();
    if (Langue_Courante != 1 && Langue_Courante != -1) Langue_Courante = 1;
    return true;
}

// 13. and 14. The year and its file are read under the folder's work lock: a closing or a
// cancellation of another El_tarvel never moves them in between. A value when the start-up ends;
// `openYearly` false when the program goes on without the yearly database.
std::optional<StartupResult> placeYearlyDatabase(const StartupHooks& hooks, const QString& archives, bool& openYearly)
{
    using namespace globals;
    common::FolderWork work(os::programFolder());
    bool firstYear = false;
    try {
        if (!Lit_Exercice(hooks, firstYear)) return ended();
    } catch (const db::Error& e) {
        reportError(db::errorText(e.number(), e.description()));
        return ended();
    }
    // A missing yearly database: made from the main database without a word only on the start
    // that asked for the first year; otherwise the user decides. Never while another work of
    // the folder may be moving it.
    Chemin_Base_Exercice = yearlyPath(Annee_Exercice);
    if (common::Fichier_Existe(Chemin_Base_Exercice)) return std::nullopt;
    if (!work.busy()) return putYearlyDatabaseInPlace(firstYear, archives, openYearly);
    tellWorkUnderWay(common::damageFact(common::DamageKind::Absent, os::resolve(Chemin_Base_Exercice)),
                     QStringLiteral("Le programme continue sans l'inventaire permanent : relancez-le quand elle "
                                    "sera terminée."));
    openYearly = false;
    return std::nullopt;
}

// 17. and 18.: ARCHIVES and what an archive cut short left there, then the Algiers mode.
void finishStartup(const QString& archives)
{
    using namespace globals;
    // 17.
    if (!os::folderExists(archives) && !os::makeFolder(archives))
        reportError(QStringLiteral("Le dossier ARCHIVES ne peut être créé"));
    // An archive of the day cut short between its two renames gets its former folder back.
    maint::recoverInterruptedArchives(os::resolve(archives));
    // 18.
    Wilaya_F = textfmt::fixedWidth(Wilaya_F.trimmed(), 20);
    if (Wilaya_F.trimmed().toUpper() == QLatin1String("ALGER")) {
        Mode_Alger = 1;
        Lit_Region();
    } else {
        Mode_Alger = 0;
    }
}

}  // namespace

StartupResult runStartup(const StartupHooks& hooks)
{
    using namespace globals;
    // What the safety code does from here on is told in the program's words.
    common::setTeller(&tell);
    if (bool told = false; !readSettings(told))
        return told ? StartupResult::Ended : ended();
    // 11. school year; then, before anything is made anew, put back what an interrupted
    // replacement left.
    Lit_Annee_Scolaire();
    tellSettled(common::settleTemporaries());
    tellRecovered(common::recoverInterruptedReplacements(os::programFolder()));
    const QString archives = common::archivesPath(os::programFolder());
    if (!putMainDatabaseInPlace(archives))
        return ended();
    // 12. (a main database that cannot be opened leads to the repair and the end). Damage the
    // opening would not notice (a spoilt page) is looked for first, quickly, and told now
    // rather than at the shut-down's copy.
    if (!common::Ouvre_Base_Invent(common::OpeningCheck::Quick))
        return StartupResult::Ended;
    bool openYearly = true;
    if (const std::optional<StartupResult> end = placeYearlyDatabase(hooks, archives, openYearly)) return *end;
    Chemin_Base_Exercice = os::resolve(Chemin_Base_Exercice);
    // 16. A yearly database that cannot be opened (or that the user went on without) stays
    // closed: the permanent inventory's entries then refuse.
    if (openYearly)
        common::Ouvre_Base_Exercice(common::OpeningCheck::Quick);  // a failure is reported there and leaves it closed
    Dernier_Exercice = 1;
    finishStartup(archives);
    return StartupResult::Ready;
}

bool confirmShutdown()
{
    const QString text = globals::Langue_Courante == 1 ? QStringLiteral("تأكـيد  انـتهاء  الـحـصـة")
                                                       : QStringLiteral("Veuiller Confirmer Fin de Travail !!");
    return ui::message(text, ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Inventaire")) ==
           ui::Answer::Yes;
}

ShutdownReport runShutdown()
{
    using namespace globals;
    ShutdownReport report;
    // 2.
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    try {
        Espace_Travail.close();
    } catch (...) {
    }
    // 3. and 4. A backup is replaced only by a sound file; the one it replaces is kept as its
    // previous generation.
    const QString archives = common::archivesPath(os::programFolder());
    QStringList problems;
    QStringList kept;
    const auto backUp = [&](const QString& from, const QString& name, const QStringList& tables) {
        const common::BackupResult r = common::backUpDatabase(from, archives, name, tables);
        report.keptBackups += r.kept;
        if (!r.kept.isEmpty()) kept << common::exitCopyKeptText(from, r.kept);
        if (r.copied)
            return;
        report.failedCopies << common::shownInArchives(name);
        problems << common::exitCopyFailureText(from, r.reason, archives, name, tables);
    };
    backUp(Chemin_Base, QStringLiteral("invent.MDB"), common::requiredTablesMain());
    backUp(Chemin_Base_Exercice, QStringLiteral("Perm") + QString::number(Annee_Exercice) + QStringLiteral(".MDB"),
           common::requiredTablesYearly());
    // 5.
    const bool alternative = alternativeSettingsMode();
    const QString languageFile = alternative ? common::languageFilePath() : Chemin_Cfg;
    if (alternative)
        report.languageSaved = common::Ecrit_Langue_Ini();
    else if (!Chemin_Cfg.isEmpty())
        report.languageSaved = common::Ecrit_Langue_Cfg();
    // 6. and 7.
    restoreResolution();
    report.resolutionFileWritten = writeResolutionFile();

    if (!report.languageSaved)
        problems << QStringLiteral("Langue non enregistrée : ") + QFileInfo(languageFile).fileName();
    if (!report.resolutionFileWritten)
        problems << QStringLiteral("Fichier R_Ecran.TXT non écrit");
    if (!problems.isEmpty())
        ui::message(problems.join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Inventaire"));
    if (!kept.isEmpty())
        ui::message(kept.join(QLatin1Char('\n')), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Inventaire"));
    return report;
}

void shutDown()
{
    runShutdown();
    common::endProgram(0);
}

}  // namespace shell
