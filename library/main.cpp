// Sorvane, the library program. A second instance ends at once, before anything else.
//
// ECOLE_GRAB=<file.png> (demo and tests only): after the start-up, each modal window that
// shows is grabbed to <file>-<window>.png and closed, then the main window is grabbed to
// <file.png> and the program ends without its shut-down.
#include "common/hooks.h"
#include "library/lists/class_init.h"
#include "library/shell/main_window.h"
#include "library/shell/startup.h"
#include "library/shell/wiring.h"
#include "platform/os/os.h"
#include "platform/ui/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

namespace {

void grabWindows(const QString& target, lib::Form1* main)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(700);
    QObject::connect(timer, &QTimer::timeout, qApp, [target, main, timer] {
        const QFileInfo info(target);
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->grab().save(info.path() + QLatin1Char('/') + info.completeBaseName() +
                               QLatin1Char('-') + modal->objectName() + QStringLiteral(".png"));
            if (auto* w = qobject_cast<ui::Window*>(modal))
                w->unload(0);
            return;
        }
        if (!main->isVisible())
            return;
        timer->stop();
        main->grab().save(target);
        main->setSansConfirmation(true);
        QApplication::exit(0);
    });
    timer->start();
}

}  // namespace

int main(int argc, char** argv)
{
    if (!os::acquireInstanceLock(QStringLiteral("Sorvane")))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    ui::setProgramTitle(QStringLiteral("EL SORVANE"));
    // The command line (the hand-over token) is kept by Qt and not interpreted.

    lib::installProgramWindows();
    lib::Form1 window;
    const QString grab = qEnvironmentVariable("ECOLE_GRAB");
    if (!grab.isEmpty())
        grabWindows(grab, &window);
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
