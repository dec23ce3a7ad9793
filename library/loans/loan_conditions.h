// cond_pret: the loan conditions (days and most titles on loan, for teachers and pupils),
// edited on the single row of table cond_pret, which the base reads and writes (library_db.h).
//
// Promises: each value must be a whole number from 1 to 32 767, else "Saisie incorrecte"
// (title "ATTENTION") and nothing is written; an empty box gives "Saisie incomplète".
#pragma once

#include "platform/ui/ui.h"

#include <QLabel>
#include <array>
#include <optional>

namespace lib {

// The four values (Nbre_jour_P, Nbre_livre_P, Nbre_jour_E, Nbre_Livre_E) as typed; shows the
// refusal and returns nothing when one is empty or not a whole number in 1..32767.
std::optional<std::array<int, 4>> Controle_Conditions(const std::array<QString, 4>& texts);

class F_Cond_Pret : public ui::Window {
    Q_OBJECT
public:
    explicit F_Cond_Pret(QWidget* parent = nullptr);
    void cmdValider();  // Image1(0)
    void cmdQuitter();  // Image1(1)
    ui::TextBox* texte(int i) const { return text_[i]; }
    QLabel* libelle(int i) const { return labels_[i]; }

private:
    ui::TextBox* text_[4] = {};
    QLabel* labels_[6] = {};
};

}  // namespace lib
