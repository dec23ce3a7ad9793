#include "inventory/register/listing.h"

#include "common/entry.h"
#include "common/globals.h"
#include "common/hooks.h"
#include "common/text_format.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDate>
#include <QDateTime>

namespace reg {

using globals::Base_Principale;

namespace {

const Qt::Alignment kCentre = Qt::AlignHCenter;
const Qt::Alignment kLeft = Qt::AlignLeft;
const Qt::Alignment kRight = Qt::AlignRight;

// Columns every listing statement returns (the written-off listing reads `sortie` too).
const QString kSelect = QStringLiteral(
    "select lignes.num, n_inscri, date_entree, origine, prix, affectation, etat, suppr,"
    " date_sortie, sortie, obs, num_serie, fournisseur, lignes.designation as Num_Des,"
    " designat.designation as denom from lignes, designat");

QString dateCell(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return textfmt::dateText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return textfmt::dateText(v.toDateTime().date());
    return v.toString();
}

int refOf(const QVariant& v, int none)
{
    return v.isNull() ? none : v.toInt();
}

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
        list.entries.push_back(e);
    }
    return list;
}

}  // namespace

int RefList::indexOf(qint64 key) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == key)
            return int(i);
    return -1;
}

const RegisterMember& itemMember()
{
    static const RegisterMember m{
        "lignes", false, false, true, "ATTENTION", 2000,
        "Inventaire du mobilier", QString::fromUtf8("الـجـرد  الـعـام"),
        "Lignes d'inventaire", QString::fromUtf8("سجل الجرد"),
        {
            {Column::Number, "Label1_7", "N° ", QString::fromUtf8("رقم"), 960, kCentre},
            {Column::Entry, "Label1_0", "D. Entrée", QString::fromUtf8("تاريخ"), 1180, kCentre},
            {Column::Designation, "Label1_1", "Désignation", QString::fromUtf8("الـمادة"), 2750, kLeft},
            {Column::Origin, "Label1_2", "Origine", QString::fromUtf8("الـمصدر"), 2350, kLeft},
            {Column::Price, "Label1_3", "Prix", QString::fromUtf8("السعر"), 1050, kRight},
            {Column::Assignment, "Label1_4", "Affectation", QString::fromUtf8("التخصيص"), 1960, kLeft},
            {Column::Exit, "Label1_5", "D. Sortie", QString::fromUtf8("تاريخ الخروج"), 1180, kCentre},
        }};
    return m;
}

const RegisterMember& writtenOffMember()
{
    static const RegisterMember m{
        "New_Sort", true, true, false, "EL TARVEL", 0,
        "Etat du matériel réformé", QString::fromUtf8("أثــاث  مـنـتـهي  الـصـلاحـيـة"),
        "Mobilier réformé", QString::fromUtf8(" الأثـاث  الـمـنـتـهـية  الـصـلاحـيـة "),
        {
            {Column::Number, "Label1_7", "N° ", QString::fromUtf8("رقم"), 960, kCentre},
            {Column::Entry, "Label1_0", "D. Entrée", QString::fromUtf8("تاريخ"), 1200, kCentre},
            {Column::Designation, "Label1_1", "Désignation", QString::fromUtf8("الـمادة"), 2750, kLeft},
            {Column::Price, "Label1_3", "Prix", QString::fromUtf8("السعر"), 1070, kRight},
            {Column::Assignment, "Label1_4", "Affectation", QString::fromUtf8("التخصيص"), 1990, kLeft},
            {Column::Exit, "Label1_5", "Date Sortie", QString::fromUtf8("خروجه"), 1180, kCentre},
            {Column::Cause, "Label1_6", "Cause", QString::fromUtf8("ملاحظة"), 1620, kLeft},
        }};
    return m;
}

std::optional<qint64> wholeNumber(const QString& text, bool negative)
{
    QString t = text.trimmed();
    bool minus = false;
    if (negative && t.startsWith(u'-')) {
        minus = true;
        t = t.mid(1);
    }
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 v = t.toLongLong();
    return minus ? -v : v;
}

void refuse(const QString& text, const QString& title)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, title);
}

void inform(const QString& text)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("EL TARVEL"));
}

void reportEngineError(int number, const QString& description)
{
    ui::message(db::errorText(number, description), ui::Buttons::Ok, ui::Icon::Critical);
}

Listing::Listing(const RegisterMember& member) : m_(member)
{
    current_ = baseStatement();
    current_.sql += QStringLiteral(" order by n_inscri, lignes.num");
}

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

Statement Listing::baseStatement() const
{
    Statement st;
    st.sql = kSelect + (m_.writtenOffOnly
                            ? QStringLiteral(" where suppr = True and designat.num = lignes.designation")
                            : QStringLiteral(" where designat.num = lignes.designation"));
    return st;
}

Statement Listing::filtered(const QString& condition, const QVariantList& params, SortOrder order) const
{
    Statement st = baseStatement();
    st.sql += condition;
    st.params = params;
    st.sql += order == SortOrder::Number ? QStringLiteral(" order by n_inscri, lignes.num")
                                         : QStringLiteral(" order by designat.designation, n_inscri");
    return st;
}

void Listing::readRows(const Statement& st, std::vector<Row>& out) const
{
    globals::Texte_Sql = st.sql;
    db::Recordset rs = Base_Principale.openRecordset(st.sql, db::RecordsetType::Snapshot, st.params);
    out.clear();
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
        Row r;
        r.num = rs.field(fNum).toLongLong();
        r.n_inscri = rs.field(fInscri).toInt();
        r.dateEntree = dateCell(rs.field(fEntree));
        r.designation = refOf(rs.field(fDes), -1);
        r.origine = refOf(rs.field(fOrig), -1);
        r.affectation = refOf(rs.field(fAff), -1);
        r.etat = refOf(rs.field(fEtat), -1);
        r.fournisseur = refOf(rs.field(fFourn), -1);
        r.sortie = refOf(rs.field(fSortie), 0);
        r.prix = rs.field(fPrix).toDouble();
        r.suppr = rs.field(fSuppr).toBool();
        r.dateSortie = dateCell(rs.field(fSortieDate));
        r.obs = rs.field(fObs).toString();
        r.numSerie = rs.field(fSerie).toString();
        out.push_back(std::move(r));
    }
}

void Listing::fill(const Statement& st)
{
    std::vector<Row> rows;
    readRows(st, rows);
    current_ = st;
    rows_ = std::move(rows);
    largest_ = 0;
    for (const Row& r : rows_)
        largest_ = std::max(largest_, r.n_inscri);
    chosen_ = 0;
    filled();
}

int Listing::rowOfKey(qint64 num) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].num == num)
            return int(i);
    return -1;
}

QString Listing::cell(const Row& r, Column c) const
{
    switch (c) {
    case Column::Number: return QString::number(r.n_inscri);
    case Column::Entry: return r.dateEntree;
    case Column::Designation: return u' ' + designat_.french(r.designation);
    case Column::Origin: return u' ' + origine_.french(r.origine);
    case Column::Price: return r.prix == 0 ? QString() : textfmt::format(r.prix, "######.00");
    case Column::Assignment: return u' ' + affect_.french(r.affectation);
    case Column::Exit: return r.exitCell();
    case Column::Cause: {
        const QString name = sortie_.french(r.sortie);
        return name.isEmpty() ? QString() : u' ' + name;
    }
    case Column::Mark: return {};
    }
    return {};
}

QStringList Listing::cells(int i) const
{
    QStringList out;
    const Row& r = row(i);
    for (const ColumnDef& c : m_.columns)
        out << cell(r, c.what);
    return out;
}

void Listing::choose(int row)
{
    if (row >= 0 && row < std::max(1, count()))
        chosen_ = row;
}

FilterOutcome Listing::adopt(const Statement& st)
{
    std::vector<Row> rows;
    readRows(st, rows);
    if (rows.empty()) {
        globals::Texte_Sql = current_.sql;
        inform(QStringLiteral("Aucun enregistrement dans cette selection"));
        return FilterOutcome::Empty;
    }
    current_ = st;
    rows_ = std::move(rows);
    largest_ = 0;
    for (const Row& r : rows_)
        largest_ = std::max(largest_, r.n_inscri);
    chosen_ = 0;
    filled();
    return FilterOutcome::Listed;
}

FilterOutcome Listing::filterNumbers(QString& from, QString& to, SortOrder order)
{
    const QString& title = m_.numberTitle;
    if (m_.numberBothRequired && (from.trimmed().isEmpty() || to.trimmed().isEmpty())) {
        refuse(QStringLiteral("Saisie incomplète"), title);
        return FilterOutcome::Refused;
    }
    if (m_.swapReversed && textfmt::val(to) < textfmt::val(from))
        std::swap(from, to);
    QString condition;
    QVariantList params;
    if (!from.trimmed().isEmpty() && !to.trimmed().isEmpty()) {
        const auto lo = wholeNumber(from), hi = wholeNumber(to);
        if (!lo || !hi || *hi < *lo) {
            refuse(QStringLiteral("Saisie incorrecte"), title);
            return FilterOutcome::Refused;
        }
        condition = QStringLiteral(" and n_inscri >= ? and n_inscri <= ?");
        params = {*lo, *hi};
    }
    try {
        return adopt(filtered(condition, params, order));
    } catch (const db::Error& e) {
        reportEngineError(e.number(), e.description());
        return FilterOutcome::Refused;
    }
}

FilterOutcome Listing::filterDates(QString& from, QString& to, SortOrder order)
{
    if (from.trimmed().size() < 10 || to.trimmed().size() < 10) {
        refuse(QStringLiteral("Saisie incomplète"));
        return FilterOutcome::Refused;
    }
    if (common::Controle_Date(from.trimmed()) != 0 || common::Controle_Date(to.trimmed()) != 0) {
        refuse(QStringLiteral("Date incorrecte"));
        return FilterOutcome::Refused;
    }
    try {
        QVariant lo = db::dateParam(from.trimmed()), hi = db::dateParam(to.trimmed());
        // ISO text orders as the calendar does, whichever form the days take.
        auto iso = [](const QVariant& v) {
            return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
        };
        if (iso(hi) < iso(lo)) {
            if (!m_.swapReversed) {
                refuse(QStringLiteral("Non concordance de dates ? ? ?"));
                return FilterOutcome::Refused;
            }
            std::swap(from, to);
            std::swap(lo, hi);
        }
        return adopt(filtered(QStringLiteral(" and date_entree >= ? and date_entree <= ?"), {lo, hi},
                              order));
    } catch (const db::Error& e) {
        reportEngineError(e.number(), e.description());
        return FilterOutcome::Refused;
    }
}

std::vector<qint64> Listing::printKeys() const
{
    std::vector<qint64> keys;
    const int n = m_.printBound > 0 ? std::min(count(), m_.printBound) : count();
    keys.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        keys.push_back(rows_[size_t(i)].num);
    return keys;
}

bool Listing::print(bool arabic, report::Destination dest, const QString& outputPath, QWidget* parent)
{
    if (empty())
        return false;
    const QString path = os::resolve(os::join(os::programFolder(), "\\" + templateName(arabic)));
    if (!common::Fichier_Existe(path, 0)) {
        refuse("Fichier " + path.right(12) + " Absent");
        return false;
    }
    if (m_.printBound > 0 && count() > m_.printBound)
        refuse(QStringLiteral("Impression limitée à 2 000 articles maximum"));

    ui::Hourglass hourglass;
    try {
        db::Recordset rs = Base_Principale.openRecordset("textes");
        if (rs.eof()) {
            rs.addNew();
        } else {
            rs.moveFirst();
            rs.edit();
        }
        using namespace globals;
        rs.setField("ch1", (arabic ? Nom_Etab_A : Nom_Etab_F).trimmed());
        rs.setField("ch2", (arabic ? Ligne2_Etab_A : Ligne2_Etab_F).trimmed());
        rs.setField("ch3", (arabic ? Wilaya_A : Wilaya_F).trimmed());
        rs.setField("ch4", arabic ? m_.printTitleA : m_.printTitleF);
        rs.update();
    } catch (const db::Error& e) {
        hourglass.release();
        reportEngineError(e.number(), e.description());
        return false;
    }

    report::Request request;
    request.templatePath = path;
    request.dataFile = globals::Chemin_Base;
    request.selection = report::Selection::keys(QStringLiteral("lignes.num"), printKeys());
    request.destination = dest;
    request.outputPath = outputPath;
    request.parent = parent;
    const report::Result result = report::print(request);
    hourglass.release();
    // The preview path shows its own failure.
    if (!result.ok && dest != report::Destination::Preview)
        refuse(result.message.isEmpty() ? QStringLiteral("Impression impossible") : result.message);
    return result.ok;
}

}  // namespace reg
