// The settings file trvl_crp.CFG (84-byte records of 42 16-bit elements) and its alternative
// PRM_klvn.CFG (86-byte records of 43), the establishment identity they hold, and the start-up
// settings reader.
//
// Records are numbered from 1. A record past the end of a file, or of a missing file, reads as
// empty (all zero); a length read from a record is clamped to the record before use. Texts are
// stored one byte per character (Windows-1256), each code multiplied by a factor of its kind.
#pragma once

#include "common/state/globals.h"

#include <QString>
#include <array>

namespace common {

constexpr int kTailleEnregCfg = 84;
constexpr int kTailleEnregPrm = 86;
constexpr int kFacteurIdentite = 73;  // records 37 to 52 of trvl_crp.CFG
constexpr int kFacteurPrm = 97;       // PRM_klvn.CFG

// The file names in the program folder.
QString settingsPath();     // program folder + "\trvl_crp.CFG"
QString alternativePath();  // program folder + "\PRM_klvn.CFG"

// ---- records ----
// Writes `bytes` at `offset` of a file of records, creating it when missing: a gap before them
// reads as zeros, whatever follows them is kept. The file is rewritten whole, so it holds the
// new record or stays as it was; false when it could not be read or written.
bool writeRecordAt(const QString& path, qint64 offset, const QByteArray& bytes);
globals::Enreg_Cfg readCfgRecord(const QString& path, int record);
// Writes one record, creating the file when missing (a gap before it reads as zeros), through
// writeRecordAt: the file holds the new record or stays as it was.
bool writeCfgRecord(const QString& path, int record, const globals::Enreg_Cfg& data);
globals::Enreg_Prm readPrmRecord(const QString& path, int record);
bool writePrmRecord(const QString& path, int record, const globals::Enreg_Prm& data);

// ---- identity records (37 to 52) ----
QString decodeIdentity(const globals::Enreg_Cfg& record);  // blanks kept
globals::Enreg_Cfg encodeIdentity(const QString& text);     // at most 41 characters kept
QString Decode_Enreg_Cfg();                                 // of Tampon_Cfg

// ---- alternative file records ----
QString decodePrm(const globals::Enreg_Prm& record);  // as stored, at most 42 characters
globals::Enreg_Prm encodePrm(const QString& text);

// Width of field k (1..16) of Identite_Etablissement, and the global behind it.
int identityWidth(int field);
QString& identityField(int field);

// ---- soundness of the files ----
// Why a settings file cannot be used, as a message naming the file; empty when it can. Refused:
// a file the program may not read (a permission problem), a folder, a file cut short (fewer
// records than the writers give: 52 for trvl_crp.CFG, 11 for PRM_klvn.CFG), a password record
// or a text record that is not of the form the writers give it (random bytes, for instance).
QString settingsFileProblem(const QString& path);
QString alternativeFileProblem(const QString& path);

// ---- the start-up reader ----
// Reads the identity (and, with trvl_crp.CFG, records 1, 2 and 4 into Bloc_Cfg and the region
// file), and shows the password prompt hook when a level-1 password is set. Returns false when
// the program may not go on: the settings file in use cannot be read or is malformed (the
// message names it), or the prompt refused the user or none is installed; the program has then
// been ended through common::endProgram(). It never starts without its password check.
bool Lit_Parametres();
void Lit_Identite_Cfg();
void Lit_Fichier_Prm();
// Decodes the eleven records read from PRM_klvn.CFG (index 1..11); the password records are
// dropped, since nothing asks for a password in that mode.
void Decode_Fichier_Prm(const std::array<globals::Enreg_Prm, 12>& table);

// The language kept in record 4 (element 5): 1 or -1, any other value giving 1.
int16_t languageFromSettings();
// Writes Langue_Courante as element 5 of the record 4 held in Bloc_Cfg, as record 4 of
// Chemin_Cfg.
bool Ecrit_Langue_Cfg();

// ---- writers used by the settings tool ----
// Identity fields 1..16 in the order of records 37 to 52.
bool writeIdentity(const QString& path, const std::array<QString, 17>& fields);
bool writeLanguageRecord(const QString& path, int16_t language);

}  // namespace common
