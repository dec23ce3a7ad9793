// El_tarvel, the inventory program: the start-up, then the main window until the shut-down.
//
// --screenshot PREFIX (for looking at the windows without a user): every message box is
// answered by its default button and written to the standard error, the first fiscal year is
// accepted as proposed, and the main window is saved as PREFIX-fr.png and PREFIX-ar.png (with
// PREFIX-A_Perm.png on a first start); the program then shuts down as confirmed.
#include "common/hooks.h"
#include "common/globals.h"
#include "inventory/shell/main_window.h"
#include "inventory/shell/maintenance.h"
#include "inventory/shell/password_windows.h"
#include "inventory/shell/startup_dialogs.h"
#include "inventory/shell/wiring.h"
#include "platform/ui/geometry.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

void grab(QWidget* w, const QString& file)
{
    QApplication::processEvents();
    w->grab().save(file);
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("El_tarvel"));
    ui::setProgramTitle(QStringLiteral("El_tarvel"));

    QString screenshot;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--screenshot"));
    if (at > 0 && at + 1 < args.size())
        screenshot = args.at(at + 1);
    std::unique_ptr<ui::MessageInterceptor> answers;
    if (!screenshot.isEmpty())
        answers = std::make_unique<ui::MessageInterceptor>();

    // The program ends at once wherever it ends (start-up refusals, repair, shut-down): every
    // file has been closed by then, and no window may run further events.
    common::setEndProgramHook([](int code) {
        std::fflush(nullptr);
        std::_Exit(code);
    });
    if (answers)
        common::setEndProgramHook([&answers](int code) {
            for (const ui::MessageRecord& m : answers->messages())
                std::fprintf(stderr, "message [%s]: %s\n", qPrintable(m.title), qPrintable(m.text));
            std::fflush(nullptr);
            std::_Exit(code);
        });
    common::setPasswordPromptHook([] { return shell::showPasswordPrompt(1) == shell::PromptOutcome::Accepted; });
    shell::setLevelPrompt(shell::showPasswordPrompt);

    shell::installProgramWindows();
    shell::Form1 window;
    shell::maint::setAfterImportHook([&window] { window.bascule_1(); });
    shell::StartupHooks hooks;
    hooks.initialYear = [&] {
        shell::A_Perm dialog;
        if (screenshot.isEmpty())
            return dialog.showModal() == 1;
        dialog.show();
        grab(&dialog, screenshot + QStringLiteral("-A_Perm.png"));
        return shell::savePermYear(dialog.box()->text());
    };
    if (!window.load(hooks))
        common::endProgram(0);
    ui::showOnAvailableArea(&window);

    if (!screenshot.isEmpty()) {
        QTimer::singleShot(800, &window, [&] {
            const bool arabic = globals::Langue_Courante == 1;
            grab(&window, screenshot + (arabic ? QStringLiteral("-ar.png") : QStringLiteral("-fr.png")));
            window.switchLanguage();
            grab(&window, screenshot + (arabic ? QStringLiteral("-fr.png") : QStringLiteral("-ar.png")));
            window.switchLanguage();
            if (QMenu* menu = window.menu(QStringLiteral("mnu_inventaire"))) {
                menu->popup(window.mapToGlobal(QPoint(60, 20)));
                grab(menu, screenshot + QStringLiteral("-menu.png"));
                menu->hide();
            }
            // The shut-down as a user confirming it would see it (the box answers Yes).
            window.requestQuit();
        });
    }
    return app.exec();
}
