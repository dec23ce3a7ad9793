// The checks a menu entry makes before it opens its window, as plain functions: each returns
// the refusal to show, or nothing when the window may open.
#pragma once

#include "platform/ui/message.h"
#include "common/base/hooks.h"

#include <QString>
#include <optional>

namespace shell {

struct Refusal {
    QString text;
    ui::Icon icon = ui::Icon::None;
    QString title;  // empty: the program's title
};
using GuardResult = std::optional<Refusal>;

// The guard of a menu entry (by its control name); entries without a guard pass. An entry
// that works on the fiscal year's database refuses while that database is not open, naming
// its file. Engine errors come back as a refusal with "Erreur N° ".
GuardResult guardFor(const QString& menuName);

// The refusal of the entries of the permanent inventory while the yearly database is closed.
GuardResult yearlyDatabaseGuard();

// Shows a refusal as a message box.
void showRefusal(const Refusal& refusal);

}  // namespace shell
