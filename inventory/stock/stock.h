// The windows of the stock movements: the entries of consumables (`perma`) and their exits
// (`sort_perma`), each shown modally. A window refuses to open while the yearly database is
// not open.
#pragma once

class QWidget;

namespace stock {

void showEntries(QWidget* parent);
void showExits(QWidget* parent);

}  // namespace stock
