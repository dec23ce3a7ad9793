/*
 * Encodes and checks access passwords held in a settings record's 16-bit elements: a set flag, a
 * 16-byte random salt, a 32-bit iteration count and a 32-byte hash from db::passwordHash.
 * Encode_Mot_Passe and Verifie_Mot_Passe share that element layout through bytesOf, putBytes and
 * iterationsOf. Ecrit_Mot_Passe writes an encoded record to the file, then to Bloc_Cfg.
 */
#include "common/base/password.h"

#include "platform/db/db.h"

#include "common/base/settings.h"
#include "platform/os/os.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>

namespace common {

namespace {

// Record layout after element 1.
constexpr int kSaltAt = 1, kSaltElems = 8;       // 16 bytes
constexpr int kIterAt = 9;                       // low and high 16 bits
constexpr int kHashAt = 11, kHashElems = 16;     // 32 bytes
constexpr quint32 kMaxIterations = 10000000;

// Each element yields two bytes, low byte first, so 8 elements give the 16 salt bytes and 16
// elements give the 32 hash bytes.
QByteArray bytesOf(const globals::Enreg_Cfg& r, int at, int elems)
{
    QByteArray b;
    for (int i = 0; i < elems; ++i) {
        const auto v = static_cast<quint16>(r.e[at + i]);
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    }
    return b;
}

void putBytes(globals::Enreg_Cfg& r, int at, const QByteArray& b)
{
    // The loop stops before an odd last byte, so only whole pairs are written.
    for (int i = 0; i * 2 + 1 < b.size(); ++i)
        r.e[at + i] = static_cast<int16_t>(static_cast<quint8>(b[2 * i]) |
                                           (static_cast<quint8>(b[2 * i + 1]) << 8));
}

}  // namespace

QString normalisePassword(const QString& entry)
{
    return entry.trimmed().toUpper().left(8);
}

bool passwordSet(const globals::Enreg_Cfg& record) { return record.e[0] > 0; }

namespace {
quint32 iterationsOf(const globals::Enreg_Cfg& record)
{
    // Each half goes through quint16 first so that a negative stored element does not spread its
    // sign. For example, 120000 is stored as -11072 (0xD4C0) and 1, and reads back as 54464 +
    // 65536.
    return static_cast<quint16>(record.e[kIterAt]) |
           (static_cast<quint32>(static_cast<quint16>(record.e[kIterAt + 1])) << 16);
}
}  // namespace

bool passwordRecordSound(const globals::Enreg_Cfg& record)
{
    if (record.e[0] == 0)
        return true;
    const quint32 iterations = iterationsOf(record);
    return record.e[0] == 1 && iterations >= 1 && iterations <= kMaxIterations;
}

bool Verifie_Mot_Passe(const globals::Enreg_Cfg& record, const QString& entry)
{
    const QString typed = normalisePassword(entry);
    if (!passwordSet(record))
        return typed.isEmpty();
    const quint32 iterations = iterationsOf(record);
    if (iterations == 0 || iterations > kMaxIterations)
        return false;  // a damaged record lets nobody in
    const QByteArray hash = db::passwordHash(typed.toUtf8(), bytesOf(record, kSaltAt, kSaltElems), int(iterations));
    const QByteArray stored = bytesOf(record, kHashAt, kHashElems);
    // Constant-time comparison.
    unsigned char diff = 0;
    for (int k = 0; k < stored.size(); ++k)
        diff |= static_cast<unsigned char>(stored[k] ^ hash[k]);
    return diff == 0;
}

globals::Enreg_Cfg Encode_Mot_Passe(const QString& password, quint32 iterations)
{
    globals::Enreg_Cfg r;
    const QString p = normalisePassword(password);
    if (p.isEmpty())
        return r;
    QByteArray salt(kSaltElems * 2, '\0');
    // Four 32-bit random values fill the 16 salt bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    r.e[0] = 1;
    putBytes(r, kSaltAt, salt);
    iterations = std::clamp<quint32>(iterations, 1, kMaxIterations);
    r.e[kIterAt] = static_cast<int16_t>(iterations & 0xFFFF);
    r.e[kIterAt + 1] = static_cast<int16_t>(iterations >> 16);
    putBytes(r, kHashAt, db::passwordHash(p.toUtf8(), salt, int(iterations)));
    return r;
}

bool Ecrit_Mot_Passe(const QString& path, int level, const QString& password)
{
    if (level != 1 && level != 2)
        return false;
    globals::Tampon_Cfg = Encode_Mot_Passe(password);
    const int attrs = os::attributes(path);
    // Attributes of 0 or below, or exactly the archive flag, are left as they are.
    if (attrs > 0 && attrs != os::Archive)
        os::setAttributes(path, os::Normal);
    if (!writeCfgRecord(path, level, globals::Tampon_Cfg))
        return false;
    // Tampon_Cfg holds the new record even when the write fails; Bloc_Cfg changes only after a
    // successful write.
    globals::Bloc_Cfg[level] = globals::Tampon_Cfg;
    return true;
}

}  // namespace common
