/*
 * Turns platform errors and folder access into causes, builds outcomes that carry an engine error
 * number and an own-place flag, and words them. Wording goes through one teller held in a
 * function-local static: setTeller replaces it, and tell uses it whenever one is set. Without a
 * teller, tell falls back to the outcome's detail, else to a plain line.
 */
#include "common/file_safety/outcome.h"

#include "common/file_safety/journal.h"
#include "common/file_safety/work_names.h"

#include <QDir>
#include <QFileInfo>

namespace common {

namespace {

Teller& installed()
{
    static Teller teller;
    return teller;
}

}  // namespace

Cause causeOf(os::CopyError why)
{
    switch (why) {
    case os::CopyError::None: return Cause::None;
    case os::CopyError::NoSpace: return Cause::DiskFull;
    case os::CopyError::ReadOnly: return Cause::ReadOnlyMedium;
    case os::CopyError::Denied: return Cause::NoRight;
    case os::CopyError::PlaceGone: return Cause::PlaceGone;
    case os::CopyError::SourceMissing: return Cause::SourceMissing;
    // Breaks out to the return below, so Other and any value outside the listed ones both give
    // Cause::Other.
    case os::CopyError::Other: break;
    }
    return Cause::Other;
}

int errorNumberOf(Cause cause)
{
    switch (cause) {
    case Cause::None: return 0;
    case Cause::DiskFull: return 3026;
    case Cause::SourceMissing: return 53;
    // DamagedSource, ReadOnlyMedium, NoRight, PlaceGone and Other all give 75.
    default: return 75;
    }
}

Outcome outcomeAt(Cause cause, const QString& place, const QString& file, const QString& detail)
{
    // The program folder's disk is where the programs live: room is made there, never elsewhere.
    const QString into = QFileInfo(place).canonicalFilePath();
    const QString program = folderKey(os::programFolder());
    // A place that does not exist canonicalizes to empty and is never counted as the program's
    // own.
    const bool own = !into.isEmpty() && (into == program || into == archivesFolder());
    return {cause, errorNumberOf(cause), file, QDir::toNativeSeparators(place), own, detail};
}

Cause causeAt(const QString& place, Cause otherwise)
{
    switch (os::folderWriteAccess(place)) {
    case os::Access::Missing: return Cause::PlaceGone;
    case os::Access::ReadOnly: return Cause::ReadOnlyMedium;
    case os::Access::Denied: return Cause::NoRight;
    default: return otherwise;
    }
}

void setTeller(Teller teller) { installed() = std::move(teller); }

QString tell(const Outcome& outcome)
{
    if (installed()) return installed()(outcome);
    if (!outcome.detail.isEmpty()) return outcome.detail;
    // Indexed by the Cause value, so these eight names follow the enumerators' order one for one.
    static const char* const names[] = {"fait", "disque plein", "support en lecture seule", "droit refusé",
                                        "emplacement disparu", "fichier absent", "fichier endommagé", "échec"};
    QString line = QString::fromUtf8(names[int(outcome.cause)]) + QStringLiteral(" : ") + outcome.place;
    if (!outcome.file.isEmpty()) line += QStringLiteral(" (") + outcome.file + QLatin1Char(')');
    return line;
}

}  // namespace common
