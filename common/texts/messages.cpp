#include "common/texts/messages.h"

#include <QRegularExpression>

namespace common {

void Notice::show() const { ui::message(text, ui::Buttons::Ok, icon, title); }

void showEngineError(int number, const QString& description, const ErrorLook& look)
{
    // The carriage return that some windows put between the number and the description broke
    // the line in the original message box; the box here breaks only on a line feed.
    QString text = db::errorText(number, description, look.style);
    static const QRegularExpression loneReturn(QStringLiteral("\r(?!\n)"));
    text.replace(loneReturn, QStringLiteral("\n"));
    ui::message(text, ui::Buttons::Ok, look.icon, look.title.isEmpty() ? ui::programTitle() : look.title);
}

void showEngineError(const db::Error& e, const ErrorLook& look)
{
    showEngineError(e.number(), e.description(), look);
}

void refuseToStart(const QString& problem, const QString& title)
{
    ui::message(problem + QStringLiteral("\nLe programme ne peut démarrer."), ui::Buttons::Ok, ui::Icon::Critical,
                title);
}

}  // namespace common
