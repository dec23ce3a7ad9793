// Today's date for a test of code that reads the clock itself (a window's date box, the day of a
// print, the school year by default). The day is read when the helper is made, before that code
// runs, and again at each check, after it: what the code took for today is one of the two, so a
// test that runs across midnight or New Year holds all the same.
#pragma once

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

class Today {
public:
    Today() : first_(QDate::currentDate()) {}

    // Whether `holds` is true of the day the helper was made or of the day now.
    ::testing::AssertionResult onEitherDay(const std::function<bool(const QDate&)>& holds) const
    {
        const QDate last = QDate::currentDate();
        if (holds(first_) || holds(last))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "on neither " << first_.toString(Qt::ISODate).toStdString()
                                             << " nor " << last.toString(Qt::ISODate).toStdString();
    }

    // Whether `text` is today written in `format`.
    ::testing::AssertionResult writtenAs(const QString& text, const QString& format) const
    {
        return onEitherDay([&](const QDate& d) { return text == d.toString(format); })
               << ": \"" << text.toStdString() << "\" in " << format.toStdString();
    }

private:
    QDate first_;
};

}  // namespace testsupport
