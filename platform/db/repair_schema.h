// The schema a repair rebuilds a damaged file from, with the trees that hold each table's rows:
// as the engine reads it or, where the engine cannot (its first page damaged, a page count in its
// header too small, its header lost), as the file's own pages still give it, and for the tables
// those lack, as a model database of the same kind defines them, each found among the pages by
// the rows only it can hold. Internal to platform/db.
#pragma once

#include "platform/db/db.h"
#include "platform/db/file_pages.h"

#include <QString>

#include <vector>

namespace db::detail {

struct SchemaEntry {
    QString type, name, table, sql;
    std::vector<quint32> roots;  // a table's tree; several when found among the pages in parts
};

// The schema of the damaged file at `path`, whose pages `pages` is then open on. `model` (may be
// empty) writes an empty database of the file's kind. Raises Locked when another connection holds
// the file, and NotADatabase or Damaged when no table of it can be found.
std::vector<SchemaEntry> schemaToRepair(const QString& path, FilePages& pages, const MakeModel& model);

}  // namespace db::detail
