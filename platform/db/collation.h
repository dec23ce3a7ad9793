// The text order of the database layer: the collation NOCASE_FR that every text column is
// declared with. It stands apart from the rest of the layer, with no SQLite call, so that the
// SQLite extension of tools/sqlite, through which other tools read the files, is built from
// this same code.
#pragma once

#include <QString>

namespace db::detail {

inline constexpr char kCollationName[] = "NOCASE_FR";

// Case-insensitive comparison, accented letters folded as the engine's general sort order:
// letters first compare without accent and case, then accents decide; case never does.
// Its cost grows in proportion to the texts, however many marks they hold (the one exception: a
// text over 256 units in which characters outside the first plane compose, which Qt composes
// whole, as it always did).
int textCompare(const QString& a, const QString& b);

// The text as QString::normalized() gives it, unit for unit; in canonical decomposition (NFD) or
// composition (NFC), in time proportional to the text (but for that exception).
QString normalizedText(const QString& s, QString::NormalizationForm form);

// The collation as SQLite calls it, on two UTF-8 texts: textCompare's order.
int collateNoCaseFr(void* unused, int n1, const void* p1, int n2, const void* p2);

// Stored text as read: the one- to three-byte UTF-8 the layer writes is decoded in one pass,
// anything else by Qt (which also stands in U+FFFD for bytes that are not UTF-8).
QString textFromUtf8(const char* p, qsizetype n);

}  // namespace db::detail
