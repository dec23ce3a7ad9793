// The collation NOCASE_FR and the UTF-8 reading it shares with the rest of the layer.
#include "platform/db/collation.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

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

namespace {

// Qt normalizes a text in place: it puts a run of combining marks in order by swapping
// neighbours and inserts or removes each character it decomposes or composes, so its cost grows
// with the square of a long text (seconds for 20 000 Arabic vowel signs). A text of up to
// kWhole units (any name a column holds) goes to Qt whole, as it always has; a longer one goes
// in pieces of about kPiece units, and what pieces cannot settle alone is done here in one pass:
// the marks put in order across the ends of pieces, and composition cut only before a character
// that nothing before it composes with. The result is Qt's own, unit for unit (see
// compositionTables for the one kind of text Qt still composes whole).
constexpr qsizetype kWhole = 256;
constexpr qsizetype kPiece = 32;

struct CodePoint {
    char32_t value;
    qsizetype units;
};

// The code point at i; a surrogate without its other half stands for itself, as in Qt.
CodePoint codePointAt(const QChar* s, qsizetype i, qsizetype n)
{
    const char16_t u = s[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode()))
        return {QChar::surrogateToUcs4(u, s[i + 1].unicode()), 2};
    return {u, 1};
}

// One run of combining marks, `units` long, in canonical order: stable by combining class.
void sortRun(QChar* run, qsizetype units)
{
    std::vector<std::pair<int, char32_t>> marks;
    for (qsizetype i = 0; i < units;) {
        const CodePoint c = codePointAt(run, i, units);
        marks.emplace_back(QChar::combiningClass(c.value), c.value);
        i += c.units;
    }
    std::vector<char32_t> ordered(marks.size());
    if (marks.size() <= 16) {
        std::stable_sort(marks.begin(), marks.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::transform(marks.begin(), marks.end(), ordered.begin(), [](const auto& m) { return m.second; });
    } else {  // counting sort: a long run costs in proportion to its length
        std::array<size_t, 256> at{};
        for (const auto& m : marks)
            ++at[size_t(m.first)];
        size_t sum = 0;
        for (size_t& a : at)
            sum += std::exchange(a, sum);
        for (const auto& m : marks)
            ordered[at[size_t(m.first)]++] = m.second;
    }
    qsizetype o = 0;
    for (const char32_t c : ordered)
        for (const QChar unit : QChar::fromUcs4(c))
            run[o++] = unit;
}

// Every run of combining marks of `s` in canonical order, as Qt orders them over a whole text.
void orderMarks(QString& s)
{
    const qsizetype n = s.size();
    QChar* d = s.data();
    qsizetype run = -1;
    int last = 0;
    bool ordered = true;
    for (qsizetype i = 0; i <= n;) {
        const CodePoint c = i < n ? codePointAt(d, i, n) : CodePoint{0, 1};
        const int klass = i < n ? QChar::combiningClass(c.value) : 0;
        if (klass == 0) {
            if (run >= 0 && !ordered)
                sortRun(d + run, i - run);
            run = -1;
            ordered = true;
        } else {
            if (run < 0)
                run = i;
            else if (klass < last)
                ordered = false;
            last = klass;
        }
        i += c.units;
    }
}

// What Qt's tables say of canonical composition, read once: the characters of class 0 that it
// may join to what precedes them (Hangul vowels and finals, some Indic vowel signs: any that
// follows another in a canonical decomposition), and the characters outside the first plane
// that take part in one (some Brahmic scripts' vowel signs and the letters they compose with).
// Qt mishandles a composition of the latter (it skips the character after it), so a text that
// holds one is composed by Qt whole, for the same result as ever.
struct CompositionTables {
    std::vector<char32_t> joiners;
    std::vector<char32_t> astral;
};

const CompositionTables& compositionTables()
{
    static const CompositionTables tables = [] {
        CompositionTables t;
        for (char32_t z = 0; z <= QChar::LastValidCodePoint; ++z) {
            if (QChar::decompositionTag(z) != QChar::Canonical)
                continue;
            const QString d = QChar::decomposition(z);
            bool astral = QChar::requiresSurrogates(z);
            for (qsizetype i = 0; i < d.size();) {
                const CodePoint p = codePointAt(d.constData(), i, d.size());
                if (i > 0 && QChar::combiningClass(p.value) == 0)
                    t.joiners.push_back(p.value);
                astral = astral || QChar::requiresSurrogates(p.value);
                i += p.units;
            }
            if (astral) {
                t.astral.push_back(z);
                for (qsizetype i = 0; i < d.size();) {
                    const CodePoint p = codePointAt(d.constData(), i, d.size());
                    t.astral.push_back(p.value);
                    i += p.units;
                }
            }
        }
        for (std::vector<char32_t>* v : {&t.joiners, &t.astral}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        return t;
    }();
    return tables;
}

bool joinsPrevious(char32_t c)
{
    const std::vector<char32_t>& v = compositionTables().joiners;
    return std::binary_search(v.begin(), v.end(), c);
}

bool composesOutsideFirstPlane(const QString& s)
{
    const std::vector<char32_t>& v = compositionTables().astral;
    for (qsizetype i = 0; i < s.size();) {
        const CodePoint c = codePointAt(s.constData(), i, s.size());
        if (c.units == 2 && std::binary_search(v.begin(), v.end(), c.value))
            return true;
        i += c.units;
    }
    return false;
}

QString decomposedInPieces(const QString& s)
{
    QString out;
    out.reserve(s.size() + s.size() / 2);
    for (qsizetype i = 0; i < s.size();) {
        qsizetype j = std::min(i + kPiece, s.size());
        if (j < s.size() && s.at(j).isLowSurrogate() && s.at(j - 1).isHighSurrogate())
            --j;  // a pair stays whole: it may decompose
        out += s.mid(i, j - i).normalized(QString::NormalizationForm_D);
        i = j;
    }
    orderMarks(out);
    return out;
}

// The composition of a decomposed text, cut before characters of class 0 that join nothing
// before them: what follows such a character never composes with what precedes it.
QString composedInPieces(const QString& nfd)
{
    QString out;
    out.reserve(nfd.size());
    const qsizetype n = nfd.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n;) {
        const CodePoint c = codePointAt(nfd.constData(), i, n);
        if (i - from >= kPiece && QChar::combiningClass(c.value) == 0 && !joinsPrevious(c.value)) {
            out += nfd.mid(from, i - from).normalized(QString::NormalizationForm_C);
            from = i;
        }
        i += c.units;
    }
    out += nfd.mid(from).normalized(QString::NormalizationForm_C);
    return out;
}

// The text without its non-spacing marks, case folded: what the letters compare by. Read unit
// by unit, as it always was: a mark outside the first plane (two units) stays.
QString baseKey(const QString& decomposed)
{
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The composition (NFC) of `s`, whose decomposition is `nfd` when `s` is long.
QString composedText(const QString& s, const QString& nfd)
{
    if (s.size() <= kWhole || composesOutsideFirstPlane(s))
        return s.normalized(QString::NormalizationForm_C);
    return composedInPieces(nfd);
}

}  // namespace

QString normalizedText(const QString& s, QString::NormalizationForm form)
{
    const bool inPieces = s.size() > kWhole;
    switch (form) {
    case QString::NormalizationForm_D: return inPieces ? decomposedInPieces(s) : s.normalized(form);
    case QString::NormalizationForm_C: return composedText(s, inPieces ? decomposedInPieces(s) : QString());
    default: return s.normalized(form);
    }
}

int textCompare(const QString& a, const QString& b)
{
    if (isAscii(a) && isAscii(b)) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QString da = normalizedText(a, QString::NormalizationForm_D);
    const QString db = normalizedText(b, QString::NormalizationForm_D);
    int c = baseKey(da).compare(baseKey(db));
    if (c == 0)
        c = composedText(a, da).toCaseFolded().compare(composedText(b, db).toCaseFolded());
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
