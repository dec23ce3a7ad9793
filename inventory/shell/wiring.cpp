/*
 * Registers each window of the inventory, lists, reports, purchasing, supplier and stock modules
 * under the name used to show it, as a lambda passed to registerWindow. Each lambda reads
 * QApplication::activeWindow() only when the name is shown, so the new window's parent is
 * whichever window is active at that moment. The list and report names come from tables walked in
 * loops; the rest are registered one by one. The function also gives the stock module its repair
 * of a damaged yearly file, then lets the maintenance module register its own windows.
 */
#include "inventory/shell/wiring.h"

#include "inventory/lists/lists.h"
#include "inventory/purchasing/purchasing_window.h"
#include "inventory/register/register.h"
#include "inventory/reports/reports.h"
#include "inventory/shell/actions.h"
#include "inventory/shell/maintenance.h"
#include "inventory/shell/repair_window.h"
#include "inventory/stock/fiscal_year.h"
#include "inventory/stock/stock.h"
#include "inventory/stock/year_chooser.h"
#include "inventory/suppliers/suppliers.h"

#include <QApplication>
#include <QWidget>
#include <utility>

namespace shell {

void installProgramWindows()
{
    using lists::ListKind;
    // Each name maps to one lists::ListKind, and lists::showList opens the matching list. Names
    // pass through QString::fromLatin1, so they must stay plain ASCII.
    const std::pair<const char*, ListKind> codeLists[] = {
        {"Cla_Des", ListKind::Cla_Des},           {"S_Cla_Des", ListKind::S_Cla_Des},
        {"designat", ListKind::Designat},         {"Origine", ListKind::Origine},
        {"Affect", ListKind::Affect},             {"Sortie", ListKind::Sortie},
        {"Etats", ListKind::Etats},               {"Famille_Per", ListKind::Famille_Per},
        {"desi_per", ListKind::Desi_Per},         {"Origine_Perm", ListKind::Origine_Perm},
        {"Affect_Perm", ListKind::Affect_Perm},   {"Sortie_Perm", ListKind::Sortie_Perm},
    };
    // The init-capture copies kind by value, because a structured binding cannot be captured
    // directly before C++20.
    for (const auto& [name, kind] : codeLists)
        registerWindow(QString::fromLatin1(name),
                       [kind = kind] { lists::showList(kind, QApplication::activeWindow()); });

    registerWindow(QStringLiteral("lignes"), [] { reg::showRegister(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("New_Sort"), [] { reg::showWrittenOffRegister(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("F_BC"), [] { purchasing::showPurchasing(QApplication::activeWindow()); });

    // Plain function pointers taking the parent widget; every entry shares the signature
    // void(QWidget*).
    const std::pair<const char*, void (*)(QWidget*)> reportWindows[] = {
        {"inv_salF", reports::showAssignmentInventory}, {"form3b", reports::showSectionInventory},
        {"Form3", reports::showArticleInventory},       {"periode", reports::showPeriodRegister},
        {"mnu_mat_num", reports::runNumberedMaterial},  {"mnu_recap_article", reports::runRecapByArticle},
    };
    for (const auto& [name, show] : reportWindows)
        registerWindow(QString::fromLatin1(name), [show = show] { show(QApplication::activeWindow()); });

    // Also the annex lists of the entry windows' supplier buttons.
    registerWindow(QStringLiteral("Fournisseurs"),
                   [] { suppliers::showRegister(suppliers::Inventory::General, QApplication::activeWindow()); });
    // Same register as "Fournisseurs", opened on the permanent inventory instead of the general
    // one.
    registerWindow(QStringLiteral("Fournisseurs_Perm"),
                   [] { suppliers::showRegister(suppliers::Inventory::Permanent, QApplication::activeWindow()); });

    registerWindow(QStringLiteral("perma"), [] { stock::showEntries(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("sort_perma"), [] { stock::showExits(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("fich_stock"), [] { stock::showStock(QApplication::activeWindow()); });
    registerWindow(QStringLiteral("periode_perm"), [] { stock::showJournal(QApplication::activeWindow()); });
    // The closing and its cancellation are procedures of the main window, run by name.
    registerWindow(QStringLiteral("Effectue_Cloture_Exercice_Perm"), [] { stock::closeFiscalYear(); });
    // Like the closing, this opens no window: it runs at once, and its bool result is dropped
    // here.
    registerWindow(QStringLiteral("Effectue_Annulation_de_cloture_Permanent"), [] { stock::cancelLastClosing(); });
    registerWindow(QStringLiteral("Form18A"), [] { stock::showYearChooser(QApplication::activeWindow()); });
    // A damaged yearly file met on the user's command is offered the maintenance's repair.
    stock::setYearFileRepair([](const QString& path) { return maint::repairOneFile(path, common::requiredTablesYearly()); });

    // Runs after the yearly-file repair hook has been set.
    installMaintenanceWindows();
}

}  // namespace shell
