// The windows of the stock movements: the entries of consumables (`perma`) and their exits
// (`sort_perma`), the stock window and the movement journal, each shown modally. A window
// refuses to open while the yearly database is not open.
#pragma once

class QWidget;

namespace stock {

void showEntries(QWidget* parent);
void showExits(QWidget* parent);
// The stock at a date and its prints (`fich_stock`).
void showStock(QWidget* parent);
// The movement journal of a period (`periode_perm`).
void showJournal(QWidget* parent);

}  // namespace stock
