/*
 * Counts the loans of a period for the activity report and turns them into grid rows, totals and a
 * print. run passes the two typed texts to checkPeriod, which stores the dates and the period
 * caption. Then count builds the label list for the chosen breakdown, fills it from one grouped
 * query on Pret, and hands it to computeTotals for the column sums and shares. print reads only
 * the title, period, rows and totals that these steps left behind.
 */
#include "library/stats/activity.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "library/stats/report_rows.h"
#include "platform/ui/message.h"

#include <QHash>

namespace lib::stats {

namespace {

const QString kAttention = QStringLiteral("ATTENTION");

// Every refusal in this report goes through one critical box titled ATTENTION with a single Ok
// button.
void refuse(const QString& text)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, kAttention);
}

// The loans of one key: all of them, the boys among them, the returned ones and the returned boys.
// Girls are derived later by subtraction.
struct Counts {
    qint64 all = 0, boys = 0, returned = 0, returnedBoys = 0;
};

// One row of the breakdown: its label and the value of the breakdown's column.
struct RowKey {
    QString label;
    qint64 key = 0;
};

// The `pret` column each breakdown splits on; names of ours, never input.
QString columnOf(Breakdown b)
{
    switch (b) {
    case Breakdown::Theme:
        return QStringLiteral("num_theme");
    case Breakdown::Language:
        return QStringLiteral("Langue");
    case Breakdown::Class:
        return QStringLiteral("num_classe");
    case Breakdown::Global:
        break;
    }
    // Global is the only case left, so it splits on Proffession, where the Global keys 1 and 0 are
    // matched.
    return QStringLiteral("Proffession");
}

QString titleOf(Breakdown b, bool arabic)
{
    switch (b) {
    case Breakdown::Theme:
        return arabic ? QStringLiteral("الـنـشاط حـسـب الـصـنـف") : QStringLiteral("Activité selon les genres");
    case Breakdown::Language:
        return arabic ? QStringLiteral("الـنـشاط حـسـب اللـغــات") : QStringLiteral("Activité selon les langues");
    case Breakdown::Class:
        return arabic ? QStringLiteral("الـنـشاط حـسـب الأقــســام") : QStringLiteral("Activité selon les classes");
    case Breakdown::Global:
        break;
    }
    return arabic ? QStringLiteral("الـنـشاط الــعــام") : QStringLiteral("Activité globale");
}

// The loans of the period by the breakdown's column, in one reading of `pret`.
QHash<qint64, Counts> countByKey(const QString& column, const QDate& first, const QDate& last)
{
    QHash<qint64, Counts> out;
    // The column name is spliced in from columnOf while both dates are bound. Grouping by key, sex
    // and return state can give several rows per key, which are summed here. For example, rows
    // (key 3, Sexe 0, returned, n 5) and (key 3, Sexe 1, not returned, n 2) give all 7, boys 5,
    // returned 5 and returnedBoys 5.
    db::Recordset rs = globals::Base_Principale.openRecordset(
        QStringLiteral("select %1 as k, Sexe, restitution, count(*) as n from Pret"
                       " where date_Pret >= ? and date_Pret <= ? group by %1, Sexe, restitution")
            .arg(column),
        db::RecordsetType::Snapshot, {first, last});
    for (; !rs.eof(); rs.moveNext()) {
        // A loan with no value in the breakdown's column belongs to no row and is dropped.
        if (rs.field("k").isNull())
            continue;
        Counts& c = out[rs.field("k").toLongLong()];
        const qint64 n = rs.field("n").toLongLong();
        // A null or non-zero Sexe is not a boy, so such a loan is counted among the girls.
        const bool boy = !rs.field("Sexe").isNull() && rs.field("Sexe").toInt() == 0;
        const bool back = rs.field("restitution").toBool();
        c.all += n;
        if (boy)
            c.boys += n;
        if (back) {
            c.returned += n;
            if (boy)
                c.returnedBoys += n;
        }
    }
    rs.close();
    return out;
}

}  // namespace

bool ActivityReport::checkPeriod(const QString& firstText, const QString& lastText)
{
    // Surrounding blanks are cut before the check and before the texts go into the caption.
    QString f = firstText.trimmed(), l = lastText.trimmed();
    // A text of ten characters that is no date is refused with the date message.
    const auto rules = common::calendarPeriod({QStringLiteral("Saisie incomplète"), kAttention},
                                              {QStringLiteral("Plage de dates incorrecte"), kAttention});
    const auto typed = common::typedPeriod(f, l, rules);
    // On refusal, first_, last_ and period_ keep their earlier values.
    if (!typed)
        return false;
    const QDate a = typed.firstDate(), b = typed.lastDate();
    first_ = a;
    last_ = b;
    // Langue_Courante 1 gives the Arabic caption, built from Inverse_Date of each typed text.
    // Equal dates take the one-day wording with the first text only, in either language.
    if (globals::Langue_Courante == 1)
        period_ = a == b ? QStringLiteral(" يـــوم  ") + common::Inverse_Date(f)
                         : QStringLiteral(" مــن ") + common::Inverse_Date(f) + QStringLiteral(" إلـى ") +
                               common::Inverse_Date(l);
    else
        period_ = a == b ? QStringLiteral("Journée du ") + f : QStringLiteral("Période du ") + f + QStringLiteral(" au ") + l;
    return true;
}

bool ActivityReport::run(const QString& first, const QString& last, Breakdown breakdown)
{
    if (!checkPeriod(first, last))
        return false;
    return count(breakdown);
}

bool ActivityReport::count(Breakdown breakdown)
{
    // The list starts as one blank row, so a refusal or an engine error leaves a single empty grid
    // line. The title is set before anything can fail, so it changes even then.
    rows_ = {ActivityRow{}};
    title_ = titleOf(breakdown, globals::Langue_Courante == 1);
    std::vector<RowKey> keys;
    try {
        if (breakdown == Breakdown::Theme || breakdown == Breakdown::Class) {
            const bool themes = breakdown == Breakdown::Theme;
            db::Recordset rs = globals::Base_Principale.openRecordset(
                themes ? QStringLiteral("select * from Themes order by num")
                       : QStringLiteral("select * from classes order by ordre"),
                db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                keys.push_back({u' ' + rs.text(themes ? "themes" : "Classe"), rs.field("Num").toLongLong()});
            rs.close();
            // An empty Themes or classes table stops the report with that list's own message,
            // before Pret is read.
            if (keys.empty()) {
                refuse(themes ? QStringLiteral("Initialisation des thèmes requise")
                              : QStringLiteral("Initialisation des classes requise"));
                return false;
            }
        } else if (breakdown == Breakdown::Language) {
            // Language keys are the fixed values 0 to 3, in this order. A loan whose Langue holds
            // any other value is counted in no row.
            const char* const names[4] = {"Langue Arabe", "Langue Française", "Langue Anglaise", "Autres Langues"};
            for (int i = 0; i < 4; ++i)
                keys.push_back({u' ' + QString::fromUtf8(names[i]), i});
        } else {
            // Teachers are key 1 and students key 0 of Proffession, listed teachers first.
            keys = {{QStringLiteral(" Enseignants"), 1}, {QStringLiteral(" Etudiants"), 0}};
        }
        // One query serves all rows. A key with no loans gets a zeroed Counts from value(), so
        // every label keeps its row.
        const QHash<qint64, Counts> counts = countByKey(columnOf(breakdown), first_, last_);
        std::vector<ActivityRow> rows;
        rows.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            ActivityRow r;
            // Row numbers start at 1. Every breakdown except Global puts a blank before the
            // number.
            r.cells[0] = breakdown == Breakdown::Global ? QString::number(i + 1) : u' ' + QString::number(i + 1);
            r.cells[1] = keys[i].label;
            const Counts c = counts.value(keys[i].key);
            r.cells[2] = countCell(c.boys);
            // Girls are all loans minus the boys', and returned girls are found the same way two
            // lines below.
            r.cells[3] = countCell(c.all - c.boys);
            r.cells[4] = countCell(c.all);
            // Cells 5 and 9 stay empty here; computeTotals fills them with shares.
            r.cells[6] = countCell(c.returnedBoys);
            r.cells[7] = countCell(c.returned - c.returnedBoys);
            r.cells[8] = countCell(c.returned);
            rows.push_back(std::move(r));
        }
        rows_ = std::move(rows);
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    // Totals are computed only after a successful count, because the refusal and error paths
    // return before this point.
    computeTotals();
    return true;
}

void ActivityReport::computeTotals()
{
    totals_ = {};
    std::array<qint64, 10> sums{};
    // Each count column is summed from its cell texts through cellValue, so a total reflects
    // exactly what its rows show.
    for (int c : {2, 3, 4, 6, 7, 8}) {
        for (const ActivityRow& r : rows_)
            sums[size_t(c)] += qint64(cellValue(r.cells[size_t(c)]));
        // A column of none totals nothing shown, as its rows show no count.
        totals_[size_t(c)] = countCell(sums[size_t(c)]);
    }
    // Columns 5 and 9 hold each row's share of the counts in columns 4 and 8. A total of zero
    // leaves the share column and its total untouched.
    for (int c : {4, 8}) {
        const qint64 total = sums[size_t(c)];
        if (total <= 0)
            continue;
        // Example: rows of 30 and 10 in column 4 sum to 40. Column 5 then gets ratioText(30, 40)
        // and ratioText(10, 40), and the total below it reads 100.
        totals_[size_t(c + 1)] = QStringLiteral("100");
        for (ActivityRow& r : rows_) {
            const qint64 v = qint64(cellValue(r.cells[size_t(c)]));
            // A row with no loans in the column keeps an empty share cell.
            if (v > 0)
                r.cells[size_t(c + 1)] = ratioText(v, total);
        }
    }
}

common::PrintOutcome ActivityReport::print(report::Destination destination, const QString& outputPath,
                                           QWidget* parent) const
{
    const QString name = templateName();
    // ch4 and ch5 carry the title and the period. The totals of columns 2 to 9 follow, trimmed, as
    // ch12 to ch19.
    std::vector<std::pair<QString, QVariant>> textes{{QStringLiteral("ch4"), title_}, {QStringLiteral("ch5"), period_}};
    for (int c = 2; c <= 9; ++c)
        textes.emplace_back(QStringLiteral("ch%1").arg(c + 10), totals_[size_t(c)].trimmed());
    return printCounts(name, std::move(textes), countRows(rows_, 9), destination, outputPath, parent);
}

}  // namespace lib::stats
