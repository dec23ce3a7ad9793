// What the three list designs share: the database a list lives in, the first-letter rule,
// the delete confirmation, reference guards, entry widths and the engine-error report.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QString>
#include <QVariantList>

namespace lists {

enum class Base { Principale, Exercice };

// The handle as it stands now (a fiscal-year operation may have replaced Base_Exercice).
db::Database& database(Base base);

// In a French name box still blank, a typed code from 97 to 132 is lowered by 32.
int firstLetter(const QString& boxText, int code);

// "Confirmer supression de ligne N° " and the 1-based row with a leading blank; true on Yes.
bool confirmDelete(int row);

// A row elsewhere that refers to the record about to be deleted: `sql` counts the referring
// rows (one `?` for the key); while any exists `text` is shown and the deletion refused.
struct Guard {
    Base base = Base::Principale;
    QString sql;
    QString text;
    ui::Icon icon = ui::Icon::None;
    QString title;  // empty: the program's title
};
// True when the key is referred to (the refusal has then been shown).
bool refused(const Guard& guard, qint64 key);

// Characters a box may take: the designed length, cut to the width of the column when the
// table declares one, so that the database never refuses a save for its length.
int boxLength(db::Database& base, const QString& table, const QString& field, int designed);

// "Erreur N° " + number + line feed + description under the program's title.
void reportError(const db::Error& e);
// Runs work and reports an engine error instead of letting it escape a handler.
template <typename F>
void guarded(F&& work)
{
    try {
        work();
    } catch (const db::Error& e) {
        reportError(e);
    }
}

// The text of a value as shown in a cell: Null is blank.
QString cellText(const QVariant& v);

}  // namespace lists
