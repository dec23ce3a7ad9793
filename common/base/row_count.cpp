/*
 * Runs a counting query as a snapshot, reads its first field, and closes the recordset before
 * returning.
 */
#include "common/base/row_count.h"

namespace common {

qint64 countOf(const QString& sql, const QVariantList& params, db::Database& base)
{
    db::Recordset rs = base.openRecordset(sql, db::RecordsetType::Snapshot, params);
    const qint64 n = rs.eof() ? 0 : rs.field(0).toLongLong();
    rs.close();
    return n;
}

}  // namespace common
