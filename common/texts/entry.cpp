/*
 * Checks and shapes what the user types. A day/month/year date is validated, masked while typed
 * and turned to year/month/day order. Key codes are filtered for dates, plain digits and decimals.
 * Amounts are truncated to hundredths, and the French and Arabic month names are filled into the
 * globals. Each key filter takes the key by reference, sets it to 0 to reject it and returns it.
 */
#include "common/texts/entry.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "platform/os/os.h"

#include <cmath>

namespace common {

bool Fichier_Existe(const QString& path, int attributes)
{
    return os::fileExists(path, attributes);
}

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The form the day/month/year text must have beyond the four classic rules.
bool wellFormed(const QString& t)
{
    // Example: "05/11/2023" passes; "5/11/2023" fails on length, and "05-11-2023" fails on its
    // separators.
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/')
        return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!isDigit(t[i]))
            return false;
    const int year = t.mid(6, 4).toInt();
    return year >= 1900 && year <= 2100;
}

}  // namespace

// Every rule that fails beeps again, so a text breaking three rules beeps three times. The result
// is 1 when any rule failed, 0 otherwise.
int16_t Controle_Date(const QString& text)
{
    int16_t result = 0;
    auto fail = [&] {
        os::beep();
        result = 1;
    };
    const QString dayText = text.left(2);
    const QString monthText = text.mid(3, 2);
    const double day = textfmt::val(dayText);
    const double month = textfmt::val(monthText);

    if (day < 1 || day > 31)
        fail();
    if (month < 1 || month > 12)
        fail();
    static const QStringList long_ = {"01", "03", "05", "07", "08", "10", "12"};
    static const QStringList short_ = {"04", "06", "09", "11"};
    if (long_.contains(monthText)) {
        if (day > 31)
            fail();
    } else if (short_.contains(monthText)) {
        if (day > 30)
            fail();
    } else if (monthText == QLatin1String("02")) {
        // Every year divisible by 4 is a leap year here; a year in exponent form stays a double.
        const double year = std::nearbyint(textfmt::val(text.right(4)));
        const QString limit = std::fmod(year, 4.0) == 0.0 ? QStringLiteral("29") : QStringLiteral("28");
        // The day is compared with the limit as text. For "29/02/2023", 2023 mod 4 is 3, so the
        // limit is "28"; "29" sorts above "28" and the date fails.
        if (QString::compare(dayText, limit) > 0)
            fail();
    }
    if (text.size() < 10)
        fail();
    // The extra form check runs only when the classic rules all passed, so it adds at most one
    // more beep.
    if (result == 0 && !wellFormed(text))
        fail();
    return result;
}

QString Masque_Date(QString& text)
{
    const int n = text.trimmed().size();
    // Changes the caller's text in place: "12" becomes "12/", and "12/03" becomes "12/03/".
    if (n == 2 || n == 5)
        text += u'/';
    return text;
}

int Filtre_Touche_Date(const QString& text, int& key)
{
    // Backspace (8) always passes, whatever the length.
    if (key == 8)
        return key;
    auto allow = [&](char lo, char hi) {
        if (key < lo || key > hi) {
            os::beep();
            key = 0;
        }
    };
    // The allowed range depends on the current length: a first digit of 0–3 for the day's tens and
    // 0–1 for the month's tens. Positions 2, 5 and later are not filtered.
    switch (text.size()) {
    case 0: allow('0', '3'); break;
    case 1: allow('0', '9'); break;
    case 3: allow('0', '1'); break;
    case 4: allow('0', '9'); break;
    default: break;
    }
    return key;
}

int Filtre_Chiffres(int& key)
{
    // Codes 32 and below pass unchanged; any other non-digit becomes 0.
    if (key > 32 && (key < '0' || key > '9'))
        key = 0;
    return key;
}

int Filtre_Decimal(const QString& boxText, int& key, int caret)
{
    if (key > 32) {
        // A comma (44) becomes a point (46), unless the text already holds a point; then it is
        // dropped.
        if (key == 44) {
            key = boxText.contains(u'.') ? 0 : 46;
        } else if (!((key >= '0' && key <= '9') || key == '.' || key == '-')) {
            key = 0;
        } else if (key == 46 && boxText.contains(u'.')) {
            key = 0;
        } else if (key == '-' && (boxText.contains(u'-') || caret != 0)) {
            key = 0;
        }
    }
    // A space is reset here because the branch above handles only codes above 32.
    if (key == 32)
        key = 0;
    return key;
}

QString Inverse_Date(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("..../.../...");
    QString group[4];
    int g = 1;
    // Each non-digit starts a new group, and digits past the third group are ignored. Example:
    // "5-6-2024" gives "2024/6/5".
    for (QChar c : t) {
        if (isDigit(c)) {
            if (g <= 3)
                group[g] += c;
        } else {
            ++g;
        }
    }
    return group[3] + u'/' + group[2] + u'/' + group[1];
}

double Tronque_2_Decimales(double value)
{
    // Example: 12.349 scales down to 1234 hundredths, which gives back 12.34.
    const auto c = textfmt::scaled(value, 2, textfmt::Rounding::Floor);
    if (!c)
        return std::floor(value * 100.0) / 100.0;  // beyond exact range: no hundredths to keep
    return textfmt::fromCentimes(*c);
}

void Init_Noms_Mois()
{
    static const char* const fr[12] = {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin",
                                       "Juillet", "Août", "Septembre", "Octobre", "Novembre",
                                       "Décembre"};
    static const char* const ar[12] = {"جـانـفي", "فـبرايـر", "مــارس", "أفـريــل",
                                       "مــاي", "جــوان", "جـويـلية", "أوت",
                                       "سبـتـمـبر", "أكـتـوبـر", "نـوفـمـبر", "ديـسـمـبر"};
    // Index 0 stays unused. Each name is made 20 characters wide, the width the header gives.
    for (int m = 1; m <= 12; ++m) {
        globals::Mois_F[m] = textfmt::fixedWidth(QString::fromUtf8(fr[m - 1]), 20);
        globals::Mois_A[m] = textfmt::fixedWidth(QString::fromUtf8(ar[m - 1]), 20);
    }
}

}  // namespace common
