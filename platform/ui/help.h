// The help page: the desktop's viewer when it has one, else a help window of the program's own,
// so that help always opens.
#pragma once

#include <QString>
#include <functional>

class QTextBrowser;

namespace ui {

// How openHelpPage showed the page.
enum class HelpShown { Desktop, OwnWindow, Missing };

// Opens the page (an HTML file) with the desktop's viewer; when the desktop cannot, shows it in
// the program's own help window (modeless, one at a time) with the given title. Missing when
// the file does not exist: nothing is shown then.
HelpShown openHelpPage(const QString& path, const QString& title);

// The desktop's viewer (os::openDocument by default); tests put a stand-in in its place, an
// empty function puts the default back.
void setDesktopViewer(std::function<bool(const QString& path)> viewer);

// The text browser of the open help window, or null.
QTextBrowser* helpBrowser();

}  // namespace ui
