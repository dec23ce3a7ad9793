// The progress of long work (a check, a copy, a repair), beside the hourglass of message.h.
//
// Promises:
//  - A Progress guard shows nothing for work that ends within about a second: its window (the
//    work and its file in words, a bar) shows at the first report made once that second has
//    passed, and goes with the guard (the windows it covered are drawn again at once).
//  - The work reports through callback(), a function of (done, total) that knows nothing of
//    widgets. Once the window shows, a report moves the bar and lets the windows repaint, at
//    most every few hundredths of a second; input from the keyboard and the mouse waits until
//    the work ends, so nothing else starts meanwhile.
//  - Without a QApplication (a tool, a test of the work alone) nothing ever shows.
#pragma once

#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>

class QLabel;
class QProgressBar;
class QWidget;

namespace ui {

class Progress {
public:
    // `text` names the work and its file: "Vérification de Perm2026.MDB".
    explicit Progress(const QString& text);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void report(qint64 done, qint64 total);
    // report() as a plain function, for the work to call.
    std::function<void(qint64 done, qint64 total)> callback();
    bool shown() const;

    // How long work may last before its progress shows, in milliseconds.
    static constexpr qint64 kDelay = 1000;

private:
    QString text_;
    qint64 started_ = 0;
    qint64 painted_ = 0;
    QPointer<QWidget> window_;
    QProgressBar* bar_ = nullptr;
};

namespace testing {
// The clock the guards read, in milliseconds; an empty function gives back the steady clock.
void setProgressClock(std::function<qint64()> now);
}  // namespace testing

}  // namespace ui
