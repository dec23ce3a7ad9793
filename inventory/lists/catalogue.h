// The catalogue: a list of named records filed under a parent (designations under their
// sub-section, consumable products under their family), with a filter by name prefix and
// parent, new, modify and a guarded delete. A member description tells the two apart;
// Catalogue holds the state and does the work on the keyed list, the window only shows it.
#pragma once

#include "common/window_designs/keyed_list.h"
#include "inventory/lists/list_common.h"
#include "inventory/lists/lists.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace lists {

struct CatalogueMember {
    ListKind kind{};
    // Fields in this order: the French name, the Arabic name, the parent's key and, when the
    // member has one, the unit. The columns: number, names, [unit], parent.
    keyed::Member list{};
    QString parentSql{}, parentNameField{};  // parents in combo order; key field `Num`
    int widthTwips = 0, heightTwips = 0;
    QString titleFrench{}, titleArabic{};
    QStringList arabicCaptions{};  // commands 0 to 4
    QString frenchLabel{};         // label of the French box
    QString parentLabel{};         // label of the parent combos
    bool unchangedTest = false;        // a save equal to the values kept at selection writes nothing
    bool refillAfterSave = false;      // the grid is refilled from the current query after a save
    bool panelStaysOnRefusal = false;  // an unchanged or duplicate entry keeps the panel open
    bool newResetsParent = false;      // New chooses the first parent again

    bool hasUnit() const { return list.fields.size() > 3; }
};

const CatalogueMember& catalogueMember(ListKind kind);

class Catalogue : public ListState {
public:
    enum Field { French, Arabic, Parent, Unit };
    enum class Save { Incomplete, Unchanged, Duplicate, Written };

    explicit Catalogue(const CatalogueMember& member);
    const CatalogueMember& member() const { return m_; }
    bool hasUnit() const { return m_.hasUnit(); }
    int nameLength() const { return nameLength_; }
    int unitLength() const { return unitLength_; }

    void load();

    // Parents (entry combo order; the filter combo has "Ensemble" before them).
    int parentCount() const { return int(parents_.size()); }
    QString parentName(int index) const { return parents_[size_t(index)].name; }

    bool gridEnabled() const { return gridEnabled_; }

    void select(int row) override;

    // The entry boxes and the parent chosen (-1 none), and what a selection put in them.
    QString french, arabic, unit;
    int parent = -1;
    QString frenchRef, arabicRef, unitRef;
    int parentRef = -1;

    void startNew();
    Save save();
    Delete remove();
    // Apply of the filter panel: prefix of the French name, parent (0 "Ensemble", else
    // parent index + 1). True when rows were found: the list then shows them.
    bool filter(const QString& prefix, int parentChoice);

private:
    struct ParentEntry {
        qint64 key;
        QString name;
    };
    void fill();
    bool complete() const;
    QString parentNameOf(const QVariant& key) const;
    // The row's cells: its number, the names, the unit and the parent's name.
    QStringList cellsOf(const QString& number, const QVariantList& values) const;

    const CatalogueMember& m_;
    int nameLength_ = 30, unitLength_ = 10;
    std::vector<ParentEntry> parents_;
    QString query_;
    QVariantList queryParams_;
    bool gridEnabled_ = true;
};

}  // namespace lists
