// The operating-system services the programs were written against, in plain terms:
// the program folder and the system folder (which stands for the Windows directory),
// files found without regard to case, attributes, processes, the single-instance lock,
// the process-wide date and number formats, the display, the keyboard layout, printers,
// and the one-byte-per-character encoding of the programs' small files (Windows-1256).
//
// Paths given to these functions may use "\" or "/" as separators; each component is
// matched without regard to case against what exists on disk.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace os {

// ---- folders ----
// The folder of the executable; the environment variable ECOLE_PROGRAM_DIR overrides it.
QString programFolder();
// The per-user folder that stands for the Windows directory; ECOLE_SYSTEM_DIR overrides it.
// Created when missing.
QString systemFolder();

// Joins a folder and a name written the programs' way ("\invent.mdb", "ARCHIVES\x.mdb").
QString join(const QString& folder, const QString& relative);
// Resolves a path component by component without regard to case. Returns the existing path
// when found, else the path as given (with "/" separators) so that it can be created.
QString resolve(const QString& path);

// ---- files ----
// Attribute bits as the programs use them.
enum Attribute { Normal = 0, ReadOnly = 1, Hidden = 2, System = 4, Directory = 16, Archive = 32 };

// True when a file (or, when `attributes` includes Directory, a folder) of that name exists.
bool fileExists(const QString& path, int attributes = Normal);
bool folderExists(const QString& path);
int attributes(const QString& path);            // -1 when missing
bool setAttributes(const QString& path, int attributes);  // ReadOnly maps to the write bit
bool copyFile(const QString& from, const QString& to);    // overwrites (even a read-only target)
bool removeFile(const QString& path);
bool renameFile(const QString& from, const QString& to);  // fails when `to` exists
bool makeFolder(const QString& path);
bool removeFolder(const QString& path);  // empty folder only
QStringList listFiles(const QString& folder, const QString& pattern);  // pattern without case

// ---- encoding of one-byte-per-character files ----
QByteArray toAnsi(const QString& text);      // Windows-1256; unmappable characters become '?'
QString fromAnsi(const QByteArray& bytes);

// ---- processes ----
// Starts a program detached with an argument list (never through a shell). A name ending in
// ".EXE" names the executable of the program folder without it. Returns false on failure.
bool startProgram(const QString& program, const QStringList& arguments, bool maximised = false);
// Opens a document with the desktop's viewer.
bool openDocument(const QString& path);

// The single-instance lock of a program ("Sorvane", "El_tarvel"), held until release or exit.
bool acquireInstanceLock(const QString& name);  // false when another process holds it
void releaseInstanceLock(const QString& name);
bool instanceRunning(const QString& name);       // tests without taking it

// ---- environment ----
void beep();
int beepCount();  // beeps sounded so far in this process (tests read it)

// Process-wide short date format and decimal separator (the real system settings are untouched).
bool setShortDateFormat(const QString& format);  // returns true when accepted
QString shortDateFormat();
bool setDecimalSeparator(const QString& separator);
QString decimalSeparator();

struct Resolution {
    int width = 0;
    int height = 0;
};
Resolution currentResolution();
// Changes the display mode; false when the display server does not allow it.
bool changeResolution(int width, int height);

// Keyboard layout toggle between Arabic and French; false when not possible (then beeps).
bool toggleKeyboardLayout(bool arabic);

QStringList printers();
QString defaultPrinter();  // empty when none

}  // namespace os
