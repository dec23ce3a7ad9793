// The window Abonnes: the file of one subscriber, opened by the subscriber register under
// Echange_Fiche, with its loan side: the history grid, the buttons "Nouveau prêt" and
// "Restitution", the search-and-loan tabs and the return panel. The subscriber's state and save
// are SubscriberFile's, the loan side's its LoanDesk's; the window shows them.
#pragma once

#include "library/loans/subscriber_file.h"
#include "platform/ui/window.h"

#include <functional>
#include <map>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {
class DateBox;
class Grid;
class KeyedCombo;
class Panel3D;
class TabPanel;
class TextBox;
}  // namespace ui

namespace lib {

class SubscriberForm;

class Abonnes : public ui::Window {
    Q_OBJECT
public:
    explicit Abonnes(QWidget* parent = nullptr);
    // The subscriber of Texte_Temp_2 with his history. False when there is none (Texte_Temp_2
    // "-1") or after an engine error (reported): the window is then not shown.
    bool load();

    SubscriberFile& file() { return file_; }
    SubscriberForm* form() const { return form_; }
    ui::Grid* history() const { return grid_; }
    QPushButton* button(int i) const { return buttons_[i]; }  // SSCommand1(0), SSCommand1(1)
    ui::TabPanel* loanTabs() const { return tabs_; }
    QWidget* returnPanel() const { return returnPanel_; }
    QCheckBox* criterion(int i) const { return checks_[i]; }
    ui::TextBox* criterionBox(int i) const { return criteria_[i]; }  // Text4(0), Text4(1)
    ui::KeyedCombo* list(int i) const { return lists_[i]; }         // Combo3(0), Combo3(1)
    QLabel* label(int index) const;                                 // Label1(index)
    ui::DateBox* loanDate() const { return loanDate_; }             // Text1(10)
    ui::TextBox* returnDate() const { return returnDate_; }         // Text1(11)

    void cmdEnregistrer();   // Image2(0)
    void cmdQuitter();       // Image2(1)
    void cmdNouveauPret();   // SSCommand1(0)
    void cmdRestitution();   // SSCommand1(1)
    void cmdRecherche();     // Image2(3)
    void cmdValiderPret();   // Image2(2)
    void closeTabs();        // Image2(4), Image2(5)
    void cmdValiderRetour(); // Image2(7)
    void closeReturn();      // Image2(6)
    void clickHistory(int row);

    // The book chooser of the search (rech_livre by default); tests put their own.
    void setBookChooser(std::function<void()> chooser);

private:
    void buildLoanSide(QWidget* panel);
    void showHistory();
    void showTitle(int firstLabel, const ShownTitle& t);
    void captionArabic();

    SubscriberFile file_;
    QWidget* panel_ = nullptr;
    SubscriberForm* form_ = nullptr;
    QPushButton* buttons_[2] = {};
    ui::Grid* grid_ = nullptr;
    ui::TabPanel* tabs_ = nullptr;
    QCheckBox* checks_[4] = {};
    ui::TextBox* criteria_[2] = {};
    ui::KeyedCombo* lists_[2] = {};
    ui::DateBox* loanDate_ = nullptr;
    QWidget* returnPanel_ = nullptr;
    ui::TextBox* returnDate_ = nullptr;
    std::map<int, QLabel*> labels_;
};

// The register's Modif / Prêt: shows Abonnes modally for the Num in Texte_Temp_2 (Texte_Temp_2 is
// "-1" when nothing was saved).
void showSubscriberFile(QWidget* parent);

}  // namespace lib
