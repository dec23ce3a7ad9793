/*
 * Builds and runs the supplier situation window on top of one SupplierSituation. The constructor
 * loads the situation for today's date before build() runs, because build() copies the loaded
 * heading, period, invoice date and number into its boxes. build() lays out every control in
 * twips. The two options in the print frame and the two in the language frame each start on their
 * first-listed defaults, which match the situation's own defaults. print() writes the boxes and
 * options back into the situation and only then runs its print command, so the print uses what the
 * window shows at that moment.
 */
#include "inventory/suppliers/situation_window.h"

#include "common/window_designs/date_box.h"
#include "inventory/lists/list_common.h"
#include "platform/ui/ui.h"

#include <QDate>
#include <QLabel>
#include <QRadioButton>

namespace suppliers {

namespace {

// Window size in twips; the red rectangle is inset 90 on each side, so it spans kWidth - 180 by
// kHeight - 180.
constexpr int kWidth = 7050, kHeight = 4500;

const ui::LabelLook kCaption{.fore = ui::palette::darkRed};

// Every option has the label font and a fixed height of 330 twips; only position, width and text
// vary.
QRadioButton* option(QWidget* parent, const QString& name, const QString& text, int l, int t, int w)
{
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(name);
    o->setFont(ui::palette::labelFont());
    ui::placeTwips(o, l, t, w, 330);
    return o;
}

// The frame is created with an empty caption; each frame's caption is a separate label placed
// inside it.
ui::Frame3D* frame(QWidget* parent, const QString& name, int l, int t, int w, int h)
{
    auto* f = new ui::Frame3D(name, QString(), parent);
    ui::placeTwips(f, l, t, w, h);
    return f;
}

}  // namespace

Sit_Fourn::Sit_Fourn(const SupplierTwin& twin, QWidget* parent) : ui::Window(parent), situation_(twin)
{
    setObjectName(twin.situationName);
    // Must run before build(): the heading label and the date and number boxes take their text
    // from what load() sets.
    lists::guarded([&] { situation_.load(QDate::currentDate()); });
    build();
}

void Sit_Fourn::build()
{
    setWindowTitle(QStringLiteral("Situation du Fournisseur . . ."));
    setSizeTwips(kWidth, kHeight);
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(panel, 0, 0, kWidth, kHeight);
    ui::installHoverReset(panel);
    auto* shape = new ui::Shape(QStringLiteral("Shape1"), panel, ui::Shape::Kind::Rectangle);
    shape->setBorder(Qt::red, 2);
    ui::placeTwips(shape, 90, 90, kWidth - 180, kHeight - 180);

    ui::label(panel, QStringLiteral("Label2"), situation_.heading, 240, 240, kWidth - 480, 400,
              {.font = ui::palette::largeFont(), .fore = ui::palette::darkRed, .align = Qt::AlignCenter});
    // The "(Inventaire Permanent)" line is drawn only for a twin with permanentMark set.
    if (situation_.twin().permanentMark)
        ui::label(panel, QStringLiteral("Label44"), QStringLiteral("(Inventaire Permanent)"), 240, 660, kWidth - 480,
                  300, {.fore = Qt::red, .align = Qt::AlignCenter});

    // The invoice: its number and its date.
    ui::label(panel, QStringLiteral("Label3_1"), QStringLiteral(" Facture N°"), 300, 1120, 1250, 330, kCaption);
    number_ = new ui::TextBox(QStringLiteral("Text2"), panel);
    number_->setMaxLength(20);
    ui::placeTwips(number_, 1600, 1100, 2050, 340);
    ui::label(panel, QStringLiteral("Label3_0"), QStringLiteral(" en date du"), 3800, 1120, 1250, 330, kCaption);
    dates_[2] = new ui::DateBox(QStringLiteral("Text1_2"), panel);
    ui::placeTwips(dates_[2], 5100, 1100, 1550, 340);

    // What to print.
    ui::Frame3D* what = frame(panel, QStringLiteral("SSFrame1_0"), 300, 1700, 2150, 1550);
    ui::label(what, QStringLiteral("Label1_0"), QStringLiteral("Imprimer . . ."), 120, 120, 1900, 330, kCaption);
    statement_ = option(what, QStringLiteral("SSOption1_0"), QStringLiteral("Facture"), 240, 600, 1850);
    list_ = option(what, QStringLiteral("SSOption1_1"), QStringLiteral("Etat des achats"), 240, 1050, 1850);
    // "Facture" starts checked, matching Choice::Statement, the default of
    // SupplierSituation::choice.
    statement_->setChecked(true);

    // The period.
    ui::Frame3D* period = frame(panel, QStringLiteral("SSFrame1_1"), 2600, 1700, 2300, 1550);
    ui::label(period, QStringLiteral("Label1_1"), QStringLiteral("Période . . ."), 120, 120, 2000, 330, kCaption);
    ui::label(period, QStringLiteral("Label1_2"), QStringLiteral("Du "), 120, 600, 450, 330, kCaption);
    dates_[0] = new ui::DateBox(QStringLiteral("Text1_0"), period);
    ui::placeTwips(dates_[0], 600, 580, 1550, 340);
    ui::label(period, QStringLiteral("Label1_3"), QStringLiteral("Au"), 120, 1050, 450, 330, kCaption);
    dates_[1] = new ui::DateBox(QStringLiteral("Text1_1"), period);
    ui::placeTwips(dates_[1], 600, 1030, 1550, 340);

    // The language of the print.
    ui::Frame3D* language = frame(panel, QStringLiteral("SSFrame1_2"), 5050, 1700, 1700, 1550);
    ui::label(language, QStringLiteral("Label1_5"), QStringLiteral("Langue . . ."), 120, 120, 1500, 330, kCaption);
    arabic_ = option(language, QStringLiteral("SSOption2_0"), QStringLiteral("Arabe"), 240, 600, 1350);
    french_ = option(language, QStringLiteral("SSOption2_1"), QStringLiteral("Français"), 240, 1050, 1350);
    // "Français" starts checked, matching arabic = false.
    french_->setChecked(true);

    dates_[0]->setText(situation_.firstDate);
    dates_[1]->setText(situation_.lastDate);
    dates_[2]->setText(situation_.invoiceDate);
    number_->setText(situation_.invoiceNumber);
    // All three date boxes are created above, so none of the entries is still null here.
    for (ui::DateBox* d : dates_) {
        d->setFont(ui::palette::textFont());
        common::wireDateBox(d);
    }
    // Enter in the first day goes to the last; in the last day, or the invoice date, it prints.
    connect(dates_[0], &QLineEdit::returnPressed, this, [this] { dates_[1]->setFocus(); });
    // Both the last day and the invoice date print on Enter.
    for (ui::DateBox* d : {dates_[1], dates_[2]})
        connect(d, &QLineEdit::returnPressed, this, [this] { print(); });
    number_->setFont(ui::palette::textFont());

    const ui::CommandLook image{.pictureSize = ui::px(480)};
    ui::pictureCommand(panel, QStringLiteral("Image2_0"), QStringLiteral("imprimer"), kWidth - 1800, kHeight - 1050,
                       [this] { print(); }, image);
    ui::pictureCommand(panel, QStringLiteral("Image2_1"), QStringLiteral("quitter"), kWidth - 1000, kHeight - 1050,
                       [this] { quit(); }, image);
}

// The boxes and options are copied into the situation first, because printCommand() reads only the
// situation's fields.
SupplierSituation::Outcome Sit_Fourn::print(report::Destination destination, const QString& outputPath)
{
    situation_.firstDate = dates_[0]->text();
    situation_.lastDate = dates_[1]->text();
    situation_.invoiceDate = dates_[2]->text();
    situation_.invoiceNumber = number_->text();
    // Only statement_ is read; any other state of the print options is taken as the purchase list.
    situation_.choice = statement_->isChecked() ? SupplierSituation::Choice::Statement
                                                : SupplierSituation::Choice::PurchaseList;
    situation_.arabic = arabic_->isChecked();
    // Failed is the result whenever printCommand() does not return a value through the guarded
    // call.
    SupplierSituation::Outcome outcome = SupplierSituation::Outcome::Failed;
    lists::guarded([&] { outcome = situation_.printCommand(destination, outputPath, this); });
    return outcome;
}

}  // namespace suppliers
