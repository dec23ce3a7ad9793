// The access passwords of records 1 and 2 of trvl_crp.CFG: one check and one write, used by
// the start-up prompt and the password change.
//
// A password is compared trimmed at both ends, in upper case, at most 8 characters. A record
// holds no password text: element 1 is 0 when no password is set and 1 when one is; elements
// 2 to 42 hold a random salt, the iteration count and a PBKDF2-HMAC-SHA256 hash. An empty
// password is stored as element 1 = 0, and only an empty entry matches it.
#pragma once

#include "common/state/globals.h"

#include <QString>

namespace common {

// The form passwords are compared in.
QString normalisePassword(const QString& entry);

bool passwordSet(const globals::Enreg_Cfg& record);
// True when the record is of the form the writers give it: no password, or a salted hash with
// an iteration count the check accepts. Anything else is a damaged settings file.
bool passwordRecordSound(const globals::Enreg_Cfg& record);
// True when the entry is the record's password.
bool Verifie_Mot_Passe(const globals::Enreg_Cfg& record, const QString& entry);
// The record for a password (a fresh salt each time). The iteration count is stored in the
// record; the default is the one every writer of the programs uses.
constexpr quint32 kIterationsMotPasse = 120000;
globals::Enreg_Cfg Encode_Mot_Passe(const QString& password, quint32 iterations = kIterationsMotPasse);

// Writes the password as record `level` (1 or 2) of the settings file at `path` through
// Tampon_Cfg, and into Bloc_Cfg. A file whose attributes are neither normal nor archive only
// is made normal first. False when the file cannot be written.
bool Ecrit_Mot_Passe(const QString& path, int level, const QString& password);

}  // namespace common
