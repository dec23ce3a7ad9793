/*
 * Shared steps for the list windows: modifying, writing and deleting on a ListState's keyed list,
 * plus the helpers that build their notices and deletion guards.
 */
#include "inventory/lists/list_common.h"

#include "common/texts/messages.h"
#include "platform/ui/message.h"

namespace lists {

bool ListState::startModify()
{
    if (list_.isEmpty()) return false;
    // Reselecting the current row refreshes the boxes and references before new mode is cleared.
    select(currentRow());
    list_.setNewMode(false);
    return true;
}

void ListState::write(const QVariantList& values, const QStringList& cells)
{
    // A negative write result becomes a db::Error, which panelOk reports while keeping the entry
    // panel open.
    if (list_.write(values, cells) < 0)
        throw db::Error(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
}

ListState::Delete ListState::removeChosen(const std::function<void()>& emptied)
{
    const Delete result = list_.remove();
    if (result != Delete::Deleted) return result;
    if (list_.isEmpty())
        emptied();
    else
        select(0);
    return result;
}

int firstLetter(const QString& boxText, int code)
{
    // A code from 97 to 132 is shifted down by 32 only while the box is blank, so 100 gives 68;
    // other keys pass unchanged.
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
