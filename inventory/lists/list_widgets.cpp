/*
 * Builds the widgets the list windows share. Each function creates its widget on the given parent,
 * places it in twips and returns it, so the window owns it through Qt's parent chain. showOver and
 * hideOver are a pair: one lays a panel over a part and disables that part, the other hides the
 * panel and enables the part again.
 */
#include "inventory/lists/list_widgets.h"

#include "platform/ui/fonts.h"
#include "platform/ui/geometry.h"
#include "platform/ui/palette.h"

namespace lists {

ui::Panel3D* titlePanel(QWidget* parent, const QString& name, const QString& shadowName, const QString& caption,
                        int left, int top, int width, int height)
{
    auto* panel = new ui::Panel3D(name, parent);
    panel->setCaption(caption);
    panel->captionLabel()->setFont(ui::palette::largeFont());
    ui::setColors(panel, ui::palette::navy, ui::palette::lightGrey);
    ui::placeTwips(panel, left, top, width, height);
    // Lowering the shadow puts it behind the panel among their shared siblings instead of over it.
    ui::addShadow(panel, shadowName, ui::palette::darkGrey)->lower();
    return panel;
}

ui::PictureCommand* command(QWidget* parent, const QString& base, const QString& captionBase, int index,
                            const QString& role, const QString& caption, int left, int top,
                            std::function<void()> action)
{
    // The lists' captions are small and keep the black of the window's text.
    return ui::pictureCommand(parent, ui::controlName(base, index), role, left, top, std::move(action),
                              {.width = 1050,
                               .height = 900,
                               .captionName = ui::controlName(captionBase, index),
                               .caption = caption,
                               .captionFont = ui::palette::smallFont(true),
                               .captionColor = QColor()});
}

void showOver(QWidget* panel, QWidget* covered)
{
    // The covered part is disabled first so that it cannot take clicks once the panel shows; raise
    // puts the panel above any sibling created after it.
    covered->setEnabled(false);
    panel->show();
    panel->raise();
}

void hideOver(QWidget* panel, QWidget* covered)
{
    panel->hide();
    covered->setEnabled(true);
}

ui::TextBox* nameBox(QWidget* parent, const QString& name, int maxLength, bool arabic, int left, int top, int width)
{
    auto* box = new ui::TextBox(name, parent);
    box->setTrimmedLength(maxLength);
    box->setFont(ui::palette::textFont());
    if (arabic) {
        box->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        box->setLayoutDirection(Qt::RightToLeft);
    }
    // Every name box is 360 twips tall; only the width changes from box to box.
    ui::placeTwips(box, left, top, width, 360);
    return box;
}

}  // namespace lists
