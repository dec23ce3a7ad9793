// The subscriber file's own work, without a window (Abonnes): the subscriber shown with his
// class, the loan limit of his stored profession, the change test against the values he was
// shown with, the class chosen in the class panel and the save through the second handle. The
// loan side of the same window is the LoanDesk it holds (loans.h).
//
// Promises:
//  - A save with nothing changed does nothing at all. Every other refusal comes before anything
//    is written and keeps the window and its input: a blank surname, first name or card, a
//    birth date that is no date.
//  - A save that passed its checks closes the library database, writes through Base_Temp and
//    reopens the database whatever happens. A subscriber no longer there ends with
//    "Enregistrement avorté" and "-1"; an engine error is reported, hands back "-1" and leaves
//    the window open with Rs_Abonne on the subscriber's row and the classes read again.
//  - The card is never written here, nor the removal mark.
#pragma once

#include "library/loans/loans.h"
#include "library/loans/subscribers.h"

#include <cstdint>

namespace lib {

class SubscriberFile {
public:
    SubscriberFile();
    SubscriberFile(const SubscriberFile&) = delete;
    SubscriberFile& operator=(const SubscriberFile&) = delete;

    // The subscriber whose Num is handed in Texte_Temp_2 with his loan history; false when no
    // subscriber has it (Texte_Temp_2 is then "-1"). Engine errors reach the caller.
    bool load();
    qint64 num() const { return num_; }

    SubscriberEntry entry;  // as the window shows it and the user edits it
    const SubscriberEntry& shown() const { return shown_; }
    const ClassChoices& classes() const { return classes_; }
    // The class panel's choice (an index of classes()); out of range chooses nothing.
    void chooseClass(int index);

    // Nbre_Livre_E or Nbre_livre_P, by the profession stored when the subscriber was shown.
    std::int16_t loanLimit() const { return limit_; }
    // The profession stored for the subscriber (Rs_Abonne's row): 0 pupil, else teacher.
    int storedProfession() const;

    // The change test.
    bool modified() const;
    // The save.
    SubscriberSave save();

    LoanDesk& loans() { return loans_; }
    const LoanDesk& loans() const { return loans_; }

private:
    void show();
    void reopenAfterFailure();

    qint64 num_ = 0;
    std::int16_t limit_ = 0;
    SubscriberEntry shown_;
    ClassChoices classes_;
    LoanDesk loans_;
};

}  // namespace lib
