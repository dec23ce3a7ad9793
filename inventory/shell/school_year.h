// The work of the start-up dialogs: the school year kept in Annee_Scolaire.INI (one 4-byte
// record: first year, offset), the first fiscal year written to ParaPerm, and the region of
// the Algiers directorate kept in A_Region.TXT.
#pragma once

#include "common/state/globals.h"
#include "common/base/school_year.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace shell {

// Years a user may type or a file may hold for the school year and the first fiscal year.
constexpr int kPremiereAnnee = 1990;
constexpr int kDerniereAnnee = 2100;
bool yearInRange(int year);
// A year box's text is accepted when, trimmed, it is four digits within the range.
bool validYearText(const QString& text);

using common::defaultSchoolYear;

QString schoolYearFile();  // program folder + "\Annee_Scolaire.INI"
// Record 1 of the file, which is created empty when missing; none when it holds under 4 bytes.
std::optional<globals::Enreg_Annee_Scolaire> readSchoolYearRecord();
// Writes record 1 (further bytes kept): the year and an offset of 0. The file is rewritten
// whole, so a failure leaves it as it was.
bool writeSchoolYearRecord(int16_t anneeDebut);

// A_Perm's save: refuses (message, false) unless four digits from 1990 to 2100; otherwise
// writes the first ParaPerm row through Rs_ParaPerm (P_INI = the year, P_Decalage = 0).
bool savePermYear(const QString& text);
// A_S's save: the same check with its own message; writes Annee_Scolaire.INI and sets the
// school-year globals.
bool saveSchoolYear(const QString& text);
// A_S's second-year label for the box's text.
QString secondYearText(const QString& text);

// Lit_Annee_Scolaire's reading: the default, then the file's record. A stored year that is 0
// or outside the range is reported and the default is kept. Sets Annee_Debut, Decalage_Annee
// and Annee_Scolaire.
void Lit_Annee_Scolaire();

// ---- region of the Algiers directorate ----
QString regionFile();  // program folder + "\A_Region.TXT"
// The region in the file; 1 when the file is missing.
int16_t readRegionFile();
// Lit_Region: Region_Alger from the file.
void Lit_Region();
// Enregistre_Region for option `index` (0..2): writes the file and says so when the region
// changes; nothing when it is the current one. True when written.
bool Enregistre_Region(int index);
// Affiche_Region's caption for Region_Alger in a language.
QString regionCaption(int16_t region, int16_t langue);
// Form_R's heading for option `index`.
QString regionHeading(int index, int16_t langue);
QString regionFrench(int index);   // "Est", "Ouest", "Centre"
QString regionArabic(int index);   // option captions

}  // namespace shell
