// The window the library's registers are made of (titles, subscribers): the register view of
// the shared design (heading with its shadow, picture commands with hover hints, column titles
// over the grid), and the criteria panel "Critères de sélection": the frame "Afficher . . . "
// with the whole list or "Une sélection sur . . .", the latter showing a tab control whose
// pages each register adds with their own boxes, apply and reset pictures.
//
// While the panel is open the commands other than Quitter are hidden; Quitter stays usable.
// A criterion that lists rows refreshes the grid and closes the panel; one that lists nothing
// leaves the list and the panel as they were (the register's listing said so).
#pragma once

#include "common/window_designs/register_window.h"
#include "library/base/fiche_register.h"

#include <functional>
#include <vector>

class QRadioButton;

namespace lib {

// The boxes and lists under `root` keep a white ground on the coloured windows and panels
// (a disabled box a grey one), whatever ground their window gives its children.
void whiteBoxes(QWidget* root);

struct FicheLook {
    common::RegisterLook look{};
    int quitIndex = 0;           // the command that stays while a panel is open
    int mainIndex = 1;           // what a double-click on a row runs
    QString allCaption{};        // "La totalité des titres"
    int width = 0, height = 0;   // twips; 0: as the columns and commands need
};

class FicheWindow : public common::RegisterWindow {
    Q_OBJECT
public:
    FicheWindow(FicheRegister& listing, const FicheLook& look, QWidget* parent);

    // The criteria panel.
    QWidget* criteriaPanel() const { return panel_; }
    ui::TabPanel* criteriaTab() const { return criteriaTab_; }
    QRadioButton* criteriaOption(int i) const { return options_[i]; }
    void openCriteria();
    void closeCriteria();
    // Image2(0): the whole list (its statement at load), "ce critère" when it lists nothing.
    void applyWhole();
    // The reset of a tab: back to its first page and to the whole list (the tabs hide).
    void resetCriteria();
    // What a criterion's outcome does to the window.
    void afterCriteria(common::FilterOutcome outcome);

protected:
    // A page of the tab control, with its apply and reset pictures (Image2(apply),
    // Image2(reset)); the register places its own boxes on it.
    QWidget* addCriteriaPage(const QString& caption, const QString& pageName, int applyIndex, int resetIndex,
                             std::function<void()> apply);
    // The commands other than Quitter, hidden while a panel is open.
    void showCommands(bool shown);
    FicheRegister& fiches_;
    FicheLook fiche_;

private:
    QWidget* panel_ = nullptr;
    ui::TabPanel* criteriaTab_ = nullptr;
    QRadioButton* options_[2] = {};
};

}  // namespace lib
