// The nomenclature lists: sections (code and two names) and sub-sections (the same, filed
// under a section chosen in a section chooser). One class; `sub` says which.
#pragma once

#include "inventory/lists/list_common.h"
#include "inventory/lists/lists.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lists {

class Sections {
public:
    enum class Save { Incomplete, Incorrect, Unchanged, Duplicate, Written };
    enum class Delete { Nothing, Refused, NotConfirmed, Deleted };

    explicit Sections(bool sub);
    bool sub() const { return sub_; }
    int codeLength() const { return codeLength_; }
    int nameLength() const { return nameLength_; }

    void load();

    // ---- section chooser (sub-sections only)
    int sectionCount() const { return int(sections_.size()); }
    QString sectionText(int index) const { return sections_[size_t(index)].text; }
    int chosen() const { return chosen_; }
    int shown() const { return shown_; }
    // Choosing an entry only changes the label; showChosen() lists its sub-sections.
    void choose(int index) { chosen_ = (index >= 0 && index < sectionCount()) ? index : -1; }
    QString sectionLabel() const { return chosen_ < 0 ? QStringLiteral("/") : sectionText(chosen_); }
    void showChosen();

    // ---- the list
    int count() const { return int(rows_.size()); }
    QStringList cells(int row) const;
    qint64 key(int row) const { return rows_[size_t(row)].key; }
    int selectedRow() const { return selected_; }
    int currentRow() const { return current_; }
    bool newMode() const { return newMode_; }
    bool gridEnabled() const { return gridEnabled_; }
    // The code box is typed for a section, and for a new sub-section only.
    bool codeEditable() const { return !sub_ || newMode_; }

    void select(int row);

    QString code, french, arabic;
    QString codeRef, frenchRef, arabicRef;

    // New: false when there is nowhere to file a sub-section (no section shown).
    bool startNew();
    bool startModify();
    Save save();
    Delete remove();

private:
    struct Row {
        qint64 key;
        QString code, french, arabic;
    };
    struct Section {
        qint64 key;
        QString text;
    };
    bool duplicate(QString* message) const;

    bool sub_;
    QString table_, codeField_, frenchField_, arabicField_;
    int codeLength_ = 10, nameLength_ = 50;
    std::vector<Section> sections_;
    int chosen_ = -1, shown_ = -1;
    std::vector<Row> rows_;
    int selected_ = 0, current_ = 0;
    bool newMode_ = false, gridEnabled_ = true;
};

}  // namespace lists
