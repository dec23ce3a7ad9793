// The supplier windows as the rest of the program opens them: the register of an inventory
// from the main window's menus and icons or as an annex list of an entry window, and the
// situation of the supplier a register hands over. Every one is modal and reports engine
// errors itself.
#pragma once

#include "inventory/suppliers/supplier_twins.h"

class QWidget;

namespace suppliers {

// Fournisseurs (general inventory) or Fournisseurs_Perm (permanent inventory).
void showRegister(Inventory inventory, QWidget* parent);
// Sit_Fourn or Sit_Fourn_Perm, for the supplier of Fournisseur_Choisi.
void showSituation(const SupplierTwin& twin, QWidget* parent);

}  // namespace suppliers
