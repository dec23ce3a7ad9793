// Registers the windows of the program's other folders under the names the main window opens
// them by, so the shell itself knows none of them. Called before the main window is made.
#pragma once

namespace lib {

void installProgramWindows();

}  // namespace lib
