// What the inventory's three list designs share beside the keyed list itself: the first-letter
// rule of the French boxes, the deletion rules (a guard, then the question), the duplicate
// notice, and the engine-error report.
#pragma once

#include "common/keyed_list.h"
#include "common/messages.h"
#include "platform/db/db.h"

#include <QString>

namespace lists {

// In a French name box still blank, a typed code from 97 to 132 is lowered by 32.
int firstLetter(const QString& boxText, int code);

// The deletion of an inventory list: refused with `refusal` while `guardSql` (one `?` for the
// key) counts rows that refer to the record; then "Confirmer supression de ligne N° " and the
// 1-based row with a leading blank, Yes to delete.
keyed::Deletion guardedDeletion(const QString& guardSql, const keyed::Notice& refusal);
// A refusal with no icon under the program's title.
keyed::Notice plainRefusal(const QString& text);

// The notice of a name already in the list (exclamation, "ATTENTION").
keyed::Notice alreadyListed(const QString& text);

// "Saisie incomplète" (critical, "ATTENTION").
void incomplete();

// Runs work and reports an engine error instead of letting it escape a handler.
template <typename F>
void guarded(F&& work)
{
    try {
        work();
    } catch (const db::Error& e) {
        common::showEngineError(e);
    }
}

}  // namespace lists
