// The windows that common procedures show but that belong to a program, and the end of the
// program, as hooks: El_tarvel installs its password prompt and repair window; tests install
// stand-ins that record the call instead of showing or exiting. Messages go through the
// window kit's ui::message(), which tests intercept.
#pragma once

#include <QString>
#include <functional>

namespace common {

// Password prompt of Lit_Parametres (Form_v2): returns true when the user got in.
using PasswordPromptHook = std::function<bool()>;
void setPasswordPromptHook(PasswordPromptHook hook);
bool hasPasswordPromptHook();
bool runPasswordPrompt();  // false when no prompt is installed: nobody gets in unasked

// Repair window of Repare_Et_Quitte (Mecano2), shown modally. It returns true when a database
// the repair could not read took its last good backup in its place and the databases are open
// again: the program then goes on.
using RepairHook = std::function<bool()>;
void setRepairHook(RepairHook hook);
bool hasRepairHook();
bool runRepairWindow();  // false when none is installed

// Ends the program at once. Default: the process exits with `code`. A test installs a hook
// that records the end; the caller then returns without doing anything further.
using EndProgramHook = std::function<void(int code)>;
void setEndProgramHook(EndProgramHook hook);
void endProgram(int code = 0);

}  // namespace common
