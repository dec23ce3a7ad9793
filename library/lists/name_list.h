// The state and work of F_2: one of the four name lists of the library (publishers,
// collections, themes, authors; the kind is Genre_Liste 0..3), each entry a French and an
// Arabic name under its Num. Names are not checked against each other (a name given twice is
// stored twice) and nothing is looked up before a deletion: titles that refer to a deleted
// entry keep their reference.
#pragma once

#include "library/lists/entry_list.h"

#include <QString>

namespace lib {

struct NameKind {
    QString titleFrench{}, titleArabic{};  // the title panel
    QString sql{};                         // the list, by French name
    keyed::Member list{};
};

// The kind of Genre_Liste `genre`; any other value gives the publishers.
const NameKind& nameKind(int genre);

class NameList : public EntryList {
public:
    explicit NameList(int genre);
    int genre() const { return genre_; }
    const NameKind& kind() const { return kind_; }

    void load() override;

    // The two boxes of the entry panel.
    QString french, arabic;

    void startNew() override;
    Open startModify() override;
    // Validate: both names given; a modification equal to its reference values writes
    // nothing; the names are stored trimmed, the row shown in place (a new one at the foot)
    // and selected.
    Save save() override;

    // The Num handed back on quitting (Texte_Temp_2): the selected entry's, empty when the
    // list is empty.
    QString handBack() const;

private:
    int genre_;
    const NameKind& kind_;
    QString frenchRef_, arabicRef_;
};

}  // namespace lib
