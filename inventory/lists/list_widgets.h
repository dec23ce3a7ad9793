// Widgets the list windows share: the title panel with its shadow, a picture command
// with its caption, and name boxes.
#pragma once

#include "platform/ui/entry.h"
#include "platform/ui/panels.h"
#include "platform/ui/picture.h"

#include <QLabel>
#include <functional>

namespace lists {

// A raised title panel with a dark shadow label behind it.
ui::Panel3D* titlePanel(QWidget* parent, const QString& name, const QString& shadowName, const QString& caption,
                        int left, int top, int width, int height);
// A command of the command row: image named (base, index) and caption named (captionBase, index),
// 1050 x 900 twips, the caption in the small bold font.
ui::PictureCommand* command(QWidget* parent, const QString& base, const QString& captionBase, int index,
                            const QString& role, const QString& caption, int left, int top,
                            std::function<void()> action);
// A panel that lies over the list part (entry, filter or chooser panel): while it shows, the
// part underneath is disabled.
void showOver(QWidget* panel, QWidget* covered);
void hideOver(QWidget* panel, QWidget* covered);

// A name box: Arabic boxes are right-aligned and read right to left.
ui::TextBox* nameBox(QWidget* parent, const QString& name, int maxLength, bool arabic, int left, int top,
                     int width);

}  // namespace lists
