/*
 * Builds and drives the sections window over one Sections state. The constructor builds the
 * widgets, loads the table and fills the chooser; refresh then copies the state into the grid, the
 * boxes and the section label. Each command and the entry panel call Sections inside guarded, so
 * an engine error is shown instead of escaping, and the window refreshes after each change. The
 * entry panel and the chooser lie over the tab through showOver and hideOver, so the tab takes no
 * input while one of them is open.
 */
#include "inventory/lists/sections_window.h"

#include "common/texts/entry.h"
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

SectionsWindow::SectionsWindow(bool sub, QWidget* parent) : ui::Window(parent), list_(sub)
{
    setObjectName(sub ? QStringLiteral("S_Cla_Des") : QStringLiteral("Cla_Des"));
    build();
    // The load runs before the box lengths are set, because load works those lengths out from the
    // table.
    guarded([&] { list_.load(); });
    code_->setTrimmedLength(list_.codeLength());
    french_->setTrimmedLength(list_.nameLength());
    arabic_->setTrimmedLength(list_.nameLength());
    if (sub) {
        for (int i = 0; i < list_.sectionCount(); ++i) combo_->addItem(list_.sectionText(i));
        // Adding items to the empty combo already fires currentIndexChanged; setting chosen again
        // afterwards keeps the combo, the state and the label in step.
        combo_->setCurrentIndex(list_.chosen());
    }
    refresh();
}

void SectionsWindow::build()
{
    const bool sub = list_.sub();
    const bool ar = globals::Langue_Courante == 1;
    setBlankTitle(1);
    const int Wt = sub ? 8790 : 8925, Ht = sub ? 6375 : 6315;
    const int W = Wt - 90, H = Ht - 420;  // inside the borders and the title bar
    setSizeTwips(W, H);

    tab_ = new ui::TabPanel(QStringLiteral("SSTab1"), this);
    ui::placeTwips(tab_, 60, 60, W - 120, H - 120);  // the whole window but a margin
    const QString caption = sub ? (ar ? QStringLiteral(" تسمية الـفـصــول  الجزئية")
                                      : QStringLiteral("Dénomination des Sous  Sections"))
                                : (ar ? QStringLiteral(" تسمية الـفـصــول") : QStringLiteral("Dénomination des Sections"));
    QWidget* page = tab_->addPage(caption, QStringLiteral("SSTab1_page0"));
    ui::installHoverReset(page);

    const int PW = W - 120;
    // New, Modify, Delete, Quit from left to right.
    const QString fr[4] = {"Nouveau", "Modifier", "Supprimer", "Quitter"};
    const QString arabic[4] = {"جـديـد", "تـغـيير", "حــذف", "مـغادرة"};
    const QString roles[4] = {"nouveau", "modifier", "supprimer", "quitter"};
    // Image indices: Quit is 1 and Delete is 2 in both windows, while Modify is 4 for sections and
    // 3 for sub-sections.
    const int index[4] = {0, sub ? 3 : 4, 2, 1};
    const std::function<void()> actions[4] = {[this] { cmdNew(); }, [this] { cmdModify(); },
                                              [this] { cmdDelete(); }, [this] { cmdQuit(); }};
    // The commands end at the right: for k = 0 the x position is PW - 240 - 4200, each next
    // command sits 1050 twips further right, and Quit ends at PW - 240.
    for (int k = 0; k < 4; ++k)
        command(page, "CRecette", "Label1", index[k], roles[k], ar ? arabic[k] : fr[k], PW - 240 - (4 - k) * 1050,
                90, actions[k]);

    int gridTop = 1500;
    if (sub) {
        ui::label(page, QStringLiteral("Label2_4"), QStringLiteral("Section"), 180, 90, 1200, 300);
        sectionLabel_ = ui::label(page, QStringLiteral("Label2_5"), QStringLiteral("/"), 180, 420, 3000, 330);
        ui::setColors(sectionLabel_, ui::palette::navy, Qt::white);
        sectionLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* icon = ui::pictureCommand(page, QStringLiteral("CRecette_4"), QStringLiteral("rechercher"), 3240, 330,
                                   [this] { openChooser(); });
        Q_UNUSED(icon);
    }
    // The column headings are labels above the grid, placed by the member's column widths at x =
    // 180, 1130 and 4230 twips.
    const std::vector<keyed::Column>& columns = list_.rows().member().columns;
    const QString names[3] = {"Label2_14", "Label2_13", "Label2_15"};
    grid_ = new ui::Grid(QStringLiteral("Grid1_0"), 3, page);
    keyed::setColumns(*grid_, list_.rows().member());
    int x = 180;
    for (int c = 0; c < 3; ++c) {
        ui::label(page, names[c], columns[size_t(c)].heading, x, gridTop - 300, columns[size_t(c)].twips, 270,
                  {.align = Qt::AlignCenter});
        x += columns[size_t(c)].twips;
    }
    grid_->setFont(ui::palette::textFont());
    // The grid is the width of the three columns (950 + 3100 + 3100) plus 330 twips.
    ui::placeTwips(grid_, 180, gridTop, 950 + 6200 + 330, H - 120 - gridTop - 600);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { clickRow(row); });
    // A double click chooses the row first, so that Modify edits the row that was clicked.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int row) {
        clickRow(row);
        cmdModify();
    });

    // Edit panel over the tab.
    panel_ = new ui::Panel3D(QStringLiteral("SSPanel2"), this);
    const int EW = 6600, EH = 2900;
    ui::placeTwips(panel_, (W - EW) / 2, 900, EW, EH);
    ui::installHoverReset(panel_);
    panelTitle_ =
        ui::label(panel_, QStringLiteral("Label2_1"), QString(), 180, 120, 2200, 360, {.align = Qt::AlignCenter});
    ui::setColors(panelTitle_, Qt::white, ui::palette::navy);
    ui::addShadow(panelTitle_, QStringLiteral("Label2_3"), Qt::black, 45)->lower();
    ui::label(panel_, QStringLiteral("Label_code"), QStringLiteral("Code"), 180, 660, 1500, 300);
    code_ = nameBox(panel_, QStringLiteral("Text1_0"), 10, false, 1800, 660, 1200);
    // A sub-section code is a number, so the key filter lets only digits through.
    if (sub) code_->setKeyFilter([](int code, QLineEdit*) { return common::Filtre_Chiffres(code); });
    ui::label(panel_, QStringLiteral("Label_ar"), QStringLiteral("التسمـية"), 180, 1140, 1500, 300);
    arabic_ = nameBox(panel_, QStringLiteral("Text1_2"), 50, true, 1800, 1140, 4500);
    ui::label(panel_, QStringLiteral("Label_fr"), QStringLiteral("Intitulé"), 180, 1620, 1500, 300);
    french_ = nameBox(panel_, QStringLiteral("Text1_1"), 50, false, 1800, 1620, 4500);
    // This window filters the three boxes so that the Up and Down arrows move between them.
    for (QLineEdit* box : {static_cast<QLineEdit*>(code_), static_cast<QLineEdit*>(arabic_),
                           static_cast<QLineEdit*>(french_)})
        box->installEventFilter(this);
    connect(code_, &QLineEdit::returnPressed, this, [this] { arabic_->setFocus(); });
    connect(arabic_, &QLineEdit::returnPressed, this, [this] { french_->setFocus(); });
    // Enter in the last box confirms the panel, the same as the valider image.
    connect(french_, &QLineEdit::returnPressed, this, [this] { panelOk(); });
    ui::pictureCommand(panel_, QStringLiteral("Image2_1"), QStringLiteral("valider"), EW - 1500, EH - 780,
                  [this] { panelOk(); });
    ui::pictureCommand(panel_, QStringLiteral("Image2_0"), QStringLiteral("annuler"), EW - 800, EH - 780,
                  [this] { panelCancel(); }, {.stops = true});
    panel_->hide();

    if (sub) {
        chooser_ = new ui::Frame3D(QStringLiteral("SSFrame1"), QStringLiteral("Section"), this);
        ui::placeTwips(chooser_, (W - 5400) / 2, 1200, 5400, 1500);
        chooser_->setAutoFillBackground(true);  // the grid below must not show through
        combo_ = new QComboBox(chooser_);
        combo_->setObjectName(QStringLiteral("Combo1"));
        combo_->setFont(ui::palette::textFont());
        ui::placeTwips(combo_, 180, 420, 4200, 360);
        // Picking an entry in the combo changes only the state and the label; the grid changes
        // when chooserOk runs.
        connect(combo_, &QComboBox::currentIndexChanged, this, [this](int i) {
            list_.choose(i);
            ui::setFittedText(sectionLabel_, list_.sectionLabel());
        });
        ui::pictureCommand(chooser_, QStringLiteral("CRecette_5"), QStringLiteral("valider"), 4500, 330,
                      [this] { chooserOk(); });
        chooser_->hide();
    }
}

bool SectionsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QWidget* next = nullptr;
        // Down moves from the code box to Arabic and then to French, and Up moves back. At either
        // end the key goes on to the base filter.
        if (key == Qt::Key_Down) next = watched == code_ ? arabic_ : watched == arabic_ ? french_ : nullptr;
        if (key == Qt::Key_Up) next = watched == french_ ? arabic_ : watched == arabic_ ? code_ : nullptr;
        if (next) {
            next->setFocus();
            return true;
        }
    }
    return ui::Window::eventFilter(watched, event);
}

void SectionsWindow::refresh()
{
    keyed::showRows(*grid_, list_.rows());
    // refresh writes the boxes from the state, so any typing that has not been saved is lost.
    grid_->setEnabled(list_.gridEnabled());
    code_->setText(list_.code);
    french_->setText(list_.french);
    arabic_->setText(list_.arabic);
    if (sectionLabel_) ui::setFittedText(sectionLabel_, list_.sectionLabel());
}

void SectionsWindow::openPanel(const QString& title)
{
    panelTitle_->setText(title);
    code_->setText(list_.code);
    french_->setText(list_.french);
    arabic_->setText(list_.arabic);
    // When a sub-section is modified its code box is read-only, and focus starts on the Arabic box
    // instead.
    code_->setReadOnly(!list_.codeEditable());
    showOver(panel_, tab_);
    (list_.codeEditable() ? code_ : arabic_)->setFocus();
}

void SectionsWindow::cmdNew()
{
    bool open = false;
    guarded([&] { open = list_.startNew(); });
    if (open) openPanel(QStringLiteral("Nouveau"));
}

void SectionsWindow::cmdModify()
{
    bool open = false;
    guarded([&] { open = list_.startModify(); });
    if (!open) return;
    // refresh first shows the row that startModify put into the state.
    refresh();
    openPanel(QStringLiteral("Modifier"));
}

void SectionsWindow::cmdDelete()
{
    // The outcome of the removal is not used; refresh shows whatever rows remain.
    guarded([&] { list_.remove(); });
    refresh();
}

void SectionsWindow::cmdQuit() { unload(); }

void SectionsWindow::panelOk()
{
    // The boxes are copied into the state first, because save checks and writes from the state.
    list_.code = code_->text();
    list_.french = french_->text();
    list_.arabic = arabic_->text();
    Sections::Save result = Sections::Save::Incomplete;
    guarded([&] { result = list_.save(); });
    // An incomplete or incorrect entry keeps the panel open for correction; an unchanged,
    // duplicate or written entry closes it. If save throws, result stays Incomplete and the panel
    // stays open.
    if (result == Sections::Save::Incomplete || result == Sections::Save::Incorrect) return;
    hideOver(panel_, tab_);
    refresh();
}

void SectionsWindow::panelCancel()
{
    hideOver(panel_, tab_);
}

void SectionsWindow::openChooser()
{
    showOver(chooser_, tab_);
}

void SectionsWindow::chooserOk()
{
    // showChosen reloads the grid only when the chosen section differs from the one shown.
    guarded([&] { list_.showChosen(); });
    hideOver(chooser_, tab_);
    refresh();
}

void SectionsWindow::clickRow(int row)
{
    // An empty list shows one blank row, and a click on it does nothing. A row past the end falls
    // back to the first row.
    if (list_.count() == 0) return;
    list_.select(row < list_.count() ? row : 0);
    refresh();
}

}  // namespace lists
