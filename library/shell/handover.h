// The hand-over file SVN_1793.INI that the inventory program writes in the system folder before
// it starts the library program: nine lines, CR LF, one byte per character (Windows-1256),
// numbers as decimal text, texts at their full width between double quotes.
//
// Promises:
//  - encodeHandOver() gives the file's exact bytes; writeHandOverFile() replaces the file whole.
//  - Lit_Fichier_Initialisation() reads the nine items into the globals (Region_Alger, the six
//    identity texts, Annee_Scolaire, Langue_Courante) and sets Mode_Alger. A missing or
//    unreadable item leaves its variable as it was; a language other than 1 and -1 becomes 1;
//    a school year outside 1990-2100 becomes the default school year, with a message. A region
//    outside 1-3 is kept as read (it is shown as region 1: regionShown()).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

namespace lib {

inline constexpr const char* kHandOverFile = "SVN_1793.INI";

struct HandOver {
    int16_t region = 1;  // 1 Est, 2 Ouest, 3 Centre
    QString nomEtabF, ligne2EtabF, wilayaF;  // 40, 20, 20 characters
    QString nomEtabA, ligne2EtabA, wilayaA;  // 40, 20, 20 characters
    int16_t anneeScolaire = 0;
    int16_t langue = -1;  // 1 Arabic, -1 French
};

QByteArray encodeHandOver(const HandOver& handOver);
// Writes SVN_1793.INI into `folder` under a temporary name, then renames it. False on failure.
bool writeHandOverFile(const QString& folder, const HandOver& handOver);

// Reads Repertoire_Windows (else os::systemFolder()) + "\SVN_1793.INI" into the globals; a
// missing file reads as empty.
void Lit_Fichier_Initialisation();
// The same from the file's bytes.
void applyHandOver(const QByteArray& bytes);

// The school year in force on a date: its year, less one from January to June.
int16_t defaultSchoolYear(const QDate& today = QDate::currentDate());
// 1 when the wilaya, trimmed and in upper case, is "ALGER", else 0.
int16_t modeAlgerFor(const QString& wilayaF);
// The region as the letterhead and the main window show it: 1 when outside 1-3.
int16_t regionShown(int16_t region);

}  // namespace lib
