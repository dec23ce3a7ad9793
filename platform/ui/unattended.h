// A run without a person, asked for by "--screenshot PREFIX" on either program's command line:
// for looking at the windows and for checks that nobody watches. While the run exists:
//  - every message box is answered with its default button (defaultAnswer) without showing;
//    a picture of it as it would show is saved and its title, text and answer are written to
//    the standard error;
//  - every window that shows, modal ones included, is saved as a picture;
//  - a modal window is closed after its picture: through its default command when it has one
//    (Window::setDefaultCommand), else by unload(0) (a plain dialog is rejected);
//  - the main window, once shown, is saved (and saved again in the other language when the
//    program gives its switch), then closed as the window system closes it, so that the
//    program ends through its own confirmed shut-down. A close that leaves it open ends the
//    event loop with code 1: the run never waits for a person.
// Pictures are PREFIX-<nn>-<window>.png, numbered from 01 in the order the windows showed
// (<window> is the window's name, "message" for a message box); a PREFIX that names a folder
// (ending in "/") gets <nn>-<window>.png inside it. Missing folders are made.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace ui {

class MessageInterceptor;

class UnattendedRun : public QObject {
    Q_OBJECT
public:
    // The run the command line asks for, or null without "--screenshot". A "--screenshot"
    // without its PREFIX is told on the standard error and ends the process (code 2).
    static std::unique_ptr<UnattendedRun> fromCommandLine(const QStringList& arguments);

    explicit UnattendedRun(const QString& prefix);
    ~UnattendedRun() override;

    // The main window; switchLanguage, when given, switches the window's language (it is
    // called twice, so that the window ends in the language it had).
    void setMainWindow(QWidget* window, std::function<void()> switchLanguage = {});

    // The pictures saved so far, in order.
    const QStringList& pictures() const { return pictures_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown(QPointer<QWidget> window);
    void closeModal(QWidget* window);
    void finishMain();
    QString save(QWidget* window, const QString& name);

    QString base_;
    std::unique_ptr<MessageInterceptor> answers_;
    QPointer<QWidget> main_;
    std::function<void()> switchLanguage_;
    QSet<QWidget*> pending_;
    QStringList pictures_;
};

}  // namespace ui
