// F_Classe: the classes of the school, with their display order; and the class numbering.
//
// A new class takes a number above every Num of Classes and every class number that
// subscribers (abonne.num_classe) and loans (pret.Num_Classe) hold, so a deleted class's
// number is never given to another class while rows still point at it.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <cstdint>

namespace lib {

// Text of a cycle code in the grid ("Primaire", "Moyen", "Secondaire", "Spérieur", else "").
QString Nom_Cycle(int cycle);
// The number a new class takes on Base_Principale.
int32_t Prochain_Num_Classe();

class F_Classe : public ui::Window {
    Q_OBJECT
public:
    explicit F_Classe(QWidget* parent = nullptr);

    void clickGrid(int row);
    void cmdNouveau();
    void cmdModifier();
    void cmdSupprimer();
    void cmdQuitter();
    void cmdValider();
    void cmdAnnuler();
    void cmdMonter();    // Image3(0)
    void cmdDescendre(); // Image3(1)

    ui::Grid* grid() const { return grid_; }
    ui::TextBox* texte(int i) const { return text_[i]; }
    QComboBox* cycle() const { return combo_; }
    bool enSaisie() const;
    int ligneChoisie() const { return selected_; }
    int nombreLignes() const { return count_; }

private:
    void Remplit_Grille_Classes();
    void selectRow(int row);
    void masque();
    void affiche();
    void fermePanneau();
    bool Enregistre_Classe();
    void deplace(int delta);
    void Enregistre_Ordre_Classes();
    void erreur(const db::Error& e);

    db::Recordset rs_;
    int selected_ = 0;
    int count_ = 0;
    bool nouveau_ = false;
    bool ordreChange_ = false;
    QString refNom_, refAnnee_;
    int refCycle_ = 0;
    ui::Grid* grid_ = nullptr;
    ui::PictureCommand* image2_[4] = {};
    ui::PictureCommand* image3_[2] = {};
    ui::HintLabel* hint_ = nullptr;
    ui::Panel3D* panel_ = nullptr;
    QLabel* mode_ = nullptr;
    ui::TextBox* text_[2] = {};
    QComboBox* combo_ = nullptr;
    ui::PictureCommand* image1_[2] = {};
};

}  // namespace lib
