/*
 * Reads code tables and chooser lists from the main database, formats the school year and the
 * missing-template notice, and runs handler work under an engine-error guard. Each call opens its
 * own snapshot and drops it on return, so no recordset stays open between events.
 */
#include "inventory/reports/lookups.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

namespace reports {

using globals::Base_Principale;

Names Names::read(const QString& table, const QString& french, const QString& arabic)
{
    Names n;
    db::Recordset rs = Base_Principale.openRecordset("select * from " + table, db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 key = rs.field(QStringLiteral("num")).toLongLong();
        // With duplicate num values the first row read wins.
        if (!n.names_.contains(key))
            n.names_.insert(key, {rs.text(french), arabic.isEmpty() ? QString() : rs.text(arabic)});
    }
    return n;
}

QString nameOf(const QString& table, const QString& field, qint64 key)
{
    // Only the key is bound as a parameter; the table and field names are put into the statement
    // text.
    db::Recordset rs = Base_Principale.openRecordset("select " + field + " from " + table + " where num = ?",
                                                     db::RecordsetType::Snapshot, {key});
    return rs.eof() ? QString() : rs.text(field).trimmed();
}

std::vector<Choice> readChoices(const QString& sql, const QString& french, const QString& arabic,
                                const QVariantList& params)
{
    std::vector<Choice> out;
    globals::Texte_Sql = sql;
    db::Recordset rs = Base_Principale.openRecordset(sql, db::RecordsetType::Snapshot, params);
    const QString& name = globals::Langue_Courante == 1 ? arabic : french;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.field(QStringLiteral("num")).toLongLong(), rs.text(name)});
    return out;
}

QString schoolYear()
{
    const int year = globals::Annee_Scolaire;
    // Annee_Scolaire 2023 gives "2023/2024".
    return QString::number(year) + u'/' + QString::number(year + 1);
}

common::Notice absent(const QString& templateName)
{
    // The name follows a backslash inside quotes: "x.rpt" gives Fichier '\x.rpt' absent.
    return {"Fichier '\\" + templateName + "' absent", QStringLiteral("ATTENTION"), ui::Icon::Critical};
}

bool guarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

}  // namespace reports
