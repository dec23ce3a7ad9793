// The state and work of F_Classe: the classes of the school in their display order (by cycle,
// highest first, then by Ordre), with a class number given by the program, moves that change
// the order, and the order written back at quitting.
//
// A new class takes a number above every Num of Classes and every class number that
// subscribers (abonne.num_classe) and loans (pret.Num_Classe) hold, so a deleted class's
// number is never given to another class while rows still point at it.
#pragma once

#include "library/lists/entry_list.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace lib {

// Text of a cycle code in the grid ("Primaire", "Moyen", "Secondaire", "Spérieur", else "").
QString Nom_Cycle(int cycle);
// The cycles offered by the entry panel's list, by code.
const QStringList& cycleChoices();
// The number a new class takes on Base_Principale.
int32_t Prochain_Num_Classe();

class ClassList : public EntryList {
public:
    ClassList();

    void load() override;

    // The entry panel: the name, the cycle chosen (its code; -1 none) and the year.
    QString name, year;
    int cycle = 0;

    // New: empty name and year; the cycle keeps its last choice.
    void startNew() override;
    Open startModify() override;
    // Validate: a name and a year given; the year must fit its 16-bit field; a modification
    // equal to its reference values writes nothing. The row is shown in place (a new class at
    // the foot) with the cycle as the list names it, and selected.
    Save save() override;

    // Moves the selected class one row up (-1) or down (+1) in the list only; false (with a
    // beep) when there is no row to move to.
    bool move(int delta);
    bool orderChanged() const { return orderChanged_; }
    // Writes Ordre 0, 1, 2, ... in the order listed, in one transaction.
    void saveOrder();

private:
    QString nameRef_, yearRef_;
    int cycleRef_ = 0;
    bool orderChanged_ = false;
};

}  // namespace lib
