#include "inventory/shell/maintenance.h"

#include "inventory/shell/teller.h"

#include "common/base/backup_offers.h"
#include "common/base/replace_words.h"
#include "common/file_safety/archive_names.h"
#include "common/file_safety/archive_record.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/file_safety/backup_copy.h"
#include "common/base/invent_db.h"
#include "common/file_safety/journal.h"
#include "common/texts/messages.h"
#include "common/file_safety/repair_copy.h"
#include "common/base/schema.h"
#include "common/file_safety/work_names.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFile>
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

QString programFile(const QString& name) { return os::join(os::programFolder(), QStringLiteral("\\") + name); }

ui::Answer ask(const QString& text, const QString& title)
{
    return ui::message(text, ui::Buttons::YesNo, ui::Icon::Question, title);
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

// Opens `path` in the program's workspace as the opening does and reads each of `tables`.
bool opensWithTables(const QString& path, const QStringList& tables)
{
    try {
        db::Database d = globals::Espace_Travail.openDatabase(path);
        for (const QString& table : tables) d.openRecordset(table, db::RecordsetType::Table).close();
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
    const QStringList folders = os::listFolders(place, QStringLiteral("*"));
    QStringList names;
    for (const QString& name : folders) {
        if (name.trimmed().endsWith(kSuffix)) {  // upper case only, as the folder names are made
            names << name;
        } else if (const QString day = common::archiveOfFormer(name, Qt::CaseSensitive);
                   isArchiveFolderName(day) && !folders.contains(day)) {
            // A day whose archive an interrupted archive left as "<day>.QZV.old": listed under its
            // day's name, whose import says so and offers it.
            names << day;
        }
    }
    names.sort();
    for (const QString& name : names) {
        const QString digits = name.trimmed().chopped(kSuffix.length()).right(8);  // year, month, day
        ArchiveEntry e;
        e.path = QDir(place).filePath(name);
        e.date = common::archiveNameDate(digits);
        list << e;
    }
    return list;
}

// ---- archive ----

namespace {

testing::ArchiveStep stopAt = testing::ArchiveStep::None;

// True when a test asked the archive to stop at `step`, as the process would die there.
bool stopsAt(testing::ArchiveStep step) { return stopAt == step; }

QString cleanFolder(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

// The file of `folder` named `name` whatever its case; empty when there is none.
QString fileIn(const QString& folder, const QString& name)
{
    if (!os::folderExists(folder)) return {};
    const QString found = findIn(os::listFiles(folder, QStringLiteral("*")), name);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found);
}

}  // namespace

namespace {

// One archive under way: each step of its making is one function; a failure drops what was
// built and the record's line, and says what happened at the place the user chose.
class ArchiveBuild {
public:
    explicit ArchiveBuild(const QString& archiveFolder)
        : folder_(cleanFolder(archiveFolder)), place_(QFileInfo(folder_).path()), temp_(common::archiveTemporaryFor(folder_))
    {
    }

    ArchiveResult& result() { return result_; }

    // The record and the folder the archive is built in; false when it cannot begin (said).
    bool begin(const common::FolderWork& work)
    {
        // Only one work at a time on the folder's databases and archives: the record is its own.
        if (work.busy()) return refuse(common::workUnderWayText());
        // A making of this archive that stopped half-way is settled first: the day's former copies
        // count. What no record names is never built over.
        if (const QString inTheWay = common::settleArchive(folder_); !inTheWay.isEmpty()) return refuse(inTheWay);
        replacing_ = os::folderExists(folder_);
        if (common::Outcome why; !common::recordArchive(folder_, &why)) return fail(why);
        if (stopsAt(testing::ArchiveStep::Build)) return stop();
        if (!os::makeFolder(temp_) || !common::recordArchiveTemporary(folder_, temp_))
            return fail(common::outcomeAt(common::causeAt(place_), place_, {},
                                          QStringLiteral("Création impossible du dossier ") + QDir::toNativeSeparators(temp_)));
        return true;
    }

    // One database: checked as the shut-down copy checks it; one that fails is not archived, and
    // the day's former archive keeps its own copy of it. False when the archive cannot go on.
    bool take(const QString& from, const QString& name, const QStringList& tables, const QString& absent)
    {
        const QString source = from.isEmpty() ? QString() : os::resolve(from);
        QString why;
        if (source.isEmpty() || !QFileInfo(source).isFile()) {
            if (absent.isEmpty())
                return fail(common::outcomeAt(common::Cause::SourceMissing, place_, from.isEmpty() ? name : from,
                                              common::damageText(common::DamageKind::Absent, from.isEmpty() ? name : from)));
            why = absent;
        } else {
            why = common::checkDatabaseFile(source, tables);
            result_.damaged = result_.damaged || !why.isEmpty();
        }
        if (why.isEmpty()) {
            result_.archived << name;
            return copy(source, name);
        }
        result_.leftOut << why;
        const QString kept = replacing_ ? fileIn(folder_, name) : QString();
        if (kept.isEmpty()) return true;
        result_.keptFromFormer << name;
        return copy(kept, name);
    }

    // The archive takes its name only when whole; a former one of that day goes only then. The
    // record lets the next start settle the folder whichever step a stop falls on.
    bool putInPlace()
    {
        // Nothing new to keep: the day's former archive, if any, stays as it was.
        if (result_.archived.isEmpty()) return fail({});
        if (replacing_) {
            if (stopsAt(testing::ArchiveStep::SetAside)) return stop();
            if (!common::setFormerAside(folder_))
                return fail(common::outcomeAt(common::causeAt(place_), place_, {},
                                              QStringLiteral("Remplacement impossible de ") + QDir::toNativeSeparators(folder_)));
        }
        if (stopsAt(testing::ArchiveStep::TakeName)) return stop();
        if (!common::takeArchiveName(folder_)) {
            if (replacing_) common::putFormerBack(folder_);
            return fail(common::outcomeAt(common::causeAt(place_), place_, {},
                                          QStringLiteral("Renommage impossible de ") + QDir::toNativeSeparators(temp_)));
        }
        if (replacing_) {
            if (stopsAt(testing::ArchiveStep::DropFormer)) return stop();
            common::dropFormer(folder_);
        }
        if (stopsAt(testing::ArchiveStep::Unrecord)) return stop();
        common::unrecordArchive(folder_, true);
        result_.ok = true;
        return true;
    }

    bool stop()
    {
        result_.interrupted = true;
        return false;
    }

private:
    bool copy(const QString& source, const QString& name)
    {
        common::CopyFailure f;
        return common::copyWithReason(source, QDir(temp_).filePath(name), f, place_) || fail(f.outcome);
    }

    bool refuse(const QString& why)
    {
        result_.errorNumber = kPathFileAccess;
        result_.description = why;
        return false;
    }

    // An empty outcome: nothing could be archived (leftOut says why).
    bool fail(const common::Outcome& what)
    {
        common::dropTemporary(folder_);
        common::unrecordArchive(folder_, false);
        result_.ok = false;
        result_.outcome = what;
        result_.errorNumber = what.number;
        result_.description = what.ok() ? QString() : shell::tell(what);
        return false;
    }

    QString folder_;
    QString place_;  // where the user archives, as told when it fails there
    QString temp_;
    bool replacing_ = false;
    ArchiveResult result_;
};

// Why the library's database is not archived when it is not there: on a folder where Sorvane never
// ran (ARCHIVES keeps no copy of its database either) the library has none yet.
QString libraryAbsence(const QString& libraryDb)
{
    const QString archives = common::archivesPath(os::programFolder());
    if (common::lastGoodBackup(archives, kLibraryName, common::requiredTablesLibrary(), libraryDb).isEmpty())
        return kLibraryName + QStringLiteral(" n'est pas archivée : la bibliothèque (El Sorvane) n'a pas encore de base.");
    return common::damageText(common::DamageKind::Absent, kLibraryName);
}

}  // namespace

ArchiveResult buildArchive(const QString& archiveFolder, const QString& mainDb, const QString& yearlyDb, int year,
                           const QString& libraryDb)
{
    ArchiveBuild build(archiveFolder);
    const common::FolderWork work(os::programFolder());
    if (!build.begin(work) || !build.take(mainDb, kMainName, common::requiredTablesMain(), {}))
        return build.result();
    if (stopsAt(testing::ArchiveStep::Copy)) {
        build.stop();
        return build.result();
    }
    if (!build.take(yearlyDb, yearlyFileName(year), common::requiredTablesYearly(), {})) return build.result();
    // The library program writes its database while it runs: a copy then could be torn.
    const bool sorvaneOpen = os::instanceRunning(kLibraryProgram);
    if (!build.take(sorvaneOpen ? QString() : libraryDb, kLibraryName, common::requiredTablesLibrary(),
                    sorvaneOpen ? kLibraryName + QStringLiteral(" n'est pas archivée : El Sorvane est ouvert.")
                                : libraryAbsence(libraryDb)))
        return build.result();
    build.putInPlace();
    return build.result();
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
    // A former archive of the day that a stopped archive left aside is the day's archive again.
    if (common::FolderWork work(os::programFolder()); !work.busy()) common::settleArchive(cleanFolder(folder));
    common::showArchiveRecordsSetAside(kTarvel);
    if (os::folderExists(folder) &&
        ask(QStringLiteral("Un archivage à la date du ") + date + QStringLiteral(" existe déjà\nConfirmer son remplacement"),
            QStringLiteral("Ecrasement")) != ui::Answer::Yes)
        return false;

    const bool replacing = os::folderExists(folder);
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    ArchiveResult r;
    {
        ui::Hourglass wait;
        r = buildArchive(folder, Chemin_Base, Chemin_Base_Exercice, Annee_Exercice, programFile(kLibraryName));
    }
    common::showArchiveRecordsSetAside(kTarvel);
    if (r.interrupted) return false;
    const QString leftOut = QStringLiteral("Fichiers laissés de côté :\n") + r.leftOut.join(QLatin1Char('\n'));
    if (r.ok) {
        QString text = QStringLiteral("Archivage terminé");
        if (!r.leftOut.isEmpty()) text += QLatin1Char('\n') + leftOut;
        for (const QString& name : r.keptFromFormer)
            text += QStringLiteral("\nL'archivage précédent du ") + date + QStringLiteral(" garde sa copie de ") + name +
                    QLatin1Char('.');
        ui::message(text, ui::Buttons::Ok, r.damaged ? ui::Icon::Exclamation : ui::Icon::Information, kTarvel);
    } else if (r.errorNumber == 0) {
        // Every database failed its check: nothing was archived.
        ui::message(QStringLiteral("Archivage non effectué\n") + leftOut +
                        (replacing ? QStringLiteral("\nL'archivage du ") + date + QStringLiteral(" est conservé tel qu'il était.")
                                   : QString()),
                    ui::Buttons::Ok, ui::Icon::Critical, kTarvel);
    } else {
        common::showEngineError(r.errorNumber, r.description,
                                {.style = {.lowerCaseN = true, .carriageReturn = true}, .title = kAttention});
    }
    reopenAll();
    return r.ok;
}

QStringList recoverInterruptedArchives(const QString& place)
{
    const common::SettledArchives done = common::recoverInterruptedArchives(place);
    shell::tellArchivesSettled(done);
    return done.restored;
}

namespace testing {
void stopArchiveAt(ArchiveStep step) { stopAt = step; }
}  // namespace testing

// ---- import ----

ImportPlan planImport(const QString& archiveFolder, const QString& programFolder, int liveYear)
{
    ImportPlan plan;
    if (!os::folderExists(archiveFolder)) {
        plan.problem = QStringLiteral("Fichier ") + archiveFolder + QStringLiteral(" absent");
        return plan;
    }
    const QStringList files = os::listFiles(archiveFolder, QStringLiteral("*"));
    const QDir dir(archiveFolder);
    // The main database decides: without it, or with one that fails, nothing is brought back.
    const QString main = findIn(files, kMainName);
    if (main.isEmpty()) {
        plan.problem = QStringLiteral("L'archive ne contient pas la base invent.mdb.");
        return plan;
    }
    if (QString p = common::checkDatabaseFile(dir.filePath(main), common::requiredTablesMain(), common::DamageContext::Copy);
        !p.isEmpty()) {
        plan.problem = p;
        return plan;
    }
    plan.year = currentYearOf(dir.filePath(main));
    if (plan.year == 0) {
        plan.problem = QStringLiteral("L'exercice de la base invent.mdb de l'archive n'est pas initialisé.");
        return plan;
    }

    const auto live = [&](const QString& name) { return os::join(programFolder, QStringLiteral("\\") + name); };
    plan.set.push_back({live(kMainName), dir.filePath(main), false, common::requiredTablesMain()});
    plan.names << main;

    // The yearly file of the archive's year; those of other years are not the year in use.
    QString yearly;
    for (const QString& name : files) {
        const auto m = yearlyPattern().match(name);
        if (!m.hasMatch()) continue;
        if (m.captured(1).toInt() == plan.year)
            yearly = name;
        else
            plan.leftOut << name + QStringLiteral(" : ce n'est pas la base de l'exercice en cours de l'archive (") +
                                QString::number(plan.year) + QStringLiteral(")");
    }
    QString yearlyProblem;
    if (yearly.isEmpty())
        yearlyProblem = common::damageText(common::DamageKind::Absent, dir.filePath(yearlyFileName(plan.year)),
                                           common::DamageContext::Copy);
    else if (QString p = common::checkDatabaseFile(dir.filePath(yearly), common::requiredTablesYearly(),
                                                   common::DamageContext::Copy);
             !p.isEmpty())
        yearlyProblem = p;
    if (yearlyProblem.isEmpty()) {
        plan.set.push_back({live(QStringLiteral("Perm") + QString::number(plan.year) + QStringLiteral(".MDB")),
                            dir.filePath(yearly), false, common::requiredTablesYearly()});
        plan.names << yearly;
    } else {
        plan.leftOut << yearlyProblem;
        // The main database alone goes only with the live yearly file of the year it names.
        const QString liveYearly = os::resolve(live(QStringLiteral("Perm") + QString::number(plan.year) + QStringLiteral(".MDB")));
        if (liveYear != plan.year || !QFileInfo(liveYearly).isFile()) {
            plan.problem = QStringLiteral("La base d'exercice de l'archive ne peut être importée (") + yearlyProblem +
                           QStringLiteral(")\net la base d'exercice en service n'est pas celle de ") +
                           QString::number(plan.year) + QStringLiteral(", l'exercice de l'archive : rien n'est importé.");
            return plan;
        }
    }

    const QString library = findIn(files, kLibraryName);
    if (!library.isEmpty()) {
        if (QString p = common::checkDatabaseFile(dir.filePath(library), common::requiredTablesLibrary(),
                                                  common::DamageContext::Copy);
            !p.isEmpty()) {
            plan.leftOut << p;
        } else {
            plan.set.push_back({live(kLibraryName), dir.filePath(library), false, common::requiredTablesLibrary()});
            plan.names << library;
            plan.library = true;
        }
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

bool importArchive(const QString& chosen)
{
    using namespace globals;
    QString archiveFolder = chosen;
    if (!os::folderExists(archiveFolder)) {
        // An archive stopped between its two renames leaves the day's former archive, whole, as
        // "<day>.QZV.old" until a start settles it: it is said, and offered.
        const QString former = common::archiveFormerFor(cleanFolder(chosen));
        if (!os::folderExists(former) || common::isLink(former)) {
            ui::message(QStringLiteral("Fichier ") + archiveFolder + QStringLiteral(" absent"), ui::Buttons::Ok,
                        ui::Icon::Information, kAttention);
            return false;
        }
        const QString name = QFileInfo(cleanFolder(chosen)).fileName();
        if (ask(QStringLiteral("L'archive du ") + common::archiveNameDate(name) + QStringLiteral(" est absente sous le nom ") + name +
                    QStringLiteral(" : un archivage interrompu l'a laissée, complète, sous le nom ") + name +
                    QStringLiteral(".old.\nImporter cette archive ?"),
                kTarvel) != ui::Answer::Yes)
            return false;
        archiveFolder = former;
    }
    ui::Hourglass wait;
    const ImportPlan plan = planImport(archiveFolder, os::programFolder(), Annee_Exercice);
    const auto refuse = [&](const QString& why) {
        wait.release();
        ui::message(QStringLiteral("Importation refusée\n") + why, ui::Buttons::Ok, ui::Icon::Critical, kAttention);
        return false;
    };
    if (!plan.problem.isEmpty()) return refuse(plan.problem);
    // Sorvane writes its database while it runs: only then is its copy in the way.
    if (plan.library && os::instanceRunning(kLibraryProgram))
        return refuse(QStringLiteral("El Sorvane est ouvert : fermez-le avant d'importer une archive qui contient sa base (Redoreve.mdb)."));
    common::Ferme_Base_Invent();
    common::Ferme_Base_Exercice();
    const common::ReplaceResult r = common::replaceDatabaseFiles(plan.set, nullptr, common::Operation::Import);
    if (!r.ok) {
        wait.release();
        common::showEngineError(r.errorNumber, r.description,
                                {.style = {.lowerCaseN = true, .carriageReturn = true}, .title = kAttention});
        reopenAll();
        return false;
    }
    // The inventory files of the set must open as the program opens them; else the originals
    // come back and the program goes on with them.
    std::vector<common::FileReplacement> inventory(plan.set.begin(), plan.set.end());
    if (plan.library) inventory.pop_back();
    const bool reopened = common::reopenedOrTold(common::reopenOrPutBack(r.set, [&] {
        for (const common::FileReplacement& f : inventory)
            if (!opensWithTables(f.target, f.requiredTables)) return false;
        return true;
    }), kTarvel);
    if (!reopened) {
        wait.release();
        reopenAll();
        return false;
    }
    // The imported ParaPerm decides the fiscal year from now on.
    if (!common::Ouvre_Base_Invent()) return false;
    readFiscalYear();
    // The files are in place whatever happens now; a yearly file that does not open is said
    // with the result, and the permanent inventory's entries refuse until it is repaired.
    const bool yearlyOpen = common::Ouvre_Base_Exercice();
    if (afterImportHook()) afterImportHook()();
    wait.release();
    if (!yearlyOpen)
        ui::message(QStringLiteral("Importation terminée\nFichiers importés :\n") + plan.names.join(QLatin1Char('\n')) +
                        common::keptOriginalsText(r.set) + QStringLiteral("\n\nLa base de l'exercice ") + QString::number(globals::Annee_Exercice) +
                        QStringLiteral(" n'a pas pu être ouverte : réparer la base ou choisir un autre exercice.") +
                        common::setAsideText(r),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTarvel);
    else if (plan.leftOut.isEmpty())
        ui::message(QStringLiteral("Importation terminée avec succés\n") + plan.names.join(QLatin1Char('\n')) +
                        common::keptOriginalsText(r.set) + common::setAsideText(r),
                    ui::Buttons::Ok, ui::Icon::Information, kTarvel);
    else
        ui::message(QStringLiteral("Importation terminée\nFichiers importés :\n") + plan.names.join(QLatin1Char('\n')) +
                        common::keptOriginalsText(r.set) + QStringLiteral("\n\nFichiers laissés de côté :\n") +
                        plan.leftOut.join(QLatin1Char('\n')) + common::setAsideText(r),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTarvel);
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
        if (common::isOwnDatabaseName(file.trimmed())) known << file;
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

RepairOutcome repairFile(const QString& path, const QStringList& requiredTables)
{
    RepairOutcome outcome;
    const QString archives = common::archivesPath(os::programFolder());
    const QString backup = common::lastGoodBackup(archives, QFileInfo(path).fileName(), requiredTables, path);
    outcome.backup = backup;
    common::RepairCopyResult copy;
    {
        ui::Hourglass wait;
        // Both inventory databases are of the template's layout: where a file no longer lists its
        // tables, the repair finds them by theirs.
        copy = common::makeRepairCopy(path, backup, schema::buildTemplate);
    }
    if (!copy.ok) {
        outcome.errorNumber = copy.errorNumber;
        outcome.description = copy.description;
        return outcome;
    }
    const QString keptAs = common::freeOldFileFor(path);
    if (!copy.losses.isEmpty()) {
        outcome.losses = common::lossesText(copy.losses, backup);
        if (!common::confirmRepairWithLosses(path, copy.losses, backup, kTarvel)) {
            common::removeOwnFile(copy.copy, copy.copyIdentity);
            outcome.status = RepairStatus::Declined;
            return outcome;
        }
    }
    // Kept under the name the question gave; the backups that hold more than the copy stay in ARCHIVES.
    const common::RepairSwap swap = common::putRepairedCopyInPlace(path, copy, requiredTables, keptAs);
    outcome.keptBackups = swap.keptBackups;
    outcome.backup = common::nowAt(swap.keptBackups, backup);
    const common::ReplaceResult& r = swap.replaced;
    if (!r.ok) {
        outcome.errorNumber = r.errorNumber;
        outcome.description = r.description;
        return outcome;
    }
    outcome.set = r.set;
    outcome.setAside = common::setAsideText(r);
    if (!common::reopenedOrTold(common::reopenOrPutBack(r.set, [&] { return opensWithTables(path, requiredTables); }), kTarvel)) {
        outcome.status = RepairStatus::PutBack;
        return outcome;
    }
    outcome.status = copy.losses.isEmpty() ? RepairStatus::Repaired : RepairStatus::RepairedWithLosses;
    return outcome;
}

namespace {

// A repair that lost nothing keeps no original, once its file is in use: the original goes by
// its identity. One that could not go is named where it stays.
void dropLosslessOriginal(RepairOutcome& r)
{
    if (r.status == RepairStatus::Repaired) common::dropKeptOriginals(r.set);
}

// The backups a repair kept for the rows they hold beyond it, as a sentence, and the journal it
// set aside on the way (empty when neither).
QString keptBackupsLine(const RepairOutcome& r)
{
    return common::keptBackupsText(r.keptBackups, QStringLiteral("la base réparée")) + r.setAside;
}

// What a repair left of `path`, as a line of its closing message; empty when it changed nothing.
QString outcomeLine(const QString& path, const RepairOutcome& r)
{
    const QString name = QFileInfo(path).fileName();
    switch (r.status) {
    case RepairStatus::Repaired:
        return name + QStringLiteral(" : réparée sans perte.") +
               (r.kept().isEmpty() ? QString()
                                 : QStringLiteral(" L'original est conservé sous le nom ") + QFileInfo(r.kept()).fileName() +
                                       QLatin1Char('.')) +
               keptBackupsLine(r);
    case RepairStatus::RepairedWithLosses:
        return name + QStringLiteral(" : réparée, avec des pertes :\n") + r.losses +
               QStringLiteral("\nLa base d'origine est conservée sous le nom ") + QFileInfo(r.kept()).fileName() +
               QLatin1Char('.') + keptBackupsLine(r);
    case RepairStatus::Declined:
        return name + QStringLiteral(" : laissée telle qu'elle était (la réparation perdait des données).");
    default: return {};
    }
}

}  // namespace

bool repairOneFile(const QString& path, const QStringList& requiredTables)
{
    RepairOutcome r = repairFile(path, requiredTables);
    dropLosslessOriginal(r);
    switch (r.status) {
    case RepairStatus::Failed:
        return common::offerBackupAfterFailedRepair(path, r.errorNumber, r.description, r.backup, requiredTables,
                                                    QStringLiteral("ne rien changer"), kTarvel);
    case RepairStatus::PutBack: return false;  // already told
    case RepairStatus::Repaired:
        ui::message(QStringLiteral("Base de données réparée avec succès\n") + outcomeLine(path, r), ui::Buttons::Ok,
                    ui::Icon::Exclamation, kTarvel);
        return true;
    case RepairStatus::RepairedWithLosses:
    case RepairStatus::Declined:
        ui::message(QStringLiteral("Réparation de la base de données terminée :\n") + outcomeLine(path, r),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTarvel);
        return r.status == RepairStatus::RepairedWithLosses;
    }
    return false;
}

namespace {

// One "Réparer la base": what each pass left, for the closing message, and the way each pass
// ends. A pass the repair could not make is told, and the file's last good backup offered as the
// start-up offers it.
class RepairRun {
public:
    RepairRun(RepairContext context, bool* wentOn) : menu_(context == RepairContext::Menu), wentOn_(wentOn)
    {
        if (wentOn_) *wentOn_ = false;
    }

    // 1 to 8: the main database. False when the run ends here (told).
    bool mainPass(const QString& main)
    {
        common::Ferme_Base_Invent();
        RepairOutcome r = repairFile(main, common::requiredTablesMain());
        if (r.status == RepairStatus::Failed) {
            if (!fallBack(main, common::requiredTablesMain(), r,
                          menu_ ? QStringLiteral("ne rien changer") : QStringLiteral("quitter sans rien changer"))) {
                if (menu_) common::Ouvre_Base_Invent();
                return false;
            }
            fellBack_ = true;
        } else if (r.status == RepairStatus::PutBack) {
            if (menu_) common::Ouvre_Base_Invent();
            return false;
        }
        if (r.status == RepairStatus::Declined) {
            // The file stays as it was, damaged: said first, since reopening it may end the program.
            note(main, r);
            finish();
            if (menu_) common::Ouvre_Base_Invent();
            return false;
        }
        if (!common::Ouvre_Base_Invent()) return false;
        dropLosslessOriginal(r);
        note(main, r);
        return true;
    }

    // 9 to 11: the yearly database. True when repaired.
    bool yearlyPass(const QString& yearly)
    {
        common::Ferme_Base_Exercice();
        RepairOutcome r = repairFile(yearly, common::requiredTablesYearly());
        if (r.status == RepairStatus::Failed) {
            // As at the start-up, the program may go on without its yearly database.
            fellBack_ = true;
            if (!fallBack(yearly, common::requiredTablesYearly(), r,
                          menu_ ? QStringLiteral("ne rien changer") : QStringLiteral("continuer sans la base de l'exercice"))) {
                clean_ = false;
                return leftClosed(yearly);
            }
        } else if (r.status == RepairStatus::PutBack) {
            if (menu_) common::Ouvre_Base_Exercice();
            return false;
        } else if (r.status == RepairStatus::Declined && !opensWithTables(yearly, {})) {
            // Kept as it was, which the engine cannot open (the repair read it past the engine).
            note(yearly, r);
            return leftClosed(yearly);
        }
        if (!common::Ouvre_Base_Exercice()) {
            if (r.status != RepairStatus::Declined && !r.kept().isEmpty() && !common::putBackOriginals(r.set).isEmpty())
                ui::message(QStringLiteral("La base réparée ne s'ouvre pas : ") + QFileInfo(yearly).fileName() +
                                QStringLiteral("\nBase d'origine remise en place : ") + QFileInfo(yearly).fileName(),
                            ui::Buttons::Ok, ui::Icon::Exclamation, kTarvel);
            if (menu_) common::Ouvre_Base_Exercice();
            return false;
        }
        dropLosslessOriginal(r);
        note(yearly, r);
        return finish();
    }

    // The closing message. Where the user took a backup in place of the repair, or went on
    // without the yearly database, the program goes on; what the fallback did was told with it.
    bool finish()
    {
        const QString end = menu_ || fellBack_ ? QString() : QStringLiteral("\nLe programme va se fermer : relancez-le.");
        if (clean_ && !fellBack_)
            ui::message(QStringLiteral("Base de données réparée avec succès") + keptBackups_ + end, ui::Buttons::Ok,
                        ui::Icon::Exclamation, kTarvel);
        else if (!summary_.isEmpty())
            ui::message(QStringLiteral("Réparation de la base de données terminée :\n") + summary_.join(QLatin1Char('\n')) + end,
                        ui::Buttons::Ok, ui::Icon::Exclamation, kTarvel);
        if (wentOn_) *wentOn_ = fellBack_ && !menu_;
        return clean_ && !fellBack_;
    }

    bool menu() const { return menu_; }

private:
    void note(const QString& path, const RepairOutcome& r)
    {
        if (r.status == RepairStatus::RepairedWithLosses || r.status == RepairStatus::Declined) clean_ = false;
        if (const QString line = outcomeLine(path, r); !line.isEmpty()) summary_ << line;
        keptBackups_ += keptBackupsLine(r);
    }

    // True when the file's last good backup took its place.
    bool fallBack(const QString& path, const QStringList& tables, const RepairOutcome& r, const QString& otherChoice)
    {
        return common::offerBackupAfterFailedRepair(path, r.errorNumber, r.description, r.backup, tables, otherChoice, kTarvel);
    }

    // A yearly database left damaged is not opened again (its opening could only fail), and said so.
    bool leftClosed(const QString& yearly)
    {
        summary_ << QFileInfo(yearly).fileName() +
                        QStringLiteral(" : reste endommagée et n'est pas ouverte ; l'inventaire permanent attend "
                                       "qu'elle soit réparée ou remplacée par une sauvegarde.");
        finish();
        return false;
    }

    bool menu_;
    bool* wentOn_;
    QStringList summary_;
    bool clean_ = true;
    bool fellBack_ = false;  // a pass the repair could not make was answered by its backup or left
    QString keptBackups_;    // the backups each pass kept, told even when nothing was lost
};

}  // namespace

bool repairDatabases(RepairContext context, bool* wentOn)
{
    using namespace globals;
    RepairRun run(context, wentOn);
    try {
        const QString main = Chemin_Base.isEmpty() ? os::resolve(programFile(kMainName)) : Chemin_Base;
        const QString yearly = Chemin_Base_Exercice;
        if (!run.mainPass(main)) return false;
        // At start-up no yearly database is known yet: the next start opens it.
        return yearly.isEmpty() ? run.finish() : run.yearlyPass(yearly);
    } catch (const db::Error& e) {
        common::showEngineError(e.number(), e.description(), {.icon = ui::Icon::Exclamation, .title = kTarvel});
    } catch (const std::exception& e) {
        common::showEngineError(0, QString::fromLocal8Bit(e.what()), {.icon = ui::Icon::Exclamation, .title = kTarvel});
    }
    if (run.menu()) reopenAll();
    return false;
}

}  // namespace shell::maint
