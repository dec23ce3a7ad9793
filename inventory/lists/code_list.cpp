#include "inventory/lists/code_list.h"

#include "common/globals.h"
#include "platform/ui/message.h"

#include <array>

namespace lists {

namespace {

const QString kSupprimee = QStringLiteral("Cette fiche ne peut pas être supprimée");
const QString kEffacee = QStringLiteral("Cette fiche ne peut pas être effacée ");
const QString kPerm = QStringLiteral("(Inventaire Permanent)");
const QString kQuitA = QStringLiteral(" مـغادرة ");
const QString kModA = QStringLiteral(" مـراجـعـة ");
const QString kCancelA = QStringLiteral(" إلــغاء ");
const QString kMod2A = QStringLiteral(" مراجعة ");

// Rows that keep an entry in use. The permanent inventory's origins and services are used by
// the movements of its own year (Permanent.origine, Permanent.Service), its families by the
// products; the general inventory's lists by the items of lignes.
Guard guard(Base base, const QString& sql, const QString& text)
{
    return Guard{base, sql, text, ui::Icon::None, QString()};
}

std::array<CodeListMember, 8> makeMembers()
{
    using K = ListKind;
    const Base P = Base::Principale, E = Base::Exercice;
    return {{
        {K::Origine_Perm, E, "origine", "Origine", "A_Origine", 50, 7305, 6165, 3060, 3060, 2, 2, 2, 2, true, false,
         "Origines (Iventaire Permanent)", "Origines", "الـمـصـادر", kPerm, kQuitA, kModA,
         "Cet Origine est dans la liste",
         guard(E, "select count(*) as n from permanent where origine = ?", kSupprimee)},
        {K::Affect_Perm, E, "Affect", "affectation", "a_affectation", 30, 6975, 5700, 2950, 2850, 1, 1, 0, 0, false,
         true, " ", "Affectations", "التـخـصـيـصـات", kPerm, kCancelA, kMod2A, "Cette Affectation est dans la liste",
         guard(E, "select count(*) as n from permanent where Service = ?", kEffacee)},
        {K::Famille_Per, E, "Famille", "fam", "a_fam", 50, 7440, 5685, 3100, 3100, 1, 1, 0, 0, false, true, " ",
         "Familles", "المجموعات", kPerm, kQuitA, kModA, "Cette Famille est dans la liste",
         guard(E, "select count(*) as n from desi_per where famille = ?", kEffacee)},
        {K::Etats, P, "etats", "etat", "a_etat", 50, 6990, 6405, 2960, 2960, 4, 4, 4, 4, true, false, "  ", "Etats",
         "الـحـالات", QString(), kCancelA, kMod2A, "Cette Etat est dans la liste",
         guard(P, "select count(*) as n from lignes where suppr = False and etat = ?", kSupprimee)},
        {K::Origine, P, "origine", "Origine", "A_Origine", 50, 7305, 6165, 3060, 3060, 2, 2, 2, 2, true, false,
         "Origines", "Origines", "الـمـصـادر", QString(), kQuitA, kModA, "Cet Origine est dans la liste",
         guard(P, "select count(*) as n from lignes where suppr = False and Origine = ?", kSupprimee)},
        {K::Sortie, P, "sortie", "Sortie", "A_sortie", 50, 7305, 6165, 2960, 2920, 4, 3, 3, 3, true, false, "Sortie",
         "Causes de Sorties", "أسباب الخروج", QString(), kCancelA, kMod2A, "Cette Sortie est dans la liste",
         guard(P, "select count(*) as n from lignes where suppr = True and Sortie = ?", kSupprimee)},
        {K::Affect, P, "Affect", "affectation", "a_affectation", 30, 7305, 6165, 3070, 3070, 0, 0, 0, 0, true, true,
         "Affectation", "Affectations", "التـخـصـيـصـات", QString(), kCancelA, kMod2A,
         "Cette Affectation est dans la liste",
         guard(P, "select count(*) as n from lignes where suppr = False and affectation = ?", kSupprimee)},
        {K::Sortie_Perm, E, "sortie", "Sortie", "A_sortie", 50, 7305, 6165, 2960, 2920, 4, 3, 3, 3, true, false,
         "Causes de Sorties (Iventaire Permanent)", "Causes de Sorties", "أسباب الخروج", kPerm, kCancelA, kMod2A,
         "Cette Sortie est dans la liste",
         guard(E, "select count(*) as n from lignes where suppr = True and Sortie = ?", kEffacee)},
    }};
}

}  // namespace

const CodeListMember& codeListMember(ListKind kind)
{
    static const std::array<CodeListMember, 8> members = makeMembers();
    for (const CodeListMember& m : members)
        if (m.kind == kind) return m;
    return members[0];
}

CodeList::CodeList(const CodeListMember& member) : m_(member), boxLength_(member.boxLength) {}

void CodeList::load()
{
    db::Database& base = database(m_.base);
    boxLength_ = std::min(lists::boxLength(base, m_.table, m_.frenchField, m_.boxLength),
                          lists::boxLength(base, m_.table, m_.arabicField, m_.boxLength));
    rows_.clear();
    newMode_ = false;
    selected_ = 0;
    current_ = 0;
    globals::Texte_Sql = QStringLiteral("select * from ") + m_.table;
    rs_ = base.openRecordset(globals::Texte_Sql);
    for (; !rs_.eof(); rs_.moveNext())
        rows_.push_back({rs_.field("num").toLongLong(), cellText(rs_.field(m_.frenchField)),
                         cellText(rs_.field(m_.arabicField)), true});
    if (rows_.empty()) {
        newMode_ = true;
        return;
    }
    select(0);
}

QStringList CodeList::cells(int row) const
{
    const Row& r = rows_[size_t(row)];
    const int before = r.loaded ? m_.loadBefore : m_.saveBefore;
    const int after = r.loaded ? m_.loadAfter : m_.saveAfter;
    return {QString(before, u' ') + r.french, r.arabic + QString(after, u' ')};
}

bool CodeList::position(qint64 key)
{
    globals::Num_Choisi = std::int32_t(key);
    rs_.moveFirst();
    return rs_.findFirst(QStringLiteral("num = ?"), {key});
}

void CodeList::select(int row)
{
    current_ = row;
    selected_ = row;
    if (rows_.empty()) {
        french.clear();
        arabic.clear();
        frenchRef.clear();
        arabicRef.clear();
        return;
    }
    const QStringList c = cells(row);
    french = m_.trimCells ? c[0].trimmed() : c[0];
    arabic = m_.trimCells ? c[1].trimmed() : c[1];
    frenchRef = french;
    arabicRef = arabic;
    position(key(row));
}

void CodeList::startNew()
{
    french.clear();
    arabic.clear();
    newMode_ = true;
}

bool CodeList::startModify()
{
    if (rows_.empty()) return false;
    select(current_);
    newMode_ = false;
    return true;
}

bool CodeList::complete() const
{
    return !french.trimmed().isEmpty() && !arabic.trimmed().isEmpty();
}

bool CodeList::duplicate(bool skipSelected) const
{
    const QString f = french.trimmed(), a = arabic.trimmed();
    for (int i = 0; i < count(); ++i) {
        if (skipSelected && i == selected_) continue;
        if (rows_[size_t(i)].french == f || rows_[size_t(i)].arabic == a) return true;
    }
    return false;
}

CodeList::Save CodeList::save()
{
    if (!complete()) {
        ui::message(QStringLiteral("Saisie incomplète"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return Save::Incomplete;
    }
    if (french == frenchRef && arabic == arabicRef) return Save::Unchanged;
    if (duplicate(!newMode_)) {
        ui::message(m_.duplicateText, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("ATTENTION"));
        return Save::Duplicate;
    }
    const QString f = french.trimmed(), a = arabic.trimmed();
    int target;
    if (newMode_) {
        rs_.addNew();
        target = count();
    } else {
        if (!position(key(selected_))) throw db::Error(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
        rs_.edit();
        target = selected_;
    }
    rs_.setField(m_.frenchField, f);
    rs_.setField(m_.arabicField, a);
    const qint64 newKey = newMode_ ? rs_.field("num").toLongLong() : 0;
    rs_.update();
    if (newMode_) {
        rows_.push_back({newKey, f, a, false});
        if (m_.selectNewRow) selected_ = target;
    } else {
        rows_[size_t(target)].french = f;
        rows_[size_t(target)].arabic = a;
        rows_[size_t(target)].loaded = false;
    }
    current_ = target;
    newMode_ = false;
    return Save::Written;
}

CodeList::Delete CodeList::remove()
{
    if (rows_.empty()) return Delete::Nothing;
    const qint64 k = key(selected_);
    globals::Num_Choisi = std::int32_t(k);
    if (refused(m_.guard, k)) return Delete::Refused;
    if (!confirmDelete(selected_)) return Delete::NotConfirmed;
    if (position(k)) rs_.remove();
    rows_.erase(rows_.begin() + selected_);
    if (rows_.empty()) {
        current_ = 0;
        newMode_ = true;  // the boxes keep their texts
        return Delete::Deleted;
    }
    select(0);
    return Delete::Deleted;
}

}  // namespace lists
