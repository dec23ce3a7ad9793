/*
 * Writes numbers and amounts in French or Arabic words. Nombre_Lettres_* split a whole number into
 * billions, millions, thousands and a remainder, and hand each group below 1000 to hundredsF or
 * hundredsA, which append words. Montant_Lettres_* first split an amount into sign, dinars and
 * centimes and build one text. cutLines then breaks that text on blanks into at most five lines in
 * globals::Lignes_Montant and stars each line to 68 characters.
 */
#include "common/texts/words.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "platform/ui/message.h"

#include <cmath>

namespace common {

namespace {

const char* const kUnitsF[19] = {"UN", "DEUX", "TROIS", "QUATRE", "CINQ", "SIX", "SEPT",
                                 "HUIT", "NEUF", "DIX", "ONZE", "DOUZE", "TREIZE", "QUATORZE",
                                 "QUINZE", "SEIZE", "DIX-SEPT", "DIX-HUIT", "DIX-NEUF"};
const char* const kTensF[6] = {"", "", " VINGT", " TRENTE", " QUARANTE", " CINQUANTE"};

const char* const kUnitsA[19] = {
    " واحد ", " اثنان ", " ثـلاثـة ", " اربعة ", " خمسة ", " ستة ", " سبعة ",
    " ثمانية ", " تسعة ", " عشرة ", " احدي عشر ", " اثني عشر ", " ثلاتة عشر ",
    " اربعة عشر  ", " خمسة عشر ", " ستة عشر ", " سبعة عشر ", " ثمانية عشر ",
    " تسعة عشر "};
const char* const kTensA[10] = {"", "", " عشرون", " ثلاتون", " اربعون", " خمسون",
                                " ستون", " سـبعـون", " ثمانون", " تسعون"};
const char* const kAnd = " و ";

QString u8(const char* s) { return QString::fromUtf8(s); }

// Appends a blank, then the word for 1..19; for 0 only the blank is added.
void unitsF(QString& t, int u)
{
    t += u' ';
    if (u >= 1)
        t += QLatin1String(kUnitsF[u - 1]);
}

void hundredsF(QString& t, int g)
{
    if (g >= 100) {
        const int h = g / 100;
        g %= 100;
        // CENT takes an S only when it ends the group and counts more than one: 200 gives "DEUX
        // CENTS", 210 gives "DEUX CENT DIX".
        if (h > 1)
            unitsF(t, h);
        t += QLatin1String(" CENT");
        if (g == 0 && h > 1)
            t += u'S';
    }
    int r = g;
    // Seventy and ninety are SOIXANTE or QUATRE-VINGT plus 10..19: 91 gives "QUATRE-VINGT ET
    // ONZE", and 80 alone takes an S.
    if (r >= 80) {
        t += QLatin1String(" QUATRE-VINGT");
        r -= 80;
        if (r == 1 || r == 11)
            t += QLatin1String(" ET");
        if (r == 0) {
            t += u'S';
            return;
        }
        unitsF(t, r);
    } else if (r >= 60) {
        t += QLatin1String(" SOIXANTE");
        r -= 60;
        if (r == 1 || r == 11)
            t += QLatin1String(" ET");
        unitsF(t, r);
    } else if (r >= 20) {
        t += QLatin1String(kTensF[r / 10]);
        r %= 10;
        if (r == 1)
            t += QLatin1String(" ET");
        unitsF(t, r);
    } else if (r >= 1) {
        unitsF(t, r);
    }
}

void unitsA(QString& t, int u, bool leaveTwoOut)
{
    t += u' ';
    if (u >= 1 && !(u == 2 && leaveTwoOut))
        t += u8(kUnitsA[u - 1]);
}

// `count`: the group counts thousands, millions or billions. Its two is left out only when
// the whole count is two, where the dual word that follows says it.
void hundredsA(QString& t, int g, bool count)
{
    const bool dual = count && g == 2;
    if (g >= 100) {
        const int h = g / 100;
        g %= 100;
        if (h > 1)
            unitsA(t, h, true);
        // Two hundred has its own word; a larger count writes its unit first, with two left out.
        t += h == 2 ? u8(" مائتين") : u8(" مائة");
        if (g > 0)
            t += u8(kAnd);
    }
    const int r = g;
    // From 21 up, the unit comes before the tens, joined by kAnd; a round ten has no unit.
    if (r >= 20) {
        const int u = r % 10;
        if (u > 0) {
            unitsA(t, u, false);
            t += u8(kAnd);
        }
        t += u8(kTensA[r / 10]);
    } else if (r >= 1) {
        unitsA(t, r, dual);
    }
}

constexpr int64_t kBillion = 1000000000, kMillion = 1000000, kThousand = 1000;

// Blanks only, as the lines are cut on blanks.
QString trimBlanks(const QString& s)
{
    int b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

void cutLines(QString t, bool arabic)
{
    for (int k = 1; k <= 5; ++k)
        globals::Lignes_Montant[k].clear();
    int n = 0;
    for (;;) {
        t = trimBlanks(t);
        ++n;
        // The fifth line takes whatever is left, cut to 60 characters.
        if (t.size() <= 60 || n == 5) {
            globals::Lignes_Montant[n] = t.left(60);
            break;
        }
        // The break falls at the last blank at or before index 60; a run of more than 60
        // characters with no blank is cut at 60, and the rest is kept to 300 characters.
        int k = 60;
        while (k >= 0 && t[k] != u' ')
            --k;
        if (k < 0) {
            globals::Lignes_Montant[n] = t.left(60);
            t = t.mid(60, 300);
        } else {
            globals::Lignes_Montant[n] = t.left(k);
            t = t.mid(k + 1, 300);
        }
    }
    globals::Nb_Lignes_Montant = static_cast<int16_t>(n);
    for (int k = 1; k <= n; ++k) {
        QString& line = globals::Lignes_Montant[k];
        // Each line is framed by "*** " and a blank, then starred to 68 characters, on the left
        // for Arabic and on the right for French; a full 60-character line gets three stars.
        if (arabic)
            line = (u' ' + line + QLatin1String(" ***")).rightJustified(68, u'*');
        else
            line = (QLatin1String("*** ") + line + u' ').leftJustified(68, u'*');
    }
}

// Splits the amount into sign, dinars and centimes; false when it cannot be written.
bool split(double amount, bool& negative, int64_t& dinars, int& cents)
{
    for (int k = 1; k <= 5; ++k)
        globals::Lignes_Montant[k].clear();
    globals::Nb_Lignes_Montant = 0;
    const double whole = std::floor(amount);
    // A NaN or infinite amount, or whole dinars outside the signed 32-bit range, is refused after
    // the lines have been emptied, so no earlier amount is left showing.
    if (!std::isfinite(amount) || whole < -2147483648.0 || whole > 2147483647.0) {
        refuseAmountTooLarge();
        return false;
    }
    const int64_t c = textfmt::centimes(std::fabs(amount));
    // The cut is taken on the absolute value, so -1.239 gives 1 dinar and 23 centimes, marked
    // negative; -0.001 cuts to 0 and loses its sign.
    negative = amount < 0 && c > 0;
    dinars = c / 100;
    cents = static_cast<int>(c % 100);
    return true;
}

}  // namespace

bool fitsInWords(double amount) { return std::fabs(amount) < 1000000000.0; }

void refuseAmountTooLarge()
{
    ui::message(kAmountTooLarge, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
}

QString Nombre_Lettres_F(int64_t n)
{
    if (n == 0)
        return QStringLiteral("ZERO");
    QString t;
    if (n < 0) {
        t = QStringLiteral("MOINS");
        n = -n;
    }
    if (n >= kBillion) {
        const int q = static_cast<int>(n / kBillion);
        n %= kBillion;
        hundredsF(t, q);
        t += QLatin1String(" MILLIARD");
        if (q > 1)
            t += u'S';
    }
    if (n >= kMillion) {
        const int q = static_cast<int>(n / kMillion);
        n %= kMillion;
        hundredsF(t, q);
        t += QLatin1String(" MILLION");
        if (q > 1)
            t += u'S';
    }
    if (n >= kThousand) {
        const int q = static_cast<int>(n / kThousand);
        n %= kThousand;
        // A thousand alone is MILLE without UN, and MILLE never takes an S.
        if (q > 1)
            hundredsF(t, q);
        t += QLatin1String(" MILLE");
    }
    if (n > 0)
        hundredsF(t, static_cast<int>(n));
    return t;
}

QString Nombre_Lettres_A(int64_t n)
{
    if (n == 0)
        return u8(" صفر ");
    QString t;
    if (n < 0) {
        t = u8("  ناقص");
        n = -n;
    }
    if (n >= kBillion) {
        const int q = static_cast<int>(n / kBillion);
        n %= kBillion;
        hundredsA(t, q, true);
        // The word after a group depends on its count: one, two (the dual form, after hundredsA
        // has left the count's two out) or more.
        t += q == 1 ? u8(" مليار ") : q == 2 ? u8("مليارين") : u8(" ملايير ");
        if (n > 0)
            t += u8(kAnd);
    }
    if (n >= kMillion) {
        const int q = static_cast<int>(n / kMillion);
        n %= kMillion;
        hundredsA(t, q, true);
        t += q == 1 ? u8(" مليون ") : q == 2 ? u8("مليونين") : u8(" ملايين ");
        if (n > 0)
            t += u8(kAnd);
    }
    if (n >= kThousand) {
        const int q = static_cast<int>(n / kThousand);
        n %= kThousand;
        if (q > 1)
            hundredsA(t, q, true);
        t += q == 1 ? u8(" الــف ") : q == 2 ? u8(" الفين") : q <= 10 ? u8(" الاف ") : u8(" الفا");
        if (n > 0)
            t += u8(kAnd);
    }
    if (n > 0)
        hundredsA(t, static_cast<int>(n), false);
    return t;
}

bool Montant_Lettres_F(double amount)
{
    bool negative = false;
    int64_t dinars = 0;
    int cents = 0;
    if (!split(amount, negative, dinars, cents))
        return false;
    QString t;
    if (negative)
        t = dinars == 0 ? QStringLiteral("MOINS ZERO") : Nombre_Lettres_F(-dinars);
    else
        t = Nombre_Lettres_F(dinars);
    t += QLatin1String(" DINAR");
    if (dinars > 1)
        t += u'S';
    if (cents > 0) {
        t += QLatin1String(" ET") + Nombre_Lettres_F(cents) + QLatin1String(" CENTIME");
        if (cents > 1)
            t += u'S';
    }
    cutLines(t, false);
    return true;
}

bool Montant_Lettres_A(double amount)
{
    bool negative = false;
    int64_t dinars = 0;
    int cents = 0;
    if (!split(amount, negative, dinars, cents))
        return false;
    // The negative word is added here, and Nombre_Lettres_A gets the positive dinars.
    QString t = negative ? u8("  ناقص") + Nombre_Lettres_A(dinars) : Nombre_Lettres_A(dinars);
    t += u8(" دينارا ");
    if (cents > 0)
        t += u8(kAnd) + Nombre_Lettres_A(cents) + u8(" سـنتيمـا");
    cutLines(t, true);
    return true;
}

}  // namespace common
