// What the permanent inventory's windows build alike: captions in the working language, dark red
// labels, and the row of picture commands under the heading.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>
#include <initializer_list>

namespace ui {
class PictureCommand;
}

namespace stock {

// The French or the Arabic caption.
QString tr2(bool arabic, const char* fr, const char* ar);
// A dark red label in the designed label font, placed in twips.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h = 320);

struct CommandSpec {
    int index;         // Crecettes(index), captioned by Label6(index)
    const char* role;  // the picture
    const char* fr;
    const char* ar;
    int left;  // twips
};
// The commands side by side at the top of the window, each `width` twips wide, each calling
// run(index); out[index] receives each command.
void commandRow(QWidget* parent, bool arabic, std::initializer_list<CommandSpec> specs, int width,
                const std::function<void(int)>& run, ui::PictureCommand** out);

}  // namespace stock
