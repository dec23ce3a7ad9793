// Typed key sequences that every date box of both programs must answer alike, and a check that
// runs them over every date box a window holds. The box under test is driven as a user drives
// it: it takes the focus (its text is then selected), keys are typed one by one ('\b' is
// Backspace, '<' the Left arrow), and it is left; a refused date is said, and stays.
#pragma once

#include "platform/ui/entry.h"
#include "platform/ui/message.h"
#include "support/widgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QString>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

struct DateKeys {
    const char* name;
    const char* before;   // the box's text before the keys
    bool focus;           // the box takes the focus first, as a click or a tab gives it
    const char* keys;     // typed one by one; '\b' is Backspace
    const char* after;    // the box's text after the keys
    int leave;            // what leaving the box answers (1: refused)
    const char* left;     // the box's text once left
};

inline const QList<DateKeys>& dateKeyCases()
{
    static const QList<DateKeys> cases = {
        {"digits take the slashes", "", false, "25122024", "25/12/2024", 0, "25/12/2024"},
        {"a tens of the day above 3 is dropped", "", false, "4", "", 0, ""},
        {"Backspace on the day and its slash types the day again", "12/", false, "\b", "", 0, ""},
        {"Backspace on day and month types the date again", "12/05/", false, "\b", "", 0, ""},
        {"typing over the proposed date", "01/10/2025", true, "31122025", "31/12/2025", 0, "31/12/2025"},
        {"a tens of the day above 3 over the proposed date is dropped", "01/10/2025", true, "4", "01/10/2025", 0,
         "01/10/2025"},
        {"a date typed with its slashes", "", false, "05/10/2026", "05/10/2026", 0, "05/10/2026"},
        {"typing with slashes over the proposed date", "01/10/2025", true, "05/10/2026", "05/10/2026", 0,
         "05/10/2026"},
        {"a slash typed twice after the day is taken once", "", false, "05//10", "05/10/", 1, "05/10/"},
        {"a slash typed at the box's own steps over it", "05/10/", false, "</2026", "05/10/2026", 0, "05/10/2026"},
        {"a slash is no digit of the day", "", false, "/", "", 0, ""},
        {"Backspace from seven characters deletes one", "12/05/2", false, "\b", "12/05/", 1, "12/05/"},
        {"Backspace on a whole date deletes its last digit", "12/05/2024", false, "\b", "12/05/202", 1, "12/05/202"},
        {"a day the month lacks is refused on leaving and stays", "", false, "31042024", "31/04/2024", 1, "31/04/2024"},
        {"a blank box may be left", "", true, "", "", 0, ""},
    };
    return cases;
}

inline void typeDateKeys(QLineEdit* box, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        const QChar c = QLatin1Char(*k);
        const bool left = c == u'<';
        const int code = c == u'\b' ? int(Qt::Key_Backspace)
                         : c == u'/' ? int(Qt::Key_Slash)
                         : left      ? int(Qt::Key_Left)
                                     : c.unicode();
        const QString text = left ? QString() : QString(c);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(box, &release);
    }
}

// The box takes the focus as a click gives it (a tab would have the line edit select by itself).
inline void focusDateBox(QLineEdit* box)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &in);
    QCoreApplication::processEvents();
}

// Runs every case over every date box of the window. Each box starts from the others holding a
// day, so that a period's boxes check what is typed in them.
inline void checkEveryDateBox(QWidget* window, const QString& name)
{
    const QList<ui::DateBox*> boxes = window->findChildren<ui::DateBox*>();
    ASSERT_FALSE(boxes.isEmpty()) << name.toStdString();
    for (ui::DateBox* box : boxes) {
        for (const DateKeys& c : dateKeyCases()) {
            SCOPED_TRACE(name.toStdString() + " " + box->objectName().toStdString() + ": " + c.name);
            for (ui::DateBox* other : boxes)
                other->setText(QStringLiteral("01/01/2024"));
            box->setText(QString::fromLatin1(c.before));
            if (c.focus)
                focusDateBox(box);
            const ui::MessageInterceptor seen;
            typeDateKeys(box, c.keys);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
            EXPECT_EQ(box->leave(), c.leave);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.left));
            // A refused date is said, never emptied without a word.
            EXPECT_EQ(seen.count(), c.leave);
            if (c.leave == 1) {
                EXPECT_EQ(seen.last().text, "Date incorrecte");
                EXPECT_EQ(seen.last().icon, ui::Icon::Critical);
            }
        }
    }
}

// A click as the user makes it: the press gives the focus as Qt gives it (to the control, or
// the first of its parents, that takes the focus by a click), the button is held while the
// program runs what it has put off, then released.
inline void clickAsUser(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (w->isWindow() || w->hasFocus())
            break;
    }
    const QPointF at = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QCoreApplication::processEvents();
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// One date box of a window, the ways the user leaves it and the commands that take its day.
struct RefusedDateCase {
    const char* box;  // the date box's name
    // Shows the part of the window that holds the box (a panel opened by its command), if any.
    std::function<void(QWidget* window)> open{};
    // Controls a click on which leaves the window, or the panel that holds the box.
    QStringList leave{};
    // What closes once left: the window when empty, else this panel.
    const char* closes = nullptr;
    // Controls that print or save the box's day.
    QStringList take{};
};

// The window of a case, shown, active and in front, its box's part open.
struct OpenWindow {
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<void(QWidget*)> load{};  // what the opener does before showing it
};

// The window as its opener shows it, shown, active and in front, with `open` then done on it.
inline std::unique_ptr<QWidget> showThen(const OpenWindow& w, const std::function<void(QWidget*)>& open)
{
    std::unique_ptr<QWidget> window = w.make();
    if (w.load)
        w.load(window.get());
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    if (open)
        open(window.get());
    QCoreApplication::processEvents();
    return window;
}

inline std::unique_ptr<QWidget> showForCase(const OpenWindow& w, const RefusedDateCase& c) { return showThen(w, c.open); }

// A day the calendar lacks, typed into the box, which then keeps it (refused on leaving).
inline ui::DateBox* typeRefusedDay(QWidget* window, const char* name)
{
    auto* box = window->findChild<ui::DateBox*>(QString::fromLatin1(name));
    // On screen, as the user finds it: a hidden box would let every case pass for nothing.
    if (!box || !box->isVisibleTo(window))
        return nullptr;
    box->setFocus(Qt::MouseFocusReason);
    box->clear();
    typeDateKeys(box, "32102026");
    EXPECT_EQ(box->text(), "32/10/2026");
    return box;
}

inline bool closed(QWidget* window, const RefusedDateCase& c)
{
    if (!c.closes)
        return !window->isVisible();
    auto* panel = window->findChild<QWidget*>(QString::fromLatin1(c.closes));
    return panel && !panel->isVisible();
}

// Each box in turn holds a refused day: every way out of its window or panel by its pictures
// closes it without a word (Escape and the title bar's close: stepping_back.h), and every command
// that takes the day refuses it with the date message.
inline void checkRefusedDates(const QString& name, const OpenWindow& w, const QList<RefusedDateCase>& cases)
{
    for (const RefusedDateCase& c : cases) {
        const std::string where = name.toStdString() + " " + c.box;
        for (const QString& leave : c.leave) {
            SCOPED_TRACE(where + ", left by " + leave.toStdString());
            const std::unique_ptr<QWidget> window = showForCase(w, c);
            ASSERT_NE(typeRefusedDay(window.get(), c.box), nullptr);
            const ui::MessageInterceptor seen;
            auto* control = window->findChild<QWidget*>(leave);
            ASSERT_NE(control, nullptr);
            clickAsUser(control);
            EXPECT_TRUE(closed(window.get(), c));
            EXPECT_EQ(seen.count(), 0) << seen.last().text.toStdString();
        }
        for (const QString& take : c.take) {
            SCOPED_TRACE(where + ", taken by " + take.toStdString());
            const std::unique_ptr<QWidget> window = showForCase(w, c);
            ui::DateBox* box = typeRefusedDay(window.get(), c.box);
            ASSERT_NE(box, nullptr);
            {
                // Left as a refused day is: said, and kept.
                const ui::MessageInterceptor seen;
                EXPECT_EQ(box->leave(), 1);
                EXPECT_EQ(box->text(), "32/10/2026");
            }
            const ui::MessageInterceptor seen;
            auto* control = window->findChild<QWidget*>(take);
            ASSERT_NE(control, nullptr);
            clickAsUser(control);
            ASSERT_GE(seen.count(), 1);
            // The date message, in the words of the command when it has its own ("Date Incorrecte").
            EXPECT_TRUE(seen.messages().first().text.startsWith("Date incorrecte", Qt::CaseInsensitive))
                << seen.messages().first().text.toStdString();
            EXPECT_EQ(seen.count(), 1);
            EXPECT_EQ(box->text(), "32/10/2026");
        }
    }
}

// The states a date box may hold the focus in when Escape is pressed.
enum class BoxState { Empty, HalfTyped, Refused, Selected };

struct EscapeCase {
    const char* name;
    BoxState state;
};

inline const QList<EscapeCase>& escapeCases()
{
    static const QList<EscapeCase> cases = {
        {"empty", BoxState::Empty},
        {"half-typed", BoxState::HalfTyped},
        {"refused", BoxState::Refused},
        {"fully selected", BoxState::Selected},
    };
    return cases;
}

// A date box named by its place in the window: its name after those of its parents.
inline QString placeOf(const QWidget* box)
{
    QString place = box->objectName();
    for (const QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        place = w->objectName() + u'/' + place;
    return place;
}

// A box the user can type in: on screen and open to typing.
inline bool reachable(const ui::DateBox* box, const QWidget* window)
{
    return box->isVisibleTo(window) && box->isEnabled() && !box->isReadOnly();
}

inline ui::DateBox* boxAt(QWidget* window, const QString& place)
{
    for (ui::DateBox* box : window->findChildren<ui::DateBox*>())
        if (placeOf(box) == place)
            return box;
    return nullptr;
}

// The box takes the focus, as a click gives it, and is put in the state; false when the user
// cannot type in it.
inline bool putInState(QWidget* window, const QString& place, BoxState state)
{
    ui::DateBox* box = boxAt(window, place);
    if (!box || !reachable(box, window))
        return false;
    if (state == BoxState::Selected)
        box->setText(QStringLiteral("01/10/2025"));
    box->setFocus(Qt::MouseFocusReason);
    focusDateBox(box);
    switch (state) {
    case BoxState::Empty:
        box->clear();
        break;
    case BoxState::HalfTyped:
        box->clear();
        typeDateKeys(box, "120");
        EXPECT_EQ(box->text(), "12/0");
        break;
    case BoxState::Refused: {
        // The others hold a day, so that a period's box checks what is typed in it.
        for (ui::DateBox* other : window->findChildren<ui::DateBox*>())
            if (other != box)
                other->setText(QStringLiteral("01/01/2024"));
        box->clear();
        typeDateKeys(box, "32102026");
        const ui::MessageInterceptor said;
        EXPECT_EQ(box->leave(), 1);
        EXPECT_EQ(said.count(), 1);
        EXPECT_EQ(box->text(), "32/10/2026");
        break;
    }
    case BoxState::Selected:
        EXPECT_EQ(box->selectedText(), "01/10/2025");
        break;
    }
    EXPECT_TRUE(box->hasFocus());
    QCoreApplication::processEvents();
    return true;
}

}  // namespace testsupport
