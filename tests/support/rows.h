// Rows as the tests write, count and compare them: written and counted straight through the
// database layer, with every value bound; shown as one "cell|cell|..." text a row.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace testsupport {

// Inserts a row and returns its key (the table's highest `num`).
inline qint64 insertRow(db::Database& d, const QString& table, const QString& columns, const QVariantList& values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    d.execute("insert into " + table + " (" + columns + ") values (" + marks.join(',') + ")", values);
    db::Recordset rs = d.openRecordset("select max(num) as k from " + table);
    return rs.field(0).toLongLong();
}

// The rows of `select count(*) from <fromWhere>`, with the condition's values bound.
inline int countRows(db::Database& d, const QString& fromWhere, const QVariantList& params = {})
{
    db::Recordset rs =
        d.openRecordset("select count(*) as n from " + fromWhere, db::RecordsetType::Snapshot, params);
    return rs.field(0).toInt();
}

// Every row of a table, each as its cells joined by "|", in the order of its rows: what a write
// to the table would change.
inline QStringList tableRows(db::Database& d, const QString& table)
{
    QStringList out;
    for (db::Recordset rs = d.openRecordset("select * from " + table + " order by rowid"); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << rs.field(i).toString();
        out << cells.join('|');
    }
    return out;
}

// Each row's cells joined by "|".
inline QStringList joined(const std::vector<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r.join('|');
    return out;
}

}  // namespace testsupport
