// Message boxes, through one function that tests can intercept, and the hourglass guard.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QPixmap;

namespace ui {

enum class Icon { None, Critical, Question, Exclamation, Information };
// The first button named is the default one unless the name says otherwise.
enum class Buttons { Ok, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Title used by a message without a title of its own; the program sets it at start-up
// (the application's name until then).
void setProgramTitle(const QString& title);
QString programTitle();

// Shows a message box and returns the button chosen. Closing the box without a button gives
// Cancel, or No when there is no Cancel button, or Ok for a box with OK only.
Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               const QString& title = QString());
// How many messages have been said (shown or intercepted) so far: work put off until later
// tells by it whether the program spoke meanwhile.
quint64 messagesSaid();

// The language a message box takes from its text: Arabic (right to left, Arabic buttons) when
// more of its words are written in Arabic letters than in Latin ones, French (left to right,
// French buttons) otherwise; on a tie, the language of the first word with letters.
bool isArabicText(const QString& text);
// The caption of a message box's button in Arabic or in French.
QString buttonCaption(Answer button, bool arabic);

// The answer that message() gives when the box is dismissed without a choice or, while
// intercepted, when the script has run out: the default button.
Answer defaultAnswer(Buttons buttons);

struct MessageRecord {
    QString text;
    QString title;  // as shown (the program's title when none was given)
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer answer = Answer::Ok;
};

// While one exists, message() shows nothing: it records each message and answers from the
// script in order, then with the default button. Interceptors nest; the newest one answers.
class MessageInterceptor {
public:
    explicit MessageInterceptor(std::initializer_list<Answer> script = {});
    ~MessageInterceptor();
    MessageInterceptor(const MessageInterceptor&) = delete;
    MessageInterceptor& operator=(const MessageInterceptor&) = delete;

    void script(Answer next);
    // Called with each message once it is recorded and answered (an unattended run saves its
    // picture and writes its text out).
    void setObserver(std::function<void(const MessageRecord&)> observer);
    const QList<MessageRecord>& messages() const { return messages_; }
    int count() const { return int(messages_.size()); }
    // The last message (an empty record when there was none).
    MessageRecord last() const;
    void clear() { messages_.clear(); }

private:
    friend Answer message(const QString&, Buttons, Icon, const QString&);
    QList<Answer> script_;
    QList<MessageRecord> messages_;
    std::function<void(const MessageRecord&)> observer_;
};

// A picture of the box message() would show for this message (needs a QApplication).
QPixmap messagePicture(const MessageRecord& record);

// The hourglass pointer for a stretch of long work: set on construction, restored on
// destruction or release(). Guards nest.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
    // Restores the pointer early (before a message at the end of the work); idempotent.
    void release();

private:
    bool active_ = false;
};

}  // namespace ui
