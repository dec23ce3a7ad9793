// The message box reached through a pointer and std::invoke.
#include "platform/ui/message.h"

#include <functional>

ui::Answer speaksThroughAPointer()
{
    auto box = &ui::message;
    return std::invoke(box, QStringLiteral("pointer"), ui::Buttons::Ok, ui::Icon::None, QString());
}
