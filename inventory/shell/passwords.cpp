/*
 * Holds the logic behind the two password windows and the level-2 gate, all checking against
 * records 1 and 2 of globals::Bloc_Cfg through common::Verifie_Mot_Passe. askPassword reaches a
 * prompt only through the LevelPrompt stored by setLevelPrompt. This lets level2Granted run with a
 * scripted prompt. The two logic classes keep only a counter of wrong attempts; the windows own
 * them and act on their results.
 */
#include "inventory/shell/passwords.h"

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/password.h"
#include "common/base/settings.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

namespace shell {

// Any level other than 1 is treated as 2, so level_ only ever indexes record 1 or 2 of Bloc_Cfg.
PasswordPromptLogic::PasswordPromptLogic(int level) : level_(level == 1 ? 1 : 2) {}

PasswordPromptLogic::Result PasswordPromptLogic::submit(const QString& entry)
{
    if (common::Verifie_Mot_Passe(globals::Bloc_Cfg[level_], entry))
        return Result::Accepted;
    // wrong_ is never reset: the first to third wrong entries give Again, and the fourth and any
    // later one give Refused.
    ++wrong_;
    return wrong_ >= 4 ? Result::Refused : Result::Again;
}

namespace {
LevelPrompt& prompt()
{
    // Empty until setLevelPrompt runs; built on first use.
    static LevelPrompt p;
    return p;
}
}  // namespace

void setLevelPrompt(LevelPrompt p) { prompt() = std::move(p); }

PromptOutcome askPassword(int level)
{
    // Without a prompt nobody can answer: refuse rather than let the operation through.
    return prompt() ? prompt()(level) : PromptOutcome::Refused;
}

bool level2Granted()
{
    // In the alternative-settings mode the passwords are neither read nor asked.
    if (os::fileExists(common::alternativePath()) || globals::Chemin_Cfg.isEmpty())
        return true;
    // When no level-2 password is stored, there is nothing to ask.
    if (!common::passwordSet(globals::Bloc_Cfg[2]))
        return true;
    const int16_t kept = globals::Mode_Dialogue;
    globals::Mode_Dialogue = 2;
    const PromptOutcome outcome = askPassword(2);
    // Restored whatever the answer, so even the 8 that a refused Form_v2 leaves behind is replaced
    // here by the caller's value.
    globals::Mode_Dialogue = kept;
    if (outcome == PromptOutcome::Accepted)
        return true;
    // Only a refusal is reported; a cancel returns false without a message.
    if (outcome == PromptOutcome::Refused)
        ui::message(QStringLiteral("Mot d'accès incorrect : opération refusée"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
    return false;
}

PasswordChangeLogic::Result PasswordChangeLogic::save(int level, const QString& current, const QString& fresh,
                                                      const QString& confirmation)
{
    const int n = level == 1 ? 1 : 2;
    // Counts every rejection; once the count passes 2, the result becomes RefusedAndClose.
    auto failed = [this] {
        ++failures_;
        return failures_ > 2 ? Result::RefusedAndClose : Result::Refused;
    };
    if (!common::Verifie_Mot_Passe(globals::Bloc_Cfg[n], current)) {
        ui::message(QStringLiteral("Contrôle négatif"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return failed();
    }
    // A correct current password clears the count, so a confirmation mismatch after it counts as
    // the first failure again.
    failures_ = 0;
    // Compared after normalisePassword, but the text written is the confirmation as typed.
    if (common::normalisePassword(fresh) != common::normalisePassword(confirmation)) {
        ui::message(QStringLiteral("Confirmation non concordante"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return failed();
    }
    if (!common::Ecrit_Mot_Passe(globals::Chemin_Cfg, n, confirmation)) {
        ui::message(QStringLiteral("Ecriture impossible : ") + globals::Chemin_Cfg, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        // A write failure leaves the count unchanged and does not ask the window to close.
        return Result::WriteFailed;
    }
    ui::message(globals::Langue_Courante == 1 ? QStringLiteral("لقد تـم التسجيل بنجاح")
                                                      : QStringLiteral("Sauvegarde effectuée avec succès"), ui::Buttons::Ok, ui::Icon::Information);
    return Result::Saved;
}

}  // namespace shell
