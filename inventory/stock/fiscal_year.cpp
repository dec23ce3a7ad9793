#include "inventory/stock/fiscal_year.h"

#include "common/base/backup_offers.h"
#include "common/base/replace_words.h"
#include "common/file_safety/backup_copy.h"
#include "common/state/globals.h"
#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/base/invent_db.h"
#include "common/file_safety/replace_files.h"
#include "common/texts/text_format.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace stock {

namespace {

const QString kTitle = QStringLiteral("EL TARVEL");

testing::Step failing = testing::Step::None;
std::function<void(testing::Step)> atStep;
QDateTime fixedNow;

std::function<bool(const QString&)>& yearFileRepair()
{
    static std::function<bool(const QString&)> repair;
    return repair;
}

// A failure the caller reports with its own first line.
struct Failure {
    QString description;
};

void check(testing::Step step, const QString& description)
{
    if (atStep)
        atStep(step);
    if (failing == step) {
        failing = testing::Step::None;
        throw Failure{description};
    }
}

QString yearPath(int year)
{
    return os::resolve(os::join(os::programFolder(), QStringLiteral("\\Perm") + QString::number(year) + QStringLiteral(".MDB")));
}

QString archivesFolder() { return common::archivesPath(os::programFolder()); }

// The free name in ARCHIVES under which a yearly file leaving the program folder is kept.
QString keptPlace(const QString& file)
{
    const QString folder = archivesFolder();
    if (!os::makeFolder(folder))
        throw Failure{QStringLiteral("Dossier ARCHIVES inaccessible")};
    return common::keptPath(folder, QFileInfo(file).fileName(),
                            fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime());
}

void writeParaPerm(int decalage)
{
    globals::Base_Principale.execute(QStringLiteral("update ParaPerm set P_Decalage = ?"), {decalage});
}

// A write the engine could not make for want of room names the disk and the file, as a copy that
// fails for it does; any other error passes as it is.
[[noreturn]] void rethrowNamingTheDisk(const db::Error& e, const QString& file)
{
    if (e.number() != db::err::DiskFull)
        throw e;
    const QFileInfo info(file);
    throw db::Error(db::err::DiskFull, QStringLiteral("Espace disque insuffisant : le disque de ") +
                                           QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral(" est plein, ") +
                                           info.fileName() +
                                           QStringLiteral(" n'a pas pu y être écrit.\nLibérez de la place sur ce disque, "
                                                          "puis recommencez."));
}

// The step of ParaPerm that goes with the swap of a closing or a cancellation.
common::YearStep yearStep(int before, int after)
{
    return {globals::Chemin_Base, before, after, [after] {
                try {
                    check(testing::Step::ParaPerm, QStringLiteral("Mise à jour impossible de ParaPerm"));
                } catch (const Failure& f) {
                    throw db::Error(db::err::ReadOnly, f.description);
                }
                try {
                    writeParaPerm(after);
                } catch (const db::Error& e) {
                    rethrowNamingTheDisk(e, globals::Chemin_Base);
                }
            },
            [before] { writeParaPerm(before); }};
}

// The swap of a closing or a cancellation with its step of ParaPerm, then the globals on the new
// year. False when it stopped as the machine would stop there (testing): the next start sees to
// it and nothing more runs.
bool swapYear(std::vector<common::FileReplacement>& set, int decalage, int newDecalage, int newYear,
              const QString& path, QString& setAside)
{
    const common::YearStep step = yearStep(decalage, newDecalage);
    const common::ReplaceResult r = common::replaceDatabaseFiles(set, &step);
    set = r.set;  // as replaced: where each original is kept
    setAside = common::setAsideText(r);
    if (r.interrupted)
        return false;
    if (!r.ok)
        throw Failure{r.description};
    globals::Decalage_Exercice = std::int16_t(newDecalage);
    globals::Annee_Exercice = std::int16_t(newYear);
    globals::Chemin_Base_Exercice = path;
    return true;
}

// The closing or the cancellation holds the folder's work lock from its first read to its end;
// none starts while another work of the folder is under way, nor on a year that another El_tarvel
// closed, cancelled or imported since this one read it. The reason it does not start, else empty.
QString refusalToStart(const common::FolderWork& work)
{
    if (work.busy())
        return common::workUnderWayText();
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select P_Decalage from ParaPerm"),
                                                                  db::RecordsetType::Snapshot);
        if (!rs.eof() && rs.field(0).toInt() != globals::Decalage_Exercice)
            return QStringLiteral("L'exercice en place a été changé par un autre programme depuis le démarrage : "
                                  "relancez El Tarvel.");
    } catch (const db::Error&) {
        // Unread here, ParaPerm is written under the replacement, which fails as a whole.
    }
    return {};
}

// `setAside`: the journal set aside on the way (common::setAsideText()), told after.
void finished(const QString& french, const QString& setAside)
{
    ui::message((globals::Langue_Courante == 1 ? QString::fromUtf8(" إنـتـهاء  الـمهـمـة ") : french) + setAside, ui::Buttons::Ok,
                ui::Icon::Information, QStringLiteral("***  EL TARVEL  ***"));
}

void aborted(const QString& first, const QString& description)
{
    ui::message(first + QLatin1Char('\n') + description, ui::Buttons::Ok, ui::Icon::Critical, kTitle);
}

// The new year's file, once the replacement copied the closed year to it: movements emptied,
// opening rows written. Run inside the replacement, so that a stop here is found and told at
// the next start; its failures come back as the replacement's.
void prepareNextYear(const QString& source, const QString& fresh, int newYear, const std::vector<Carried>& carried)
{
    try {
        check(testing::Step::Copy, QStringLiteral("Copie impossible de ") + source);
        db::Database next = globals::Espace_Travail.openDatabase(fresh);
        {
            db::Transaction t(globals::Espace_Travail);
            next.execute(QStringLiteral("delete from permanent"));
            const QVariant date = db::dateParam(QStringLiteral("01/01/") + QString::number(newYear));
            for (const Carried& c : carried) {
                check(testing::Step::RowWrite, QStringLiteral("Écriture impossible d'une ligne d'ouverture"));
                const double q = double(c.quantity) / 1000.0;
                next.execute(QStringLiteral("insert into Permanent ([date], designation, Qte, E_S, fournisseur, Prix) "
                                            "values (?, ?, ?, ?, ?, ?)"),
                             {date, c.product, q, c.quantity > 0, -1, 0.0});
            }
            t.commit();
        }
        next.close();
        check(testing::Step::Swap, QStringLiteral("Remplacement impossible de ") + fresh.chopped(4));
    } catch (const Failure& f) {
        throw db::Error(db::err::ReadOnly, f.description);
    } catch (const db::Error& e) {
        rethrowNamingTheDisk(e, fresh.chopped(4));
    }
}

}  // namespace

namespace testing {
void failAt(Step step) { failing = step; }
void setAtStep(std::function<void(Step)> hook) { atStep = std::move(hook); }
void setNow(const QDateTime& now) { fixedNow = now; }
}  // namespace testing

void setYearFileRepair(std::function<bool(const QString& path)> repair) { yearFileRepair() = std::move(repair); }

std::vector<Carried> carriedStocks()
{
    QHash<qint64, double> sums;
    {
        db::Recordset rs = globals::Base_Exercice.openRecordset(
            QStringLiteral("select designation, sum(qte) AS C1 from permanent group by designation"),
            db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            if (!rs.field("C1").isNull())
                sums.insert(rs.field("designation").toLongLong(), rs.field("C1").toDouble());
    }
    std::vector<Carried> out;
    db::Recordset rs = globals::Base_Exercice.openRecordset(QStringLiteral("select num from desi_per order by num"),
                                                            db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 key = rs.field("num").toLongLong();
        if (!sums.contains(key))
            continue;
        const qint64 q = textfmt::thousandths(sums.value(key));
        if (q != 0)
            out.push_back({key, q});
    }
    return out;
}

bool yearFileSound(const QString& path, const QString& refusal, common::CheckDepth depth)
{
    using namespace globals;
    const QString file = os::resolve(path);
    const QString name = QFileInfo(file).fileName();
    const QStringList tables = common::requiredTablesYearly();
    const bool missing = !QFileInfo::exists(file);
    QString problem;
    {
        ui::Hourglass wait;
        problem = common::checkDatabaseFile(file, tables, common::DamageContext::Database, depth);
    }
    if (problem.isEmpty())
        return true;
    const QString backup = common::lastGoodBackup(archivesFolder(), name, tables, file);
    // A file that is no database at all gives the repair nothing to read.
    const bool repairable = !missing && yearFileRepair() && !QFileInfo(file).isDir() && db::isDatabaseFile(file);
    const common::LostTablesChoice choice = common::offerBackupOrRepair(
        refusal + QLatin1Char('\n') + problem + QStringLiteral("\nL'exercice ") + QString::number(Annee_Exercice) +
            QStringLiteral(" reste en place."),
        backup, repairable, QStringLiteral("ne rien changer"), kTitle);
    if (choice == common::LostTablesChoice::Other)
        return false;
    // The year in place's own file is closed while it is replaced, then opened again.
    const bool inPlace = os::resolve(Chemin_Base_Exercice) == file;
    if (inPlace)
        common::Ferme_Base_Exercice();
    if (choice == common::LostTablesChoice::Backup)
        common::restoreBackup(file, backup, tables, kTitle);
    else
        yearFileRepair()(file);
    if (inPlace && QFileInfo::exists(file))
        common::Ouvre_Base_Exercice();
    return false;
}

std::optional<QString> closedYearRefusal()
{
    if (globals::Base_Exercice.isOpen())
        return std::nullopt;
    const QString file = globals::Chemin_Base_Exercice.isEmpty()
                             ? QStringLiteral("Perm") + QString::number(globals::Annee_Exercice) + QStringLiteral(".MDB")
                             : QFileInfo(globals::Chemin_Base_Exercice).fileName();
    return QStringLiteral("La base de l'exercice ") + QString::number(globals::Annee_Exercice) + QStringLiteral(" (") +
           file + QStringLiteral(") n'a pas pu être ouverte.\nRéparer la base ou choisir un autre exercice.");
}

bool closeFiscalYear()
{
    using namespace globals;
    Mode_Dialogue = 0;
    const common::FolderWork work(os::programFolder());
    if (const QString refusal = refusalToStart(work); !refusal.isEmpty()) {
        aborted(QStringLiteral("Clôture de l'année avortée"), refusal);
        return false;
    }
    const int year = Annee_Exercice;
    const int decalage = Decalage_Exercice;
    const QString source = Chemin_Base_Exercice;
    const QString target = yearPath(year + 1);
    // A damaged year is named as it is, before its copy would be refused under the next year's name.
    // The closing reads it whole and the file it builds gets the full check before the swap, so
    // SQLite's quick check is enough here: the full one took more time than the rest of the closing.
    if (!yearFileSound(source, QStringLiteral("Clôture de l'année avortée"), common::CheckDepth::Quick))
        return false;
    std::vector<common::FileReplacement> set;
    bool hadTarget = false, swapped = false, failed = false;
    QString description, keptCopy, setAside;
    common::FileIdentity keptIdentity;
    std::optional<ui::Hourglass> hourglass;
    try {
        const std::vector<Carried> carried = carriedStocks();
        hourglass.emplace();
        common::Ferme_Base_Exercice();
        // The year as the check above found it, sound, is kept in ARCHIVES: should its file be
        // damaged after the closing, this is its newest copy, newer than the shut-down's.
        check(testing::Step::Keep, QStringLiteral("Copie impossible de ") + source);
        keptCopy = keptPlace(source);
        if (common::CopyFailure copied; !common::copyWithReason(source, keptCopy, copied)) {
            keptCopy.clear();
            throw Failure{copied.description};
        }
        keptIdentity = common::fileIdentity(keptCopy);
        // A file of the next year left on disk is kept in ARCHIVES, never overwritten.
        hadTarget = QFileInfo::exists(target);
        set = {{target, source, false, common::requiredTablesYearly(), hadTarget ? keptPlace(target) : QString(), false,
                [&](const QString& fresh) { prepareNextYear(source, fresh, year + 1, carried); }}};
        if (!swapYear(set, decalage, decalage + 1, year + 1, target, setAside))
            return false;
        swapped = true;
        check(testing::Step::Reopen, QStringLiteral("Ouverture impossible de ") + target);
        if (!common::Ouvre_Base_Exercice())
            throw Failure{QStringLiteral("Ouverture impossible de ") + target};
    } catch (const Failure& f) {
        failed = true;
        description = f.description;
    } catch (const db::Error& e) {
        failed = true;
        description = e.description();
    }
    if (failed) {
        hourglass.reset();
        // Back on the closed year: its globals, ParaPerm, its file open; the new file goes. The
        // step back comes first, so that no moment leaves ParaPerm on a year without its file.
        common::Ferme_Base_Exercice();
        Decalage_Exercice = std::int16_t(decalage);
        Annee_Exercice = std::int16_t(year);
        Chemin_Base_Exercice = source;
        if (swapped) {
            try {
                writeParaPerm(decalage);
            } catch (const db::Error&) {
            }
            // The next year's file goes, or the one it replaced comes back, each by its identity.
            common::putBackOriginals(set);
        }
        if (!keptCopy.isEmpty())
            common::removeOwnFile(keptCopy, keptIdentity);
        aborted(QStringLiteral("Clôture de l'année avortée"), description);
        common::Ouvre_Base_Exercice();
        return false;
    }
    hourglass.reset();
    finished(QStringLiteral("Clôture terminée"), setAside);
    Mode_Dialogue = 1;
    return true;
}

bool cancelLastClosing()
{
    using namespace globals;
    const common::FolderWork work(os::programFolder());
    if (const QString refusal = refusalToStart(work); !refusal.isEmpty()) {
        aborted(QStringLiteral("Annulation avortée"), refusal);
        return false;
    }
    const int year = Annee_Exercice;
    const int decalage = Decalage_Exercice;
    const QString current = Chemin_Base_Exercice;
    const QString previous = yearPath(year - 1);
    // The previous year is put in place only when its file can serve; the last year stays otherwise.
    if (!yearFileSound(previous, QStringLiteral("Annulation avortée")))
        return false;
    std::vector<common::FileReplacement> set;
    bool swapped = false;
    QString description, setAside;
    try {
        common::Ferme_Base_Exercice();
        check(testing::Step::Move, QStringLiteral("Déplacement impossible de ") + current);
        // The last year's file is kept in ARCHIVES, not deleted.
        set = {{current, QString(), false, {}, keptPlace(current), true}};
        if (!swapYear(set, decalage, decalage - 1, year - 1, previous, setAside))
            return false;
        swapped = true;
        check(testing::Step::Reopen, QStringLiteral("Ouverture impossible de ") + previous);
        if (!common::Ouvre_Base_Exercice())
            throw Failure{QStringLiteral("Ouverture impossible de ") + previous};
        finished(QStringLiteral("annulation terminée"), setAside);
        return true;
    } catch (const Failure& f) {
        description = f.description;
    } catch (const db::Error& e) {
        description = e.description();
    }
    // Everything back on the year the cancellation started from: its file first, then ParaPerm,
    // so that no moment leaves ParaPerm on a year without its file.
    common::Ferme_Base_Exercice();
    Decalage_Exercice = std::int16_t(decalage);
    Annee_Exercice = std::int16_t(year);
    Chemin_Base_Exercice = current;
    if (swapped) {
        common::putBackOriginals(set);
        try {
            writeParaPerm(decalage);
        } catch (const db::Error&) {
        }
    }
    aborted(QStringLiteral("Annulation avortée"), description);
    common::Ouvre_Base_Exercice();
    return false;
}

}  // namespace stock
