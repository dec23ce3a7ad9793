// What the library's two list windows (F_2, F_Classe) share as plain work: a keyed list that
// opens a new entry when it is empty, a click that selects nothing while a new entry is being
// typed, the name check, and a deletion that never takes the last row, asks and reports in the
// user's language, then lists the table again.
#pragma once

#include "common/window_designs/keyed_list.h"

#include <optional>

namespace lib {

// The deletion rules of the library's lists, for their member descriptions.
keyed::Deletion listDeletion();

class EntryList {
public:
    virtual ~EntryList() = default;

    const keyed::List& rows() const { return list_; }
    int count() const { return list_.count(); }
    int selectedRow() const { return list_.selectedRow(); }
    bool newMode() const { return list_.newMode(); }

    // Reads the table again (row 0 selected; new mode when it is empty).
    virtual void load() = 0;
    // A click on a listed row makes it current, and selected unless a new entry is being typed.
    void click(int row);
    // The entry is left without a write: new mode ends.
    void cancel() { list_.setNewMode(false); }
    // Deletes the selected row by the library's rules; after a deletion the table is listed again.
    keyed::List::Removal remove();

    // What opening an entry on the selected row found.
    enum class Open { Opened, Nothing, Reloaded };
    // What a validation of the entry did: refused (the panel stays open), or done.
    enum class Save { Incomplete, Incorrect, Unchanged, Written };

    // New: empty boxes, new mode.
    virtual void startNew() = 0;
    // Modify: the selected row's record into the boxes, kept as their reference values.
    virtual Open startModify() = 0;
    // Validate: checks the boxes, then writes the entry unless a modification changed nothing.
    virtual Save save() = 0;

protected:
    explicit EntryList(const keyed::Member& member) : list_(member) {}
    // Opening an entry on the selected row: ends new mode and reads the row's record again.
    // Nothing when no row is listed; when the record is gone the table is listed again.
    Open reopen(QVariantList& values);
    // Both texts given (trimmed), else "Dénomination omise".
    static bool namesGiven(const QString& first, const QString& second);

    keyed::List list_;
};

}  // namespace lib
