/*
 * Builds the modal period window over RegisterWindow. The PeriodRegister is made first and owned
 * by the window; the layout is placed in twips and a frame with two date boxes is raised over the
 * list. Validating the frame runs the register's search: only a listed period hides the frame and
 * shows the print and other-dates commands. Other dates brings the frame back and hides them
 * again. Double-clicking a row chooses it and closes the window.
 */
#include "inventory/reports/period_window.h"

#include "common/window_designs/date_box.h"
#include "platform/ui/ui.h"

#include <QFrame>
#include <QLabel>

namespace reports {

namespace {


}  // namespace

// Delegates so the register exists before the base, which receives a reference to it.
periode::periode(QWidget* parent) : periode(std::make_unique<PeriodRegister>(), parent) {}

// The base takes *listing before register_ takes ownership; the move keeps the same object, so the
// base's reference stays valid.
periode::periode(std::unique_ptr<PeriodRegister> listing, QWidget* parent)
    : common::RegisterWindow(*listing, periodMember().look, parent), register_(std::move(listing))
{
    setSizeTwips(10455, 7890);
    ui::placeTwips(frame3_, 0, 0, 10455, 7890);
    ui::placeTwips(title_, 120, 240, 3975, 615);
    // Renamed only when the base created that label.
    if (auto* shadow = findChild<QLabel*>(QStringLiteral("SSPanel3")))
        shadow->setObjectName(QStringLiteral("Label1_8"));
    // Left edges by command index, not by position on screen.
    const int commandLeft[3] = {7080, 8640, 5520};  // by index: print, leave, other dates
    for (int i = 0; i < 3; ++i)
        ui::placeTwips(command(i), commandLeft[i], 120, 1470, 1100);
    // Each title over its column.
    const auto& columns = periodMember().listing.columns;
    int left = 120;
    // Stops at the shorter list; the widths sum to 9925 twips, so titles from 120 end at 10045,
    // within the grid's right edge at 10335.
    for (size_t i = 0; i < columnTitles_.size() && i < columns.size(); ++i) {
        ui::placeTwips(columnTitles_[i], left, 1440, columns[i].width, 375);
        left += columns[i].width;
    }
    ui::placeTwips(grid_, 120, 1800, 10215, 5895);
    grid_->setFont(ui::palette::smallFont());
    // The row is chosen before the window unloads, so the choice is made while the listing is
    // still shown.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int row) {
        chooseRow(row);
        unload();
    });

    // The period, over the list.
    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setFrameStyle(QFrame::Box | QFrame::Raised);
    ui::setColors(frame1_, Qt::black, ui::palette::lightGrey);
    frame1_->setAutoFillBackground(true);
    ui::placeTwips(frame1_, 3720, 2160, 2415, 2415);
    ui::installHoverReset(frame1_);
    auto* heading = ui::label(frame1_, QStringLiteral("Label3"), QStringLiteral("Période"), 120, 120, 2175, 375);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameStyle(QFrame::Box | QFrame::Plain);
    ui::setColors(heading, Qt::black, ui::palette::lightYellow);
    ui::label(frame1_, QStringLiteral("Label4_0"), QStringLiteral("du"), 120, 720, 495, 375);
    ui::label(frame1_, QStringLiteral("Label4_1"), QStringLiteral("Au"), 120, 1200, 495, 375);
    for (int i = 0; i < 2; ++i) {
        // Text1(0) is the first date and Text1(1) the last; the first box's check reads boxes_[1]
        // only when it runs, after both exist.
        boxes_[i] = new ui::DateBox(ui::controlName(QStringLiteral("Text1"), i), frame1_);
        boxes_[i]->setFont(ui::palette::textFont());
        ui::placeTwips(boxes_[i], 600, 720 + i * 480, 1575, 360);
        // Neither box is checked on leaving while the last date is blank.
        common::wireDateBox(boxes_[i], {.checkWhen = [this] { return !boxes_[1]->text().trimmed().isEmpty(); }});
    }
    // Enter in the first date moves on to the second.
    connect(boxes_[0], &QLineEdit::returnPressed, this, [this] { boxes_[1]->setFocus(); });
    const ui::CommandLook look{.width = 735, .height = 495};
    ui::pictureCommand(frame1_, QStringLiteral("SSCommand2"), QStringLiteral("valider"), 360, 1680,
                       [this] { search(); }, look);
    ui::pictureCommand(frame1_, QStringLiteral("SSCommand1"), QStringLiteral("annuler"), 1320, 1680,
                       [this] { unload(); }, look);

    std::pair<QString, QString> proposed;
    // A failed read leaves both boxes blank and the error shown.
    guarded([&] { proposed = PeriodRegister::proposedPeriod(); });
    boxes_[0]->setText(proposed.first);
    boxes_[1]->setText(proposed.second);
    refreshGrid();
    // Print and other dates stay hidden until a search lists items; leave stays shown.
    showListCommands(false);
    // Raised last so the frame sits above the grid placed earlier.
    frame1_->raise();
}

void periode::showListCommands(bool shown)
{
    // Command 1, leave, is never hidden.
    command(0)->setVisible(shown);
    command(2)->setVisible(shown);
}

void periode::runCommand(int index)
{
    switch (index) {
    case 0: printPeriod(); break;
    case 1: unload(); break;
    case 2: otherDates(); break;
    default: break;
    }
}

void periode::search()
{
    // A refused or empty search keeps the frame open and the grid as it was.
    if (register_->search(boxes_[0]->text(), boxes_[1]->text()) != common::FilterOutcome::Listed)
        return;
    refreshGrid();
    frame1_->hide();
    showListCommands(true);
}

void periode::otherDates()
{
    frame1_->show();
    frame1_->raise();
    showListCommands(false);
}

common::PrintOutcome periode::printPeriod(const QString& pdfPath)
{
    // An empty path means the preview; any other path writes a PDF there, with this window as
    // parent.
    const Output output{pdfPath.isEmpty() ? report::Destination::Preview : report::Destination::Pdf, pdfPath, this};
    // Stays Refused when the print throws an engine error.
    common::PrintOutcome outcome = common::PrintOutcome::Refused;
    guarded([&] { outcome = register_->print(output); });
    return outcome;
}

bool periode::print(bool, report::Destination destination, const QString& outputPath)
{
    // The arabic flag is ignored because this print is always French; only a PDF destination keeps
    // the path, and any other destination goes to the preview.
    return printPeriod(destination == report::Destination::Pdf ? outputPath : QString()) ==
           common::PrintOutcome::Printed;
}

}  // namespace reports
