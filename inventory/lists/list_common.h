// What the inventory's three list designs share beside the keyed list itself: the state they
// keep over it (ListState), the first-letter rule of the French boxes, the deletion rules (a
// guard, then the question), the duplicate notice, and the engine-error report.
#pragma once

#include "common/window_designs/keyed_list.h"
#include "common/texts/messages.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace lists {

// What the code lists, the catalogues and the sections keep of their keyed list and do alike
// over it: the rows the grid shows, the chosen and current rows, the entry mode, Modify, the
// write of the boxes, and the first row chosen again after a delete.
class ListState {
public:
    using Delete = keyed::List::Removal;
    virtual ~ListState() = default;
    ListState(const ListState&) = delete;
    ListState& operator=(const ListState&) = delete;

    const keyed::List& rows() const { return list_; }
    // Records shown (0 for an empty list: the grid then shows one blank row).
    int count() const { return list_.count(); }
    QStringList cells(int row) const { return list_.cells(row); }  // as shown, margins included
    qint64 key(int row) const { return list_.key(row); }
    int selectedRow() const { return list_.selectedRow(); }
    int currentRow() const { return list_.currentRow(); }
    bool newMode() const { return list_.newMode(); }

    // A click on a grid row: the row is chosen and its texts go into the boxes.
    virtual void select(int row) = 0;
    // Modify: the current row into the boxes, out of new mode; false while nothing is listed.
    bool startModify();

protected:
    explicit ListState(const keyed::Member& member) : list_(member) {}
    // The boxes' values written (a new record in new mode, else the chosen one) and shown with
    // these cells; a chosen record no longer in the table is an engine error.
    void write(const QVariantList& values, const QStringList& cells);
    // Delete, after the member's guard and question: once the record is gone the first row is
    // chosen again, or `emptied` runs when none is left.
    Delete removeChosen(const std::function<void()>& emptied);

    keyed::List list_;
};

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
