// The criteria of a title search, as the register's filter, the chooser's new search and the
// cards' filter build it: the titles not removed whose title holds the typed part (any title
// when none is typed), of the author and of the theme when one is chosen.
//
// Promises: the typed part and the numbers are bound values; "*", "?", "#" and "[" typed match
// themselves; an empty part matches every title that has one (not a Null title).
#pragma once

#include "common/window_designs/register_base.h"

#include <QString>
#include <optional>

namespace lib {

// `order` is appended as it is (" order by n_inscri", or empty for the engine's order).
common::Statement titleSearch(const QString& title, std::optional<qint64> author, std::optional<qint64> theme,
                              const QString& order);

}  // namespace lib
