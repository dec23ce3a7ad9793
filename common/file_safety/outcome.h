// What the file-safety code did (the copies, swaps, archives, repairs and the recovery), as
// facts: the file, the place the user chose, the cause. The safety code never words it; each
// program has one teller (its shell installs it, setTeller) that turns an outcome into the
// words its windows show, naming that place and the cause, never an internal journal.
//
// Promises:
//  - causeOf() reads the platform's copy error: a full disk is DiskFull whatever room was left
//    (none at all too), a read-only medium is ReadOnlyMedium, a refused right NoRight, a place
//    gone (a key pulled out) PlaceGone.
//  - tell() gives the installed teller's words; without one (a test of the safety code alone)
//    the outcome's detail, else a plain line naming the cause, the place and the file.
#pragma once

#include "platform/os/os.h"

#include <QString>
#include <functional>

namespace common {

enum class Cause {
    None,            // done
    DiskFull,        // no room left on the disk of `place`
    ReadOnlyMedium,  // the medium of `place` is read-only (a protected key, a read-only mount)
    NoRight,         // the program may not write in `place`
    PlaceGone,       // `place` is no longer there (a key pulled out, a disk lost)
    SourceMissing,   // `file` is not there to be copied
    DamagedSource,   // `file` failed its check: `detail` says how
    Other,           // anything else: `detail` says what
};

struct Outcome {
    Cause cause = Cause::None;
    int number = 0;   // the engine error it stands for: 3026 a full disk, 53 a missing file, else 75
    QString file;     // the file the work was on, by its name (empty: the work as a whole)
    QString place;    // the folder the user chose (an archive's place), else the one written in
    bool ownPlace = false;  // `place` is the program folder's disk, which cannot be chosen otherwise
    QString detail;   // DamagedSource and Other: what else is known, a sentence
    bool ok() const { return cause == Cause::None; }
};

Cause causeOf(os::CopyError why);
// The engine error number the house shows for `cause`.
int errorNumberOf(Cause cause);
// An outcome of `cause` for `file` written into `place` (native separators); ownPlace is found.
Outcome outcomeAt(Cause cause, const QString& place, const QString& file = {}, const QString& detail = {});
// What keeps the program from writing in `place` as the place itself says it (a read-only
// medium, a refused right, gone), else `otherwise`: a failure that came with no errno.
Cause causeAt(const QString& place, Cause otherwise = Cause::Other);

using Teller = std::function<QString(const Outcome&)>;
void setTeller(Teller teller);
QString tell(const Outcome& outcome);

}  // namespace common
