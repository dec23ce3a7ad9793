// F_2: the list editor of publishers, collections, themes and authors (Genre_Liste 0..3),
// also used as a chooser: on quitting, Texte_Temp_2 holds the Num of the selected entry
// (empty when the list is empty).
#pragma once

#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <cstdint>

namespace lib {

class F_2 : public ui::Window {
    Q_OBJECT
public:
    // Reads the kind from Mode_Dialogue, as the callers hand it in.
    explicit F_2(QWidget* parent = nullptr);

    // Handlers, one per command, public so that tests drive them.
    void clickGrid(int row);
    void cmdNouveau();
    void cmdModifier();
    void cmdSupprimer();
    void cmdQuitter();
    void cmdValider();
    void cmdAnnuler();

    int16_t genre() const { return genre_; }
    ui::Grid* grid() const { return grid_; }
    ui::TextBox* texte(int i) const { return text_[i]; }
    bool enSaisie() const;  // the entry panel shows
    int ligneChoisie() const { return selected_; }
    int nombreLignes() const { return count_; }

private:
    void Remplit_Grille_Liste();
    void selectRow(int row);
    void Masque_Boutons_Liste();
    void Affiche_Boutons_Liste();
    void fermePanneau();
    bool Enregistre_Element_Liste();
    void erreur(const db::Error& e);

    int16_t genre_ = 0;
    QString table_;
    QString sql_;
    db::Recordset rs_;
    int selected_ = 0;
    int count_ = 0;
    bool nouveau_ = false;
    QString refFr_, refAr_;
    ui::Panel3D* titre_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::PictureCommand* image2_[4] = {};
    ui::HintLabel* hint_ = nullptr;
    ui::Panel3D* panel_ = nullptr;
    ui::TextBox* text_[2] = {};
    ui::PictureCommand* image1_[2] = {};
};

}  // namespace lib
