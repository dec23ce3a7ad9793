// Sorvane, the library program. A second instance ends at once.
#include "platform/os/os.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    if (!os::acquireInstanceLock(QStringLiteral("Sorvane")))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowTitle(QStringLiteral("EL SORVANE"));
    window.resize(1000, 700);
    window.show();
    const int rc = app.exec();
    os::releaseInstanceLock(QStringLiteral("Sorvane"));
    return rc;
}
