// The reading of the hand-over file SVN_1793.INI that the inventory program writes in the system
// folder before it starts the library program (its format and codec: common/base/handover_file.h).
//
// Promises:
//  - Lit_Fichier_Initialisation() reads the nine items into the globals (Region_Alger, the six
//    identity texts, Annee_Scolaire, Langue_Courante) and sets Mode_Alger, or refuses a file
//    that cannot be read or is malformed. applyHandOver() takes whatever bytes it is given: a
//    missing or unreadable item leaves its variable as it was; a language other than 1 and -1 becomes 1;
//    a school year outside 1990-2100 becomes the default school year, with a message. A region
//    outside 1-3 is kept as read (it is shown as region 1: regionShown()).
#pragma once

#include "common/base/handover_file.h"
#include "common/base/school_year.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

namespace lib {

// The file and its codec are the common ones; the names stay at hand for this program's code.
using common::encodeHandOver;
using common::HandOver;
using common::kHandOverFile;
using common::writeHandOverFile;
using common::defaultSchoolYear;

// Reads Repertoire_Windows (else os::systemFolder()) + "\SVN_1793.INI" into the globals. A file
// that cannot be read (missing, a folder, no right to read it) or is not a hand-over file
// (common::handOverProblem) changes no global: the message names the file and says why, and
// false is returned (the start-up then ends).
bool Lit_Fichier_Initialisation();
// The same from the file's bytes.
void applyHandOver(const QByteArray& bytes);

// 1 when the wilaya, trimmed and in upper case, is "ALGER", else 0.
int16_t modeAlgerFor(const QString& wilayaF);
// The region as the letterhead and the main window show it: 1 when outside 1-3.
int16_t regionShown(int16_t region);

}  // namespace lib
