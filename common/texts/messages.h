// The system's own messages, as every window of both programs shows them: a notice with its
// text, title and icon, and an engine error in the house's one form.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QString>

namespace common {

// A message of the system's own: its text, title (empty: the program's) and icon.
struct Notice {
    QString text{};
    QString title{};
    ui::Icon icon = ui::Icon::Critical;
    void show() const;
};

// How a window that names its own form shows an engine error; by default "Erreur N° " + number
// + line break + description, with the critical icon, under the program's own title.
struct ErrorLook {
    db::ErrorStyle style{};
    ui::Icon icon = ui::Icon::Critical;
    QString title{};  // empty: the program's own (ui::programTitle)
};

// Shows an engine error; the window that catches it stays usable. A carriage return that a
// style puts between the number and the description shows as the line break it stood for.
void showEngineError(const db::Error& e, const ErrorLook& look = {});

// A database the program cannot work with at all (a right refused, a template that cannot serve):
// `problem`, then that the program cannot start, with the critical icon. The caller ends it.
void refuseToStart(const QString& problem, const QString& title);
void showEngineError(int number, const QString& description, const ErrorLook& look = {});

}  // namespace common
