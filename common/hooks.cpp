/*
 * Holds three replaceable callbacks: the password prompt, the repair window and the end of the
 * program. Each lives in a function-local static, so it exists on first use whatever the order of
 * static initialisation. It also maps the common message enums onto the ui layer's.
 */
#include "common/hooks.h"

#include "platform/ui/message.h"

#include <cstdlib>

namespace common {

namespace {
PasswordPromptHook& passwordHook() { static PasswordPromptHook h; return h; }
RepairHook& repairHook() { static RepairHook h; return h; }
EndProgramHook& endHook() { static EndProgramHook h; return h; }
}  // namespace

QString engineErrorText(int number, const QString& description) {
    return QStringLiteral("Erreur N° ") + QString::number(number) + QLatin1Char('\n') + description;
}

Answer showMessage(const QString& text, Icon icon, Buttons buttons, const QString& title) {
    ui::Icon i = ui::Icon::None;
    switch (icon) {
    case Icon::None: i = ui::Icon::None; break;
    case Icon::Information: i = ui::Icon::Information; break;
    // Warning maps to the ui's Exclamation icon; every other icon keeps its name.
    case Icon::Warning: i = ui::Icon::Exclamation; break;
    case Icon::Critical: i = ui::Icon::Critical; break;
    case Icon::Question: i = ui::Icon::Question; break;
    }
    ui::Buttons b = ui::Buttons::Ok;
    switch (buttons) {
    case Buttons::Ok: b = ui::Buttons::Ok; break;
    case Buttons::OkCancel: b = ui::Buttons::OkCancel; break;
    case Buttons::YesNo: b = ui::Buttons::YesNo; break;
    case Buttons::YesNoCancel: b = ui::Buttons::YesNoCancel; break;
    }
    switch (ui::message(text, b, i, title)) {
    case ui::Answer::Yes: return Answer::Yes;
    case ui::Answer::No: return Answer::No;
    case ui::Answer::Cancel: return Answer::Cancel;
    // An Ok answer leaves the switch and reaches the final return of Ok.
    case ui::Answer::Ok: break;
    }
    return Answer::Ok;
}

void setPasswordPromptHook(PasswordPromptHook hook) { passwordHook() = std::move(hook); }
bool hasPasswordPromptHook() { return static_cast<bool>(passwordHook()); }
// With no hook set, the prompt counts as passed.
bool runPasswordPrompt() { return passwordHook() ? passwordHook()() : true; }

void setRepairHook(RepairHook hook) { repairHook() = std::move(hook); }
bool hasRepairHook() { return static_cast<bool>(repairHook()); }
void runRepairWindow() {
    // With no hook set, nothing opens.
    if (repairHook()) repairHook()();
}

void setEndProgramHook(EndProgramHook hook) { endHook() = std::move(hook); }
void endProgram(int code) {
    // A hook that is set takes over the ending entirely, and std::exit is not called; without one,
    // the process exits at once with `code`.
    if (endHook()) {
        endHook()(code);
        return;
    }
    std::exit(code);
}

}  // namespace common
