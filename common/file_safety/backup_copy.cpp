#include "common/file_safety/backup_copy.h"

#include "common/file_safety/archive_names.h"
#include "common/file_safety/fuller_copies.h"
#include "common/file_safety/journal.h"
#include "common/texts/messages.h"
#include "common/file_safety/replace_files.h"
#include "common/file_safety/work_names.h"
#include "platform/db/db.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>

namespace common {

namespace {

// Removes the older generations of `fileName` in `folder` so that `keep` remain, `newest` among them.
// One that holds more rows of some table than the copies that stay (`staying`, counted only when
// a generation is to go) is kept under a name of its own instead, and added to `kept`.
void pruneGenerations(const QString& folder, const QString& fileName, const QString& newest, int keep,
                      const std::function<TableRows()>& staying, QList<KeptBackup>& kept) {
    int left = keep - 1;  // the one just made always stays
    std::optional<TableRows> stay;
    for (const QString& name : generationsOf(folder, fileName)) {
        if (name.compare(newest, Qt::CaseInsensitive) == 0) continue;
        if (left > 0) {
            --left;
            continue;
        }
        const QString path = QDir(folder).filePath(name);
        if (!stay) stay = staying();
        if (tablesWithMoreRows(rowsByTable(path), *stay).isEmpty()) {
            os::removeFile(path);
            continue;
        }
        // Never removed: one that cannot take its kept name stays a generation.
        const QString label = backupLabel(path);
        const QString target = keptPath(folder, fileName, backupTime(path));
        if (os::renameFile(path, target)) kept << KeptBackup{path, label, target};
    }
}

}  // namespace

QString keepGeneration(const QString& file, const QString& folder, const QDateTime& when, int keep) {
    const QString source = os::resolve(file);
    if (!QFileInfo(source).isFile() || !os::makeFolder(folder)) return {};
    const QString fileName = QFileInfo(source).fileName();
    // Never over another file: a second generation of the same second gets a number.
    const QString target = freePath(folder, generationName(fileName, when));
    if (!os::renameFile(source, target)) return {};
    QList<KeptBackup> kept;
    if (keep > 0) pruneGenerations(folder, fileName, QFileInfo(target).fileName(), keep, [&] { return rowsByTable(target); }, kept);
    return target;
}

namespace {

// Why the shut-down copy could not be written in `folder`, as a clause of its message.
QString copyRefusal(Cause cause, const QString& folder)
{
    switch (cause) {
    case Cause::DiskFull: return QStringLiteral("le disque de ") + folder + QStringLiteral(" est plein (espace disque insuffisant)");
    case Cause::ReadOnlyMedium: return QStringLiteral("le support de ") + folder + QStringLiteral(" est en lecture seule");
    case Cause::NoRight: return QStringLiteral("le programme n'a pas le droit d'écrire dans ") + folder;
    default: return QStringLiteral("la copie ne peut être écrite dans ") + folder;
    }
}

}  // namespace

BackupResult backUpDatabase(const QString& source, const QString& folder, const QString& name,
                            const QStringList& requiredTables) {
    BackupResult result;
    const QString from = source.isEmpty() ? QString() : os::resolve(source);
    if (from.isEmpty() || !QFileInfo(from).isFile()) {
        result.reason = damageText(DamageKind::Absent, source.isEmpty() ? name : source);
        return result;
    }
    if (const QString problem = checkDatabaseFile(from, requiredTables); !problem.isEmpty()) {
        result.reason = problem;
        return result;
    }
    if (!os::makeFolder(folder)) {
        result.reason = QStringLiteral("le dossier ") + folder + QStringLiteral(" ne peut être créé");
        return result;
    }
    const QString target = os::resolve(os::join(folder, QStringLiteral("\\") + name));
    const bool replacing = QFileInfo(target).isFile();
    TableRows staying;  // what the new backup and the one it replaces hold between them
    QString aside;      // where the backup it replaces went
    if (replacing) {
        // An earlier copy made read-only, hidden or system becomes a plain file first.
        const int attributes = os::attributes(target);
        if (attributes != -1 && attributes != os::Normal && attributes != os::Archive)
            os::setAttributes(target, os::Normal);
        const TableRows fresh = rowsByTable(from);
        const TableRows former = rowsByTable(target);
        staying = mostRows(fresh, former);
        // Set aside first: the copy then takes the name whole (its temporary recorded meanwhile),
        // and the former backup gets the name back when the copy cannot be made. One that holds
        // rows the file replacing it lacks is kept under a name of its own, which no shut-down
        // replaces; any other becomes the previous generation.
        if (!tablesWithMoreRows(former, fresh).isEmpty()) {
            const QString label = backupLabel(target);
            aside = keptPath(folder, QFileInfo(target).fileName(), QFileInfo(target).lastModified());
            if (os::renameFile(target, aside)) result.kept << KeptBackup{target, label, aside};
            else aside.clear();
        } else {
            aside = result.generation = keepGeneration(target, folder, QFileInfo(target).lastModified(), 0);
        }
        if (aside.isEmpty()) {
            result.reason = QStringLiteral("la sauvegarde précédente ne peut être mise de côté");
            return result;
        }
    }
    CopyFailure failure;
    if (!copyWithReason(from, target, failure)) {
        if (replacing && os::renameFile(aside, target)) {
            result.generation.clear();
            result.kept.clear();
        }
        result.failure = failure.outcome;
        result.reason = copyRefusal(failure.outcome.cause, folder);
        return result;
    }
    if (!result.generation.isEmpty())
        pruneGenerations(folder, QFileInfo(target).fileName(), QFileInfo(result.generation).fileName(), 1,
                         [&] { return staying; }, result.kept);
    result.copied = true;
    return result;
}

namespace {

// The file of `folder` named `name` whatever its case; empty when there is none.
QString fileNamed(const QString& folder, const QString& name) {
    for (const QString& file : os::listFiles(folder, QStringLiteral("*")))
        if (file.compare(name, Qt::CaseInsensitive) == 0) return QDir(folder).filePath(file);
    return {};
}

// The last change of a file to the second, as the times in the names are: a copy kept in the
// same second as the shut-down's is not taken for older than it.
QDateTime changedAt(const QString& path) {
    const QDateTime when = QFileInfo(path).lastModified();
    return when.addMSecs(-when.time().msec());
}

}  // namespace

QString lastGoodBackup(const QString& folder, const QString& name, const QStringList& requiredTables,
                       const QString& live) {
    // Within one second: the shut-down copy comes after the copies named with their time (a
    // closing's, a cancellation's) and the archives, but before its own generations, which it
    // replaced; a second copy of one second ("_2") before the first.
    enum Rank { Generation, ShutDown, Kept };
    struct Candidate {
        QString path;
        QDateTime when;
        Rank rank;
        int number;
    };
    std::vector<Candidate> candidates;
    const QString backup = os::resolve(os::join(folder, QStringLiteral("\\") + name));
    if (QFileInfo(backup).isFile()) candidates.push_back({backup, changedAt(backup), ShutDown, 1});
    const bool library = name.compare(QLatin1String(kLibraryArchivedFile), Qt::CaseInsensitive) == 0;
    for (const QString& file : os::listFiles(folder, QStringLiteral("*"))) {
        NameStamp stamp;
        Rank rank = Kept;
        if (const std::optional<NameStamp> generation = generationStamp(file, name)) {
            stamp = *generation;
            rank = Generation;
        } else if (isKeptCopyOf(file, name)) {
            stamp = *keptStamp(file, name);
        } else if (library && isDatedArchiveName(file, QLatin1String(kLibraryArchiveSuffix))) {
            // A library archive is a copy of the library database, as new as its writing.
            stamp.when = changedAt(QDir(folder).filePath(file));
        }
        if (stamp.when.isValid()) candidates.push_back({QDir(folder).filePath(file), stamp.when, rank, stamp.number});
    }
    // An inventory archive holds each database under its own name.
    for (const QString& day : os::listFolders(folder, QStringLiteral("*"))) {
        if (!isDatedArchiveName(day, QLatin1String(kInventoryArchiveSuffix))) continue;
        if (const QString file = fileNamed(QDir(folder).filePath(day), name); !file.isEmpty())
            candidates.push_back({file, changedAt(file), Kept, 1});
    }
    // The copies beside the database: what a repair made and what a replacement kept.
    if (!live.isEmpty()) {
        const QString beside = QFileInfo(live).absolutePath();
        const QString liveName = QFileInfo(live).fileName();
        for (const QString& file : os::listFiles(beside, QStringLiteral("*")))
            if ((isRepairCopyOf(file, liveName) || isOldFileOf(file, liveName)) &&
                !QFileInfo(QDir(beside).filePath(file)).isSymLink())
                candidates.push_back({QDir(beside).filePath(file), changedAt(QDir(beside).filePath(file)), Kept, 1});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.when != b.when) return a.when > b.when;
        return a.rank != b.rank ? a.rank > b.rank : a.number > b.number;
    });
    for (const Candidate& c : candidates)
        if (checkDatabaseFile(c.path, requiredTables, DamageContext::Copy).isEmpty()) return c.path;
    return {};
}

QDateTime backupTime(const QString& backup) {
    // The time a generation or a kept copy carries in its name is when it was made.
    if (const QDateTime when = timeInBackupName(QFileInfo(backup).fileName()); when.isValid()) return when;
    return QFileInfo(backup).lastModified();
}

QString backupLabel(const QString& backup) {
    const QFileInfo info(backup);
    // A copy beside the database is named as the user finds it there.
    if (info.absolutePath() == QFileInfo(os::programFolder()).absoluteFilePath() ||
        QFileInfo(info.absolutePath()).canonicalFilePath() == QFileInfo(os::programFolder()).canonicalFilePath())
        return info.fileName() + QStringLiteral(" du ") + backupTime(backup).toString(QStringLiteral("dd/MM/yyyy à HH:mm"));
    const QString day = info.dir().dirName();
    const QString place = isDatedArchiveName(day, QLatin1String(kInventoryArchiveSuffix)) ? day + QLatin1Char('\\') : QString();
    return shownInArchives(place + info.fileName()) + QStringLiteral(" du ") +
           backupTime(backup).toString(QStringLiteral("dd/MM/yyyy à HH:mm"));
}

namespace {

// The shut-down copy `folder`\`name` and its generations, newest first, as paths; links left out.
QStringList shutDownCopies(const QString& folder, const QString& name) {
    QStringList files;
    if (const QString backup = os::resolve(os::join(folder, QStringLiteral("\\") + name)); QFileInfo(backup).isFile())
        files << backup;
    for (const QString& generation : generationsOf(folder, name)) files << QDir(folder).filePath(generation);
    files.removeIf([](const QString& file) { return QFileInfo(file).isSymLink(); });
    return files;
}

}  // namespace

QList<KeptBackup> keepFullerBackups(const QString& folder, const QString& name, const TableRows& than) {
    QList<KeptBackup> kept;
    if (folder.isEmpty() || !os::folderExists(folder)) return kept;
    const QString backupName = QFileInfo(os::resolve(os::join(folder, QStringLiteral("\\") + name))).fileName();
    for (const QString& file : shutDownCopies(folder, name)) {
        if (tablesWithMoreRows(rowsByTable(file), than).isEmpty()) continue;
        const QString label = backupLabel(file);
        const QString target = keptPath(folder, backupName, backupTime(file));
        if (os::renameFile(file, target)) kept << KeptBackup{file, label, target};
    }
    return kept;
}

QStringList keepBackupsPassedOver(const QString& folder, const QString& name, const QDateTime& since) {
    QStringList kept;
    for (const QString& path : shutDownCopies(folder, name)) {
        if (since.isValid() && backupTime(path) <= since) continue;
        const QString target = keptPath(folder, name, backupTime(path));
        if (os::renameFile(path, target)) kept << backupLabel(target);
    }
    return kept;
}

QString exitCopyFailureText(const QString& source, const QString& reason, const QString& folder, const QString& name,
                            const QStringList& requiredTables) {
    const QString file = source.isEmpty() ? name : QFileInfo(source).fileName();
    // Only a backup that is there, and sound, is named as kept: the newest of them.
    const QString last = lastGoodBackup(folder, name, requiredTables, source);
    return file + QStringLiteral(" n'a pas été copié dans ARCHIVES : ") + reason +
           (last.isEmpty() ? QStringLiteral("\nARCHIVES n'en a aucune sauvegarde utilisable.")
                           : QStringLiteral("\nSa dernière sauvegarde, conservée, est ") + backupLabel(last) + QLatin1Char('.'));
}

QString exitCopyKeptText(const QString& source, const QList<KeptBackup>& kept) {
    return keptBackupsText(kept, QStringLiteral("la base ") + QFileInfo(source).fileName() +
                                     QStringLiteral(" copiée à cette fermeture"))
        .mid(1);
}

QString workUnderWayAtStartText(const QString& problem, const QString& then) {
    return problem + QLatin1Char('\n') + workUnderWayText(QStringLiteral("rien n'est changé.")) + QLatin1Char('\n') + then;
}

QString workUnderWayOnDamageText(const QString& path, const QString& damage, const QStringList& missing,
                                 const QString& then) {
    return workUnderWayAtStartText(
        QStringLiteral("La base de données semble endomagée\n") +
            (damage.isEmpty() ? damageText(DamageKind::TablesMissing, path, DamageContext::Database, missing) : damage),
        then);
}

}  // namespace common
