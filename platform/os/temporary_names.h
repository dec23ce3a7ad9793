// The names of the temporaries this layer makes beside what it writes: a copy's
// ("<folder>/.copy-XXXXXX", os::copyFile), a whole-file write's ("<folder>/.write-<random>",
// os::writeWholeFile) and a locked work folder's ("<prefix>XXXXXX",
// FolderHandle::makeLockedChild). Each is made here and recognised here, so that a start-up
// that removes what a stop left knows exactly these names (common/file_safety/work_names.h).
#pragma once

#include <QString>

namespace os {

// "<folder>/.copy-XXXXXX": the template mkstemp fills with six letters and digits.
QString copyTemporaryTemplate(const QString& folder);
// ".copy-" and six letters or digits.
bool isCopyTemporaryName(const QString& name);

// "<folder>/.write-<random>": `random` written in base 36.
QString writeTemporaryPath(const QString& folder, quint64 random);
// ".write-" and one to thirteen lower-case letters or digits.
bool isWriteTemporaryName(const QString& name);

// `prefix` and six random letters and digits, as makeLockedChild() names what it makes.
inline constexpr int kRandomLetters = 6;
bool isLockedChildName(const QString& name, const QString& prefix);

}  // namespace os
