/*
 * Shows a catalogue list in a window: a list panel holding the commands and the grid, with an
 * entry panel and a filter panel that are hidden until shown over it. Commands hand the work to
 * the Catalogue inside guarded, and refresh then redraws the grid and copies the Catalogue's
 * fields into the boxes with toBoxes. The entry panel's OK first copies the boxes back with
 * fromBoxes. The box lengths and both parent combos are set only after load, so the entry combo's
 * indexes match the Catalogue's parent indexes.
 */
#include "inventory/lists/catalogue_window.h"

#include "common/state/globals.h"
#include "common/window_designs/keyed_grid.h"
#include "inventory/lists/list_widgets.h"
#include "platform/ui/fonts.h"
#include "platform/ui/geometry.h"
#include "platform/ui/grid.h"
#include "platform/ui/labels.h"
#include "platform/ui/palette.h"

#include <QComboBox>
#include <QKeyEvent>

namespace lists {

CatalogueWindow::CatalogueWindow(const CatalogueMember& member, QWidget* parent)
    : ui::Window(parent), list_(member)
{
    setObjectName(member.kind == ListKind::Desi_Per ? QStringLiteral("desi_per") : QStringLiteral("designat"));
    build();
    // load must come after build and before the lines below, since the boxes must exist and
    // nameLength, unitLength and the parents come from it.
    guarded([&] { list_.load(); });
    french_->setTrimmedLength(list_.nameLength());
    arabic_->setTrimmedLength(list_.nameLength());
    if (unit_) unit_->setTrimmedLength(list_.unitLength());
    // Both combos get the same parents in the same order; the filter combo already holds
    // "Ensemble" at index 0, so its index k means parent k-1, which is what Catalogue::filter
    // expects.
    for (int i = 0; i < list_.parentCount(); ++i) {
        parentCombo_->addItem(list_.parentName(i));
        filterCombo_->addItem(list_.parentName(i));
    }
    refresh();
}

void CatalogueWindow::build()
{
    const CatalogueMember& m = list_.member();
    const bool perm = m.kind == ListKind::Desi_Per;
    const bool ar = globals::Langue_Courante == 1;
    setBlankTitle(1);
    // The designed size holds the borders and the title bar; the panels fill what is inside.
    const int W = m.widthTwips - 90, H = m.heightTwips - 420;
    setSizeTwips(W, H);
    const QFont font = ui::palette::textFont();

    listPanel_ = new ui::Panel3D(QStringLiteral("SSPanel2"), this);
    ui::placeTwips(listPanel_, 0, 0, W, H);
    ui::installHoverReset(listPanel_);
    titlePanel(listPanel_, QStringLiteral("SSPanel1"), QStringLiteral("Label2_0"),
               ar ? m.titleArabic : m.titleFrench, 180, 150, 3200, 480);
    QLabel* sub = ui::label(listPanel_, QStringLiteral("Label44"),
                            perm ? QStringLiteral("(Inventaire Permanent)") : QStringLiteral("(Inventaire Général)"),
                            180, 720, 3200, 270, {.align = Qt::AlignCenter});
    ui::setColors(sub, Qt::red, Qt::white);

    // Indexes 0 Nouveau, 1 Quitter, 2 Supprimer, 3 Modifier, 4 Filtre; shown in the order below.
    const QString fr[5] = {"Nouveau", "Quitter", "Supprimer", "Modifier", "Filtre"};
    const QString roles[5] = {"nouveau", "quitter", "supprimer", "modifier", "filtre"};
    const std::function<void()> actions[5] = {[this] { cmdNew(); }, [this] { cmdQuit(); },
                                              [this] { cmdDelete(); }, [this] { cmdModify(); },
                                              [this] { cmdFilter(); }};
    // The commands are shown left to right as Nouveau, Modifier, Supprimer, Filtre, Quitter, while
    // each keeps its own index for its caption and its action.
    const int order[5] = {0, 3, 2, 4, 1};
    // The five commands sit 1050 twips apart and end 150 twips from the right edge; for
    // designations, W is 10470, so the first one starts at 10470 - 150 - 5250 = 5070.
    const int left0 = W - 150 - 5 * 1050;
    for (int k = 0; k < 5; ++k) {
        const int i = order[k];
        command(listPanel_, "CRecette", perm ? "Label4" : "Label6", i, roles[i], ar ? m.arabicCaptions[i] : fr[i],
                left0 + k * 1050, 120, actions[i]);
    }

    const int gridLeft = 180, gridTop = 1380;
    const std::vector<keyed::Column>& columns = m.list.columns;
    grid_ = new ui::Grid(QStringLiteral("Grid1_0"), int(columns.size()), listPanel_);
    keyed::setColumns(*grid_, m.list);
    int x = gridLeft, total = 0;
    for (int c = 0; c < int(columns.size()); ++c) {
        const keyed::Column& col = columns[size_t(c)];
        // Each column title sits 300 twips above the grid over its own column, because x advances
        // by the same twip widths the grid's columns use.
        ui::label(listPanel_, QStringLiteral("Label_col%1").arg(c), col.heading, x, gridTop - 300, col.twips, 270,
                  {.align = Qt::AlignCenter});
        x += col.twips;
        total += col.twips;
    }
    grid_->setFont(font);
    // The grid is as wide as its columns plus 330 twips, but never wider than the panel less 180
    // twips on each side; for designations the columns total 9770, so the width is min(10100,
    // 10110) = 10100.
    ui::placeTwips(grid_, gridLeft, gridTop, std::min(total + 330, W - 2 * gridLeft), H - gridTop - 180);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { clickRow(row); });
    // A double click first selects the row, then opens it for modification.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int row) {
        clickRow(row);
        cmdModify();
    });

    // Entry panel.
    entryPanel_ = new ui::Panel3D(QStringLiteral("SSPanel3"), this);
    // The product panel is taller so that it can hold the unit box and its hint.
    const int PW = 6600, PH = perm ? 4300 : 3000;
    ui::placeTwips(entryPanel_, (W - PW) / 2, 600, PW, PH);
    ui::installHoverReset(entryPanel_);
    panelTitle_ = ui::label(entryPanel_, perm ? QStringLiteral("Label2_4") : QStringLiteral("Label4"), QString(), 180,
                            120, 2200, 360, {.align = Qt::AlignCenter});
    ui::setColors(panelTitle_, Qt::white, ui::palette::navy);
    const int boxLeft = 1900, boxW = 4400;
    ui::label(entryPanel_, QStringLiteral("Label_ar"), QStringLiteral("التسمـية"), 180, 660, 1600, 300);
    arabic_ = nameBox(entryPanel_, QStringLiteral("Text1_2"), 30, true, boxLeft, 660, boxW);
    ui::label(entryPanel_, QStringLiteral("Label_fr"), m.frenchLabel, 180, 1140, 1600, 300);
    french_ = nameBox(entryPanel_, QStringLiteral("Text1_1"), 30, false, boxLeft, 1140, boxW);
    french_->setKeyFilter([](int code, QLineEdit* box) { return firstLetter(box->text(), code); });
    int y = 1620;
    // Products move between the two name boxes with Return, while designations save on Return from
    // the French box and move between the boxes with the arrow keys through eventFilter.
    if (perm) {
        ui::label(entryPanel_, QStringLiteral("Label_unit"), QStringLiteral("Unité"), 180, y, 1600, 300);
        unit_ = nameBox(entryPanel_, QStringLiteral("Text1_3"), 10, false, boxLeft, y, 1500);
        ui::label(entryPanel_, QStringLiteral("Label_unit_a"), QStringLiteral("الـوحـدة"), boxLeft + 1600, y, 1200,
                  300);
        QLabel* hint = ui::label(entryPanel_, QStringLiteral("Label_hint"),
                                 QStringLiteral("(Kg)  (Litre)  (Mètre)  (Unité) . . ."), boxLeft, y + 360, boxW, 270);
        hint->setFont(ui::palette::smallFont());
        // The parent row moves down 720 twips, past the unit box and its hint.
        y += 720;
        connect(french_, &QLineEdit::returnPressed, this, [this] { arabic_->setFocus(); });
        connect(arabic_, &QLineEdit::returnPressed, this, [this] { french_->setFocus(); });
    } else {
        connect(french_, &QLineEdit::returnPressed, this, [this] { panelOk(); });
        french_->installEventFilter(this);
        arabic_->installEventFilter(this);
    }
    ui::label(entryPanel_, QStringLiteral("Label_parent"), m.parentLabel, 180, y, 1600, 300);
    // A list to choose from, never typed text: a record always names an existing parent.
    parentCombo_ = new QComboBox(entryPanel_);
    parentCombo_->setObjectName(perm ? QStringLiteral("Combo1") : QStringLiteral("Combo2"));
    parentCombo_->setFont(font);
    ui::placeTwips(parentCombo_, boxLeft, y, boxW, 360);
    ui::pictureCommand(entryPanel_, perm ? QStringLiteral("Image2_1") : QStringLiteral("Image1_1"),
                  QStringLiteral("valider"), PW - 1500, PH - 780, [this] { panelOk(); });
    ui::pictureCommand(entryPanel_, perm ? QStringLiteral("Image2_0") : QStringLiteral("Image1_2"),
                  QStringLiteral("annuler"), PW - 800, PH - 780, [this] { panelCancel(); }, {.stops = true});
    entryPanel_->hide();

    // Filter panel.
    filterPanel_ = new ui::Panel3D(QStringLiteral("SSPanel4"), this);
    const int FW = 6600, FH = 2700;
    ui::placeTwips(filterPanel_, (W - FW) / 2, 900, FW, FH);
    ui::installHoverReset(filterPanel_);
    QLabel* ft = ui::label(filterPanel_, QStringLiteral("Label_filtre"), QStringLiteral("Filtre"), 180, 120, 2200, 360,
                           {.align = Qt::AlignCenter});
    ui::setColors(ft, Qt::white, ui::palette::navy);
    ui::label(filterPanel_, QStringLiteral("Label_prefix"), QStringLiteral("Désignation"), 180, 660, 1600, 300);
    prefix_ = nameBox(filterPanel_, QStringLiteral("Text2"), 30, false, boxLeft, 660, boxW);
    ui::label(filterPanel_, QStringLiteral("Label_fparent"), m.parentLabel, 180, 1140, 1600, 300);
    filterCombo_ = new QComboBox(filterPanel_);
    filterCombo_->setObjectName(perm ? QStringLiteral("Combo2") : QStringLiteral("Combo1"));
    filterCombo_->setFont(font);
    filterCombo_->addItem(QStringLiteral("Ensemble"));
    ui::placeTwips(filterCombo_, boxLeft, 1140, boxW, 360);
    ui::pictureCommand(filterPanel_, perm ? QStringLiteral("Image1_1") : QStringLiteral("Image2_1"),
                  QStringLiteral("valider"), FW - 1500, FH - 780, [this] { filterApply(); });
    ui::pictureCommand(filterPanel_, perm ? QStringLiteral("Image1_0") : QStringLiteral("Image2_0"),
                  QStringLiteral("annuler"), FW - 800, FH - 780, [this] { filterCancel(); },
                  {.stops = true});
    filterPanel_->hide();
}

bool CatalogueWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Designations: Up from the French box to the Arabic one, Down back.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The filter is installed only on the designations' name boxes; any other key or event
        // goes on to the base window.
        if (watched == french_ && key == Qt::Key_Up) {
            arabic_->setFocus();
            return true;
        }
        if (watched == arabic_ && key == Qt::Key_Down) {
            french_->setFocus();
            return true;
        }
    }
    return ui::Window::eventFilter(watched, event);
}

void CatalogueWindow::refresh()
{
    keyed::showRows(*grid_, list_.rows());
    grid_->setEnabled(list_.gridEnabled());
    toBoxes();
}

void CatalogueWindow::toBoxes()
{
    french_->setText(list_.french);
    arabic_->setText(list_.arabic);
    if (unit_) unit_->setText(list_.unit);
    // A parent of -1 leaves the combo with no current item.
    parentCombo_->setCurrentIndex(list_.parent);
}

void CatalogueWindow::fromBoxes()
{
    list_.french = french_->text();
    list_.arabic = arabic_->text();
    if (unit_) list_.unit = unit_->text();
    list_.parent = parentCombo_->currentIndex();
}

void CatalogueWindow::cmdNew()
{
    list_.startNew();
    toBoxes();
    panelTitle_->setText(QStringLiteral("Nouveau"));
    showOver(entryPanel_, listPanel_);
    french_->setFocus();
}

void CatalogueWindow::cmdModify()
{
    bool open = false;
    // The panel opens only when startModify returns true, and refresh then fills the boxes from
    // the Catalogue's fields.
    guarded([&] { open = list_.startModify(); });
    if (!open) return;
    refresh();
    panelTitle_->setText(QStringLiteral("Corriger"));
    showOver(entryPanel_, listPanel_);
    french_->setFocus();
}

void CatalogueWindow::cmdDelete()
{
    guarded([&] { list_.remove(); });
    // The grid is redrawn whatever the outcome of the deletion.
    refresh();
}

void CatalogueWindow::cmdFilter()
{
    prefix_->clear();
    filterCombo_->setCurrentIndex(0);
    showOver(filterPanel_, listPanel_);
    prefix_->setFocus();
}

void CatalogueWindow::cmdQuit() { unload(); }

void CatalogueWindow::panelOk()
{
    fromBoxes();
    Catalogue::Save result = Catalogue::Save::Incomplete;
    guarded([&] { result = list_.save(); });
    // An incomplete entry leaves the panel open and redraws nothing.
    if (result == Catalogue::Save::Incomplete) return;
    // For products, an unchanged or duplicate entry also keeps the panel open, while designations
    // close it on those outcomes and redraw the list.
    const bool stay = list_.member().panelStaysOnRefusal && result != Catalogue::Save::Written;
    if (stay) return;
    hideOver(entryPanel_, listPanel_);
    refresh();
}

void CatalogueWindow::panelCancel()
{
    hideOver(entryPanel_, listPanel_);
}

void CatalogueWindow::filterApply()
{
    bool found = false;
    guarded([&] { found = list_.filter(prefix_->text(), filterCombo_->currentIndex()); });
    // The panel closes only when the filter found rows; otherwise it stays open with what was
    // typed.
    if (!found) return;
    hideOver(filterPanel_, listPanel_);
    refresh();
}

void CatalogueWindow::filterCancel()
{
    hideOver(filterPanel_, listPanel_);
}

void CatalogueWindow::clickRow(int row)
{
    // A row past the listing's end falls back to the first row.
    guarded([&] { list_.select(row < list_.count() ? row : 0); });
    refresh();
}

}  // namespace lists
