/*
 * Makes and recognizes the file names left by replacements, copies and repairs: ".new" beside a
 * database, numbered ".old" and ".rep" copies, copy records, generation backups and kept copies in
 * ARCHIVES, and leftovers of an archive being rebuilt. Most makers pair with a recognizer that
 * matches their output ignoring case, so a name written by one is read back by the other. freePath
 * adds "_2", "_3"… to a taken name, and the patterns accept that optional "_<n>". ARCHIVES is
 * found from the program folder and returned as a canonical path, or empty when it is not a
 * folder.
 */
#include "common/file_safety/work_names.h"

#include "common/file_safety/archive_names.h"
#include "platform/db/db.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace common {

namespace {

const QString kNewSuffix = QStringLiteral(".new");
const QString kOldSuffix = QStringLiteral(".old");
const QString kRepairCopySuffix = QStringLiteral(".rep");
// The patterns below capture exactly these digits: eight, underscore, six for generations, and
// fourteen in a row for kept copies.
const QString kGenerationStamp = QStringLiteral("yyyyMMdd_HHmmss");
const QString kKeptStamp = QStringLiteral("yyyyMMddhhmmss");

// "<target><suffix>", or "<target>_<number><suffix>" from 2 on.
QString numbered(const QString& target, int number, const QString& suffix)
{
    // A number of 1 or less gives no number: for "a.mdb", 1 gives "a.mdb.old" and 2 gives
    // "a.mdb_2.old".
    return number <= 1 ? target + suffix : target + QLatin1Char('_') + QString::number(number) + suffix;
}

// `name` is "<target><suffix>" or "<target>_<n><suffix>", any case.
bool isNumberedOf(const QString& name, const QString& target, const QString& suffix)
{
    static const QRegularExpression number(QStringLiteral("^_\\d{1,6}$"));
    // The length test keeps the prefix and the suffix from overlapping within the name.
    if (name.size() < target.size() + suffix.size() || !name.startsWith(target, Qt::CaseInsensitive) ||
        !name.endsWith(suffix, Qt::CaseInsensitive))
        return false;
    // What lies between target and suffix: "a.mdb_12.old" leaves "_12", which passes; an empty
    // rest is the unnumbered name.
    const QString rest = name.mid(target.size(), name.size() - target.size() - suffix.size());
    return rest.isEmpty() || number.match(rest).hasMatch();
}

// The file's extension as it ends its name: "" or ".<ext>".
QString extensionOf(const QFileInfo& info) { return info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix(); }

// The file's base name, `stamp` (a pattern) with an optional "_<n>", and its extension.
QRegularExpression dated(const QString& fileName, const QString& stamp)
{
    const QFileInfo info(fileName);
    // Capture 1 is the stamp and capture 2 the optional number; the base name and extension are
    // escaped so their dots match only themselves.
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(info.completeBaseName()) + stamp +
                                  QStringLiteral("(?:_(\\d+))?") + QRegularExpression::escape(extensionOf(info)) +
                                  QStringLiteral("$"),
                              QRegularExpression::CaseInsensitiveOption);
}

QRegularExpression generationPattern(const QString& fileName) { return dated(fileName, QStringLiteral("_(\\d{8}_\\d{6})")); }
QRegularExpression keptPattern(const QString& fileName) { return dated(fileName, QStringLiteral("(\\d{14})")); }

std::optional<NameStamp> stampOf(const QRegularExpressionMatch& m, const QString& format)
{
    if (!m.hasMatch()) return std::nullopt;
    // A name without "_<n>" counts as number 1; a stamp of digits that is not a real time gives an
    // invalid QDateTime.
    return NameStamp{QDateTime::fromString(m.captured(1), format), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()};
}

}  // namespace

// ---- ARCHIVES ----

QString archivesPath(const QString& programFolder)
{
    // os::resolve finds ARCHIVES whatever the case of its name.
    return os::resolve(os::join(programFolder, QStringLiteral("\\ARCHIVES")));
}

QString archivesFolderOf(const QString& programFolder, bool make)
{
    const QString path = archivesPath(programFolder);
    // The result of makeFolder is not checked here; the isDir test that follows decides what is
    // returned.
    if (make && !os::folderExists(path)) os::makeFolder(path);
    // The canonical path resolves links, so the result can be compared with other canonical paths.
    return QFileInfo(path).isDir() ? QFileInfo(path).canonicalFilePath() : QString();
}

QString archivesFolder(bool make) { return archivesFolderOf(os::programFolder(), make); }

QString shownInArchives(const QString& name) { return QStringLiteral("ARCHIVES\\") + name; }

// ---- the journals and records ----

QString copyRecordName(quint64 random)
{
    // Sixteen lowercase hex digits, zero-padded, as isCopyRecordName expects: 255 gives
    // "copie-00000000000000ff.jnl".
    return QStringLiteral("copie-") + QString::number(random, 16).rightJustified(16, QLatin1Char('0')) + QStringLiteral(".jnl");
}

bool isCopyRecordName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^copie-[0-9a-f]{16}\\.jnl$"));
    return re.match(name).hasMatch();
}

// ---- beside a database ----

QString newFileFor(const QString& target) { return target + kNewSuffix; }

QString targetOfNewFile(const QString& name)
{
    if (!name.endsWith(kNewSuffix, Qt::CaseInsensitive)) return {};
    const QString target = name.chopped(kNewSuffix.size());
    // "invent.mdb.NEW" gives "invent.mdb" when that is one of the folder's own database names, and
    // an empty string otherwise.
    return isOwnDatabaseName(target) ? target : QString();
}

QString oldFileFor(const QString& target, int number) { return numbered(target, number, kOldSuffix); }
bool isOldFileOf(const QString& name, const QString& target) { return isNumberedOf(name, target, kOldSuffix); }
QString repairCopyFor(const QString& target, int number) { return numbered(target, number, kRepairCopySuffix); }
bool isRepairCopyOf(const QString& name, const QString& target) { return isNumberedOf(name, target, kRepairCopySuffix); }

bool isWorkFileName(const QString& name)
{
    // A database name, then an optional repair suffix, then an optional rollback-journal, WAL or
    // shared-memory suffix, all ignoring case.
    static const QRegularExpression re(QStringLiteral("^(invent\\.mdb|Redoreve\\.mdb|Perm\\d{4}\\.mdb)(") +
                                           QRegularExpression::escape(QLatin1String(db::kRepairingSuffix)) + QLatin1Char('|') +
                                           QRegularExpression::escape(kRepairCopySuffix) + QStringLiteral(")?(") +
                                           QRegularExpression::escape(kRollbackJournalSuffix) + QLatin1Char('|') +
                                           QRegularExpression::escape(kWalSuffix) + QLatin1Char('|') +
                                           QRegularExpression::escape(kSharedMemorySuffix) + QStringLiteral(")?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

// ---- the temporaries of the copies and repairs ----

bool isWorkFolderName(const QString& name) { return os::isLockedChildName(name, kWorkFolderPrefix); }

bool isCopyTemporaryName(const QString& name) { return os::isCopyTemporaryName(name) || isWorkFolderName(name); }

// ---- the backups in ARCHIVES ----

QString generationName(const QString& fileName, const QDateTime& when)
{
    const QFileInfo info(fileName);
    // "invent.mdb" gives "invent_<yyyyMMdd_HHmmss>.mdb", which generationPattern matches.
    return info.completeBaseName() + QLatin1Char('_') + when.toString(kGenerationStamp) + extensionOf(info);
}

bool isGenerationOf(const QString& candidate, const QString& fileName)
{
    return generationPattern(fileName).match(candidate).hasMatch();
}

QString keptName(const QString& fileName, const QDateTime& when)
{
    const QFileInfo info(fileName);
    return info.completeBaseName() + when.toString(kKeptStamp) + extensionOf(info);
}

bool isKeptCopyOf(const QString& candidate, const QString& fileName)
{
    const std::optional<NameStamp> stamp = keptStamp(candidate, fileName);
    // The digits must also form a valid time, not just be fourteen digits.
    return stamp && stamp->when.isValid();
}

std::optional<NameStamp> generationStamp(const QString& candidate, const QString& fileName)
{
    return stampOf(generationPattern(fileName).match(candidate), kGenerationStamp);
}

std::optional<NameStamp> keptStamp(const QString& candidate, const QString& fileName)
{
    return stampOf(keptPattern(fileName).match(candidate), kKeptStamp);
}

QDateTime timeInBackupName(const QString& name)
{
    // Both patterns are anchored only at the end, so any base name is accepted; the generation
    // form is tried first.
    static const QRegularExpression generation(QStringLiteral("_(\\d{8}_\\d{6})(?:_\\d+)?(?:\\.[^.]*)?$"));
    static const QRegularExpression kept(QStringLiteral("(\\d{14})(?:_\\d+)?(?:\\.[^.]*)?$"));
    if (const auto m = generation.match(name); m.hasMatch())
        if (const QDateTime when = QDateTime::fromString(m.captured(1), kGenerationStamp); when.isValid()) return when;
    if (const auto m = kept.match(name); m.hasMatch())
        if (const QDateTime when = QDateTime::fromString(m.captured(1), kKeptStamp); when.isValid()) return when;
    return {};
}

QString freePath(const QString& folder, const QString& name)
{
    const QFileInfo info(name);
    QString target = QDir(folder).filePath(name);
    // Tries the name, then "<base>_2<ext>", "<base>_3<ext>"… until none exists; resolve makes a
    // name that differs only in case count as taken.
    for (int n = 2; QFileInfo::exists(os::resolve(target)); ++n)
        target = QDir(folder).filePath(info.completeBaseName() + QLatin1Char('_') + QString::number(n) + extensionOf(info));
    return target;
}

QString keptPath(const QString& folder, const QString& fileName, const QDateTime& when)
{
    return freePath(folder, keptName(fileName, when));
}

QStringList generationsOf(const QString& folder, const QString& fileName)
{
    // Ordered by their time, then by the number a second one of the same time got.
    struct Key {
        QString stamp;
        int number = 1;
    };
    const QRegularExpression re = generationPattern(fileName);
    const auto keyOf = [&re](const QString& name) {
        const auto m = re.match(name);
        return Key{m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()};
    };
    QStringList names;
    for (const QString& name : os::listFiles(folder, QStringLiteral("*")))
        if (re.match(name).hasMatch()) names << name;
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const Key ka = keyOf(a), kb = keyOf(b);
        // Newest first: the fixed-width digit stamps compare as strings in time order, and within
        // one stamp the higher number comes first.
        return ka.stamp != kb.stamp ? ka.stamp > kb.stamp : ka.number > kb.number;
    });
    return names;
}

// ---- a dated archive being made in its place ----

QString archiveTemporaryFor(const QString& archive) { return archive + kArchiveTemporarySuffix; }
QString archiveFormerFor(const QString& archive) { return archive + kArchiveFormerSuffix; }

QString archiveOfFormer(const QString& name, Qt::CaseSensitivity cs)
{
    // The case sensitivity is the caller's choice; a name without the suffix gives an empty
    // string.
    return name.endsWith(kArchiveFormerSuffix, cs) ? name.chopped(kArchiveFormerSuffix.size()) : QString();
}

bool isArchiveLeftoverName(const QString& name)
{
    // Eight digits, ".QZV" or ".SVR", then the former or temporary suffix, ignoring case.
    static const QRegularExpression re(QStringLiteral("^\\d{8}\\.(?:QZV|SVR)(?:") +
                                           QRegularExpression::escape(kArchiveFormerSuffix) + QLatin1Char('|') +
                                           QRegularExpression::escape(kArchiveTemporarySuffix) + QStringLiteral(")$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

}  // namespace common
