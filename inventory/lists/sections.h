// The nomenclature lists: sections (code and two names) and sub-sections (the same, filed
// under a section chosen in a section chooser). One class on the keyed list; `sub` says which
// member it keeps.
#pragma once

#include "common/window_designs/keyed_list.h"
#include "inventory/lists/list_common.h"
#include "inventory/lists/lists.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lists {

// Sections: fields code, French, Arabic. Sub-sections: the same, then the section's key.
const keyed::Member& sectionsMember(bool sub);

class Sections : public ListState {
public:
    enum Field { Code, French, Arabic, Section };
    enum class Save { Incomplete, Incorrect, Unchanged, Duplicate, Written };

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
    bool gridEnabled() const { return gridEnabled_; }
    // The code box is typed for a section, and for a new sub-section only.
    bool codeEditable() const { return !sub_ || newMode(); }

    void select(int row) override;

    QString code, french, arabic;
    QString codeRef, frenchRef, arabicRef;

    // New: false when there is nowhere to file a sub-section (no section shown).
    bool startNew();
    Save save();
    Delete remove();

private:
    struct SectionEntry {
        qint64 key;
        QString text;
    };
    static QStringList cellsOf(const keyed::Row& row);

    bool sub_;
    int codeLength_ = 10, nameLength_ = 50;
    std::vector<SectionEntry> sections_;
    int chosen_ = -1, shown_ = -1;
    bool gridEnabled_ = true;
};

}  // namespace lists
