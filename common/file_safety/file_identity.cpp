/*
 * Builds, compares and serializes FileIdentity values. of() snapshots an os::EntryInfo, and
 * matches() compares a stored identity with a fresh look. text() and parse() are inverses over the
 * colon-separated form; readNumber rejects any spelling text() would not produce. inode() drops
 * size and time, so an entry still being written can be recognized.
 */
#include "common/file_safety/file_identity.h"

#include <QStringList>

#include <type_traits>

namespace common {

namespace {

// "-" holds no colon, so it cannot be confused with either numeric form.
const QString kNone = QStringLiteral("-");

// `field` read as the number text() writes it: no plus sign, no leading zero, within range.
template <typename Number>
bool readNumber(const QString& field, Number& value)
{
    bool ok = false;
    if constexpr (std::is_signed_v<Number>)
        value = field.toLongLong(&ok);
    else
        value = field.toULongLong(&ok);
    // Round trip: "007" reads as 7 but renders "7", so it is refused; "+5" likewise fails against
    // "5".
    return ok && QString::number(value) == field;
}

}  // namespace

FileIdentity FileIdentity::of(const os::EntryInfo& info, bool inodeOnly)
{
    FileIdentity id;
    // Nothing there: present_ stays false, so the identity is none.
    if (!info.exists) return id;
    id.present_ = true;
    id.whole_ = !inodeOnly;
    id.device_ = info.device;
    id.inode_ = info.inode;
    if (id.whole_) {
        // Size and time are set only for a whole identity; otherwise they stay zero, so two
        // inode-only identities of one entry compare equal.
        id.size_ = info.size;
        id.changedNs_ = info.changedNs;
    }
    return id;
}

std::optional<FileIdentity> FileIdentity::parse(const QString& text)
{
    if (text == kNone) return FileIdentity{};
    const QStringList f = text.split(QLatin1Char(':'));
    // Two fields give device and inode alone, four give a whole identity; "1:2:3" is refused.
    if (f.size() != 2 && f.size() != 4) return std::nullopt;
    FileIdentity id;
    id.present_ = true;
    id.whole_ = f.size() == 4;
    if (!readNumber(f[0], id.device_) || !readNumber(f[1], id.inode_)) return std::nullopt;
    // size_ is signed, so readNumber would accept "-3"; the extra test refuses a negative size,
    // while the time may be negative.
    if (id.whole_ && (!readNumber(f[2], id.size_) || id.size_ < 0 || !readNumber(f[3], id.changedNs_))) return std::nullopt;
    return id;
}

FileIdentity FileIdentity::inode() const
{
    FileIdentity id = *this;
    id.whole_ = false;
    // Zeroed as of(info, true) leaves them, so operator== agrees with an inode-only snapshot.
    id.size_ = 0;
    id.changedNs_ = 0;
    return id;
}

bool FileIdentity::matches(const os::EntryInfo& info) const
{
    if (none() || !info.exists) return false;
    return info.device == device_ && info.inode == inode_ && (!whole_ || (info.size == size_ && info.changedNs == changedNs_));
}

QString FileIdentity::text() const
{
    if (none()) return kNone;
    QString text = QString::number(device_) + QLatin1Char(':') + QString::number(inode_);
    if (whole_) text += QLatin1Char(':') + QString::number(size_) + QLatin1Char(':') + QString::number(changedNs_);
    return text;
}

}  // namespace common
