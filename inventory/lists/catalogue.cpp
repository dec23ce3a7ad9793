/*
 * Runs the two catalogue lists from one fixed description each: designations under sub-sections
 * and consumable products under families. load reads the box lengths and the parents, then fill
 * shows the rows of the current query. select copies a row into the entry fields and into their
 * reference copies, and save compares against those copies, checks for duplicates and writes the
 * row in place. filter swaps in a new query only after checking that it finds rows. Parent names
 * come from the parents read by load, so load must run before fill or select.
 */
#include "inventory/lists/catalogue.h"

#include "common/state/globals.h"
#include "platform/ui/message.h"

#include <array>

namespace lists {

namespace {

// Member 0 is the designations and member 1 the products, and catalogueMember picks them by that
// position. Fields follow the Catalogue::Field order French, Arabic, Parent, with Unit only in the
// second member, which is what hasUnit counts.
std::array<CatalogueMember, 2> makeMembers()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter,
                        centre = Qt::AlignCenter;
    return {{
        {.kind = ListKind::Designat,
         .list = {.base = keyed::Base::Principale,
                  .table = "designat",
                  .fields = {"designation", "a_designation", "Code_S_Cla"},
                  .columns = {{.heading = "N°", .twips = 500, .alignment = centre},
                              {.heading = "Intitulé", .twips = 3090, .alignment = left},
                              {.heading = "التسمـية", .twips = 3090, .alignment = right},
                              {.heading = "Sous Sections", .twips = 3090, .alignment = left}},
                  // The whole table, whatever the filter shows; names compared exactly, as stored.
                  .duplicates = {.fields = {{.field = Catalogue::French}, {.field = Catalogue::Arabic}},
                                 .scope = keyed::Duplicates::Scope::WholeTable,
                                 .whenNew = alreadyListed("Cette désignation est dans la liste")},
                  .deletion = guardedDeletion(
                      "select count(*) as n from lignes where suppr = False and designation = ?",
                      plainRefusal("Cette fiche ne peut pas être effacée ")),
                  .emptyMeansNew = false,
                  .newRowSelected = false},
         .parentSql = "select * from S_cla_des order by denom",
         .parentNameField = "Denom",
         .widthTwips = 10560,
         .heightTwips = 7200,
         .titleFrench = "Désignations",
         .titleArabic = "الـتـعـيـيـنـات",
         .arabicCaptions = {" جـديـد ", " مـغادرة ", " حــذف ", " تغيير ", " إنـتـقاء "},
         .frenchLabel = "Intitulé",
         .parentLabel = "Sous Section",
         .unchangedTest = false,
         .refillAfterSave = true,
         .panelStaysOnRefusal = false,
         .newResetsParent = true},
        {.kind = ListKind::Desi_Per,
         .list = {.base = keyed::Base::Exercice,
                  .table = "desi_per",
                  .fields = {"desi", "a_desi", "famille", "Unite"},
                  // A unit such as "Paquet" and a family such as "Fournitures de bureau" need
                  // more than their designed 700 and 1760 twips in today's font: the two names
                  // give them theirs.
                  .columns = {{.heading = "N°", .twips = 500, .alignment = centre},
                              {.heading = "Désignation", .twips = 2500, .alignment = left},
                              {.heading = "التسمـية", .twips = 2150, .alignment = right},
                              {.heading = "Unité", .twips = 1000, .alignment = centre},
                              {.heading = "Famille", .twips = 2340, .alignment = left}},
                  .duplicates = {.fields = {{.field = Catalogue::French}, {.field = Catalogue::Arabic}},
                                 .scope = keyed::Duplicates::Scope::WholeTable,
                                 .whenNew = alreadyListed("Cette Désignation est dans la liste")},
                  .deletion = guardedDeletion("select count(*) as n from permanent where designation = ?",
                                              {.french = "Cette fiche ne peut pas être supprimée ",
                                               .icon = ui::Icon::Critical,
                                               .title = "ATTENTION"}),
                  .emptyMeansNew = true,
                  .newRowSelected = false},
         .parentSql = "select * from famille order by fam",
         .parentNameField = "fam",
         .widthTwips = 9420,
         .heightTwips = 7200,
         .titleFrench = "Produits consommables",
         .titleArabic = "الـمــواد",
         .arabicCaptions = {" جـديـد ", " مـغـادرة ", " حــذف ", " تـصـحـيـح ", " إنـتـقاء "},
         .frenchLabel = "Désignation",
         .parentLabel = "Familles",
         .unchangedTest = true,
         .refillAfterSave = false,
         .panelStaysOnRefusal = true,
         .newResetsParent = false},
    }};
}

// Shows a message with only an Ok button under the ATTENTION title.
void attention(const QString& text, ui::Icon icon)
{
    ui::message(text, ui::Buttons::Ok, icon, QStringLiteral("ATTENTION"));
}

}  // namespace

const CatalogueMember& catalogueMember(ListKind kind)
{
    // Built once on the first call and kept afterwards, so the reference a Catalogue holds in m_
    // stays valid; any kind other than Desi_Per gets the designations.
    static const std::array<CatalogueMember, 2> members = makeMembers();
    return kind == ListKind::Desi_Per ? members[1] : members[0];
}

Catalogue::Catalogue(const CatalogueMember& member) : ListState(member.list), m_(member) {}

void Catalogue::load()
{
    // Both name boxes get the same length, the smaller of the two that boxLength gives.
    nameLength_ = std::min(list_.boxLength(French, 30), list_.boxLength(Arabic, 30));
    if (hasUnit()) unitLength_ = list_.boxLength(Unit, 10);
    list_.setNewMode(false);
    parents_.clear();
    db::Recordset rs = list_.database().openRecordset(m_.parentSql, db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant name = rs.field(m_.parentNameField);
        // A null parent name becomes an empty string, which cellsOf then shows as an empty parent
        // cell.
        parents_.push_back({rs.field("Num").toLongLong(), name.isNull() ? QString() : name.toString()});
    }
    rs.close();
    // With no parents the choice is -1, which complete refuses, so nothing can be saved.
    parent = parents_.empty() ? -1 : 0;
    // The default query lists the whole table ordered by the French name; filter replaces it, and
    // fill reuses it after a save.
    query_ = QStringLiteral("select * from %1 order by %2").arg(m_.list.table, m_.list.fields[French]);
    queryParams_.clear();
    fill();
}

void Catalogue::fill()
{
    globals::Texte_Sql = query_;
    // The number cell is the number load passes for the row, preceded by a space, the same form
    // save builds for a new row.
    list_.load(query_, queryParams_, [this](const keyed::Row& r, int number) {
        return cellsOf(u' ' + QString::number(number), r.values);
    });
    if (list_.isEmpty()) {
        // An empty result disables the grid only for a member whose empty list means New; nothing
        // is selected, so the entry fields keep their earlier values.
        if (m_.list.emptyMeansNew) gridEnabled_ = false;
        return;
    }
    select(0);
}

QString Catalogue::parentNameOf(const QVariant& key) const
{
    if (key.isNull()) return QString();
    // A linear search over the parents read by load; a key that is not among them gives an empty
    // name.
    for (const ParentEntry& p : parents_)
        if (p.key == key.toLongLong()) return p.name;
    return QString();
}

QStringList Catalogue::cellsOf(const QString& number, const QVariantList& values) const
{
    auto text = [&](int f) { return values.value(f).isNull() ? QString() : values.value(f).toString(); };
    // The French name gets a leading space and the Arabic name a trailing one, padding that select
    // trims off again; a null value gives an empty cell.
    QStringList c{number, u' ' + text(French), text(Arabic) + u' '};
    if (hasUnit()) c << (text(Unit).isEmpty() ? QString() : u' ' + text(Unit));
    const QString p = parentNameOf(values.value(Parent));
    c << (p.isEmpty() ? QString() : u' ' + p);
    return c;
}

void Catalogue::select(int row)
{
    list_.select(row);
    if (list_.isEmpty()) return;
    const QStringList c = cells(row);
    french = c[1].trimmed();
    arabic = c[2].trimmed();
    if (hasUnit()) unit = c[3].trimmed();
    // The parent is matched by key, not by name; when the row's key is null or unknown, parent
    // keeps its previous value.
    const QVariant parentKey = list_.row(row).values.value(Parent);
    for (int i = 0; i < parentCount(); ++i)
        if (!parentKey.isNull() && parents_[size_t(i)].key == parentKey.toLongLong()) {
            parent = i;
            break;
        }
    // These reference copies are what save compares against when the member asks for the unchanged
    // test.
    frenchRef = french;
    arabicRef = arabic;
    unitRef = unit;
    parentRef = parent;
}

void Catalogue::startNew()
{
    french.clear();
    arabic.clear();
    unit.clear();
    // Only a member with newResetsParent goes back to the first parent; the other member keeps the
    // parent last chosen.
    if (m_.newResetsParent) parent = parents_.empty() ? -1 : 0;
    list_.setNewMode(true);
}

bool Catalogue::complete() const
{
    if (french.trimmed().isEmpty() || arabic.trimmed().isEmpty()) return false;
    if (hasUnit() && unit.trimmed().isEmpty()) return false;
    // A record always gets a parent: with none to choose nothing can be saved.
    return parent >= 0 && parent < parentCount();
}

Catalogue::Save Catalogue::save()
{
    if (!complete()) {
        incomplete();
        return Save::Incomplete;
    }
    // A parentRef of -1 is compared as 0, the first parent, so an entry showing the first parent
    // while no parent was taken from a row still counts as unchanged.
    if (m_.unchangedTest && french == frenchRef && arabic == arabicRef && unit == unitRef &&
        parent == (parentRef < 0 ? 0 : parentRef))
        return Save::Unchanged;
    // Values go in field order (French, Arabic, parent key, then unit), and each text is cut to
    // its box length by fitted before the duplicate check, so the check sees what would be stored.
    QVariantList values{keyed::fitted(french, nameLength_), keyed::fitted(arabic, nameLength_),
                        parents_[size_t(parent)].key};
    if (hasUnit()) values << keyed::fitted(unit, unitLength_);
    if (list_.duplicate(values)) return Save::Duplicate;
    // Written in place; a new record comes under the last row.
    const QString number = newMode() ? u' ' + QString::number(count() + 1) : cells(selectedRow()).value(0);
    write(values, cellsOf(number, values));
    gridEnabled_ = true;
    // A refill re-reads the rows in the query's order and selects the first row; the member
    // without it keeps the rows as write left them.
    if (m_.refillAfterSave) fill();
    return Save::Written;
}

Catalogue::Delete Catalogue::remove()
{
    // After the deletion, a member whose empty list does not mean New clears both names and goes
    // into new mode.
    return removeChosen([this] {
        if (!m_.list.emptyMeansNew) {
            french.clear();
            arabic.clear();
            list_.setNewMode(true);
        }
    });
}

bool Catalogue::filter(const QString& prefix, int parentChoice)
{
    const QString frenchField = m_.list.fields[French];
    QString sql = QStringLiteral("Select * from ") + m_.list.table;
    QVariantList params;
    if (!prefix.trimmed().isEmpty()) {
        sql += QStringLiteral(" where %1 like ?").arg(frenchField);
        // The prefix is passed through likeLiteral and followed by *, so "Pap" matches any name
        // that starts with "Pap".
        params << db::likeLiteral(prefix) + u'*';
    }
    // Choice 0 is "Ensemble" and adds no condition, and choice k filters on parent k-1, so 2 gives
    // the second parent's key; a value out of range adds no condition either.
    if (parentChoice >= 1 && parentChoice <= parentCount()) {
        sql += (params.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + m_.list.fields[Parent] +
               QStringLiteral(" = ?");
        params << parents_[size_t(parentChoice - 1)].key;
    }
    sql += QStringLiteral(" order by ") + frenchField;
    globals::Texte_Sql = sql;
    db::Recordset rs = list_.database().openRecordset(sql, db::RecordsetType::Snapshot, params);
    // The query is first run only to see whether it finds a row, and query_ changes only when it
    // does, so a filter that finds nothing leaves the listing and its query as they were.
    const bool found = !rs.eof();
    rs.close();
    if (!found) {
        attention(QStringLiteral("Aucun enregistrement selon ces critèes"), ui::Icon::Critical);
        return false;
    }
    query_ = sql;
    queryParams_ = params;
    fill();
    return true;
}

}  // namespace lists
