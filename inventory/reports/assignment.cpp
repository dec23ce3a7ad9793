/*
 * Lists the assignments and, for the chosen one, fills two sheets: a recap that counts items in
 * service by designation and state, and a detail with one row per item. Both sheets are rebuilt on
 * each choose and share the six-cell SheetRow layout. print hands the chosen sheet to printSheet.
 * Each query is written into the shared globals::Texte_Sql before it is opened.
 */
#include "inventory/reports/assignment.h"

#include "common/state/globals.h"
#include "platform/db/db.h"

namespace reports {

using globals::Base_Principale;

void AssignmentInventory::load()
{
    assignments_ = readChoices(QStringLiteral("select * from Affect"), QStringLiteral("affectation"),
                               QStringLiteral("a_affectation"));
    // Loading drops any earlier choice and both sheets, so nothing shows until choose runs.
    chosen_ = -1;
    recap_.clear();
    detail_.clear();
}

void AssignmentInventory::choose(int index)
{
    // Clearing comes first so that an invalid index leaves both sheets empty.
    recap_.clear();
    detail_.clear();
    chosen_ = index >= 0 && index < int(assignments_.size()) ? index : -1;
    if (chosen_ < 0)
        return;
    const qint64 key = assignments_[size_t(chosen_)].key;
    fillRecap(key);
    fillDetail(key);
}

void AssignmentInventory::fillRecap(qint64 key)
{
    // French names whatever the language; an item whose designation or state has no row is
    // not counted.
    globals::Texte_Sql = QStringLiteral(
        "select distinct B.designation AS A1,count(B.designation) As S1 ,C.etat AS C1"
        " from lignes A,designat B,etats C where affectation = ?"
        " and A.designation = B.num  and A.etat = C.num  and suppr = false "
        " GROUP BY B.designation, C.etat");
    db::Recordset rs = Base_Principale.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot, {key});
    // k numbers the groups from 1, so the third group gets "3". Cells are number, the dash
    // placeholder, designation, count, state, and an empty observation.
    for (int k = 1; !rs.eof(); rs.moveNext(), ++k)
        recap_.push_back({QString::number(k), QStringLiteral("---"), rs.text(QStringLiteral("A1")),
                          rs.text(QStringLiteral("S1")), rs.text(QStringLiteral("C1")), QString()});
}

void AssignmentInventory::fillDetail(qint64 key)
{
    const bool arabic = globals::Langue_Courante == 1;
    // Names read once for the whole sheet; a designation or state that no longer exists shows
    // blank.
    const Names designations = Names::read(QStringLiteral("designat"), QStringLiteral("designation"),
                                           QStringLiteral("a_designation"));
    // Each names table is read once for the whole sheet rather than once per item.
    const Names states = Names::read(QStringLiteral("etats"), QStringLiteral("etat"), QStringLiteral("a_etat"));
    globals::Texte_Sql = QStringLiteral("select * from lignes where suppr = false and affectation = ?");
    db::Recordset rs = Base_Principale.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot, {key});
    for (int k = 1; !rs.eof(); rs.moveNext(), ++k) {
        // The Arabic interface shows the Arabic remark when there is one, else the remark the
        // register keeps.
        QString remark = rs.text(QStringLiteral("obs"));
        // An Arabic remark made only of spaces counts as absent.
        if (arabic && !rs.text(QStringLiteral("a_obs")).trimmed().isEmpty())
            remark = rs.text(QStringLiteral("a_obs"));
        const QVariant designation = rs.field(QStringLiteral("designation"));
        const QVariant state = rs.field(QStringLiteral("etat"));
        // Each item puts "1" in the count column, so the detail uses the same columns as the
        // recap.
        detail_.push_back({QString::number(k), rs.text(QStringLiteral("n_inscri")),
                           designation.isNull() ? QString() : designations.name(designation.toLongLong(), arabic),
                           QStringLiteral("1"),
                           state.isNull() ? QString() : states.name(state.toLongLong(), arabic), remark});
    }
}

common::PrintOutcome AssignmentInventory::print(Sheet sheet, bool arabic, const QString& date,
                                                const Output& output) const
{
    const std::vector<SheetRow>& rows = this->rows(sheet);
    // This refusal shows no message, unlike the article print.
    if (rows.empty() || chosen_ < 0)
        return common::PrintOutcome::Refused;
    const bool recap = sheet == Sheet::Recap;
    // kind labels the sheet in ch15, in the print's language.
    const QString kind = arabic ? (recap ? QStringLiteral("حـوصـلـة") : QStringLiteral("تـفـصـيـل"))
                                : (recap ? QStringLiteral("(Récap)") : QStringLiteral("(Détail)"));
    // The assignment named in the print's language, found again at print time.
    const QString assignment =
        nameOf(QStringLiteral("Affect"), arabic ? QStringLiteral("a_affectation") : QStringLiteral("affectation"),
               assignments_[size_t(chosen_)].key);
    return printSheet({
        .arabic = arabic,
        .ch10 = assignment,
        .ch12 = date.trimmed(),
        .ch15 = kind,
        .lines =
            [&rows] {
                // The sheet as shown, each cell trimmed, with its observation.
                std::vector<SheetLine> lines;
                lines.reserve(rows.size());
                // Cell 0, the row number, is not printed, and cells 1 to 5 become the line.
                for (const SheetRow& r : rows)
                    lines.push_back({r[1].trimmed(), r[2].trimmed(), r[3].trimmed(), r[4].trimmed(),
                                     r[5].trimmed()});
                return lines;
            },
        .output = output,
    });
}

}  // namespace reports
