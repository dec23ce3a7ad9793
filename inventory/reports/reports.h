// The general inventory reports the main window opens: the inventories by assignment (modal),
// by section and by article (modeless, each open once: a second call brings it to the front),
// the register over a period (modal), and the two prints of its "Editions" menu. The menu's
// own checks (no item in service, no section, no sub-section) are the main window's.
#pragma once

class QWidget;

namespace reports {

void showAssignmentInventory(QWidget* parent);  // inv_salF
void showSectionInventory(QWidget* parent);     // form3b
void showArticleInventory(QWidget* parent);     // Form3
void showPeriodRegister(QWidget* parent);       // periode
void runNumberedMaterial(QWidget* parent);      // mnu_mat_num
void runRecapByArticle(QWidget* parent);        // mnu_recap_article

}  // namespace reports
