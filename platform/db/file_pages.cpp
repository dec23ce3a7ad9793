// Rows read straight from the pages of a database file, past the pages that are lost.
#include "platform/db/file_pages.h"

#include <algorithm>
#include <cstring>

namespace db::detail {

namespace {

constexpr uchar kInteriorTablePage = 0x05;
constexpr uchar kLeafTablePage = 0x0D;
// Deeper than any sound tree (the engine stops at 20 levels): only a loop of damaged pages goes
// further, and the pages met before already end most of those.
constexpr int kMaxDepth = 64;
// The longest value the engine stores.
constexpr qint64 kMaxPayload = 1000000000;

quint32 get2(const uchar* p) { return (quint32(p[0]) << 8) | p[1]; }
quint32 get4(const uchar* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

// The variable-length integer at `p`, of at most `left` bytes: its length, 0 when it runs past them.
int getVarint(const uchar* p, qint64 left, quint64* value)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (i >= left) return 0;
        if (i == 8) {
            *value = (v << 8) | p[i];
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            *value = v;
            return i + 1;
        }
    }
    return 0;
}

sqlite3_int64 bigEndian(const uchar* p, int n)
{
    quint64 v = (p[0] & 0x80) ? ~quint64(0) : 0;  // sign-extended
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return sqlite3_int64(v);
}

}  // namespace

bool FilePages::open(const QString& path)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) return false;
    size_ = file_.size();
    if (size_ < 100) return false;
    data_ = file_.map(0, size_);
    if (!data_) {
        copy_ = file_.readAll();
        if (copy_.size() != size_) return false;
        data_ = reinterpret_cast<const uchar*>(copy_.constData());
    }
    if (std::memcmp(data_, "SQLite format 3", 16) != 0) return false;
    pageSize_ = get2(data_ + 16) == 1 ? 65536 : get2(data_ + 16);
    if (pageSize_ < 512 || (pageSize_ & (pageSize_ - 1)) != 0) return false;
    usable_ = pageSize_ - data_[20];
    if (usable_ < 480) return false;
    pages_ = quint32(std::min<qint64>((size_ + pageSize_ - 1) / pageSize_, 0xFFFFFFFE));
    switch (get4(data_ + 56)) {
    case 2: encoding_ = SQLITE_UTF16LE; break;
    case 3: encoding_ = SQLITE_UTF16BE; break;
    default: encoding_ = SQLITE_UTF8; break;
    }
    return true;
}

void FilePages::bind(sqlite3_stmt* st, int index, const StoredValue& v) const
{
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, index, v.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, index, v.real); break;
    case SQLITE_TEXT:
        sqlite3_bind_text64(st, index, v.bytes, sqlite3_uint64(v.size), SQLITE_TRANSIENT, static_cast<unsigned char>(encoding_));
        break;
    case SQLITE_BLOB: sqlite3_bind_blob64(st, index, v.bytes, sqlite3_uint64(v.size), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, index); break;
    }
}

FilePages::Page FilePages::page(quint32 number) const
{
    if (number == 0 || number > pages_) return {};
    const qint64 start = qint64(number - 1) * pageSize_;
    return {data_ + start, std::min(usable_, size_ - start)};
}

void FilePages::readTable(quint32 root, const Row& row)
{
    std::vector<bool> seen(std::size_t(pages_) + 1, false);
    walk(root, 0, seen, row);
}

void FilePages::walk(quint32 number, int depth, std::vector<bool>& seen, const Row& row)
{
    if (number == 0 || number > pages_ || seen[number] || depth > kMaxDepth) return;
    seen[number] = true;
    const Page p = page(number);
    const qint64 h = number == 1 ? 100 : 0;  // the first page begins with the file's header
    if (p.size < h + 8) return;
    const uchar type = p.data[h];
    if (type != kInteriorTablePage && type != kLeafTablePage) return;
    const bool interior = type == kInteriorTablePage;
    const qint64 cellsAt = h + (interior ? 12 : 8);
    if (p.size < cellsAt) return;
    // A cell count that overruns the page (its end cut off) is taken as far as the page goes.
    const qint64 cells = std::min<qint64>(get2(p.data + h + 3), (p.size - cellsAt) / 2);
    for (qint64 i = 0; i < cells; ++i) {
        const qint64 at = get2(p.data + cellsAt + 2 * i);
        if (at < cellsAt + 2 * cells || at >= p.size) continue;
        if (!interior) readCell(p, at, row);
        else if (at + 4 <= p.size) walk(get4(p.data + at), depth + 1, seen, row);
    }
    if (interior) walk(get4(p.data + h + 8), depth + 1, seen, row);
}

void FilePages::readCell(const Page& p, qint64 at, const Row& row)
{
    quint64 size = 0, rowid = 0;
    int n = getVarint(p.data + at, p.size - at, &size);
    if (n == 0) return;
    at += n;
    n = getVarint(p.data + at, p.size - at, &rowid);
    if (n == 0) return;
    at += n;
    const qint64 payload = qint64(std::min<quint64>(size, quint64(kMaxPayload) + 1));
    if (payload > kMaxPayload || payload > qint64(pages_) * usable_) return;
    // How much of the payload the cell holds on its own page, as the engine splits it.
    const qint64 maxLocal = usable_ - 35;
    qint64 local = payload;
    if (payload > maxLocal) {
        const qint64 minLocal = (usable_ - 12) * 32 / 255 - 23;
        const qint64 k = minLocal + (payload - minLocal) % (usable_ - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (at + local > p.size) return;  // the end of the file cut the cell
    if (local == payload) {
        decodeRecord(p.data + at, payload, sqlite3_int64(rowid), row);
        return;
    }
    // The rest of the payload in its chain of overflow pages, as far as it can be followed.
    payload_.resize(payload);
    uchar* out = reinterpret_cast<uchar*>(payload_.data());
    std::memcpy(out, p.data + at, size_t(local));
    qint64 present = local;
    quint32 next = at + local + 4 <= p.size ? get4(p.data + at + local) : 0;
    while (present < payload && next != 0) {
        const Page o = page(next);
        const qint64 take = std::min(payload - present, o.size - 4);
        if (take <= 0) break;
        std::memcpy(out + present, o.data + 4, size_t(take));
        present += take;
        next = get4(o.data);
    }
    decodeRecord(out, present, sqlite3_int64(rowid), row);
}

void FilePages::decodeRecord(const uchar* record, qint64 present, sqlite3_int64 rowid, const Row& row)
{
    quint64 headerSize = 0;
    const int n = getVarint(record, present, &headerSize);
    if (n == 0 || headerSize < quint64(n) || headerSize > quint64(present)) return;
    fields_.clear();
    qint64 typeAt = n;
    qint64 dataAt = qint64(headerSize);
    while (typeAt < qint64(headerSize)) {
        quint64 t = 0;
        const int k = getVarint(record + typeAt, qint64(headerSize) - typeAt, &t);
        if (k == 0 || t == 10 || t == 11) return;  // not a record
        typeAt += k;
        StoredValue v;
        qint64 length = 0;
        static constexpr int kIntegerLength[] = {0, 1, 2, 3, 4, 6, 8};
        if (t >= 1 && t <= 6) length = kIntegerLength[t];
        else if (t == 7) length = 8;
        else if (t >= 12) length = qint64((t - 12) / 2);
        // A field whose bytes are lost ends the row: it and those after it take their defaults.
        if (length > present - dataAt) break;
        const uchar* d = record + dataAt;
        if (t >= 1 && t <= 6) {
            v.type = SQLITE_INTEGER;
            v.integer = bigEndian(d, int(length));
        } else if (t == 7) {
            v.type = SQLITE_FLOAT;
            const quint64 bits = quint64(bigEndian(d, 8));
            std::memcpy(&v.real, &bits, sizeof v.real);
        } else if (t == 8 || t == 9) {
            v.type = SQLITE_INTEGER;
            v.integer = t == 9 ? 1 : 0;
        } else if (t >= 12) {
            v.type = t % 2 == 0 ? SQLITE_BLOB : SQLITE_TEXT;
            v.bytes = reinterpret_cast<const char*>(d);
            v.size = int(length);
        }
        fields_.push_back(v);
        dataAt += length;
    }
    row(rowid, fields_);
}

}  // namespace db::detail
