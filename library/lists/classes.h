// F_Classe: the classes of the school, with their display order; and the class numbering.
//
// A new class takes a number above every Num of Classes and every class number that
// subscribers (abonne.num_classe) and loans (pret.Num_Classe) hold, so a deleted class's
// number is never given to another class while rows still point at it.
#pragma once

#include "library/lists/list_window.h"

#include <cstdint>

namespace lib {

// Text of a cycle code in the grid ("Primaire", "Moyen", "Secondaire", "Spérieur", else "").
QString Nom_Cycle(int cycle);
// The number a new class takes on Base_Principale.
int32_t Prochain_Num_Classe();

class F_Classe : public ListWindow {
    Q_OBJECT
public:
    explicit F_Classe(QWidget* parent = nullptr);

    void cmdNouveau() override;
    void cmdModifier() override;
    void cmdSupprimer() override;
    void cmdQuitter() override;
    void cmdValider() override;
    void cmdMonter();    // Image3(0)
    void cmdDescendre(); // Image3(1)

    QComboBox* cycle() const { return combo_; }

private:
    void Remplit_Grille_Classes();
    bool Enregistre_Classe();
    void deplace(int delta);
    void Enregistre_Ordre_Classes();

    bool ordreChange_ = false;
    QString refNom_, refAnnee_;
    int refCycle_ = 0;
    ui::PictureCommand* image3_[2] = {};
    QLabel* mode_ = nullptr;
    QComboBox* combo_ = nullptr;
};

}  // namespace lib
