// A keyed list shown in a grid: the columns of its member, then its rows with their keys, the
// current row and the selected row highlighted. The grid only shows the list; a click on it
// goes to the list's owner, which then shows the list again.
#pragma once

#include "common/window_designs/keyed_list.h"

namespace ui {
class Grid;
}

namespace keyed {

// Column widths and alignments, as the member describes them.
void setColumns(ui::Grid& grid, const Member& member);

// The rows (one blank row when the list is empty), the current row and the highlighted row
// (none when the list is empty).
void showRows(ui::Grid& grid, const List& list);

}  // namespace keyed
