// The words both programs give what the start-up's settling of the file-safety work did (the
// recovery of an interrupted replacement, common/file_safety/recovery.h; the copies' temporaries,
// common/file_safety/copies.h; the archives under way, common/file_safety/archive_record.h): each
// program's teller
// words its facts through these functions and shows them, in their order, under its own title.
#pragma once

#include "common/file_safety/archive_record.h"
#include "common/file_safety/copies.h"
#include "common/file_safety/leftovers.h"
#include "common/file_safety/recovery.h"
#include "platform/ui/message.h"

#include <QList>
#include <QString>

namespace common {

// One message to show: its text and its icon.
struct Said {
    QString text;
    ui::Icon icon = ui::Icon::Information;
};

QList<Said> recoveryWords(const Recovered& done);
QList<Said> temporariesWords(const SettledTemporaries& done);
QList<Said> archivesWords(const SettledArchives& done);
// The leftovers not told before (common/file_safety/leftovers.h); `kind` tells what they look
// like ("de copies interrompues", ...) in the message's first line.
QList<Said> leftoverWords(const NewLeftovers& fresh, const QString& kind);

// Shows each message with an OK button under `title`.
void show(const QList<Said>& said, const QString& title);

// What each settling did, shown under `title` in its order, then the leftovers it met that were
// not told before (remembered as told).
void showRecovered(const Recovered& done, const QString& title);
void showSettled(const SettledTemporaries& done, const QString& title);
void showArchivesSettled(const SettledArchives& done, const QString& title);

}  // namespace common
