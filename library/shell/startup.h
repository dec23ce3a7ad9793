// Start-up and shut-down of the library program, as a plain class the main window and the
// tests drive. The single-instance lock is taken by main() before anything else
// (takeInstanceLock).
//
// Promises:
//  - run() takes the steps in order: date format, month names, required files (each missing
//    one shows its message and ends the program before the workspace or the display is
//    touched), workspace, hand-over, the 1024 x 768 switch (a refusal goes on silently),
//    recovery of an interrupted replacement, the database from its template only when neither
//    the database nor a copy of it left by a repair or an import exists and the user does not
//    take back the last good backup of ARCHIVES that is offered then (a folder or a template the
//    program may not use is told as such and ends it), Ouvre_Base_Biblio (after
//    SQLite's quick check of the file: damage is told at once, with the last good backup or the
//    repair offered),
//    ARCHIVES and the settling of the archives a stop left half-made (the program folder's
//    archive record, common/file_safety/archive_record.h), Algiers mode, the captions, and the class
//    initialisation on an empty Classes.
//  - Every end goes through common::endProgram(); when a test hooked it, run() returns Ended.
//  - Fin_De_Travail() asks for confirmation, closes the database and the workspace, leaves
//    the exit copy ARCHIVES\Redoreve.mdb and puts the display back when it was switched. The
//    exit copy never replaces a backup with a file that fails the integrity check or lacks a
//    required table (the user is told which file and why); the backup it replaces is kept as
//    its previous generation (common/file_safety/backup_copy.h), or under a name of its own, and the user
//    told so, when it holds more rows of some table than the database copied over it.
//  - The offer of a backup for a missing or damaged database, and the database made from its
//    template, take the folder's work lock first: while another work of the folder is under
//    way the user is told that nothing is changed, and the program ends.
//  - The recovery acts only while no work of the folder is under way in either program, and on
//    a journal only when it is this folder's own (common/file_safety/journal.h). It puts back the repaired
//    copy "Redoreve.mdb.rep" or the newest kept original ("Redoreve.mdb.old", "..._<n>.old")
//    only when the database is missing and the file holds the library's tables: El_tarvel's
//    files are never taken for it.
#pragma once

#include <QString>
#include <functional>

namespace lib {

// Caption of the main window.
QString captionPrincipale();

// The program's one-copy lock, before anything is read. False when the program must end: at
// once and silently while another copy runs (common::endProgram(0)); when the lock cannot be
// taken (its file or its folder in the system folder refused), after saying which right is
// missing where (common::endProgram(1)).
bool takeInstanceLock();

enum class StartupResult { Ready, Ended };

class Demarrage {
public:
    struct Hooks {
        std::function<void()> bascule;         // captions the main window (bascule_1)
        std::function<void()> initClasses;     // shows F_Init modally
    };
    explicit Demarrage(Hooks hooks = {});

    StartupResult run();

    // The steps the start-up runs, public so that tests can drive them one by one.
    bool Controle_Fichiers_Requis();  // false (after the message) when a file is missing
    bool Cree_Espace_Travail();       // false (after the message) when the engine refuses
    void Change_Ecran();              // the 1024 x 768 switch
    bool Prepare_Base();              // recovery, then the database from its template if needed

private:
    Hooks hooks_;
};

// Confirmed shut-down. ask=false skips the question (the tests' path).
// Returns false when the user refused; the program then runs on.
bool Fin_De_Travail(bool ask = true);

}  // namespace lib
