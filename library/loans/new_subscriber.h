// The new-subscriber window's own work, without a window (Abonne_N): the entry preset with the
// first class of the school, the card test among every subscriber (removed ones included), and
// the save through the second handle.
//
// Promises:
//  - Every refusal comes before anything is written and keeps the entry as typed: a blank
//    surname, first name or card, a birth date that is no date, a card another subscriber holds
//    ("Numéro de carte déjà attribué à l'abonné : " and his name).
//  - A save that passed its checks closes the library database, writes the row through
//    Base_Temp and reopens the database whatever happens. Saved, it hands back the new Num with
//    its sign blank and the register's row (Retour_Abonne). An engine error is reported, hands
//    back "-1" and leaves the window open with Rs_Abonne and the classes on the reopened handle.
#pragma once

#include "library/loans/subscribers.h"

namespace lib {

class NewSubscriber {
public:
    // Remplit_Classes (the first class chosen), then Rs_Abonne. Engine errors reach the caller.
    void load();
    SubscriberEntry entry;
    const ClassChoices& classes() const { return classes_; }
    // The class panel's choice (an index of classes()); out of range chooses nothing.
    void chooseClass(int index);

    // Enregistre_Abonne.
    SubscriberSave save();

private:
    void reopenAfterFailure();
    ClassChoices classes_;
};

}  // namespace lib
