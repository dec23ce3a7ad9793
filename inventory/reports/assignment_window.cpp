/*
 * Builds the modal assignment inventory window on the shared sheet window. It sets up a fixed
 * look, bilingual captions, a keyed list of assignments and column titles over the grids of both
 * sheets. The constructor loads the inventory through initialise, then connects the list so each
 * activation goes to chooseAssignment. That method hands the index to the inventory and refreshes
 * the sheets. The first assignment is chosen at once when the list has any; otherwise the empty
 * sheets are refreshed.
 */
#include "inventory/reports/assignment_window.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "platform/ui/ui.h"

#include <QDate>
#include <QLabel>
#include <QRadioButton>

namespace reports {

namespace {

// The window's fixed geometry in twips: the language frame with its Arabic and French choices, the
// print and quit pictures, the tab holding both sheets, each grid and the date box.
const SheetLook kLook{
    .window = QStringLiteral("inv_salF"),
    .caption = QStringLiteral("Inventaire Par Affectations"),
    .width = 9480,
    .height = 7275,
    .frame = {6120, 120, 2055, 975},
    .frameFill = ui::palette::lightGrey,
    .arabic = {6240, 240, 855, 255},
    .french = {6240, 600, 855, 255},
    .printName = QStringLiteral("Image2_1"),
    .quitName = QStringLiteral("Image2_0"),
    .print = {7320, 240, 735, 615},
    .quit = {8520, 240, 735, 615},
    .tab = {120, 1200, 9285, 5940},
    .grid = {240, 840, 8535, 4935},
    .date = {1560, 600, 1455, 405},
    .dashes = true,
};

// Six columns per sheet whose widths sum to 8020 twips, so titles laid from x = 240 end at 8260,
// within the grid's 8535 width.
const int kWidths[kSheetCells] = {600, 1180, 2720, 720, 1200, 1600};
// Per column, whether its cells are centred; the others align left.
const bool kCentred[kSheetCells] = {true, true, false, true, true, false};
// The constructor picks one of these title sets from Langue_Courante once, so a later language
// change does not relabel an open window.
const char* const kFrench[kSheetCells] = {"N°", "N° Invent.", "Désignation", "Nbre", "Etat", "Observation"};
const char* const kArabic[kSheetCells] = {"رقم", "رقم الجرد", "الـمادة", "الـعـدد", "الـحالة", "ملاحظة"};

}  // namespace

inv_salF::inv_salF(QWidget* parent) : SheetWindow(kLook, parent)
{
    // Langue_Courante 1 is the Arabic interface; any other value gives the French titles.
    const bool arabic = globals::Langue_Courante == 1;
    // French captions at the left of the list and of the date, Arabic at their right, in both
    // languages.
    // The captions on yellow: the French ones bold, the Arabic ones plain.
    const ui::LabelLook frenchCaption{.fore = Qt::black, .back = ui::palette::lightYellow, .align = Qt::AlignCenter};
    // The Arabic captions copy the French look and change only the font, so colours and centring
    // match.
    ui::LabelLook arabicCaption = frenchCaption;
    arabicCaption.font = ui::palette::textFont();
    ui::label(this, QStringLiteral("Label1_0"), QStringLiteral("Affectation"), 120, 120, 1335, 375, frenchCaption);
    ui::label(this, QStringLiteral("Label2_1"), QStringLiteral("القاعة"), 4560, 120, 1095, 375, arabicCaption);
    ui::label(this, QStringLiteral("Label2_0"), QStringLiteral("Date"), 360, 600, 1095, 375, frenchCaption);
    ui::label(this, QStringLiteral("Label1_1"), QStringLiteral("الـتاريـخ"), 3120, 600, 1095, 375, arabicCaption);
    combo_ = new ui::KeyedCombo(QStringLiteral("Combo1"), this);
    combo_->setFont(ui::palette::labelFont());
    ui::placeTwips(combo_, 1560, 120, 2895, 360);

    // Column titles over each grid (Label3(0..5) and Label3(10..15)).
    for (int sheet = 0; sheet < 2; ++sheet) {
        int x = 240;
        for (int c = 0; c < kSheetCells; ++c) {
            auto* title = new QLabel(arabic ? QString::fromUtf8(kArabic[c]) : QString::fromUtf8(kFrench[c]),
                                     page(Sheet(sheet)));
            title->setObjectName(ui::controlName(QStringLiteral("Label3"), sheet * 10 + c));
            title->setAlignment(Qt::AlignCenter);
            title->setFrameStyle(QFrame::Box | QFrame::Plain);
            title->setFont(ui::palette::labelFont());
            ui::setColors(title, Qt::black, ui::palette::lightCyan);
            // Each title starts where the previous one ended, and its grid column gets the same
            // width, so the cells line up under their titles.
            ui::placeTwips(title, x, 480, kWidths[c], 375);
            ui::Grid* g = grid(Sheet(sheet));
            g->setColumnWidthTwips(c, kWidths[c]);
            g->setColumnAlignment(c, kCentred[c] ? Qt::AlignHCenter : Qt::AlignLeft);
            x += kWidths[c];
        }
    }
    // Only the Arabic interface relabels the language choices; in French they are left as the
    // sheet window set them.
    if (arabic) {
        arabic_->setText(QStringLiteral("عـربـية"));
        french_->setText(QStringLiteral("لاتـنـية"));
    }

    // The list is filled before the handler is connected and the first entry chosen; a failed load
    // leaves it empty, which takes the refresh branch.
    initialise();
    connect(combo_, &QComboBox::activated, this, [this](int index) { chooseAssignment(index); });
    if (combo_->count() > 0) {
        combo_->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the first choice is made explicitly here.
        chooseAssignment(0);
    } else {
        refresh();
    }
    date_->setText(textfmt::dateText(QDate::currentDate()));
    tab_->setCurrentIndex(0);
}

void inv_salF::initialise()
{
    // A failed load is shown, and the list below is still rebuilt from whatever assignments the
    // inventory holds then.
    guarded([this] { inventory_.load(); });
    // Cleared first so a second call does not append the same entries again.
    combo_->clear();
    for (const Choice& c : inventory_.assignments())
        combo_->addEntry(c.text, c.key);
}

void inv_salF::chooseAssignment(int index)
{
    // Keeps the shown entry in step when called from code; an out-of-range index is not shown but
    // is still passed to the inventory.
    if (index >= 0 && index < combo_->count() && combo_->currentIndex() != index)
        combo_->setCurrentIndex(index);
    // The refresh runs even when choose throws, so the sheets show whatever state the inventory
    // kept after the error.
    guarded([&] { inventory_.choose(index); });
    refresh();
}

}  // namespace reports
