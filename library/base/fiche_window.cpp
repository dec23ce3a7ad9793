/*
 * Builds the library's register window on the shared register design and its criteria panel. The
 * constructor sizes the window from the columns and commands, places the grid and the pictures,
 * and builds the hidden panel with its two options and a tab control. Registers add tab pages
 * through addCriteriaPage. openCriteria and closeCriteria hide and show every command but
 * quitIndex around the panel, and afterCriteria closes the panel only when a criterion listed
 * rows.
 */
#include "library/base/fiche_window.h"

#include "platform/ui/ui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QRadioButton>

namespace lib {

namespace {

// Measures in twips: each picture command takes a 1000-wide slot starting at 3640.
constexpr int kCommandStep = 1000;
constexpr int kCommandsLeft = 3640;
constexpr int kGridTop = 1440;
constexpr int kScrollRoom = 330;  // the grid's frame and vertical scroll bar
constexpr int kPanelWidth = 6000, kPanelHeight = 4100;

int columnsWidth(const common::ListingMember& m)
{
    int w = 0;
    for (const common::ListingColumn& c : m.columns)
        w += c.width;
    return w;
}

}  // namespace

void whiteBoxes(QWidget* root)
{
    // Combo boxes also get a white Button role, the one their face is drawn with.
    auto whiten = [](QWidget* w, bool button) {
        QPalette pal = w->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Base, Qt::white);
            if (button)
                pal.setColor(group, QPalette::Button, Qt::white);
        }
        pal.setColor(QPalette::Disabled, QPalette::Base, ui::palette::lightGrey);
        w->setPalette(pal);
    };
    for (QLineEdit* box : root->findChildren<QLineEdit*>())
        whiten(box, false);
    for (QComboBox* list : root->findChildren<QComboBox*>())
        whiten(list, true);
}

FicheWindow::FicheWindow(FicheRegister& listing, const FicheLook& look, QWidget* parent)
    : common::RegisterWindow(listing, look.look, parent), fiches_(listing), fiche_(look)
{
    // The grid's width is the sum of its column widths plus room for its frame and scroll bar.
    const int gridWidth = columnsWidth(listing.member()) + kScrollRoom;
    const int commands = int(look.look.commands.size());
    // With no width given it is the wider of grid plus 120 margins and the command row: columns of
    // 5000 give 5570, while 4 commands give 3640 + 4000 + 120 = 7760, so 7760 is taken.
    const int width = look.width > 0 ? look.width
                                     : std::max(120 + gridWidth + 120, kCommandsLeft + commands * kCommandStep + 120);
    const int height = look.height > 0 ? look.height : 8055;
    setSizeTwips(width, height);
    ui::placeTwips(frame3_, 0, 0, width, height);
    // Pictures without captions stand closer than the register base sets them.
    int left = kCommandsLeft;
    // left advances even for a command that does not exist, so each picture keeps the slot of its
    // place in the look.
    for (const common::RegisterCommand& c : look.look.commands) {
        if (auto* cmd = command(c.index))
            ui::placeTwips(cmd, left, 120, kCommandStep - 40, 900);
        left += kCommandStep;
    }
    // The grid fills the height below its top, minus 360: a height of 8055 gives 6255.
    ui::placeTwips(grid_, 120, kGridTop, gridWidth, height - kGridTop - 360);
    // A double-click first makes the row the chosen one, so the main command acts on that row.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int r) {
        chooseRow(r);
        runCommand(fiche_.mainIndex);
    });

    // The criteria panel.
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    panel_ = panel;
    // The panel is centred across the window's width: a width of 7760 puts it at 880.
    ui::placeTwips(panel, (width - kPanelWidth) / 2, 1800, kPanelWidth, kPanelHeight);
    ui::setColors(panel, Qt::black, ui::palette::lightGrey);
    // The shadow sits 120 twips right of and below the heading, which is raised above it.
    auto* shadow = new QLabel(panel);
    shadow->setObjectName(QStringLiteral("Label1_3_shadow"));
    ui::setColors(shadow, Qt::black, ui::palette::darkGrey);
    ui::placeTwips(shadow, 360, 240, kPanelWidth - 600, 400);
    auto* head = ui::label(panel, QStringLiteral("Label1_3"), QStringLiteral("Critères de sélection"), 240, 120,
                           kPanelWidth - 600, 400, titleLook(Qt::white));
    ui::setColors(head, ui::palette::darkRed, Qt::white);
    head->raise();

    auto* frame = new ui::Frame3D(QStringLiteral("SSFrame1"), QStringLiteral("Afficher . . . "), panel);
    frame->setFont(ui::palette::labelFont());
    ui::placeTwips(frame, 240, 660, kPanelWidth - 480, 760);
    options_[0] = new QRadioButton(look.allCaption, frame);
    options_[0]->setObjectName(QStringLiteral("SSOption1_0"));
    ui::placeTwips(options_[0], 150, 330, 2700, 320);
    options_[1] = new QRadioButton(QStringLiteral("Une sélection sur . . ."), frame);
    options_[1]->setObjectName(QStringLiteral("SSOption1_1"));
    ui::placeTwips(options_[1], 2900, 330, 2500, 320);
    // The whole list is the option checked by default, so the tab control starts hidden.
    options_[0]->setChecked(true);

    ui::pictureCommand(panel, QStringLiteral("Image2_0"), QStringLiteral("valider"), kPanelWidth / 2 - 720, 2200,
                       [this] { applyWhole(); });
    ui::pictureCommand(panel, QStringLiteral("Image2_1"), QStringLiteral("fermer"), kPanelWidth / 2 + 120, 2200,
                       [this] { closeCriteria(); }, {.stops = true});
    ui::installHoverReset(panel);

    criteriaTab_ = new ui::TabPanel(QStringLiteral("SSTab1"), panel);
    ui::placeTwips(criteriaTab_, 240, 1500, kPanelWidth - 480, kPanelHeight - 1620);
    criteriaTab_->hide();
    // The tab control shows only while the selection option is checked; checking the other option
    // unchecks this one and hides it.
    connect(options_[1], &QRadioButton::toggled, criteriaTab_, [this](bool on) {
        criteriaTab_->setVisible(on);
        if (on)
            criteriaTab_->raise();
    });
    // The panel stays hidden until openCriteria.
    panel->hide();
}

QWidget* FicheWindow::addCriteriaPage(const QString& caption, const QString& pageName, int applyIndex,
                                      int resetIndex, std::function<void()> apply)
{
    QWidget* page = criteriaTab_->addPage(caption, pageName);
    // The same width the tab control was given, so both pictures sit near its right edge.
    const int pageWidth = kPanelWidth - 480;
    ui::pictureCommand(page, ui::controlName(QStringLiteral("Image2"), applyIndex), QStringLiteral("valider"),
                       pageWidth - 1500, 1500, std::move(apply));
    ui::pictureCommand(page, ui::controlName(QStringLiteral("Image2"), resetIndex), QStringLiteral("annuler"),
                       pageWidth - 800, 1500, [this] { resetCriteria(); });
    ui::installHoverReset(page);
    // Each added page sends the tab control back to its first page.
    criteriaTab_->setCurrentIndex(0);
    return page;
}

void FicheWindow::showCommands(bool shown)
{
    // The quitIndex command is never hidden, so the window can still be left while the panel is
    // open.
    for (const common::RegisterCommand& c : fiche_.look.commands)
        if (c.index != fiche_.quitIndex)
            if (auto* cmd = command(c.index))
                cmd->setVisible(shown);
}

void FicheWindow::openCriteria()
{
    showCommands(false);
    // Raised before it is shown, the panel covers the grid.
    panel_->raise();
    panel_->show();
}

void FicheWindow::closeCriteria()
{
    panel_->hide();
    showCommands(true);
}

void FicheWindow::applyWhole()
{
    afterCriteria(fiches_.listWhole());
}

void FicheWindow::resetCriteria()
{
    criteriaTab_->setCurrentIndex(0);
    // Checking the whole-list option hides the tab control through the toggled connection.
    options_[0]->setChecked(true);
}

void FicheWindow::afterCriteria(common::FilterOutcome outcome)
{
    // Any outcome other than Listed leaves both the grid and the panel untouched.
    if (outcome != common::FilterOutcome::Listed)
        return;
    refreshGrid();
    closeCriteria();
}

}  // namespace lib
