#include "library/books/name_lists.h"

#include "common/state/globals.h"
#include "library/base/lib_globals.h"
#include "platform/db/db.h"

namespace lib {

void RefNames::add(qint64 num, const QString& name)
{
    if (!first_.contains(num))
        first_.insert(num, int(entries_.size()));
    entries_.push_back({num, name});
}

QString RefNames::nameOf(qint64 num) const
{
    const int i = indexOf(num);
    return i < 0 ? QString() : entries_[size_t(i)].name;
}

QStringList RefNames::names() const
{
    QStringList out;
    out.reserve(size());
    for (const NameEntry& e : entries_)
        out << e.name;
    return out;
}

namespace {

// The rows of one list table in the order of the French names; the name read from `nameField`.
// The statement is opened afresh, so names edited in the list editor since the start show.
void readInto(RefNames& list, const QString& table, const QString& nameField)
{
    db::Recordset rs = globals::Base_Principale.openRecordset(
        QStringLiteral("select * from %1 order by %1").arg(table), db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        list.add(rs.field(QStringLiteral("Num")).toLongLong(), rs.text(nameField).trimmed());
    rs.close();
}

}  // namespace

RefNames readAuthors()
{
    RefNames list;
    readInto(list, QStringLiteral("Auteurs"), QStringLiteral("Auteurs"));
    return list;
}

RefNames readThemes()
{
    RefNames list;
    readInto(list, QStringLiteral("Themes"), QStringLiteral("Themes"));
    return list;
}

RefNames readTitleList(std::int16_t genre, bool arabic)
{
    RefNames list;
    list.add(kNone, QString());
    const QString table = tableListe(genre);
    if (table.isEmpty())
        return list;
    readInto(list, table, arabic ? QStringLiteral("A_") + table : table);
    return list;
}

}  // namespace lib
