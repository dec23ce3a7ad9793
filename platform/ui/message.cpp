#include "platform/ui/message.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>

namespace ui {

namespace {
QString& titleStore()
{
    static QString t;
    return t;
}
QList<MessageInterceptor*>& interceptors()
{
    static QList<MessageInterceptor*> list;
    return list;
}
}  // namespace

bool isArabicText(const QString& text)
{
    // By words, so that a file name or a code inside a sentence does not outweigh it.
    int arabic = 0, latin = 0, first = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        bool rtl = false, ltr = false;
        for (const QChar c : word) {
            if (!c.isLetter())
                continue;
            if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
                rtl = true;
            else if (c.direction() == QChar::DirL)
                ltr = true;
        }
        if (rtl)
            ++arabic;
        else if (ltr)
            ++latin;
        if (first == 0 && (rtl || ltr))
            first = rtl ? 1 : -1;
    }
    return arabic != latin ? arabic > latin : first == 1;
}

QString buttonCaption(Answer button, bool arabic)
{
    switch (button) {
    case Answer::Ok: return arabic ? QStringLiteral("موافق") : QStringLiteral("OK");
    case Answer::Cancel: return arabic ? QStringLiteral("إلغاء") : QStringLiteral("Annuler");
    case Answer::Yes: return arabic ? QStringLiteral("نعم") : QStringLiteral("&Oui");
    case Answer::No: return arabic ? QStringLiteral("لا") : QStringLiteral("&Non");
    }
    return QString();
}

void setProgramTitle(const QString& title) { titleStore() = title; }

QString programTitle()
{
    if (!titleStore().isEmpty())
        return titleStore();
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

Answer defaultAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::YesNoDefaultNo:
        return Answer::No;
    }
    return Answer::Ok;
}

static Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return Answer::No;
    }
    return Answer::Cancel;
}

namespace {

int messageBoxWidthForTitle(const QString& title)
{
    // The title bar's font is the window manager's: take the interface's, bold and a little
    // larger, and leave room for the bar's icon and its three buttons.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    return QFontMetrics(font).horizontalAdvance(title) + 150;
}

struct Choice {
    Answer answer;
    QMessageBox::StandardButton button;
};

// The box as message() shows it: title, text, icon, buttons in the text's language, the
// default and escape buttons. Returns its buttons with their answers.
QList<Choice> prepareBox(QMessageBox& box, const QString& text, Buttons buttons, Icon icon, const QString& shownTitle)
{
    box.setWindowTitle(shownTitle);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    // The box speaks its text's language, whatever the interface's: an Arabic text right to
    // left with Arabic buttons, a French one left to right with French buttons.
    const bool arabic = isArabicText(text);
    box.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);

    QList<Choice> choices;
    switch (buttons) {
    case Buttons::Ok: choices = {{Answer::Ok, QMessageBox::Ok}}; break;
    case Buttons::OkCancel: choices = {{Answer::Ok, QMessageBox::Ok}, {Answer::Cancel, QMessageBox::Cancel}}; break;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo: choices = {{Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}}; break;
    case Buttons::YesNoCancel:
        choices = {{Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}, {Answer::Cancel, QMessageBox::Cancel}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice& c : choices)
        set |= c.button;
    box.setStandardButtons(set);
    for (const Choice& c : choices)
        if (QAbstractButton* b = box.button(c.button))
            b->setText(buttonCaption(c.answer, arabic));
    const Answer def = defaultAnswer(buttons);
    const Answer esc = escapeAnswer(buttons);
    for (const Choice& c : choices) {
        if (c.answer == def)
            box.setDefaultButton(c.button);
        if (c.answer == esc)
            box.setEscapeButton(c.button);
    }
    // A short text makes a narrow box, whose title the window manager would cut ("*** … ***",
    // "."): the box is made wide enough for its title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(messageBoxWidthForTitle(shownTitle), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return choices;
}

}  // namespace

namespace {
quint64 said = 0;
}  // namespace

quint64 messagesSaid() { return said; }

Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    ++said;
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    if (!interceptors().isEmpty()) {
        MessageInterceptor* in = interceptors().last();
        Answer a = in->script_.isEmpty() ? defaultAnswer(buttons) : in->script_.takeFirst();
        in->messages_.append({text, shownTitle, icon, buttons, a});
        if (in->observer_)
            in->observer_(in->messages_.last());
        return a;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return defaultAnswer(buttons);

    QMessageBox box(QApplication::activeWindow());
    const QList<Choice> choices = prepareBox(box, text, buttons, icon, shownTitle);
    // The pointer may be an hourglass while work is under way; the user must see an arrow.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices)
        if (c.button == clicked)
            return c.answer;
    return escapeAnswer(buttons);
}

QPixmap messagePicture(const MessageRecord& record)
{
    QMessageBox box;
    // Laid out as shown, never put on the screen.
    box.setAttribute(Qt::WA_DontShowOnScreen);
    prepareBox(box, record.text, record.buttons, record.icon, record.title);
    box.show();
    const QPixmap picture = box.grab();
    box.hide();
    return picture;
}

MessageInterceptor::MessageInterceptor(std::initializer_list<Answer> script) : script_(script)
{
    interceptors().append(this);
}

MessageInterceptor::~MessageInterceptor() { interceptors().removeOne(this); }

void MessageInterceptor::script(Answer next) { script_.append(next); }

void MessageInterceptor::setObserver(std::function<void(const MessageRecord&)> observer)
{
    observer_ = std::move(observer);
}

MessageRecord MessageInterceptor::last() const
{
    return messages_.isEmpty() ? MessageRecord{} : messages_.last();
}

Hourglass::Hourglass()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        active_ = true;
    }
}

Hourglass::~Hourglass() { release(); }

void Hourglass::release()
{
    if (active_) {
        QApplication::restoreOverrideCursor();
        active_ = false;
    }
}

}  // namespace ui
