// The screen-resolution choice: the start-up size (R0), 1024 x 768 (R1) or 800 x 600 (R2),
// re-applied at the next start from R_Ecran.TXT and undone at shut-down.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace shell {

// Which entry is chosen; exactly one is 1.
extern int16_t Etat_R0, Etat_R1, Etat_R2;

// The display change itself (common::Change_Resolution by default); tests record it instead.
// It answers whether the display took the size.
using ResolutionChanger = std::function<bool(int width, int height)>;
void setResolutionChanger(ResolutionChanger changer);

QString resolutionFile();  // program folder + "\R_Ecran.TXT"

// Start-up: notes the current screen as the origin, R0 chosen, nothing changed.
void initialiseResolution();
// The click of R0 (0), R1 (1) or R2 (2): does nothing when that entry is already chosen. When
// the display refuses the size, the choice and its check mark stay where they were and the
// result is false.
bool chooseResolution(int entry);
// The menu's click: chooseResolution, and a refusal told to the user in the working language.
void clickResolution(int entry);
// Reads R_Ecran.TXT when present and re-applies R1, then R2, as the last run left them; a size
// the display refuses is dropped without a word (R0 stays chosen).
void applySavedResolution();
// Shut-down: gives the screen back its start-up size when the program changed it.
void restoreResolution();
// Shut-down: R_Ecran.TXT written anew with the three states. False when it cannot be written
// whole (the former file then stays as it was).
bool writeResolutionFile();
// The entry that carries the check mark (0..2).
int checkedResolution();

}  // namespace shell
