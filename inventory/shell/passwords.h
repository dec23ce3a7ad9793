// The access-password prompt's logic (Form_v2) and the change of the passwords (New_MPS), and
// the level-2 gate of the import, repair, year closing and its cancellation.
#pragma once

#include <QString>
#include <functional>

namespace shell {

// Form_v2: four tries at the password of one level (records 1 and 2 of Bloc_Cfg).
class PasswordPromptLogic {
public:
    enum class Result { Accepted, Again, Refused };
    explicit PasswordPromptLogic(int level);
    int level() const { return level_; }
    // One entry: accepted; wrong and another try left (the box is emptied); or the fourth
    // wrong entry.
    Result submit(const QString& entry);
    int wrongEntries() const { return wrong_; }

private:
    int level_;
    int wrong_ = 0;
};

enum class PromptOutcome { Accepted, Refused, Cancelled };
// Shows the prompt for a level; at level 2 it has a cancel. Form_v2 by default (installed by
// the main window); tests install a scripted one.
using LevelPrompt = std::function<PromptOutcome(int level)>;
void setLevelPrompt(LevelPrompt prompt);
PromptOutcome askPassword(int level);

// The level-2 gate: true when nothing needs asking (no level-2 password, or the alternative
// settings in use) or the prompt accepted the password; a refusal or cancel says so.
bool level2Granted();

// New_MPS: the save of one level.
class PasswordChangeLogic {
public:
    enum class Result { Saved, Refused, RefusedAndClose, WriteFailed };
    // Checks current against the level's stored password and new against confirmation, shows
    // "Contrôle négatif" / "Confirmation non concordante", and writes through the settings file.
    Result save(int level, const QString& current, const QString& fresh, const QString& confirmation);
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace shell
