// The start of the library program: the hand-over file SVN_1793.INI in the system folder (its
// format: common/base/handover_file.h), then Sorvane with its one argument. Also the help file the
// help entry opens.
#pragma once

#include <QByteArray>
#include <QString>

namespace shell {

// The file's bytes from the globals in force (region, identity, school year, language).
QByteArray handOverBytes();

// The handler of mnu_sorvane: requires "Sorvane.EXE" and "Srvane00.mdb" in the program folder
// ("El Sorvane absent" otherwise), writes the file and starts the program. Leaves -1, 0 or 1
// in Mode_Dialogue; true when the program was started.
bool mnu_sorvane();

// The help file of the program folder, opened with the desktop's viewer, or in the program's
// own help window where the desktop has none; a missing file is told to the user.
QString helpFilePath();
void openHelp();

}  // namespace shell
