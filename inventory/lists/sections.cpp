/*
 * Keeps the state behind the sections and sub-sections windows: the keyed member of each table,
 * the texts of the boxes, and the values they held when their row was chosen. For sub-sections it
 * also keeps the sections that one can be filed under. load reads the length limits and the rows;
 * in the sub-sections case it fills the chooser, and showChosen then lists the sub-sections of one
 * section. startNew, save and remove serve the entry panel: save checks the entry, compares it
 * with the reference values, tests for a duplicate and then writes.
 */
#include "inventory/lists/sections.h"

#include "common/state/globals.h"
#include "platform/ui/message.h"

namespace lists {

namespace {

void attention(const QString& text, ui::Icon icon)
{
    ui::message(text, ui::Buttons::Ok, icon, QStringLiteral("ATTENTION"));
}

const QString kInUse = QStringLiteral("Cette fiche ne peut pas être supprimée");

// Both members use these three columns, 950 + 3100 + 3100 = 7150 twips wide in all.
std::vector<keyed::Column> codeAndNames()
{
    return {{.heading = "Code", .twips = 950, .alignment = Qt::AlignCenter},
            {.heading = "Intitulé", .twips = 3100, .alignment = Qt::AlignCenter},
            {.heading = "التسمـية", .twips = 3100, .alignment = Qt::AlignCenter}};
}

// A code compares trimmed; names compare as stored.
const std::vector<keyed::Compared> kCompared = {
    {.field = Sections::Code, .trimStored = true}, {.field = Sections::French}, {.field = Sections::Arabic}};

}  // namespace

const keyed::Member& sectionsMember(bool sub)
{
    // Each static is built on the first call and is then shared by every window of its kind. A
    // section cannot be deleted while rows of s_Cla_Des refer to it, and a sub-section cannot be
    // deleted while rows of designat do.
    static const keyed::Member sections{
        .base = keyed::Base::Principale,
        .table = "clas_des",
        .fields = {"code", "denom", "a_denom"},
        .columns = codeAndNames(),
        .duplicates = {.fields = kCompared,
                       .whenNew = alreadyListed("Cette Classe est dans la liste"),
                       .whenModified = alreadyListed("Cette classe est dans la liste")},
        .deletion = guardedDeletion("select count(*) as n from s_Cla_Des where Code_Cla = ?", plainRefusal(kInUse)),
        .emptyMeansNew = false,
        .newRowSelected = false,
    };
    static const keyed::Member subSections{
        .base = keyed::Base::Principale,
        .table = "s_Cla_Des",
        .fields = {"Code_S_cla", "Denom", "A_Denom", "Code_Cla"},
        .columns = codeAndNames(),
        .duplicates = {.fields = kCompared, .whenNew = alreadyListed("Cette Sous Classe est dans la liste")},
        .deletion = guardedDeletion("select count(*) as n from designat where Code_S_Cla = ?", plainRefusal(kInUse)),
        .emptyMeansNew = false,
        .newRowSelected = false,
    };
    return sub ? subSections : sections;
}

Sections::Sections(bool sub) : ListState(sectionsMember(sub)), sub_(sub), nameLength_(sub ? 90 : 50) {}

QStringList Sections::cellsOf(const keyed::Row& row)
{
    return {row.text(Code), row.text(French), row.text(Arabic)};
}

void Sections::load()
{
    // One limit serves both name boxes: the smaller of the lengths that boxLength gives for the
    // French and Arabic fields, starting from 90 or 50.
    nameLength_ = std::min(list_.boxLength(French, nameLength_), list_.boxLength(Arabic, nameLength_));
    // A sub-section's code is a 16-bit number: five digits at most.
    codeLength_ = sub_ ? 5 : list_.boxLength(Code, 10);
    // The section query runs in both modes: for sections it is the list itself, and for
    // sub-sections it fills the chooser.
    globals::Texte_Sql = QStringLiteral("select * from clas_des");
    if (!sub_) {
        list_.load(globals::Texte_Sql, {}, [](const keyed::Row& r, int) { return cellsOf(r); });
        if (!list_.isEmpty()) select(0);
        return;
    }
    list_.clear();
    sections_.clear();
    db::Recordset rs = globals::Base_Principale.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        sections_.push_back({rs.field("num").toLongLong(), rs.text("code") + QStringLiteral("  :  ") + rs.text("denom")});
    rs.close();
    // The first section is chosen. Setting shown_ to -1 makes showChosen load it even when chosen_
    // already held 0.
    chosen_ = sections_.empty() ? -1 : 0;
    shown_ = -1;
    if (chosen_ >= 0) showChosen();
}

void Sections::showChosen()
{
    if (chosen_ == shown_ || chosen_ < 0) return;  // no section: no statement with an empty key
    shown_ = chosen_;
    globals::Texte_Sql = QStringLiteral(" select * from S_cla_des  where code_cla = ? order by denom ");
    list_.load(globals::Texte_Sql, {sections_[size_t(shown_)].key}, [](const keyed::Row& r, int) { return cellsOf(r); });
    // When the section has no sub-sections, nothing is selected and gridEnabled_ keeps its earlier
    // value.
    if (list_.isEmpty()) return;
    gridEnabled_ = true;
    select(0);
}

void Sections::select(int row)
{
    list_.select(row);
    // An empty list clears the boxes, so the panel cannot show the texts of a row that no longer
    // exists.
    if (list_.isEmpty()) {
        code.clear();
        french.clear();
        arabic.clear();
        return;
    }
    const QStringList c = cells(row);
    code = c[Code];
    french = c[French];
    arabic = c[Arabic];
    // The references keep what the row showed, so that save can tell an untouched entry from an
    // edited one.
    codeRef = code;
    frenchRef = french;
    arabicRef = arabic;
}

bool Sections::startNew()
{
    // With no section shown there is no key to file a new sub-section under, so the panel does not
    // open.
    if (sub_ && shown_ < 0) return false;
    code.clear();
    french.clear();
    arabic.clear();
    list_.setNewMode(true);
    if (sub_) {
        // Proposed: the highest code of the section plus one.
        db::Recordset rs = globals::Base_Principale.openRecordset(
            QStringLiteral("select max(Code_S_cla) as m from s_Cla_Des where Code_Cla = ?"),
            db::RecordsetType::Snapshot, {sections_[size_t(shown_)].key});
        // A section with no sub-sections gives Null from max, and the proposal starts at 1; a
        // highest code of 12 proposes 13.
        const QVariant m = rs.eof() ? QVariant() : rs.field(0);
        rs.close();
        // A code is a 16-bit number: past 32 767 none is proposed (a free lower one may be typed).
        if (!m.isNull() && m.toInt() >= 32767)
            attention(QStringLiteral("Plus aucun code de sous-section à proposer (32 767 atteint)"), ui::Icon::Critical);
        else
            code = QString::number(m.isNull() ? 1 : m.toInt() + 1);
    }
    return true;
}

Sections::Save Sections::save()
{
    if (code.trimmed().isEmpty() || french.trimmed().isEmpty() || arabic.trimmed().isEmpty()) {
        incomplete();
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
    // For sub-sections the code is left out of the comparison, because its box can be edited only
    // in new mode.
    const bool same = french == frenchRef && arabic == arabicRef && (sub_ || code == codeRef);
    if (same) return Save::Unchanged;
    const QString f = keyed::fitted(french, nameLength_), a = keyed::fitted(arabic, nameLength_);
    const QString typedCode = keyed::fitted(code, codeLength_);
    if (list_.duplicate({typedCode, f, a})) return Save::Duplicate;
    // A sub-section code is stored and shown as a plain number, so "007" typed in the box is
    // written as 7 and shown as "7".
    const QString shownCode = sub_ ? QString::number(number) : typedCode;
    QVariantList values{sub_ ? QVariant(number) : QVariant(shownCode), f, a};
    if (sub_) values << sections_[size_t(shown_)].key;
    write(values, {shownCode, f, a});
    gridEnabled_ = true;
    return Save::Written;
}

Sections::Delete Sections::remove()
{
    // When the last sub-section of the shown section is deleted, the grid is disabled; the
    // sections list leaves the grid as it is.
    return removeChosen([this] {
        if (sub_) gridEnabled_ = false;
    });
}

}  // namespace lists
