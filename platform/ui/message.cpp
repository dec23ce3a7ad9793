#include "platform/ui/message.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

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
bool hasRightToLeft(const QString& text)
{
    for (const QChar c : text)
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return true;
    return false;
}
}  // namespace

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

Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    if (!interceptors().isEmpty()) {
        MessageInterceptor* in = interceptors().last();
        Answer a = in->script_.isEmpty() ? defaultAnswer(buttons) : in->script_.takeFirst();
        in->messages_.append({text, shownTitle, icon, buttons, a});
        return a;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return defaultAnswer(buttons);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(shownTitle);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    if (hasRightToLeft(text))
        box.setLayoutDirection(Qt::RightToLeft);

    struct Choice { Answer answer; QMessageBox::StandardButton button; };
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
    // The buttons speak the users' language, as the desktop the programs were made for did.
    const QList<QPair<QMessageBox::StandardButton, QString>> labels = {
        {QMessageBox::Ok, QStringLiteral("OK")}, {QMessageBox::Cancel, QStringLiteral("Annuler")},
        {QMessageBox::Yes, QStringLiteral("&Oui")}, {QMessageBox::No, QStringLiteral("&Non")}};
    for (const auto& [button, label] : labels)
        if (QAbstractButton* b = box.button(button))
            b->setText(label);
    const Answer def = defaultAnswer(buttons);
    const Answer esc = escapeAnswer(buttons);
    for (const Choice& c : choices) {
        if (c.answer == def)
            box.setDefaultButton(c.button);
        if (c.answer == esc)
            box.setEscapeButton(c.button);
    }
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
    return esc;
}

MessageInterceptor::MessageInterceptor(std::initializer_list<Answer> script) : script_(script)
{
    interceptors().append(this);
}

MessageInterceptor::~MessageInterceptor() { interceptors().removeOne(this); }

void MessageInterceptor::script(Answer next) { script_.append(next); }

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
