// The window base: a fixed dialog, centred, with or without a close box, shown modally or
// as a modeless window that exists once.
//
// Leaving steps back one level at a time. Escape closes the panel in front, as its stop picture
// does; with no panel open, it leaves the window as its quit picture does. The title bar's close
// leaves the window as its quit does: the open panels are stopped first, front to back, so that
// nothing typed in them is kept, then the quit runs (asking what it asks). A panel that stays
// (its stop refused) keeps the window open.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace ui {

class Window : public QDialog {
    Q_OBJECT
public:
    // A window without a close box ends only through its own commands (unload()): Escape and
    // the window manager's close request (some window managers show a close button on every
    // window) run its quit command, or are ignored when it has none.
    explicit Window(QWidget* parent = nullptr, bool closeBox = false);

    void setCloseBox(bool on);
    bool hasCloseBox() const { return closeBox_; }
    // Title of blanks, as several windows set it when they load.
    void setBlankTitle(int blanks = 1);
    // Fixed size in twips.
    void setSizeTwips(int width, int height);

    // Centres the window and shows it modally; returns the result given to unload().
    int showModal();
    // Closes the window from one of its commands.
    void unload(int result = 0);

    // The command an unattended run takes in place of a person, as a message box's default
    // button (A_Perm: the year it proposes). A window without one is closed by unload(0).
    void setDefaultCommand(std::function<void()> command) { defaultCommand_ = std::move(command); }
    const std::function<void()>& defaultCommand() const { return defaultCommand_; }
    // The quit picture (or button) of the window and the command it runs: Escape and the title
    // bar's close run that command while the picture can be clicked (shown, not disabled). The
    // first picture command made with the quit picture ("quitter"), or whose look says it quits,
    // names itself (pictureCommand); a window that leaves by another control names it here.
    void setQuitCommand(QWidget* picture, std::function<void()> command);
    bool hasQuitCommand() const { return bool(quitCommand_); }
    // The stop picture of a panel and the command it runs (closing the panel, keeping nothing
    // typed there). A panel is open while its stop can be clicked: shown and not disabled. The
    // front one of several is the one stacked over the others.
    void addStopCommand(QWidget* picture, std::function<void()> command);
    // A question that must be answered (the year a first start waits for, a password, a
    // confirmation) leaves only through its answers: Escape and the title bar's close do nothing.
    void setAnswerRequired() { answerRequired_ = true; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void applyFlags();
    bool closeBox_ = false;
    bool unloading_ = false;
    bool answerRequired_ = false;
    std::function<void()> defaultCommand_;
    // Runs the quit command when its picture can be clicked.
    void quit();
    // Escape: the front panel's stop, else the quit.
    void stepBack();
    // The title bar's close: every open panel's stop, front to back, then the quit.
    void leave();
    struct Stop {
        QPointer<QWidget> picture;
        std::function<void()> command;
    };
    // The stop of the panel in front, or null when no panel is open.
    const Stop* frontStop() const;
    QPointer<QWidget> quitPicture_;
    std::function<void()> quitCommand_;
    std::vector<Stop> stops_;
};

// Modeless windows exist once: the first call makes the window (deleted when it closes),
// centres and shows it; a later call, while it is open, shows it and brings it to the front.
QWidget* showOnce(const QString& key, const std::function<QWidget*()>& make);
// The open window registered under key, or null.
QWidget* openWindow(const QString& key);

template <class W>
W* showOnce(const std::function<W*()>& make)
{
    return static_cast<W*>(showOnce(QString::fromLatin1(W::staticMetaObject.className()),
                                    [&] { return static_cast<QWidget*>(make()); }));
}

}  // namespace ui
