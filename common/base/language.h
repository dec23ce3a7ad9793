// The language file kelvan.INI of the system folder (used while PRM_klvn.CFG stands in for
// the settings file) and the typing-keyboard toggle.
#pragma once

#include <QString>

namespace common {

// The language file's path: Repertoire_Windows (or the system folder when unset) + "\kelvan.INI".
QString languageFilePath();

// Langue_Courante from the file: 1 unless its second item is -1. Errors are ignored.
void Lit_Langue_Ini();
// Writes "Arabe" and Langue_Courante (made 1 first when neither 1 nor -1), replacing the whole
// file; false when it could not be written (the former file then stays as it was).
bool Ecrit_Langue_Ini();

// Flips Etat_Clavier and activates the matching layout: 1 the Latin (French) layout, -1 the
// Arabic one; then beeps. A layout that cannot be activated changes nothing else.
void Bascule_Clavier();

}  // namespace common
