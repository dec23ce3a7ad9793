// The windows Sorvane registers for its main window, for a test that needs them registered or
// not: the registry lives as long as the test program, so a test that installs them takes them
// away again, whatever it asserted.
#pragma once

#include "library/shell/main_window.h"
#include "library/shell/wiring.h"

namespace libtest {

// Every name the program registers (library/shell/wiring.cpp).
inline constexpr const char* kProgramWindows[] = {"J_livres", "edit_fich", "J_abon",  "Reintegr", "retard",
                                                  "statis1",  "statis",    "F_Rapp", "F_Rapp2",  "Fnombres"};

inline void removeProgramWindows()
{
    for (const char* name : kProgramWindows)
        lib::registerWindow(QString::fromLatin1(name), {});
}

// The program's windows registered while it lives, none after.
class InstalledProgramWindows {
public:
    InstalledProgramWindows() { lib::installProgramWindows(); }
    ~InstalledProgramWindows() { removeProgramWindows(); }
    InstalledProgramWindows(const InstalledProgramWindows&) = delete;
    InstalledProgramWindows& operator=(const InstalledProgramWindows&) = delete;
};

}  // namespace libtest
