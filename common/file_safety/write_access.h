// A database the program may not write, told to the user as a permission problem and never as
// damage, by every opening of both programs.
//
// Promises:
//  - The engine writes its rollback journal beside the file, so a database needs both the right
//    to write the file and the right to make files in its folder; either one refused is told
//    naming the file (in the words of common::accessProblem) or the folder.
//  - An engine error the system's refusal caused (db::err::AccessDenied) is told the same way,
//    whatever the statement that met it.
#pragma once

#include "common/file_safety/damage.h"
#include "platform/db/db.h"

#include <QString>

namespace common {

// What keeps the program from reading and writing the database at `path`: the file (a folder in
// its place, no right to read or write it) or its folder (no right to make files in it). Empty
// when there is none, and when nothing is there to open.
QString writeAccessProblem(const QString& path);

// The sentence for a folder in which the program may not make the files that changing `file`
// needs.
QString folderAccessProblem(const QString& folder, const QString& file);

// Why the program could not take its one-copy lock at `lock` (os::instanceLockPath): a lock file
// it may not write, or a folder in which it may not make one, each named with the right it
// lacks; otherwise that the lock cannot be set there.
QString instanceLockProblem(const QString& lock);

// What keeps the program from making `to` as a copy of `from` (a template): the right to make
// files in the folder of `to`, or to read `from`. Empty when there is none.
QString copyAccessProblem(const QString& from, const QString& to);

// The permission problem an engine error tells of the database at `path`, as
// writeAccessProblem() words it; empty for any error the system's refusal did not cause.
QString accessOfError(const db::Error& e, const QString& path);

// How an engine error met while opening the database at `path` is told: a permission problem
// as above, damage in the words of common/file_safety/damage.h (for the file as `context` says whose it
// is), otherwise the engine's own text ("Erreur N° ...").
QString openingErrorText(const db::Error& e, const QString& path, DamageContext context = DamageContext::Database);

}  // namespace common
