#include "common/window_designs/keyed_grid.h"

#include "platform/ui/grid.h"

namespace keyed {

namespace {

// The grid already shows these rows: only the cursor and the highlight need to follow, and
// the grid keeps its scroll position.
bool showsRows(const ui::Grid& grid, const List& list)
{
    if (list.isEmpty() || grid.rowCount() != list.count()) return false;
    for (int i = 0; i < list.count(); ++i) {
        if (grid.key(i) != list.key(i)) return false;
        for (int c = 0; c < grid.columnCount(); ++c)
            if (grid.text(i, c) != list.cells(i).value(c)) return false;
    }
    return true;
}

}  // namespace

void setColumns(ui::Grid& grid, const Member& member)
{
    for (int c = 0; c < int(member.columns.size()); ++c) {
        grid.setColumnWidthTwips(c, member.columns[size_t(c)].twips);
        grid.setColumnKind(c, member.columns[size_t(c)].kind);
        grid.setColumnAlignment(c, member.columns[size_t(c)].alignment);
    }
}

void showRows(ui::Grid& grid, const List& list)
{
    if (!showsRows(grid, list)) {
        grid.clearRows();
        for (int i = 0; i < list.count(); ++i) grid.appendRecord(list.cells(i), list.key(i));
    }
    grid.setCurrentGridRow(list.currentRow());
    grid.highlightRow(list.highlightedRow());
}

}  // namespace keyed
