// Qt's own texts (the print and file dialogs, the standard buttons Qt draws) in the working
// language, from the Qt translations installed on the machine.
#pragma once

#include <Qt>

namespace ui {

// Puts Qt's translations for Arabic (true) or French (false) in place of the previous ones.
// The application's layout stays left to right whatever the language: the windows are laid out
// by their own code. False when no translation for that language is installed (Qt's English
// texts stay).
bool useQtLanguage(bool arabic);

// The direction of a dialog that Qt draws for the language last put in force: right to left
// for Arabic, else left to right.
Qt::LayoutDirection qtDialogDirection();

}  // namespace ui

class QMenu;

namespace ui {

// Lays a menu out in a direction: items, check marks and submenu arrows mirrored, and the
// captions aligned to the side they start from (the desktop style draws them left-aligned in
// a left-to-right application otherwise).
void setMenuDirection(QMenu* menu, Qt::LayoutDirection direction);

}  // namespace ui
