/*
 * Shows notices and engine errors through ui::message with an Ok button; an engine error whose
 * look has no title takes the program's title.
 */
#include "common/messages.h"

namespace common {

void Notice::show() const { ui::message(text, ui::Buttons::Ok, icon, title); }

void showEngineError(int number, const QString& description, const ErrorLook& look)
{
    ui::message(db::errorText(number, description, look.style), ui::Buttons::Ok, look.icon,
                look.title.isEmpty() ? ui::programTitle() : look.title);
}

void showEngineError(const db::Error& e, const ErrorLook& look)
{
    showEngineError(e.number(), e.description(), look);
}

}  // namespace common
