// F_Init: builds the whole table Classes from counts per level of one cycle, through the work
// of class_build.h.
#pragma once

#include "platform/ui/ui.h"

#include <QRadioButton>
#include <vector>

namespace lib {

class F_Init : public ui::Window {
    Q_OBJECT
public:
    explicit F_Init(QWidget* parent = nullptr);

    void choisir(int cycle);      // an option (or its Arabic label)
    void cmdOk();                 // SSCommand1
    void cmdConstruire();         // the open frame's build button
    void cmdAbandon();            // any abandon button
    ui::TextBox* compte(int cycle, int level) const { return boxes_[cycle][level]; }
    QLabel* total(int cycle) const { return totals_[cycle]; }
    bool cadreVisible(int cycle) const;
    bool construit() const { return built_; }
    QRadioButton* option(int cycle) const { return options_[cycle]; }
    QLabel* libelleArabe(int cycle) const { return labelsA_[cycle]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The option of a cycle and its Arabic label in red (the pointer over either), or all in black.
    void marque(int cycle);
    void Calcule_Total_Classes(int cycle);
    int totalDe(int cycle) const;

    QRadioButton* options_[3] = {};
    QLabel* labelsA_[3] = {};
    ui::Panel3D* choix_ = nullptr;
    QWidget* frames_[3] = {};
    std::vector<ui::TextBox*> boxes_[3];
    QLabel* totals_[3] = {};
    int cycle_ = -1;
    bool built_ = false;
};

}  // namespace lib
