/*
 * Builds window Form3 at fixed twip positions: the designation label and list, a framed pair of
 * language options with French checked, the print and quit commands, and a four-column grid. The
 * constructor loads the inventory and fills the list, and only then connects the list. Choosing an
 * entry asks the inventory for that designation's counts and redraws the grid from its rows. The
 * print command reads the Arabic option at the moment it runs.
 */
#include "inventory/reports/article_window.h"

#include "common/state/globals.h"
#include "inventory/reports/lookups.h"
#include "platform/ui/ui.h"

#include <QLabel>
#include <QRadioButton>

namespace reports {

namespace {

// Column widths in twips, in the order observation, assignment, quantity, date. They add up to
// 8200, which fits the grid's 8655.
const int kWidths[4] = {1950, 3650, 1000, 1600};

}  // namespace

Form3::Form3(QWidget* parent) : ui::Window(parent, false)
{
    // The language is read once here, so the label and the headings keep it for the life of the
    // window.
    const bool arabic = globals::Langue_Courante == 1;
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Inventaire par Article"));
    setSizeTwips(8955, 6510);
    ui::setColors(this, Qt::black, ui::palette::lightOrange);
    setAutoFillBackground(true);
    ui::installHoverReset(this);

    const QFont big = ui::palette::largeFont();
    label_ = new QLabel(arabic ? QStringLiteral("التعيين") : QStringLiteral("Désignation"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label_->setFont(big);
    ui::setColors(label_, ui::palette::darkRed, ui::palette::lightYellow);
    ui::placeTwips(label_, 240, 120, 3375, 375);
    // The list is built before the language frame, so the wider list that reaches the frame stays
    // below it in stacking order.
    combo_ = new ui::KeyedCombo(QStringLiteral("Combo1"), this);
    combo_->setFont(big);
    // A designation of thirty letters in today's large font needs more than the designed 3375
    // twips: the list reaches the language frame.
    ui::placeTwips(combo_, 240, 480, 4800, 420);

    auto* frame = new ui::Shape(QStringLiteral("Shape1"), this, ui::Shape::Kind::RoundedRectangle);
    frame->setBorder(Qt::red, 2);
    ui::placeTwips(frame, 5160, 0, 2415, 975);
    // Lowering the rounded frame keeps it under the option buttons drawn inside it.
    frame->lower();
    arabic_ = new QRadioButton(QStringLiteral("Arabe"), this);
    arabic_->setObjectName(QStringLiteral("Option1_0"));
    french_ = new QRadioButton(QStringLiteral("Latin"), this);
    french_->setObjectName(QStringLiteral("Option1_1"));
    for (QRadioButton* option : {arabic_, french_})
        option->setFont(big);
    ui::placeTwips(arabic_, 5400, 120, 1335, 300);
    ui::placeTwips(french_, 5400, 600, 1335, 300);
    // Printing starts in French whatever the interface language, until Arabe is chosen.
    french_->setChecked(true);

    const ui::CommandLook look{.width = 495, .height = 615};
    ui::pictureCommand(this, QStringLiteral("SSCommand1_1"), QStringLiteral("imprimer"), 6840, 240,
                       [this] { printCounts(); }, look);
    ui::pictureCommand(this, QStringLiteral("SSCommand1_0"), QStringLiteral("quitter"), 7920, 240,
                       [this] { quit(); }, look);

    grid_ = new ui::Grid(QStringLiteral("Grid1"), 4, this);
    grid_->setFont(ui::palette::textFont());
    grid_->setBackground(Qt::white);
    ui::placeTwips(grid_, 120, 1080, 8655, 5295);
    grid_->setHeading(arabic ? QStringList{QStringLiteral("ملاحظة"), QStringLiteral("الإتـجـاه"),
                                           QStringLiteral("الكمية"), QStringLiteral("التاريخ")}
                             : QStringList{QStringLiteral("Observation"), QStringLiteral("Affectation"),
                                           QStringLiteral("Quantité"), QStringLiteral("Date")});
    for (int c = 0; c < 4; ++c) {
        grid_->setColumnWidthTwips(c, kWidths[c]);
        grid_->setColumnAlignment(c, Qt::AlignHCenter);
    }
    // A click only highlights the row. No chosen row is kept, and the print uses all rows.
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { grid_->highlightRow(row); });

    // Load and fill run before the list's activated signal is connected.
    initialise();
    connect(combo_, &QComboBox::activated, this, [this](int index) { chooseDesignation(index); });
}

void Form3::initialise()
{
    // An empty designation table opens an empty window.
    guarded([this] { inventory_.load(); });
    combo_->clear();
    for (const Choice& c : inventory_.designations())
        combo_->addEntry(c.text, c.key);
    // Entries were added in the inventory's order, so the list index and the inventory index name
    // the same designation. load has already filled the rows of the first one.
    if (inventory_.chosen() >= 0)
        combo_->setCurrentIndex(inventory_.chosen());
    refresh();
}

void Form3::chooseDesignation(int index)
{
    // When the call comes from code rather than a click, the list is moved to match. An
    // out-of-range index still reaches choose, which empties the grid.
    if (index >= 0 && index < combo_->count() && combo_->currentIndex() != index)
        combo_->setCurrentIndex(index);
    guarded([&] { inventory_.choose(index); });
    refresh();
}

void Form3::refresh()
{
    std::vector<ui::GridRecord> records;
    for (const QStringList& r : inventory_.rows())
        records.push_back({r, std::nullopt});
    grid_->fillRecords(std::move(records));  // none: one empty row
}

common::PrintOutcome Form3::printCounts(const QString& pdfPath)
{
    // An empty path previews. Any other path writes a PDF file there.
    const Output output{pdfPath.isEmpty() ? report::Destination::Preview : report::Destination::Pdf, pdfPath, this};
    // Refused is the value returned when the print call inside guarded does not assign outcome.
    common::PrintOutcome outcome = common::PrintOutcome::Refused;
    guarded([&] { outcome = inventory_.print(arabic_->isChecked(), output); });
    return outcome;
}

}  // namespace reports
