// The pieces the statistics windows build alike: a grid with its designed column widths and
// alignments, the heading labels standing over its columns, and picture commands with a hint.
#pragma once

#include "platform/ui/ui.h"

#include <QLabel>
#include <functional>
#include <vector>

namespace lib::stats {

struct ColumnLook {
    int widthTwips;
    bool centred;
    ui::ColumnKind kind = ui::ColumnKind::Fixed;
};

// A grid of the columns at (left, top), `rows` high, on a light yellow ground. A grid whose
// columns are not all fixed lays them out by their kinds: headings placed over it follow them
// through Grid::placeOver.
ui::Grid* makeGrid(QWidget* parent, const std::vector<ColumnLook>& columns, int left, int top, int height);

// One heading label over the columns from `first` to `last` of a grid placed at `gridLeft`.
QLabel* headingOver(QWidget* parent, const QString& name, const QString& caption, const std::vector<ColumnLook>& columns,
                    int gridLeft, int top, int first, int last, int height = 330);

// The commands at the top right of a count window, `width` twips wide: "Autre choix",
// "Imprimer" and "Quitter" (pictures Image2(0..2)), with their hint in the window's language;
// "Quitter" is the window's quit, for Escape and the title bar's close.
void countCommands(QWidget* window, int width, bool arabic, std::function<void()> otherChoice,
                   std::function<void()> print, std::function<void()> quit);

// The title of a panel: large, bold, dark red, centred, over as many lines as it needs.
ui::LabelLook titleLook();

}  // namespace lib::stats
