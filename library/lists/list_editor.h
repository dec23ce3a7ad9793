// F_2: the list editor of publishers, collections, themes and authors (Genre_Liste 0..3),
// also used as a chooser: on quitting, Texte_Temp_2 holds the Num of the selected entry
// (empty when the list is empty).
#pragma once

#include "library/lists/list_window.h"

#include <cstdint>

namespace lib {

class F_2 : public ListWindow {
    Q_OBJECT
public:
    // Reads the kind from Mode_Dialogue, as the callers hand it in.
    explicit F_2(QWidget* parent = nullptr);

    void cmdNouveau() override;
    void cmdModifier() override;
    void cmdSupprimer() override;
    void cmdQuitter() override;
    void cmdValider() override;

    int16_t genre() const { return genre_; }

private:
    void Remplit_Grille_Liste();
    bool Enregistre_Element_Liste();

    int16_t genre_ = 0;
    QString table_;
    QString sql_;
    QString refFr_, refAr_;
    ui::Panel3D* titre_ = nullptr;
};

}  // namespace lib
