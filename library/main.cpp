// Sorvane, the library program. A second instance ends at once, before anything else; a lock
// that cannot be taken is told.
//
// --screenshot PREFIX: a run without a person (platform/ui/unattended.h): a picture of every
// window, message boxes answered with their default button, modal windows closed, the main
// window in both languages, then the confirmed shut-down with its exit copy.
#include "common/base/hooks.h"
#include "library/lists/class_init.h"
#include "library/shell/main_window.h"
#include "library/shell/startup.h"
#include "library/shell/wiring.h"
#include "platform/os/os.h"
#include "platform/ui/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/unattended.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    ui::setProgramTitle(QStringLiteral("EL SORVANE"));
    // The command line (the hand-over token) is kept by Qt and not interpreted, but for the
    // run without a person.
    const std::unique_ptr<ui::UnattendedRun> unattended = ui::UnattendedRun::fromCommandLine(app.arguments());
    if (!lib::takeInstanceLock())
        return 1;

    lib::installProgramWindows();
    lib::Form1 window;
    if (unattended)
        unattended->setMainWindow(&window, [&window] { window.basculeLangue(); });
    lib::Demarrage demarrage({[&window] { window.bascule_1(); },
                              [] {
                                  lib::F_Init init;
                                  init.showModal();
                              }});
    if (demarrage.run() == lib::StartupResult::Ended)
        return 1;
    ui::showOnAvailableArea(&window);
    const int rc = app.exec();
    os::releaseInstanceLock(QStringLiteral("Sorvane"));
    return rc;
}
