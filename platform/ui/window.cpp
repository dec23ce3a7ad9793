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

void Window::addStopCommand(QWidget* picture, std::function<void()> command)
{
    stops_.push_back({picture, std::move(command)});
}

namespace {

bool clickable(const QWidget* picture, const QWidget* window)
{
    return picture && picture->isEnabled() && picture->isVisibleTo(window);
}

// Whether `a` is stacked over `b`: where their parents part, the later child of the common
// parent is over the earlier one (raise() makes a child the last).
bool stackedOver(const QWidget* a, const QWidget* b)
{
    const auto chain = [](const QWidget* w) {
        QList<const QWidget*> c;
        for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
            c.prepend(w);
        return c;
    };
    const QList<const QWidget*> ca = chain(a), cb = chain(b);
    qsizetype i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i])
        ++i;
    if (i == 0 || i == ca.size() || i == cb.size())
        return i == cb.size() && i < ca.size();
    const QObjectList& siblings = ca[i - 1]->children();
    return siblings.indexOf(ca[i]) > siblings.indexOf(cb[i]);
}

}  // namespace

const Window::Stop* Window::frontStop() const
{
    const Stop* front = nullptr;
    for (const Stop& s : stops_)
        if (clickable(s.picture, this) && (!front || stackedOver(s.picture, front->picture)))
            front = &s;
    return front;
}

void Window::quit()
{
    if (!answerRequired_ && quitCommand_ && clickable(quitPicture_, this))
        quitCommand_();
}

void Window::stepBack()
{
    if (answerRequired_)
        return;
    if (const Stop* s = frontStop()) {
        const std::function<void()> stop = s->command;
        stop();
        return;
    }
    quit();
}

void Window::leave()
{
    if (answerRequired_)
        return;
    const QPointer<Window> self(this);
    // Each stop closes its panel; one that stays open (its stop refused, or asked and was
    // answered no) keeps the window open. The count only guards against a stop that opens
    // another panel.
    for (size_t n = 0; n <= stops_.size(); ++n) {
        const Stop* s = frontStop();
        if (!s)
            break;
        const QPointer<QWidget> picture = s->picture;
        const std::function<void()> stop = s->command;
        stop();
        if (!self || !isVisible())
            return;
        if (const Stop* still = frontStop(); still && still->picture == picture)
            return;
    }
    quit();
}

void Window::closeEvent(QCloseEvent* e)
{
    if (!closeBox_ && !unloading_) {
        e->ignore();
        // Once this close is over: the quit command closes the window in its own way.
        QTimer::singleShot(0, this, [this] { leave(); });
        return;
    }
    QDialog::closeEvent(e);
}

void Window::keyPressEvent(QKeyEvent* e)
{
    // Escape would reject the dialog behind the program's back: it steps back one level.
    if (e->key() == Qt::Key_Escape && !closeBox_) {
        e->accept();
        stepBack();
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
