// Driving a window offscreen as a user would: its controls found by their names, and keys sent
// as the keyboard sends them.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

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

// Each character pressed with its key (a letter as Qt::Key_A to Qt::Key_Z, any other by its code).
inline void type(QWidget* w, const QString& text)
{
    for (QChar c : text)
        press(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode(), QString(c));
}

}  // namespace testsupport
