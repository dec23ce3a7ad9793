// Typed key sequences that every date box of both programs must answer alike, and a check that
// runs them over every date box a window holds. The box under test is driven as a user drives
// it: it takes the focus (its text is then selected), keys are typed one by one ('\b' is
// Backspace, '<' the Left arrow), and it is left; a refused date is said, and stays.
#pragma once

#include "platform/ui/entry.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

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

}  // namespace testsupport
