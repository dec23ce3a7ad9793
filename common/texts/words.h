// Amounts in words, in French capitals or in Arabic, cut into starred lines of 68 characters
// (globals::Lignes_Montant 1..Nb_Lignes_Montant; the lines after them are emptied).
//
// Whole dinars must lie within the signed 32-bit range; another amount is refused with a
// message and leaves no line. A negative amount is written as "MOINS" (Arabic "  ناقص") before
// the words of its absolute value. Centimes are the amount cut after two decimals.
#pragma once

#include <QString>
#include <cstdint>

namespace common {

// The message of an amount too large to be written in words, or to be carried at all.
inline const QString kAmountTooLarge = QStringLiteral("Montant trop élevé pour être écrit en lettres");

// The prints give the words three lines (ch11 to ch13): an amount of a thousand million dinars
// or more, of either sign, would need a fourth. True when the amount's words fit.
bool fitsInWords(double amount);
// The one refusal of such an amount (or of one too large to be carried): kAmountTooLarge,
// critical icon, title "ATTENTION".
void refuseAmountTooLarge();

bool Montant_Lettres_F(double amount);
bool Montant_Lettres_A(double amount);

// The words of a whole number, spaces as the lines carry them.
QString Nombre_Lettres_F(int64_t n);
QString Nombre_Lettres_A(int64_t n);

}  // namespace common
