/*
 * Builds the section inventory window on the shared sheet window: a keyed list of sections, an
 * editable keyed list of sub-sections, and the titles and widths of both grids. Each choice goes
 * first to the SectionInventory held in inventory_, inside guarded, and the lists are then
 * refilled from the indices the inventory reports as chosen, so the lists always follow the
 * inventory. Signals are blocked while a list is filled or its index is set, so filling never
 * re-enters the choice handlers. Once the lists match the inventory, refresh redraws both grids
 * from its rows.
 */
#include "inventory/reports/section_window.h"

#include "common/texts/text_format.h"
#include "platform/ui/ui.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace reports {

namespace {

// The look leaves dashes false, so the grids hold only data rows, and leaves frameFill unset,
// which SheetLook treats as transparent.
const SheetLook kLook{
    .window = QStringLiteral("form3b"),
    .caption = QStringLiteral("Inventaire Par Section et Sous Section"),
    .width = 9960,
    .height = 7410,
    .frame = {7080, 120, 2055, 1095},
    .arabic = {7200, 360, 1095, 255},
    .french = {7200, 840, 1095, 255},
    .printName = QStringLiteral("SSCommand1_1"),
    .quitName = QStringLiteral("SSCommand1_0"),
    .print = {8400, 360, 615, 615},
    .quit = {9240, 360, 615, 615},
    .tab = {120, 1440, 9735, 5775},
    .grid = {240, 600, 9015, 4935},
    .date = {3120, 960, 1455, 375},
    .tabFont = QString::fromLatin1(ui::palette::comicSans),
};

// The order number and a designation need more than their designed 650 and 1950 twips in
// today's font; the count and the remark give them theirs, and the grid its free twips.
const int kWidths[kSheetCells] = {800, 950, 2600, 800, 1400, 1900};

// One heading style, red on light yellow in a plain box, shared by the three captions below.
const ui::LabelLook kHeading{
    .fore = Qt::red, .back = ui::palette::lightYellow, .align = Qt::AlignCenter, .frame = QFrame::Box | QFrame::Plain};

}  // namespace

form3b::form3b(QWidget* parent) : SheetWindow(kLook, parent)
{
    // French captions in both languages; only the entries of the lists follow the language.
    ui::label(this, QStringLiteral("Label1_0"), QStringLiteral("Section"), 120, 120, 2895, 375, kHeading);
    ui::label(this, QStringLiteral("Label2_0"), QStringLiteral("Sous Section"), 3120, 120, 3855, 375, kHeading);
    ui::label(this, QStringLiteral("Label1_1"), QStringLiteral("Date"), 1800, 960, 1215, 375, kHeading);
    sections_ = new ui::KeyedCombo(QStringLiteral("Combo1"), this);
    subSections_ = new ui::KeyedCombo(QStringLiteral("Combo2"), this);
    // The sub-section box takes typed text, but NoInsert keeps that text out of the entries;
    // typing is reported as chooseSubSection(-1) below.
    subSections_->setEditable(true);
    subSections_->setInsertPolicy(QComboBox::NoInsert);
    for (ui::KeyedCombo* combo : {sections_, subSections_})
        combo->setFont(ui::palette::textFont());
    ui::placeTwips(sections_, 120, 480, 2895, 360);
    ui::placeTwips(subSections_, 3120, 480, 3855, 360);

    const QStringList titles = {QStringLiteral("N Ordre"), QStringLiteral("N d'insc"), QStringLiteral("Désignation"),
                                QStringLiteral("Nombre"), QStringLiteral("Etat"), QStringLiteral("Observation")};
    // Sheet 0 is the recap and sheet 1 the detail, so the loop gives both grids the same titles
    // and widths.
    for (int sheet = 0; sheet < 2; ++sheet) {
        ui::Grid* g = grid(Sheet(sheet));
        g->setHeading(titles);
        // The titles were drawn for the columns' widths in a small font.
        g->horizontalHeader()->setFont(ui::palette::smallFont(true));
        for (int c = 0; c < kSheetCells; ++c) {
            g->setColumnWidthTwips(c, kWidths[c]);
            // Only the order number and the inventory number are centred; the other four columns
            // are left-aligned.
            g->setColumnAlignment(c, c < 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        }
    }

    // activated fires on a user's choice but not on setCurrentIndex, so filling a list never calls
    // these handlers.
    connect(sections_, &QComboBox::activated, this, [this](int index) { chooseSection(index); });
    connect(subSections_, &QComboBox::activated, this, [this](int index) { chooseSubSection(index); });
    // Text typed into the box chooses no sub-section.
    connect(subSections_->lineEdit(), &QLineEdit::textEdited, this, [this] { chooseSubSection(-1); });

    // Today's date is the default print date; printCurrent also accepts a blank box.
    date_->setText(textfmt::dateText(QDate::currentDate()));
    // Runs last because it fills both lists, which must already exist.
    Initialise_Les_Combo_1();
}

void form3b::Initialise_Les_Combo_1()
{
    guarded([this] { inventory_.load(); });
    const QSignalBlocker block(sections_);
    sections_->clear();
    for (const Choice& c : inventory_.sections())
        sections_->addEntry(c.text, c.key);
    // section() stays -1 when there are no sections, which leaves the box with no current entry.
    sections_->setCurrentIndex(inventory_.section());
    fillSubSections();
    refresh();
}

void form3b::chooseSection(int index)
{
    // The box is moved only for a valid index that differs from its current one, with signals
    // blocked so no index-change signal fires. Initialise_Les_Combo_2 then reads the section from
    // the box rather than from the argument.
    if (index >= 0 && index < sections_->count() && sections_->currentIndex() != index) {
        const QSignalBlocker block(sections_);
        sections_->setCurrentIndex(index);
    }
    Initialise_Les_Combo_2();
}

void form3b::Initialise_Les_Combo_2()
{
    // The index comes from the box, so a call from outside uses whatever section the box shows.
    const int index = sections_->currentIndex();
    guarded([&] { inventory_.chooseSection(index); });
    fillSubSections();
    refresh();
}

void form3b::chooseSubSection(int index)
{
    // For -1 the box is left alone, so the typed text stays on screen.
    if (index >= 0 && index < subSections_->count() && subSections_->currentIndex() != index) {
        const QSignalBlocker block(subSections_);
        subSections_->setCurrentIndex(index);
    }
    // For -1 the inventory chooses no sub-section and keeps its sheets, so no refresh is needed.
    // For example, typing "AB" leaves the old rows shown, but print does nothing.
    guarded([&] { inventory_.chooseSubSection(index); });
    if (index >= 0)
        refresh();
}

void form3b::fillSubSections()
{
    const QSignalBlocker block(subSections_);
    // The box is emptied and its typed text cleared before the new entries are added, so text from
    // the previous section cannot remain.
    subSections_->clear();
    subSections_->clearEditText();
    for (const Choice& c : inventory_.subSections())
        subSections_->addEntry(c.text, c.key);
    subSections_->setCurrentIndex(inventory_.subSection());
    // A section without sub-sections leaves subSection() at -1; the edit text is cleared again so
    // the box shows nothing.
    if (inventory_.subSection() < 0)
        subSections_->clearEditText();
}

}  // namespace reports
