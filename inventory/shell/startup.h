// The start-up and the shut-down of the inventory program, without the main window: the
// window's load handler runs runStartup() and then captions itself; its close handler asks
// confirmShutdown() and then runs shutDown().
//
// Every place where the program ends goes through common::endProgram() (which exits unless a
// test installed a hook); runStartup() then returns Ended.
#pragma once

#include "common/file_safety/fuller_copies.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

struct StartupHooks {
    // The initial fiscal-year dialog A_Perm: writes the ParaPerm row through Rs_ParaPerm;
    // false when the user quit it.
    std::function<bool()> initialYear;
};

enum class StartupResult { Ready, Ended };

// True while PRM_klvn.CFG stands in for the settings file.
bool alternativeSettingsMode();

// Steps 2 to 19 of the start-up in their order (the window's own steps excepted). Before a
// database would be made anew, what an interrupted replacement left is put back (only a copy
// that holds that database's tables), a year closing or cancellation stopped half-way is
// completed or undone (common/file_safety/replace_files.h: only this folder's own journal, only while no work
// of the folder is under way), and a database that is missing while ARCHIVES holds a good backup
// of it is offered that backup first; a main database taken back so lets a stopped closing or
// cancellation waiting on its year counter be settled at once. The main and the yearly database pass
// SQLite's quick check before their opening: damage is told at once, with the last good backup,
// the repair or the opening's other way out offered, as for a lost table. Once ARCHIVES exists,
// every archive a stop left half-made is settled, wherever it was made, and every day left
// without its new archive is told (maint::recoverInterruptedArchives). Every step that may offer,
// copy or make a database file (a backup taken back, the main database from its template, the
// yearly file from the main database) takes the folder's work lock first, and the year and its
// file are read under it: while another work of the folder is under way nothing is changed, the
// user is told, and the program ends (main database) or goes on without the permanent inventory
// (yearly file).
StartupResult runStartup(const StartupHooks& hooks);

// The shut-down confirmation in the current language; true on Yes.
bool confirmShutdown();

struct ShutdownReport {
    // Backups of ARCHIVES left as they were: the database is missing, fails the integrity
    // check or lacks a required table, or the copy could not be written. Each is named in the
    // message with its reason.
    QStringList failedCopies;
    // Backups kept under a name of their own, for holding more rows than the file copied over
    // them (common::backUpDatabase), told in a message of their own.
    QList<common::KeptBackup> keptBackups;
    bool languageSaved = true;
    bool resolutionFileWritten = true;
};
// Steps 2 to 7: databases closed, backups into ARCHIVES (common::backUpDatabase: a backup is
// replaced only by a sound file and kept as its previous generation, or under a name of its own
// when it holds more rows than that file: told), language saved, screen restored,
// R_Ecran.TXT written. Every step runs even when an earlier one failed; failures are reported
// in one message. Does not end the program.
ShutdownReport runShutdown();
// runShutdown() and the end of the program.
void shutDown();

}  // namespace shell
