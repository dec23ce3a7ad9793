// The windows J_abon (the subscriber register) and Reintegr (the re-admission of removed
// subscribers): one register window of the library's design with the criteria panel of the
// subscribers (tab "N° de Carte" by card, tab "Nom, Prénom" by name prefixes). The work is
// SubscriberRegister's; J_abon adds the entry windows and the removal, Reintegr the re-admission.
#pragma once

#include "library/loans/subscriber_register.h"
#include "library/base/fiche_window.h"

#include <functional>
#include <memory>

namespace ui {
class TextBox;
}  // namespace ui

namespace lib {

class SubscriberRegisterWindow : public FicheWindow {
    Q_OBJECT
public:
    // The classes and the list at load. False after an engine error (reported; nothing listed).
    bool load();
    SubscriberRegister& subscribers() { return *register_; }

    // The criteria panel.
    ui::TextBox* cardBox() const { return card_; }               // Text1(4)
    ui::TextBox* nameBox(int i) const { return names_[i]; }      // Text1(0), Text1(1)
    void applyCarte();  // Image2(3)
    void applyNoms();   // Image2(5)

    void cmdFiltre();   // Image1(3)
    void cmdQuitter();  // Image1(4)

protected:
    SubscriberRegisterWindow(std::unique_ptr<SubscriberRegister> subscribers, QWidget* parent);
    // No print: the registers of subscribers have none.
    bool print(bool, report::Destination, const QString&) override { return false; }
    std::unique_ptr<SubscriberRegister> register_;

private:
    void buildCriteria();
    ui::TextBox* card_ = nullptr;
    ui::TextBox* names_[2] = {};
};

class J_abon : public SubscriberRegisterWindow {
    Q_OBJECT
public:
    explicit J_abon(QWidget* parent = nullptr);
    void runCommand(int index) override;
    void cmdNouveau();    // Image1(0)
    void cmdModifier();   // Image1(1), double-click
    void cmdSupprimer();  // Image1(2)
    // The entry windows (Abonne_N and Abonnes by default); tests put their own.
    void setEntryWindows(std::function<void()> newSubscriber, std::function<void()> file);

private:
    std::function<void()> openNew_, openFile_;
};

class Reintegr : public SubscriberRegisterWindow {
    Q_OBJECT
public:
    explicit Reintegr(QWidget* parent = nullptr);
    void runCommand(int index) override;
    void cmdReintegrer();  // Image1(2), double-click
};

// From the main window: modal, nothing in or out.
void showSubscriberRegister(QWidget* parent);
void showReadmission(QWidget* parent);

}  // namespace lib
