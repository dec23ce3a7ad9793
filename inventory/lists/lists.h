// The reference-list windows of the inventory program: the two-language code lists, the two
// catalogues (designations, consumable products) and the sections and sub-sections.
//
// Each window is shown modally, loads its table afresh and hands nothing back: a caller that
// keeps lists of its own reloads them from the database when the window returns.
#pragma once

class QWidget;

namespace lists {

enum class ListKind {
    // two-language code lists
    Origine_Perm,  // origine of Base_Exercice        (menu P_Origines)
    Affect_Perm,   // Affect of Base_Exercice         (menu Aff_Perm)
    Famille_Per,   // Famille of Base_Exercice        (menu mnu_famille)
    Etats,         // etats of Base_Principale        (menu mnu_etats)
    Origine,       // origine of Base_Principale      (menu mnu_origine)
    Sortie,        // sortie of Base_Principale       (menu mnu_sortie)
    Affect,        // Affect of Base_Principale       (menu mnu_affectation)
    Sortie_Perm,   // sortie of Base_Exercice         (menu PSorties)
    // catalogues
    Designat,      // designat of Base_Principale     (menu mnu_designation)
    Desi_Per,      // desi_per of Base_Exercice       (menu mnu_produits_permanent)
    // nomenclature
    Cla_Des,       // clas_des of Base_Principale     (menu mnu_clas_des)
    S_Cla_Des,     // s_Cla_Des of Base_Principale    (menu mnu_s_cla_des)
};

// Shows the window modally from a menu entry. The menus' own guards (no sub-section, no
// family) are the caller's.
void showList(ListKind kind, QWidget* parent);

// Shows the window modally as the annex list of an entry window (register, entries, exits):
// globals::Liste_Annexe is 1 while it is open and 0 again when it returns.
void showAnnexList(ListKind kind, QWidget* parent);

}  // namespace lists
