/*
 * Filters typed character codes for the library's entry boxes: a filter writes 0 into the code to
 * drop a key and returns the code to type.
 */
#include "library/base/key_filters.h"

#include "platform/os/os.h"

namespace lib {

namespace {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kSpace = 32;
constexpr int kComma = 44;
constexpr int kPoint = 46;
}  // namespace

int Filtre_Espace(int& key)
{
    if (key == kSpace)
        key = 0;
    return key;
}

int Filtre_Numero(int code)
{
    int key = code;
    Filtre_Espace(key);
    // Lowercase a..z become uppercase by subtracting 32.
    return key >= 'a' && key <= 'z' ? key - 32 : key;
}

int Filtre_Decimal_Simple(const QString& boxText, int& key)
{
    // Control codes, space and backspace included, pass unchanged.
    if (key <= kSpace)
        return key;
    const bool hasPoint = boxText.contains(QLatin1Char('.'));
    if (key == kComma) {
        key = hasPoint ? 0 : kPoint;
        return key;
    }
    // Codes above 0xFFFF are refused before any QChar conversion.
    if (key > 0xFFFF || !QStringLiteral("1234567890.-").contains(QChar(key))) {
        key = 0;
        return key;
    }
    if (key == kPoint && hasPoint)
        key = 0;
    return key;
}

int Filtre_Touche_Date_Annee(const QString& boxText, int& key)
{
    // The length before the key chooses the rule: "12/0" has length 4, so only digits and
    // Backspace pass.
    const int length = int(boxText.size());
    char upper = 0;
    int extra = 0;
    switch (length) {
    case 0: upper = '3'; extra = kEnter; break;
    case 1: case 4: case 6: case 7: case 8: case 9: upper = '9'; extra = kBackspace; break;
    case 3: upper = '1'; extra = kBackspace; break;
    default: return key;  // 2, 5 (where the slash stands) and a full date: every key
    }
    if ((key >= '0' && key <= upper) || key == extra)
        return key;
    os::beep();
    key = 0;
    return key;
}

}  // namespace lib
