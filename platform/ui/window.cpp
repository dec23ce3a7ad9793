#include "platform/ui/window.h"

#include "platform/ui/geometry.h"

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>

namespace ui {

Window::Window(QWidget* parent, bool closeBox) : QDialog(parent), closeBox_(closeBox)
{
    applyFlags();
}

void Window::applyFlags()
{
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::MSWindowsFixedSizeDialogHint;
    if (closeBox_)
        f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    const bool visible = isVisible();
    setWindowFlags(f);
    if (visible)
        show();
}

void Window::setCloseBox(bool on)
{
    closeBox_ = on;
    applyFlags();
}

void Window::setBlankTitle(int blanks) { setWindowTitle(QString(qMax(blanks, 1), QLatin1Char(' '))); }

void Window::setSizeTwips(int width, int height) { setFixedSizeTwips(this, width, height); }

int Window::showModal()
{
    centerOnScreen(this);
    return exec();
}

void Window::unload(int result)
{
    unloading_ = true;
    done(result);
    close();
    unloading_ = false;
}

void Window::closeEvent(QCloseEvent* e)
{
    if (!closeBox_ && !unloading_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void Window::keyPressEvent(QKeyEvent* e)
{
    // Escape would reject the dialog behind the program's back.
    if (e->key() == Qt::Key_Escape && !closeBox_) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace {
QHash<QString, QPointer<QWidget>>& registry()
{
    static QHash<QString, QPointer<QWidget>> r;
    return r;
}
}  // namespace

QWidget* openWindow(const QString& key)
{
    const auto it = registry().constFind(key);
    return it == registry().constEnd() ? nullptr : it->data();
}

QWidget* showOnce(const QString& key, const std::function<QWidget*()>& make)
{
    if (QWidget* w = openWindow(key)) {
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    QWidget* w = make();
    if (!w)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    registry().insert(key, w);
    centerOnScreen(w);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

}  // namespace ui
