/*
 * Keeps the three hooks in function-local statics, so a hook can be installed before any other
 * static is built. The run functions fall back when no hook is set: no prompt or repair counts as
 * false, and the end exits the process.
 */
#include "common/base/hooks.h"

#include "platform/ui/message.h"

#include <cstdlib>

namespace common {

namespace {
PasswordPromptHook& passwordHook() { static PasswordPromptHook h; return h; }
RepairHook& repairHook() { static RepairHook h; return h; }
EndProgramHook& endHook() { static EndProgramHook h; return h; }
}  // namespace

void setPasswordPromptHook(PasswordPromptHook hook) { passwordHook() = std::move(hook); }
bool hasPasswordPromptHook() { return static_cast<bool>(passwordHook()); }
bool runPasswordPrompt() { return passwordHook() ? passwordHook()() : false; }

void setRepairHook(RepairHook hook) { repairHook() = std::move(hook); }
bool hasRepairHook() { return static_cast<bool>(repairHook()); }
bool runRepairWindow() { return repairHook() ? repairHook()() : false; }

void setEndProgramHook(EndProgramHook hook) { endHook() = std::move(hook); }
// With a hook installed, the program returns here instead of exiting, so callers must return right
// after calling it.
void endProgram(int code) {
    if (endHook()) {
        endHook()(code);
        return;
    }
    std::exit(code);
}

}  // namespace common
