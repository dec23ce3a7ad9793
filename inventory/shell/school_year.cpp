/*
 * Reads, checks and stores the school year and the region used in captions. The year is kept in
 * Annee_Scolaire.INI as one 4-byte record of two little-endian 16-bit words, Annee_Debut then
 * Decalage_Annee. Lit_Annee_Scolaire loads that record into the globals and falls back to
 * defaultSchoolYear(). saveSchoolYear writes the record with an offset of 0 and updates the same
 * globals. savePermYear stores the year in the main database's ParaPerm table instead. The region
 * is a number kept in A_Region.TXT; Lit_Region loads it into globals::Region_Alger and
 * Enregistre_Region writes a new choice.
 */
#include "inventory/shell/school_year.h"

#include "common/base/hooks.h"
#include "common/texts/messages.h"
#include "common/base/settings.h"
#include "common/texts/text_format.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFile>

namespace shell {

bool yearInRange(int year) { return year >= kPremiereAnnee && year <= kDerniereAnnee; }

// Accepts exactly four ASCII digits after trimming, and the year must be in range: " 2015 " passes
// if 2015 is in range, while "15" or "2O15" fail.
bool validYearText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 4)
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return yearInRange(t.toInt());
}

QString schoolYearFile() { return os::join(os::programFolder(), QStringLiteral("\\Annee_Scolaire.INI")); }

std::optional<globals::Enreg_Annee_Scolaire> readSchoolYearRecord()
{
    QFile f(os::resolve(schoolYearFile()));
    // Opening the file for records creates it when missing.
    if (!f.open(QIODevice::ReadWrite))
        return std::nullopt;
    // Fewer than 4 bytes, as in an empty or newly created file, means there is no record.
    if (f.size() / 4 < 1)
        return std::nullopt;
    const QByteArray b = f.read(4);
    if (b.size() < 4)
        return std::nullopt;
    // Low byte first: bytes 0xE0 0x07 give 0x07E0 = 2016.
    auto word = [&](int at) {
        return static_cast<int16_t>(static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8));
    };
    return globals::Enreg_Annee_Scolaire{word(0), word(2)};
}

bool writeSchoolYearRecord(int16_t anneeDebut)
{
    const quint16 v = static_cast<quint16>(anneeDebut);
    // Bytes 2..3 are written as 0, so a saved record always carries an offset of 0.
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8), 0, 0};
    return common::writeRecordAt(schoolYearFile(), 0, QByteArray(bytes, 4));
}

bool savePermYear(const QString& text)
{
    using namespace globals;
    if (!validYearText(text)) {
        ui::message(QStringLiteral("Saisie incorrecte"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return false;
    }
    try {
        // Opened on first use and kept open in the global for later calls.
        if (!Rs_ParaPerm.isOpen())
            Rs_ParaPerm = Base_Principale.openRecordset(QStringLiteral("select * from ParaPerm"));
        // eof and bof together mean an empty table: a first row is added. Otherwise the first row
        // is edited, so only one row is ever written.
        if (Rs_ParaPerm.eof() && Rs_ParaPerm.bof()) {
            Rs_ParaPerm.addNew();
        } else {
            Rs_ParaPerm.moveFirst();
            Rs_ParaPerm.edit();
        }
        Rs_ParaPerm.setField(QStringLiteral("P_INI"), int(textfmt::val(text)));
        // The offset is reset along with the year, as saveSchoolYear does in its file.
        Rs_ParaPerm.setField(QStringLiteral("P_Decalage"), 0);
        Rs_ParaPerm.update();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

bool saveSchoolYear(const QString& text)
{
    using namespace globals;
    if (!validYearText(text)) {
        ui::message(QStringLiteral("Saisie incorrecte"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("EL TARVEL"));
        return false;
    }
    // validYearText has already ensured four digits in range, so the value fits int16_t.
    const int16_t year = static_cast<int16_t>(textfmt::val(text));
    if (!writeSchoolYearRecord(year)) {
        ui::message(QStringLiteral("Ecriture impossible : ") + schoolYearFile(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("EL TARVEL"));
        return false;
    }
    // The globals change only after the file write has succeeded.
    Annee_Debut = year;
    Decalage_Annee = 0;
    Annee_Scolaire = static_cast<int16_t>(Annee_Debut + Decalage_Annee);
    return true;
}

// For example "2015" gives "2016".
QString secondYearText(const QString& text) { return textfmt::str(int(textfmt::val(text)) + 1); }

void Lit_Annee_Scolaire()
{
    using namespace globals;
    const int16_t fallback = defaultSchoolYear();
    // Defaults are set first, so an unreadable or short file silently leaves the fallback year.
    Annee_Debut = fallback;
    Decalage_Annee = 0;
    if (const auto record = readSchoolYearRecord()) {
        Annee_Debut = record->Annee_Debut;
        Decalage_Annee = record->Decalage_Annee;
    }
    // Summed as int before the range check, so a large offset cannot wrap; a start of 2014 with an
    // offset of 1 gives 2015.
    const int year = int(Annee_Debut) + int(Decalage_Annee);
    if (Annee_Debut == 0 || !yearInRange(year)) {
        // A year of 0 or out of range would caption and hand over a meaningless year.
        ui::message(QStringLiteral("Année scolaire enregistrée incorrecte (") + QString::number(year) +
                                QStringLiteral(") :\nl'année scolaire") + textfmt::str(int(fallback)) +
                                QStringLiteral("/") + QString::number(fallback + 1) +
                                QStringLiteral(" est prise par défaut.\nMenu Paramétrages --> Année Scolaire pour la corriger."), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("EL TARVEL"));
        Annee_Debut = fallback;
        Decalage_Annee = 0;
    }
    Annee_Scolaire = static_cast<int16_t>(Annee_Debut + Decalage_Annee);
}

// ---- region ----

namespace {
// Indexed by region - 1 (0..2), in the same order in all three tables.
const char* const kFrench[3] = {"Est", "Ouest", "Centre"};
const char* const kArabicOption[3] = {"شـرق", "غـرب", "وسـط"};
const char* const kArabicPhrase[3] = {"لـشـرق ولايــة الـجـزائـر", "لـغـرب ولايــة الـجـزائـر",
                                      "لـوسـط ولايــة الـجـزائـر"};
}  // namespace

QString regionFile() { return os::join(os::programFolder(), QStringLiteral("\\A_Region.TXT")); }

int16_t readRegionFile()
{
    QFile f(os::resolve(regionFile()));
    // A missing or unopenable file gives region 1.
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return 1;
    bool ok = false;
    // Only the first line is read.
    const int v = QString::fromLatin1(f.readLine()).trimmed().toInt(&ok);
    // A value that is not a number counts as the first region rather than stopping the program.
    return ok && v >= -32768 && v <= 32767 ? static_cast<int16_t>(v) : 1;
}

void Lit_Region() { globals::Region_Alger = readRegionFile(); }

bool Enregistre_Region(int index)
{
    // index is 0-based; the stored region is index + 1.
    const int16_t region = static_cast<int16_t>(index + 1);
    // Choosing the current region writes nothing and returns false, with no message.
    if (region == globals::Region_Alger)
        return false;
    // The global is updated before the write, so after a failed write the new region still holds
    // in memory for this run.
    globals::Region_Alger = region;
    const QString path = os::resolve(regionFile());
    if (!os::writeWholeFile(path, QByteArray::number(region) + "\r\n")) {
        ui::message(QStringLiteral("Ecriture impossible : ") + path, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("EL TARVEL"));
        return false;
    }
    ui::message(QStringLiteral("Sauvegarde effectuée avec succès"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("EL TARVEL"));
    return true;
}

QString regionCaption(int16_t region, int16_t langue)
{
    // Regions outside 1..3 are captioned as region 1.
    const int r = region >= 1 && region <= 3 ? region : 1;
    if (langue == 1)
        return QStringLiteral(" مـديـريـة  الـتـربـية  ") + QString::fromUtf8(kArabicPhrase[r - 1]);
    return QStringLiteral(" Direction de l'éducation d'Alger ") + QString::fromUtf8(kFrench[r - 1]);
}

QString regionHeading(int index, int16_t langue)
{
    // Takes a 0-based index and, unlike regionCaption, appends the short option word, trimmed.
    if (index < 0 || index > 2)
        index = 0;
    if (langue == 1)
        return QStringLiteral(" مـديـريـة الـتربـية لـولايـة الـجـزائـر ") + regionArabic(index).trimmed();
    return QStringLiteral(" Direction de l'éducation d'Alger ") + regionFrench(index).trimmed();
}

// Indices outside 0..2 fall back to 0.
QString regionFrench(int index) { return QString::fromUtf8(kFrench[index < 0 || index > 2 ? 0 : index]); }
QString regionArabic(int index) { return QString::fromUtf8(kArabicOption[index < 0 || index > 2 ? 0 : index]); }

}  // namespace shell
