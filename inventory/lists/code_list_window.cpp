/*
 * Lays out one CodeList as a window: a list panel with a title, commands and a two-column grid,
 * plus an entry panel that is hidden until New or Modify and is drawn over the title and commands.
 * The window holds no list data of its own. refresh copies the rows and the list's french and
 * arabic texts into the grid and boxes, and panelOk copies the boxes back before calling save.
 * Loading, modifying, deleting and selecting run inside guarded.
 */
#include "inventory/lists/code_list_window.h"

#include "common/state/globals.h"
#include "common/window_designs/keyed_grid.h"
#include "common/texts/messages.h"
#include "inventory/lists/list_widgets.h"
#include "platform/ui/fonts.h"
#include "platform/ui/geometry.h"
#include "platform/ui/grid.h"
#include "platform/ui/labels.h"
#include "platform/ui/palette.h"

#include <algorithm>

namespace lists {

CodeListWindow::CodeListWindow(const CodeListMember& member, QWidget* parent)
    : ui::Window(parent), list_(member)
{
    setObjectName(QStringLiteral("CodeList_%1").arg(int(member.kind)));
    build();
    // build comes before load because refresh needs the widgets; the box lengths are set only
    // after load has settled boxLength, which keeps the designed length if load throws.
    guarded([&] { list_.load(); });
    french_->setTrimmedLength(list_.boxLength());
    arabic_->setTrimmedLength(list_.boxLength());
    refresh();
}

void CodeListWindow::build()
{
    const CodeListMember& m = list_.member();
    const bool ar = globals::Langue_Courante == 1;
    setWindowTitle(m.titleBar);
    // The designed size holds the borders and the title bar; the panels fill what is inside.
    const int W = m.widthTwips - 90, H = m.heightTwips - 420;
    setSizeTwips(W, H);

    listPanel_ = new ui::Panel3D(QStringLiteral("SSPanel2"), this);
    ui::placeTwips(listPanel_, 0, 0, W, H);
    ui::installHoverReset(listPanel_);

    // The commands stand at the right edge; the title panel gives way to them on a narrow list.
    const int left0 = W - 150 - 4 * 1050;
    // With W 7215, left0 = 7215 - 150 - 4200 = 2865, so the title gets min(2800, 2625) = 2625
    // twips.
    const int titleWidth = std::min(2800, left0 - 240);
    titlePanel_ = titlePanel(listPanel_, QStringLiteral("SSPanel1"), QStringLiteral("Label2_0"),
                             ar ? m.titleArabic : m.titleFrench, 180, 150, titleWidth, 480);
    if (!m.subtitle.isEmpty()) {
        QLabel* sub = ui::label(listPanel_, QStringLiteral("Label44"), m.subtitle, 180, 720, titleWidth, 270,
                                {.align = Qt::AlignCenter});
        ui::setColors(sub, Qt::red, Qt::white);
    }

    // New, Modify, Delete, Quit from left to right; indexes 0 New, 1 Quit, 2 Delete, 3 Modify.
    const QString fr[4] = {"Nouveau", "Quitter", "Supprimer", "Modifier"};
    const QString arabic[4] = {" جـديـد ", m.quitArabic, " حــذف ", m.modifyArabic};
    const QString roles[4] = {"nouveau", "quitter", "supprimer", "modifier"};
    // order maps positions to indexes: positions 0 to 3 hold New (0), Modify (3), Delete (2) and
    // Quit (1), each 1050 twips to the right of the one before.
    const int order[4] = {0, 3, 2, 1};
    const std::function<void()> actions[4] = {[this] { cmdNew(); }, [this] { cmdQuit(); },
                                              [this] { cmdDelete(); }, [this] { cmdModify(); }};
    for (int k = 0; k < 4; ++k) {
        const int i = order[k];
        commands_[i] = command(listPanel_, "CRecette", "Label1", i, roles[i], ar ? arabic[i] : fr[i],
                               left0 + k * 1050, 120, actions[i]);
    }

    const int gridLeft = 180, gridTop = 2100;  // under the entry panel's place
    const keyed::Column& c0 = m.list.columns[0];
    const keyed::Column& c1 = m.list.columns[1];
    ui::label(listPanel_, QStringLiteral("Label2_13"), c0.heading, gridLeft, gridTop - 300, c0.twips, 270,
              {.align = Qt::AlignCenter});
    ui::label(listPanel_, QStringLiteral("Label2_15"), c1.heading, gridLeft + c0.twips, gridTop - 300, c1.twips, 270,
              {.align = Qt::AlignCenter});
    grid_ = new ui::Grid(QStringLiteral("Grid1_0"), 2, listPanel_);
    keyed::setColumns(*grid_, m.list);
    grid_->setFont(ui::palette::textFont());
    // The grid is as wide as its columns plus 330 twips, capped at the panel width less both side
    // margins: Origine gives min(6450, 6855) = 6450.
    ui::placeTwips(grid_, gridLeft, gridTop, std::min(c0.twips + c1.twips + 330, W - 2 * gridLeft),
                   H - gridTop - 180);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { clickRow(row); });

    // The entry panel lies over the title panel and the commands.
    entryPanel_ = new ui::Panel3D(QStringLiteral("SSPanel3"), this);
    entryPanel_->setStyleSheet(
        QStringLiteral("#SSPanel3 { border: 2px solid red; background-color: palette(window); }"));
    ui::placeTwips(entryPanel_, 90, 60, W - 180, 1860);
    ui::installHoverReset(entryPanel_);
    panelTitle_ =
        ui::label(entryPanel_, QStringLiteral("Label2_1"), QString(), 180, 90, 2000, 360, {.align = Qt::AlignCenter});
    ui::setColors(panelTitle_, Qt::white, ui::palette::navy);
    ui::addShadow(panelTitle_, QStringLiteral("Label2_2"), Qt::black, 45)->lower();
    // Two equal box widths across the entry panel; W 7215 gives half = (7215 - 720) / 2 = 3247,
    // and the Arabic box starts at 360 + half.
    const int half = (W - 180 - 3 * 180) / 2;
    ui::label(entryPanel_, QStringLiteral("Label2_10"), QStringLiteral("Intitulé"), 180, 540, half, 270);
    ui::label(entryPanel_, QStringLiteral("Label2_12"), QStringLiteral("التسمـية"), 360 + half, 540, half, 270,
              {.align = Qt::AlignRight | Qt::AlignVCenter});
    french_ = nameBox(entryPanel_, QStringLiteral("Text1_1"), m.boxLength, false, 180, 840, half);
    arabic_ = nameBox(entryPanel_, QStringLiteral("Text1_2"), m.boxLength, true, 360 + half, 840, half);
    // Only the French box has the key filter, which changes a key code only while the box is
    // blank.
    french_->setKeyFilter([](int code, QLineEdit* box) { return firstLetter(box->text(), code); });
    // Enter moves between the two boxes rather than saving.
    connect(french_, &QLineEdit::returnPressed, this, [this] { arabic_->setFocus(); });
    connect(arabic_, &QLineEdit::returnPressed, this, [this] { french_->setFocus(); });
    ui::pictureCommand(entryPanel_, QStringLiteral("Image2_0"), QStringLiteral("valider"), W - 180 - 1500, 1200,
                  [this] { panelOk(); });
    ui::pictureCommand(entryPanel_, QStringLiteral("Image2_1"), QStringLiteral("annuler"), W - 180 - 800, 1200,
                  [this] { panelCancel(); }, {.stops = true});
    // Starts hidden; showPanel and hidePanel put it over the list panel and take it away again.
    entryPanel_->hide();
}

void CodeListWindow::refresh()
{
    keyed::showRows(*grid_, list_.rows());
    // An empty list disables the grid, so row clicks come only when rows exist.
    grid_->setEnabled(list_.count() > 0);
    french_->setText(list_.french);
    arabic_->setText(list_.arabic);
}

void CodeListWindow::showPanel(const QString& title)
{
    panelTitle_->setText(title);
    french_->setText(list_.french);
    arabic_->setText(list_.arabic);
    showOver(entryPanel_, listPanel_);
    french_->setFocus();
}

void CodeListWindow::hidePanel()
{
    hideOver(entryPanel_, listPanel_);
}

void CodeListWindow::cmdNew()
{
    list_.startNew();
    showPanel(QStringLiteral("Nouveau"));
}

void CodeListWindow::cmdModify()
{
    guarded([&] {
        // startModify refuses an empty list; refresh runs either way, so the boxes show the
        // reselected row before the panel opens.
        const bool open = list_.startModify();
        refresh();
        if (open) showPanel(QStringLiteral("Correction"));
    });
}

void CodeListWindow::cmdDelete()
{
    // refresh runs even when remove throws, so the grid matches the list state.
    guarded([&] { list_.remove(); });
    refresh();
}

void CodeListWindow::cmdQuit() { unload(); }

void CodeListWindow::panelOk()
{
    list_.french = french_->text();
    list_.arabic = arabic_->text();
    CodeList::Save result = CodeList::Save::Written;
    bool failed = false;
    try {
        result = list_.save();
    } catch (const db::Error& e) {
        failed = true;
        common::showEngineError(e);
    }
    // Incomplete or a database error keeps the panel open with the typed text; Unchanged,
    // Duplicate and Written close it.
    if (result == CodeList::Save::Incomplete || failed) return;
    hidePanel();
    const QString f = list_.french, a = list_.arabic;
    refresh();
    french_->setText(f);  // the boxes keep what was typed until a row is selected
    arabic_->setText(a);
}

void CodeListWindow::panelCancel() { hidePanel(); }

void CodeListWindow::clickRow(int row)
{
    // A row past the last one falls back to row 0, which on an empty list only blanks the boxes.
    guarded([&] { list_.select(row < list_.count() ? row : 0); });
    refresh();
}

}  // namespace lists
