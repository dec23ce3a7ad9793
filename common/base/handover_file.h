// The hand-over file SVN_1793.INI: El_tarvel writes it in the system folder before it starts
// Sorvane, and Sorvane reads it at its start-up. Nine lines, each ended by CR LF, one byte per
// character (Windows-1256), numbers as decimal text, texts at their full width between double
// quotes with nothing escaped:
//   1 Region_Alger  2 Nom_Etab_F (40)  3 Ligne2_Etab_F (20)  4 Wilaya_F (20)
//   5 Nom_Etab_A (40)  6 Ligne2_Etab_A (20)  7 Wilaya_A (20)  8 Annee_Scolaire  9 Langue_Courante
//
// Promises:
//  - encodeHandOver() gives the file's exact bytes; writeHandOverFile() replaces the file whole
//    (written under a temporary name, then renamed), so a reader never sees half a file.
//  - decodeHandOver() reads the items in their order as the delimited sequential read does: a
//    quoted text up to its closing quote (commas included), else up to a comma or the end of the
//    line; LF alone also ends a line. An item that is missing or not readable as its type (a
//    number outside 16 bits included) leaves its field as it was; a text is left-aligned into its
//    width. Nothing is corrected here: what a program does with odd values is its own rule.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace common {

inline constexpr const char* kHandOverFile = "SVN_1793.INI";

struct HandOver {
    int16_t region = 1;                      // 1 Est, 2 Ouest, 3 Centre
    QString nomEtabF, ligne2EtabF, wilayaF;  // 40, 20, 20 characters
    QString nomEtabA, ligne2EtabA, wilayaA;  // 40, 20, 20 characters
    int16_t anneeScolaire = 0;               // first year Y of the school year Y/Y+1
    int16_t langue = -1;                     // 1 Arabic, -1 French
};

QByteArray encodeHandOver(const HandOver& handOver);
void decodeHandOver(const QByteArray& bytes, HandOver& into);
// Why bytes are not a hand-over file, as a short reason; empty when they are. A hand-over file
// is text without control characters other than the line breaks and tabs, holding the nine
// items: a number, six texts, two numbers, each number a whole number of 16 bits. Odd values
// (a language of 5, a year out of range) are the reader's to correct, not a malformed file.
QString handOverProblem(const QByteArray& bytes);

// Repertoire_Windows, or the system folder while that is not set yet.
QString handOverFolder();
// `folder` (by default the one above) + "\SVN_1793.INI", resolved without regard to case.
QString handOverPath(const QString& folder = handOverFolder());

// Writes the file into `folder`; false when it could not be written whole.
bool writeHandOverFile(const QString& folder, const HandOver& handOver);
// The file's bytes; empty when it is missing or unreadable.
QByteArray readHandOverFile(const QString& path);

// The nine items as the globals hold them (region, identity, school year, language), and back.
HandOver handOverFromGlobals();
void handOverToGlobals(const HandOver& handOver);

}  // namespace common
