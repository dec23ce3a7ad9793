#include "inventory/lists/list_common.h"

#include "common/messages.h"
#include "platform/ui/message.h"

namespace lists {

int firstLetter(const QString& boxText, int code)
{
    if (boxText.trimmed().isEmpty() && code >= 97 && code <= 132) return code - 32;
    return code;
}

keyed::Deletion guardedDeletion(const QString& guardSql, const keyed::Notice& refusal)
{
    return {
        .guardSql = guardSql,
        .guardRefusal = refusal,
        .question = {.french = QStringLiteral("Confirmer supression de ligne N° "),
                     .title = QStringLiteral("Confirmation")},
    };
}

keyed::Notice plainRefusal(const QString& text) { return {.french = text}; }

keyed::Notice alreadyListed(const QString& text)
{
    return {.french = text, .icon = ui::Icon::Exclamation, .title = QStringLiteral("ATTENTION")};
}

void incomplete()
{
    ui::message(QStringLiteral("Saisie incomplète"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
}

}  // namespace lists
