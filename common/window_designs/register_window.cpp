/*
 * Builds the window every register shows around one ListingBase: a title panel, a row of picture
 * commands, a grid on the listing's model with a title label over each column, and, when the look
 * asks, a filter tab and a print-language panel. The tab and the print panel are children of the
 * window rather than of frame3_, so openPanel can disable frame3_ and leave the open panel usable
 * until closePanel. Filters run through ListingBase member pointers, write the possibly exchanged
 * bounds back into their boxes, and close the tab only when rows were listed. refreshGrid brings
 * the grid and the row-only commands back in step with the listing and chooses row 0.
 */
#include "common/window_designs/register_window.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "platform/ui/ui.h"
#include "platform/ui/palette.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace common {


void RegisterWindow::selectOnFocus(QWidget* box)
{
    // Only line edits get select-all; other widgets are left as they are.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        ui::selectAllOnFocus(line);
}

RegisterWindow::RegisterWindow(ListingBase& listing, const RegisterLook& look, QWidget* parent)
    : ui::Window(parent, false), listing_(listing), look_(look)
{
    const ListingMember& member = listing.member();
    // The language is read once here; every caption below follows it, whatever Langue_Courante
    // becomes later.
    arabic_ = globals::Langue_Courante == 1;
    setObjectName(member.window);
    setBlankTitle();
    setSizeTwips(12615, 8055);
    ui::setColors(this, Qt::black, ui::palette::lightOrange);

    frame3_ = new QWidget(this);
    frame3_->setObjectName("SSFrame3");
    ui::placeTwips(frame3_, 0, 0, 12615, 8055);
    // hint_ may stay null when commands carry captions, hence the check before hiding it.
    ui::installHoverReset(frame3_, [this] {
        if (hint_)
            hint_->hide();
    });

    title_ = new ui::Panel3D(look.titleName, frame3_);
    ui::placeTwips(title_, 120, 120, 3300, 700);
    title_->setCaption(arabic_ ? look.titleA : look.titleF);
    title_->captionLabel()->setFont(ui::designedFont(ui::palette::arial, 14, true));
    ui::setColors(title_, ui::palette::darkRed, Qt::white);
    ui::addShadow(title_, look.titleShadow, ui::palette::darkGrey, 120);

    // Without a caption base, one shared hint label shows each command's text on hover; with one,
    // each command gets its own caption and no hint label is made.
    const bool captions = !look.captionBase.isEmpty();
    if (!captions)
        hint_ = new ui::HintLabel(look.hintName, frame3_);
    int left = 3640;
    for (const RegisterCommand& c : look.commands) {
        const int index = c.index;
        const QString text = arabic_ ? c.arabic : c.french;
        // Each command runs runCommand with its own index from the look, whatever its position in
        // the row.
        auto* cmd = ui::pictureCommand(
            frame3_, ui::controlName(look.commandBase, index), c.picture, left, 60, [this, index] { runCommand(index); },
            captions ? ui::CommandLook{.width = 1470, .height = 1000, .captionName = ui::controlName(look.captionBase, index),
                                       .caption = text}
                     : ui::CommandLook{.width = 1470, .height = 1000, .hint = hint_, .hintText = text});
        // The longest Arabic caption is set a little smaller rather than cut.
        if (captions)
            for (double pt = 9.25; pt >= 7.5 && cmd->captionLabel()->fontMetrics().horizontalAdvance(
                                                   cmd->caption()) > ui::px(1440);
                 pt -= 0.5)
                cmd->captionLabel()->setFont(ui::designedFont(ui::palette::arial, pt, true));
        // Commands are keyed by their index for command(); the next one starts 1480 twips further,
        // 10 past this one's 1470 width.
        commands_[index] = cmd;
        left += 1480;
    }

    grid_ = new ui::Grid("Grid1", int(member.columns.size()), frame3_);
    QList<int> cells;
    for (const ListingColumn& c : member.columns)
        cells << c.cell;
    // View column i shows the listing's cell cells[i], as the member's columns list them.
    grid_->showRows(listing.model(), cells);
    describeColumns(*grid_, member.columns);
    grid_->setBackground(ui::palette::lightYellow);
    grid_->setFont(ui::palette::textFont());
    ui::placeTwips(grid_, 120, 1440, 11895, 6255);
    // Each title over its column, wherever the grid lays it.
    int x = 120;
    for (size_t i = 0; i < member.columns.size(); ++i) {
        const ListingColumn& c = member.columns[i];
        columnTitles_.push_back(ui::label(frame3_, c.label, arabic_ ? c.arabic : c.french, x, 1140, c.width, 300,
                                          titleLook(ui::palette::lightCyan)));
        grid_->placeOver(columnTitles_.back(), int(i), int(i));
        x += c.width;
    }
    connect(grid_, &ui::Grid::rowClicked, this, [this](int r) { chooseRow(r); });

    if (look.filter.shown)
        buildFilterTab();
    if (!look.print.panel.isEmpty())
        buildPrintPanel();
}

void RegisterWindow::buildFilterTab()
{
    const FilterTabLook& look = look_.filter;
    const auto& orders = listing_.member().orders;
    tab_ = new ui::TabPanel("SSTab1", this);
    ui::placeTwips(tab_, 3600, 2000, 5400, 3300);
    QWidget* pageNumber = tab_->addPage(look.numberPage, "SSTab1_Numero");
    QWidget* pageDate = tab_->addPage(look.datePage, "SSTab1_Date");
    // Builds one page: two bound boxes (Text3 for numbers, Text4 for dates), one order option per
    // member order with the first checked so a choice matches ordered()'s index, and the run and
    // close pictures, Image2 0 and 1 on the number page and 2 and 3 on the date page.
    auto makePage = [&](QWidget* page, bool dates) {
        const QString boxBase = dates ? "Text4" : "Text3";
        const QStringList& labels = dates ? look.dateLabels : look.numberLabels;
        for (int i = 0; i < 2; ++i) {
            auto* label = new QLabel(labels.value(i), page);
            ui::placeTwips(label, 240, 300 + i * 500, 1500, 300);
            ui::TextBox* box;
            if (dates) {
                auto* d = new ui::DateBox(ui::controlName(boxBase, i), page);
                dates_[i] = d;
                box = d;
                box->setMaxLength(10);
            } else {
                box = new ui::TextBox(ui::controlName(boxBase, i), page);
                box->setMaxLength(look.numberLength);
                box->setKeyFilter([](int code, QLineEdit*) { return Filtre_Chiffres(code); });
                numbers_[i] = box;
            }
            ui::placeTwips(box, 1800, 300 + i * 500, 1500, 320);
        }
        auto* frame = new QGroupBox(look.orderFrame, page);
        frame->setObjectName(dates ? "SSFrame2" : "SSFrame4");
        ui::placeTwips(frame, 240, 1350, 3000, 1100);
        std::vector<QRadioButton*>& order = dates ? dateOrder_ : numberOrder_;
        const QString optBase = dates ? "SSOption2" : "SSOption1";
        for (size_t i = 0; i < orders.size(); ++i) {
            auto* option = new QRadioButton(orders[i].caption, frame);
            option->setObjectName(ui::controlName(optBase, int(i)));
            ui::placeTwips(option, 150, 300 + int(i) * 350, 2700, 300);
            order.push_back(option);
        }
        if (!order.empty())
            order.front()->setChecked(true);
        const std::function<void()> run = dates ? std::function<void()>([this] { runDateFilter(); })
                                                : [this] { runNumberFilter(); };
        const int first = dates ? 2 : 0;
        ui::pictureCommand(page, ui::controlName("Image2", first), "filtre", 3700, 1700, run);
        ui::pictureCommand(page, ui::controlName("Image2", first + 1), "fermer", 4400, 1700, [this] { closeFilter(); },
                           {.stops = true});
        ui::installHoverReset(page);
    };
    makePage(pageNumber, false);
    makePage(pageDate, true);
    tab_->setCurrentIndex(1);  // "Date" first
    tab_->hide();

    // Enter in the first box moves to the second and Enter in the second runs its filter; the
    // arrow keys move between the two boxes.
    connect(numbers_[0], &QLineEdit::returnPressed, this, [this] { numbers_[1]->setFocus(); });
    connect(numbers_[1], &QLineEdit::returnPressed, this, [this] { runNumberFilter(); });
    ui::onUpDown(numbers_[0], nullptr, [this] { numbers_[1]->setFocus(); });
    ui::onUpDown(numbers_[1], [this] { numbers_[0]->setFocus(); }, nullptr);
    for (int i = 0; i < 2; ++i)
        wireDateBox(dates_[i], {.checkWhen = [this] { return !dates_[1]->text().trimmed().isEmpty(); }});
    connect(dates_[0], &QLineEdit::returnPressed, this, [this] { dates_[1]->setFocus(); });
    connect(dates_[1], &QLineEdit::returnPressed, this, [this] { runDateFilter(); });
    ui::onUpDown(dates_[0], nullptr, [this] { dates_[1]->setFocus(); });
    ui::onUpDown(dates_[1], [this] { dates_[0]->setFocus(); }, nullptr);
}

void RegisterWindow::buildPrintPanel()
{
    const PrintPanelLook& look = look_.print;
    printPanel_ = smallPanel(look.panel, look.title, look.shadow, look.caption, 4300, 2600, 3800, 1900);
    printArabic_ = new QRadioButton(look.arabicCaption, printPanel_);
    printArabic_->setObjectName(look.arabic);
    printFrench_ = new QRadioButton(look.frenchCaption, printPanel_);
    printFrench_->setObjectName(look.french);
    ui::placeTwips(printArabic_, 400, 800, 1500, 300);
    ui::placeTwips(printFrench_, 400, 1200, 1500, 300);
    // Arabic is the print language until the user picks French.
    printArabic_->setChecked(true);
    ui::pictureCommand(printPanel_, look.go, "imprimer", 2200, 900, [this] { runPrint(); });
    ui::pictureCommand(printPanel_, look.close, "fermer", 2900, 900, [this] { closePrint(); }, {.stops = true});
    ui::installHoverReset(printPanel_);
    printPanel_->hide();
}

QWidget* RegisterWindow::smallPanel(const QString& name, const QString& titleName, const QString& shadowName,
                                    const QString& title, int left, int top, int width, int height)
{
    auto* panel = new ui::Panel3D(name, this);
    ui::placeTwips(panel, left, top, width, height);
    ui::setColors(panel, Qt::black, ui::palette::lightGrey);
    auto* shadow = new QLabel(panel);
    shadow->setObjectName(shadowName);
    ui::setColors(shadow, Qt::black, Qt::black);
    // The shadow sits 120 twips right of and below the title, which is raised above it.
    ui::placeTwips(shadow, 360, 240, width - 600, 400);
    auto* head = ui::label(panel, titleName, title, 240, 120, width - 600, 400, titleLook(Qt::white));
    head->raise();
    return panel;
}

ui::PictureCommand* RegisterWindow::command(int index) const
{
    const auto it = commands_.find(index);
    // An index not among the look's commands gives null.
    return it == commands_.end() ? nullptr : it->second;
}

void RegisterWindow::showRowCommands(bool shown)
{
    // Only the commands marked needsRows are touched, and only their picture.
    for (const RegisterCommand& c : look_.commands)
        if (c.needsRows)
            if (auto* cmd = command(c.index))
                cmd->image()->setVisible(shown);
}

void RegisterWindow::refreshGrid()
{
    const bool rows = !listing_.empty();
    grid_->setEnabled(rows);
    // The pictures hidden on an empty register show again once it has rows.
    showRowCommands(rows);
    chooseRow(0);
}

void RegisterWindow::chooseRow(int row)
{
    // The grid's row count includes the blank row of an empty listing, so row 0 is always
    // accepted.
    if (row < 0 || row >= grid_->rowCount())
        return;
    listing_.choose(row);
    grid_->setCurrentGridRow(row);
    // On an empty listing the blank row is chosen but not highlighted.
    if (listing_.empty())
        grid_->highlightRow(-1);
    else
        grid_->highlightRow(row);
}

void RegisterWindow::openPanel(QWidget* panel)
{
    frame3_->setEnabled(false);
    panel->raise();
    panel->show();
}

void RegisterWindow::closePanel(QWidget* panel)
{
    panel->hide();
    frame3_->setEnabled(true);
}

void RegisterWindow::openFilter()
{
    if (tab_)
        openPanel(tab_);
}

void RegisterWindow::closeFilter()
{
    if (tab_)
        closePanel(tab_);
}

int RegisterWindow::chosenOrder(const std::vector<QRadioButton*>& options)
{
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->isChecked())
            return int(i);
    // With no option checked, order 0 is used.
    return 0;
}

void RegisterWindow::runFilter(Filter filter, QLineEdit* first, QLineEdit* last, const std::vector<QRadioButton*>& order)
{
    QString from = first->text(), to = last->text();
    // The member pointer picks filterNumbers or filterDates; the texts are passed by reference so
    // an exchanged range comes back.
    const FilterOutcome r = (listing_.*filter)(from, to, chosenOrder(order));
    // The boxes are rewritten even on a refusal, since the range may already have been exchanged.
    first->setText(from);
    last->setText(to);
    // An empty or refused filter leaves the tab open for another try.
    if (r == FilterOutcome::Listed) {
        afterFilter();
        closeFilter();
    }
}

void RegisterWindow::runNumberFilter()
{
    runFilter(&ListingBase::filterNumbers, numbers_[0], numbers_[1], numberOrder_);
}

void RegisterWindow::runDateFilter()
{
    runFilter(&ListingBase::filterDates, dates_[0], dates_[1], dateOrder_);
}

void RegisterWindow::openPrint()
{
    // An empty register never opens the print panel.
    if (listing_.empty() || !printPanel_)
        return;
    openPanel(printPanel_);
}

void RegisterWindow::closePrint()
{
    if (printPanel_)
        closePanel(printPanel_);
}

bool RegisterWindow::runPrint(const QString& pdfPath)
{
    // Without a print panel printArabic_ is null and the print is in French; an empty path
    // previews, any other goes to that PDF file.
    return print(printArabic_ && printArabic_->isChecked(),
                 pdfPath.isEmpty() ? report::Destination::Preview : report::Destination::Pdf, pdfPath);
}

}  // namespace common
