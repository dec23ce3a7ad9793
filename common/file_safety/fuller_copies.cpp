/*
 * Counts each table's rows and compares those counts between copies, so a backup holding rows the
 * replacing file lacks can be found and kept. rowsByTable counts a file's tables with the engine;
 * tableRowsOf converts counts already gathered. Both lower-case names and drop tables whose name
 * starts with "tempon". tablesWithMoreRows and mostRows compare or merge such maps; nowAt and
 * keptBackupsText then follow and describe the backups moved aside.
 */
#include "common/file_safety/fuller_copies.h"

#include "common/file_safety/work_names.h"
#include "platform/db/db.h"

#include <QFileInfo>

namespace common {

namespace {

// Filled and emptied by every print: their rows were never the user's data.
bool isWorkTable(const QString& table) { return table.startsWith(QLatin1String("tempon"), Qt::CaseInsensitive); }

}  // namespace

TableRows rowsByTable(const QString& path)
{
    TableRows rows;
    try {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path, true);
        for (const db::TableDef& def : d.tableDefs()) {
            if (isWorkTable(def.name)) continue;
            // Stays -1 when the count query throws: the table is recorded as present but
            // uncountable.
            qint64 n = -1;
            try {
                db::Recordset rs = d.openRecordset(QStringLiteral("select count(*) from [") + def.name + QLatin1Char(']'),
                                                   db::RecordsetType::Snapshot);
                n = rs.field(0).toLongLong();
                rs.close();
            } catch (const db::Error&) {
            }
            // Lower-case keys let these maps be compared with tableRowsOf's maps whatever case the
            // file spells a name in.
            rows.insert(def.name.toLower(), n);
        }
        d.close();
        ws.close();
    } catch (const db::Error&) {
    }
    return rows;
}

TableRows tableRowsOf(const QMap<QString, int>& counts)
{
    TableRows rows;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (!isWorkTable(it.key())) rows.insert(it.key().toLower(), it.value());
    return rows;
}

QStringList tablesWithMoreRows(const TableRows& copy, const TableRows& than)
{
    QStringList more;
    for (auto it = copy.cbegin(); it != copy.cend(); ++it) {
        // Tables with zero rows, or uncountable (-1), in `copy` prove nothing.
        if (isWorkTable(it.key()) || it.value() <= 0) continue;
        // A table absent from `than` counts 0: copy {pret: 5} against {} lists "pret"; an
        // uncountable -1 in `than` skips it.
        const qint64 other = than.value(it.key(), 0);
        if (other >= 0 && it.value() > other) more << it.key();
    }
    return more;
}

TableRows mostRows(const TableRows& a, const TableRows& b)
{
    TableRows most = a;
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!most.contains(it.key()) || most.value(it.key()) < it.value()) most.insert(it.key(), it.value());
    return most;
}

QString nowAt(const QList<KeptBackup>& kept, const QString& path)
{
    // The first entry recorded for `path` wins.
    for (const KeptBackup& k : kept)
        if (k.from == path) return k.kept;
    return path;
}

QString keptBackupsText(const QList<KeptBackup>& kept, const QString& than)
{
    if (kept.isEmpty()) return {};
    const auto keptName = [](const KeptBackup& k) { return shownInArchives(QFileInfo(k.kept).fileName()); };
    // One kept backup gets a single sentence; several get a heading line followed by one "old
    // label : new name" line each.
    if (kept.size() == 1)
        return QStringLiteral("\nLa sauvegarde ") + kept.front().was + QStringLiteral(" a plus de lignes que ") + than +
               QStringLiteral(" : elle est conservée sous le nom ") + keptName(kept.front()) +
               QStringLiteral(", que les fermetures du programme ne remplacent pas.");
    QString text = QStringLiteral("\nCes sauvegardes ont plus de lignes que ") + than +
                   QStringLiteral(" : elles sont conservées sous ces noms, que les fermetures du programme ne remplacent pas :");
    for (const KeptBackup& k : kept) text += QLatin1Char('\n') + k.was + QStringLiteral(" : ") + keptName(k);
    return text;
}

}  // namespace common
