// The general inventory register of durable items (window `lignes`: entry card, series,
// modification, reassignment, write-off and its cancellation, filters, print) and the
// register of written-off items (window `New_Sort`: filters, print, deletion for good).
// Both windows are modal; the menu's own checks (no designation, no written-off item) are
// the main window's.
#pragma once

class QWidget;

namespace reg {

// mnu_mobilier and icon 1: shows `lignes` modally until it closes itself.
void showRegister(QWidget* parent);
// mnu_sortie_mobil: shows `New_Sort` modally.
void showWrittenOffRegister(QWidget* parent);

}  // namespace reg

// The lead's wiring names them without the namespace as well.
using reg::showRegister;
using reg::showWrittenOffRegister;
