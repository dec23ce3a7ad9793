// Date and number entry helpers shared by the windows of both programs: the date check,
// typing mask and key filter of date boxes, key filters of whole and decimal numbers, the
// reversed date of Arabic texts, the cut to two decimals, month names, file existence.
//
// Key filters take the typed character's code by reference, set it to 0 to drop the key and
// return the final code. Refusals beep through os::beep().
#pragma once

#include <QString>
#include <cstdint>

namespace common {

// True when a file (attributes 0) or, with attributes 16, a file or folder matches the path;
// "*" and "?" in the last component match as in a directory listing.
bool Fichier_Existe(const QString& path, int attributes = 0);

// 0 when the text is a valid dd/mm/yyyy date, 1 otherwise, with one beep per failed rule of
// day, month, days in the month and length, and at most one more beep for the form (digits,
// slashes, exactly ten characters, year 1900-2100) when those four rules held.
int16_t Controle_Date(const QString& text);

// Appends "/" to the text (and returns it) when its trimmed length is 2 or 5.
QString Masque_Date(QString& text);

// Filters a key typed into a date box by the length of the text before the key.
int Filtre_Touche_Date(const QString& text, int& key);

// Digits and codes up to 32 pass.
int Filtre_Chiffres(int& key);

// Digits, one point (a comma becomes the point), and "-" only as the first character of a box
// holding none; a space is dropped. `caret` is the insertion position in the box's text.
int Filtre_Decimal(const QString& boxText, int& key, int caret);

// dd/mm/yyyy read right to left: "yyyy/mm/dd"; a blank text gives "..../.../...".
QString Inverse_Date(const QString& text);

// The number cut after two decimals towards minus infinity, without binary error.
double Tronque_2_Decimales(double value);

// Fills globals::Mois_F and globals::Mois_A (1..12, 20 characters each).
void Init_Noms_Mois();

}  // namespace common
