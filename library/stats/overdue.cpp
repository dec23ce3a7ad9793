/*
 * Builds the list of overdue loans at a report date and prints it. load reads each book's call
 * number and title once into titles_, keyed by the trimmed, case-folded call number. fill then
 * runs the loan query at a date and looks each loan's title up there, so titles show only after
 * load has run. accept turns a typed text into a date before filling, and title and print read the
 * date of the last fill. rows_ holds at least one row: a single blank one when nothing is overdue
 * or the query fails.
 */
#include "library/stats/overdue.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "platform/ui/message.h"

namespace lib::stats {

namespace {

QString key(const QString& cote)
{
    // Call numbers match whatever their case or their spaces at either end: " ab12 " and "AB12"
    // give the same key.
    return cote.trimmed().toCaseFolded();
}

}  // namespace

bool OverdueList::load()
{
    // A reload starts empty, so titles removed since the last load no longer match.
    titles_.clear();
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("Select cote, Titre from livre"),
                                                                  db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString k = key(rs.text("cote"));
            // When call numbers are duplicated, the title read first is kept.
            if (!titles_.contains(k))
                titles_.insert(k, rs.text("Titre"));
        }
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    return true;
}

bool OverdueList::fill(const QDate& date)
{
    // The reset happens before the query. If the query throws, the list is one blank row with
    // count 0, while date_ already holds the new date.
    rows_ = {OverdueRow{}};
    count_ = 0;
    date_ = date;
    std::vector<OverdueRow> rows;
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(
            QStringLiteral("select pret.carte,cote,Date_pret,date_rest,restitution,nom,prenom"
                           " from pret,abonne where pret.carte = abonne.carte"
                           " and pret.restitution = false and abonne.suppr = false"
                           " and date_rest < ?"),
            db::RecordsetType::Snapshot, {date});
        for (; !rs.eof(); rs.moveNext()) {
            OverdueRow r;
            // Rows are numbered from 1 in the order the query returns them.
            r.ordre = QString::number(rows.size() + 1);
            r.carte = rs.text("carte");
            r.nom = u' ' + rs.text("nom");
            r.prenom = u' ' + rs.text("prenom");
            r.cote = rs.text("cote");
            const auto t = titles_.constFind(key(r.cote));
            // A call number with no book leaves titre empty. A title that is found gets one
            // leading blank, like the names.
            if (t != titles_.cend())
                r.titre = u' ' + *t;
            const QDate lent = rs.field("Date_pret").toDate();
            r.datePret = textfmt::dateText(lent);
            const QDate due = rs.field("date_rest").toDate();
            // Example: a loan due the day before the report date gives daysTo = 1. The query's
            // strict < keeps every delay at 1 or more. An invalid due date leaves retard empty.
            if (due.isValid())
                r.retard = QString::number(due.daysTo(date));
            rows.push_back(std::move(r));
        }
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    count_ = qint64(rows.size());
    // When nothing matched, rows_ keeps its single blank row for the grid.
    if (!rows.empty())
        rows_ = std::move(rows);
    return true;
}

bool OverdueList::accept(const QString& typed)
{
    // A text of ten characters that is no date never reaches the statement.
    const QDate day = common::typedDate(typed);
    // An invalid day leaves rows_, count_ and date_ as they were.
    if (!day.isValid()) {
        ui::message(QStringLiteral("Date incorrecte"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return false;
    }
    return fill(day);
}

QString OverdueList::title() const
{
    const QString shown = textfmt::dateText(date_);
    // Language 1 gives the Arabic heading and passes the date through Inverse_Date. Any other
    // value gives the French heading.
    if (globals::Langue_Courante == 1)
        return QStringLiteral("تـأخـرات في الإرجــاع") + u'\n' + QStringLiteral("   إلى يــوم   ") +
               common::Inverse_Date(shown);
    return QStringLiteral("Retards dans les retours") + u'\n' + QStringLiteral("à la date du  ") + shown;
}

common::PrintOutcome OverdueList::print(bool arabic, report::Destination destination, const QString& outputPath,
                                        QWidget* parent) const
{
    // count_ is 0 both for an empty list and after a failed fill, so neither case prints.
    if (count_ == 0) {
        ui::message(QStringLiteral("Aucun retard constaté"), ui::Buttons::Ok, ui::Icon::None);
        return common::PrintOutcome::Refused;
    }
    const QString name = templateName(arabic);
    common::PrintJob job{
        .templateName = name,
        .missing = {QStringLiteral("Fichier \\") + name + QStringLiteral(" absent"), QStringLiteral("ATTENTION")},
        .language = std::int16_t(arabic ? 1 : -1),
        .textes = {{QStringLiteral("D1"), date_}},
        .destination = destination,
        .outputPath = outputPath,
        .parent = parent,
    };
    return common::printReport(job);
}

}  // namespace lib::stats
