#include "inventory/shell/maintenance.h"

#include "common/archive_names.h"
#include "common/globals.h"
#include "common/hooks.h"
#include "common/invent_db.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace shell::maint {

namespace {

const QString kTarvel = QStringLiteral("EL TARVEL");
const QString kAttention = QStringLiteral("ATTENTION");
const QString kLibraryProgram = QStringLiteral("Sorvane");
const QString kMainName = QStringLiteral("invent.mdb");
const QString kLibraryName = QStringLiteral("Redoreve.mdb");
const QString kSuffix = QString::fromLatin1(common::kInventoryArchiveSuffix);
// The sort order the compaction is asked for (the general Western European order).
const QString kCompactLocale = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");
constexpr int kEncrypt = 2;
constexpr int kFileNotFound = 53;
constexpr int kPathFileAccess = 75;

std::function<void()>& afterImportHook()
{
    static std::function<void()> hook;
    return hook;
}

const QRegularExpression& yearlyPattern()
{
    static const QRegularExpression re(QStringLiteral("^Perm(\\d{4})\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isKnownArchiveFile(const QString& name)
{
    return name.compare(kMainName, Qt::CaseInsensitive) == 0 || name.compare(kLibraryName, Qt::CaseInsensitive) == 0 ||
           yearlyPattern().match(name).hasMatch();
}

QString programFile(const QString& name) { return os::join(os::programFolder(), QStringLiteral("\\") + name); }

ui::Answer ask(const QString& text, const QString& title)
{
    return ui::message(text, ui::Buttons::YesNo, ui::Icon::Question, title);
}

// Removes the archive files of a folder we made or are replacing, then the folder when empty.
void removeArchiveFolder(const QString& folder)
{
    for (const QString& name : os::listFiles(folder, QStringLiteral("*")))
        if (isKnownArchiveFile(name)) os::removeFile(QDir(folder).filePath(name));
    os::removeFolder(folder);
}

// The current year of a main database's ParaPerm (P_INI + P_Decalage), 0 when it has none.
int currentYearOf(const QString& mainDb)
{
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(mainDb, true);
        int year = 0;
        if (d.hasTable(QStringLiteral("ParaPerm"))) {
            db::Recordset rs = d.openRecordset(QStringLiteral("select P_INI, P_Decalage from ParaPerm"));
            if (!rs.eof()) year = rs.field(QStringLiteral("P_INI")).toInt() + rs.field(QStringLiteral("P_Decalage")).toInt();
            rs.close();
        }
        d.close();
        ws.close();
        return year;
    } catch (const db::Error&) {
        return 0;
    }
}

QString findIn(const QStringList& names, const QString& wanted)
{
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
    return {};
}

bool opensInWorkspace(const QString& path)
{
    try {
        db::Database d = globals::Espace_Travail.openDatabase(path);
        d.close();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

void reopenAll()
{
    if (!common::Ouvre_Base_Invent()) return;
    if (!globals::Chemin_Base_Exercice.isEmpty()) common::Ouvre_Base_Exercice();
}

}  // namespace

// ---- names ----

QString defaultArchivePlace() { return programFile(QStringLiteral("Archives")); }

QString archiveFolderName(const QString& dateText)
{
    return common::datedArchiveName(dateText, kSuffix);
}

QString archiveFolderFor(const QString& place, const QString& dateText)
{
    return QDir(place).filePath(archiveFolderName(dateText));
}

bool isArchiveFolderName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^\\d{8}\\.QZV$"));
    return re.match(name).hasMatch();
}

QString yearlyFileName(int year) { return QStringLiteral("Perm") + QString::number(year) + QStringLiteral(".mdb"); }

QString yearlyPathFor(int year)
{
    return os::join(os::programFolder(), QStringLiteral("\\Perm") + QString::number(year) + QStringLiteral(".MDB"));
}

QList<ArchiveEntry> listArchives(const QString& place)
{
    QList<ArchiveEntry> list;
    for (const QString& name : os::listFolders(place, QStringLiteral("*"))) {
        const QString trimmed = name.trimmed();
        if (!trimmed.endsWith(kSuffix)) continue;  // upper case only, as the folder names are made
        const QString digits = trimmed.chopped(kSuffix.length()).right(8);  // year, month, day
        ArchiveEntry e;
        e.path = QDir(place).filePath(name);
        e.date = common::archiveNameDate(digits);
        list << e;
    }
    return list;
}

// ---- archive ----

ArchiveResult buildArchive(const QString& archiveFolder, const QString& mainDb, const QString& yearlyDb, int year,
                           const QString& libraryDb)
{
    ArchiveResult result;
    const QString temp = archiveFolder + QStringLiteral(".tmp");
    const auto fail = [&](int number, const QString& description) {
        removeArchiveFolder(temp);
        result.ok = false;
        result.errorNumber = number;
        result.description = description;
        return result;
    };
    if (os::folderExists(temp)) removeArchiveFolder(temp);
    if (!os::makeFolder(temp)) return fail(kPathFileAccess, QStringLiteral("Création impossible du dossier ") + temp);

    const auto copy = [&](const QString& from, const QString& name) -> bool {
        const QString source = os::resolve(from);
        if (from.isEmpty() || !QFileInfo(source).isFile()) {
            fail(kFileNotFound, QStringLiteral("Fichier introuvable : ") + (from.isEmpty() ? name : from));
            return false;
        }
        if (!os::copyFile(source, QDir(temp).filePath(name))) {
            fail(kPathFileAccess, QStringLiteral("Copie impossible de ") + source);
            return false;
        }
        return true;
    };
    if (!copy(mainDb, kMainName)) return result;
    if (!copy(yearlyDb, yearlyFileName(year))) return result;
    // The library program writes its database while it runs: a copy then could be torn.
    if (os::instanceRunning(kLibraryProgram)) {
        result.library = LibraryCopy::LeftOutSorvaneOpen;
    } else if (!QFileInfo(os::resolve(libraryDb)).isFile()) {
        result.library = LibraryCopy::Absent;
    } else if (!copy(libraryDb, kLibraryName)) {
        return result;
    }

    // The archive takes its name only when whole; a former one of that day goes only then.
    const QString former = archiveFolder + QStringLiteral(".old");
    const bool replacing = os::folderExists(archiveFolder);
    if (replacing) {
        if (os::folderExists(former)) removeArchiveFolder(former);
        if (!os::renameFile(archiveFolder, former))
            return fail(kPathFileAccess, QStringLiteral("Remplacement impossible de ") + archiveFolder);
    }
    if (!os::renameFile(temp, archiveFolder)) {
        if (replacing) os::renameFile(former, archiveFolder);
        return fail(kPathFileAccess, QStringLiteral("Renommage impossible de ") + temp);
    }
    if (replacing) removeArchiveFolder(former);
    result.ok = true;
    return result;
}

bool archiveData(const QString& place, const QString& dateText)
{
    using namespace globals;
    const QString date = dateText.trimmed();
    if (date.length() != 10) {
        ui::message(QStringLiteral("Format de date incorrect"), ui::Buttons::Ok, ui::Icon::Information, kAttention);
        return false;
    }
    const QString folder = archiveFolderFor(place, date);
    if (ask(QStringLiteral("Confirmer archivage à la date du ") + date + QLatin1Char('\n'), kTarvel) != ui::Answer::Yes)
        return false;
    if (os::folderExists(folder) &&
        ask(QStringLiteral("Un archivage à la date du ") + date + QStringLiteral(" existe déjà\nConfirmer son remplacement"),
            QStringLiteral("Ecrasement")) != ui::Answer::Yes)
        return false;

    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    ArchiveResult r;
    {
        ui::Hourglass wait;
        r = buildArchive(folder, Chemin_Base, Chemin_Base_Exercice, Annee_Exercice, programFile(kLibraryName));
    }
    if (!r.ok) {
        ui::message(db::errorText(r.errorNumber, r.description, {.lowerCaseN = true, .carriageReturn = true}), ui::Buttons::Ok, ui::Icon::Critical, kAttention);
    } else {
        QString text = QStringLiteral("Archivage terminé");
        if (r.library == LibraryCopy::LeftOutSorvaneOpen)
            text += QStringLiteral("\nLa base de la bibliothèque (Redoreve.mdb) n'a pas été archivée : "
                                   "El Sorvane est ouvert.");
        else if (r.library == LibraryCopy::Absent)
            text += QStringLiteral("\nLa base de la bibliothèque (Redoreve.mdb) est absente du dossier du programme : "
                                   "elle n'a pas été archivée.");
        ui::message(text, ui::Buttons::Ok, ui::Icon::Information, kTarvel);
    }
    reopenAll();
    return r.ok;
}

// ---- import ----

ImportPlan planImport(const QString& archiveFolder, const QString& programFolder)
{
    ImportPlan plan;
    if (!os::folderExists(archiveFolder)) {
        plan.problem = QStringLiteral("Fichier ") + archiveFolder + QStringLiteral(" absent");
        return plan;
    }
    const QStringList files = os::listFiles(archiveFolder, QStringLiteral("*"));
    const QString main = findIn(files, kMainName);
    if (main.isEmpty()) {
        plan.problem = QStringLiteral("L'archive ne contient pas la base invent.mdb.");
        return plan;
    }
    QStringList yearly;
    int yearlyYear = 0;
    for (const QString& name : files) {
        const auto m = yearlyPattern().match(name);
        if (m.hasMatch()) {
            yearly << name;
            yearlyYear = m.captured(1).toInt();
        }
    }
    if (yearly.isEmpty()) {
        plan.problem = QStringLiteral("L'archive ne contient pas de base d'exercice (Perm<année>.mdb).");
        return plan;
    }
    if (yearly.size() > 1) {
        plan.problem = QStringLiteral("L'archive contient plusieurs bases d'exercice : ") + yearly.join(QStringLiteral(", "));
        return plan;
    }
    const QDir dir(archiveFolder);
    if (QString p = common::checkDatabaseFile(dir.filePath(main), common::requiredTablesMain()); !p.isEmpty()) {
        plan.problem = p;
        return plan;
    }
    plan.year = currentYearOf(dir.filePath(main));
    if (plan.year == 0) {
        plan.problem = QStringLiteral("L'exercice de la base invent.mdb de l'archive n'est pas initialisé.");
        return plan;
    }
    if (yearlyYear != plan.year) {
        plan.problem = QStringLiteral("La base d'exercice de l'archive (") + yearly.first() +
                       QStringLiteral(") n'est pas celle de l'exercice en cours de l'archive (") +
                       QString::number(plan.year) + QStringLiteral(").");
        return plan;
    }
    if (QString p = common::checkDatabaseFile(dir.filePath(yearly.first()), common::requiredTablesYearly()); !p.isEmpty()) {
        plan.problem = p;
        return plan;
    }
    const QString library = findIn(files, kLibraryName);
    if (!library.isEmpty()) {
        if (QString p = common::checkDatabaseFile(dir.filePath(library), common::requiredTablesLibrary()); !p.isEmpty()) {
            plan.problem = p;
            return plan;
        }
    }

    const auto live = [&](const QString& name) { return os::join(programFolder, QStringLiteral("\\") + name); };
    plan.set.push_back({live(kMainName), dir.filePath(main), false, common::requiredTablesMain()});
    plan.names << main;
    plan.set.push_back({live(QStringLiteral("Perm") + QString::number(plan.year) + QStringLiteral(".MDB")),
                        dir.filePath(yearly.first()), false, common::requiredTablesYearly()});
    plan.names << yearly.first();
    if (!library.isEmpty()) {
        plan.set.push_back({live(kLibraryName), dir.filePath(library), false, common::requiredTablesLibrary()});
        plan.names << library;
    }
    return plan;
}

bool readFiscalYear()
{
    using namespace globals;
    try {
        if (!Rs_ParaPerm.isOpen())
            Rs_ParaPerm = Base_Principale.openRecordset(QStringLiteral("select * from ParaPerm"));
        Rs_ParaPerm.requery();
        if (Rs_ParaPerm.eof()) return false;
        Rs_ParaPerm.moveFirst();
        Exercice_Initial = static_cast<std::int16_t>(Rs_ParaPerm.field(QStringLiteral("P_INI")).toInt());
        Decalage_Exercice = static_cast<std::int16_t>(Rs_ParaPerm.field(QStringLiteral("P_Decalage")).toInt());
    } catch (const db::Error&) {
        return false;
    }
    Annee_Exercice = static_cast<std::int16_t>(Exercice_Initial + Decalage_Exercice);
    Dernier_Exercice = 1;
    Chemin_Base_Exercice = os::resolve(yearlyPathFor(Annee_Exercice));
    return true;
}

void setAfterImportHook(std::function<void()> hook) { afterImportHook() = std::move(hook); }

bool importArchive(const QString& archiveFolder)
{
    if (os::instanceRunning(kLibraryProgram)) {
        ui::message(QStringLiteral("El Sorvane est ouvert : fermez-le avant d'importer une archive."), ui::Buttons::Ok,
                    ui::Icon::Critical, kAttention);
        return false;
    }
    if (!os::folderExists(archiveFolder)) {
        ui::message(QStringLiteral("Fichier ") + archiveFolder + QStringLiteral(" absent"), ui::Buttons::Ok,
                    ui::Icon::Information, kAttention);
        return false;
    }
    ui::Hourglass wait;
    const ImportPlan plan = planImport(archiveFolder, os::programFolder());
    if (!plan.problem.isEmpty()) {
        wait.release();
        ui::message(QStringLiteral("Importation refusée\n") + plan.problem, ui::Buttons::Ok, ui::Icon::Critical,
                    kAttention);
        return false;
    }
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    const common::ReplaceResult r = common::replaceDatabaseFiles(plan.set);
    if (!r.ok) {
        wait.release();
        ui::message(db::errorText(r.errorNumber, r.description, {.lowerCaseN = true, .carriageReturn = true}), ui::Buttons::Ok, ui::Icon::Critical, kAttention);
        reopenAll();
        return false;
    }
    // The imported ParaPerm decides the fiscal year from now on.
    if (!common::Ouvre_Base_Invent()) return false;
    readFiscalYear();
    common::Ouvre_Base_Exercice();
    if (afterImportHook()) afterImportHook()();
    wait.release();
    ui::message(QStringLiteral("Importation terminée avec succés\n") + plan.names.join(QLatin1Char('\n')),
                ui::Buttons::Ok, ui::Icon::Information, kTarvel);
    return true;
}

// ---- deletion ----

DeleteResult deleteArchive(const QString& archiveFolder, const QString& shownDate)
{
    QString folder = archiveFolder;
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    const QString name = QFileInfo(folder).fileName();
    if (!isArchiveFolderName(name) || !os::folderExists(folder)) {
        ui::message(QStringLiteral("Suppression refusée : ") + archiveFolder +
                        QStringLiteral(" n'est pas un dossier d'archive"),
                    ui::Buttons::Ok, ui::Icon::Critical, kAttention);
        return DeleteResult::Refused;
    }
    QStringList known;
    for (const QString& file : os::listFiles(folder, QStringLiteral("*")))
        if (isKnownArchiveFile(file.trimmed())) known << file;
    if (ask(QStringLiteral("Confirmer suppression de l'archivage du ") + shownDate, kTarvel) != ui::Answer::Yes)
        return DeleteResult::Cancelled;
    for (auto it = known.crbegin(); it != known.crend(); ++it) {
        const QString path = QDir(folder).filePath(*it);
        if (!os::removeFile(path)) {
            ui::message(QStringLiteral("Suppression impossible du fichier ") + path, ui::Buttons::Ok, ui::Icon::Critical,
                        kTarvel);
            return DeleteResult::Failed;
        }
    }
    QString text = QStringLiteral("Archivage  supprimé avec succès");
    // Files that are not the archive's own are never deleted: the folder then stays.
    if (!os::removeFolder(folder))
        text += QStringLiteral("\nLe dossier ") + folder + QStringLiteral(" contient d'autres fichiers : il est conservé.");
    ui::message(text, ui::Buttons::Ok, ui::Icon::Information, kTarvel);
    return DeleteResult::Deleted;
}

// ---- repair ----

QString compactionFile() { return programFile(QStringLiteral("prov.mdb")); }

bool putBackOriginal(const QString& path)
{
    const QString old = common::oldFileFor(path);
    if (!QFileInfo::exists(old)) return false;
    if (QFileInfo::exists(path) && !os::removeFile(path)) return false;
    return os::renameFile(old, path);
}

common::ReplaceResult repairFile(const QString& path, const QStringList& requiredTables, const QStringList& databases)
{
    const auto failure = [](int number, const QString& description) {
        return common::ReplaceResult{false, number, description};
    };
    const QString prov = compactionFile();
    if (QFileInfo::exists(prov)) {
        // A compaction left over while a database is missing holds that database's data.
        QString missing;
        for (const QString& d : databases)
            if (!d.isEmpty() && !QFileInfo::exists(d)) {
                missing = d;
                break;
            }
        if (!missing.isEmpty()) {
            if (!os::renameFile(prov, missing))
                return failure(kPathFileAccess, QStringLiteral("Remise en place impossible de ") + prov);
        } else if (!os::removeFile(prov)) {
            return failure(kPathFileAccess, QStringLiteral("Suppression impossible de ") + prov);
        }
    }
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return failure(db::err::FileNotFound, QStringLiteral("Fichier introuvable : ") + path);
    // The live file is never repaired in place: the work copy is.
    const QString work = path + QStringLiteral(".rep");
    if (QFileInfo::exists(work)) os::removeFile(work);
    if (!os::copyFile(path, work)) return failure(kPathFileAccess, QStringLiteral("Copie impossible de ") + path);
    try {
        db::repairDatabase(work);
        db::compactDatabase(work, prov, kCompactLocale, kEncrypt);
    } catch (const db::Error& e) {
        os::removeFile(work);
        if (QFileInfo::exists(prov)) os::removeFile(prov);
        return failure(e.number(), e.description());
    }
    os::removeFile(work);
    return common::replaceDatabaseFiles({{path, prov, true, requiredTables}});
}

bool repairDatabases(RepairContext context)
{
    using namespace globals;
    const bool menu = context == RepairContext::Menu;
    const auto report = [](int number, const QString& description) {
        ui::message(db::errorText(number, description), ui::Buttons::Ok, ui::Icon::Exclamation, kTarvel);
    };
    const QString restartNote = QStringLiteral("\nLe programme va se fermer : relancez-le.");
    try {
        // 1 to 8: the main database.
        common::Ferme_Base_Invent();
        const QString main = Chemin_Base.isEmpty() ? os::resolve(programFile(kMainName)) : Chemin_Base;
        const QString yearly = Chemin_Base_Exercice;
        const QStringList databases{main, yearly};
        common::ReplaceResult r;
        {
            ui::Hourglass wait;
            r = repairFile(main, common::requiredTablesMain(), databases);
        }
        if (r.ok && !opensInWorkspace(main)) {
            putBackOriginal(main);
            r = {false, db::err::Damaged, QStringLiteral("La base réparée ne s'ouvre pas : la base d'origine est remise en place.")};
        }
        if (!r.ok) {
            report(r.errorNumber, r.description);
            if (menu) common::Ouvre_Base_Invent();
            return false;
        }
        if (!common::Ouvre_Base_Invent()) return false;

        // At start-up no yearly database is known yet: the next start opens it.
        if (yearly.isEmpty()) {
            ui::message(QStringLiteral("Base de données réparée avec succès") + restartNote, ui::Buttons::Ok,
                        ui::Icon::Exclamation, kTarvel);
            return true;
        }

        // 9 to 11: the yearly database.
        common::Ferme_Base_Exercice();
        {
            ui::Hourglass wait;
            r = repairFile(yearly, common::requiredTablesYearly(), databases);
        }
        if (r.ok && !opensInWorkspace(yearly)) {
            putBackOriginal(yearly);
            r = {false, db::err::Damaged, QStringLiteral("La base réparée ne s'ouvre pas : la base d'origine est remise en place.")};
        }
        if (!r.ok) {
            report(r.errorNumber, r.description);
            if (menu) common::Ouvre_Base_Exercice();
            return false;
        }
        if (!common::Ouvre_Base_Exercice()) {
            putBackOriginal(yearly);
            if (menu) common::Ouvre_Base_Exercice();
            return false;
        }
        ui::message(QStringLiteral("Base de données réparée avec succès") + (menu ? QString() : restartNote),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTarvel);
        return true;
    } catch (const db::Error& e) {
        report(e.number(), e.description());
    } catch (const std::exception& e) {
        report(0, QString::fromLocal8Bit(e.what()));
    }
    if (menu) reopenAll();
    return false;
}

}  // namespace shell::maint
