/*
 * Builds each supplier window on the stack for the given twin and shows it modally; the window is
 * destroyed when the function returns.
 */
#include "inventory/suppliers/suppliers.h"

#include "inventory/suppliers/situation_window.h"
#include "inventory/suppliers/supplier_register_window.h"

namespace suppliers {

void showRegister(Inventory inventory, QWidget* parent)
{
    Fournisseurs window(twin(inventory), parent);
    window.showModal();
}

void showSituation(const SupplierTwin& twin, QWidget* parent)
{
    Sit_Fourn window(twin, parent);
    window.showModal();
}

}  // namespace suppliers
