// Driving a window offscreen as a user would: its controls found by their names, and keys sent
// as the keyboard sends them.
#pragma once

#include "common/state/globals.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// The control of that name in the window; a name the window lacks fails the test here.
template <typename T>
T* child(const QWidget* window, const QString& name)
{
    T* c = window->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// A key pressed and released, with the text it types.
inline void press(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// Escape as the keyboard sends it: the key with its character (code 27).
inline void pressEscape(QWidget* w) { press(w, Qt::Key_Escape, QString(QChar(27))); }

// Each character pressed with its key (a letter as Qt::Key_A to Qt::Key_Z, any other by its code).
inline void type(QWidget* w, const QString& text)
{
    for (QChar c : text)
        press(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode(), QString(c));
}

// A window of the program as its opener shows it.
struct OpenedWindow {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    // The Escapes that leave it: one more for each panel it opens with.
    int escapes = 1;
};

// The window make() gives, loaded as its opener loads it.
template <class Make>
std::function<std::unique_ptr<QWidget>()> loaded(Make make)
{
    return [make]() -> std::unique_ptr<QWidget> {
        auto w = make();
        w->load();
        return w;
    };
}

// The window make() gives in the mode its opener hands over in Mode_Dialogue.
template <class Make>
std::function<std::unique_ptr<QWidget>()> inMode(std::int16_t mode, Make make)
{
    return [mode, make]() -> std::unique_ptr<QWidget> {
        globals::Mode_Dialogue = mode;
        return make();
    };
}

// Escape, pressed where the focus is, and the title bar's close, each on the window as it opens:
// either runs the window's quit command, which closes it (Yes answers what it asks first); Escape
// first closes each panel the window opens with. A window that must be answered (`leaves` false)
// stays open and asks nothing.
inline void checkLeftByKeys(const OpenedWindow& w, bool leaves = true)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(std::string(w.name) + (escape ? ", Escape" : ", the title bar's close"));
        const std::unique_ptr<QWidget> window = w.open();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
        const ui::MessageInterceptor seen({ui::Answer::Yes, ui::Answer::Yes});
        if (escape) {
            for (int i = 0; i < w.escapes; ++i) {
                QWidget* focus = window->focusWidget();
                pressEscape(focus && focus->isVisible() ? focus : window.get());
                QCoreApplication::processEvents();
            }
        } else {
            window->windowHandle()->close();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->isVisible(), !leaves);
        if (!leaves) {
            EXPECT_EQ(seen.count(), 0) << seen.last().text.toStdString();
        }
    }
}

}  // namespace testsupport
