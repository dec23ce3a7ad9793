// The handlers of the main window's menu entries and icons, without the window: guards,
// modes handed through Mode_Dialogue, the level-2 gate, and the windows they show, which are
// looked up by name so that each window registers itself when it lands (and tests register
// stand-ins).
#pragma once

#include <QString>
#include <functional>

namespace shell {

using WindowShow = std::function<void()>;
// A window or print of the program by its name ("lignes", "F_ecrase", "Mecano2", ...), or a
// procedure of the main window ("Effectue_Cloture_Exercice_Perm"); an empty show removes it.
void registerWindow(const QString& name, WindowShow show);
bool windowRegistered(const QString& name);
// Runs it; false when none is registered.
bool showWindow(const QString& name);

class MenuActions {
public:
    std::function<void()> bascule;            // bascule_1 of the main window
    std::function<void()> quit;               // the confirmed shut-down
    std::function<void()> resolutionChanged;  // check marks of R0..R2

    // The handler of a menu entry; an entry whose feature has not landed does nothing.
    // No engine error escapes: it is reported and the window stays usable.
    void run(const QString& name);
    // The handler itself, whatever the feature's state (its guard, its work).
    void handle(const QString& name);
    // Icons 1..10 run their entry's handler (icon 0, the language switch, is the window's).
    void runIcon(int index);

private:
    void dispatch(const QString& name);
    void again() { if (bascule) bascule(); }
};

}  // namespace shell
