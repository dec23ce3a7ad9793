#include "inventory/stock/fiscal_year.h"

#include "common/globals.h"
#include "common/invent_db.h"
#include "common/replace_files.h"
#include "common/text_format.h"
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

testing::Step failing = testing::Step::None;

// A failure the caller reports with its own first line.
struct Failure {
    QString description;
};

void check(testing::Step step, const QString& description)
{
    if (failing == step) {
        failing = testing::Step::None;
        throw Failure{description};
    }
}

QString yearPath(int year)
{
    return os::resolve(os::join(os::programFolder(), QStringLiteral("\\Perm") + QString::number(year) + QStringLiteral(".MDB")));
}

QString archivesFolder() { return os::resolve(os::join(os::programFolder(), QStringLiteral("\\ARCHIVES"))); }

// Moves a yearly file into ARCHIVES under a name of its own; the move never overwrites.
QString keepInArchives(const QString& file, int year)
{
    const QString folder = archivesFolder();
    if (!os::makeFolder(folder))
        throw Failure{QStringLiteral("Dossier ARCHIVES inaccessible")};
    const QString kept = QDir(folder).filePath(keptYearName(year));
    if (!os::renameFile(file, kept))
        throw Failure{QStringLiteral("Déplacement impossible de ") + file};
    return kept;
}

void writeParaPerm(int decalage)
{
    globals::Base_Principale.execute(QStringLiteral("update ParaPerm set P_Decalage = ?"), {decalage});
}

void finished(const QString& french)
{
    ui::message(globals::Langue_Courante == 1 ? QString::fromUtf8(" إنـتـهاء  الـمهـمـة ") : french, ui::Buttons::Ok,
                ui::Icon::Information, QStringLiteral("***  EL TARVEL  ***"));
}

void aborted(const QString& first, const QString& description)
{
    ui::message(first + QLatin1Char('\n') + description, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("EL TARVEL"));
}

// The new year's file: the closed year's copy, movements emptied, opening rows written.
void buildNextYear(const QString& source, const QString& fresh, int newYear, const std::vector<Carried>& carried)
{
    if (QFileInfo::exists(fresh))
        os::removeFile(fresh);
    check(testing::Step::Copy, QStringLiteral("Copie impossible de ") + source);
    if (!os::copyFile(source, fresh))
        throw Failure{QStringLiteral("Copie impossible de ") + source};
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
}

}  // namespace

namespace testing {
void failAt(Step step) { failing = step; }
}  // namespace testing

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

QString keptYearName(int year)
{
    return QStringLiteral("Perm") + QString::number(year) +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".MDB");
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
    const int year = Annee_Exercice;
    const int decalage = Decalage_Exercice;
    const QString source = Chemin_Base_Exercice;
    const QString target = yearPath(year + 1);
    const std::vector<common::FileReplacement> set = {{target, QString(), false, common::requiredTablesYearly()}};
    QString kept;
    bool swapped = false, paraPerm = false, failed = false;
    QString description;
    std::optional<ui::Hourglass> hourglass;
    try {
        const std::vector<Carried> carried = carriedStocks();
        hourglass.emplace();
        common::Ferme_Base_Exercice();
        buildNextYear(source, common::newFileFor(target), year + 1, carried);
        if (QFileInfo::exists(target))
            kept = keepInArchives(target, year + 1);
        check(testing::Step::Swap, QStringLiteral("Remplacement impossible de ") + target);
        const common::ReplaceResult r = common::replaceDatabaseFiles(set);
        if (!r.ok)
            throw Failure{r.description};
        swapped = true;
        check(testing::Step::ParaPerm, QStringLiteral("Mise à jour impossible de ParaPerm"));
        writeParaPerm(decalage + 1);
        paraPerm = true;
        Decalage_Exercice = std::int16_t(decalage + 1);
        Annee_Exercice = std::int16_t(year + 1);
        Chemin_Base_Exercice = target;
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
        // Back on the closed year: its globals, ParaPerm, its file open; the partial file goes.
        common::Ferme_Base_Exercice();
        Decalage_Exercice = std::int16_t(decalage);
        Annee_Exercice = std::int16_t(year);
        Chemin_Base_Exercice = source;
        try {
            if (paraPerm)
                writeParaPerm(decalage);
        } catch (const db::Error&) {
        }
        if (QFileInfo::exists(common::newFileFor(target)))
            os::removeFile(common::newFileFor(target));
        if (swapped)
            os::removeFile(target);
        if (!kept.isEmpty() && !QFileInfo::exists(target))
            os::renameFile(kept, target);
        aborted(QStringLiteral("Clôture de l'année avortée"), description);
        common::Ouvre_Base_Exercice();
        return false;
    }
    hourglass.reset();
    finished(QStringLiteral("Clôture terminée"));
    Mode_Dialogue = 1;
    return true;
}

bool cancelLastClosing()
{
    using namespace globals;
    const int year = Annee_Exercice;
    const int decalage = Decalage_Exercice;
    const QString current = Chemin_Base_Exercice;
    const QString previous = yearPath(year - 1);
    QString kept;
    bool paraPerm = false;
    QString description;
    try {
        common::Ferme_Base_Exercice();
        check(testing::Step::Move, QStringLiteral("Déplacement impossible de ") + current);
        kept = keepInArchives(current, year);
        check(testing::Step::ParaPerm, QStringLiteral("Mise à jour impossible de ParaPerm"));
        writeParaPerm(decalage - 1);
        paraPerm = true;
        Decalage_Exercice = std::int16_t(decalage - 1);
        Annee_Exercice = std::int16_t(year - 1);
        Chemin_Base_Exercice = previous;
        check(testing::Step::Reopen, QStringLiteral("Ouverture impossible de ") + previous);
        if (!common::Ouvre_Base_Exercice())
            throw Failure{QStringLiteral("Ouverture impossible de ") + previous};
        finished(QStringLiteral("annulation terminée"));
        return true;
    } catch (const Failure& f) {
        description = f.description;
    } catch (const db::Error& e) {
        description = e.description();
    }
    // Everything back on the year the cancellation started from.
    common::Ferme_Base_Exercice();
    Decalage_Exercice = std::int16_t(decalage);
    Annee_Exercice = std::int16_t(year);
    Chemin_Base_Exercice = current;
    try {
        if (paraPerm)
            writeParaPerm(decalage);
    } catch (const db::Error&) {
    }
    if (!kept.isEmpty() && !QFileInfo::exists(current))
        os::renameFile(kept, current);
    aborted(QStringLiteral("Annulation avortée"), description);
    common::Ouvre_Base_Exercice();
    return false;
}

}  // namespace stock
