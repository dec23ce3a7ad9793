/*
 * Builds the edit_fich window in twips: three picture commands, the Type frame choosing cards or
 * list, the global mark box, a grid showing cards_'s model under one label per column, and a
 * hidden filter panel. Grid clicks and the mark box go to cards_, which holds the rows and marks;
 * the window only keeps the grid's current row in step. load must run after construction to fill
 * the list and the filter's author and theme choices. While the filter panel is shown, the print
 * and filter commands are hidden, and closeFilter brings them back.
 */
#include "library/books/book_cards_window.h"

#include "common/state/globals.h"
#include "library/base/fiche_window.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace lib {

namespace {

// Each option is named SSOption1 with its index and is 300 twips high.
QRadioButton* option(QWidget* parent, int index, const QString& caption, int l, int t, int w)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(ui::controlName(QStringLiteral("SSOption1"), index));
    ui::placeTwips(o, l, t, w, 300);
    return o;
}

}  // namespace

edit_fich::edit_fich(QWidget* parent) : ui::Window(parent)
{
    // The language is read once here, so the column captions do not follow a later change of
    // Langue_Courante.
    const bool arabic = globals::Langue_Courante == 1;
    const common::ListingMember& member = bookCardsMember();
    setObjectName(QStringLiteral("edit_fich"));
    setBlankTitle();
    // The grid is 330 twips wider than its columns: 330 + 9430 = 9760, and the window adds 240
    // more, giving 10000.
    int gridWidth = 330;
    for (const common::ListingColumn& c : member.columns)
        gridWidth += c.width;
    setSizeTwips(gridWidth + 240, 7800);
    ui::setColors(this, Qt::black, ui::palette::lightOrange);
    setAutoFillBackground(true);

    // The three arrays share their indices: image 0 quits, 1 prints, 2 opens the filter. cmdFiltre
    // and closeFilter hide and show images_[1] and images_[2] by these indices. The images sit at
    // 120, 1020 and 1920 twips.
    const char* const roles[3] = {"quitter", "imprimer", "filtre"};
    const std::function<void()> actions[3] = {[this] { cmdQuitter(); }, [this] { cmdImprimer(); },
                                              [this] { cmdFiltre(); }};
    for (int i = 0; i < 3; ++i)
        images_[i] = ui::pictureCommand(this, ui::controlName(QStringLiteral("Image2"), i), roles[i], 120 + i * 900,
                                        120, actions[i], {.width = 800, .height = 800});
    ui::installHoverReset(this);

    auto* type = new ui::Frame3D(QStringLiteral("SSFrame1"), QStringLiteral("Type"), this);
    ui::placeTwips(type, 3000, 60, 2600, 900);
    fiches_ = option(type, 5, QStringLiteral("Fiches"), 150, 300, 1100);
    liste_ = option(type, 6, QStringLiteral(" Liste"), 1350, 300, 1100);
    // Fiches starts checked, so Imprimer prints cards until Liste is chosen.
    fiches_->setChecked(true);
    check1_ = new QCheckBox(QStringLiteral("Selection globale"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setFont(ui::palette::labelFont());
    ui::placeTwips(check1_, 5900, 400, 2600, 330);
    // Connected to clicked, which fires only on the user's click, and the box's new state decides
    // between marking and clearing every row.
    connect(check1_, &QCheckBox::clicked, this, [this] { clickGlobalMark(); });

    grid_ = new ui::Grid(QStringLiteral("Grid1"), int(member.columns.size()), this);
    QList<int> cells;
    for (const common::ListingColumn& c : member.columns)
        cells << c.cell;
    common::describeColumns(*grid_, member.columns);
    // Each title over its column, wherever the grid lays it.
    int x = 120;
    for (size_t i = 0; i < member.columns.size(); ++i) {
        const common::ListingColumn& c = member.columns[i];
        auto* label = new QLabel(arabic ? c.arabic : c.french, this);
        label->setObjectName(c.label);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setFont(ui::palette::labelFont());
        ui::setColors(label, Qt::black, ui::palette::lightCyan);
        ui::placeTwips(label, x, 1140, c.width, 300);
        grid_->placeOver(label, int(i), int(i));
        x += c.width;
    }
    grid_->showRows(cards_.model(), cells);
    grid_->setFont(ui::palette::textFont());
    grid_->setBackground(ui::palette::lightYellow);
    ui::placeTwips(grid_, 120, 1440, gridWidth, 6000);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int r) { clickRow(r); });
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int r) { doubleClickRow(r); });

    // The filter panel.
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    panel_ = panel;
    panel->setCaption(QString());
    // The panel is centred across the window: with a 9760-twip grid, (9760 + 240 - 6600) / 2 =
    // 1700.
    ui::placeTwips(panel, (gridWidth + 240 - 6600) / 2, 1800, 6600, 3700);
    ui::setColors(panel, Qt::black, ui::palette::lightGrey);
    auto* head = new QLabel(QStringLiteral("Filtre"), panel);
    head->setObjectName(QStringLiteral("Label2"));
    head->setAlignment(Qt::AlignCenter);
    head->setFrameStyle(QFrame::Box | QFrame::Plain);
    head->setFont(ui::palette::labelFont());
    ui::setColors(head, ui::palette::darkRed, Qt::white);
    ui::placeTwips(head, 240, 120, 6120, 400);
    criteria_ = std::make_unique<TitleCriteria>(panel, TitleCriteriaLook{.checks = false,
                                                                         .captionBase = QStringLiteral("Label3"),
                                                                         .titleName = QStringLiteral("Text1"),
                                                                         .captionLeft = 240,
                                                                         .captionTop = 700,
                                                                         .captionWidth = 1000,
                                                                         .captionHeight = 300,
                                                                         .inputLeft = 1300,
                                                                         .inputTop = 670,
                                                                         .inputWidth = 5000});
    // Frames the program offers without reading them.
    auto* extent = new ui::Frame3D(QStringLiteral("SSFrame2"), QStringLiteral("Etendue"), panel);
    ui::placeTwips(extent, 240, 1980, 1900, 1000);
    option(extent, 0, QStringLiteral("Ensemble"), 120, 280, 1600);
    option(extent, 1, QStringLiteral("Selection"), 120, 580, 1600)->setChecked(true);
    auto* order = new ui::Frame3D(QStringLiteral("SSFrame3"), QStringLiteral("Classement"), panel);
    ui::placeTwips(order, 2300, 1980, 2300, 1500);
    option(order, 2, QStringLiteral("Titres"), 120, 280, 2000)->setChecked(true);
    option(order, 3, QStringLiteral("Auteurs"), 120, 640, 2000);
    option(order, 4, QStringLiteral("Thèmes"), 120, 1000, 2000);
    ui::pictureCommand(panel, QStringLiteral("Image1_0"), QStringLiteral("valider"), 4900, 2400,
                       [this] { applyFilter(); });
    ui::pictureCommand(panel, QStringLiteral("Image1_1"), QStringLiteral("fermer"), 5700, 2400,
                       [this] { closeFilter(); }, {.stops = true});
    ui::installHoverReset(panel);
    // The panel stays hidden until cmdFiltre shows and raises it.
    panel->hide();
    whiteBoxes(this);
}

bool edit_fich::load()
{
    const bool ok = cards_.load();
    // The criteria are filled even after a failed load, from whatever lists cards_ then holds.
    criteria_->fill(cards_.authors(), cards_.themes());
    // The first row is chosen; chooseRow ignores the call when the grid has no rows.
    chooseRow(0);
    return ok;
}

void edit_fich::chooseRow(int row)
{
    if (row < 0 || row >= grid_->rowCount())
        return;
    cards_.choose(row);
    grid_->setCurrentGridRow(row);
    // On an empty list the row is still made current but not highlighted.
    grid_->highlightRow(cards_.empty() ? -1 : row);
}

void edit_fich::clickRow(int row)
{
    chooseRow(row);
}

void edit_fich::doubleClickRow(int row)
{
    chooseRow(row);
    // The row is made current first, then its mark is flipped.
    cards_.toggleMark(row);
}

void edit_fich::clickGlobalMark()
{
    cards_.markAll(check1_->isChecked());
}

void edit_fich::cmdQuitter()
{
    unload(0);
}

bool edit_fich::cmdImprimer(const QString& pdfPath)
{
    // With Liste chosen only the headings are written; no card is printed and pdfPath is not used.
    if (liste_->isChecked())
        return cards_.writeListHeadings();
    // An empty path previews the cards; any other path writes a PDF there.
    return cards_.printCards(pdfPath.isEmpty() ? report::Destination::Preview : report::Destination::Pdf, pdfPath,
                             this);
}

void edit_fich::cmdFiltre()
{
    // The print and filter commands are hidden while the panel is open; quit stays available.
    images_[1]->hide();
    images_[2]->hide();
    panel_->raise();
    panel_->show();
}

void edit_fich::applyFilter()
{
    // When the filter does not list, the panel stays open with the criteria as entered.
    if (cards_.filter(criteria_->title()->text(), criteria_->author(), criteria_->theme()) !=
        common::FilterOutcome::Listed)
        return;
    chooseRow(0);
    closeFilter();
}

void edit_fich::closeFilter()
{
    panel_->hide();
    images_[1]->show();
    images_[2]->show();
}

}  // namespace lib
