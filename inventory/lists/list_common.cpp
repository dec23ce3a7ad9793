#include "inventory/lists/list_common.h"

#include "common/globals.h"
#include "common/hooks.h"
#include "platform/ui/message.h"

namespace lists {

db::Database& database(Base base)
{
    return base == Base::Principale ? globals::Base_Principale : globals::Base_Exercice;
}

int firstLetter(const QString& boxText, int code)
{
    if (boxText.trimmed().isEmpty() && code >= 97 && code <= 132) return code - 32;
    return code;
}

bool confirmDelete(int row)
{
    const QString text = QStringLiteral("Confirmer supression de ligne N° ") + u' ' + QString::number(row + 1);
    return ui::message(text, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation")) ==
           ui::Answer::Yes;
}

bool refused(const Guard& guard, qint64 key)
{
    db::Recordset rs = database(guard.base).openRecordset(guard.sql, db::RecordsetType::Snapshot, {key});
    const bool used = !rs.eof() && rs.field(0).toLongLong() > 0;
    rs.close();
    if (used) ui::message(guard.text, ui::Buttons::Ok, guard.icon, guard.title);
    return used;
}

int boxLength(db::Database& base, const QString& table, const QString& field, int designed)
{
    try {
        for (const db::FieldDef& f : base.tableDef(table).fields)
            if (f.name.compare(field, Qt::CaseInsensitive) == 0 && f.type == db::FieldType::Text && f.size > 0)
                return std::min(designed, f.size);
    } catch (const db::Error&) {
    }
    return designed;
}

void reportError(const db::Error& e)
{
    ui::message(db::errorText(e.number(), e.description()), ui::Buttons::Ok, ui::Icon::Critical);
}

QString cellText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

}  // namespace lists
