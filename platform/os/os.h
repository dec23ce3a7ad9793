// The operating-system services the programs were written against, in plain terms:
// the program folder and the system folder (which stands for the Windows directory),
// files found without regard to case, attributes, processes, the single-instance lock,
// the process-wide date and number formats, the display, the keyboard layout, printers,
// and the one-byte-per-character encoding of the programs' small files (Windows-1256).
//
// Paths given to these functions may use "\" or "/" as separators; each component is
// matched without regard to case against what exists on disk (an exact match is preferred).
//
// Environment: ECOLE_PROGRAM_DIR and ECOLE_SYSTEM_DIR override the two folders; ECOLE_PRINTERS,
// when set, replaces the printer list (names separated by ';', empty for none) so that the
// no-printer path can be tried on any machine.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace os {

// ---- folders ----
// The folder of the executable; the environment variable ECOLE_PROGRAM_DIR overrides it.
QString programFolder();
// The per-user folder that stands for the Windows directory; ECOLE_SYSTEM_DIR overrides it.
// Created when missing.
QString systemFolder();

// Joins a folder and a name written the programs' way ("\invent.mdb", "ARCHIVES\x.mdb").
// The result is resolved (see resolve), so it names the existing file whatever its case.
QString join(const QString& folder, const QString& relative);
// Resolves a path component by component without regard to case. Returns the existing path
// when found, else the path as given (with "/" separators) so that it can be created.
// A last component "<name>.EXE" that is not found resolves to the executable "<name>" beside
// it, as the programs' executables carry no extension here.
QString resolve(const QString& path);

// ---- files ----
// Attribute bits as the programs use them. Read-only is the owner's write bit; a file name
// beginning with '.' is hidden; System is never reported. A regular file always reports
// Archive (32), as a freshly written file does on the original platform, so a plain writable
// file reads 32 and a read-only one 33; Normal and Archive both make a file plain again.
enum Attribute { Normal = 0, ReadOnly = 1, Hidden = 2, System = 4, Directory = 16, Archive = 32 };

// True when a file (or, when `attributes` includes Directory, a folder) of that name exists.
// The last component may hold the wildcards '*' and '?'. A hidden file is found only when
// `attributes` includes Hidden. An unreadable folder gives false.
bool fileExists(const QString& path, int attributes = Normal);
// Whether the program may open a file for reading (and, with `write`, for writing): the rights
// it really has, tried rather than asked, so that a permission problem is told from a damaged
// or missing file. A file on a medium mounted read-only (a protected key) is ReadOnly: its rights
// are not the problem. A folder is Folder; any other failure is Other.
enum class Access { Allowed, Missing, Folder, Denied, ReadOnly, Other };
Access fileAccess(const QString& path, bool write = false);
// Whether the program may make and remove files in a folder, with the rights it has in effect
// (not those of its real user): Allowed, Missing, Denied, ReadOnly (the medium is read-only), or
// Other (not a folder, or any other failure).
Access folderWriteAccess(const QString& folder);
bool folderExists(const QString& path);
int attributes(const QString& path);            // -1 when missing
bool setAttributes(const QString& path, int attributes);  // ReadOnly maps to the write bit
// Overwrites (even a read-only target) by writing a copy beside the target and renaming it
// over, so the target is never left half written; the copy keeps the source's permissions.
// A copy is on the disk before it is called done: its data is synced before the rename and its
// folder after it (one sync of each per copy). A copy that cannot be made whole on the disk fails
// (a failed sync, or a temporary that cannot be locked or given the source's permissions): the
// target is then as it was, or, when only its folder's sync failed after the rename, absent
// again if it was new (a target that was replaced then holds the copy, whole).
// When it fails, `error` (when given) says why: the disk (or the user's share of it) is full,
// or the file is too large for it (NoSpace, whatever room was left, none at all too); the medium
// is read-only (ReadOnly); the right to write is missing (Denied); the target's folder, there
// when the copy began, is gone (PlaceGone: a key pulled out, a network disk lost); the source is
// not there (SourceMissing); anything else (Other).
enum class CopyError { None, SourceMissing, NoSpace, ReadOnly, Denied, PlaceGone, Other };
// How far a long copy has gone, in bytes written out of the bytes to copy; called on the
// caller's thread after each part (the last call, once every byte is written, has done ==
// total). It knows nothing of what shows the progress.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;
// Told the path of the temporary file once it is made and locked (holdLock, for as long as the
// copy writes it), before anything is written in it, so that a record of it can be kept; the
// copy does not go on when it answers false.
using CopyTemporary = std::function<bool(const QString& temporary)>;
bool copyFile(const QString& from, const QString& to, CopyError* error = nullptr, const CopyProgress& progress = {},
              const CopyTemporary& temporary = {});
// Writes `bytes` as the whole content of a file: the file is afterwards either whole with these
// bytes or, when anything fails, exactly as it was (or still missing), with no temporary file
// left in its folder. The bytes go to a new file in the target's folder, every write checked,
// synced to the disk and closed, and only then renamed over the target, so a lack of room seen
// at any of those steps (even one a buffered writer would only see when it is too late) is a
// failure. A file that may not be written (read-only) is refused as the write into it would
// be; a symbolic link found under the target's name is replaced, never written through. A
// replaced file keeps its permissions; a new one gets those a new file gets (read and write for
// all, less the process's umask). `error` says why it failed, as for copyFile: NoSpace (the disk
// or the user's share of it is full, or the file is too large for it), Denied, or Other (no
// such folder, a folder under the target's name, ...), ReadOnly and PlaceGone as for copyFile. Unlike the other functions here the path
// is not resolved without regard to case: it names the file exactly (join or resolve it first to
// find an existing file whatever its case). The new file ("<folder>/.write-<random>") is locked
// (holdLock) while it is written, so that a start-up can tell one a stopped process left from
// one being written.
bool writeWholeFile(const QString& path, const QByteArray& bytes, CopyError* error = nullptr);
bool removeFile(const QString& path);
// Files and folders alike; fails when `to` exists (unless it is `from` under another case).
// What it renames is on the disk before its new name is, and the new name after it (the folder
// it went to and, when it moved, the one it left); a failure of either sync is a failed rename,
// with both names as they were.
bool renameFile(const QString& from, const QString& to);
bool makeFolder(const QString& path);    // with missing parents; true when the folder exists after
bool removeFolder(const QString& path);  // empty folder only
// Names (not paths), sorted, of the regular files / sub-folders of `folder` whose name matches
// `pattern` ('*' and '?') without regard to case.
QStringList listFiles(const QString& folder, const QString& pattern);
QStringList listFolders(const QString& folder, const QString& pattern);

// The lock of the work on a program folder's databases (the replacements and the archives that
// keep journals) and of the start-up that settles what such work left when it stopped: flock()
// on the folder itself, so nothing is written for it and the kernel drops it when its holder
// ends. A process that holds it takes it again at once (the takes are counted, one unlock
// each); another process's take answers Busy meanwhile. Unavailable: the folder cannot be
// locked at all (missing, or a file system without locks).
enum class FolderLock { Taken, Busy, Unavailable };
FolderLock lockFolder(const QString& folder);
void unlockFolder(const QString& folder);  // the folder as given to lockFolder, or its canonical path

// ---- encoding of one-byte-per-character files ----
QByteArray toAnsi(const QString& text);      // Windows-1256; unmappable characters become '?'
QString fromAnsi(const QByteArray& bytes);

// ---- processes ----
// Starts a program detached with an argument list (never through a shell). A name ending in
// ".EXE" names the executable of the program folder without it; a bare name not found there is
// looked up on PATH. Returns false on failure. The window state is the started program's own
// choice here (`maximised` is accepted for the callers and otherwise has no effect).
bool startProgram(const QString& program, const QStringList& arguments, bool maximised = false);
// Opens a document with the desktop's viewer (false when the file is missing or no viewer).
bool openDocument(const QString& path);

// The single-instance lock of a program ("Sorvane", "El_tarvel"), held until release or exit:
// a lock on "<name>.lock" in the system folder (name without case), which the kernel drops when
// the holder ends, so a crashed run leaves nothing stale behind. Taken: held now (also when this
// process held it already); Busy: another process holds it; Denied: the system refuses the file
// or the right to make it in its folder; Unavailable: any other failure (a folder that is not
// there, a file system without locks).
enum class InstanceLock { Taken, Busy, Denied, Unavailable };
InstanceLock acquireInstanceLock(const QString& name);
void releaseInstanceLock(const QString& name);
bool instanceRunning(const QString& name);       // tests without taking it
QString instanceLockPath(const QString& name);   // the lock's file

// ---- environment ----
void beep();      // the desktop's beep when a GUI application runs, else silent; always counted
int beepCount();  // beeps sounded so far in this process (tests read it)

// Process-wide short date format and decimal separator (the real system settings are untouched).
// Until set they hold the system locale's. A format is accepted when it holds day, month and
// year fields (d, M, y) and nothing else but separators; a separator is one character that is
// neither a digit nor a blank.
bool setShortDateFormat(const QString& format);  // returns true when accepted
QString shortDateFormat();
bool setDecimalSeparator(const QString& separator);
QString decimalSeparator();

struct Resolution {
    int width = 0;
    int height = 0;
};
// The primary screen when a GUI application runs, else the X display through xrandr, else 0 x 0.
Resolution currentResolution();
// Changes the display mode of the primary output through xrandr; false without an X display,
// without xrandr, or when the mode is refused.
bool changeResolution(int width, int height);

// Keyboard layout toggle between Arabic and French: puts the wanted one ("ara" or "fr") first
// among the X keyboard's layout groups with setxkbmap; false when there is no X display, no
// setxkbmap, or the wanted layout is not among the groups (the caller then beeps).
bool toggleKeyboardLayout(bool arabic);

// A stand-in for the display and the keyboard. While one is installed, currentResolution(),
// changeResolution() and toggleKeyboardLayout() ask it and never the display server: tests
// install one so that they never change the real desktop. nullptr puts the real services back.
class DisplayKeyboard {
public:
    virtual ~DisplayKeyboard() = default;
    virtual Resolution current() = 0;
    virtual bool change(int width, int height) = 0;
    virtual bool toggleKeyboard(bool arabic) = 0;
};
void setDisplayKeyboard(DisplayKeyboard* standIn);

QStringList printers();    // ECOLE_PRINTERS when set, else the print system's list
QString defaultPrinter();  // the default one, else the first listed; empty when none

namespace testing {
// Makes the copies stop as the process would die once `bytes` are written (a negative value, the
// default, never): the temporary file stays as it is, unlocked, and copyFile() returns false.
void abandonCopiesAfter(qint64 bytes);
// True when the last copyFile() stopped so.
bool lastCopyAbandoned();
// Makes syncs fail: before each sync a copy, a rename or a whole-file write makes (of a file or a
// folder) `errorFor` is asked with the path synced, and an answer other than 0 (an errno) is that
// sync's failure. An empty function (the default) syncs as usual.
void failSyncs(std::function<int(const QString& path)> errorFor);
// Called by writeWholeFile() once its temporary is written and synced, before it is closed and
// renamed (the lock still held), with the temporary's path. An empty function (the default) calls
// nothing.
void setBeforeWholeFileRename(std::function<void(const QString& temporary)> hook);
// Makes a medium refuse writes, as a full disk (ENOSPC), a read-only medium (EROFS), a refused
// right (EACCES) or a key pulled out (EIO) would, without touching the real disk: before a copy
// or a whole-file write makes its temporary, before a folder is made or a file renamed, and when
// the right to write a file or a folder is tried, `errorFor` is asked with the path written
// (the target, the folder made, the new name, the file or folder tried), and an answer other
// than 0 (an errno) is that act's failure. An empty function (the default) refuses nothing.
void setMediumFault(std::function<int(const QString& path)> errorFor);
}  // namespace testing

}  // namespace os
