#include "platform/ui/progress.h"

#include "platform/ui/geometry.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

namespace {

constexpr qint64 kRepaint = 40;  // milliseconds between two paints of the bar
constexpr int kSteps = 1000;     // the bar's range: a thousandth of the work

std::function<qint64()>& clockOverride()
{
    static std::function<qint64()> now;
    return now;
}

qint64 now()
{
    if (clockOverride()) return clockOverride()();
    static QElapsedTimer steady;
    if (!steady.isValid()) steady.start();
    return steady.elapsed();
}

}  // namespace

Progress::Progress(const QString& text) : text_(text), started_(now()) {}

Progress::~Progress()
{
    if (!window_) return;
    delete window_.data();
    // What it covered is drawn again at once: the work that follows may keep the event loop away
    // a while, and its last picture, a full bar, would stay on the screen meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool Progress::shown() const { return window_ && window_->isVisible(); }

std::function<void(qint64, qint64)> Progress::callback()
{
    return [this](qint64 done, qint64 total) { report(done, total); };
}

void Progress::report(qint64 done, qint64 total)
{
    const qint64 t = now();
    if (!window_) {
        // Short work, the end of the work and a run without windows show nothing.
        if (t - started_ < kDelay || done >= total || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // Over the window the work was asked from, a modal one included: the window system keeps
        // it on top of that one.
        QWidget* over = QApplication::activeModalWidget();
        if (!over) over = QApplication::activeWindow();
        auto* w = new QWidget(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        w->setWindowModality(Qt::ApplicationModal);
        w->setObjectName(QStringLiteral("Progression"));
        w->setWindowTitle(programTitle());
        auto* layout = new QVBoxLayout(w);
        auto* label = new QLabel(text_, w);
        label->setObjectName(QStringLiteral("Label1"));
        bar_ = new QProgressBar(w);
        bar_->setObjectName(QStringLiteral("ProgressBar1"));
        bar_->setRange(0, kSteps);
        layout->addWidget(label);
        layout->addWidget(bar_);
        w->setMinimumWidth(420);
        w->adjustSize();
        centerOnScreen(w);
        window_ = w;
        w->show();
        w->raise();
    } else if (t - painted_ < kRepaint && done < total) {
        return;
    }
    bar_->setValue(total > 0 ? int(qBound<qint64>(0, done, total) * kSteps / total) : kSteps);
    painted_ = t;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace testing {
void setProgressClock(std::function<qint64()> clock) { clockOverride() = std::move(clock); }
}  // namespace testing

}  // namespace ui
