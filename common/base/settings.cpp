/*
 * Reads and writes the two settings files as numbered records of little-endian 16-bit elements,
 * moves the establishment identity between those records and the identity globals, and checks a
 * file before the start-up reader uses it. Texts are stored as character codes times a factor,
 * with random filler after the stored length, and the decoders read only up to that length.
 * Lit_Parametres blanks the identity, uses PRM_klvn.CFG when it exists and trvl_crp.CFG otherwise,
 * refuses a file that fails its check, loads the records, runs the password prompt and reads the
 * region file. Every write goes through writeRecordAt, which rewrites the whole file.
 */
#include "common/base/settings.h"

#include "common/texts/entry.h"
#include "common/base/hooks.h"
#include "common/base/password.h"
#include "common/texts/text_format.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

namespace common {

namespace {

// Widths are indexed by field number, so index 0 is unused, and fields 9 to 16 repeat the widths
// of fields 1 to 8.
const int kIdentityWidths[17] = {0, 40, 30, 20, 20, 30, 38, 38, 38, 40, 30, 20, 20, 30, 38, 38, 38};

// One record's bytes; missing bytes (past the end, missing file) read as zeros.
template <size_t N>
std::array<int16_t, N> readRecord(const QString& path, int record, bool* opened = nullptr)
{
    // Zero-initialised, so an element the read does not reach stays zero.
    std::array<int16_t, N> out{};
    if (opened)
        *opened = false;
    // Records are numbered from 1, so zero or a negative number gives all zeros without opening
    // the file.
    if (record < 1)
        return out;
    QFile f(os::resolve(path));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    if (opened)
        *opened = true;
    // One record is N elements of two bytes. For example, record 37 of a 42-element file starts at
    // byte 36 × 84 = 3024.
    const qint64 size = static_cast<qint64>(N) * 2;
    if (!f.seek((record - 1) * size))
        return out;
    const QByteArray b = f.read(size);
    // Bytes are read low byte first, so 0x49 then 0x12 give 0x1249. The i + 1 bound drops an odd
    // trailing byte, and a short read fills only the elements it covers.
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        out[i / 2] = static_cast<int16_t>(static_cast<quint8>(b[i]) | (static_cast<quint8>(b[i + 1]) << 8));
    return out;
}

// The file is rewritten whole with the one record changed: a record written in place could be
// left half written on a full disk, and the file with it.
template <size_t N>
bool writeRecord(const QString& path, int record, const std::array<int16_t, N>& data)
{
    if (record < 1)
        return false;
    // The bytes are written in the same low-byte-first order that readRecord decodes.
    QByteArray b;
    for (int16_t v : data) {
        b.append(static_cast<char>(static_cast<quint16>(v) & 0xFF));
        b.append(static_cast<char>(static_cast<quint16>(v) >> 8));
    }
    // The offset is computed in 64 bits before it is handed to writeRecordAt.
    return writeRecordAt(path, qint64(record - 1) * qint64(N) * 2, b);
}

QString decodeCodes(const int16_t* codes, int n, int factor)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        // Integer division gives the character code: 4745 / 73 = 65. A result outside 0..255
        // becomes '?' instead of being cut to a byte.
        const int code = codes[i] / factor;
        bytes.append(code >= 0 && code <= 255 ? static_cast<char>(code) : '?');
    }
    return os::fromAnsi(bytes);
}

// Filler for the positions past the stored length, from 0 to 255 × factor − 1. That is at most
// 24734 for factor 97, so it fits an int16. Decoders never read these positions.
int16_t noise(int factor)
{
    return static_cast<int16_t>(QRandomGenerator::global()->bounded(255) * factor +
                                QRandomGenerator::global()->bounded(factor));
}

void blankIdentity()
{
    // Each of the 16 identity globals gets an empty text at its own width, so a refused or absent
    // file still leaves a defined identity.
    for (int k = 1; k <= 16; ++k)
        identityField(k) = textfmt::fixedWidth(QString(), identityWidth(k));
}

constexpr int kRecordsCfg = 52;  // the writers give records 1 to 52
// This is the count of records that PRM_klvn.CFG must hold, the same rule as kRecordsCfg.
constexpr int kRecordsPrm = 11;

// The first `records` records of a file, or why they cannot be had.
QByteArray readRecords(const QString& path, int recordSize, int records, QString* why)
{
    // Checking access first lets the refusal name the precise cause (folder, permission, absence)
    // before any open is tried.
    switch (os::fileAccess(path)) {
    case os::Access::Allowed: break;
    case os::Access::Folder: *why = QStringLiteral("c'est un dossier, pas un fichier"); return {};
    case os::Access::Denied:
        *why = QStringLiteral("accès refusé, le programme n'a pas le droit de le lire (droits du fichier)");
        return {};
    case os::Access::Missing: *why = QStringLiteral("fichier absent"); return {};
    case os::Access::ReadOnly:  // a read is never refused for a read-only medium
    case os::Access::Other: *why = QStringLiteral("lecture impossible"); return {};
    }
    QFile f(os::resolve(path));
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("lecture impossible");
        return {};
    }
    // For trvl_crp.CFG this is 84 × 52 = 4368 bytes; for PRM_klvn.CFG it is 86 × 11 = 946 bytes. A
    // shorter file still returns what was read, but `why` is set and callers treat any reason as a
    // refusal.
    const qint64 wanted = qint64(recordSize) * records;
    const QByteArray bytes = f.read(wanted);
    if (bytes.size() < wanted)
        *why = QStringLiteral("fichier incomplet (") + QString::number(bytes.size()) +
               QStringLiteral(" octets au lieu d'au moins ") + QString::number(wanted) + QLatin1Char(')');
    return bytes;
}

int16_t elementAt(const QByteArray& bytes, int recordSize, int record, int element)
{
    // Element 41 of record 2 in 84-byte records is at byte 84 + 82 = 166. No bounds check is made,
    // so callers use it only on bytes that readRecords returned whole.
    const qsizetype at = qsizetype(record - 1) * recordSize + qsizetype(element) * 2;
    return static_cast<int16_t>(static_cast<quint8>(bytes[at]) | (static_cast<quint8>(bytes[at + 1]) << 8));
}

// `count` character codes from `first`, each a code of 0 to 255 times the factor.
bool codesSound(const QByteArray& bytes, int recordSize, int record, int first, int count, int factor)
{
    for (int i = 0; i < count; ++i) {
        const int v = elementAt(bytes, recordSize, record, first + i);
        // Each checked code must be a non-negative multiple of the factor that divides to at most
        // 255. Elements past `count` (the filler) are not checked.
        if (v < 0 || v % factor != 0 || v / factor > 255)
            return false;
    }
    return true;
}

QString refusal(const QString& path, const QString& why)
{
    // The path is shown resolved and with native separators, so the user sees the file actually
    // read.
    return QStringLiteral("Le fichier des paramètres ") + QDir::toNativeSeparators(os::resolve(path)) +
           QStringLiteral(" ne peut être utilisé : ") + why + QStringLiteral(".\nLe programme ne peut démarrer.");
}

}  // namespace

bool writeRecordAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    const QString file = os::resolve(path);
    QByteArray whole;
    // A missing file starts from no bytes. A file that exists but cannot be fully read makes the
    // write fail without touching it.
    if (QFileInfo(file).exists()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        whole = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return false;
    }
    if (whole.size() < offset + bytes.size())
        whole.resize(offset + bytes.size(), '\0');
    // Only bytes.size() bytes at the offset change, so the records before and after are kept.
    whole.replace(offset, bytes.size(), bytes);
    return os::writeWholeFile(file, whole);
}

QString settingsPath() { return os::join(os::programFolder(), QStringLiteral("\\trvl_crp.CFG")); }
QString alternativePath() { return os::join(os::programFolder(), QStringLiteral("\\PRM_klvn.CFG")); }

globals::Enreg_Cfg readCfgRecord(const QString& path, int record)
{
    // 42 elements make the 84-byte record of trvl_crp.CFG.
    return {readRecord<42>(path, record)};
}

bool writeCfgRecord(const QString& path, int record, const globals::Enreg_Cfg& data)
{
    return writeRecord<42>(path, record, data.e);
}

globals::Enreg_Prm readPrmRecord(const QString& path, int record)
{
    // 43 elements make the 86-byte record of PRM_klvn.CFG.
    return {readRecord<43>(path, record)};
}

bool writePrmRecord(const QString& path, int record, const globals::Enreg_Prm& data)
{
    return writeRecord<43>(path, record, data.e);
}

QString decodeIdentity(const globals::Enreg_Cfg& record)
{
    // Element 41 holds the length times the factor: 219 / 73 = 3 characters. The clamp keeps the
    // length within the 41 code positions.
    const int n = std::clamp(record.e[41] / kFacteurIdentite, 0, 41);
    return decodeCodes(record.e.data(), n, kFacteurIdentite);
}

globals::Enreg_Cfg encodeIdentity(const QString& text)
{
    globals::Enreg_Cfg r;
    // The cut is taken on the converted bytes, so a longer text keeps its first 41 bytes.
    const QByteArray bytes = os::toAnsi(text).left(41);
    for (int i = 0; i < 41; ++i)
        r.e[i] = i < bytes.size() ? static_cast<int16_t>(static_cast<quint8>(bytes[i]) * kFacteurIdentite)
                                  : noise(kFacteurIdentite);
    // The length is stored scaled, like the codes. For "ABC" this gives 3 × 73 = 219.
    r.e[41] = static_cast<int16_t>(bytes.size() * kFacteurIdentite);
    return r;
}

// Callers load the record into Tampon_Cfg before each call, as Lit_Identite_Cfg does.
QString Decode_Enreg_Cfg() { return decodeIdentity(globals::Tampon_Cfg); }

QString decodePrm(const globals::Enreg_Prm& record)
{
    // Here element 0 holds the plain count, not scaled, and the codes start at element 1.
    const int n = std::clamp<int>(record.e[0], 0, 42);
    return decodeCodes(record.e.data() + 1, n, kFacteurPrm);
}

globals::Enreg_Prm encodePrm(const QString& text)
{
    globals::Enreg_Prm r;
    const QByteArray bytes = os::toAnsi(text).left(42);
    // The stored count is unscaled, unlike in encodeIdentity, and matches what decodePrm and
    // alternativeFileProblem expect.
    r.e[0] = static_cast<int16_t>(bytes.size());
    for (int i = 0; i < 42; ++i)
        r.e[i + 1] = i < bytes.size() ? static_cast<int16_t>(static_cast<quint8>(bytes[i]) * kFacteurPrm)
                                      : noise(kFacteurPrm);
    return r;
}

// Any field outside 1..16 has width 0.
int identityWidth(int field) { return field >= 1 && field <= 16 ? kIdentityWidths[field] : 0; }

QString& identityField(int field)
{
    using namespace globals;
    // An unknown field returns this shared string, cleared on each call so earlier writes through
    // it do not carry over.
    static QString none;
    switch (field) {
    case 1: return Nom_Etab_F;
    case 2: return Champ2_F;
    case 3: return Ligne2_Etab_F;
    case 4: return Wilaya_F;
    case 5: return Champ5_F;
    case 6: return Champ6_F;
    case 7: return Champ7_F;
    case 8: return Champ8_F;
    case 9: return Nom_Etab_A;
    case 10: return Champ2_A;
    case 11: return Ligne2_Etab_A;
    case 12: return Wilaya_A;
    case 13: return Champ5_A;
    case 14: return Champ6_A;
    case 15: return Champ7_A;
    case 16: return Champ8_A;
    default: none.clear(); return none;
    }
}

QString settingsFileProblem(const QString& path)
{
    QString why;
    const QByteArray bytes = readRecords(path, kTailleEnregCfg, kRecordsCfg, &why);
    if (!why.isEmpty())
        return refusal(path, why);
    // Records 1 and 2 hold the level-1 and level-2 passwords, and their form is judged by
    // passwordRecordSound.
    for (int r : {1, 2}) {
        globals::Enreg_Cfg record;
        for (int i = 0; i < 42; ++i)
            record.e[size_t(i)] = elementAt(bytes, kTailleEnregCfg, r, i);
        if (!passwordRecordSound(record))
            return refusal(path, QStringLiteral("mot de passe de niveau ") + QString::number(r) +
                                     QStringLiteral(" endommagé"));
    }
    // Records 37 to 52 hold the identity. The scaled length in element 41 must divide evenly and
    // give at most 41 characters, and that many codes must each be a valid scaled code.
    for (int r = 37; r <= 52; ++r) {
        const int length = elementAt(bytes, kTailleEnregCfg, r, 41);
        if (length < 0 || length % kFacteurIdentite != 0 || length / kFacteurIdentite > 41 ||
            !codesSound(bytes, kTailleEnregCfg, r, 0, length / kFacteurIdentite, kFacteurIdentite))
            return refusal(path, QStringLiteral("identité de l'établissement endommagée (enregistrement ") +
                                     QString::number(r) + QLatin1Char(')'));
    }
    return {};
}

QString alternativeFileProblem(const QString& path)
{
    QString why;
    const QByteArray bytes = readRecords(path, kTailleEnregPrm, kRecordsPrm, &why);
    if (!why.isEmpty())
        return refusal(path, why);
    for (int r = 1; r <= kRecordsPrm; ++r) {
        // Element 0 is the unscaled length, from 0 to 42, followed by that many scaled codes.
        const int length = elementAt(bytes, kTailleEnregPrm, r, 0);
        if (length < 0 || length > 42 || !codesSound(bytes, kTailleEnregPrm, r, 1, length, kFacteurPrm))
            return refusal(path, QStringLiteral("enregistrement ") + QString::number(r) + QStringLiteral(" endommagé"));
    }
    return {};
}

void Lit_Identite_Cfg()
{
    QFile f(os::resolve(globals::Chemin_Cfg));
    // This only tests that the file can be opened. Each record is then read by readCfgRecord,
    // which opens the file again.
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;  // the identity stays blank
    f.close();
    for (int k = 1; k <= 16; ++k) {
        // Field k is record 36 + k, and it goes through Tampon_Cfg because Decode_Enreg_Cfg reads
        // that global.
        globals::Tampon_Cfg = readCfgRecord(globals::Chemin_Cfg, 36 + k);
        globals::Tampon_Chaines[k] = textfmt::fixedWidth(Decode_Enreg_Cfg(), 40);
    }
    // Texts are first held at width 40 in Tampon_Chaines, then fitted to each field's own width in
    // this second pass.
    for (int k = 1; k <= 16; ++k)
        identityField(k) = textfmt::fixedWidth(globals::Tampon_Chaines[k], identityWidth(k));
}

void Decode_Fichier_Prm(const std::array<globals::Enreg_Prm, 12>& table)
{
    // record -> field of Identite_Etablissement
    static const int kFields[][2] = {{2, 1}, {3, 3}, {4, 4}, {5, 9}, {6, 11}, {7, 12}};
    // Only records 2 to 7 fill identity fields, through this table. Record r is kept in
    // Tampon_Chaines[r − 1].
    for (const auto& rf : kFields) {
        const int r = rf[0];
        const QString text = decodePrm(table[r]).trimmed();
        globals::Tampon_Chaines[r - 1] = textfmt::fixedWidth(text, 40);
        // The stored count, clamped to 40, cuts the width-40 text before it is fitted to the
        // field. A text shortened by trimmed() keeps padding instead.
        const int n = std::clamp<int>(table[r].e[0], 0, 40);
        identityField(rf[1]) = textfmt::fixedWidth(globals::Tampon_Chaines[r - 1].left(n), identityWidth(rf[1]));
    }
    // Records 10 and 11 (the passwords) are dropped: no clear password stays in memory.
    globals::Tampon_Chaines[9] = textfmt::fixedWidth(QString(), 40);
    globals::Tampon_Chaines[10] = textfmt::fixedWidth(QString(), 40);
}

void Lit_Fichier_Prm()
{
    // Index 0 stays zero, because records are numbered from 1 and the decoder uses indexes 1 to 11
    // only.
    std::array<globals::Enreg_Prm, 12> table{};
    const QString path = alternativePath();
    for (int r = 1; r <= 11; ++r)
        table[r] = readPrmRecord(path, r);
    Decode_Fichier_Prm(table);
}

bool Lit_Parametres()
{
    // Blanking first means that both modes, and a refusal, start from an empty identity.
    blankIdentity();
    // Settings that cannot be read are said so, naming the file, and the program does not start:
    // it never runs on an identity or a password check it could not read.
    const auto refuse = [](const QString& problem) {
        ui::message(problem, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("EL TARVEL"));
        // Exit code 1 for a file refusal, unlike the 0 used when the password prompt fails.
        endProgram(1);
        return false;
    };
    // When PRM_klvn.CFG exists it is used even if trvl_crp.CFG also exists. In that mode no
    // password is asked and Bloc_Cfg is not read.
    if (Fichier_Existe(alternativePath(), 0)) {
        globals::Chemin_Cfg.clear();  // the settings file is not named in this mode
        if (const QString problem = alternativeFileProblem(alternativePath()); !problem.isEmpty())
            return refuse(problem);
        Lit_Fichier_Prm();
        return true;
    }
    globals::Chemin_Cfg = settingsPath();
    if (const QString problem = settingsFileProblem(globals::Chemin_Cfg); !problem.isEmpty())
        return refuse(problem);
    // Record 4 carries the language read by languageFromSettings and rewritten by
    // Ecrit_Langue_Cfg. Record 1's first element decides the prompt below.
    for (int r : {1, 2, 4})
        globals::Bloc_Cfg[r] = readCfgRecord(globals::Chemin_Cfg, r);
    Lit_Identite_Cfg();

    // A positive first element of record 1 means a level-1 password is set. Mode_Dialogue is set
    // to 1 for the prompt and to 8 when the program stops on it.
    if (globals::Bloc_Cfg[1].e[0] > 0) {
        globals::Mode_Dialogue = 1;
        // No prompt installed lets nobody in.
        if (!hasPasswordPromptHook() || !runPasswordPrompt()) {
            globals::Mode_Dialogue = 8;
            endProgram(0);
            return false;
        }
    }

    const QString region = os::join(os::programFolder(), QStringLiteral("\\A_Region.TXT"));
    // With no region file Region_Alger becomes 1. A file that cannot be opened, or whose first
    // line is not an integer in 16-bit range, leaves Region_Alger as it was.
    if (!Fichier_Existe(region, 0)) {
        globals::Region_Alger = 1;
    } else {
        QFile f(os::resolve(region));
        if (f.open(QIODevice::ReadOnly)) {
            bool ok = false;
            // Only the first line is read, trimmed, so "2\r\n" gives 2.
            const int v = os::fromAnsi(f.readLine()).trimmed().toInt(&ok);
            if (ok && v >= -32768 && v <= 32767)
                globals::Region_Alger = static_cast<int16_t>(v);
        }
    }
    return true;
}

int16_t languageFromSettings()
{
    const int16_t v = globals::Bloc_Cfg[4].e[4];
    // Only -1 is kept; every other value, 0 included, gives 1.
    return v == -1 ? -1 : 1;
}

bool Ecrit_Langue_Cfg()
{
    // The record held in memory is updated and written whole, so its other elements are written as
    // they were loaded.
    globals::Bloc_Cfg[4].e[4] = globals::Langue_Courante;
    return writeCfgRecord(globals::Chemin_Cfg, 4, globals::Bloc_Cfg[4]);
}

bool writeIdentity(const QString& path, const std::array<QString, 17>& fields)
{
    // Writing stops at the first record that fails, and the records already written stay written.
    for (int k = 1; k <= 16; ++k)
        if (!writeCfgRecord(path, 36 + k, encodeIdentity(fields[k])))
            return false;
    return true;
}

bool writeLanguageRecord(const QString& path, int16_t language)
{
    // Read, change, write: the other 41 elements of record 4 are kept. A missing file or record
    // starts from zeros.
    globals::Enreg_Cfg r = readCfgRecord(path, 4);
    r.e[4] = language;
    return writeCfgRecord(path, 4, r);
}

}  // namespace common
