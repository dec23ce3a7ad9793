/*
 * Opens the list window for a kind, modally. The two catalogue kinds and the two nomenclature
 * kinds have their own windows, and every other kind opens a code list. The annex variant holds a
 * global flag while the window is open.
 */
#include "inventory/lists/lists.h"

#include "common/state/globals.h"
#include "inventory/lists/catalogue_window.h"
#include "inventory/lists/code_list_window.h"
#include "inventory/lists/sections_window.h"

namespace lists {

void showList(ListKind kind, QWidget* parent)
{
    switch (kind) {
    case ListKind::Designat:
    case ListKind::Desi_Per: {
        CatalogueWindow w(catalogueMember(kind), parent);
        w.showModal();
        return;
    }
    case ListKind::Cla_Des:
    case ListKind::S_Cla_Des: {
        SectionsWindow w(kind == ListKind::S_Cla_Des, parent);
        w.showModal();
        return;
    }
    default: {
        CodeListWindow w(codeListMember(kind), parent);
        w.showModal();
        return;
    }
    }
}

void showAnnexList(ListKind kind, QWidget* parent)
{
    globals::Liste_Annexe = 1;
    // The destructor clears the flag even when showList throws.
    struct Reset {
        ~Reset() { globals::Liste_Annexe = 0; }
    } reset;
    showList(kind, parent);
}

}  // namespace lists
