// The catalogue: a list of named records filed under a parent (designations under their
// sub-section, consumable products under their family), with a filter by name prefix and
// parent, new, modify and a guarded delete. A member description tells the two apart.
#pragma once

#include "inventory/lists/list_common.h"
#include "inventory/lists/lists.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace lists {

struct CatalogueMember {
    ListKind kind;
    Base base;
    QString table, frenchField, arabicField, parentField, unitField;  // unitField empty: none
    QString parentSql, parentNameField;  // parents in combo order; key field `Num`
    int widthTwips, heightTwips;
    std::vector<int> columns;  // twips
    QString titleFrench, titleArabic;
    QStringList arabicCaptions;  // commands 0 to 4
    QStringList headings;        // labels above the grid columns
    QString frenchLabel;         // label of the French box
    QString parentLabel;         // label of the parent combos
    QString duplicateText;
    Guard guard;
    bool unchangedTest;      // a save equal to the values kept at selection writes nothing
    bool refillAfterSave;    // the grid is refilled from the current query after a save
    bool panelStaysOnRefusal;  // an unchanged or duplicate entry keeps the panel open
    bool emptyMeansNew;      // a fill without rows disables the grid and sets new mode
    bool newResetsParent;    // New chooses the first parent again
};

const CatalogueMember& catalogueMember(ListKind kind);

class Catalogue {
public:
    enum class Save { Incomplete, Unchanged, Duplicate, Written };
    enum class Delete { Nothing, Refused, NotConfirmed, Deleted };

    explicit Catalogue(const CatalogueMember& member);
    const CatalogueMember& member() const { return m_; }
    bool hasUnit() const { return !m_.unitField.isEmpty(); }
    int nameLength() const { return nameLength_; }
    int unitLength() const { return unitLength_; }

    void load();

    // Parents (entry combo order; the filter combo has "Ensemble" before them).
    int parentCount() const { return int(parents_.size()); }
    QString parentName(int index) const { return parents_[size_t(index)].name; }

    int count() const { return int(rows_.size()); }
    QStringList cells(int row) const;
    qint64 key(int row) const { return rows_[size_t(row)].key; }
    int selectedRow() const { return selected_; }
    int currentRow() const { return current_; }
    bool newMode() const { return newMode_; }
    bool gridEnabled() const { return gridEnabled_; }

    void select(int row);

    // The entry boxes and the parent chosen (-1 none), and what a selection put in them.
    QString french, arabic, unit;
    int parent = -1;
    QString frenchRef, arabicRef, unitRef;
    int parentRef = -1;

    void startNew();
    bool startModify();
    Save save();
    Delete remove();
    // Apply of the filter panel: prefix of the French name, parent (0 "Ensemble", else
    // parent index + 1). True when rows were found: the list then shows them.
    bool filter(const QString& prefix, int parentChoice);

private:
    struct Row {
        qint64 key;
        QString french, arabic, unit;
        qint64 parentKey;
        int number;  // position shown in column 0
    };
    struct Parent {
        qint64 key;
        QString name;
    };
    void fill();
    bool complete() const;
    bool duplicate(qint64 skipKey) const;
    QString parentNameOf(qint64 key) const;

    const CatalogueMember& m_;
    int nameLength_ = 30, unitLength_ = 10;
    std::vector<Parent> parents_;
    std::vector<Row> rows_;
    QString query_;
    QVariantList queryParams_;
    int selected_ = 0, current_ = 0;
    bool newMode_ = false, gridEnabled_ = true;
};

}  // namespace lists
