/*
 * Holds the section inventory's data. It keeps the sections of Clas_Des, the sub-sections of the
 * chosen section from S_Cla_Des, and for the chosen sub-section the recap rows and the detail
 * rows. Recap rows are counts by designation and state; detail rows are one line per item.
 * Choosing a section clears everything below it and picks its first sub-section, and choosing a
 * sub-section refills both sheets. Printing checks the choice again, rereads the section name and
 * builds the lines. The recap is counted afresh from the database; the detail uses the rows
 * already shown.
 */
#include "inventory/reports/section.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "platform/db/db.h"

namespace reports {

using globals::Base_Principale;

namespace {

// The entries of a section or sub-section box: its code, two blanks and its name in the
// interface language.
std::vector<Choice> readEntries(const QString& sql, const QString& code, const QString& french,
                                const QString& arabic, const QVariantList& params = {})
{
    std::vector<Choice> out;
    globals::Texte_Sql = sql;
    db::Recordset rs = Base_Principale.openRecordset(sql, db::RecordsetType::Snapshot, params);
    const QString& name = globals::Langue_Courante == 1 ? arabic : french;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.field(QStringLiteral("num")).toLongLong(), rs.text(code) + "  " + rs.text(name)});
    return out;
}

}  // namespace

void SectionInventory::load()
{
    sections_ = readEntries(QStringLiteral("select * from Clas_Des"), QStringLiteral("code"),
                            QStringLiteral("denom"), QStringLiteral("a_denom"));
    section_ = -1;
    // An empty list passes -1, which leaves no section, no sub-sections and empty sheets.
    chooseSection(sections_.empty() ? -1 : 0);
}

void SectionInventory::chooseSection(int index)
{
    // Any out-of-range index, -1 included, leaves no section chosen.
    section_ = index >= 0 && index < int(sections_.size()) ? index : -1;
    subSections_.clear();
    subSection_ = -1;
    // Until a sub-section is chosen nothing of the section shown before stays on view.
    recap_.clear();
    detail_.clear();
    if (section_ < 0)
        return;
    // Only the sub-sections whose code_cla is the chosen section's key.
    subSections_ = readEntries(QStringLiteral("select * from S_Cla_Des where code_cla = ?"),
                               QStringLiteral("Code_S_cla"), QStringLiteral("Denom"), QStringLiteral("A_Denom"),
                               {sections_[size_t(section_)].key});
    // The first sub-section is chosen at once; with none, subSection_ stays -1 and the sheets stay
    // empty.
    if (!subSections_.empty())
        chooseSubSection(0);
}

void SectionInventory::chooseSubSection(int index)
{
    // An out-of-range index clears the choice but leaves the recap and detail as they were.
    if (index < 0 || index >= int(subSections_.size())) {
        subSection_ = -1;
        return;
    }
    subSection_ = index;
    recap_.clear();
    detail_.clear();
    const qint64 key = subSections_[size_t(index)].key;
    fillRecap(key);
    fillDetail(key);
}

// Counts the items in service of one sub-section per name and state. Rows are numbered from 1 in
// the engine's order, each being number, name, count and state.
std::vector<QStringList> SectionInventory::count(qint64 subSection, bool arabic)
{
    // The Arabic recap counts the same items, grouped by the Arabic names.
    globals::Texte_Sql =
        (arabic ? QStringLiteral("select distinct B.A_designation AS A1,count(B.designation) As S1 ,C.A_etat AS C1")
                : QStringLiteral("select distinct B.designation AS A1,count(B.designation) As S1 ,C.etat AS C1")) +
        QStringLiteral(" from lignes A,designat B,etats C, s_cla_des D where D.num = ?"
                       " and A.designation = B.num and A.etat = C.num and B.Code_S_cla = D.num"
                       " and suppr = false") +
        (arabic ? QStringLiteral(" GROUP BY B.A_designation, C.A_etat") : QStringLiteral(" GROUP BY B.designation, C.etat"));
    db::Recordset rs = Base_Principale.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot, {subSection});
    std::vector<QStringList> out;
    // Two chairs in one state and one in another give rows 1 and 2, with counts 2 and 1.
    for (int n = 1; !rs.eof(); rs.moveNext(), ++n)
        out.push_back({QString::number(n), rs.text(QStringLiteral("A1")), rs.text(QStringLiteral("S1")),
                       rs.text(QStringLiteral("C1"))});
    return out;
}

void SectionInventory::fillRecap(qint64 key)
{
    // Six cells: the number, an empty second cell, the name, the count, the state and an empty
    // last cell.
    for (const QStringList& r : count(key, false))
        recap_.push_back({r[0], QString(), r[1], r[2], r[3], QString()});
}

void SectionInventory::fillDetail(qint64 key)
{
    globals::Texte_Sql = QStringLiteral(
        "select lignes.n_inscri AS N1, designat.num AS N2 from lignes, designat"
        " where Lignes.designation = designat.num and suppr = false and code_S_cla = ?"
        " order by lignes.designation");
    db::Recordset rs = Base_Principale.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot, {key});
    // With no item the detail stays empty and designat is not read.
    if (rs.eof())
        return;
    // Names read once per fill; a key without its row gives a blank name.
    const Names designations = Names::read(QStringLiteral("designat"), QStringLiteral("designation"));
    // Each item counts 1; its state and remark cells stay empty.
    for (int n = 1; !rs.eof(); rs.moveNext(), ++n)
        detail_.push_back({QString::number(n), rs.text(QStringLiteral("N1")),
                           designations.french(rs.field(QStringLiteral("N2")).toLongLong()), QStringLiteral("1"),
                           QString(), QString()});
}

bool SectionInventory::printable(Sheet sheet) const
{
    // Needs both a section and a sub-section chosen and at least one row on that sheet.
    return section_ >= 0 && subSection_ >= 0 && !rows(sheet).empty();
}

common::PrintOutcome SectionInventory::print(Sheet sheet, bool arabic, const QString& date,
                                             const Output& output) const
{
    if (!printable(sheet))
        return common::PrintOutcome::Refused;
    const bool recap = sheet == Sheet::Recap;
    const QString kind = arabic ? (recap ? QStringLiteral(" حــوصــلـة ") : QStringLiteral("تــفــصــيــل"))
                                : (recap ? QStringLiteral("Récap") : QStringLiteral("Détail"));
    // The section (not the sub-section) in the print's language, found again at print time.
    const QString section = nameOf(QStringLiteral("clas_des"), arabic ? QStringLiteral("a_denom") : QStringLiteral("denom"),
                                   sections_[size_t(section_)].key);
    // The keys are taken now and captured by value; the detail rows are captured by reference, so
    // the lines must be built inside printSheet while this object lives.
    const qint64 subSection = subSections_[size_t(subSection_)].key;
    const std::vector<SheetRow>& shown = detail_;
    // The date goes through Inverse_Date for an Arabic print and is only trimmed for a French one.
    return printSheet({
        .arabic = arabic,
        .ch10 = section,
        .ch12 = arabic ? common::Inverse_Date(date) : date.trimmed(),
        .ch15 = kind,
        .lines =
            [recap, arabic, subSection, &shown] {
                std::vector<SheetLine> lines;
                // Recap lines carry number, name, count and state; detail lines carry inventory
                // number, name, 1 and the state cell.
                if (recap) {
                    // Counted again: the print shows the database as it is now.
                    for (const QStringList& r : count(subSection, arabic))
                        lines.push_back({r[0], r[1], r[2], r[3], std::nullopt});
                } else {
                    // The detail as shown, cells untouched.
                    for (const SheetRow& r : shown)
                        lines.push_back({r[1], r[2], QStringLiteral("1"), r[4], std::nullopt});
                }
                return lines;
            },
        .output = output,
    });
}

}  // namespace reports
