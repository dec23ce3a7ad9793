// The message box called as the safety code would call it.
#include "platform/ui/message.h"

void speaksDirectly() { ui::message(QStringLiteral("direct"), ui::Buttons::Ok, ui::Icon::Exclamation, QString()); }
