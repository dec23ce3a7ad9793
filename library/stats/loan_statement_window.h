// statis1 (the loans of one subscriber) and statis (the borrowers of one title): one window
// told which member it lists, over LoanStatement.
#pragma once

#include "library/stats/loan_statement.h"
#include "platform/ui/ui.h"

#include <QLabel>
#include <QRadioButton>

namespace lib::stats {

class LoanStatementWindow : public ui::Window {
    Q_OBJECT
public:
    LoanStatementWindow(Member member, QWidget* parent = nullptr);
    void load();  // Form_Load

    void cmdAfficher();     // Image1(0)
    void cmdFermerCadre();  // Image1(1)
    void cmdChercher();     // Image1(2), Enter in the box
    void cmdChoisir();      // Image1(3)
    void cmdImprimer();     // Image2(1)
    void cmdAutreChoix();   // Image2(2)

    LoanStatement& statement() { return statement_; }
    ui::TextBox* box() const { return box_; }
    ui::Grid* grid() const { return grid_; }
    QWidget* choiceFrame() const { return frame_; }
    QWidget* listPanel() const { return panel_; }
    QLabel* found(int i) const { return found_[i]; }    // the names found in the frame
    QLabel* listed(int i) const { return listed_[i]; }  // the names over the list
    QRadioButton* option(int i) const { return options_[i]; }

private:
    void showNames();
    void showRows();

    LoanStatement statement_;
    ui::TextBox* box_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::Panel3D* frame_ = nullptr;
    ui::Panel3D* panel_ = nullptr;
    QLabel* found_[2] = {};
    QLabel* listed_[2] = {};
    QRadioButton* options_[2] = {};
};

}  // namespace lib::stats
