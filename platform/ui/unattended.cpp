/*
 * Drives a run with no person at the keyboard. Message boxes go through an interceptor whose
 * observer writes each one to the standard error and saves its picture. An event filter on the
 * whole application notes each top-level window as it shows. A queued call then saves the window's
 * picture and either closes it, when it is modal, or, when it is the main window, takes the
 * language pictures and closes it. Every picture is numbered from the count of files saved so far.
 */
#include "platform/ui/unattended.h"

#include "platform/ui/message.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

const QString kOption = QStringLiteral("--screenshot");

// Drops the '&' mnemonic marks so the log shows the caption as it reads.
QString answerText(Answer a) { return buttonCaption(a, false).remove(QLatin1Char('&')); }

}  // namespace

std::unique_ptr<UnattendedRun> UnattendedRun::fromCommandLine(const QStringList& arguments)
{
    const int at = arguments.indexOf(kOption);
    if (at < 0)
        return nullptr;
    // A missing or empty prefix ends the process with code 2, naming the program from the first
    // argument.
    if (at + 1 >= arguments.size() || arguments.at(at + 1).isEmpty()) {
        std::fprintf(stderr, "%s: --screenshot PREFIX: the prefix of the pictures is missing\n",
                     qPrintable(QFileInfo(arguments.value(0)).fileName()));
        std::exit(2);
    }
    return std::make_unique<UnattendedRun>(arguments.at(at + 1));
}

// "shots/" stays as it is and the pictures go inside that folder; "shots" becomes "shots-", giving
// pictures such as "shots-01-Main.png".
UnattendedRun::UnattendedRun(const QString& prefix)
    : base_(prefix.endsWith(QLatin1Char('/')) ? prefix : prefix + QLatin1Char('-')),
      answers_(std::make_unique<MessageInterceptor>())
{
    answers_->setObserver([this](const MessageRecord& m) {
        std::fprintf(stderr, "message [%s] %s: %s\n", qPrintable(m.title), qPrintable(answerText(m.answer)),
                     qPrintable(m.text));
        // The number is the count of saved pictures plus one, padded to two digits: the third
        // picture is "03". A failed save is not counted, so the next picture reuses its number.
        const QString file = base_ + QStringLiteral("%1-message.png").arg(pictures_.size() + 1, 2, 10, QLatin1Char('0'));
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (messagePicture(m).save(file)) {
            pictures_ << file;
            std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(file));
        }
    });
    // An application must already exist: qApp is used without a check.
    qApp->installEventFilter(this);
}

UnattendedRun::~UnattendedRun()
{
    // Checked because the application may be destroyed before the run.
    if (qApp)
        qApp->removeEventFilter(this);
}

void UnattendedRun::setMainWindow(QWidget* window, std::function<void()> switchLanguage)
{
    main_ = window;
    switchLanguage_ = std::move(switchLanguage);
}

bool UnattendedRun::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        // Menus, tool tips and pop-up lists are parts of a window, not windows of their own.
        if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
            !w->testAttribute(Qt::WA_DontShowOnScreen) && !pending_.contains(w)) {
            pending_.insert(w);
            // After the show has been handled: the window is laid out, and a modal one is in
            // its own event loop, which this call then leaves.
            QMetaObject::invokeMethod(this, [this, p = QPointer<QWidget>(w), w] {
                pending_.remove(w);
                shown(p);
            }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

QString UnattendedRun::save(QWidget* window, const QString& name)
{
    // Layouts still pending would leave the picture half laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The number and the name fill %1 and %2 in turn, e.g. "03-Main.png" after the prefix.
    const QString file = base_ + QStringLiteral("%1-%2.png").arg(pictures_.size() + 1, 2, 10, QLatin1Char('0')).arg(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!window->grab().save(file)) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(file));
        return QString();
    }
    pictures_ << file;
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
    return file;
}

void UnattendedRun::shown(QPointer<QWidget> window)
{
    // A window already closed or deleted when the queued call runs leaves no picture.
    if (!window || !window->isVisible())
        return;
    // A window with no objectName is named by its class.
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    save(window, name);
    if (window == main_)
        finishMain();
    else if (window->isModal())
        closeModal(window);
}

void UnattendedRun::closeModal(QWidget* window)
{
    QPointer<QWidget> guard(window);
    // Tested before QDialog, which Window derives from; otherwise a Window would be rejected
    // without its default command.
    if (auto* w = qobject_cast<Window*>(window)) {
        if (w->defaultCommand())
            w->defaultCommand()();
        // The command may have closed the window, or refused and left it open.
        if (guard && guard->isVisible())
            w->unload(0);
    } else if (auto* d = qobject_cast<QDialog*>(window)) {
        d->reject();
    } else {
        window->close();
    }
}

void UnattendedRun::finishMain()
{
    // Switched, saved and switched back, so the second picture follows in the other language and
    // the window ends in the language it had.
    if (switchLanguage_) {
        switchLanguage_();
        save(main_, main_->objectName());
        switchLanguage_();
    }
    // As the window system asks it: the program's own confirmation (answered Yes) and shut-down.
    main_->close();
    // main_ becomes null if closing deleted the window; a window still visible ends the event loop
    // with code 1.
    if (main_ && main_->isVisible()) {
        std::fprintf(stderr, "screenshot: the main window stayed open after its close\n");
        QCoreApplication::exit(1);
    }
}

}  // namespace ui
