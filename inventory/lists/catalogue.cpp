#include "inventory/lists/catalogue.h"

#include "common/globals.h"
#include "platform/ui/message.h"

#include <array>

namespace lists {

namespace {

std::array<CatalogueMember, 2> makeMembers()
{
    return {{
        {ListKind::Designat, Base::Principale, "designat", "designation", "a_designation", "Code_S_Cla", QString(),
         "select * from S_cla_des order by denom", "Denom", 10560, 7200, {500, 3090, 3090, 3090}, "Désignations",
         "الـتـعـيـيـنـات",
         {" جـديـد ", " مـغادرة ", " حــذف ", " تغيير ", " إنـتـقاء "},
         {"N°", "Intitulé", "التسمـية", "Sous Sections"}, "Intitulé", "Sous Section",
         "Cette désignation est dans la liste",
         Guard{Base::Principale, "select count(*) as n from lignes where suppr = False and designation = ?",
               "Cette fiche ne peut pas être effacée ", ui::Icon::None, QString()},
         false, true, false, false, true},
        {ListKind::Desi_Per, Base::Exercice, "desi_per", "desi", "a_desi", "famille", "Unite",
         "select * from famille order by fam", "fam", 9420, 7200, {500, 2840, 2840, 700, 1760},
         "Produits consommables", "الـمــواد",
         {" جـديـد ", " مـغـادرة ", " حــذف ", " تـصـحـيـح ", " إنـتـقاء "},
         {"N°", "Désignation", "التسمـية", "Unité", "Famille"}, "Désignation", "Familles",
         "Cette Désignation est dans la liste",
         Guard{Base::Exercice, "select count(*) as n from permanent where designation = ?",
               "Cette fiche ne peut pas être supprimée ", ui::Icon::Critical, "ATTENTION"},
         true, false, true, true, false},
    }};
}

void attention(const QString& text, ui::Icon icon)
{
    ui::message(text, ui::Buttons::Ok, icon, QStringLiteral("ATTENTION"));
}

}  // namespace

const CatalogueMember& catalogueMember(ListKind kind)
{
    static const std::array<CatalogueMember, 2> members = makeMembers();
    return kind == ListKind::Desi_Per ? members[1] : members[0];
}

Catalogue::Catalogue(const CatalogueMember& member) : m_(member) {}

void Catalogue::load()
{
    db::Database& base = database(m_.base);
    nameLength_ = std::min(boxLength(base, m_.table, m_.frenchField, 30),
                           boxLength(base, m_.table, m_.arabicField, 30));
    if (hasUnit()) unitLength_ = boxLength(base, m_.table, m_.unitField, 10);
    newMode_ = false;
    selected_ = 0;
    parents_.clear();
    db::Recordset rs = base.openRecordset(m_.parentSql, db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        parents_.push_back({rs.field("Num").toLongLong(), cellText(rs.field(m_.parentNameField))});
    rs.close();
    parent = parents_.empty() ? -1 : 0;
    query_ = QStringLiteral("select * from %1 order by %2").arg(m_.table, m_.frenchField);
    queryParams_.clear();
    fill();
}

void Catalogue::fill()
{
    globals::Texte_Sql = query_;
    db::Recordset rs = database(m_.base).openRecordset(query_, db::RecordsetType::Snapshot, queryParams_);
    rows_.clear();
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant pk = rs.field(m_.parentField);
        rows_.push_back({rs.field("num").toLongLong(), cellText(rs.field(m_.frenchField)),
                         cellText(rs.field(m_.arabicField)), hasUnit() ? cellText(rs.field(m_.unitField)) : QString(),
                         pk.isNull() ? -1 : pk.toLongLong(), int(rows_.size()) + 1});
    }
    rs.close();
    current_ = 0;
    if (rows_.empty()) {
        if (m_.emptyMeansNew) {
            gridEnabled_ = false;
            newMode_ = true;
        }
        return;
    }
    select(0);
}

QString Catalogue::parentNameOf(qint64 key) const
{
    for (const Parent& p : parents_)
        if (p.key == key) return p.name;
    return QString();
}

QStringList Catalogue::cells(int row) const
{
    const Row& r = rows_[size_t(row)];
    QStringList c{u' ' + QString::number(r.number), u' ' + r.french, r.arabic + u' '};
    if (hasUnit()) c << (r.unit.isEmpty() ? QString() : u' ' + r.unit);
    const QString p = parentNameOf(r.parentKey);
    c << (p.isEmpty() ? QString() : u' ' + p);
    return c;
}

void Catalogue::select(int row)
{
    current_ = row;
    if (rows_.empty()) return;
    selected_ = row;
    const QStringList c = cells(row);
    french = c[1].trimmed();
    arabic = c[2].trimmed();
    if (hasUnit()) unit = c[3].trimmed();
    globals::Num_Choisi = std::int32_t(key(row));
    for (int i = 0; i < parentCount(); ++i)
        if (parents_[size_t(i)].key == rows_[size_t(row)].parentKey) {
            parent = i;
            break;
        }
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
    if (m_.newResetsParent) parent = parents_.empty() ? -1 : 0;
    newMode_ = true;
}

bool Catalogue::startModify()
{
    if (rows_.empty()) return false;
    newMode_ = false;
    select(current_);
    return true;
}

bool Catalogue::complete() const
{
    if (french.trimmed().isEmpty() || arabic.trimmed().isEmpty()) return false;
    if (hasUnit() && unit.trimmed().isEmpty()) return false;
    // A record always gets a parent: with none to choose nothing can be saved.
    return parent >= 0 && parent < parentCount();
}

bool Catalogue::duplicate(qint64 skipKey) const
{
    // The whole table, whatever the filter shows; names compared exactly, as stored.
    const QString f = french.trimmed(), a = arabic.trimmed();
    db::Recordset rs = database(m_.base).openRecordset(
        QStringLiteral("select num, %1, %2 from %3").arg(m_.frenchField, m_.arabicField, m_.table),
        db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field(0).toLongLong() == skipKey) continue;
        const QVariant sf = rs.field(1), sa = rs.field(2);
        if ((!sf.isNull() && sf.toString() == f) || (!sa.isNull() && sa.toString() == a)) return true;
    }
    return false;
}

Catalogue::Save Catalogue::save()
{
    if (!complete()) {
        attention(QStringLiteral("Saisie incomplète"), ui::Icon::Critical);
        return Save::Incomplete;
    }
    if (m_.unchangedTest && french == frenchRef && arabic == arabicRef && unit == unitRef &&
        parent == (parentRef < 0 ? 0 : parentRef))
        return Save::Unchanged;
    const qint64 own = (!newMode_ && !rows_.empty()) ? key(selected_) : -1;
    if (duplicate(own)) {
        attention(m_.duplicateText, ui::Icon::Exclamation);
        return Save::Duplicate;
    }
    globals::Num_Choisi = std::int32_t(own);
    db::Recordset rs = database(m_.base).openRecordset(
        QStringLiteral("select * from %1 where num = ?").arg(m_.table), db::RecordsetType::Dynaset, {own});
    if (newMode_) {
        rs.addNew();
    } else {
        if (rs.eof()) throw db::Error(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
        rs.edit();
    }
    const qint64 parentKey = parents_[size_t(parent)].key;
    rs.setField(m_.frenchField, french.trimmed());
    rs.setField(m_.arabicField, arabic.trimmed());
    rs.setField(m_.parentField, parentKey);
    if (hasUnit()) rs.setField(m_.unitField, unit.trimmed());
    const qint64 newKey = rs.field("num").toLongLong();
    rs.update();
    rs.close();

    const bool wasNew = newMode_;
    newMode_ = false;
    gridEnabled_ = true;
    if (m_.refillAfterSave) {
        fill();
        return Save::Written;
    }
    // Written in place; a new record comes under the last row.
    Row r{newKey, french.trimmed(), arabic.trimmed(), unit.trimmed(), parentKey, count() + 1};
    if (wasNew) {
        rows_.push_back(r);
        current_ = count() - 1;
    } else {
        r.number = rows_[size_t(selected_)].number;
        rows_[size_t(selected_)] = r;
        current_ = selected_;
    }
    return Save::Written;
}

Catalogue::Delete Catalogue::remove()
{
    if (rows_.empty()) return Delete::Nothing;
    const qint64 k = key(selected_);
    globals::Num_Choisi = std::int32_t(k);
    if (refused(m_.guard, k)) return Delete::Refused;
    if (!confirmDelete(selected_)) return Delete::NotConfirmed;
    database(m_.base).execute(QStringLiteral("delete from %1 where num = ?").arg(m_.table), {k});
    rows_.erase(rows_.begin() + selected_);
    if (rows_.empty()) {
        current_ = 0;
        if (!m_.emptyMeansNew) {
            french.clear();
            arabic.clear();
            newMode_ = true;
        }
        return Delete::Deleted;
    }
    select(0);
    return Delete::Deleted;
}

bool Catalogue::filter(const QString& prefix, int parentChoice)
{
    QString sql = QStringLiteral("Select * from ") + m_.table;
    QVariantList params;
    if (!prefix.trimmed().isEmpty()) {
        sql += QStringLiteral(" where %1 like ?").arg(m_.frenchField);
        params << db::likeLiteral(prefix) + u'*';
    }
    if (parentChoice >= 1 && parentChoice <= parentCount()) {
        sql += (params.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + m_.parentField +
               QStringLiteral(" = ?");
        params << parents_[size_t(parentChoice - 1)].key;
    }
    sql += QStringLiteral(" order by ") + m_.frenchField;
    globals::Texte_Sql = sql;
    db::Recordset rs = database(m_.base).openRecordset(sql, db::RecordsetType::Snapshot, params);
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
