// Every way out of every face of a window, as the user takes it, whatever he left typed in it:
// Escape steps back one level (the panel in front closes as its stop picture closes it; with no
// panel open, the window leaves as its quit does), and the title bar's close leaves the window as
// its quit does, stopping the panels first. Nothing typed is kept.
//
// A face is what the user has in front: the window as it opens, or a panel opened over it. The
// focus stands in each box of the face that takes a day (empty, half-typed, refused, selected,
// as date_boxes.h puts it) and in its box of another kind, empty, half-typed or selected.
#pragma once

#include "support/date_boxes.h"
#include "support/widgets.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

struct Face {
    const char* name;
    // Opens the face over the window as it opens; nothing: the window's own face.
    std::function<void(QWidget* window)> open{};
    const char* panel = nullptr;  // the panel in front, null for the window's own face
    const char* stop = nullptr;   // the panel's stop picture
    const char* typed = nullptr;  // a box of another kind (its name) the focus stands in
};

struct WindowFaces {
    const char* name;
    OpenWindow window;
    QList<Face> faces;
};

// A click on the named control of the window, as the user makes it.
inline void clickOn(QWidget* window, const char* name)
{
    auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    ASSERT_TRUE(control->isVisibleTo(window) && control->isEnabled()) << name << " cannot be clicked";
    clickAsUser(control);
}

// Where the focus stands when the user leaves: in a date box or another box, in one of its
// states, or nowhere in particular.
struct Standing {
    // The box: a date box by its place in the window, another by its name (empty: the window).
    QString place;
    bool date = false;
    BoxState state = BoxState::Empty;
    QString name() const
    {
        if (place.isEmpty())
            return QStringLiteral("the window");
        for (const EscapeCase& e : escapeCases())
            if (e.state == state)
                return place + QStringLiteral(", ") + QString::fromLatin1(e.name);
        return place;
    }
};

// What a way out left: the window and the face's panel on screen, what was said.
struct Left {
    bool window = false;
    bool panel = false;
    QStringList said;
};

// What was said, one message after the other.
inline std::string said(const Left& left) { return left.said.join(u'|').toStdString(); }

enum class Way { Escape, EscapeUntilLeft, TitleBarClose, Stop };

// The most levels a window stacks: a panel over a panel over the window.
constexpr int kMostLevels = 4;

inline std::unique_ptr<QWidget> showFace(const OpenWindow& w, const Face& f) { return showThen(w, f.open); }

inline bool stand(QWidget* window, const Standing& s)
{
    if (s.place.isEmpty()) {
        window->setFocus();
        return true;
    }
    if (s.date)
        return putInState(window, s.place, s.state);
    // The box of that name on screen (a name may also stand in a hidden part of the window).
    for (auto* box : window->findChildren<QLineEdit*>(s.place)) {
        if (!box->isVisibleTo(window) || !box->isEnabled() || box->isReadOnly())
            continue;
        box->setFocus(Qt::MouseFocusReason);
        focusDateBox(box);
        switch (s.state) {
        case BoxState::Empty: box->clear(); break;
        case BoxState::Selected: box->selectAll(); break;
        default:
            box->end(false);
            type(box, QStringLiteral("12"));
            break;
        }
        QCoreApplication::processEvents();
        return box->hasFocus();
    }
    return false;
}

inline void escapeWhereTheFocusIs(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    pressEscape(focus && focus->window() == window && focus->isVisible() ? focus : window);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline Left leaveFace(const OpenWindow& w, const Face& f, const Standing& s, Way way)
{
    const std::unique_ptr<QWidget> window = showFace(w, f);
    if (!stand(window.get(), s)) {
        ADD_FAILURE() << s.name().toStdString() << " cannot be typed in";
        return {};
    }
    const ui::MessageInterceptor seen({ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes});
    switch (way) {
    case Way::Escape:
        escapeWhereTheFocusIs(window.get());
        break;
    case Way::EscapeUntilLeft:
        for (int i = 0; i < kMostLevels && window->isVisible(); ++i)
            escapeWhereTheFocusIs(window.get());
        break;
    case Way::TitleBarClose:
        window->windowHandle()->close();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        break;
    case Way::Stop:
        clickOn(window.get(), f.stop);
        break;
    }
    Left left;
    left.window = window->isVisible();
    if (f.panel)
        if (auto* panel = window->findChild<QWidget*>(QString::fromLatin1(f.panel)))
            left.panel = panel->isVisible();
    for (const ui::MessageRecord& m : seen.messages())
        left.said << m.text;
    return left;
}

// Every face of the window, every place the focus may stand in it, every way out. `written`
// tells what the program keeps (rows of its tables, files): no way out changes it. Every date box
// of the window stands in some face.
inline void checkSteppingBack(const WindowFaces& w, const std::function<QStringList()>& written)
{
    QStringList places, reached;
    for (const Face& f : w.faces) {
        QList<Standing> standings;
        {
            const std::unique_ptr<QWidget> window = showFace(w.window, f);
            if (f.panel) {
                auto* panel = window->findChild<QWidget*>(QString::fromLatin1(f.panel));
                EXPECT_TRUE(panel && panel->isVisible()) << w.name << ": " << f.name << " does not open";
            }
            for (ui::DateBox* box : window->findChildren<ui::DateBox*>()) {
                places << placeOf(box);
                if (reachable(box, window.get()))
                    for (const EscapeCase& e : escapeCases())
                        standings.push_back({placeOf(box), true, e.state});
            }
            window->hide();
        }
        if (f.typed)
            for (const BoxState state : {BoxState::Empty, BoxState::HalfTyped, BoxState::Selected})
                standings.push_back({QString::fromLatin1(f.typed), false, state});
        if (standings.isEmpty())
            standings.push_back({});
        for (const Standing& s : standings) {
            SCOPED_TRACE(std::string(w.name) + ", " + f.name + ", " + s.name().toStdString());
            const QStringList before = written();
            const Left escape = leaveFace(w.window, f, s, Way::Escape);
            const Left closed = leaveFace(w.window, f, s, Way::TitleBarClose);
            EXPECT_FALSE(closed.window) << "the title bar's close leaves the window";
            if (f.panel) {
                // One level: the panel closes as its stop closes it, the window stays.
                const Left stopped = leaveFace(w.window, f, s, Way::Stop);
                EXPECT_TRUE(escape.window);
                EXPECT_FALSE(escape.panel);
                EXPECT_EQ(escape.window, stopped.window);
                EXPECT_EQ(escape.panel, stopped.panel);
                EXPECT_EQ(said(escape), said(stopped));
                // Then, a level at each Escape, the window, as the title bar's close leaves it.
                const Left last = leaveFace(w.window, f, s, Way::EscapeUntilLeft);
                EXPECT_FALSE(last.window);
                EXPECT_EQ(said(last), said(closed));
            } else {
                EXPECT_FALSE(escape.window);
                EXPECT_EQ(said(escape), said(closed));
            }
            if (s.date && s.state == BoxState::Refused) {
                // A refused day was told once, when its box was left: no way out tells it again.
                EXPECT_EQ(said(escape), "");
                EXPECT_EQ(said(closed), "");
            }
            EXPECT_EQ(written().join(u'\n').toStdString(), before.join(u'\n').toStdString());
            if (s.date)
                reached << s.place;
        }
    }
    places.removeDuplicates();
    for (const QString& place : places)
        EXPECT_TRUE(reached.contains(place)) << w.name << ": " << place.toStdString() << " never open to typing";
}

}  // namespace testsupport
