// Registers the windows of the program's other folders under the names the main window's
// handlers show them by, so the shell itself knows none of them.
#pragma once

namespace shell {

void installProgramWindows();

}  // namespace shell
