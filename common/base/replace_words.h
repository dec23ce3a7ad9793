// The words both programs give what a replacement of database files did around its swap
// (common/file_safety/replace_files.h): the folder's journal set aside on the way, a set whose new
// files did not open and the originals put back, a journal set that could not let go of a file
// the user put in place. Each is shown under the title of the program that asks.
#pragma once

#include "common/base/startup_words.h"
#include "common/file_safety/replace_files.h"

#include <QList>
#include <QString>

namespace common {

// "\n\n" and the sentence of each journal the replacement set aside; empty when none. Added to
// the message that tells the replacement went through.
QString setAsideText(const ReplaceResult& replaced);

// The new files of a set that did not open, and the originals put back (common::reopenOrPutBack).
QString notReopenedText(const Reopened& done);
// True when the new files are in use; else says notReopenedText() under `title`.
bool reopenedOrTold(const Reopened& done, const QString& title);

// Shows each archive record the archive maker set aside since the last call
// (common::takeArchiveRecordNotes()) under `title`.
void showArchiveRecordsSetAside(const QString& title);

// What settleJournalFor(`target`) did that the user is to know: the journal set aside, the
// journal that still names the file.
QList<Said> freedWords(const JournalFreed& done, const QString& target);

}  // namespace common
