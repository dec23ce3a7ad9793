// Rows read straight from the pages of a database file, past the pages that are lost.
#include "platform/db/file_pages.h"

#include <algorithm>
#include <cstring>

namespace db::detail {

namespace {

constexpr uchar kInteriorIndexPage = 0x02;
constexpr uchar kInteriorTablePage = 0x05;
constexpr uchar kLeafIndexPage = 0x0A;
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

// How much of a cell's payload lies on its own page, as the engine splits it.
qint64 localPayload(qint64 payload, qint64 usable, bool tableLeaf)
{
    const qint64 maxLocal = tableLeaf ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    if (payload <= maxLocal) return payload;
    const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
    const qint64 k = minLocal + (payload - minLocal) % (usable - 4);
    return k <= maxLocal ? k : minLocal;
}

// Where the cell at `at` of a b-tree page of `type` ends; 0 when it would run past `usable`.
qint64 cellEnd(const uchar* page, qint64 at, uchar type, qint64 usable)
{
    quint64 payload = 0, rowid = 0;
    if (type == kInteriorTablePage || type == kInteriorIndexPage) at += 4;
    if (at >= usable) return 0;
    if (type == kInteriorTablePage) {
        const int n = getVarint(page + at, usable - at, &rowid);
        return n ? at + n : 0;
    }
    int n = getVarint(page + at, usable - at, &payload);
    if (n == 0 || payload > quint64(kMaxPayload)) return 0;
    at += n;
    if (type == kLeafTablePage) {
        n = getVarint(page + at, usable - at, &rowid);
        if (n == 0) return 0;
        at += n;
    }
    const qint64 local = localPayload(qint64(payload), usable, type == kLeafTablePage);
    at += local + (local < qint64(payload) ? 4 : 0);
    return at <= usable ? at : 0;
}

// True when the `usable` bytes at `data` are a b-tree page as the engine writes one, its own
// header at `h`: its cells lie within it, and they and its free blocks reach its end (but for the
// three bytes or fewer a cell may leave there). A page of another size, or of something else,
// hardly ever is.
bool wellFormed(const uchar* data, qint64 h, qint64 usable)
{
    const uchar type = data[h];
    if (type != kInteriorIndexPage && type != kInteriorTablePage && type != kLeafIndexPage && type != kLeafTablePage)
        return false;
    const qint64 cellsAt = h + (type == kInteriorIndexPage || type == kInteriorTablePage ? 12 : 8);
    const qint64 cells = get2(data + h + 3);
    const qint64 content = get2(data + h + 5) == 0 ? 65536 : get2(data + h + 5);
    if (cellsAt + 2 * cells > content || content > usable || data[h + 7] > 60) return false;
    qint64 reach = content;
    for (qint64 i = 0; i < cells; ++i) {
        const qint64 at = get2(data + cellsAt + 2 * i);
        const qint64 end = at >= content && at < usable ? cellEnd(data, at, type, usable) : 0;
        if (end == 0) return false;
        reach = std::max(reach, end);
    }
    for (qint64 free = get2(data + h + 1), n = 0; free != 0; free = get2(data + free)) {
        if (free < content || free + 4 > usable || ++n > usable / 4) return false;
        reach = std::max(reach, free + get2(data + free + 2));
    }
    return reach <= usable && reach >= usable - 3;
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
    headerLost_ = std::memcmp(data_, "SQLite format 3", 16) != 0 || !readHeader();
    if (headerLost_ && !guessPageSize()) return false;
    pages_ = quint32(std::min<qint64>((size_ + pageSize_ - 1) / pageSize_, 0xFFFFFFFE));
    return true;
}

bool FilePages::readHeader()
{
    pageSize_ = get2(data_ + 16) == 1 ? 65536 : get2(data_ + 16);
    if (pageSize_ < 512 || (pageSize_ & (pageSize_ - 1)) != 0) return false;
    usable_ = pageSize_ - data_[20];
    if (usable_ < 480) return false;
    switch (get4(data_ + 56)) {
    case 2: encoding_ = SQLITE_UTF16LE; break;
    case 3: encoding_ = SQLITE_UTF16BE; break;
    default: encoding_ = SQLITE_UTF8; break;
    }
    return true;
}

bool FilePages::guessPageSize()
{
    // The size at which most pages are well formed; its first pages are enough to tell it.
    constexpr qint64 kPagesLookedAt = 4000;
    qint64 best = 0;
    for (qint64 size = 512; size <= 65536; size *= 2) {
        qint64 formed = 0;
        for (qint64 n = 2; n <= kPagesLookedAt && n * size <= size_; ++n)
            formed += wellFormed(data_ + (n - 1) * size, 0, size) ? 1 : 0;
        if (formed > best) {
            best = formed;
            pageSize_ = size;
        }
    }
    usable_ = pageSize_;
    return best > 0;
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

QString FilePages::text(const StoredValue& v) const
{
    if (v.type != SQLITE_TEXT) return {};
    if (encoding_ == SQLITE_UTF8) return QString::fromUtf8(v.bytes, v.size);
    QString s(v.size / 2, Qt::Uninitialized);
    const auto* b = reinterpret_cast<const uchar*>(v.bytes);
    for (int i = 0; i < v.size / 2; ++i)
        s[i] = encoding_ == SQLITE_UTF16LE ? QChar(b[2 * i] | (b[2 * i + 1] << 8)) : QChar((b[2 * i] << 8) | b[2 * i + 1]);
    return s;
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

std::vector<bool> FilePages::freePages() const
{
    std::vector<bool> free(std::size_t(pages_) + 1, false);
    if (headerLost_) return free;
    // The chain of trunk pages, each listing free pages.
    for (quint32 trunk = get4(data_ + 32); trunk != 0 && trunk <= pages_ && !free[trunk];) {
        free[trunk] = true;
        const Page t = page(trunk);
        if (t.size < 8) break;
        const qint64 listed = std::min<qint64>(get4(t.data + 4), (t.size - 8) / 4);
        for (qint64 i = 0; i < listed; ++i)
            if (const quint32 leaf = get4(t.data + 8 + 4 * i); leaf != 0 && leaf <= pages_) free[leaf] = true;
        trunk = get4(t.data);
    }
    return free;
}

std::vector<quint32> FilePages::tableTrees()
{
    const std::vector<bool> free = freePages();
    std::vector<bool> table(std::size_t(pages_) + 1, false), below(std::size_t(pages_) + 1, false);
    for (quint32 n = 1; n <= pages_; ++n) {
        const Page p = page(n);
        const qint64 h = n == 1 ? 100 : 0;
        if (free[n] || p.size < usable_ || !wellFormed(p.data, h, usable_)) continue;
        const uchar type = p.data[h];
        table[n] = n != 1 && (type == kInteriorTablePage || type == kLeafTablePage);
        if (type != kInteriorTablePage) continue;
        const auto mark = [&](quint32 child) {
            if (child != 0 && child <= pages_) below[child] = true;
        };
        for (qint64 i = 0, cells = get2(p.data + h + 3); i < cells; ++i) mark(get4(p.data + get2(p.data + h + 12 + 2 * i)));
        mark(get4(p.data + h + 8));
    }
    std::vector<quint32> roots;
    for (quint32 n = 2; n <= pages_; ++n)
        if (table[n] && !below[n]) roots.push_back(n);
    return roots;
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
    const qint64 local = localPayload(payload, usable_, true);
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
