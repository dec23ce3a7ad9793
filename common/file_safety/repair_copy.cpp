#include "common/file_safety/repair_copy.h"

#include "common/file_safety/backup_copy.h"
#include "common/file_safety/copies.h"
#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"
#include "common/file_safety/replace_files.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "platform/ui/progress.h"

#include <QFileInfo>

#include <algorithm>

namespace common {

namespace {

constexpr int kPathFileAccess = 75;

QString rows(int n) { return QString::number(n) + (n > 1 ? QStringLiteral(" lignes") : QStringLiteral(" ligne")); }

}  // namespace

QString compactionLocale() { return QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"); }

QMap<QString, int> countRows(const QString& path, bool* opened) {
    QMap<QString, int> counts;
    if (opened) *opened = false;
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path, true);
        for (const db::TableDef& def : d.tableDefs()) {
            try {
                // A table recordset reads every row: a damaged page of the table fails here.
                db::Recordset rs = d.openRecordset(def.name, db::RecordsetType::Table);
                counts.insert(def.name, rs.recordCount());
                rs.close();
            } catch (const db::Error&) {
                counts.insert(def.name, -1);
            }
        }
        d.close();
        ws.close();
        if (opened) *opened = true;
    } catch (const db::Error&) {
    }
    return counts;
}

RepairCopyResult makeRepairCopy(const QString& path, const QString& backup, const db::MakeModel& model) {
    RepairCopyResult result;
    const auto fail = [&](int number, const QString& description) {
        result.ok = false;
        result.errorNumber = number;
        result.description = description;
        return result;
    };
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(db::err::FileNotFound, QStringLiteral("Fichier introuvable : ") + path);
    // Everything the repair writes on its way stays in a work folder of its own, recorded while it
    // is used: a stop leaves nothing there that the next start does not take away.
    WorkFolder work(QFileInfo(path).absolutePath());
    if (!work.valid())
        return fail(kPathFileAccess, QStringLiteral("La réparation ne peut écrire dans le dossier de ") + QFileInfo(path).fileName() +
                                         QStringLiteral(" : le programme n'a pas le droit d'y écrire, ou le disque est plein."));

    // One window for the whole repair, its bar in four quarters: the rows counted before, the
    // engine's check, the compaction, the rows counted after (the counts move it only when done).
    ui::Progress shown(QStringLiteral("Réparation de ") + QFileInfo(path).fileName());
    const auto told = shown.callback();
    const auto quarter = [&told](qint64 index) {
        return [&told, index](qint64 done, qint64 total) { told(index * total + done, 4 * total); };
    };

    bool readBefore = false;
    const QMap<QString, int> before = countRows(path, &readBefore);
    told(1, 4);

    const QString workCopy = work.file(QFileInfo(path).fileName());
    const QString compacted = repairCopyFor(workCopy);
    if (CopyFailure copied; !copyWithReason(path, workCopy, copied)) return fail(copied.number, copied.description);
    try {
        db::repairDatabase(workCopy, quarter(1), model);
        db::compactDatabase(workCopy, compacted, compactionLocale(), kCompactionOption, quarter(2));
    } catch (const db::Error& e) {
        // The user knows the database, not its work copy.
        return fail(e.number(), QString(e.description()).replace(workCopy, path));
    }
    // A repaired copy of an earlier attempt stays, under its own name: this one takes a free one.
    const QString copy = freeRepairCopyFor(path);
    if (!os::renameFile(compacted, copy))
        return fail(kPathFileAccess, QStringLiteral("Écriture impossible de ") + QFileInfo(copy).fileName());
    result.copyIdentity = fileIdentity(copy);

    const QMap<QString, int> after = countRows(copy);
    result.rowsAfter = after;
    QMap<QString, int> inBackup;
    bool backupCounted = false;
    const auto backupRows = [&](const QString& table) {
        if (backup.isEmpty()) return -1;
        if (!backupCounted) {
            inBackup = countRows(backup);
            backupCounted = true;
        }
        for (auto b = inBackup.cbegin(); b != inBackup.cend(); ++b)
            if (b.key().compare(table, Qt::CaseInsensitive) == 0) return b.value();
        return -1;
    };
    if (!readBefore) {
        // Nothing could be counted before; what the last good backup holds beyond what was read
        // back is shown, table by table, so that the user weighs the two.
        result.losses << TableLoss{};
        for (auto a = after.cbegin(); a != after.cend(); ++a)
            if (const int kept = backupRows(a.key()); kept > a.value()) result.losses << TableLoss{a.key(), -1, a.value(), kept};
    } else {
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            int found = -1;
            for (auto a = after.cbegin(); a != after.cend(); ++a)
                if (a.key().compare(it.key(), Qt::CaseInsensitive) == 0) found = a.value();
            if (it.value() >= 0 && found >= it.value()) continue;
            result.losses << TableLoss{it.key(), it.value(), found, it.value() < 0 ? backupRows(it.key()) : -1};
        }
    }
    result.ok = true;
    result.copy = copy;
    return result;
}

RepairSwap putRepairedCopyInPlace(const QString& path, const RepairCopyResult& copy, const QStringList& requiredTables,
                                  const QString& keptAs) {
    RepairSwap swap;
    {
        // One hold of the lock for both: no other work renames ARCHIVES' backups in between.
        FolderWork work(QFileInfo(path).absolutePath());
        if (work.busy()) {
            swap.replaced = ReplaceResult{false, kPathFileAccess, workUnderWayText()};
        } else {
            // A copy short of a required table is refused below: it takes no backup's place.
            const bool whole = std::all_of(requiredTables.begin(), requiredTables.end(), [&](const QString& t) {
                const QStringList tables = copy.rowsAfter.keys();
                return tables.contains(t, Qt::CaseInsensitive);
            });
            if (whole)
                swap.keptBackups = keepFullerBackups(archivesFolder(), QFileInfo(path).fileName(), tableRowsOf(copy.rowsAfter));
            swap.replaced = replaceDatabaseFiles({{path, copy.copy, true, requiredTables, keptAs}}, nullptr, Operation::Repair);
        }
    }
    if (!swap.replaced.ok && QFileInfo::exists(copy.copy)) removeOwnFile(copy.copy, copy.copyIdentity);
    return swap;
}

QString lossesText(const QList<TableLoss>& losses, const QString& backup) {
    QStringList lines;
    for (const TableLoss& l : losses) {
        if (l.table.isEmpty()) {
            lines << QStringLiteral("la base n'a pas pu être lue avant la réparation : ce qui a été perdu ne peut être compté");
            continue;
        }
        QString line = l.table + QStringLiteral(" : ");
        const QString after = l.after < 0 ? QStringLiteral("absente après la réparation") : rows(l.after) + QStringLiteral(" après");
        if (l.before < 0) {
            line += QStringLiteral("illisible avant la réparation, ") + after;
            if (l.inBackup >= 0)
                line += QStringLiteral(" (") + rows(l.inBackup) + QStringLiteral(" dans la sauvegarde ") +
                        backupLabel(backup) + QLatin1Char(')');
        } else {
            const int lost = l.before - std::max(l.after, 0);
            line += rows(l.before) + QStringLiteral(" avant, ") + after + QStringLiteral(" (") + QString::number(lost) +
                    (lost > 1 ? QStringLiteral(" perdues)") : QStringLiteral(" perdue)"));
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace common
