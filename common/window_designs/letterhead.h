// The report letterhead written into `textes`, the folder standing for the Windows directory,
// and the printer test of the start-up.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace common {

struct Entete {
    QString ch1;  // establishment name
    QString ch2;  // second letterhead line
    QString ch3;  // education directorate of the wilaya, or of Algiers with its region
};

// The three letterhead lines in `langue` (-1 French, 1 Arabic) from the identity and Algiers
// globals; none for any other language value.
std::optional<Entete> Lignes_Entete(std::int16_t langue);
// The short form some prints use: the name, the second line and the wilaya alone, in `langue`
// (-1 French, 1 Arabic); none for any other language value.
std::optional<Entete> Lignes_Entete_Wilaya(std::int16_t langue);

// Writes ch1..ch3 of the first row of Rs_Textes in Langue_Courante and saves the row. Adds the
// row when the table is empty; reopens Rs_Textes on Base_Principale when it was closed by a
// reopening. Engine errors reach the caller.
void Ecrit_Entete_Textes();

// The system folder that stands for the Windows directory, without a final separator.
QString Lit_Repertoire_Windows();

// 0 when a default printer is present, -1 when none; also left in Mode_Dialogue.
std::int16_t Imprimante_Presente();

}  // namespace common
