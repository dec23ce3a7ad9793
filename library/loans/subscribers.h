// What the subscriber windows share without a widget: the classes as they list them, the
// identity of a subscriber as typed in Abonne_N and Abonnes with the checks a save makes first,
// the values a save writes into `abonne`, the row handed back to the register (Retour_Abonne)
// and the key rules of their boxes.
//
// Promises:
//  - A pupil is saved with the class chosen, its level and cycle copied from the class's row;
//    a pupil without a class (none in the school, or none chosen) gets num_classe -1 and keeps
//    the level and cycle he had. A teacher's class fields are never written.
//  - A birth date is stored only when it is ten characters long and a valid day/month/year
//    date; a shorter text stores no date (Null) but still goes back to the register as typed;
//    a ten-character text that is no date is refused ("Date Incorrecte") before anything is
//    written.
//  - Rs_Abonne is the one program-wide recordset of every subscriber, removed ones included,
//    on "select * from abonne " (trailing blank).
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace lib {

// The statements of the class lists: Abonne_N opens it with two blanks before "order",
// the register and the subscriber file with one.
inline constexpr const char* kClassesNew = "select * from classes  order by Cycle desc, ordre";
inline constexpr const char* kClassesList = "select * from classes order by Cycle desc, ordre";
inline constexpr const char* kAbonnes = "select * from abonne ";

struct ClassEntry {
    qint64 num = -1;
    QString name;  // Classe, with its leading blank as the lists show it
    int niveau = 0, cycle = 0;
};

// The classes by cycle, highest first, then by display order (List1 and List2 of the windows).
class ClassChoices {
public:
    // Engine errors reach the caller.
    void read(db::Database& base, const QString& statement = QString::fromLatin1(kClassesList));
    const std::vector<ClassEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    int size() const { return int(entries_.size()); }
    // The first class of that number; -1 (or null) when none.
    int indexOf(qint64 num) const;
    const ClassEntry* find(qint64 num) const;
    // Nom_Classe: the name with its leading blank; empty for -1 or a number no class carries.
    QString nameOf(qint64 num) const;

private:
    std::vector<ClassEntry> entries_;
};

// How a save of Abonne_N or Abonnes ended.
enum class SubscriberSave {
    Unchanged,  // nothing to write (Abonnes): no message, the window stays
    Refused,    // a check refused: nothing written, the window stays with its input
    Failed,     // the engine refused: nothing written, reported, the window stays
    Aborted,    // the subscriber is no longer there (Abonnes): "-1", the window closes
    Saved,      // written and handed back, the window closes
};

// The boxes and options of Abonne_N and Abonnes.
struct SubscriberEntry {
    QString carte, nom, prenom, naissance, lieu, adresse;  // Text1(8), (0), (1), (6), (2), (3)
    bool etudiant = true;                                  // Option1(0), else Option1(1)
    bool masculin = true;                                  // Option2(0), else Option2(1)
    std::optional<qint64> classe;  // the class label's key (none: no class)
    QString classeNom;             // the class label's caption
};

// "Saisie incomplète" (critical, "ATTENTION") when the surname, the first name or the card is
// blank. True when the entry passes.
bool checkRequired(const SubscriberEntry& e);
// "Date Incorrecte" (critical, "ATTENTION") for a ten-character birth date that is no date.
bool checkBirthDate(const SubscriberEntry& e);
// D_naiss as written: the date when the trimmed text is ten characters long, else Null.
QVariant birthDateValue(const QString& text);
// Retour_Abonne: card, surname, first name, birth date as typed, "Etudiant" or "Enseignant",
// the class name for a pupil or the address for a teacher (each trimmed).
QStringList retourAbonne(const SubscriberEntry& e);
// Writes the identity, the status with the class, and the sex into the row being edited or
// added (not the card). `classes` gives the chosen class's level and cycle.
void writeSubscriber(db::Recordset& rs, const SubscriberEntry& e, const ClassChoices& classes);
// A save on its own handle (Base_Temp) ends: Rs_Abonne and the handle closed, the library
// database opened again (Rouvre_Base_Biblio: one the program may no longer write is still read).
// False when it cannot be, the program then ending.
bool endSubscriberSave();
// After an engine error in such a save: the row given up, the error shown (a right refused as
// that right), the save ended, `reopen` run on the library database and "-1" handed back.
SubscriberSave failedSubscriberSave(const db::Error& e, const std::function<void()>& reopen);

// Rs_Abonne opened (again) on a handle.
void openRsAbonne(db::Database& base);
// The name of a subscriber as messages give it: the trimmed surname, two blanks and the
// trimmed first name; "? ? ? ?" for a missing surname; a missing first name is left out.
QString subscriberName(const db::Recordset& rs);

// Key rules of the boxes (codes as typed; 0 drops the key).
int capitalKey(int code);                            // a..z become A..Z
int firstCapitalKey(const QString& box, int code);   // the same while the box is blank
int cardKey(int code);                               // a blank is dropped, letters in capitals

}  // namespace lib
