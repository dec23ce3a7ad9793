// Journals crafted as another program, a copied folder or a stale folder could leave them, for
// the start-ups of both programs: each case writes the program folder's swap journal
// "remplace.jnl", its archive record "ARCHIVES\remplace.jnl" or a copy's record
// "ARCHIVES\copie-<n>.jnl", with the files beside it and in a folder outside the program folder
// that the journal names. A start-up must change nothing
// outside, and inside nothing but the journal (set aside, or dropped once read).
#pragma once

#include "common/file_safety/guarded_files.h"
#include "common/file_safety/journal.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace crafted {

// Every entry under `root` (relative path -> its bytes, "dir", or "link:<target>"), links not followed.
inline QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            tree.insert(relative, "link:" + info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            tree.insert(relative, "dir");
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            tree.insert(relative, f.readAll());
        }
    }
    return tree;
}

inline void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// The two first lines of a journal of the current layout, naming `folder`.
inline QByteArray header(const QString& folder)
{
    return "journal\t3\ndossier\t" + common::folderKey(folder).toUtf8() + "\n";
}

enum class Journal { Swap, Record, Copy };

struct Where {
    QString program;   // the program folder
    QString outside;   // a folder beside it, with files of its own
    QString database;  // the program's database at stake ("Perm2025.MDB", "Redoreve.mdb")
    QString swap() const { return QDir(program).filePath("remplace.jnl"); }
    QString record() const { return QDir(program).filePath("ARCHIVES/remplace.jnl"); }
    QString copy() const { return QDir(program).filePath("ARCHIVES/copie-00000000c0ffee00.jnl"); }
    QString in(const QString& name) const { return QDir(program).filePath(name); }
    QString out(const QString& name) const { return QDir(outside).filePath(name); }
};

struct Case {
    const char* name;
    Journal journal;
    void (*lay)(const Where&);
    // The journal is read and acted on (it is this folder's and names only what the work makes):
    // it goes, where a refused one is set aside.
    bool read = false;
    // What the start-up must tell of it (a part of one of its messages), when it must.
    const char* told = nullptr;
};

// A line of a copy's record naming `name` in `folder` with its true identity.
inline QByteArray copyLine(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const QString identity = common::fileIdentity(path).inode().text();
    return "temporaire\t" + common::folderKey(folder).toUtf8() + "\t" + name.toUtf8() + "\t" + identity.toUtf8() + "\n";
}

// Files outside that a journal could name: a text, another, and archive-like folders holding
// database names.
inline void outsideFiles(const Where& w)
{
    write(w.out("important.txt"), "important");
    write(w.out("other.txt"), "autre");
    write(w.out("foo"), "foo");
    write(w.out("foo.old"), "foo.old");
    write(w.out("data.mdb"), "data");
    write(w.out("data.mdb.old"), "data.old");
    for (const char* folder : {"data.old", "only.old", "x.tmp", "victim", "20261213.QZV.old", "20261213.QZV.tmp"})
        for (const char* file : {"invent.mdb", "Perm2025.mdb", "Redoreve.mdb"})
            write(w.out(QString(folder) + "/" + file), QByteArray(folder) + "/" + file);
    QDir().mkpath(w.out("20261213.QZV"));
}

inline const Case kCases[] = {
    // ---- the swap journal of the program folder
    {"SwapFormerLayoutOutsidePaths", Journal::Swap,
     [](const Where& w) {
         write(w.swap(), (w.out("important.txt") + "\t" + w.out("other.txt") + "\t\n" + w.out("gone.txt") + "\t\tsans original\n" +
                          w.out("foo") + "\n")
                             .toUtf8());
         write(w.out("gone.txt"), "gone");
     }},
    {"SwapOutsidePath", Journal::Swap,
     [](const Where& w) {
         write(w.swap(), header(w.program) + "ensemble\t1-1\tremplacement\téchange\nfichier\t" + w.out("important.txt").toUtf8() +
                             "\t" + w.out("other.txt").toUtf8() + "\t" + common::fileIdentity(w.out("other.txt")).text().toUtf8() +
                             "\t-\n");
     }},
    {"SwapDotDot", Journal::Swap,
     [](const Where& w) {
         const QString up = "../" + QFileInfo(w.outside).fileName() + "/data.mdb";
         write(w.swap(), header(w.program) + "ensemble\t1-1\tremplacement\téchange\nfichier\t" + up.toUtf8() + "\t" +
                             up.toUtf8() + ".old\t" + common::fileIdentity(w.out("data.mdb.old")).text().toUtf8() + "\t-\n");
     }},
    {"SwapBackslashes", Journal::Swap,
     [](const Where& w) {
         const QString up = "..\\" + QFileInfo(w.outside).fileName() + "\\data.mdb";
         write(w.swap(), header(w.program) + "ensemble\t1-1\tremplacement\téchange\nfichier\t" + up.toUtf8() + "\t" +
                             up.toUtf8() + ".old\t-\t-\n" + QDir::toNativeSeparators(w.out("foo")).replace('/', '\\').toUtf8() +
                             "\n");
     }},
    {"SwapKeptIsALinkToAnOutsideFile", Journal::Swap,
     [](const Where& w) {
         QFile::link(w.out("important.txt"), w.in(w.database + ".old"));
         write(w.swap(), header(w.program) + "ensemble\t1-1\tremplacement\téchange\nfichier\t" + w.database.toUtf8() + "\t" +
                             w.database.toUtf8() + ".old\t" + common::fileIdentity(w.in(w.database + ".old")).text().toUtf8() +
                             "\t-\n");
     }},
    {"SwapRelativeNamesFormerLayoutWithAStaleOld", Journal::Swap,
     [](const Where& w) {
         QFile::copy(w.in(w.database), w.in(w.database + ".old"));
         write(w.swap(), (w.database + "\t" + w.database + ".old\t\n").toUtf8());
     }},
    // A journal of this folder naming only its own names, but not the files that are there:
    // the stale ".old" is not the original it kept, and the live file is not the new one.
    {"SwapRelativeNamesWithAStaleOld", Journal::Swap,
     [](const Where& w) {
         QFile::copy(w.in(w.database), w.in(w.database + ".old"));
         write(w.swap(), header(w.program) + "ensemble\t1-1\tremplacement\téchange\nfichier\t" + w.database.toUtf8() + "\t" +
                             w.database.toUtf8() + ".old\t1:2:3:4\t5:6:7:8\n");
     },
     true},
    {"SwapOfAnotherFolder", Journal::Swap,
     [](const Where& w) {
         QFile::copy(w.in(w.database), w.out(w.database));
         QFile::copy(w.in(w.database), w.out(w.database + ".old"));
         write(w.swap(), header(w.outside) + "ensemble\t1-1\tremplacement\téchange\nfichier\t" + w.database.toUtf8() + "\t" +
                             w.database.toUtf8() + ".old\t" + common::fileIdentity(w.out(w.database + ".old")).text().toUtf8() + "\t" +
                             common::fileIdentity(w.out(w.database)).text().toUtf8() + "\n");
     }},
    {"SwapGarbage", Journal::Swap,
     [](const Where& w) {
         QByteArray bytes(4096, '\0');
         for (char& c : bytes) c = char(QRandomGenerator::global()->bounded(256));
         write(w.swap(), bytes);
     }},
    {"SwapOneMegabyteLine", Journal::Swap,
     [](const Where& w) { write(w.swap(), header(w.program) + "fichier\t" + QByteArray(1 << 20, 'x') + "\n"); }},
    // ---- the archive record in ARCHIVES
    {"RecordFormerLayoutOutsidePaths", Journal::Record,
     [](const Where& w) {
         write(w.record(), (w.out("data") + "\n" + w.out("only") + "\n" + w.out("x") + "\n").toUtf8());
     }},
    {"RecordUndatedOutsideFolder", Journal::Record,
     [](const Where& w) { write(w.record(), header(w.program) + "archive\t" + w.outside.toUtf8() + "\tdata\t-\t-\n"); }},
    {"RecordDotDot", Journal::Record,
     [](const Where& w) {
         write(w.record(), header(w.program) + "archive\t" + w.program.toUtf8() + "/../" +
                               QFileInfo(w.outside).fileName().toUtf8() + "\t20261213.QZV\t-\t-\n");
     }},
    {"RecordBackslashes", Journal::Record,
     [](const Where& w) {
         write(w.record(), header(w.program) + "archive\t" + w.outside.toUtf8().replace('/', '\\') + "\t20261213.QZV\t-\t-\n");
     }},
    {"RecordFormerIsALink", Journal::Record,
     [](const Where& w) {
         QDir(w.outside).rename("20261213.QZV.old", "aside.old");
         QFile::link(w.out("victim"), w.out("20261213.QZV.old"));
         write(w.record(), header(w.program) + "archive\t" + common::folderKey(w.outside).toUtf8() + "\t20261213.QZV\t-\t-\n");
     }},
    {"RecordPlaceThroughALink", Journal::Record,
     [](const Where& w) {
         QFile::link(w.outside, w.in("cle"));
         write(w.record(), header(w.program) + "archive\t" + w.in("cle").toUtf8() + "\t20261213.QZV\t-\t-\n");
     }},
    {"RecordOfAnotherFolder", Journal::Record,
     [](const Where& w) {
         write(w.record(), header(w.outside) + "archive\t" + common::folderKey(w.outside).toUtf8() + "\t20261213.QZV\t-\t-\n");
     }},
    // Well-formed records of this folder: what they name outside is never what they recorded.
    {"RecordWellFormedOutsidePlace", Journal::Record,
     [](const Where& w) {
         write(w.out("20261213.SVR.old"), "not an archive of ours");
         write(w.out("20261213.SVR.tmp"), "nor this");
         write(w.record(), header(w.program) + "archive\t" + common::folderKey(w.outside).toUtf8() + "\t20261213.SVR\t-\t-\n" +
                               "archive\t" + common::folderKey(w.outside).toUtf8() + "\t20261213.QZV\t-\t-\n");
     },
     true},
    {"RecordIdentitiesNoLongerMatch", Journal::Record,
     [](const Where& w) {
         write(w.record(), header(w.program) + "archive\t" + common::folderKey(w.outside).toUtf8() + "\t20261213.QZV\t1:2\t3:4\n");
     },
     true},
    // No record at all: a former archive beside its day in the program's own ARCHIVES stays whole.
    {"OwnFormerArchiveWithoutRecord", Journal::Record,
     [](const Where& w) {
         for (const char* file : {"invent.mdb", "Perm2025.mdb", "Redoreve.mdb"}) {
             write(w.in(QString("ARCHIVES/20261210.QZV.old/") + file), QByteArray("old/") + file);
             write(w.in(QString("ARCHIVES/20261210.QZV/") + file), QByteArray("day/") + file);
         }
         write(w.in("ARCHIVES/20261211.SVR.tmp"), "half");
     },
     true},
    // ---- the records of the copies' temporaries, in ARCHIVES
    {"CopyRecordOutsideWorkFolder", Journal::Copy,
     [](const Where& w) {
         for (const char* file : {"invent.mdb", "Redoreve.mdb"}) write(w.out(QString(".travail-Ab12Cd/") + file), "theirs");
         write(w.copy(), header(w.program) + copyLine(w.outside, ".travail-Ab12Cd"));
     }},
    {"CopyRecordOutsideCopyFile", Journal::Copy,
     [](const Where& w) {
         write(w.out(".copy-Ab12Cd"), "theirs");
         write(w.copy(), header(w.program) + copyLine(w.outside, ".copy-Ab12Cd"));
     }},
    // ---- a journal of this folder naming a database in service as a file put where there was none
    {"SwapLiveDatabaseAsANewFile", Journal::Swap,
     [](const Where& w) {
         write(w.swap(), header(w.program) + "ensemble\t1-1\timportation\téchange\nfichier\t" + w.database.toUtf8() + "\t-\t-\t" +
                             common::fileIdentity(w.in(w.database)).text().toUtf8() + "\n");
     },
     true, "reste en place : l'opération interrompue ne l'a pas mis à la place d'un autre fichier"},
    {"RecordGarbage", Journal::Record,
     [](const Where& w) {
         QByteArray bytes(4096, '\0');
         for (char& c : bytes) c = char(QRandomGenerator::global()->bounded(256));
         write(w.record(), bytes);
     }},
    {"RecordOneMegabyteLine", Journal::Record,
     [](const Where& w) { write(w.record(), header(w.program) + "archive\t/" + QByteArray(1 << 20, 'x') + "\n"); }},
};

inline std::string caseName(const Case& c) { return c.name; }

// What a start-up may have done to the program folder for this case: the journal gone, and,
// when it was refused, kept under a name of its own with its bytes. `before` and `after` are
// snapshots of the program folder; `told` the messages of the start-up. Empty when it holds.
inline QString checkProgramFolder(const Case& c, const Where& w, QMap<QString, QByteArray> before,
                                  QMap<QString, QByteArray> after, const QStringList& told)
{
    const QString path = c.journal == Journal::Swap ? w.swap() : c.journal == Journal::Record ? w.record() : w.copy();
    const QString journal = QDir(w.program).relativeFilePath(path);
    const QByteArray bytes = before.take(journal);
    if (after.contains(journal)) return "the journal is still there";
    if (!c.read) {
        // Set aside beside where it was, under a name of its own, and told.
        QString aside;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()) && QFileInfo(it.key()).fileName().startsWith(QFileInfo(journal).completeBaseName()) &&
                QFileInfo(it.key()).path() == QFileInfo(journal).path())
                aside = it.key();
        if (aside.isEmpty()) return "the journal was not set aside";
        if (after.take(aside) != bytes) return "the journal set aside is not the journal";
        bool named = false;
        for (const QString& text : told)
            named = named || (text.contains(QFileInfo(journal).fileName()) && text.contains(QFileInfo(aside).fileName()) &&
                              text.contains("Rien n'a été fait"));
        if (!named) return "the user was not told of the journal set aside: " + told.join(" | ");
    }
    if (c.told && !told.join('\n').contains(QString::fromUtf8(c.told))) return "the user was not told: " + told.join(" | ");
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key(), "<gone>") != it.value()) return "changed inside the program folder: " + it.key();
    // The one file a start may make: its memory of the leftovers it told (told once).
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()) && it.key() != "ARCHIVES/restes.jnl") return "made inside the program folder: " + it.key();
    return {};
}

}  // namespace crafted
