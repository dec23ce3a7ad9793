/*
 * Entry points the main window calls. The modal windows live on the stack, so each is destroyed
 * when showModal returns. The modeless ones go through ui::showOnce. The menu prints run under
 * guarded, which shows an engine error and discards the print outcome.
 */
#include "inventory/reports/reports.h"

#include "inventory/reports/article_window.h"
#include "inventory/reports/assignment_window.h"
#include "inventory/reports/lookups.h"
#include "inventory/reports/main_prints.h"
#include "inventory/reports/period_window.h"
#include "inventory/reports/section_window.h"

namespace reports {

void showAssignmentInventory(QWidget* parent)
{
    inv_salF window(parent);
    window.showModal();
}

void showSectionInventory(QWidget* parent)
{
    ui::showOnce<form3b>([parent] { return new form3b(parent); });
}

void showArticleInventory(QWidget* parent)
{
    ui::showOnce<Form3>([parent] { return new Form3(parent); });
}

void showPeriodRegister(QWidget* parent)
{
    periode window(parent);
    window.showModal();
}

void runNumberedMaterial(QWidget* parent)
{
    guarded([parent] { printNumberedMaterial({.parent = parent}); });
}

void runRecapByArticle(QWidget* parent)
{
    guarded([parent] { printRecapByArticle({.parent = parent}); });
}

}  // namespace reports
