/*
 * Opens one of the two registers modally; the item register is shown only when its load succeeds,
 * while the written-off register is shown whatever load returns.
 */
#include "inventory/register/register.h"

#include "inventory/register/lignes_window.h"
#include "inventory/register/new_sort_window.h"

namespace reg {

void showRegister(QWidget* parent)
{
    LignesWindow window(parent);
    if (!window.load())
        return;
    window.showModal();
}

void showWrittenOffRegister(QWidget* parent)
{
    NewSortWindow window(parent);
    window.load();
    window.showModal();
}

}  // namespace reg
