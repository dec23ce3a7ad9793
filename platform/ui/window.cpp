#include "platform/ui/window.h"

#include "platform/ui/geometry.h"

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QTimer>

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

void Window::setQuitCommand(QWidget* picture, std::function<void()> command)
{
    quitPicture_ = picture;
    quitCommand_ = std::move(command);
}

void Window::quit()
{
    if (!answerRequired_ && quitCommand_ && quitPicture_ && quitPicture_->isEnabled() && quitPicture_->isVisibleTo(this))
        quitCommand_();
}

void Window::closeEvent(QCloseEvent* e)
{
    if (!closeBox_ && !unloading_) {
        e->ignore();
        // Once this close is over: the quit command closes the window in its own way.
        QTimer::singleShot(0, this, [this] { quit(); });
        return;
    }
    QDialog::closeEvent(e);
}

void Window::keyPressEvent(QKeyEvent* e)
{
    // Escape would reject the dialog behind the program's back: it quits as the window does.
    if (e->key() == Qt::Key_Escape && !closeBox_) {
        e->accept();
        quit();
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
