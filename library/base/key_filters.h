// Key filters of the library's entry boxes: call and card numbers (no blank), prices (a
// decimal number) and dates typed day/month/year. Each takes the typed character's code by
// reference, sets it to 0 to drop the key and returns the final code.
#pragma once

#include <QString>

namespace lib {

// A space becomes 0; every other code passes.
int Filtre_Espace(int& key);
// A call or card number as printed on the book or the card: a blank is dropped, a..z become
// A..Z, every other code passes. Takes the code and returns the one to type (0 drops it).
int Filtre_Numero(int code);
// Codes up to 32 pass; a comma becomes the point while the text holds none; only
// "1234567890.-" pass; a second point is dropped. `boxText` is the whole text of the box.
int Filtre_Decimal_Simple(const QString& boxText, int& key);
// By the length of the text before the key: 0 "0"-"3" and Enter; 1, 4 and 6-9 digits and
// Backspace; 3 "0"-"1" and Backspace; 2, 5 and 10 or more every key. A refused key beeps.
int Filtre_Touche_Date_Annee(const QString& boxText, int& key);

}  // namespace lib
