#include "inventory/lists/sections.h"

#include "common/globals.h"
#include "platform/ui/message.h"

namespace lists {

namespace {
void attention(const QString& text, ui::Icon icon)
{
    ui::message(text, ui::Buttons::Ok, icon, QStringLiteral("ATTENTION"));
}
}  // namespace

Sections::Sections(bool sub) : sub_(sub)
{
    if (sub) {
        table_ = "s_Cla_Des", codeField_ = "Code_S_cla", frenchField_ = "Denom", arabicField_ = "A_Denom";
        nameLength_ = 90;
    } else {
        table_ = "clas_des", codeField_ = "code", frenchField_ = "denom", arabicField_ = "a_denom";
    }
}

void Sections::load()
{
    db::Database& base = globals::Base_Principale;
    nameLength_ = std::min(boxLength(base, table_, frenchField_, nameLength_),
                           boxLength(base, table_, arabicField_, nameLength_));
    // A sub-section's code is a 16-bit number: five digits at most.
    codeLength_ = sub_ ? 5 : boxLength(base, table_, codeField_, 10);
    newMode_ = false;
    selected_ = 0;
    current_ = 0;
    rows_.clear();
    if (!sub_) {
        globals::Texte_Sql = QStringLiteral("select * from clas_des");
        db::Recordset rs = base.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            rows_.push_back({rs.field("num").toLongLong(), cellText(rs.field("code")), cellText(rs.field("denom")),
                             cellText(rs.field("a_denom"))});
        rs.close();
        if (!rows_.empty()) select(0);
        return;
    }
    sections_.clear();
    globals::Texte_Sql = QStringLiteral("select * from clas_des");
    db::Recordset rs = base.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        sections_.push_back({rs.field("num").toLongLong(),
                             cellText(rs.field("code")) + QStringLiteral("  :  ") + cellText(rs.field("denom"))});
    rs.close();
    chosen_ = sections_.empty() ? -1 : 0;
    shown_ = -1;
    if (chosen_ >= 0) showChosen();
}

void Sections::showChosen()
{
    if (chosen_ == shown_ || chosen_ < 0) return;  // no section: no statement with an empty key
    shown_ = chosen_;
    globals::Texte_Sql = QStringLiteral(" select * from S_cla_des  where code_cla = ? order by denom ");
    db::Recordset rs = globals::Base_Principale.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot,
                                                              {sections_[size_t(shown_)].key});
    rows_.clear();
    for (; !rs.eof(); rs.moveNext())
        rows_.push_back({rs.field("num").toLongLong(), cellText(rs.field("Code_S_cla")),
                         cellText(rs.field("Denom")), cellText(rs.field("A_Denom"))});
    rs.close();
    current_ = 0;
    selected_ = 0;
    if (rows_.empty()) return;
    gridEnabled_ = true;
    select(0);
}

QStringList Sections::cells(int row) const
{
    const Row& r = rows_[size_t(row)];
    return {r.code, r.french, r.arabic};
}

void Sections::select(int row)
{
    current_ = row;
    if (rows_.empty()) {
        code.clear();
        french.clear();
        arabic.clear();
        return;
    }
    selected_ = row;
    code = rows_[size_t(row)].code;
    french = rows_[size_t(row)].french;
    arabic = rows_[size_t(row)].arabic;
    codeRef = code;
    frenchRef = french;
    arabicRef = arabic;
    globals::Num_Choisi = std::int32_t(key(row));
}

bool Sections::startNew()
{
    if (sub_ && shown_ < 0) return false;
    code.clear();
    french.clear();
    arabic.clear();
    newMode_ = true;
    if (sub_) {
        // Proposed: the highest code of the section plus one.
        db::Recordset rs = globals::Base_Principale.openRecordset(
            QStringLiteral("select max(Code_S_cla) as m from s_Cla_Des where Code_Cla = ?"),
            db::RecordsetType::Snapshot, {sections_[size_t(shown_)].key});
        const QVariant m = rs.eof() ? QVariant() : rs.field(0);
        rs.close();
        code = QString::number(m.isNull() ? 1 : m.toInt() + 1);
    }
    return true;
}

bool Sections::startModify()
{
    if (rows_.empty()) return false;
    select(current_);
    newMode_ = false;
    return true;
}

bool Sections::duplicate(QString* message) const
{
    const QString c = code.trimmed(), f = french.trimmed(), a = arabic.trimmed();
    for (int i = 0; i < count(); ++i) {
        if (!newMode_ && i == selected_) continue;
        const Row& r = rows_[size_t(i)];
        if (r.code.trimmed() == c || r.french == f || r.arabic == a) {
            *message = sub_ ? QStringLiteral("Cette Sous Classe est dans la liste")
                            : (newMode_ ? QStringLiteral("Cette Classe est dans la liste")
                                        : QStringLiteral("Cette classe est dans la liste"));
            return true;
        }
    }
    return false;
}

Sections::Save Sections::save()
{
    if (code.trimmed().isEmpty() || french.trimmed().isEmpty() || arabic.trimmed().isEmpty()) {
        attention(QStringLiteral("Saisie incomplète"), ui::Icon::Critical);
        return Save::Incomplete;
    }
    int number = 0;
    if (sub_) {
        bool ok = false;
        number = code.trimmed().toInt(&ok);
        if (!ok || number < 1 || number > 32767) {
            attention(QStringLiteral("Saisie incorrecte"), ui::Icon::Critical);
            return Save::Incorrect;
        }
    }
    const bool same = french == frenchRef && arabic == arabicRef && (sub_ || code == codeRef);
    if (same) return Save::Unchanged;
    QString text;
    if (duplicate(&text)) {
        attention(text, ui::Icon::Exclamation);
        return Save::Duplicate;
    }
    const qint64 own = newMode_ ? -1 : key(selected_);
    globals::Num_Choisi = std::int32_t(own);
    db::Recordset rs = globals::Base_Principale.openRecordset(
        QStringLiteral("select * from %1 where num = ?").arg(table_), db::RecordsetType::Dynaset, {own});
    int target;
    if (newMode_) {
        rs.addNew();
        target = count();
    } else {
        if (rs.eof()) throw db::Error(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
        rs.edit();
        target = selected_;
    }
    if (sub_) {
        rs.setField(codeField_, number);
        rs.setField("Code_Cla", sections_[size_t(shown_)].key);
    } else {
        rs.setField(codeField_, code.trimmed());
    }
    rs.setField(frenchField_, french.trimmed());
    rs.setField(arabicField_, arabic.trimmed());
    const qint64 newKey = rs.field("num").toLongLong();
    rs.update();
    rs.close();
    const Row r{newMode_ ? newKey : own, sub_ ? QString::number(number) : code.trimmed(), french.trimmed(),
                arabic.trimmed()};
    if (newMode_) rows_.push_back(r);
    else rows_[size_t(target)] = r;
    current_ = target;
    newMode_ = false;
    gridEnabled_ = true;
    return Save::Written;
}

Sections::Delete Sections::remove()
{
    if (rows_.empty()) return Delete::Nothing;
    const qint64 k = key(selected_);
    globals::Num_Choisi = std::int32_t(k);
    const Guard guard{Base::Principale,
                      sub_ ? QStringLiteral("select count(*) as n from designat where Code_S_Cla = ?")
                           : QStringLiteral("select count(*) as n from s_Cla_Des where Code_Cla = ?"),
                      QStringLiteral("Cette fiche ne peut pas être supprimée"), ui::Icon::None, QString()};
    if (refused(guard, k)) return Delete::Refused;
    if (!confirmDelete(selected_)) return Delete::NotConfirmed;
    globals::Base_Principale.execute(QStringLiteral("delete from %1 where num = ?").arg(table_), {k});
    rows_.erase(rows_.begin() + selected_);
    if (rows_.empty()) {
        current_ = 0;
        if (sub_) gridEnabled_ = false;
        return Delete::Deleted;
    }
    select(0);
    return Delete::Deleted;
}

}  // namespace lists
