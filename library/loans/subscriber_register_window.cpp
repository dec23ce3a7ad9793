/*
 * Builds the subscriber register windows on FicheWindow. The shared base owns the
 * SubscriberRegister, adds the two criteria tabs and forwards what is typed to the register's
 * filters. J_abon and Reintegr each map command indexes to their own actions. J_abon opens the
 * entry windows through two replaceable callbacks, passes the subscriber number in
 * globals::Texte_Temp_2, then has the register take back the handed-back row.
 * showSubscriberRegister and showReadmission build a window, load it and run it modally.
 */
#include "library/loans/subscriber_register_window.h"

#include "common/state/globals.h"
#include "library/loans/new_subscriber_window.h"
#include "library/loans/subscriber_window.h"
#include "platform/ui/ui.h"

#include <QLabel>

namespace lib {

using Kind = SubscriberRegister::Kind;

// The base binds *subscribers before the pointer moves into register_. Only the pointer moves, so
// the reference stays valid.
SubscriberRegisterWindow::SubscriberRegisterWindow(std::unique_ptr<SubscriberRegister> subscribers, QWidget* parent)
    : FicheWindow(*subscribers, SubscriberRegister::look(subscribers->kind()), parent),
      register_(std::move(subscribers))
{
    buildCriteria();
}

void SubscriberRegisterWindow::buildCriteria()
{
    const ui::LabelLook arabicCaption{.font = ui::palette::arabicFont(ui::palette::points::normal)};
    // Every box has the same 330-twip height, at the caller's position and width.
    const auto box = [](QWidget* page, const QString& name, int length, int l, int t, int w) {
        auto* b = new ui::TextBox(name, page);
        b->setMaxLength(length);
        b->setFont(ui::palette::textFont());
        ui::placeTwips(b, l, t, w, 330);
        return b;
    };

    QWidget* carte = addCriteriaPage(QStringLiteral("N° de Carte"), QStringLiteral("SSTab1_0"), 3, 2,
                                     [this] { applyCarte(); });
    ui::label(carte, QStringLiteral("Label1_13"), QStringLiteral("N° de carte"), 240, 400, 1200, 300);
    card_ = box(carte, QStringLiteral("Text1_4"), 10, 1500, 370, 1500);
    card_->setKeyFilter([](int code, QLineEdit*) { return capitalKey(code); });
    // Return in the card box applies the card criterion at once.
    connect(card_, &QLineEdit::returnPressed, this, [this] { applyCarte(); });

    QWidget* noms = addCriteriaPage(QStringLiteral("Nom, Prénom"), QStringLiteral("SSTab1_1"), 5, 4,
                                    [this] { applyNoms(); });
    ui::label(noms, QStringLiteral("Label4_0"), QStringLiteral("Nom"), 240, 300, 1200, 300);
    ui::label(noms, QStringLiteral("Label4_1"), QStringLiteral("اللـقـب"), 4000, 300, 1200, 300, arabicCaption);
    names_[0] = box(noms, QStringLiteral("Text1_0"), 20, 1200, 270, 2700);
    ui::label(noms, QStringLiteral("Label4_2"), QStringLiteral("Prénom"), 240, 780, 1200, 300);
    ui::label(noms, QStringLiteral("Label4_3"), QStringLiteral("الإســـم"), 4000, 780, 1200, 300, arabicCaption);
    names_[1] = box(noms, QStringLiteral("Text1_1"), 20, 1200, 750, 2700);
    // Return in the surname moves to the first name; Return there applies the name criteria.
    connect(names_[0], &QLineEdit::returnPressed, names_[1], [this] { names_[1]->setFocus(); });
    connect(names_[1], &QLineEdit::returnPressed, this, [this] { applyNoms(); });
}

bool SubscriberRegisterWindow::load()
{
    const bool ok = register_->load();
    // The grid is refreshed even after a failed load, so it shows the cleared list.
    refreshGrid();
    return ok;
}

void SubscriberRegisterWindow::applyCarte()
{
    afterCriteria(register_->filterCarte(card_->text()));
}

void SubscriberRegisterWindow::applyNoms()
{
    afterCriteria(register_->filterNoms(names_[0]->text(), names_[1]->text()));
}

void SubscriberRegisterWindow::cmdFiltre()
{
    openCriteria();
}

void SubscriberRegisterWindow::cmdQuitter()
{
    unload(0);
}

// ---------------------------------------------------------------- J_abon

J_abon::J_abon(QWidget* parent)
    : SubscriberRegisterWindow(std::make_unique<SubscriberRegister>(Kind::Subscribers), parent)
{
    // By default the real entry windows open. setEntryWindows replaces them.
    openNew_ = [this] { showNewSubscriber(this); };
    openFile_ = [this] { showSubscriberFile(this); };
}

void J_abon::setEntryWindows(std::function<void()> newSubscriber, std::function<void()> file)
{
    openNew_ = std::move(newSubscriber);
    openFile_ = std::move(file);
}

void J_abon::runCommand(int index)
{
    switch (index) {
    case 0: cmdNouveau(); break;
    case 1: cmdModifier(); break;
    case 2: cmdSupprimer(); break;
    case 3: cmdFiltre(); break;
    case 4: cmdQuitter(); break;
    default: break;
    }
}

void J_abon::cmdNouveau()
{
    // "-1" goes out in Texte_Temp_2 before the new-subscriber window opens, the same value Abonnes
    // leaves on quitting.
    globals::Texte_Temp_2 = QStringLiteral("-1");
    openNew_();
    // The row goes to the end; the chosen row and its highlight stay.
    if (register_->afterNew())
        grid_->setEnabled(true);
}

void J_abon::cmdModifier()
{
    // The chosen Num, or an empty string when nothing is listed, reaches the file window through
    // Texte_Temp_2.
    globals::Texte_Temp_2 = register_->chosenNumber();
    openFile_();
    // Called after every visit to the file window, whatever happened there.
    register_->afterModify();
}

void J_abon::cmdSupprimer()
{
    // The current row keeps its index: the rows below moved up into it.
    if (register_->removeChosen() == SubscriberRegister::Outcome::Done)
        chooseRow(register_->chosen());
}

// ---------------------------------------------------------------- Reintegr

Reintegr::Reintegr(QWidget* parent)
    : SubscriberRegisterWindow(std::make_unique<SubscriberRegister>(Kind::Removed), parent)
{
}

void Reintegr::runCommand(int index)
{
    switch (index) {
    case 2: cmdReintegrer(); break;
    case 3: cmdFiltre(); break;
    case 4: cmdQuitter(); break;
    default: break;
    }
}

// The outcome is not used; the register has already shown any message.
void Reintegr::cmdReintegrer()
{
    register_->readmitChosen();
}

void showSubscriberRegister(QWidget* parent)
{
    // The window lives on the stack for the modal run. load's result is not checked, so a failed
    // load shows an empty list.
    J_abon w(parent);
    w.load();
    w.showModal();
}

void showReadmission(QWidget* parent)
{
    Reintegr w(parent);
    w.load();
    w.showModal();
}

}  // namespace lib
