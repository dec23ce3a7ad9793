/*
 * Builds one QLabel from a LabelLook and applies each setting only where it departs from the
 * common look. It then places the label in twips with placeTwips.
 */
#include "platform/ui/labels.h"

#include "platform/ui/geometry.h"
#include "platform/ui/palette.h"

#include <QLabel>

namespace ui {

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
              const LabelLook& look)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // parentFont outranks font, so the label keeps the font it inherits from parent.
    if (!look.parentFont)
        l->setFont(look.font ? *look.font : palette::labelFont());
    l->setAlignment(look.align | Qt::AlignAbsolute);
    if (look.frame != QFrame::NoFrame)
        l->setFrameStyle(look.frame);
    if (look.wordWrap)
        l->setWordWrap(true);
    // setColors runs only when a colour is given, so a common label keeps the parent's palette.
    if (look.fore.isValid() || look.back.isValid())
        setColors(l, look.fore, look.back);
    placeTwips(l, left, top, width, height);
    return l;
}

}  // namespace ui
