/*
 * Abonne_N builds the new-subscriber window in twips: an orange panel with a red border, a
 * heading, two picture commands and the shared SubscriberForm laid out by look(). Its data lives
 * in NewSubscriber, and a class picked in the form goes through work_.chooseClass before the form
 * redraws the class. load reads the data before the form is shown. The window closes with 1 only
 * after a save that succeeded; quitting, or a load that fails in showNewSubscriber, leaves
 * Texte_Temp_2 at "-1".
 */
#include "library/loans/new_subscriber_window.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/loans/subscriber_form.h"
#include "platform/ui/ui.h"

#include <QLabel>

namespace lib {

namespace {

constexpr int kWidth = 7155, kHeight = 6135;

const SubscriberFormLook& look()
{
    // Built once and shared; the card field is editable in this window.
    static const SubscriberFormLook l{
        .labels = {{{9, 10, "رقم البطاقة"},
                    {0, 4, "اللـقـب"},
                    {1, 5, "الإســـم"},
                    {11, 6, "تاريخ الميلاد"},
                    {2, 7, "الـمـكان"},
                    {3, 8, "الـعـنوان"}}},
        .classFrame = QStringLiteral("SSFrame1"),
        .classArrow = 12,
        .classLabel = 13,
        .classImage = 2,
        .width = kWidth,
        .cardEditable = true,
    };
    return l;
}

}  // namespace

Abonne_N::Abonne_N(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("Abonne_N"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);

    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(panel, 0, 0, kWidth, kHeight);
    ui::setColors(panel, Qt::black, ui::palette::lightOrange);
    panel->setAutoFillBackground(true);
    auto* shape = new ui::Shape(QStringLiteral("Shape1"), panel, ui::Shape::Kind::Rectangle);
    shape->setBorder(Qt::red, 2);
    // The border is inset by 60 twips on each side of the panel.
    ui::placeTwips(shape, 60, 60, kWidth - 120, kHeight - 120);

    auto* heading = new QLabel(QStringLiteral("Nouvel abonné"), panel);
    heading->setObjectName(QStringLiteral("Label3"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameStyle(QFrame::Box | QFrame::Plain);
    heading->setFont(ui::palette::largeFont());
    ui::setColors(heading, Qt::red, ui::palette::lightYellow);
    ui::placeTwips(heading, 240, 200, 3000, 450);

    ui::pictureCommand(panel, QStringLiteral("Image2_0"), QStringLiteral("valider"), kWidth - 1500, 140,
                       [this] { cmdEnregistrer(); });
    ui::pictureCommand(panel, QStringLiteral("Image2_1"), QStringLiteral("quitter"), kWidth - 840, 140,
                       [this] { cmdQuitter(); });
    ui::installHoverReset(panel);

    form_ = new SubscriberForm(panel, this, 1050, look());
    // The entry changes first, so the form redraws the class that was actually stored.
    connect(form_, &SubscriberForm::classChosen, this, [this](int index) {
        work_.chooseClass(index);
        form_->showClass(work_.entry);
    });
}

bool Abonne_N::load()
{
    try {
        work_.load();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    // The form is filled only after the classes and Rs_Abonne have loaded.
    form_->show(work_.entry, work_.classes());
    return true;
}

void Abonne_N::cmdEnregistrer()
{
    form_->readInto(work_.entry);
    // A refused or failed save keeps the window open with the entry as typed.
    if (work_.save() == SubscriberSave::Saved)
        unload(1);
}

void Abonne_N::cmdQuitter()
{
    // "-1" tells the register that nothing was saved.
    globals::Texte_Temp_2 = QStringLiteral("-1");
    unload(0);
}

void showNewSubscriber(QWidget* parent)
{
    Abonne_N w(parent);
    if (!w.load()) {
        // A failed load reports the error and gives the same "-1" as quitting, without showing the
        // window.
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return;
    }
    w.showModal();
}

}  // namespace lib
