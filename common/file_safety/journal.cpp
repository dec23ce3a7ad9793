/*
 * Reads and writes a folder's journal: UTF-8 text whose first line carries the tag and version,
 * whose second names the folder by its canonical path, and whose later lines are tab-separated
 * entries. readJournal opens it through its folder's handle and, with a reason for the user,
 * refuses anything of another shape or naming another folder. refusedJournalText and
 * setJournalAside let the caller tell the user and move such a file out of the way. writeJournal
 * writes it whole, or removes it once no lines are left. FolderWork holds os::lockFolder's lock
 * from construction to destruction, or notes the folder was busy.
 */
#include "common/file_safety/journal.h"

#include "common/file_safety/work_names.h"
#include "platform/os/folder_handle.h"
#include "platform/os/os.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>


namespace common {

namespace {

const QString kTag = QStringLiteral("journal");
const QString kVersion = QStringLiteral("3");
const QString kFolderTag = QStringLiteral("dossier");

// Empty by default; set only through testing::setJournalWriteFails.
std::function<bool(const QString&)> journalWriteFails;

JournalRead refused(const QString& why)
{
    JournalRead r;
    r.state = JournalRead::State::Refused;
    r.why = why;
    return r;
}

}  // namespace

QString folderKey(const QString& folder)
{
    // Empty when the folder does not exist, since canonicalFilePath gives empty for a missing
    // path; callers treat an empty key as no folder.
    return QFileInfo(os::resolve(folder)).canonicalFilePath();
}

bool isLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

JournalRead readJournal(const QString& path, const QString& folder)
{
    // Opened once, without following a link at its name; what is checked is what was opened.
    const QFileInfo where(path);
    const os::FolderHandle dir = os::FolderHandle::open(QFileInfo(where.absolutePath()).canonicalFilePath());
    const os::EntryInfo info = dir.entry(where.fileName());
    // Nothing at all at the path: a default JournalRead comes back, not a refusal.
    if (!info.exists && !QFileInfo::exists(path) && !isLink(path)) return {};
    // A link is caught by the handle, or by QFileInfo when the handle saw nothing at the name.
    if (info.link || (!info.exists && isLink(path))) return refused(QStringLiteral("est un lien symbolique"));
    if (!info.exists) return refused(QStringLiteral("ne peut être lu"));
    if (!info.file) return refused(QStringLiteral("n'est pas un fichier"));
    QByteArray bytes;
    // One byte over the limit is read, so a file longer than kMaxJournalSize is told apart from
    // one exactly that long.
    if (!dir.read(where.fileName(), kMaxJournalSize + 1, bytes)) return refused(QStringLiteral("ne peut être lu"));
    if (bytes.size() > kMaxJournalSize) return refused(QStringLiteral("est trop long pour être un journal"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Bytes that are not valid UTF-8, or that hold a NUL, are refused before any line is parsed.
    if (utf8.hasError() || text.contains(QChar(0))) return refused(QStringLiteral("n'est pas lisible"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // writeJournal ends every line with '\n', which leaves an empty last element; it is dropped so
    // it is not taken for an entry.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // "journal\t2" then "dossier\t/x" passes this test but fails the exact version test below.
    if (lines.size() < 2 || !lines[0].startsWith(kTag + QLatin1Char('\t')) || !lines[1].startsWith(kFolderTag + QLatin1Char('\t')))
        return refused(QStringLiteral("a été écrit par une version précédente du programme, ou n'est pas un journal : "
                                      "il ne nomme pas son dossier"));
    if (lines[0] != kTag + QLatin1Char('\t') + kVersion)
        return refused(QStringLiteral("a été écrit par une autre version du programme"));
    const QString named = lines[1].mid(kFolderTag.size() + 1);
    const QString key = folderKey(folder);
    // An empty key, the folder being gone, refuses every journal.
    if (key.isEmpty() || named != key) {
        // This very folder spelt otherwise (through a link, with a trailing "/") was not written
        // by the program, which names its folder by its canonical path.
        if (!key.isEmpty() && folderKey(named) == key)
            return refused(QStringLiteral("n'a pas été écrit par le programme : son en-tête nomme ce dossier autrement (") +
                           named + QLatin1Char(')'));
        return refused(QStringLiteral("appartient au dossier ") + named);
    }
    JournalRead r;
    r.state = JournalRead::State::Read;
    // Each line after the two header lines becomes one entry, split on tabs; an empty line becomes
    // a single empty field.
    for (qsizetype i = 2; i < lines.size(); ++i) r.lines << lines[i].split(QLatin1Char('\t'));
    return r;
}

bool writeJournal(const QString& path, const QString& folder, const QList<QStringList>& lines, os::CopyError* why)
{
    os::CopyError ignored = os::CopyError::None;
    // `why` may be null; causes are then written to a local and dropped.
    os::CopyError& cause = why ? *why : ignored;
    cause = os::CopyError::None;
    // Nothing to write and nothing at the path: success without touching the disk.
    if (lines.isEmpty() && !QFileInfo::exists(path) && !isLink(path)) return true;
    if (journalWriteFails && journalWriteFails(path)) {
        cause = os::CopyError::Other;
        return false;
    }
    // No lines left means the journal is removed, not written empty.
    if (lines.isEmpty()) {
        if (QFile::remove(path)) return true;
        cause = os::CopyError::Other;
        return false;
    }
    // The header is rebuilt on every write from the folder's current key, in the form readJournal
    // checks.
    QByteArray bytes = (kTag + QLatin1Char('\t') + kVersion + QLatin1Char('\n') + kFolderTag + QLatin1Char('\t') +
                        folderKey(folder) + QLatin1Char('\n'))
                           .toUtf8();
    for (const QStringList& line : lines) bytes += line.join(QLatin1Char('\t')).toUtf8() + '\n';
    // Whole or not at all; a link someone left under the journal's name is replaced, never
    // written through.
    return os::writeWholeFile(path, bytes, &cause);
}

QString setJournalAside(const QString& path)
{
    const QFileInfo info(path);
    // The aside name comes from keptPath, built from the journal's folder, its name and the
    // current time.
    const QString aside = keptPath(info.absolutePath(), info.fileName(), QDateTime::currentDateTime());
    // A link is moved as the link it is; what it points at stays where it is.
    return os::renameFile(path, aside) ? aside : QString();
}

QString refusedJournalText(const QString& shown, const QString& why, const QString& aside)
{
    QString text = QStringLiteral("Le journal ") + shown + QLatin1Char(' ') + why +
                   QStringLiteral(".\nRien n'a été fait d'après lui : aucun fichier n'a été touché.");
    // The closing sentence depends on setJournalAside's result: its new file name, or that it
    // could not be moved.
    text += aside.isEmpty() ? QStringLiteral("\nIl n'a pas pu être mis de côté.")
                            : QStringLiteral("\nIl est mis de côté sous le nom ") + QFileInfo(aside).fileName() +
                                  QLatin1Char('.');
    return text;
}

QString workUnderWayText(const QString& then)
{
    return QStringLiteral("Une autre opération sur les bases de ce dossier est en cours (dans El Tarvel ou El Sorvane) : ") + then;
}

FolderWork::FolderWork(const QString& folder) : key_(folderKey(folder))
{
    // A folder with no key gets no lock attempt: held_ and busy_ both stay false.
    if (key_.isEmpty()) return;
    switch (os::lockFolder(key_)) {
    case os::FolderLock::Taken: held_ = true; break;
    case os::FolderLock::Busy: busy_ = true; break;
    case os::FolderLock::Unavailable: break;  // no lock to be had: the work goes on as before
    }
}

FolderWork::~FolderWork()
{
    // Only a lock that was taken is released; a busy or unavailable one is left alone.
    if (held_) os::unlockFolder(key_);
}

namespace testing {
void setJournalWriteFails(std::function<bool(const QString& path)> fails) { journalWriteFails = std::move(fails); }
}  // namespace testing

}  // namespace common
