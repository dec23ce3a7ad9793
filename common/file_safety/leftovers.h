// What looks like the remains of an interrupted work but that no record names (a file of the
// former layout, a copy the user made, a record refused): never acted on, and told once.
//
// Promises:
//  - rememberLeftovers() returns, of the leftovers found, each one not told before (a leftover is
//    known by its path and identity: one changed since is new again), and remembers them all in
//    "ARCHIVES\restes.jnl" (a journal of common/file_safety/journal.h) for both programs;
//    leftovers that are gone leave the memory. A memory that cannot be written is said in what
//    it returns: they will be new again at the next start. A memory not ours is set aside and
//    said, as every refused journal is.
//  - Nothing is renamed or removed but that memory.
//  - The program's teller says what it returns (common/base/startup_words.h).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace common {

struct Leftover {
    QString path;   // where it is
    QString shown;  // how the user finds it ("ARCHIVES\20261210.QZV.old", "/media/cle/20261213.SVR.tmp")
};

// What of the leftovers found is to be told.
struct NewLeftovers {
    QStringList shown;         // each one not told before, as the user finds it
    QString refused;           // the memory set aside, by the sentence that tells why; empty when not
    bool remembered = true;    // false: the memory could not be written, they will be told again
};

NewLeftovers rememberLeftovers(const QList<Leftover>& found);

}  // namespace common
