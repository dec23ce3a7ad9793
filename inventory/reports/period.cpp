/*
 * Defines the period register. It holds the listing's fixed member (statement, columns, date
 * checks, messages, print bound), the window look, and a Listing over lignes that reads rows,
 * turns them into cells and prints them. A search rereads the three name tables, checks both dates
 * through filterDates and, when items are listed, keeps the period. Cells look names up by key in
 * tables read at the same search, so rows and names stay in step. The print sends the listed keys
 * and the period in textes D1 and D2.
 */
#include "inventory/reports/period.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "platform/db/db.h"

#include <QDateTime>

namespace reports {

namespace {

// An amount or a quantity is never cut; a name takes the room the grid has.
constexpr auto kName = ui::ColumnKind::Name;
constexpr auto kFigure = ui::ColumnKind::Figure;

// A null reference becomes -1, which no names table holds, so its cell stays empty.
qint64 refOf(const QVariant& v)
{
    return v.isNull() ? -1 : v.toLongLong();
}

// One notice serves both incomplete and invalid dates.
const common::Notice kDates{QStringLiteral("Saisie des dates incorrecte"), QStringLiteral("Attention")};

}  // namespace

const PeriodMember& periodMember()
{
    // Built once on first call and shared by every register and window that asks for it.
    static const PeriodMember m{
        .listing =
            {
                .window = QStringLiteral("periode"),
                .select = QStringLiteral("select * from lignes where suppr = false"),
                // The engine's order: no statement of this window sorts.
                .orders = {{QString(), QString()}},
                .cells = int(PeriodCell::Count),
                .columns =
                    {
                        // The designed widths cannot hold a designation, an origin or an
                        // assignment in today's font: the grid takes the designed small font and
                        // the exit and remark columns, which this window leaves empty, give
                        // their room to the names.
                        common::listingColumn(PeriodCell::Number, "Label1_7", "N° ", "رقم", 600, Qt::AlignHCenter),
                        common::listingColumn(PeriodCell::Entry, "Label1_0", "D. Entrée", "تاريخ", 1000, Qt::AlignHCenter),
                        common::listingColumn(PeriodCell::Designation, "Label1_1", "Désignation", "الـمادة", 2350, Qt::AlignLeft, kName),
                        common::listingColumn(PeriodCell::Origin, "Label1_2", "Origine", "الـمصدر", 2300, Qt::AlignLeft, kName),
                        common::listingColumn(PeriodCell::Price, "Label1_3", "Prix", "السعر", 850, Qt::AlignRight, kFigure),
                        common::listingColumn(PeriodCell::Assignment, "Label1_4", "Affectation", "التخصيص", 1675, Qt::AlignLeft, kName),
                        common::listingColumn(PeriodCell::Exit, "Label1_5", "Sortie", "خروجه", 650, Qt::AlignLeft),
                        common::listingColumn(PeriodCell::Remark, "Label1_6", "Obs", "ملاحظة", 500, Qt::AlignLeft),
                    },
                .dates = {.field = QStringLiteral("date_entree"),
                          .swapReversed = false,
                          .incomplete = kDates,
                          .invalid = kDates,
                          .reversed = {QStringLiteral("Non concordance de dates ? ? ?"), QStringLiteral("ATTENTION")}},
                .none = {QStringLiteral("Aucun mouvement durant cette période"), QStringLiteral("ATTENTION")},
                .printBound = 2000,
                .printBounded = {QStringLiteral("Impression limitée à 2 000 articles maximum"),
                                 QStringLiteral("ATTENTION")},
            },
        .look =
            {
                .titleF = QStringLiteral("Récap Périodique"),
                .titleA = QStringLiteral("سجل الجرد"),
                // The captions stay French in both languages.
                .commands = {{2, QStringLiteral("Autres dates"), QStringLiteral("Autres dates"), QStringLiteral("precedent")},
                             {0, QStringLiteral("Imprimer"), QStringLiteral("Imprimer"), QStringLiteral("imprimer")},
                             {1, QStringLiteral("Quiter"), QStringLiteral("Quiter"), QStringLiteral("quitter")}},
                .captionBase = QStringLiteral("Label6"),
                .filter = {.shown = false},
            },
    };
    // Returns the shared instance; callers hold a reference, never a copy they own.
    return m;
}

// The base takes only the listing part; the look is used by the window.
PeriodRegister::PeriodRegister() : common::Listing<PeriodRow>(periodMember().listing) {}

std::pair<QString, QString> PeriodRegister::proposedPeriod()
{
    // The oldest and newest entry dates among the items in service.
    globals::Texte_Sql = QStringLiteral(
        "select min(date_entree) as D1, max(date_entree) as D2 from lignes where suppr = false");
    db::Recordset rs = globals::Base_Principale.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot);
    // An aggregate returns one row even over no items; then D1 and D2 are null, and dateCell
    // decides their text.
    if (rs.eof())
        return {};
    return {textfmt::dateCell(rs.field(QStringLiteral("D1"))), textfmt::dateCell(rs.field(QStringLiteral("D2")))};
}

common::FilterOutcome PeriodRegister::search(QString from, QString to)
{
    // The names are read again for each search: the lists may have changed since.
    if (!guarded([&] {
            // No Arabic field is given, so only French names are read; cell shows French alone.
            designations_ = Names::read(QStringLiteral("designat"), QStringLiteral("designation"));
            origins_ = Names::read(QStringLiteral("origine"), QStringLiteral("Origine"));
            assignments_ = Names::read(QStringLiteral("Affect"), QStringLiteral("affectation"));
        }))
        return common::FilterOutcome::Refused;
    changedAll();
    const common::FilterOutcome outcome = filterDates(from, to, 0);
    if (outcome == common::FilterOutcome::Listed) {
        // Kept only on Listed: a refused or empty period leaves the last printed period untouched.
        first_ = from.trimmed();
        last_ = db::dateParam(to.trimmed());
    }
    return outcome;
}

void PeriodRegister::read(db::Recordset& rs, std::vector<PeriodRow>& out) const
{
    // Reserves room for the count the recordset reports before reading.
    out.reserve(size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        PeriodRow r;
        r.num = rs.field(QStringLiteral("num")).toLongLong();
        r.number = rs.text(QStringLiteral("n_inscri"));
        r.entry = textfmt::dateCell(rs.field(QStringLiteral("date_entree")));
        // Each code kept as a key, -1 when null, and turned into a name only when a cell is drawn.
        r.designation = refOf(rs.field(QStringLiteral("designation")));
        r.origin = refOf(rs.field(QStringLiteral("Origine")));
        r.assignment = refOf(rs.field(QStringLiteral("affectation")));
        // A null price converts to 0, which the cell shows blank.
        r.price = rs.field(QStringLiteral("prix")).toDouble();
        out.push_back(std::move(r));
    }
}

QString PeriodRegister::cell(const PeriodRow& r, int c) const
{
    // A code without its row leaves the cell empty; a name is shown after one blank.
    auto named = [](const Names& names, qint64 key) { return names.has(key) ? u' ' + names.french(key) : QString(); };
    switch (PeriodCell(c)) {
    case PeriodCell::Number: return r.number;
    case PeriodCell::Entry: return r.entry;
    case PeriodCell::Designation: return named(designations_, r.designation);
    case PeriodCell::Origin: return named(origins_, r.origin);
    // Zero or negative prices show blank; up to 15 significant digits, so 1500 shows "1500" and
    // 1250.5 shows "1250.5".
    case PeriodCell::Price: return r.price > 0 ? QString::number(r.price, 'g', 15) : QString();
    case PeriodCell::Assignment: return named(assignments_, r.assignment);
    // The exit and remark columns are always left empty.
    case PeriodCell::Exit:
    case PeriodCell::Remark:
    case PeriodCell::Count: break;
    }
    return {};
}

common::PrintOutcome PeriodRegister::print(const Output& output) const
{
    // Refused when nothing is listed, before any job or template is touched.
    if (empty())
        return common::PrintOutcome::Refused;
    // The selection restricts the template to the lignes.num keys from printKeys, and D1 and D2
    // carry the period of the last successful search.
    const common::PrintJob job{
        .templateName = templateName(),
        .missing = absent(templateName()),
        // French whatever the interface: the helper holds Langue_Courante at -1 while the
        // directorate letterhead is written and puts it back on every road out.
        .language = -1,
        .letterhead = common::Letterhead::Full,
        .textes = {{QStringLiteral("D1"), first_}, {QStringLiteral("D2"), last_}},
        .dataFile = globals::Chemin_Base,
        .selection = report::Selection::keys(QStringLiteral("lignes.num"), printKeys()),
        .destination = output.destination,
        .outputPath = output.path,
        .parent = output.parent,
        .beforeWrite =
            [this] {
                // Shows the print-bound warning before writing; returning true lets the print go
                // on.
                warnPrintBound();
                return true;
            },
    };
    return common::printReport(job);
}

}  // namespace reports
