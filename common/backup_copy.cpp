/*
 * Keeps backup copies of database files in a folder and offers them when a database is damaged or
 * missing. backUpDatabase checks the source and copies it to a fresh file. It then moves the
 * previous copy aside as a timestamped generation through keepGeneration and renames the fresh
 * file into place. lastGoodBackup ranks the plain copy, the generations
 * ("<base>_yyyyMMdd_HHmmss[_n].<ext>") and the kept copies ("<base>yyyyMMddhhmmss[_n].<ext>")
 * newest first, and returns the first that checkDatabaseFile accepts. The offer functions put that
 * choice to the user in a message box, and restoreBackup puts a backup in place through
 * replaceDatabaseFiles.
 */
#include "common/backup_copy.h"

#include "common/messages.h"
#include "common/replace_files.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace common {

namespace {

const QString kStamp = QStringLiteral("yyyyMMdd_HHmmss");

// The file's base name, `stamp` (a pattern) with an optional "_<n>", and its extension.
QRegularExpression dated(const QString& fileName, const QString& stamp) {
    // Capture 1 is the stamp and capture 2 the optional number. For "invent.mdb", both
    // "invent_20250315_101500.mdb" and "invent_20250315_101500_2.mdb" match, in any letter case.
    const QFileInfo info(fileName);
    QString suffix = info.suffix();
    // A file without extension gets no dot in the pattern.
    if (!suffix.isEmpty()) suffix.prepend(QLatin1Char('.'));
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(info.completeBaseName()) + stamp +
                                  QStringLiteral("(?:_(\\d+))?") + QRegularExpression::escape(suffix) +
                                  QStringLiteral("$"),
                              QRegularExpression::CaseInsensitiveOption);
}

QRegularExpression generationPattern(const QString& fileName) {
    return dated(fileName, QStringLiteral("_(\\d{8}_\\d{6})"));
}

// Orders generations by their time, then by the number a second one of the same time got.
struct GenerationKey {
    QString stamp;
    // A name without "_<n>" counts as 1; freePath numbers from 2, so the first generation of a
    // second ranks below later ones of the same second.
    int number = 1;
};

GenerationKey keyOf(const QRegularExpression& re, const QString& name) {
    const auto m = re.match(name);
    // A missing number capture gives 1.
    return {m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()};
}

const QString kKeptStamp = QStringLiteral("yyyyMMddhhmmss");

// Kept copies have no separator before their 14-digit stamp, for example
// "invent20250315101500.mdb".
QRegularExpression keptPattern(const QString& fileName) { return dated(fileName, QStringLiteral("(\\d{14})")); }

// `name` in `folder`, or, when a file already has it, "<base>_2<.ext>", "<base>_3<.ext>", ...
QString freePath(const QString& folder, const QString& name) {
    const QFileInfo info(name);
    QString target = QDir(folder).filePath(name);
    // Each try is checked on the resolved path. If "invent_20250315_101500.mdb" exists,
    // "invent_20250315_101500_2.mdb" is tried, then "_3".
    for (int n = 2; QFileInfo::exists(os::resolve(target)); ++n)
        target = QDir(folder).filePath(info.completeBaseName() + QLatin1Char('_') + QString::number(n) +
                                       (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix()));
    return target;
}

}  // namespace

QString generationName(const QString& fileName, const QDateTime& when) {
    const QFileInfo info(fileName);
    // "invent.mdb" at 15/03/2025 10:15:00 gives "invent_20250315_101500.mdb".
    QString name = info.completeBaseName() + QLatin1Char('_') + when.toString(kStamp);
    if (!info.suffix().isEmpty()) name += QLatin1Char('.') + info.suffix();
    return name;
}

bool isGenerationOf(const QString& candidate, const QString& fileName) {
    return generationPattern(fileName).match(candidate).hasMatch();
}

QStringList generationsOf(const QString& folder, const QString& fileName) {
    const QRegularExpression re = generationPattern(fileName);
    QStringList names;
    for (const QString& name : os::listFiles(folder, QStringLiteral("*")))
        if (re.match(name).hasMatch()) names << name;
    // Newest first. The fixed-width digit stamps sort correctly as strings, and within one stamp
    // the higher number comes first.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const GenerationKey ka = keyOf(re, a), kb = keyOf(re, b);
        return ka.stamp != kb.stamp ? ka.stamp > kb.stamp : ka.number > kb.number;
    });
    return names;
}

// Moves `file` (not a copy) into `folder` under a generation name, then prunes. `keep` counts the
// new generation; keep ≤ 0 prunes nothing. Returns the new path, or empty when the file is not
// there, the folder cannot be made or the rename fails.
QString keepGeneration(const QString& file, const QString& folder, const QDateTime& when, int keep) {
    const QString source = os::resolve(file);
    if (!QFileInfo(source).isFile() || !os::makeFolder(folder)) return {};
    const QString fileName = QFileInfo(source).fileName();
    // Never over another file: a second generation of the same second gets a number.
    const QString target = freePath(folder, generationName(fileName, when));
    if (!os::renameFile(source, target)) return {};
    if (keep > 0) {
        const QString kept = QFileInfo(target).fileName();
        // The new generation is skipped by name, the next `keep - 1` in generationsOf order stay,
        // and every later one is removed. With keep = 1, every other generation goes.
        int left = keep - 1;  // the one just made always stays
        for (const QString& name : generationsOf(folder, fileName)) {
            if (name.compare(kept, Qt::CaseInsensitive) == 0) continue;
            if (left > 0) {
                --left;
                continue;
            }
            os::removeFile(QDir(folder).filePath(name));
        }
    }
    return target;
}

BackupResult backUpDatabase(const QString& source, const QString& folder, const QString& name,
                            const QStringList& requiredTables) {
    BackupResult result;
    // With an empty source, the message names the file by `name`.
    const QString from = source.isEmpty() ? QString() : os::resolve(source);
    if (from.isEmpty() || !QFileInfo(from).isFile()) {
        result.reason = QStringLiteral("le fichier ") + (source.isEmpty() ? name : QFileInfo(source).fileName()) +
                        QStringLiteral(" est introuvable");
        return result;
    }
    // The source must pass the table check before anything is written in the folder.
    if (const QString problem = checkDatabaseFile(from, requiredTables); !problem.isEmpty()) {
        result.reason = problem;
        return result;
    }
    if (!os::makeFolder(folder)) {
        result.reason = QStringLiteral("le dossier ") + folder + QStringLiteral(" ne peut être créé");
        return result;
    }
    const QString target = os::resolve(os::join(folder, QStringLiteral("\\") + name));
    // The copy is made under a separate name first, so a failed copy never touches the existing
    // backup; a stale file of that name is removed first.
    const QString fresh = newFileFor(target);
    if (QFileInfo::exists(fresh)) os::removeFile(fresh);
    os::CopyError why = os::CopyError::None;
    // A partial copy is removed; the reason tells a full disk apart from other failures.
    if (!os::copyFile(from, fresh, &why)) {
        os::removeFile(fresh);
        result.reason = why == os::CopyError::NoSpace
                            ? QStringLiteral("le disque de ") + folder + QStringLiteral(" est plein (espace disque insuffisant)")
                            : QStringLiteral("la copie ne peut être écrite dans ") + folder;
        return result;
    }
    // The previous copy becomes a generation stamped with its own modification time. With keep =
    // 1, at most the backup and this one generation remain.
    const bool replacing = QFileInfo(target).isFile();
    if (replacing) {
        // An earlier copy made read-only, hidden or system becomes a plain file first.
        const int attributes = os::attributes(target);
        // Only attributes that were read (-1 is skipped) and are other than Normal or Archive are
        // reset.
        if (attributes != -1 && attributes != os::Normal && attributes != os::Archive)
            os::setAttributes(target, os::Normal);
        result.generation = keepGeneration(target, folder, QFileInfo(target).lastModified(), 1);
        if (result.generation.isEmpty()) {
            os::removeFile(fresh);
            result.reason = QStringLiteral("la sauvegarde précédente ne peut être mise de côté");
            return result;
        }
    }
    // On failure the previous copy is renamed back from its generation and no generation is
    // reported.
    if (!os::renameFile(fresh, target)) {
        if (replacing) os::renameFile(result.generation, target);
        os::removeFile(fresh);
        result.generation.clear();
        result.reason = QStringLiteral("la copie ne peut prendre le nom ") + name;
        return result;
    }
    // `generation` holds the path of the previous copy moved aside when one was replaced, and
    // stays empty otherwise.
    result.copied = true;
    return result;
}

// "invent.mdb" at 15/03/2025 10:15:00 gives "invent20250315101500.mdb", or "_2" after the stamp
// when that name is taken.
QString keptPath(const QString& folder, const QString& fileName, const QDateTime& when) {
    const QFileInfo info(fileName);
    return freePath(folder, info.completeBaseName() + when.toString(kKeptStamp) +
                                (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix()));
}

bool isKeptCopyOf(const QString& candidate, const QString& fileName) {
    const auto m = keptPattern(fileName).match(candidate);
    // 14 digits alone are not enough: a stamp with month 13 matches the pattern but is refused
    // here.
    return m.hasMatch() && QDateTime::fromString(m.captured(1), kKeptStamp).isValid();
}

// Returns the newest candidate that passes checkDatabaseFile with `requiredTables`, or empty when
// none does.
QString lastGoodBackup(const QString& folder, const QString& name, const QStringList& requiredTables) {
    struct Candidate {
        QString path;
        QDateTime when;
        int number;
    };
    std::vector<Candidate> candidates;
    const QString backup = os::resolve(os::join(folder, QStringLiteral("\\") + name));
    // The plain backup takes its modification time and number 0, so it ranks after a generation of
    // the same second.
    if (QFileInfo(backup).isFile()) candidates.push_back({backup, QFileInfo(backup).lastModified(), 0});
    const QRegularExpression generation = generationPattern(name);
    const QRegularExpression kept = keptPattern(name);
    for (const QString& file : os::listFiles(folder, QStringLiteral("*"))) {
        QRegularExpressionMatch m = generation.match(file);
        QDateTime when;
        if (m.hasMatch()) {
            when = QDateTime::fromString(m.captured(1), kStamp);
        } else if (isKeptCopyOf(file, name)) {
            m = kept.match(file);
            when = QDateTime::fromString(m.captured(1), kKeptStamp);
        }
        // Names whose stamp is not a valid date are dropped.
        if (when.isValid())
            candidates.push_back({QDir(folder).filePath(file), when, m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()});
    }
    // stable_sort keeps the listing order for candidates with equal time and number.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.when != b.when ? a.when > b.when : a.number > b.number;
    });
    for (const Candidate& c : candidates)
        if (checkDatabaseFile(c.path, requiredTables).isEmpty()) return c.path;
    return {};
}

// For example "ARCHIVES\invent.mdb du 15/03/2025 à 10:15", using the file's modification time.
QString backupLabel(const QString& backup) {
    const QFileInfo info(backup);
    return QStringLiteral("ARCHIVES\\") + info.fileName() + QStringLiteral(" du ") +
           info.lastModified().toString(QStringLiteral("dd/MM/yyyy à HH:mm"));
}

LostTablesChoice offerLastBackup(const QString& file, const QStringList& missing, const QString& backup,
                                 const QString& otherChoice, const QString& title) {
    return offerBackupOrRepair(QStringLiteral("La base de données semble endomagée\nTables absentes de ") +
                                   QFileInfo(file).fileName() + QStringLiteral(" : ") +
                                   missing.join(QStringLiteral(", ")) + QStringLiteral("\nElles ne sont pas recréées vides."),
                               backup, true, otherChoice, title);
}

// The message buttons depend on what is offered. With no backup and no repair, there is a plain
// notice and Other. With no backup, Yes means Repair. With a backup but no repair, Yes means
// Backup. With both, Yes means Backup, No means Repair, and anything else means Other.
LostTablesChoice offerBackupOrRepair(const QString& problem, const QString& backup, bool repairable,
                                     const QString& otherChoice, const QString& title) {
    QString text = problem + QStringLiteral("\n\n");
    if (backup.isEmpty()) {
        text += QStringLiteral("Aucune sauvegarde utilisable dans ARCHIVES.");
        if (!repairable) {
            ui::message(text, ui::Buttons::Ok, ui::Icon::Exclamation, title);
            return LostTablesChoice::Other;
        }
        text += QStringLiteral("\nOui : réparer la base\nNon : ") + otherChoice;
        return ui::message(text, ui::Buttons::YesNo, ui::Icon::Exclamation, title) == ui::Answer::Yes
                   ? LostTablesChoice::Repair
                   : LostTablesChoice::Other;
    }
    text += QStringLiteral("Oui : reprendre la dernière sauvegarde (") + backupLabel(backup) + QStringLiteral(")\n");
    if (!repairable) {
        text += QStringLiteral("Non : ") + otherChoice;
        return ui::message(text, ui::Buttons::YesNo, ui::Icon::Exclamation, title) == ui::Answer::Yes
                   ? LostTablesChoice::Backup
                   : LostTablesChoice::Other;
    }
    text += QStringLiteral("Non : réparer la base\nAnnuler : ") + otherChoice;
    switch (ui::message(text, ui::Buttons::YesNoCancel, ui::Icon::Exclamation, title)) {
    case ui::Answer::Yes: return LostTablesChoice::Backup;
    case ui::Answer::No: return LostTablesChoice::Repair;
    default: return LostTablesChoice::Other;
    }
}

// False when no backup passes the check, when the user declines or when the copy fails; true only
// after the backup was copied to `target`.
bool offerBackupForMissing(const QString& target, const QString& archives, const QString& backupName,
                           const QStringList& requiredTables, const QString& anewChoice, const QString& title) {
    const QString backup = lastGoodBackup(archives, backupName, requiredTables);
    if (backup.isEmpty()) return false;
    const QString text = QStringLiteral("La base ") + QFileInfo(target).fileName() +
                         QStringLiteral(" est absente du dossier du programme.\n\nOui : reprendre la dernière sauvegarde (") +
                         backupLabel(backup) + QStringLiteral(")\nNon : ") + anewChoice;
    if (ui::message(text, ui::Buttons::YesNo, ui::Icon::Question, title) != ui::Answer::Yes) return false;
    CopyFailure failure;
    if (copyWithReason(backup, target, failure)) {
        // The user's choice: an interrupted work waiting in the journal no longer acts on it.
        settleJournalFor(target);
        return true;
    }
    ui::message(QStringLiteral("La sauvegarde ") + backupLabel(backup) + QStringLiteral(" ne peut être copiée.") +
                    (failure.number == db::err::DiskFull ? QLatin1Char('\n') + failure.description : QString()),
                ui::Buttons::Ok, ui::Icon::Critical, title);
    return false;
}

bool restoreBackup(const QString& target, const QString& backup, const QStringList& requiredTables,
                   const QString& title) {
    // A set of one file; the restore succeeds or fails as a whole, and a failure is shown with the
    // engine's error.
    const ReplaceResult r = replaceDatabaseFiles({{target, backup, false, requiredTables}}, nullptr, Operation::Restore);
    if (!r.ok) {
        common::showEngineError(r.errorNumber, r.description, {.title = title});
        return false;
    }
    // Only a file that is there is named, under the name it is kept under: a missing target
    // left no original behind.
    QString text = QStringLiteral("La sauvegarde ") + backupLabel(backup) + QStringLiteral(" a été remise en place.");
    // Named only when the target existed before and the file it was kept under is there.
    if (r.set.front().hadOriginal && QFileInfo::exists(keptFileFor(r.set.front())))
        text += QStringLiteral("\nLa base endommagée est conservée sous le nom ") +
                QFileInfo(keptFileFor(r.set.front())).fileName() + QLatin1Char('.');
    ui::message(text, ui::Buttons::Ok, ui::Icon::Information, title);
    return true;
}

}  // namespace common
