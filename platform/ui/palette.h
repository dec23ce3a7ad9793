// The colours and fonts the windows were designed with, by name, so that every window that says
// "dark red" shows the same red. Black, white and the bright red of frames are Qt's own
// (Qt::black, Qt::white, Qt::red). Pictures the project draws itself (icon tiles, decorations)
// keep their own tints beside their drawing code; these are the colours of the forms.
#pragma once

#include "platform/ui/fonts.h"

#include <QColor>
#include <QFont>

namespace ui::palette {

// ---- colours of the forms

inline constexpr QColor darkRed{192, 0, 0};         // texts, titles, captions, the warning ground
inline constexpr QColor navy{0, 0, 128};            // panel titles of the maintenance windows
inline constexpr QColor lightGrey{192, 192, 192};   // the ground of the dialogs and panels
inline constexpr QColor greyedText{150, 150, 150};  // entries not available yet
inline constexpr QColor darkGrey{64, 64, 64};       // the shadows under titles
inline constexpr QColor yellow{255, 255, 0};        // headings and the mark under the pointer
inline constexpr QColor lightYellow{255, 255, 192}; // grids, hints, the pointer's mark on the main window
inline constexpr QColor lightOrange{255, 224, 192}; // the register's ground and its card
inline constexpr QColor lightCyan{192, 255, 255};   // the register's column titles
inline constexpr QColor pink{255, 192, 192};        // the register card's frame
inline constexpr QColor cream{255, 250, 235};       // the ground of the about box

// ---- fonts of the forms

inline constexpr const char* sansSerif = "MS Sans Serif";
inline constexpr const char* arial = "Arial";
inline constexpr const char* arabicTransparent = "Arabic Transparent";
inline constexpr const char* comicSans = "Comic Sans MS";

// The point sizes the forms use.
namespace points {
inline constexpr double small = 8.25;
inline constexpr double normal = 9.75;
inline constexpr double large = 12;
inline constexpr double larger = 13.5;
inline constexpr double largest = 14.25;
}  // namespace points

// The fonts that come back on window after window.
inline QFont textFont() { return designedFont(sansSerif, points::normal); }           // boxes, lists, grids
inline QFont labelFont() { return designedFont(sansSerif, points::normal, true); }    // labels, column titles
inline QFont smallFont(bool bold = false) { return designedFont(sansSerif, points::small, bold); }
inline QFont largeFont() { return designedFont(sansSerif, points::large, true); }     // titles, large boxes
inline QFont captionFont() { return designedFont(arial, points::normal, true); }      // picture-command captions
inline QFont arabicFont(double size = points::large) { return designedFont(arabicTransparent, size, true); }

}  // namespace ui::palette
