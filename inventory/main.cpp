// El_tarvel, the inventory program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("El_tarvel"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowTitle(QStringLiteral("EL TARVEL"));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
