/*
 * The supplier register window is built here, at run time, from the inventory's twin description:
 * a command row over the supplier grid, a hidden entry panel, a purchases panel covering the whole
 * window, and a correction panel. Construction builds every widget first and only then loads the
 * register, since the load writes into the grid and the total label. Each command and click hands
 * its work to SupplierRegister or SupplierPurchases, mostly inside lists::guarded. The window then
 * redraws the grids from their state. Panels are shown and hidden to switch modes, and the
 * register's commands and grid are disabled or hidden while the entry panel is open.
 */
#include "inventory/suppliers/supplier_register_window.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/window_designs/keyed_grid.h"
#include "common/texts/messages.h"
#include "inventory/lists/list_common.h"
#include "inventory/suppliers/suppliers.h"
#include "platform/ui/ui.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace suppliers {

namespace {

// The inside of the window: its designed size holds the borders and the title bar.
constexpr int kBorderTwips = 90, kTitleBarTwips = 420;
// Every command is 1080 by 900 twips. Rows of commands are laid from the right edge inward, so the
// last command ends kMargin short of the window's right side.
constexpr int kCommandWidth = 1080, kCommandHeight = 900;
constexpr int kMargin = 150;
constexpr int kCommandRowBottom = 1080;  // the bottom of the register's command row

// A framed column heading on light cyan.
const ui::LabelLook kHeading{
    .fore = Qt::black, .back = ui::palette::lightCyan, .align = Qt::AlignCenter, .frame = QFrame::Box | QFrame::Plain};

// The validate and cancel images of the panels.
const ui::CommandLook kImage{.pictureSize = ui::px(480)};
// The cancel picture of a panel: its stop.
const ui::CommandLook kStopImage{.pictureSize = ui::px(480), .stops = true};

// Names the picture Image(index) and its caption Caption(index), so that index-based names such as
// Image3_0 to Image3_4 follow the loop counter. The stops flag goes only to the panel's closing
// command.
ui::PictureCommand* makeCommand(QWidget* parent, const QString& image, const QString& caption, int index,
                                const QString& role, const QString& text, int left, int top,
                                std::function<void()> action, bool stops = false)
{
    return ui::pictureCommand(parent, ui::controlName(image, index), role, left, top, std::move(action),
                              {.width = kCommandWidth, .height = kCommandHeight, .pictureSize = ui::px(480),
                               .captionName = ui::controlName(caption, index), .caption = text, .stops = stops});
}

// A panel laid over part of the window: filled, framed in red.
QWidget* makePanel(QWidget* parent, const QString& name, int l, int t, int w, int h, bool redFrame)
{
    // The panel is a child of the given parent and starts hidden. Callers show and raise it when
    // its mode begins.
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    ui::setColors(panel, Qt::black, ui::palette::lightOrange);
    panel->setAutoFillBackground(true);
    ui::placeTwips(panel, l, t, w, h);
    if (redFrame) {
        // The red frame is a rectangle shape covering the whole panel from its own origin, so it
        // follows the panel's size.
        auto* frame = new ui::Shape(name + QStringLiteral("_frame"), panel, ui::Shape::Kind::Rectangle);
        frame->setBorder(Qt::red, 2);
        ui::placeTwips(frame, 0, 0, w, h);
    }
    ui::installHoverReset(panel);
    panel->hide();
    return panel;
}

// A title on white over a shadow label.
QLabel* titleOverShadow(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h,
                        const QFont& font, const QColor& fore, const QColor& shadow)
{
    QLabel* label = ui::label(parent, name, text, l, t, w, h,
                              {.font = font,
                               .fore = fore,
                               .back = Qt::white,
                               .align = Qt::AlignCenter,
                               .frame = QFrame::Box | QFrame::Plain});
    // The shadow is created and then lowered beneath the label, so the white title stays on top of
    // it.
    ui::addShadow(label, name + QStringLiteral("_ombre"), shadow)->lower();
    return label;
}

}  // namespace

// Arabic captions are used when the current language is 1. The default openSituation shows the
// situation window with this window as parent.
Fournisseurs::Fournisseurs(const SupplierTwin& twin, QWidget* parent)
    : ui::Window(parent), twin_(twin), register_(twin), purchases_(twin), arabic_(globals::Langue_Courante == 1)
{
    setObjectName(twin.registerName);
    openSituation = [this] { showSituation(twin_, this); };
    build();
    load();
}

// Each panel is open exactly while it is not hidden; there is no separate flag to keep in step.
bool Fournisseurs::entryOpen() const { return !entryPanel_->isHidden(); }
bool Fournisseurs::purchasesOpen() const { return !purchasesPanel_->isHidden(); }
bool Fournisseurs::correctionOpen() const { return !correctionPanel_->isHidden(); }

void Fournisseurs::build()
{
    setBlankTitle(1);
    // The twin's designed size includes borders and title bar, so the inside is smaller. For the
    // general inventory W = 9510 - 90 = 9420 and H = 7200 - 420 = 6780.
    const int W = twin_.widthTwips - kBorderTwips, H = twin_.heightTwips - kTitleBarTwips;
    setSizeTwips(W, H);
    ui::setColors(this, Qt::black, ui::palette::lightOrange);
    setAutoFillBackground(true);
    ui::installHoverReset(this);

    // Title block.
    const QFont comic = ui::designedFont(ui::palette::comicSans, ui::palette::points::large, true);
    titleOverShadow(this, QStringLiteral("Label1_0"), QStringLiteral("Fournisseurs"), kMargin, 120, 2900, 420, comic,
                    ui::palette::darkRed, ui::palette::darkGrey);
    titleOverShadow(this, QStringLiteral("Label1_1"), twin_.subtitle, kMargin, 600, 2900, 380, comic,
                    ui::palette::darkRed, ui::palette::darkGrey);

    // Commands, left to right.
    const QString french[5] = {"Nouveau", "Modifier", "Supprimer", "ZOOM", "Quitter"};
    const QString arabic[5] = {" جـديـد ", " تـعـديـل ", " حــذف ", " ظـباعـة ", " مـغـادرة "};
    const QString roles[5] = {"nouveau", "modifier", "supprimer", "rechercher", "quitter"};
    // Command i starts at W - kMargin - (5 - i) * 1080. With W = 9420, Nouveau starts at 3870 and
    // Quitter at 8190, ending at 9270. The index captured in the lambda is what command() switches
    // on.
    for (int i = 0; i < 5; ++i)
        commands_[size_t(i)] =
            makeCommand(this, QStringLiteral("Image3"), QStringLiteral("Label6"), i, roles[i],
                        arabic_ ? arabic[i] : french[i], W - kMargin - (5 - i) * kCommandWidth, 60,
                        [this, i] { command(i); });

    // Column headings and the grid.
    const keyed::Member& member = register_.rows().member();
    const QString arabicHeadings[4] = {"الرقم", "الرمز", "المؤسسة", "الهاتف"};
    // The grid is as wide as its columns plus 300 twips. The headings are laid side by side from
    // the margin, each as wide as its column.
    int x = kMargin, gridWidth = 300;
    std::vector<QLabel*> headings;
    for (int c = 0; c < int(member.columns.size()); ++c) {
        const keyed::Column& col = member.columns[size_t(c)];
        // Arabic headings replace only the first four columns, and only when the twin allows it;
        // any later column keeps its own heading.
        const bool ar = arabic_ && twin_.arabicHeadings && c < 4;
        headings.push_back(ui::label(this, ui::controlName(QStringLiteral("Label2"), c),
                                     ar ? arabicHeadings[c] : col.heading, x, 1200, col.twips, 300, kHeading));
        x += col.twips;
        gridWidth += col.twips;
    }
    grid2_ = new ui::Grid(QStringLiteral("Grid2"), 5, this);
    keyed::setColumns(*grid2_, member);
    grid2_->setFont(ui::palette::textFont());
    // The headings sit at 1200 with a height of 300, so the grid starts right under them at 1500.
    // Its height fills the window down to the bottom margin.
    ui::placeTwips(grid2_, kMargin, 1500, gridWidth, H - 1500 - kMargin);
    for (int c = 0; c < int(headings.size()); ++c)
        grid2_->placeOver(headings[size_t(c)], c, c);
    connect(grid2_, &ui::Grid::rowClicked, this, [this](int row) { clickRow(row); });
    connect(grid2_, &ui::Grid::rowDoubleClicked, this, [this](int row) { doubleClickRow(row); });

    buildEntryPanel();
    buildPurchasesPanel();
    buildCorrectionPanel();
}

void Fournisseurs::buildEntryPanel()
{
    const int W = twin_.widthTwips - kBorderTwips;
    const int ew = twin_.entryWidthTwips, eh = twin_.entryHeightTwips;
    entryPanel_ = makePanel(this, QStringLiteral("SSPanel1_0"), (W - ew) / 2, 1100, ew, eh, true);
    entryTitle_ = titleOverShadow(entryPanel_, QStringLiteral("Label3"), QString(), kMargin, 150, 3300, 420,
                                  ui::palette::largeFont(), Qt::red, Qt::black);
    ui::pictureCommand(entryPanel_, QStringLiteral("Image2_0"), QStringLiteral("valider"), ew - 1400, 90,
                       [this] { saveEntry(); }, kImage);
    ui::pictureCommand(entryPanel_, QStringLiteral("Image2_1"), QStringLiteral("annuler"), ew - 750, 90,
                       [this] { cancelEntry(); }, kStopImage);

    const QString captions[kShownBoxes] = {"Code",   "Etablissement", "Adresse",     "Localité", "R.I.B.",
                                           twin_.rcCaption, "Id. Fiscale", "N° compte", "Téléphone"};
    const QString arabicCaptions[4] = {"الرمز", "المؤسسة", "العنوان", "المدينة"};
    const int designed[kBoxCount] = {10, 50, 30, 30, 50, 30, 30, 30, 20, 30, 30, 50, 50};
    // The row step shrinks to fit the nine shown boxes in the panel's height, up to at most 430.
    // In the general inventory (4455 - 850 - 150) / 9 gives 383. In the permanent one it gives
    // 437, capped to 430.
    const int top = 850, step = std::min(430, (eh - top - kMargin) / kShownBoxes);
    const int boxLeft = 1750;
    QFont font = ui::palette::textFont();
    for (int b = 0; b < kBoxCount; ++b) {
        const bool shown = b < kShownBoxes;
        // Boxes 0 to 8 are Text1(0) to Text1(8). Boxes 9 to 12 become Text2(1) to Text2(4), so the
        // hidden ones number from 1.
        auto* box = new ui::TextBox(shown ? ui::controlName(QStringLiteral("Text1"), b)
                                          : ui::controlName(QStringLiteral("Text2"), b - kShownBoxes + 1),
                                    entryPanel_);
        box->setFont(font);
        // The length limit is asked of the register's list for box b, with the designed length of
        // that box passed along.
        box->setMaxLength(register_.rows().boxLength(b, designed[b]));
        boxes_[size_t(b)] = box;
        // The four hidden boxes still receive and return their texts through openEntry and
        // saveEntry. They get no caption, place, key filter or focus handling.
        if (!shown) {
            box->setLayoutDirection(Qt::RightToLeft);
            box->hide();
            continue;
        }
        const int y = top + b * step;
        ui::label(entryPanel_, ui::controlName(QStringLiteral("Label4"), b), captions[b], kMargin, y, 1550, 330,
                  {.fore = Qt::black});
        // The first four boxes are 2200 wide so that their Arabic caption fits to the right. The
        // others stretch to the panel's margin. The code box is narrower still, at 1400.
        const int width = b < 4 ? 2200 : ew - boxLeft - kMargin;
        ui::placeTwips(box, boxLeft, y - 20, b == Code ? 1400 : width, 340);
        if (b < 4)
            ui::label(entryPanel_, ui::controlName(QStringLiteral("Label5"), b), arabicCaptions[b], boxLeft + 2300, y,
                      ew - boxLeft - 2300 - kMargin, 330,
                      {.fore = Qt::black, .align = Qt::AlignRight | Qt::AlignVCenter});
        // Capitals: the code box for every letter, the four name boxes for their first one.
        if (b == Code)
            box->setKeyFilter([](int code, QLineEdit*) { return lists::firstLetter(QString(), code); });
        else if (b <= Adresse)
            box->setKeyFilter([](int code, QLineEdit* line) { return lists::firstLetter(line->text(), code); });
        // The window's eventFilter gives these boxes select-on-focus and Up/Down movement.
        box->installEventFilter(this);
        // Return moves from each box to the next one up to Telephone. Return in Telephone moves
        // nothing, so the hidden boxes are never reached this way.
        if (b < Telephone)
            connect(box, &QLineEdit::returnPressed, this, [this, b] { boxes_[size_t(b + 1)]->setFocus(); });
    }
}

void Fournisseurs::buildPurchasesPanel()
{
    const int W = twin_.widthTwips - kBorderTwips, H = twin_.heightTwips - kTitleBarTwips;
    // The panel covers the whole window in both inventories, the register's command row included: its
    // own Quitter is the only one in sight.
    const int pw = W, ph = H;
    // Unlike the entry and correction panels, this one has no red frame, since it covers the
    // window from its origin.
    purchasesPanel_ = makePanel(this, QStringLiteral("SSPanel3"), 0, 0, pw, ph, false);
    const QFont big = ui::palette::largeFont();
    titleOverShadow(purchasesPanel_, QStringLiteral("Label8_0"), QStringLiteral("ZOOM sur . . ."), kMargin, 90, 3800,
                    380, big, ui::palette::darkRed, Qt::black);
    zoomName_ = titleOverShadow(purchasesPanel_, QStringLiteral("Label8_1"), QString(), kMargin, 560, 3800, 380, big,
                                ui::palette::darkRed, Qt::black);

    // Modifier, Supprimer, Imprimer, Quitter from left to right (the permanent inventory: the last two).
    struct Cmd {
        int index;
        const char* french;
        const char* arabic;
        const char* role;
    };
    const Cmd all[4] = {{2, "Modifier", " تـعـديـل ", "modifier"},
                        {3, "Supprimer", " حــذف ", "supprimer"},
                        {0, "Imprimer", " ظـباعـة ", "imprimer"},
                        {1, "Quitter", " مـغـادرة ", "quitter"}};
    // The permanent inventory, which does not correct purchases, starts at the third entry and so
    // builds only Imprimer and Quitter. Their slots k = 2 and 3 still put them at the right edge.
    const int first = twin_.correctsPurchases ? 0 : 2;
    for (int k = first; k < 4; ++k) {
        const Cmd& c = all[k];
        // The command's index, not its position k, names the control (Image1_index) and is passed
        // to purchasesCommand. So 0 means Imprimer and 1 Quitter wherever they sit.
        makeCommand(purchasesPanel_, QStringLiteral("Image1"), QStringLiteral("Label7"), c.index,
                    QString::fromLatin1(c.role),
                    arabic_ ? QString::fromUtf8(c.arabic) : QString::fromUtf8(c.french),
                    pw - kMargin - (4 - k) * kCommandWidth, 60, [this, i = c.index] { purchasesCommand(i); },
                    c.index == 1);
    }

    const keyed::Member& member = SupplierPurchases::member(twin_);
    int x = kMargin;
    std::vector<QLabel*> headings;
    for (int c = 0; c < int(member.columns.size()); ++c) {
        const keyed::Column& col = member.columns[size_t(c)];
        headings.push_back(ui::label(purchasesPanel_, ui::controlName(QStringLiteral("Label9"), c), col.heading, x, 1050,
                                     col.twips, 300, kHeading));
        // The left edge is not advanced past the last column. After the loop, x is the left edge
        // of the last column, which is where the total label is placed below.
        if (c + 1 < int(member.columns.size()))
            x += col.twips;
    }
    const int gridTop = 1350;
    // The grid keeps its designed height unless the panel is too short for it. General: min(4695,
    // 6780 - 1870) = 4695. Permanent: min(4215, 6195 - 1870) = 4215.
    const int gridHeight = std::min(twin_.purchasesGridHeightTwips, ph - gridTop - 520);
    grid1_ = new ui::Grid(QStringLiteral("Grid1"), 6, purchasesPanel_);
    keyed::setColumns(*grid1_, member);
    grid1_->setFont(ui::palette::textFont());
    ui::placeTwips(grid1_, kMargin, gridTop, pw - 2 * kMargin, gridHeight);
    for (int c = 0; c < int(headings.size()); ++c)
        grid1_->placeOver(headings[size_t(c)], c, c);
    // Without corrections, clicks on the purchases grid are not connected at all, so its rows
    // can't be chosen from this window.
    if (twin_.correctsPurchases) {
        connect(grid1_, &ui::Grid::rowClicked, this, [this](int row) { clickPurchase(row); });
        connect(grid1_, &ui::Grid::rowDoubleClicked, this, [this](int row) { doubleClickPurchase(row); });
    }
    // The total stands under the amounts.
    total_ = ui::label(purchasesPanel_, QStringLiteral("Label10"), QString(), x, gridTop + gridHeight + 60,
                       member.columns.back().twips + 300, 330,
                       {.fore = Qt::black,
                        .back = ui::palette::lightYellow,
                        .align = twin_.totalAlignment | Qt::AlignVCenter,
                        .frame = QFrame::Box | QFrame::Plain});
    // The total label is tied to column 5 of the purchases grid, like the headings to their
    // columns.
    grid1_->placeOver(total_, 5, 5);
}

void Fournisseurs::buildCorrectionPanel()
{
    const int W = twin_.widthTwips - kBorderTwips;
    const int cw = 4215, ch = 3135;
    // The panel is centred across the window and placed 1300 twips below the register's command
    // row, at 2380. It is a child of the window, not of the purchases panel, so disabling that
    // panel leaves this one usable.
    correctionPanel_ = makePanel(this, QStringLiteral("SSPanel4"), (W - cw) / 2, kCommandRowBottom + 1300, cw, ch, true);
    titleOverShadow(correctionPanel_, QStringLiteral("Label11"), QStringLiteral("Correction"), kMargin, 150, 2200, 420,
                    ui::palette::largeFont(), ui::palette::darkRed, Qt::black);
    ui::pictureCommand(correctionPanel_, QStringLiteral("Image4_0"), QStringLiteral("valider"), cw - 1400, 90,
                       [this] { saveCorrection(); }, kImage);
    ui::pictureCommand(correctionPanel_, QStringLiteral("Image4_1"), QStringLiteral("annuler"), cw - 750, 90,
                       [this] { cancelCorrection(); }, kStopImage);
    const QString captions[4] = {"Produit", "Date", "Quantité", "P.U."};
    const int top = 900, step = 500, left = 1350;
    for (int r = 0; r < 4; ++r)
        ui::label(correctionPanel_, ui::controlName(QStringLiteral("Label12"), r), captions[r], kMargin, top + r * step,
                  1100, 300, kHeading);
    product_ = ui::label(correctionPanel_, QStringLiteral("Label13"), QString(), left, top, cw - left - kMargin, 300,
                         {.fore = Qt::black, .back = ui::palette::lightYellow, .align = Qt::AlignCenter});

    // The date box goes in slot 0 of correction_, so the three editable boxes can be walked by one
    // index for layout, focus and Up/Down.
    correctionDate_ = new ui::DateBox(QStringLiteral("Text3_0"), correctionPanel_);
    common::wireDateBox(correctionDate_);
    correction_[0] = correctionDate_;
    for (int i = 1; i < 3; ++i) {
        auto* box = new ui::TextBox(ui::controlName(QStringLiteral("Text3"), i), correctionPanel_);
        // Quantity and unit price accept only what the decimal filter allows at the current cursor
        // position. The copy into key keeps the lambda's own parameter unchanged.
        box->setKeyFilter([](int code, QLineEdit* line) {
            int key = code;
            return common::Filtre_Decimal(line->text(), key, line->cursorPosition());
        });
        correction_[size_t(i)] = box;
    }
    for (int i = 0; i < 3; ++i) {
        ui::TextBox* box = correction_[size_t(i)];
        box->setFont(ui::palette::textFont());
        box->setMaxLength(10);
        ui::placeTwips(box, left, top + (i + 1) * step - 20, 1500, 340);
        box->installEventFilter(this);
    }
    connect(correction_[0], &QLineEdit::returnPressed, this, [this] { correction_[1]->setFocus(); });
    // Return in the price box moves nowhere; the correction is validated only by its command.
    connect(correction_[1], &QLineEdit::returnPressed, this, [this] { correction_[2]->setFocus(); });
}

bool Fournisseurs::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<ui::TextBox*>(watched);
    if (!box)
        return ui::Window::eventFilter(watched, event);
    const auto entry = std::find(boxes_.begin(), boxes_.end(), box);
    const auto corr = std::find(correction_.begin(), correction_.end(), box);
    // The index is the box's place in whichever array holds it. Text boxes in neither array fall
    // through to the base filter unchanged.
    const int index = entry != boxes_.end() ? int(entry - boxes_.begin())
                      : corr != correction_.end() ? int(corr - correction_.begin())
                                                  : -1;
    // Down stops at the last shown entry box (8), so the hidden Arabic boxes are never reached. In
    // the correction panel it stops at the price box (2).
    const int last = entry != boxes_.end() ? kShownBoxes - 1 : 2;
    if (index < 0)
        return ui::Window::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The whole text is selected, so that typing replaces it.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto boxAt = [&](int i) -> QWidget* {
            return entry != boxes_.end() ? static_cast<QWidget*>(boxes_[size_t(i)]) : correction_[size_t(i)];
        };
        // Up and Down are consumed only when there is a box to move to. At either end the key goes
        // on to the box as usual.
        if (key == Qt::Key_Down && index < last) {
            boxAt(index + 1)->setFocus();
            return true;
        }
        if (key == Qt::Key_Up && index > 0) {
            boxAt(index - 1)->setFocus();
            return true;
        }
    }
    return ui::Window::eventFilter(watched, event);
}

void Fournisseurs::load()
{
    // An engine error during the load is handled by the guard, and the window still shows whatever
    // the register then holds. The grand total goes into the purchases panel's total label.
    lists::guarded([&] { register_.load(); });
    total_->setText(register_.grandTotalText());
    refresh();
    // An empty register opens the entry panel in new mode at once, with the grid disabled.
    if (register_.isEmpty())
        cmdNew();
}

void Fournisseurs::refresh()
{
    keyed::showRows(*grid2_, register_.rows());
    // The grid accepts clicks only when there are rows and no entry is in progress.
    grid2_->setEnabled(!register_.isEmpty() && !entryOpen());
}

void Fournisseurs::refreshPurchases()
{
    keyed::showRows(*grid1_, purchases_.rows());
    // The general inventory shows the chosen supplier's own purchase total. The permanent one
    // shows the grand total of all suppliers in the same label.
    total_->setText(twin_.correctsPurchases ? purchases_.totalText() : register_.grandTotalText());
}

void Fournisseurs::showCommands(bool shown)
{
    for (ui::PictureCommand* c : commands_)
        c->setVisible(shown);
}

// ---------------------------------------------------------------- the register

void Fournisseurs::command(int index)
{
    // The indexes match the order the commands were built in. Any other index does nothing.
    switch (index) {
    case 0: cmdNew(); break;
    case 1: cmdModify(); break;
    case 2: cmdDelete(); break;
    case 3: cmdZoom(); break;
    case 4: unload(); break;
    default: break;
    }
}

void Fournisseurs::clickRow(int row)
{
    // A click on an empty grid is ignored, so no row is chosen in an empty list.
    if (register_.isEmpty())
        return;
    register_.choose(row);
    refresh();
}

void Fournisseurs::doubleClickRow(int row)
{
    // A double click first chooses the row, so the modification opens on the clicked supplier
    // rather than the previous one.
    clickRow(row);
    cmdModify();
}

void Fournisseurs::openEntry(const QString& french, const QString& arabic)
{
    // All thirteen boxes are filled, the hidden Arabic ones included, so saving writes them back
    // unchanged unless the register changed them.
    for (int b = 0; b < kBoxCount; ++b)
        boxes_[size_t(b)]->setText(register_.boxes[size_t(b)]);
    entryTitle_->setText(arabic_ ? arabic : french);
    entryPanel_->show();
    entryPanel_->raise();
    grid2_->setEnabled(false);
    showCommands(false);
}

void Fournisseurs::closeEntry()
{
    entryPanel_->hide();
    showCommands(true);
    // Refreshing re-enables the grid, since the entry panel is now hidden.
    refresh();
}

void Fournisseurs::cmdNew()
{
    register_.startNew();
    openEntry(QStringLiteral("NOUVEAU FOURNISSEUR"), QStringLiteral(" مـمـون  جـديــد "));
}

void Fournisseurs::cmdModify()
{
    if (register_.isEmpty())
        return;
    bool open = false;
    // Nothing opens when the supplier can't be loaded or an engine error is raised; open stays
    // false in both cases.
    lists::guarded([&] { open = register_.startModify(); });
    if (!open)
        return;
    openEntry(QStringLiteral("MODIFICATION"), QStringLiteral(" تــغــيــيــر "));
    boxes_[Code]->setFocus();
}

void Fournisseurs::saveEntry()
{
    // The boxes are copied into the register before saving and back afterwards, so the panel shows
    // what the register left in them after the save.
    for (int b = 0; b < kBoxCount; ++b)
        register_.boxes[size_t(b)] = boxes_[size_t(b)]->text();
    SupplierRegister::Save result = SupplierRegister::Save::Incomplete;
    lists::guarded([&] { result = register_.save(); });
    for (int b = 0; b < kBoxCount; ++b)
        boxes_[size_t(b)]->setText(register_.boxes[size_t(b)]);
    // Gone closes the panel like Written. The supplier to modify no longer exists, and refresh
    // then shows the list as it is.
    if (result == SupplierRegister::Save::Incomplete)
        return;  // a refusal or an engine error keeps the panel open with its contents
    closeEntry();
}

void Fournisseurs::cancelEntry() { closeEntry(); }

void Fournisseurs::cmdDelete()
{
    if (register_.isEmpty())
        return;
    SupplierRegister::Removal result = SupplierRegister::Removal::Nothing;
    lists::guarded([&] { result = register_.remove(); });
    refresh();
    // The list is only checked after a deletion that succeeded. The commands hidden here come back
    // at the next showCommands(true), from closeEntry or printSituation.
    if (result == SupplierRegister::Removal::Deleted && register_.isEmpty())
        for (int i : {1, 2, 3})
            commands_[size_t(i)]->hide();  // until the commands are shown again
}

void Fournisseurs::cmdZoom()
{
    // No chosen key, for example in an empty list, means no zoom. A failed or refused opening
    // leaves the panel hidden and its name unchanged.
    const std::optional<qint64> key = register_.chosenKey();
    if (!key)
        return;
    bool open = false;
    lists::guarded([&] { open = purchases_.open(*key); });
    if (!open)
        return;
    zoomName_->setText(register_.chosenName());
    refreshPurchases();
    purchasesPanel_->show();
    purchasesPanel_->raise();
}

// ---------------------------------------------------------------- the purchases panel

void Fournisseurs::purchasesCommand(int index)
{
    switch (index) {
    // These indexes are the ones given at build time (0 Imprimer, 1 Quitter, 2 Modifier, 3
    // Supprimer), not positions in the row.
    case 0: printSituation(); break;
    case 1: purchasesPanel_->hide(); break;
    // Modifier opens the correction on the purchase already chosen, through the same path as a
    // double click. The guard inside refuses it without corrections.
    case 2: doubleClickPurchase(purchases_.chosenRow()); break;
    case 3:
        if (!twin_.correctsPurchases || purchases_.isEmpty())
            break;
        {
            SupplierPurchases::Deletion result = SupplierPurchases::Deletion::Nothing;
            lists::guarded([&] { result = purchases_.remove(); });
            // Deleting the last purchase closes the panel, since there is nothing left to zoom on.
            // Any other outcome only redraws the grid and total.
            if (result == SupplierPurchases::Deletion::LastDeleted)
                purchasesPanel_->hide();
            else
                refreshPurchases();
        }
        break;
    default: break;
    }
}

void Fournisseurs::printSituation()
{
    // The register's commands are hidden while the situation window is up, and the chosen supplier
    // is handed over first so that window finds it in the shared texts.
    showCommands(false);
    register_.handOver();
    if (openSituation)
        openSituation();
    showCommands(true);
    refresh();
}

void Fournisseurs::clickPurchase(int row)
{
    if (!twin_.correctsPurchases || purchases_.isEmpty())
        return;
    purchases_.choose(row);
    refreshPurchases();
}

void Fournisseurs::doubleClickPurchase(int row)
{
    if (!twin_.correctsPurchases || purchases_.isEmpty())
        return;
    // Clicking first makes the double-clicked row the chosen purchase, so the boxes filled next
    // are its own.
    clickPurchase(row);
    const SupplierPurchases::Boxes b = purchases_.correctionBoxes();
    product_->setText(b.product);
    correction_[0]->setText(b.date);
    correction_[1]->setText(b.quantity);
    correction_[2]->setText(b.price);
    // Disabling the purchases panel keeps its grid and commands from changing the chosen purchase
    // while the correction is open.
    purchasesPanel_->setEnabled(false);
    correctionPanel_->show();
    correctionPanel_->raise();
}

void Fournisseurs::saveCorrection()
{
    const SupplierPurchases::Boxes typed{product_->text(), correction_[0]->text(), correction_[1]->text(),
                                         correction_[2]->text()};
    SupplierPurchases::Correction result = SupplierPurchases::Correction::Refused;
    bool failed = false;
    // Errors are caught here instead of in lists::guarded, so an engine failure can be told apart
    // from a refusal.
    try {
        result = purchases_.correct(typed);
    } catch (const db::Error& e) {
        failed = true;
        common::showEngineError(e);
    }
    // Only a plain refusal keeps the panel open for the user to change the boxes. After an engine
    // error the panel closes and the grid is redrawn, as after a correction that succeeded.
    if (result == SupplierPurchases::Correction::Refused && !failed)
        return;
    closeCorrection();
    refreshPurchases();
}

void Fournisseurs::cancelCorrection() { closeCorrection(); }

void Fournisseurs::closeCorrection()
{
    correctionPanel_->hide();
    purchasesPanel_->setEnabled(true);
}

}  // namespace suppliers
