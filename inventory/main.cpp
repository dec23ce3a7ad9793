// El_tarvel, the inventory program: the start-up, then the main window until the shut-down.
//
// --screenshot PREFIX: a run without a person (platform/ui/unattended.h): a picture of every
// window, message boxes answered with their default button, modal windows closed (the first
// fiscal year accepted as proposed), the main window in both languages, then the confirmed
// shut-down with its copies.
#include "common/base/hooks.h"
#include "inventory/shell/main_window.h"
#include "inventory/shell/maintenance.h"
#include "inventory/shell/password_windows.h"
#include "inventory/shell/startup_dialogs.h"
#include "inventory/shell/wiring.h"
#include "platform/ui/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/unattended.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("El_tarvel"));
    ui::setProgramTitle(QStringLiteral("El_tarvel"));
    const std::unique_ptr<ui::UnattendedRun> unattended = ui::UnattendedRun::fromCommandLine(app.arguments());

    // The program ends at once wherever it ends (start-up refusals, repair, shut-down): every
    // file has been closed by then, and no window may run further events.
    common::setEndProgramHook([](int code) {
        std::fflush(nullptr);
        std::_Exit(code);
    });
    common::setPasswordPromptHook([] { return shell::showPasswordPrompt(1) == shell::PromptOutcome::Accepted; });
    shell::setLevelPrompt(shell::showPasswordPrompt);

    shell::installProgramWindows();
    shell::Form1 window;
    if (unattended)
        unattended->setMainWindow(&window, [&window] { window.switchLanguage(); });
    shell::maint::setAfterImportHook([&window] { window.bascule_1(); });
    shell::StartupHooks hooks;
    hooks.initialYear = [] {
        shell::A_Perm dialog;
        return dialog.showModal() == 1;
    };
    if (!window.load(hooks))
        common::endProgram(0);
    ui::showOnAvailableArea(&window);
    return app.exec();
}
