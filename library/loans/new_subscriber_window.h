// The window Abonne_N: a new subscriber, opened by the subscriber register under Echange_Fiche.
// Its state and its save are NewSubscriber's; the window shows the form.
#pragma once

#include "library/loans/new_subscriber.h"
#include "platform/ui/window.h"

class QLabel;

namespace lib {

class SubscriberForm;

class Abonne_N : public ui::Window {
    Q_OBJECT
public:
    explicit Abonne_N(QWidget* parent = nullptr);
    // The classes and the subscribers of the card test. False after an engine error (reported).
    bool load();

    NewSubscriber& work() { return work_; }
    SubscriberForm* form() const { return form_; }
    // Image2(0): the save; the window closes once saved.
    void cmdEnregistrer();
    // Image2(1): nothing saved, "-1".
    void cmdQuitter();

private:
    NewSubscriber work_;
    SubscriberForm* form_ = nullptr;
};

// The register's Nouveau: shows Abonne_N modally (Texte_Temp_2 is "-1" when nothing was saved).
void showNewSubscriber(QWidget* parent);

}  // namespace lib
