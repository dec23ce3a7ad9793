// The names of the programs' databases and of their dated archives: inventory's "yyyymmdd.QZV"
// folders and the library's "yyyymmdd.SVR" files. The date reads in year, month, day order so
// that the names sort by date.
#pragma once

#include <QString>

namespace common {

inline constexpr const char* kInventoryArchiveSuffix = ".QZV";
inline constexpr const char* kLibraryArchiveSuffix = ".SVR";
// The database a library archive is a copy of; an inventory archive holds its files by name.
inline constexpr const char* kLibraryArchivedFile = "Redoreve.mdb";

// "dd/mm/yyyy" and ".QZV" give "yyyymmdd.QZV"; the date is taken by position, as typed.
QString datedArchiveName(const QString& dateText, const QString& suffix);
// The date of a name that begins with its eight digits: "yyyymmdd..." gives "dd/mm/yyyy",
// taken by position whatever the characters are.
QString archiveNameDate(const QString& name);
// The database names the programs replace and archive: invent.mdb, Redoreve.mdb and the yearly
// files Perm<year>.MDB (without regard to case).
bool isOwnDatabaseName(const QString& name);

// True when `name` is a dated archive's: eight digits and `suffix` (compared without regard to case).
bool isDatedArchiveName(const QString& name, const QString& suffix);

}  // namespace common
