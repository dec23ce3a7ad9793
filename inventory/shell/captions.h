// What bascule_1 and Libelles_Icones put on the main window, as plain data: the fiscal-year
// states of the menus and the captions of the labels in a language.
#pragma once

#include <QString>
#include <cstdint>

namespace shell {

struct FiscalYearStates {
    bool mnu_4 = true;
    bool mnu_cloture = true;
    bool mnu_annuleclotore = false;
    bool mnuvoir = false;
};
// From Dernier_Exercice and Decalage_Exercice.
FiscalYearStates fiscalYearStates(int16_t dernierExercice, int16_t decalageExercice);

// Caption of Label5(0..2), Label1(0..2), Label3(0..2) by objectName ("Label5_0", ...), from the
// globals in force, in a language. Label3(0) and (2) keep their French text in both.
QString labelCaption(const QString& name, int16_t langue);

// Icon caption: the initial caption until Libelles_Icones first runs.
QString iconCaption(int index, int16_t langue, bool initial);

}  // namespace shell
