// The closing of the fiscal year and its cancellation, and the stocks a closing carries.
//
// Promises:
//  - The stock carried is a product's stock rounded to three decimals; a product whose stock
//    rounds to 0.000 (or that has no row) gets no opening row; an opening row is dated 1 January
//    of the new year, supplier -1, price 0, E_S True when the quantity carried is above 0.
//  - The closing first checks the year's file (yearFileSound: a damaged one is named and
//    refused; SQLite's quick check, as the closing reads that file whole and checks in full the
//    file it builds from it), keeps a copy of it as checked in ARCHIVES under a name of its own
//    (the newest copy of the closed year, which the backup finder offers should its file be
//    damaged later), builds the next year's file beside its place ("<file>.new": a copy of the year's
//    file, its movements emptied and the opening rows written in one transaction), and swaps it
//    in through the file-replacement helper together with the step of ParaPerm (an existing
//    file of that year is kept in ARCHIVES under a name of its own); then the globals change and
//    the new file opens. Any failure puts the files, ParaPerm and the globals back on the closed
//    year, reopens its file and says "Clôture de l'année avortée".
//  - The cancellation first checks the previous year's file the same way, then, through the same
//    helper, takes the last year's file into ARCHIVES (kept under a name of its own, not
//    deleted) together with the step back of ParaPerm, and opens the previous year's file; the
//    globals change only then. Any failure puts everything back and says "Annulation avortée".
//  - Both swaps are journalled with their step of ParaPerm: stopped at any point, the next
//    start completes the operation when ParaPerm holds its step and undoes it otherwise, so
//    the program always starts on a year whose file is there.
//  - Each holds the program folder's work lock (common::FolderWork) from before its first read
//    to its end: while another work of the folder is under way (an archive, an import, a repair,
//    a closing of another El_tarvel) it does not start and says so, and no other work starts
//    while it runs. Nor does it start on a year counter that changed in ParaPerm since the
//    program read it (another El_tarvel closed, cancelled or imported meanwhile).
//  - Mode_Dialogue is 1 after a completed closing, 0 after a failed one.
#pragma once

#include "common/file_safety/replace_files.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace stock {

struct Carried {
    qint64 product = 0;
    qint64 quantity = 0;  // thousandths
};

// The stocks of the year in use that a closing carries, by product key.
std::vector<Carried> carriedStocks();

// Before a yearly file is used on the user's command (the closing reads the year's file, the
// cancellation puts the previous year's back in place, the year chooser the chosen year's), it
// is checked: integrity (to `depth`) and required tables. A file that is missing or fails is
// refused: the user reads `refusal`, what is wrong with which file and that the year in place
// stays, and is offered the last good copy of ARCHIVES or the repair of the file; nothing else
// changes. True when the file may be used.
bool yearFileSound(const QString& path, const QString& refusal,
                   common::CheckDepth depth = common::CheckDepth::Integrity);
// The repair of one yearly file, with its messages, which the shell's maintenance provides (it
// stands above this module); true when repaired. Without it the repair is not offered.
void setYearFileRepair(std::function<bool(const QString& path)> repair);

// While the yearly database is not open, the refusal of the windows that work on it, naming its
// file; nothing when it is open.
std::optional<QString> closedYearRefusal();

bool closeFiscalYear();   // Effectue_Cloture_Exercice_Perm
bool cancelLastClosing(); // Effectue_Annulation_de_cloture_Permanent

namespace testing {
// The step at which the next closing or cancellation fails, as an engine or file error would
// (Keep: the copy of the closed year into ARCHIVES).
enum class Step { None, Keep, Copy, RowWrite, Swap, ParaPerm, Move, Reopen };
void failAt(Step step);
// Called as each step is reached, before it fails when failAt() names it: a test holds the work
// there. An empty function (the default) calls nothing.
void setAtStep(std::function<void(Step)> hook);
// The time the kept names take; an invalid time (the default) reads the clock.
void setNow(const QDateTime& now);
}  // namespace testing

}  // namespace stock
