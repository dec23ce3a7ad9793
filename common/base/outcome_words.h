// The words both programs give what the file-safety work did (common/file_safety/outcome.h): the cause and
// the place the user chose, then what to do next. Each program's teller words its outcomes
// through this one function and says only how its user may go elsewhere.
#pragma once

#include "common/file_safety/outcome.h"

#include <QString>

namespace common {

// `elsewhere` is how the program's user may choose another place ("archivez ailleurs"); it is
// never offered for the program folder's own disk, which cannot be chosen otherwise.
QString outcomeWords(const Outcome& outcome, const QString& elsewhere);

}  // namespace common
