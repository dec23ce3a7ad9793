// Typed key sequences that every date box of both programs must answer alike, and a check that
// runs them over every date box a window holds. The box under test is driven as a user drives
// it: it takes the focus (its text is then selected), keys are typed one by one ('\b' is
// Backspace), and it is left.
#pragma once

#include "platform/ui/entry.h"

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
        {"Backspace from seven characters deletes one", "12/05/2", false, "\b", "12/05/", 1, ""},
        {"Backspace on a whole date deletes its last digit", "12/05/2024", false, "\b", "12/05/202", 1, ""},
        {"typing over the proposed date", "01/10/2025", true, "31122025", "31/12/2025", 0, "31/12/2025"},
        {"a day the month lacks is refused on leaving", "", false, "31042024", "31/04/2024", 1, ""},
        {"a blank box may be left", "", true, "", "", 0, ""},
    };
    return cases;
}

inline void typeDateKeys(QLineEdit* box, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        const QChar c = QLatin1Char(*k);
        const int code = c == u'\b' ? int(Qt::Key_Backspace) : c == u'/' ? int(Qt::Key_Slash) : c.unicode();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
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
            typeDateKeys(box, c.keys);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
            EXPECT_EQ(box->leave(), c.leave);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.left));
        }
    }
}

}  // namespace testsupport
