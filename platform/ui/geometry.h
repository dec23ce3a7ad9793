// Geometry in twips, control names and colours.
// Windows are laid out in twips as designed: 1440 twips per inch, so 15 twips per pixel on a
// 96-dpi screen; the conversion follows the screen's logical dpi.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace ui {

// Logical dpi of the primary screen (96 when there is no screen).
double screenDpi();

// Twips to pixels and back, rounded to the nearest pixel or twip.
int px(int twips);
int px(int twips, double dpi);
int twips(int pixels);
int twips(int pixels, double dpi);
QRect rectTwips(int left, int top, int width, int height);

// Places a widget at a rectangle given in twips (relative to its parent).
void placeTwips(QWidget* w, int left, int top, int width, int height);
// Fixed size in twips (dialogs keep the size they were designed with).
void setFixedSizeTwips(QWidget* w, int width, int height);

// The objectName of a control of a control array: ("Text1", 2) -> "Text1_2";
// a negative index gives the plain name.
QString controlName(const QString& base, int index = -1);

// Centres a window on its screen: top = (screen height - height) / 2, same for left. A window
// whose top would cut through the main window's command band (its pictures over their captions)
// stands just under the band instead, where the screen leaves it room: the band shows whole or
// is covered whole, never its pictures without their captions.
void centerOnScreen(QWidget* w);
// The main window's command band: `rect` in the coordinates of `surface`, while it is shown.
void setCommandBand(QWidget* surface, const QRect& rect);

// Shows a large window (a main window, a print preview) over the available area of its screen,
// the part the desktop's panels leave, frame included: maximised where a window manager
// draws frames, the whole area where none does.
void showOnAvailableArea(QWidget* w);

// Fore and back colours of any control (label, option button, check box, panel);
// an invalid back colour leaves the ground transparent.
void setColors(QWidget* w, const QColor& fore, const QColor& back = QColor());

// Shows text in a one-line label of fixed width: whole when it fits, else cut with an ellipsis
// and shown whole as the label's hint.
void setFittedText(QLabel* label, const QString& text, Qt::TextElideMode mode = Qt::ElideRight);

}  // namespace ui
