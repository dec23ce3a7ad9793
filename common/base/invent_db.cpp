#include "common/base/invent_db.h"

#include "common/base/backup_offers.h"
#include "common/file_safety/backup_copy.h"
#include "common/file_safety/damage.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/file_safety/journal.h"
#include "common/texts/messages.h"
#include "common/file_safety/replace_files.h"
#include "common/base/upgrade.h"
#include "common/file_safety/write_access.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDateTime>
#include <QFileInfo>

namespace common {

namespace {

const QString kTitle = QStringLiteral("EL TARVEL");

struct Source {
    const char* source;
    db::Recordset* recordset;
    bool used;  // read after the opening; the others only prove that their table exists
};

const std::vector<Source>& startupSources() {
    using namespace globals;
    static const std::vector<Source> s = {
        {"Lignes", &Rs_Lignes, false},
        {"Origine", &Rs_Origine, true},
        {"Affect", &Rs_Affect, true},
        {"Sortie", &Rs_Sortie, false},
        {"Salles", &Rs_Salles, false},
        {"textes", &Rs_Textes, true},
        {"Tempon1", &Rs_Tempon1, true},
        {"Tempon2", &Rs_Tempon2, true},
        {"Auteurs", &Rs_Auteurs, false},
        {"Themes", &Rs_Themes, false},
        {"Editeurs", &Rs_Editeurs, false},
        {"Collections", &Rs_Collections, false},
        {"Langues", &Rs_Langues, false},
        {"cond_pret", &Rs_Cond_Pret, false},
        {"Classes", &Rs_Classes, false},
        {"fournisseurs", &Rs_Fournisseurs, false},
        {"Clas_des", &Rs_Clas_Des, false},
        {"S_cla_des", &Rs_S_Cla_Des, false},
        {"Desi_per", &Rs_Desi_Per, false},
        {"Designat", &Rs_Designat, true},
        {"select code from utilisateurs ", &Rs_Utilisateurs, false},
    };
    return s;
}

db::Recordset openSource(const QString& source) {
    const bool statement = source.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
    return globals::Base_Principale.openRecordset(
        source, statement ? db::RecordsetType::Dynaset : db::RecordsetType::Table);
}

// A read-only, hidden or system file becomes a plain file (archive only).
void makePlain(const QString& path) {
    const int attributes = os::attributes(path);
    if (attributes == -1) throw db::Error(db::err::FileNotFound, QStringLiteral("Fichier introuvable : ") + path);
    if (attributes != os::Normal && attributes != os::Archive) os::setAttributes(path, os::Archive);
}

void closeQuietly(db::Database& database) {
    try {
        database.close();
    } catch (...) {
    }
}

bool inRepair = false;

enum class LostTables { None, Restored, Repair, Other };

// A database that lost tables every layout held (or, with the quick check, one whose pages
// cannot all be read) is told to the user before anything could be made anew in its place or
// the damage spread; the user takes the last good backup, the repair, or `otherChoice`. While
// another work of the folder is under way nothing is offered: the user reads that, and `then`
// (what the program does now), and the answer is Other. The handles on the file are closed by
// the caller.
LostTables checkLostTables(const QString& path, const QStringList& tables, const QString& otherChoice,
                           OpeningCheck check, const QString& then) {
    const QString damage = check == OpeningCheck::Quick ? quickCheckProblem(path) : QString();
    const QStringList missing = damage.isEmpty() ? missingTables(path, tables) : QStringList();
    if (damage.isEmpty() && missing.isEmpty()) return LostTables::None;
    FolderWork work(os::programFolder());
    if (work.busy()) {
        ui::message(workUnderWayOnDamageText(path, damage, missing, then), ui::Buttons::Ok, ui::Icon::Exclamation, kTitle);
        return LostTables::Other;
    }
    const QString archives = archivesPath(os::programFolder());
    const QString backup = lastGoodBackup(archives, QFileInfo(path).fileName(), tables, path);
    const LostTablesChoice choice =
        damage.isEmpty() ? offerLastBackup(path, missing, backup, otherChoice, kTitle)
                         : offerBackupOrRepair(QStringLiteral("La base de données semble endomagée\n") + damage, backup,
                                               // A file that is no database at all gives the repair nothing to read.
                                               db::isDatabaseFile(path), otherChoice, kTitle);
    switch (choice) {
    case LostTablesChoice::Backup:
        return restoreBackup(path, backup, tables, kTitle) ? LostTables::Restored : LostTables::Other;
    case LostTablesChoice::Repair: return LostTables::Repair;
    case LostTablesChoice::Other: break;
    }
    return LostTables::Other;
}

// A file the program cannot use as it stands, reported; the program ends (no repair: it could
// not help).
bool refuseAndEnd(const QString& problem) {
    refuseToStart(problem, kTitle);
    Ferme_Base_Invent();
    endProgram(1);
    return false;
}

}  // namespace

QString referenceFileProblem() {
    const QString path = os::resolve(os::join(os::programFolder(), QStringLiteral("\\invent00.mdb")));
    const QFileInfo info(path);
    const QString name = QStringLiteral("Le fichier modèle ") + info.fileName();
    if (!info.exists() && !info.isDir())
        return name + QStringLiteral(" est absent du dossier du programme.");
    if (const QString problem = accessProblem(path); !problem.isEmpty()) return problem;
    // The integrity check runs once for a given file: the databases are reopened often.
    static QString checked;
    const QString key = path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    if (key == checked) return {};
    if (const QString problem = checkDatabaseFile(path, requiredTablesMain()); !problem.isEmpty())
        return name + QStringLiteral(" ne peut servir (la base invent.mdb n'est pas en cause) : ") + problem +
               QStringLiteral("\nRemettez en place le fichier livré avec le programme.");
    checked = key;
    return {};
}

bool Ouvre_Base_Invent(OpeningCheck check) {
    using namespace globals;
    try {
        const QString folder = os::programFolder();
        Chemin_Base = os::resolve(os::join(folder, QStringLiteral("\\invent.mdb")));
        Chemin_Base_Reference = os::resolve(os::join(folder, QStringLiteral("\\invent00.mdb")));

        // What the repair cannot mend is said as it is: a file the program may not read or
        // write, or a template that cannot serve.
        if (const QString problem = accessProblem(Chemin_Base); !problem.isEmpty()) return refuseAndEnd(problem);
        if (const QString problem = referenceFileProblem(); !problem.isEmpty()) return refuseAndEnd(problem);
        makePlain(Chemin_Base);
        if (const QString problem = writeAccessProblem(Chemin_Base); !problem.isEmpty())
            return refuseAndEnd(problem);
        for (const char* name : {"\\trvl_crp.CFG", "\\PRM_klvn.CFG"}) {
            const QString cfg = os::resolve(os::join(folder, QString::fromLatin1(name)));
            if (os::fileExists(cfg)) makePlain(cfg);
        }

        // A second opening replaces the handles: the earlier ones are closed before the file
        // could be replaced by its backup.
        closeQuietly(Base_Principale);
        closeQuietly(Base_Reference);
        switch (checkLostTables(Chemin_Base, requiredTablesMain(), QStringLiteral("quitter sans rien changer"), check,
                                QStringLiteral("Le programme va se fermer : relancez-le quand elle sera terminée."))) {
        case LostTables::None:
        case LostTables::Restored: break;
        case LostTables::Repair: return Repare_Et_Quitte();
        case LostTables::Other:
            Ferme_Base_Invent();
            endProgram(0);
            return false;
        }

        Cree_ParaPerm();
        Ajoute_Obs_Tempon1();

        Base_Principale = Espace_Travail.openDatabase(Chemin_Base);
        Base_Reference = Espace_Travail.openDatabase(Chemin_Base_Reference, true);

        for (const Source& s : startupSources()) {
            *s.recordset = db::Recordset();
            try {
                *s.recordset = openSource(QString::fromLatin1(s.source));
            } catch (const db::Error& e) {
                if (e.number() == db::err::TableNotFound)
                    Cree_Tables_Invent();
                else if (e.number() == db::err::TooFewParameters)
                    Ajoute_Champs_Utilisateurs();
                else
                    throw;
                // The check-only recordsets stay unset; a used one is opened on the new table
                // so that the windows relying on it do not meet a closed recordset.
                if (s.used) {
                    try {
                        *s.recordset = openSource(QString::fromLatin1(s.source));
                    } catch (const db::Error&) {
                    }
                }
            }
        }
    } catch (const db::Error& e) {
        // A write the system refused is no damage: the repair could not help.
        if (const QString problem = accessOfError(e, Chemin_Base); !problem.isEmpty()) return refuseAndEnd(problem);
        QString text = QStringLiteral("La base de données semble endomagée");
        if (hasRepairHook()) text += QStringLiteral("\nChargement du module de réparation");
        ui::message(text, ui::Buttons::Ok, ui::Icon::Exclamation, kTitle);
        return Repare_Et_Quitte();
    }
    try {
        Rs_ParaPerm = Base_Principale.openRecordset(QStringLiteral("select * from ParaPerm"));
    } catch (const db::Error&) {
        Rs_ParaPerm = db::Recordset();
    }
    return true;
}

bool Ouvre_Base_Exercice(OpeningCheck check) {
    using namespace globals;
    // A yearly file the program may not use is a permission problem, not a damaged file.
    if (const QString problem = writeAccessProblem(Chemin_Base_Exercice); !problem.isEmpty()) {
        ui::message(problem, ui::Buttons::Ok, ui::Icon::Critical, kTitle);
        closeQuietly(Base_Exercice);
        Base_Exercice = db::Database();
        Rs_Permanent = db::Recordset();
        return false;
    }
    if (os::fileExists(Chemin_Base_Exercice)) {
        closeQuietly(Base_Exercice);
        switch (checkLostTables(os::resolve(Chemin_Base_Exercice), requiredTablesYearly(),
                                QStringLiteral("continuer sans la base de l'exercice"), check,
                                QStringLiteral("Le programme continue sans l'inventaire permanent : relancez-le quand elle "
                                               "sera terminée."))) {
        case LostTables::None:
        case LostTables::Restored: break;
        case LostTables::Repair:
            Base_Exercice = db::Database();
            Rs_Permanent = db::Recordset();
            return Repare_Et_Quitte() && Base_Exercice.isOpen();
        case LostTables::Other:
            Base_Exercice = db::Database();
            Rs_Permanent = db::Recordset();
            return false;
        }
    }
    Ajoute_Unite_Desi_Per();
    try {
        closeQuietly(Base_Exercice);
        Base_Exercice = Espace_Travail.openDatabase(Chemin_Base_Exercice);
        Rs_Permanent = Base_Exercice.openRecordset(QStringLiteral("Permanent"), db::RecordsetType::Table);
        return true;
    } catch (const db::Error& e) {
        // Damage is told in the words every check uses, a refused right as such; another failure
        // in the engine's own.
        const bool gone = !Chemin_Base_Exercice.isEmpty() && !QFileInfo::exists(os::resolve(Chemin_Base_Exercice));
        const std::optional<DamageKind> damage = gone ? DamageKind::Absent : damageOfError(e.number());
        if (const QString problem = accessOfError(e, Chemin_Base_Exercice); !problem.isEmpty())
            ui::message(problem, ui::Buttons::Ok, ui::Icon::Critical, kTitle);
        else
            ui::message(QStringLiteral("La base de données semble endomagée\n") +
                            (damage ? damageText(*damage, Chemin_Base_Exercice) : e.description()),
                        ui::Buttons::Ok, ui::Icon::Exclamation, kTitle);
        closeQuietly(Base_Exercice);
        Base_Exercice = db::Database();
        Rs_Permanent = db::Recordset();
        return false;
    }
}

void Ferme_Base_Invent() {
    closeQuietly(globals::Base_Principale);
    closeQuietly(globals::Base_Reference);
}

void Ferme_Base_Exercice() { closeQuietly(globals::Base_Exercice); }

bool Repare_Et_Quitte() {
    closeQuietly(globals::Base_Principale);
    // The repair window may reopen the databases and fail again: it is shown once.
    if (inRepair) {
        endProgram(0);
        return false;
    }
    bool goesOn = false;
    inRepair = true;
    try {
        goesOn = runRepairWindow();
    } catch (...) {
    }
    inRepair = false;
    if (!goesOn) endProgram(0);
    return goesOn;
}

void Reouvre_Recordsets_Principale() {
    using namespace globals;
    for (const Source& s : startupSources()) {
        if (!s.used) continue;
        try {
            *s.recordset = openSource(QString::fromLatin1(s.source));
        } catch (const db::Error&) {
            *s.recordset = db::Recordset();
        }
    }
    try {
        Rs_ParaPerm = Base_Principale.openRecordset(QStringLiteral("select * from ParaPerm"));
    } catch (const db::Error&) {
        Rs_ParaPerm = db::Recordset();
    }
}

void Reouvre_Base_Principale() {
    using namespace globals;
    closeQuietly(Base_Principale);
    Base_Principale = Espace_Travail.openDatabase(Chemin_Base);
    Reouvre_Recordsets_Principale();
}

void Reouvre_Recordsets_Exercice() {
    using namespace globals;
    try {
        Rs_Permanent = Base_Exercice.openRecordset(QStringLiteral("Permanent"), db::RecordsetType::Table);
    } catch (const db::Error&) {
        Rs_Permanent = db::Recordset();
    }
}

void Reouvre_Base_Exercice() {
    using namespace globals;
    closeQuietly(Base_Exercice);
    Base_Exercice = Espace_Travail.openDatabase(Chemin_Base_Exercice);
    Reouvre_Recordsets_Exercice();
}

}  // namespace common
