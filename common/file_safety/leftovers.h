// What looks like the remains of an interrupted work but that no record names (a file of the
// former layout, a copy the user made, a record refused): never acted on, and told once.
//
// Promises:
//  - tellLeftoversOnce() tells the user, in one message, of each leftover not told before (a
//    leftover is known by its path and identity: one changed since is told again), says that
//    nothing was done, and remembers them in "ARCHIVES\restes.jnl" (a journal of
//    common/file_safety/journal.h) for both programs; leftovers that are gone leave the memory. A memory
//    that cannot be written is said in the message: they will be told again.
//  - Nothing is renamed or removed but that memory.
#pragma once

#include <QList>
#include <QString>

namespace common {

struct Leftover {
    QString path;   // where it is
    QString shown;  // how the user finds it ("ARCHIVES\20261210.QZV.old", "/media/cle/20261213.SVR.tmp")
};

// `kind` tells what they look like ("d'un archivage interrompu", ...), in the message's first line.
void tellLeftoversOnce(const QList<Leftover>& found, const QString& kind, const QString& title);

}  // namespace common
