#include "platform/ui/entry.h"

#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <utility>

namespace ui {

namespace {
QString codeText(int code)
{
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

// Refuses an edit that leaves more than `length` characters once the text is trimmed.
class TrimmedLength : public QValidator {
public:
    TrimmedLength(int length, QObject* parent) : QValidator(parent), length_(length) {}
    State validate(QString& input, int&) const override
    {
        return input.trimmed().size() <= length_ ? Acceptable : Invalid;
    }

private:
    int length_;
};
}  // namespace

void TextBox::setTrimmedLength(int characters)
{
    trimmedLength_ = characters;
    // The width counts the text without its blanks; the box itself no longer cuts it.
    setMaxLength(32767);
    setValidator(characters > 0 ? new TrimmedLength(characters, this) : nullptr);
}

TextBox::TextBox(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    // White on whatever ground the box stands (a panel's colours would otherwise reach it), and
    // the light grey of a locked box while disabled; a colour the program gives the box wins.
    QPalette pal = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Base, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::Base, palette::lightGrey);
    setPalette(pal);
}

void TextBox::setKeyFilter(KeyFilter filter)
{
    filter_ = std::move(filter);
    // A drop would put text in the box behind the filter's back.
    setAcceptDrops(!filter_);
}

bool TextBox::full(const QString& adding) const
{
    return text().size() - selectedText().size() + adding.size() > maxLength();
}

bool TextBox::feed(int code, bool* cut)
{
    const int result = filter_ ? filter_(code, this) : code;
    if (result == 0)
        return false;
    if (result == 8)
        backspace();
    else if (result == 13)
        emit returnPressed();
    else if (result >= 32) {
        if (full(codeText(result))) {
            if (cut)
                *cut = true;
            return false;
        }
        insert(codeText(result));
    }
    return true;
}

void TextBox::typeText(const QString& text)
{
    bool cut = false;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\r' || c == U'\n')
            break;
        feed(int(c), &cut);
    }
    // A box that cannot take the whole text says so, as a full box does at a key.
    if (cut)
        os::beep();
}

void TextBox::pasteFiltered()
{
    if (isReadOnly())
        return;
    typeText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    // Escape belongs to the window (its quit), whatever the box holds: no filter sees it.
    if (e->key() == Qt::Key_Escape || e->text() == QStringLiteral("\x1b")) {
        e->ignore();
        return;
    }
    if (!filter_) {
        // A character the full box cannot take is refused aloud, never dropped in silence.
        if (!e->text().isEmpty() && e->text().at(0).isPrint() && !isReadOnly() && full(e->text()))
            os::beep();
        else if (e->matches(QKeySequence::Paste) && !isReadOnly()
                 && full(QGuiApplication::clipboard()->text(QClipboard::Clipboard).section(QLatin1Char('\n'), 0, 0)))
            os::beep();
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        pasteFiltered();
        e->accept();
        return;
    }
    // Editing shortcuts and keys without a character (arrows, Delete, Home) are not key presses
    // a filter sees.
    const QString text = e->text();
    if (text.isEmpty() || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)
        || e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QList<uint> codes = text.toUcs4();
    if (codes.size() == 1) {
        const int code = int(codes.first());
        const int result = filter_(code, this);
        if (result >= 32 && !isReadOnly() && full(codeText(result))) {
            os::beep();
            e->accept();
            return;
        }
        if (result == code) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        e->accept();
        if (result == 0)
            return;
        // The filter changed the key: apply the new one without asking again.
        if (result == 8)
            backspace();
        else if (result == 13)
            emit returnPressed();
        else if (result >= 32)
            insert(codeText(result));
        return;
    }
    typeText(text);
    e->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent* e)
{
    if (!filter_) {
        QLineEdit::contextMenuEvent(e);
        return;
    }
    // Our own menu, so that its paste goes through the filter.
    QMenu menu(this);
    const bool editable = !isReadOnly();
    menu.addAction(QStringLiteral("Annuler"), this, &QLineEdit::undo)->setEnabled(editable && isUndoAvailable());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Couper"), this, &QLineEdit::cut)->setEnabled(editable && hasSelectedText());
    menu.addAction(QStringLiteral("Copier"), this, &QLineEdit::copy)->setEnabled(hasSelectedText());
    menu.addAction(QStringLiteral("Coller"), this, &TextBox::pasteFiltered)
        ->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(QStringLiteral("Supprimer"), this, &QLineEdit::del)->setEnabled(editable && hasSelectedText());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Tout sélectionner"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
    menu.exec(e->globalPos());
}

void TextBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (filter_ && e->button() == Qt::MiddleButton) {
        const QClipboard* cb = QGuiApplication::clipboard();
        if (cb->supportsSelection() && !isReadOnly()) {
            typeText(cb->text(QClipboard::Selection));
            e->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TextBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!filter_ || e->commitString().isEmpty() || !e->preeditString().isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    const QString committed = e->commitString();
    QInputMethodEvent rest(e->preeditString(), e->attributes());
    QLineEdit::inputMethodEvent(&rest);
    typeText(committed);
    e->accept();
}

// ---------------------------------------------------------------- DateBox

DateBox::DateBox(const QString& name, QWidget* parent) : TextBox(name, parent)
{
    setMaxLength(10);
    connect(this, &QLineEdit::textChanged, this, &DateBox::applyMask);
}

void DateBox::setLeaveCheck(Check check, bool refocus)
{
    check_ = std::move(check);
    refocus_ = refocus;
}

void DateBox::applyMask()
{
    if (masking_ || !mask_)
        return;
    masking_ = true;
    const QString masked = mask_(text());
    if (masked != text())
        setText(masked);
    setCursorPosition(int(text().trimmed().size()));
    masking_ = false;
}

namespace {
// Set while a refused box takes the focus back: the box it takes it from is not being left.
bool takingFocusBack = false;

// Runs `then` (in the context of `box`) once the click under way is over: after its release,
// so that the command clicked has acted first.
class AfterClick : public QObject {
public:
    AfterClick(QObject* box, std::function<void()> then) : QObject(box), then_(std::move(then))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && then_) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::exchange(then_, {}));
            deleteLater();
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> then_;
};
}  // namespace

int DateBox::leave()
{
    if (!check_)
        return 0;
    const int result = check_(text());
    if (result == 1) {
        QPointer<DateBox> self(this);
        emit rejected();
        if (self && refocus_) {
            takingFocusBack = true;
            self->setFocus(Qt::OtherFocusReason);
            takingFocusBack = false;
        }
    }
    return result;
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    TextBox::focusOutEvent(e);
    // Switching to another program or opening a menu is not leaving the box.
    if (takingFocusBack || e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason
        || e->reason() == Qt::MenuBarFocusReason)
        return;
    QPointer<DateBox> self(this);
    // The box, or its window, on screen when the focus went (a panel hidden under the focus
    // hides the box first).
    const bool shown = isVisible() || window()->isVisible();
    const quint64 said = messagesSaid();
    const auto check = [self, shown, said] {
        // Not when the box has the focus again or is gone from the screen with its panel or its
        // window (a command closed them, the panel first and then the window as the title bar's
        // close does), nor when the command clicked has spoken (it said what was wrong) or opened
        // a window of its own over this one.
        if (!self || self->hasFocus() || messagesSaid() != said)
            return;
        if (!self->isVisible() && (shown || self->window()->isVisible()))
            return;
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != self->window())
            return;
        self->leave();
    };
    // A click moves the focus as its button goes down: the check waits for the click to end.
    if (e->reason() == Qt::MouseFocusReason)
        new AfterClick(this, check);
    else
        QTimer::singleShot(0, this, check);
}

namespace {

class UpDownKeys : public QObject {
public:
    UpDownKeys(QObject* parent, std::function<void()> up, std::function<void()> down)
        : QObject(parent), up_(std::move(up)), down_(std::move(down))
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Up && up_) {
                up_();
                return true;
            }
            if (key == Qt::Key_Down && down_) {
                down_();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> up_, down_;
};

class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // After the focus change, or the click that gave the focus would place the caret.
        if (e->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(o))
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void onUpDown(QWidget* box, std::function<void()> up, std::function<void()> down)
{
    box->installEventFilter(new UpDownKeys(box, std::move(up), std::move(down)));
}

void selectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllOnFocus(box)); }

}  // namespace ui
