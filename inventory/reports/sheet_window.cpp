/*
 * Builds the window shared by the two sheet inventories from a SheetLook: a frame with the two
 * language options, print and quit commands, a date box, and a tab panel with one six-column grid
 * per sheet. The derived window supplies the inventory through sheets(). printCurrent uses it to
 * print the sheet on the visible tab, and refresh uses it to redraw both grids from its rows. Grid
 * i sits on tab page i, so a Sheet value indexes both grids_ and pages_.
 */
#include "inventory/reports/sheet_window.h"

#include "common/window_designs/date_box.h"
#include "common/window_designs/register_window.h"
#include "common/texts/typed_dates.h"
#include "inventory/reports/lookups.h"
#include "platform/ui/ui.h"

#include <QRadioButton>

namespace reports {

namespace {

// SheetLook rectangles hold twips, which are passed on as left, top, width and height.
void place(QWidget* w, const QRect& r)
{
    ui::placeTwips(w, r.left(), r.top(), r.width(), r.height());
}

}  // namespace

SheetWindow::SheetWindow(const SheetLook& look, QWidget* parent) : ui::Window(parent, false), dashes_(look.dashes)
{
    setObjectName(look.window);
    setWindowTitle(look.caption);
    setSizeTwips(look.width, look.height);
    ui::setColors(this, Qt::black, ui::palette::lightOrange);
    setAutoFillBackground(true);
    ui::installHoverReset(this);

    auto* frame = new ui::Shape(QStringLiteral("Shape1"), this, ui::Shape::Kind::RoundedRectangle);
    frame->setBorder(Qt::red, 2);
    frame->setFill(look.frameFill);
    place(frame, look.frame);
    // Lowered so the options and the command drawn over the frame stay visible.
    frame->lower();

    arabic_ = new QRadioButton(QStringLiteral("Arabe"), this);
    arabic_->setObjectName(QStringLiteral("SSOption1_0"));
    french_ = new QRadioButton(QStringLiteral("Latin"), this);
    french_->setObjectName(QStringLiteral("SSOption1_1"));
    for (QRadioButton* option : {arabic_, french_}) {
        option->setFont(ui::palette::labelFont());
        ui::setColors(option, Qt::black, look.frameFill);
    }
    place(arabic_, look.arabic);
    place(french_, look.french);
    // French is the default print language.
    french_->setChecked(true);

    const auto command = [this](const QString& name, const QString& role, const QRect& r, std::function<void()> run) {
        return ui::pictureCommand(this, name, role, r.left(), r.top(), std::move(run),
                                  {.width = r.width(), .height = r.height()});
    };
    // The print command prints the visible tab to a preview because it passes no path.
    printCommand_ = command(look.printName, QStringLiteral("imprimer"), look.print, [this] { printCurrent(); });
    quitCommand_ = command(look.quitName, QStringLiteral("quitter"), look.quit, [this] { quit(); });

    date_ = new ui::DateBox(QStringLiteral("Text1"), this);
    date_->setAlignment(Qt::AlignCenter);
    date_->setFont(ui::palette::labelFont());
    place(date_, look.date);
    common::wireDateBox(date_);

    tab_ = new ui::TabPanel(QStringLiteral("SSTab1"), this);
    if (!look.tabFont.isEmpty())
        tab_->setFont(ui::designedFont(look.tabFont, ui::palette::points::normal, true));
    place(tab_, look.tab);
    const QString captions[2] = {QStringLiteral("Récap"), QStringLiteral("Détail")};
    for (int i = 0; i < 2; ++i) {
        // Pages are named from index 0 and grids from index 1, so the recap grid goes with page 0.
        pages_[i] = tab_->addPage(captions[i], ui::controlName(QStringLiteral("SSTab1_page"), i));
        ui::installHoverReset(pages_[i]);
        grids_[i] = new ui::Grid(ui::controlName(QStringLiteral("Grid"), i + 1), kSheetCells, pages_[i]);
        grids_[i]->setFont(ui::palette::textFont());
        grids_[i]->setBackground(Qt::white);
        // The narrow columns show what fits of their cells (the row of dashes) without dots.
        grids_[i]->setTextElideMode(Qt::ElideNone);
        place(grids_[i], look.grid);
        ui::Grid* g = grids_[i];
        // g is captured by value, so a click highlights the row in its own grid only.
        connect(g, &ui::Grid::rowClicked, this, [g](int row) { g->highlightRow(row); });
    }
    // The window opens on the recap.
    tab_->setCurrentIndex(0);
}

Sheet SheetWindow::currentSheet() const
{
    // Any tab other than index 1 counts as the recap.
    return tab_->currentIndex() == 1 ? Sheet::Detail : Sheet::Recap;
}

common::PrintOutcome SheetWindow::printCurrent(const QString& pdfPath)
{
    // The date printed may stay blank; a text that is no day is not printed.
    if (!common::dayOrBlank(date_->text()))
        return common::PrintOutcome::Refused;
    // An empty path means a preview; otherwise a PDF file at that path, with this window as
    // parent.
    const Output output{pdfPath.isEmpty() ? report::Destination::Preview : report::Destination::Pdf, pdfPath, this};
    // The outcome stays Refused unless the inventory's print returns a value.
    common::PrintOutcome outcome = common::PrintOutcome::Refused;
    guarded([&] { outcome = sheets().print(currentSheet(), arabic_->isChecked(), date_->text(), output); });
    return outcome;
}

void SheetWindow::refresh()
{
    showSheet(Sheet::Recap);
    showSheet(Sheet::Detail);
}

void SheetWindow::showSheet(Sheet sheet)
{
    const std::vector<SheetRow>& rows = sheets().rows(sheet);
    std::vector<ui::GridRecord> records;
    // Two extra slots cover the dash row and the blank row of an empty sheet.
    records.reserve(rows.size() + 2);
    if (dashes_) {
        const QString shortDash = QStringLiteral("-----"), longDash = QStringLiteral("-----------");
        SheetRow row0;
        for (int c = 0; c < kSheetCells; ++c)
            row0 << (sheet == Sheet::Recap && c < 2 ? shortDash : longDash);
        records.push_back({row0, std::nullopt});
    }
    for (const SheetRow& r : rows)
        records.push_back({r, std::nullopt});
    // A sheet without rows keeps one empty row.
    if (rows.empty())
        records.push_back({SheetRow(kSheetCells), std::nullopt});
    grids_[int(sheet)]->fillRecords(std::move(records));
}

}  // namespace reports
