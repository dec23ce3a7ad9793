// What the new-title window (livres_N) and the title window (livres) share without a widget:
// the boxes of a title as typed, the four reference lists (publishers, collections, themes,
// authors) with their entry for none, the checks that run before a save writes anything, and
// the values a save writes.
//
// Promises:
//  - Entry 0 of each list stands for none (-1): a title without the reference, or with one
//    that matches no entry, shows it, and a save of it writes -1, even from an empty table.
//  - The acquisition date is checked with Controle_Date and a four-digit edition year must
//    give a date, before anything is written; the refusal is "Date Incorrecte".
#pragma once

#include "library/books/name_lists.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace lib {

// The Text1 boxes by index, as both windows name them.
enum TitleBox { Inventaire = 0, Cote = 1, Titre = 2, Tomes = 3, Exemplaires = 4, Tome = 5, DateEntree = 6, Prix = 7 };
// The reference lists by kind (Genre_Liste): Combo2(k).
enum TitleList { Editeur = 0, Collection = 1, Theme = 2, Auteur = 3 };

enum class SaveOutcome {
    Refused,    // a check refused: nothing written, the window stays with its input
    Failed,     // the database refused: nothing written, "-1", the window closes
    Saved,      // written and handed back, the window closes
    Unchanged,  // nothing to write (the title window): "-1", the window closes
};

struct TitleEntry {
    std::array<QString, 8> text1{};  // Text1(0..7)
    QString annee, lieu;             // Text2(2), Text2(3)
    std::array<int, 4> choix{};      // the position chosen in each list; 0 stands for none
    int langue = 0;                  // 0 Arabe, 1 Français, 2 Anglais, 3 Autre
};

// The four lists of the windows, named in the language of the window.
class TitleLists {
public:
    void load(bool arabic);           // all four, 0 to 3
    void load(int kind, bool arabic);  // one, after the list editor
    const RefNames& list(int kind) const { return lists_[size_t(kind)]; }
    // The number of the entry at a position; -1 (none) for entry 0 and out of range.
    qint64 keyAt(int kind, int position) const;
    QString nameAt(int kind, int position) const;
    // The position of a stored number: 0 for a number below 0 or one no entry carries.
    int positionOf(int kind, qint64 num) const;

private:
    std::array<RefNames, 4> lists_;
};

// The checks before a save, each showing its own refusal; true when the entry passes.
// "Saisie incomplète" when one of Text1(0) to Text1(6) is blank.
bool checkRequired(const TitleEntry& e);
// "Le N° du tome doit être inférieur ou égal au nombre de tomes".
bool checkVolumes(const TitleEntry& e);
// "Date Incorrecte" for the acquisition date or a four-digit edition year.
bool checkDates(const TitleEntry& e);
// Before the other checks of a save: a date of entry typed but no day (it stays in its box after
// its refusal on leaving) is refused with "Date Incorrecte"; a blank one is left to the checks.
bool checkTypedDay(const TitleEntry& e);

// The values written.
QVariant priceValue(const QString& text);    // 0 when blank, else the number read
QVariant editionDate(const QString& year);   // 1st January of a 4-character year, else Null
QVariant entryDate(const QString& text);     // the acquisition date typed day/month/year
// The number a box is read as: the number it begins with, blanks skipped, 0 when none.
double numberRead(const QString& text);

}  // namespace lib
