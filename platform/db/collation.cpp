// The collation NOCASE_FR and the UTF-8 reading it shares with the rest of the layer.
#include "platform/db/collation.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace db::detail {

namespace {

// Decodes into `o`, room for n units; returns the units written, or -1 when Qt's decoder is to
// decide (four-byte characters, a BOM, bytes that are not UTF-8).
qsizetype decodeUtf8(const char* p, qsizetype n, char16_t* o)
{
    char16_t* const first = o;
    const auto* s = reinterpret_cast<const uchar*>(p);
    const uchar* const end = s + n;
    while (s < end) {
        const unsigned c = *s;
        if (c < 0x80) {
#ifdef __SSE2__
            // ASCII runs eight bytes at a time; the last eight bytes of the text may overlap
            // bytes already written, which, being ASCII too, land where they already are.
            const uchar* chunk = end - s >= 8 ? s : (n >= 8 ? end - 8 : nullptr);
            if (chunk) {
                const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(chunk));
                if (!_mm_movemask_epi8(bytes)) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o - (s - chunk)), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
                    o += 8 - (s - chunk);
                    s = chunk + 8;
                    continue;
                }
            }
#endif
            *o++ = char16_t(c);
            ++s;
        } else if (c >= 0xC2 && c < 0xE0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
            *o++ = char16_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if (c >= 0xE0 && c < 0xF0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
            const unsigned u = ((c & 0x0F) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFEFF) return -1;  // Qt drops a leading BOM
            *o++ = char16_t(u);
            s += 3;
        } else {
            return -1;
        }
    }
    return o - first;
}

}  // namespace

QString textFromUtf8(const char* p, qsizetype n)
{
    if (n == 0) return QString::fromUtf8(p, 0);
    if (n <= 256) {  // decoded on the stack, then one allocation of the exact size
        char16_t units[256];
        const qsizetype k = decodeUtf8(p, n, units);
        return k < 0 ? QString::fromUtf8(p, n) : QString(reinterpret_cast<const QChar*>(units), k);
    }
    QString out(n, Qt::Uninitialized);
    const qsizetype k = decodeUtf8(p, n, reinterpret_cast<char16_t*>(out.data()));
    if (k < 0) return QString::fromUtf8(p, n);
    if (k != n) out.truncate(k);
    return out;
}

// ---- text comparison -----------------------------------------------------------------------

static QString baseKey(const QString& s)
{
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toCaseFolded();
}

static bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

int textCompare(const QString& a, const QString& b)
{
    if (isAscii(a) && isAscii(b)) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    int c = baseKey(a).compare(baseKey(b));
    if (c == 0)
        c = a.normalized(QString::NormalizationForm_C).toCaseFolded().compare(b.normalized(QString::NormalizationForm_C).toCaseFolded());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int collateNoCaseFr(void*, int n1, const void* p1, int n2, const void* p2)
{
    const unsigned char* a = static_cast<const unsigned char*>(p1);
    const unsigned char* b = static_cast<const unsigned char*>(p2);
    bool ascii = true;
    for (int i = 0; i < n1 && ascii; ++i) ascii = a[i] < 0x80;
    for (int i = 0; i < n2 && ascii; ++i) ascii = b[i] < 0x80;
    if (ascii) {
        const int n = n1 < n2 ? n1 : n2;
        for (int i = 0; i < n; ++i) {
            int x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return x - y;
        }
        return n1 - n2;
    }
    return textCompare(textFromUtf8(reinterpret_cast<const char*>(a), n1), textFromUtf8(reinterpret_cast<const char*>(b), n2));
}

}  // namespace db::detail
