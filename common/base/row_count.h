// The number a counting statement ("select count(*) ...") gives, the one way both programs read
// it.
#pragma once

#include "common/state/globals.h"
#include "platform/db/db.h"

#include <QString>
#include <QVariantList>

namespace common {

// The first column of the statement's first row, with bound values, on `base` (the program's
// main database unless said); 0 when it yields no row. Engine errors reach the caller.
qint64 countOf(const QString& sql, const QVariantList& params = {}, db::Database& base = globals::Base_Principale);

}  // namespace common
