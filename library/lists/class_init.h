// F_Init: builds the whole table Classes from counts per level of one cycle.
//
// Promises: Construit_Classes() reopens the database (Ouvre_Base_Biblio), then deletes every
// class and writes the new ones (Num 1, 2, ... and Ordre = Num, highest level first) in one
// transaction; any failure rolls everything back, shows "Erreur N° ..." (title "DIVAREDAD")
// and no success message.
#pragma once

#include "platform/ui/ui.h"

#include <QRadioButton>
#include <cstdint>
#include <vector>

namespace lib {

// Level labels of a cycle (0 primary: 5 levels, 1 middle: 4, 2 secondary: 3), index 1..n.
QStringList Libelles_Niveaux(int cycle);
// counts[L] = number of classes of level L (index 0 unused). True when built.
bool Construit_Classes(int cycle, const std::vector<int>& counts);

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
