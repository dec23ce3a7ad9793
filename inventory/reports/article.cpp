/*
 * Lists the designations and, for the chosen one, counts its items in service by entry date and
 * assignment name, then prints those counts through a report template. The flow is load, which
 * chooses the first designation, then choose, which fills rows_, then print, which copies rows_
 * into table tempon2 before printReport runs. The query text is written into the shared
 * globals::Texte_Sql before it is opened.
 */
#include "inventory/reports/article.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QDate>
#include <QDateTime>

namespace reports {

using globals::Base_Principale;

namespace {

// A date as the grid shows it (dd/MM/yyyy); the engine may hand a grouped date back as text.
QString dayText(const QVariant& v)
{
    // Date values and nulls go through dateCell. Text whose first ten characters parse as an ISO
    // day, such as yyyy-MM-dd followed by a time, is shown as that day. Any other text comes back
    // trimmed, unchanged.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.isNull())
        return textfmt::dateCell(v);
    const QString text = v.toString().trimmed();
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? textfmt::dateText(iso) : text;
}

}  // namespace

void ArticleInventory::load()
{
    designations_ = readChoices(QStringLiteral("select * from designat"), QStringLiteral("designation"),
                                QStringLiteral("a_designation"));
    // An empty table gives -1, which leaves chosen_ at -1 and rows_ empty.
    choose(designations_.empty() ? -1 : 0);
}

void ArticleInventory::choose(int index)
{
    rows_.clear();
    // Any out-of-range index, -1 included, clears the choice and leaves rows_ empty, so a later
    // print refuses.
    chosen_ = index >= 0 && index < int(designations_.size()) ? index : -1;
    if (chosen_ < 0)
        return;
    // The interface language picks the assignment column. The same column is grouped on, because
    // the select names it as C1.
    const bool arabic = globals::Langue_Courante == 1;
    // Items are tied to their assignment through Affect: one without a row there is not
    // counted, and two assignments of one name count together.
    globals::Texte_Sql =
        (arabic ? QStringLiteral("select distinct A.date_entree AS A1, count(A.date_entree) As S1 ,C.A_Affectation AS C1")
                : QStringLiteral("select distinct A.date_entree AS A1, count(A.date_entree) As S1 ,C.Affectation AS C1")) +
        QStringLiteral(" from lignes A,affect C where designation = ? and A.affectation = C.num  and suppr = false ") +
        (arabic ? QStringLiteral(" GROUP BY A.date_entree, C.A_Affectation ")
                : QStringLiteral(" GROUP BY A.date_entree, C.Affectation "));
    db::Recordset rs = Base_Principale.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot,
                                                     {designations_[size_t(chosen_)].key});
    // Cells follow the four grid columns: 0 observation, 1 assignment, 2 count, 3 date. The print
    // reads cells 1 to 3 by position, so this order must stay as it is.
    for (; !rs.eof(); rs.moveNext())
        rows_.push_back({QString(), rs.text(QStringLiteral("C1")).trimmed().left(20), rs.text(QStringLiteral("S1")),
                         dayText(rs.field(QStringLiteral("A1")))});
}

common::PrintOutcome ArticleInventory::print(bool arabic, const Output& output) const
{
    // This is the message and refusal for an empty list. chosen_ < 0 always comes with empty rows,
    // since choose clears them.
    if (rows_.empty() || chosen_ < 0) {
        ui::message(QStringLiteral("Liste vid"));
        return common::PrintOutcome::Refused;
    }
    const QString name = templateName(arabic);
    // The designation is read again in the print's language, which can differ from the interface
    // language of the list.
    const QString designation =
        nameOf(QStringLiteral("designat"), arabic ? QStringLiteral("a_designation") : QStringLiteral("designation"),
               designations_[size_t(chosen_)].key);
    const std::vector<QStringList>& rows = rows_;
    const common::PrintJob job{
        .templateName = name,
        .missing = {"Fichier \\" + name + " Absent", QStringLiteral("ATTENTION"), ui::Icon::Critical},
        .language = std::int16_t(arabic ? 1 : -1),
        .letterhead = common::Letterhead::WilayaOnly,
        .textes = {{QStringLiteral("ch10"), designation}},
        .dataFile = globals::Chemin_Base,
        .destination = output.destination,
        .outputPath = output.path,
        .parent = output.parent,
        .writeRows =
            [&rows](db::Database& database) {
                // The counts as shown, assignment names in the interface language.
                database.execute(QStringLiteral("Delete * from tempon2"));
                db::Recordset rs = database.openRecordset(QStringLiteral("Tempon2"), db::RecordsetType::Table);
                for (const QStringList& r : rows) {
                    rs.addNew();
                    // An empty date cell is stored as null. Otherwise the dd/MM/yyyy text goes
                    // through dateParam. The observation cell 0 is not written.
                    rs.setField(QStringLiteral("Date"), r[3].isEmpty() ? QVariant() : db::dateParam(r[3]));
                    rs.setField(QStringLiteral("qantite"), r[2]);
                    rs.setField(QStringLiteral("sens_sortie"), r[1]);
                    rs.update();
                }
            },
    };
    return common::printReport(job);
}

}  // namespace reports
