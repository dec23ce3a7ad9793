// What the permanent inventory's windows build alike: captions in the working language and their
// dark red look, the row of picture commands under the heading, the grid of a listing and the
// choosers filled from the yearly file's lists.
#pragma once

#include "inventory/stock/movements.h"
#include "platform/ui/labels.h"
#include "platform/ui/palette.h"

#include <QLabel>
#include <QString>
#include <functional>
#include <initializer_list>

namespace common {
class ListingBase;
}
namespace ui {
class Grid;
class KeyedCombo;
class PictureCommand;
}  // namespace ui

namespace stock {

// The French or the Arabic caption.
QString tr2(bool arabic, const char* fr, const char* ar);
// The dark red captions of the windows.
inline const ui::LabelLook kCaption{.fore = ui::palette::darkRed};
inline const ui::LabelLook kCentredCaption{.fore = ui::palette::darkRed, .align = Qt::AlignCenter};

struct CommandSpec {
    int index;         // Crecettes(index), captioned by Label6(index)
    const char* role;  // the picture
    const char* fr;
    const char* ar;
    int left;  // twips
};
// The commands side by side at the top of the window, each `width` twips wide, each calling
// run(index); out[index] receives each command. The one of role "quitter" is the window's quit.
void commandRow(QWidget* parent, bool arabic, std::initializer_list<CommandSpec> specs, int width,
                const std::function<void(int)>& run, ui::PictureCommand** out);

// The grid as a view of the listing's rows: the member's columns with their widths, kinds,
// alignments and captions in the working language.
void showListing(ui::Grid* grid, const common::ListingBase& listing, bool arabic);

// The chooser holds the list's entries, each with its key.
void fillChooser(ui::KeyedCombo* combo, const std::vector<Choice>& list);

}  // namespace stock
