// Text boxes with a key-filter hook, and the date box.
//
// Key codes are the characters' code points (8 Backspace, 13 Enter, 32 space, 44 comma, 46
// point, as the programs' filters expect). A filter receives each typed character before the
// box does and returns it, another code in its place, or 0 to drop it; Escape is never a
// filter's: the box passes it to its window whatever it holds. Pasted text (keyboard,
// context menu, middle button, input method) goes through the same filter one character at a
// time, as if typed, up to its first line break; dropping text on a filtered box is refused.
// A box at its maximum length beeps at a character it cannot take, and at a paste it cuts: an
// entry is never shortened in silence. A box is white on whatever ground it stands, light grey
// while disabled.
#pragma once

#include <QLineEdit>
#include <functional>

namespace ui {

using KeyFilter = std::function<int(int keyCode, QLineEdit* box)>;

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(const QString& name, QWidget* parent = nullptr);
    void setKeyFilter(KeyFilter filter);
    bool hasKeyFilter() const { return bool(filter_); }
    // A box with a width: it takes at most `characters` once its text is trimmed. Typed or
    // pasted text beyond that is refused; what the program puts in the box (setText: a cell
    // with the blanks around its name) is kept whole, so an unchanged name stays unchanged.
    // 0 takes the width off.
    void setTrimmedLength(int characters);
    int trimmedLength() const { return trimmedLength_; }
    // Inserts text at the caret as if typed, through the filter.
    void typeText(const QString& text);
    // Pastes the clipboard's text through the filter.
    void pasteFiltered();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    // Runs one code through the filter and applies the result; false when dropped (and `cut`
    // set when the box was too full to take it).
    bool feed(int code, bool* cut = nullptr);
    // Whether the box, at its maximum length, cannot take `adding` in place of its selection.
    bool full(const QString& adding) const;
    KeyFilter filter_;
    int trimmedLength_ = 0;
};

// The date box: ten characters; its change, key and leave events call the hooks the program
// installs: the mask (the new text from the text after each change; the caret then goes after
// the trimmed text), the key filter (by position, through setKeyFilter) and the check on
// leaving (1 = invalid: the text stays to be corrected, rejected() is emitted and, when asked,
// the box takes the focus back). Losing the focus runs the check once the focus change is
// over, so that what the refusal shows never runs inside it, and when a click moved the focus,
// once that click is over, so that the command clicked acts first. Leaving the window or the
// panel is not leaving the box: a box gone from the screen meanwhile with its window (a quit
// command, Escape, the title bar's close) or its panel is not checked; nor is one that has the
// focus again, one whose window has another window of the program over it, or one left for a
// command that said something (it answered for itself); and the box a refused one takes the
// focus back from is not checked either (two refused boxes never hand the focus to and fro).
class DateBox : public TextBox {
    Q_OBJECT
public:
    using Mask = std::function<QString(const QString&)>;
    using Check = std::function<int(const QString&)>;

    explicit DateBox(const QString& name, QWidget* parent = nullptr);
    void setMask(Mask mask) { mask_ = std::move(mask); }
    void setLeaveCheck(Check check, bool refocus = false);
    // Runs the check as losing the focus does, at once; returns the check's result (0 without
    // a check).
    int leave();

signals:
    // The check refused the text (before the box takes the focus back).
    void rejected();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void applyMask();
    Mask mask_;
    Check check_;
    bool refocus_ = false;
    bool masking_ = false;
};

// Up and Down in a box move the focus as the window says; a key with no move is left to the box.
void onUpDown(QWidget* box, std::function<void()> up, std::function<void()> down);
// A box that takes the focus shows its whole text selected.
void selectAllOnFocus(QLineEdit* box);

}  // namespace ui
