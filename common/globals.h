// Program-wide state shared by both programs for the whole run, and the types windows
// hand values through. One namespace, one header.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace globals {

// ---- language, identity, settings ----

// ---- databases and paths ----

// ---- fiscal year and school year ----

// ---- values handed between windows ----

// ---- screen ----

}  // namespace globals
