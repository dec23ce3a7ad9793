// Labels as the windows lay them out: a name, a text, a rectangle in twips and the look that
// sets one apart from the common one.
//
// A label keeps the alignment it is given whatever its text's direction: Qt would mirror a
// left or right alignment for an Arabic text, so that one label would sit at one end in French
// and at the other in Arabic. A window that wants an Arabic text on the right says so.
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace ui {

// What sets a label apart from the common one: the label font (bold), the parent's colours,
// left-aligned and vertically centred, no frame, one line.
struct LabelLook {
    std::optional<QFont> font{};                             // none: palette::labelFont()
    bool parentFont = false;                                 // the parent's font, in place of either
    QColor fore{};                                           // invalid: the parent's
    QColor back{};                                           // invalid: no ground of its own
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;  // kept for an Arabic text too
    int frame = QFrame::NoFrame;                             // a frame style (shape | shadow)
    bool wordWrap = false;
};

// The label every window makes: named `name`, showing `text`, placed at left, top with width
// and height (twips) in parent.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
              const LabelLook& look = {});

}  // namespace ui
