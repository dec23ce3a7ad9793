// Damage to a database file, found and told the same way by every check of both programs.
//
// Promises:
//  - One wording for each kind of damage (absent, not a database at all, a part that cannot be
//    read, tables gone), whatever found it: the start-up, the archive, the import, the closing,
//    its cancellation, the year chooser, the shut-down copy, the repair. Each names the file,
//    says what happened to it and what to do; what to do depends on whether the file is the
//    program's database, a copy that would stand in for it, or a database the repair could not
//    read.
//  - findDamage() looks with SQLite's integrity check (or its quick check) and shows the
//    check's progress when it lasts (ui::Progress).
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace common {

enum class DamageKind {
    Absent,         // no file there
    NotADatabase,   // empty, overwritten, another kind of file
    Unreadable,     // a database of which a part cannot be read any more
    TablesMissing,  // a database that lost tables it must hold
};

// Whose file it is, which decides what the user is told to do.
enum class DamageContext {
    Database,  // the program's own database, in use or to be put in use
    Copy,      // a backup or an archive's file that would stand in for a database
    Repair,    // the program's own database, which the repair could not read
    Unguarded, // a database of the program that neither the repair nor the backups cover
};

// "Le fichier Perm2026.MDB est endommagé : une partie de son contenu ne peut plus être lue. ..."
// `file` is a path or a name (only its name is told); `tables` the tables gone (TablesMissing).
QString damageText(DamageKind kind, const QString& file, DamageContext context = DamageContext::Database,
                   const QStringList& tables = {});
// Its first sentence alone, what happened without what to do: "Le fichier Perm2026.MDB est absent
// du dossier du programme."
QString damageFact(DamageKind kind, const QString& file, DamageContext context = DamageContext::Database,
                   const QStringList& tables = {});

struct Damage {
    DamageKind kind = DamageKind::Absent;
    QStringList tables;  // the tables gone, for TablesMissing
};
// What keeps the file at `path` from serving as a database holding `tables`: nothing when it
// may. `quick` runs SQLite's quick check in place of its integrity check; its progress names
// `shownAs` (a file built under a name of its own is shown as the one it stands for), or the
// file's own name. A file that passes the check but cannot be opened for its tables throws the
// engine's db::Error.
std::optional<Damage> findDamage(const QString& path, const QStringList& tables, bool quick = false,
                                 const QString& shownAs = {});

// The tables of `tables` the database at `path` does not hold, in their order; throws the
// engine's db::Error when it cannot be opened.
QStringList tablesGone(const QString& path, const QStringList& tables);

// The damage an engine error tells of a file (3049 a damaged file, 3343 not a database).
std::optional<DamageKind> damageOfError(int number);

}  // namespace common
