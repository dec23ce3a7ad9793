/*
 * Describes the item register and the written-off register, reads their reference names and rows
 * of `lignes`, and turns each row into grid cells. itemMember and writtenOffMember each build
 * their RegisterMember once, through listingOf, which picks the window, the join, the two order
 * clauses and the filter rules by the written-off flag. A Listing keeps a reference to one such
 * member. loadNames fills the six RefLists that cell() looks names up in, read() turns the base's
 * recordset into Rows, and filled() runs after a listing to find the largest number. print passes
 * a PrintJob to common::printReport, taking its variant from printOptions.
 */
#include "inventory/register/listing.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/window_designs/print.h"
#include "common/texts/text_format.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QDate>
#include <QDateTime>

namespace reg {

using globals::Base_Principale;

namespace {

// An amount or a quantity is never cut; a name takes the room the grid has.
constexpr auto kName = ui::ColumnKind::Name;
constexpr auto kFigure = ui::ColumnKind::Figure;

const Qt::Alignment kCentre = Qt::AlignHCenter;
const Qt::Alignment kLeft = Qt::AlignLeft;
const Qt::Alignment kRight = Qt::AlignRight;
const QString kTitle = QStringLiteral("EL TARVEL");

// Columns every listing statement returns (the written-off listing reads `sortie` too).
const QString kSelect = QStringLiteral(
    "select lignes.num, n_inscri, date_entree, origine, prix, affectation, etat, suppr,"
    " date_sortie, sortie, obs, num_serie, fournisseur, lignes.designation as Num_Des,"
    " designat.designation as denom from lignes");

// A Null reference becomes the given sentinel: read uses -1 for every reference except `sortie`,
// which gets 0, so a missing reference turns into a key that RefList::french shows blank.
int refOf(const QVariant& v, int none)
{
    return v.isNull() ? none : v.toInt();
}

// Reads every row of sql into entries in query order. The shown name is the Arabic column only in
// the Arabic interface (Langue_Courante 1) and only when an Arabic column is named; otherwise it
// is the French name. On a duplicate key, frenchByKey keeps the last row's name and indexByKey
// keeps the first row's position. For keys 5, 7, 5 this gives three entries, indexByKey {5:0,
// 7:1}, and a French name for 5 taken from the third row.
RefList readList(const QString& sql, const QString& key, const QString& french,
                 const QString& arabic)
{
    RefList list;
    db::Recordset rs = Base_Principale.openRecordset(sql, db::RecordsetType::Snapshot);
    const bool ar = globals::Langue_Courante == 1;
    for (; !rs.eof(); rs.moveNext()) {
        RefEntry e;
        e.key = rs.field(key).toLongLong();
        e.french = rs.text(french);
        e.shown = ar && !arabic.isEmpty() ? rs.text(arabic) : e.french;
        list.frenchByKey.insert(e.key, e.french);
        if (!list.indexByKey.contains(e.key))
            list.indexByKey.insert(e.key, int(list.entries.size()));
        list.entries.push_back(e);
    }
    return list;
}

// The written-off listing left-joins designat and keeps only rows with suppr = True. The item
// listing inner-joins, so an item whose designation row no longer exists is not listed there.
// Order 0 sorts by register number and order 1 by designation name then number; filterNumbers and
// filterDates pass these indexes. Only the written-off filter requires both number boxes, and only
// the item filter swaps a reversed range. The print bound given to the base is 2000 for items and
// 0 for written-off items.
common::ListingMember listingOf(bool writtenOff, std::vector<common::ListingColumn> columns)
{
    common::ListingMember m{
        .window = writtenOff ? QStringLiteral("New_Sort") : QStringLiteral("lignes"),
        // A written-off item whose designation was deleted since is still listed here, with a
        // blank designation: no other window shows it, and its number stays taken.
        .select = kSelect + (writtenOff ? QStringLiteral(" left join designat on designat.num = lignes.designation"
                                                         " where suppr = True")
                                        : QStringLiteral(", designat where designat.num = lignes.designation")),
        .orders = {{QStringLiteral("N° d'inscription"), QStringLiteral(" order by n_inscri, lignes.num")},
                   {writtenOff ? QStringLiteral("Ordre alphabétique") : QStringLiteral("Alphabétique"),
                    QStringLiteral(" order by designat.designation, n_inscri")}},
        .cells = int(Column::Count),
        .columns = std::move(columns),
        .numbers = {.field = QStringLiteral("n_inscri"),
                    .bothRequired = writtenOff,
                    .swapReversed = !writtenOff,
                    .title = writtenOff ? kTitle : QStringLiteral("ATTENTION")},
        .dates = {.field = QStringLiteral("date_entree"), .swapReversed = !writtenOff},
        .none = {QStringLiteral("Aucun enregistrement dans cette selection"), kTitle, ui::Icon::Information},
        .printBound = writtenOff ? 0 : 2000,
        .printBounded = {QStringLiteral("Impression limitée à 2 000 articles maximum"), QStringLiteral("ATTENTION")},
    };
    return m;
}

// Both registers use the same filter-tab captions.
common::FilterTabLook filterTab()
{
    return {.numberPage = QStringLiteral("Numéro"),
            .datePage = QStringLiteral("Date"),
            .numberLabels = {QStringLiteral("Ligne N°"), QStringLiteral("à la ligne N°")},
            .dateLabels = {QStringLiteral("Du"), QStringLiteral("Au")},
            .orderFrame = QStringLiteral("Classement sur")};
}

}  // namespace

// Built on the first call and kept for the rest of the run. Listing keeps rm_ as a reference, so
// it relies on this lifetime. The item grid has Origin but no Cause, and its widths add up to
// 11600 twips. In each command, the first number is the index the window receives; the list order
// is the left-to-right order.
const RegisterMember& itemMember()
{
    static const RegisterMember m{
        .listing = listingOf(false,
                             {
                                 // Today's font needs more room than designed for an origin or an
                                 // assignment of some twenty letters: the number and the dates give
                                 // them theirs, and the grid its last free twips.
                                 common::listingColumn(Column::Number, "Label1_7", "N° ", "رقم", 760, kCentre),
                                 common::listingColumn(Column::Entry, "Label1_0", "D. Entrée", "تاريخ", 1160, kCentre),
                                 common::listingColumn(Column::Designation, "Label1_1", "Désignation", "الـمادة", 2760, kLeft, kName),
                                 common::listingColumn(Column::Origin, "Label1_2", "Origine", "الـمصدر", 2630, kLeft, kName),
                                 common::listingColumn(Column::Price, "Label1_3", "Prix", "السعر", 1050, kRight, kFigure),
                                 common::listingColumn(Column::Assignment, "Label1_4", "Affectation", "التخصيص", 2080, kLeft, kName),
                                 common::listingColumn(Column::Exit, "Label1_5", "D. Sortie", "تاريخ الخروج", 1160, kCentre),
                             }),
        .look =
            {
                .titleF = QStringLiteral("Lignes d'inventaire"),
                .titleA = QString::fromUtf8("سجل الجرد"),
                // From left to right as the register shows them.
                .commands = {{0, "Nouveau", QString::fromUtf8(" جـديـد "), "nouveau"},
                             {1, "Modifier", QString::fromUtf8(" مـراجـعـة "), "modifier", true},
                             {2, "Réaff/Réforme", QString::fromUtf8(" تخـصـيـص / خـروج "), "sorties", true},
                             {5, "Filtre", QString::fromUtf8(" إنـتـقاء "), "filtre"},
                             {4, "Imprimer", QString::fromUtf8(" طباعة "), "imprimer", true},
                             {3, "Quitter", QString::fromUtf8(" مـغادرة "), "quitter"}},
                .captionBase = QStringLiteral("Label8"),
                .filter = filterTab(),
                .print = {.panel = "SSPanel5", .title = "Label1_11", .shadow = "Label1_14", .arabic = "Option2_0",
                          .french = "Option2_1", .go = "Image6_0", .close = "Image6_1",
                          .frenchCaption = QStringLiteral("Fançais")},
            },
        .printTitleF = QStringLiteral("Inventaire du mobilier"),
        .printTitleA = QString::fromUtf8("الـجـرد  الـعـام"),
    };
    return m;
}

// The written-off grid swaps Origin for Cause, and its widths add up to 10770 twips. Its command
// indexes are the ones NewSortWindow::runCommand switches on: 0 deletes, 1 prints, 2 opens the
// filter and 3 quits.
const RegisterMember& writtenOffMember()
{
    static const RegisterMember m{
        .listing = listingOf(true,
                             {
                                 common::listingColumn(Column::Number, "Label1_7", "N° ", "رقم", 760, kCentre),
                                 common::listingColumn(Column::Entry, "Label1_0", "D. Entrée", "تاريخ", 1200, kCentre),
                                 common::listingColumn(Column::Designation, "Label1_1", "Désignation", "الـمادة", 2850, kLeft, kName),
                                 common::listingColumn(Column::Price, "Label1_3", "Prix", "السعر", 1070, kRight, kFigure),
                                 common::listingColumn(Column::Assignment, "Label1_4", "Affectation", "التخصيص", 2090, kLeft, kName),
                                 common::listingColumn(Column::Exit, "Label1_5", "Date Sortie", "خروجه", 1180, kCentre),
                                 common::listingColumn(Column::Cause, "Label1_6", "Cause", "ملاحظة", 1620, kLeft, kName),
                             }),
        .look =
            {
                .titleF = QStringLiteral("Mobilier réformé"),
                .titleA = QString::fromUtf8(" الأثـاث  الـمـنـتـهـية  الـصـلاحـيـة "),
                .commands = {{0, "Supprimer", QString::fromUtf8(" حـذف "), "supprimer"},
                             {2, "Filtre", QString::fromUtf8(" بـحـث "), "filtre", true},
                             {1, "Imprimer", QString::fromUtf8(" طـباعـة "), "imprimer", true},
                             {3, "Quitter", QString::fromUtf8(" مـغادرة "), "quitter"}},
                .captionBase = QStringLiteral("Label3"),
                .filter = filterTab(),
                .print = {.panel = "SSPanel2", .title = "Label1_11", .shadow = "Label1_14", .arabic = "Option1_0",
                          .french = "Option1_1", .go = "Image1_0", .close = "Image1_1",
                          .frenchCaption = QStringLiteral("Fançais")},
            },
        .printTitleF = QStringLiteral("Etat du matériel réformé"),
        .printTitleA = QString::fromUtf8("أثــاث  مـنـتـهي  الـصـلاحـيـة"),
    };
    return m;
}

// A stored Date keeps its day, and a DateTime keeps its day with the time dropped. Null gives an
// empty Day, whose text() is empty. Any other value is parsed as text.
Day Day::of(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::QDate)
        return {stored.toDate(), {}};
    if (stored.typeId() == QMetaType::QDateTime)
        return {stored.toDateTime().date(), {}};
    return stored.isNull() ? Day() : of(stored.toString());
}

// When textfmt::dateFromText gives no valid date, the text is kept verbatim in typed, so text()
// shows the day as it was stored rather than a blank.
Day Day::of(const QString& text)
{
    const QDate date = textfmt::dateFromText(text);
    return date.isValid() ? Day{date, {}} : Day{{}, text};
}

QString Day::text() const
{
    return date.isValid() ? textfmt::dateText(date) : typed;
}

// Shows a critical message with a single OK button; the title defaults to "ATTENTION" in the
// header.
void refuse(const QString& text, const QString& title)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, title);
}

void inform(const QString& text)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Information, kTitle);
}

// rm_ is only a reference, so the member must outlive the listing; the statics from itemMember and
// writtenOffMember do.
Listing::Listing(const RegisterMember& member) : common::Listing<Row>(member.listing), rm_(member) {}

// Must run before cell() can show names; until then every list is empty and every name cell is
// blank. Each call replaces all six lists. Suppliers and exit causes name no Arabic column, so
// they show their French name in both languages.
void Listing::loadNames()
{
    designat_ = readList("select * from designat", "num", "designation", "a_designation");
    origine_ = readList("select * from origine", "num", "Origine", "A_Origine");
    affect_ = readList("select * from Affect", "num", "affectation", "a_affectation");
    etats_ = readList("select * from Etats", "num", "etat", "a_etat");
    fournisseurs_ = readList("select * from fournisseurs", "num", "etab", QString());
    // Exit causes show their French name in both languages.
    sortie_ = readList("select * from Sortie", "num", "Sortie", QString());
}

// Looks up each column by name, case-insensitively, and takes the first match, or -1 when the name
// is absent. "num" finds lignes.num, the only num column kSelect selects. "Num_Des" is the alias
// for the item's designation reference, which keeps it apart from designat's name, selected as
// denom.
void Listing::read(db::Recordset& rs, std::vector<Row>& out) const
{
    out.reserve(size_t(rs.recordCount()));
    // Field positions once, not a name look-up per cell.
    auto at = [&](const char* name) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.fieldName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int fNum = at("num"), fInscri = at("n_inscri"), fEntree = at("date_entree"),
              fOrig = at("origine"), fPrix = at("prix"), fAff = at("affectation"), fEtat = at("etat"),
              fSuppr = at("suppr"), fSortieDate = at("date_sortie"), fSortie = at("sortie"),
              fObs = at("obs"), fSerie = at("num_serie"), fFourn = at("fournisseur"),
              fDes = at("Num_Des");
    for (; !rs.eof(); rs.moveNext()) {
        Row& r = out.emplace_back();
        r.num = rs.field(fNum).toLongLong();
        r.n_inscri = rs.field(fInscri).toInt();
        r.entry = Day::of(rs.field(fEntree));
        r.designation = refOf(rs.field(fDes), -1);
        r.origine = refOf(rs.field(fOrig), -1);
        r.affectation = refOf(rs.field(fAff), -1);
        r.etat = refOf(rs.field(fEtat), -1);
        r.fournisseur = refOf(rs.field(fFourn), -1);
        // A Null exit cause becomes 0, not -1 like the other references; the Cause cell then shows
        // nothing unless Sortie has a row with key 0.
        r.sortie = refOf(rs.field(fSortie), 0);
        r.prix = rs.field(fPrix).toDouble();
        r.suppr = rs.field(fSuppr).toBool();
        r.exit = Day::of(rs.field(fSortieDate));
        r.obs = rs.field(fObs).toString();
        r.numSerie = rs.field(fSerie).toString();
    }
}

// Starts from 0 on each listing, so no rows, or only non-positive numbers, give 0. For numbers 12,
// 40 and 7 it gives 40.
void Listing::filled()
{
    largest_ = 0;
    for (const Row& r : rows_)
        largest_ = std::max(largest_, r.n_inscri);
}

// Names get a leading space, and a blank name still gives " ", except Cause, which stays empty
// when unnamed. A price of 0 shows nothing; 1250.5 shows "1250.50". After a reassignment,
// assignmentShown replaces the looked-up name. Mark shows "OUI" for a chosen row, and Count is not
// a real cell.
QString Listing::cell(const Row& r, Column c) const
{
    switch (c) {
    case Column::Number: return QString::number(r.n_inscri);
    case Column::Entry: return r.entry.text();
    case Column::Designation: return u' ' + designat_.french(r.designation);
    case Column::Origin: return u' ' + origine_.french(r.origine);
    case Column::Price: return r.prix == 0 ? QString() : textfmt::format(r.prix, "######.00");
    case Column::Assignment:
        return u' ' + (r.assignmentShown.isEmpty() ? affect_.french(r.affectation) : r.assignmentShown);
    case Column::Exit: return r.exitCell();
    case Column::Cause: {
        const QString name = sortie_.french(r.sortie);
        return name.isEmpty() ? QString() : u' ' + name;
    }
    case Column::Mark: return r.marked ? QStringLiteral("OUI") : QString();
    case Column::Count: break;
    }
    return {};
}

// Follows the member's column list, where c.cell holds a Column value, so the item grid gets seven
// cells without Cause and the written-off grid gets seven without Origin.
QStringList Listing::cells(int i) const
{
    QStringList out;
    const Row& r = row(i);
    for (const common::ListingColumn& c : member().columns)
        out << cell(r, Column(c.cell));
    return out;
}

// Maps the sort order onto the order index listingOf defined: 0 by number, 1 alphabetical. from
// and to are passed by reference because the base may rewrite them, for example by swapping a
// reversed range.
FilterOutcome Listing::filterNumbers(QString& from, QString& to, SortOrder order)
{
    return common::Listing<Row>::filterNumbers(from, to, order == SortOrder::Number ? 0 : 1);
}

FilterOutcome Listing::filterDates(QString& from, QString& to, SortOrder order)
{
    return common::Listing<Row>::filterDates(from, to, order == SortOrder::Number ? 0 : 1);
}

// Order index 1 is the alphabetical clause of listingOf; the number order sets no variant.
report::Options Listing::printOptions() const
{
    // The rows print in the order the register lists them: the templates' variant of the
    // alphabetical order.
    report::Options options;
    if (statement().order == 1)
        options.variant = QStringLiteral("alphabetique");
    return options;
}

// An empty listing returns false without calling the print at all. The language code is 1 for
// Arabic and -1 for French. The selection is the lignes.num keys of the listed rows. beforeWrite
// shows the bound warning and always lets the print go on. adjust reads printOptions when the
// request is made, so the print follows the order in force then. Only a Printed outcome counts as
// success.
bool Listing::print(bool arabic, report::Destination dest, const QString& outputPath, QWidget* parent)
{
    if (empty())
        return false;
    const QString name = templateName(arabic);
    const common::PrintJob job{
        .templateName = name,
        .missing = {"Fichier " + name + " Absent", QStringLiteral("ATTENTION")},
        .language = std::int16_t(arabic ? 1 : -1),
        .letterhead = common::Letterhead::WilayaOnly,
        .textes = {{QStringLiteral("ch4"), arabic ? rm_.printTitleA : rm_.printTitleF}},
        .dataFile = globals::Chemin_Base,
        .selection = report::Selection::keys(QStringLiteral("lignes.num"), printKeys()),
        .destination = dest,
        .outputPath = outputPath,
        .parent = parent,
        .beforeWrite =
            [this] {
                warnPrintBound();
                return true;
            },
        .adjust = [this](report::Request& request) { request.options.variant = printOptions().variant; },
    };
    return common::printReport(job) == common::PrintOutcome::Printed;
}

}  // namespace reg
