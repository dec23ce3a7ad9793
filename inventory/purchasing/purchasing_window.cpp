/*
 * Builds the purchasing window F_BC and routes its clicks and keys into the purchasing state `p_`,
 * then copies that state back onto the screen. The window has two tabs, one for orders and one for
 * invoices. Each tab has a row of picture commands, a list grid and a total. Two entry frames, a
 * filter panel and an import panel are all built hidden and raised over the tabs when needed;
 * while a frame or the filter is up, the tab is disabled. Every box writes into its frame's state
 * as it changes, and showList/showFrame redraw from `p_`. Commands are plain indexes that
 * runCommand, frameCommand, filterCommand and importCommand dispatch on. load must succeed before
 * the window is shown.
 */
#include "inventory/purchasing/purchasing_window.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/typed_dates.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace purchasing {

namespace {

namespace pal = ui::palette;

// The window's ground &H00C0E0FF& and the captions' &H0000FFFF& come from the palette.
const QColor kOrange = pal::lightOrange;
const QColor kCyan = pal::lightCyan;
const QColor kDarkRed = pal::darkRed;
// The ground of every grid here: both lists, both line grids and the import chooser.
const QColor kGridGround = pal::lightYellow;
const QColor kGrey = pal::lightGrey;
const QColor kShadow = pal::darkGrey;
// The captions of the frames and of the filter panel, and the headings over the grids.
const ui::LabelLook kCaption{.fore = kDarkRed};
const ui::LabelLook kHeading{
    .fore = Qt::black, .back = kCyan, .align = Qt::AlignCenter, .frame = QFrame::Box | QFrame::Plain};

// The quantity and unit price boxes hold every figure a document can total: up to
// 999 999 999.99, the amounts in words' limit, typed without blanks.
constexpr int kNumberBox = 12;

// Shared by both tab titles and both frame titles, so the four titles keep one font and size.
QFont titleFont()
{
    return ui::designedFont(pal::arial, pal::points::large, true);
}

// Every column of a list, in its order.
const QList<int> kAllColumns{0, 1, 2, 3, 4, 5, 6};

// Every Arabic caption passes through here; the literals are UTF-8 and are read as such.
QString ar(const char* s)
{
    return QString::fromUtf8(s);
}


// The number gets a little of the supplier's room: the font that stands in for the designed one
// is wider, and a number such as BC-2026-014 must show whole.
struct ListColumn {
    const char* fr;
    const char* arabic;  // empty: French in both languages
    int width;
    Qt::Alignment align;
    // Fixed unless given: only the supplier and locality (Name) and the amount (Figure) columns
    // set another kind.
    ui::ColumnKind kind = ui::ColumnKind::Fixed;
};
constexpr auto kName = ui::ColumnKind::Name;
constexpr auto kFigure = ui::ColumnKind::Figure;
// The seven widths total 8760 twips, 1080+1300+2380+1180+1180+1180+460. Laid from a left of 240,
// the headings end at 9000, inside the 9060-twip list grids.
const ListColumn kListColumns[7] = {
    {"Date", "التاريخ", 1080, Qt::AlignHCenter},
    {"N° ", "الرقم", 1300, Qt::AlignHCenter},
    {"Fournisseur", "الـمـمـون", 2380, Qt::AlignHCenter, kName},
    {"Téléphone", "الـهاتـف", 1180, Qt::AlignLeft},
    {"Localité", "المدينة", 1180, Qt::AlignLeft, kName},
    {"Montant", "الـمبلغ", 1180, Qt::AlignRight, kFigure},
    {"Nb", "", 460, Qt::AlignHCenter},
};
// Label1 indices of the headings over Grid1 and Grid3.
const int kOrderHeadings[7] = {0, 7, 5, 1, 3, 2, 23};
// Entry i names the Label1 heading over column i. For example, the invoices' date column is headed
// by Label1_9 and the orders' by Label1_0.
const int kInvoiceHeadings[7] = {9, 12, 11, 13, 10, 14, 24};

// The amounts get a little more room than designed: the font that stands in for the designed
// one is wider, and a five-digit amount must show whole.
const int kLineWidths[5] = {360, 2610, 960, 960, 1300};
// Columns are line number, designation, quantity, unit price and amount. The five widths total
// 6190 twips inside the 6490 of a line grid.
const Qt::Alignment kLineAlign[5] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
// The quantity, the unit price and the amount whole; the designation takes what is left.
const ui::ColumnKind kLineKinds[5] = {ui::ColumnKind::Fixed, kName, kFigure, kFigure, kFigure};

// A list grid's columns as designed, each heading over its own column wherever the grid lays it.
void listColumns(ui::Grid* grid, const QList<QLabel*>& headings)
{
    // `headings.value(i)` yields a null label instead of failing when fewer than seven headings
    // are passed.
    for (int i = 0; i < 7; ++i) {
        grid->setColumnWidthTwips(i, kListColumns[i].width);
        grid->setColumnKind(i, kListColumns[i].kind);
        grid->setColumnAlignment(i, kListColumns[i].align);
        grid->placeOver(headings.value(i), i, i);
    }
}

// The same for a document's lines.
void lineColumns(ui::Grid* grid, const QList<QLabel*>& headings)
{
    for (int i = 0; i < 5; ++i) {
        grid->setColumnWidthTwips(i, kLineWidths[i]);
        grid->setColumnKind(i, kLineKinds[i]);
        grid->setColumnAlignment(i, kLineAlign[i]);
        grid->placeOver(headings.value(i), i, i);
    }
}

// `index` is both the command's slot in `crecettes_` and the number runCommand dispatches on;
// `role` picks its picture.
struct Command {
    int index;
    const char* fr;
    const char* arabic;
    const char* role;
};
// Left to right on each tab.
const Command kOrderCommands[6] = {{0, "Nouveau", " جـديـد ", "nouveau"},
                                   {1, "Modifier", " مـراجـعـة ", "modifier"},
                                   {2, "Supprimer", " حـذف ", "supprimer"},
                                   {3, "Filtre", " إنـتـقاء ", "filtre"},
                                   {4, "Imprimer", " طـباعة ", "imprimer"},
                                   {5, "Quitter", " مـغادرة ", "quitter"}};
// The invoice tab uses 6 to 11, and not in left-to-right order: its Supprimer, third from the
// left, is 6. runCommand's cases follow these numbers, not the places.
const Command kInvoiceCommands[6] = {{7, "Nouveau", " جـديـد ", "nouveau"},
                                     {8, "Modifier", " مـراجـعـة ", "modifier"},
                                     {6, "Supprimer", " حـذف ", "supprimer"},
                                     {11, "Filtre", " إنـتـقاء ", "filtre"},
                                     {10, "Imprimer", " طـباعة ", "imprimer"},
                                     {9, "Quitter", " مـغادرة ", "quitter"}};

// The narrow "N°" column keeps the width its heading has.
void narrowColumnsAllowed(ui::Grid* g)
{
    // Called on the line grids only, whose first column is 360 twips wide. A lower minimum section
    // size lets that column keep its set width instead of the header's minimum.
    g->horizontalHeader()->setMinimumSectionSize(ui::px(300));
}

// A row of -1 highlights nothing, but the current row still becomes 0, so the grid always has a
// valid current row.
void highlight(ui::Grid* g, int row)
{
    g->setCurrentGridRow(std::max(0, row));
    g->highlightRow(row);
}

}  // namespace

F_BC::F_BC(QWidget* parent) : ui::Window(parent, false)
{
    // The language is read once; every caption below is chosen from `arabic_`, so the window keeps
    // the language it opened with.
    arabic_ = globals::Langue_Courante == 1;
    setObjectName("F_BC");
    setBlankTitle();
    setSizeTwips(10335, 7620);
    ui::setColors(this, Qt::black, kOrange);

    tab_ = new ui::TabPanel("SSTab1", this);
    ui::placeTwips(tab_, 60, 60, 10215, 7500);
    QWidget* orders = tab_->addPage(arabic_ ? ar("وصـول  الـطـلـب") : QStringLiteral("Bons de Commande"), "SSTab1_0");
    QWidget* invoices = tab_->addPage(arabic_ ? ar("فـاتــورات") : QStringLiteral("Factures"), "SSTab1_1");
    // Both tabs share one `crecettes_` array, filled by command index, so each tab's commands land
    // in their own slots.
    buildTab(Kind::Order, orders);
    buildTab(Kind::Invoice, invoices);
    // The free area of either tab clears every toolbar mark.
    for (QWidget* page : {orders, invoices})
        ui::installHoverReset(page, [orders, invoices] {
            ui::clearHoverMarks(orders);
            ui::clearHoverMarks(invoices);
        });

    // The frames are built after the tabs and cover the same area. `lineGrid_` and `image1_` exist
    // only once these two calls are done, so the connections and the hide below must follow them.
    buildFrame(Kind::Order);
    buildFrame(Kind::Invoice);
    // Only an order's lines can be chosen; the choice decides whether its remove and save images
    // show.
    connect(lineGrid_[0], &ui::Grid::rowClicked, this, [this](int r) { chooseOrderLine(r); });
    // A click in the invoice's lines chooses nothing.
    connect(lineGrid_[1], &ui::Grid::rowClicked, this, [this] { lineGrid_[1]->highlightRow(-1); });
    // The order frame's remove image stays hidden until chooseOrderLine finds lines to act on.
    image1_[1]->hide();
    buildFilterPanel();
    buildImportPanel();
    // The window opens on the orders tab.
    tab_->setCurrentIndex(0);
    // Escape and the title bar's close leave as either tab's Quitter does once the document, the
    // filter or the import in front is closed.
    setQuitCommand(tab_, [this] { end(); });
}

// ---------------------------------------------------------------- building

ui::PictureCommand* F_BC::image(QWidget* parent, const QString& name, const QString& role, int l, int t,
                                const QString& tip, std::function<void()> action, bool stops)
{
    // `stops` marks an image that closes what it sits in; the tooltip is set separately because
    // pictureCommand does not take it.
    auto* cmd = ui::pictureCommand(parent, name, role, l, t, std::move(action), {.stops = stops});
    cmd->setToolTip(tip);
    return cmd;
}

// Fills one tab page: a title with its shadow, six commands, seven headings, the list grid over
// `p_.list(kind)` and the list's total. Clicks on the grid choose a list row, and a double click
// also runs that tab's Modifier.
void F_BC::buildTab(Kind kind, QWidget* page)
{
    const bool order = kind == Kind::Order;
    ui::setColors(page, Qt::black, kOrange);
    page->setAutoFillBackground(true);

    // Title and its dark shadow.
    QLabel* shadow = new QLabel(page);
    shadow->setObjectName(order ? "Label3_0" : "Label3_3");
    ui::setColors(shadow, Qt::black, kShadow);
    ui::placeTwips(shadow, 240, 240, 2900, 620);
    if (order) {
        auto* title = new ui::Panel3D("SSPanel1", page);
        title->setCaption(arabic_ ? ar("وصـول  الـطـلـب") : QStringLiteral("BONS DE COMMANDE"));
        title->captionLabel()->setFont(titleFont());
        ui::setColors(title, kDarkRed, Qt::white);
        ui::placeTwips(title, 120, 120, 2900, 620);
    } else {
        auto* title = new QLabel(arabic_ ? ar("فـاتــورات") : QStringLiteral("FACTURES"), page);
        title->setObjectName("Label3_2");
        title->setAlignment(Qt::AlignCenter);
        title->setFrameStyle(QFrame::Panel | QFrame::Raised);
        title->setFont(titleFont());
        ui::setColors(title, kDarkRed, Qt::white);
        ui::placeTwips(title, 120, 120, 2900, 620);
    }

    // Each command is 1100 wide and placed 1130 apart. The sixth starts at 3200+5×1130 = 8850 and
    // ends at 9950, inside the 10215-wide tab.
    int left = 3200;
    for (const Command& c : order ? kOrderCommands : kInvoiceCommands) {
        const int index = c.index;
        crecettes_[index] =
            ui::pictureCommand(page, ui::controlName("Crecettes", index), c.role, left, 60, [this, index] { runCommand(index); },
                               {.width = 1100, .height = 1050, .captionName = ui::controlName("Label4", index),
                                .caption = arabic_ ? ar(c.arabic) : QString::fromUtf8(c.fr)});
        left += 1130;
    }

    int x = 240;
    QList<QLabel*> headings;
    for (int i = 0; i < 7; ++i) {
        const ListColumn& c = kListColumns[i];
        // A heading is Arabic only when the window is Arabic and the column has Arabic text, so
        // "Nb" stays French in both languages.
        const QString text = arabic_ && *c.arabic ? ar(c.arabic) : QString::fromUtf8(c.fr);
        headings << ui::label(page, ui::controlName("Label1", (order ? kOrderHeadings : kInvoiceHeadings)[i]), text, x,
                              1250, c.width, 300, kHeading);
        x += c.width;
    }
    auto* grid = new ui::Grid(order ? "Grid1" : "Grid3", 7, page);
    // A view of the list; the import chooser is another view of the orders.
    grid->showRows(p_.list(kind).model(), kAllColumns);
    listColumns(grid, headings);
    grid->setBackground(kGridGround);
    grid->setFont(pal::smallFont());
    ui::placeTwips(grid, 240, 1550, 9060, 4900);
    connect(grid, &ui::Grid::rowClicked, this, [this, kind](int r) { chooseListRow(kind, r); });
    // The row is chosen first so that Modifier (1 for orders, 8 for invoices) acts on the clicked
    // document.
    connect(grid, &ui::Grid::rowDoubleClicked, this, [this, kind](int r) {
        chooseListRow(kind, r);
        runCommand(kind == Kind::Order ? 1 : 8);
    });
    (order ? grid1_ : grid3_) = grid;

    auto* total = new QLabel(page);
    total->setObjectName(order ? "Label2_14" : "Label2_15");
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setFrameStyle(QFrame::Box | QFrame::Plain);
    total->setFont(pal::labelFont());
    ui::setColors(total, Qt::black, Qt::white);
    // The amount column ends at 240+1080+1300+2380+1180+1180+1180 = 8540. The total starts 600 to
    // the left of that column, at 6760, and is 1780 wide, so its right edge matches the amounts
    // above it.
    ui::placeTwips(total, 240 + 1080 + 1300 + 2380 + 1180 + 1180 - 600, 6500, 1180 + 600, 330);
    listTotal_[order ? 0 : 1] = total;
}

// An index outside the frame's boxes yields null; focusBox relies on this to ignore a position
// with no box.
ui::TextBox* F_BC::box(Kind kind, int index) const
{
    const std::vector<ui::TextBox*>& boxes = boxes_[kind == Kind::Order ? 0 : 1];
    return index >= 0 && index < int(boxes.size()) ? boxes[size_t(index)] : nullptr;
}

void F_BC::focusBox(Kind kind, int index)
{
    if (ui::TextBox* b = box(kind, index))
        b->setFocus(Qt::OtherFocusReason);
}

// Wires one entry box. Up and down move to the neighbouring boxes: the first has no up and the
// last no down. Return moves to the next box, and on the last box it adds the line instead.
void F_BC::wireBox(Kind kind, int index, ui::TextBox* b)
{
    const KindDef& def = defOf(kind);
    const int last = def.boxCount - 1;
    ui::selectAllOnFocus(b);
    ui::onUpDown(
        b, index > 0 ? std::function<void()>([this, kind, index] { focusBox(kind, index - 1); }) : nullptr,
        index < last ? std::function<void()>([this, kind, index] { focusBox(kind, index + 1); }) : nullptr);
    // The two boxes after the first line box take only decimal typing through
    // common::Filtre_Decimal, which sees the current text and the cursor.
    if (index == def.firstLineBox + 1 || index == def.firstLineBox + 2)
        b->setKeyFilter([](int code, QLineEdit* box) {
            int key = code;
            return common::Filtre_Decimal(box->text(), key, box->cursorPosition());
        });
    // Every change, typed or written by showFrame, goes straight into the frame's state; the state
    // is always what the boxes show.
    connect(b, &QLineEdit::textChanged, this, [this, kind, index](const QString& t) { p_.frame(kind).setBox(index, t); });
    // On the last box, Return runs the frame's add-line command: 0 for the order and 8 for the
    // invoice.
    connect(b, &QLineEdit::returnPressed, this, [this, kind, index, last] {
        if (index < last)
            focusBox(kind, index + 1);
        else
            frameCommand(kind == Kind::Order ? 0 : 8);
    });
}

namespace {

// A caption of an entry frame: its French text, its Arabic one (none: French in both languages).
struct FrameCaption {
    const char* name;
    const char* fr;
    const char* arabic;
    int left, top, width;
};
struct BoxPlace {
    int left, top, width;
};
struct FrameImage {
    // `index` is both the image's slot in `image1_` and the number frameCommand dispatches on.
    int index;
    const char* role;
    int left, top;
    const char* tip;
    bool stops = false;  // closes the frame
};

// What sets the order frame and the invoice frame apart; the rest is built alike. The invoice
// frame keeps its French captions in both languages.
struct FrameLook {
    const char* frame;
    const char* titleShadow;
    std::vector<FrameCaption> captions;  // the header's, then the line boxes'
    const char* boxBase;
    std::vector<BoxPlace> boxes;  // the header's, then the three line boxes
    std::vector<int> limits;
    FrameCaption headings[5];  // over the lines grid, left to right (places follow the columns)
    int headingTop;
    const char* grid;
    int gridTop, gridHeight;
    const char* total;
    int totalTop;
    std::vector<FrameImage> images;
    const char* printBox;
    const char* optionBase;
    // Whether the language options get Arabic captions; the invoice's keep French in an Arabic
    // window too.
    bool arabicOptions;
    FrameImage print;
};

// Both looks are built on the first call and kept; the captions of the headings carry zero places
// because buildFrame lays them from kLineWidths.
const FrameLook& frameLook(Kind kind)
{
    static const FrameLook order{
        .frame = "SSFrame1",
        .titleShadow = "Label3_1",
        .captions = {{"Label2_2", "Date", "التاريخ", 240, 920, 1300},
                     {"Label2_0", "Numéro", "الرقم", 3050, 920, 1050},
                     {"Label2_6", "Fournisseur", "الـمـمـون", 240, 1400, 1300},
                     {"Label2_1", "Téléphone", "الـهاتـف", 240, 1880, 1300},
                     {"Label2_3", "Localité", "الـمـقـر", 3950, 1880, 900},
                     {"Label2_8", "Désignation", "الـمـادة", 600, 2500, 2610},
                     {"Label2_9", "Quantité", "الكـم", 3210, 2500, 960},
                     {"Label2_10", "P.U.", "السعر", 4170, 2500, 960}},
        .boxBase = "Text1",
        .boxes = {{1560, 900, 1350}, {4150, 900, 2300}, {1560, 1380, 4890}, {1560, 1860, 2250}, {4850, 1860, 1600},
                  {600, 2800, 2610}, {3210, 2800, 960}, {4170, 2800, 960}},
        .limits = {10, 20, 30, 20, 20, 25, kNumberBox, kNumberBox},
        .headings = {{"Label2_13", "N°", "رقم", 0, 0, 0},
                     {"Label2_11", "Désignation", "الـمـادة", 0, 0, 0},
                     {"Label2_7", "Quantité", "الكـم", 0, 0, 0},
                     {"Label2_5", "P.U.", "السعر", 0, 0, 0},
                     {"Label2_12", "Montant", "الـمبلغ", 0, 0, 0}},
        .headingTop = 3250,
        .grid = "Grid2",
        .gridTop = 3550,
        .gridHeight = 2950,
        .total = "Label2_4",
        .totalTop = 6560,
        .images = {{0, "ajouter", 5250, 2650, "Ajouter la ligne"},
                   {1, "retirer", 7100, 3600, "Supprimer la ligne choisie"},
                   {2, "valider", 7100, 4400, "Enregistrer"},
                   {4, "quitter", 7100, 5200, "Fermer", true}},
        .printBox = "Frame2",
        .optionBase = "SSOption1",
        .arabicOptions = true,
        .print = {3, "imprimer", 1900, 400, "Imprimer"},
    };
    // The invoice has three more header boxes than the order and no remove image, so its lines can
    // be added but not taken out.
    static const FrameLook invoice{
        .frame = "SSFrame2",
        .titleShadow = "Label3_5",
        .captions = {{"Label5_0", "Date", nullptr, 240, 920, 1300},
                     {"Label5_1", "Numéro", nullptr, 3050, 920, 1050},
                     {"Label5_2", "Fournisseur", nullptr, 240, 1360, 1300},
                     {"Label5_3", "Téléphone", nullptr, 240, 1800, 1300},
                     {"Label5_4", "Localité", nullptr, 3950, 1800, 900},
                     {"Label5_5", "Id. Fiscale", nullptr, 240, 2240, 1300},
                     {"Label5_6", "Compte Banc.", nullptr, 4000, 2240, 1350},
                     {"Label5_7", "Agence", nullptr, 240, 2680, 1300},
                     {"Label5_8", "Désignation", nullptr, 600, 3120, 2610},
                     {"Label5_9", "Quantité", nullptr, 3210, 3120, 960},
                     {"Label5_10", "P.U.", nullptr, 4170, 3120, 960}},
        .boxBase = "Text3",
        .boxes = {{1560, 900, 1350},
                  {4150, 900, 2300},
                  {1560, 1340, 4890},
                  {1560, 1780, 2250},
                  {4850, 1780, 1600},
                  {1560, 2220, 2350},
                  {5400, 2220, 2350},
                  {1560, 2660, 2350},
                  {600, 3420, 2610},
                  {3210, 3420, 960},
                  {4170, 3420, 960}},
        .limits = {10, 20, 30, 20, 20, 25, 25, 25, 25, kNumberBox, kNumberBox},
        .headings = {{"Label5_11", "N°", nullptr, 0, 0, 0},
                     {"Label5_12", "Désignation", nullptr, 0, 0, 0},
                     {"Label5_13", "Quantité", nullptr, 0, 0, 0},
                     {"Label5_14", "P.U.", nullptr, 0, 0, 0},
                     {"Label5_15", "Montant", nullptr, 0, 0, 0}},
        .headingTop = 3860,
        .grid = "Grid4",
        .gridTop = 4160,
        .gridHeight = 2350,
        .total = "Label2_29",
        .totalTop = 6570,
        .images = {{8, "ajouter", 5250, 3270, "Ajouter la ligne"},
                   {9, "valider", 7100, 4400, "Enregistrer"},
                   {5, "quitter", 7100, 5200, "Fermer", true}},
        .printBox = "Frame1",
        .optionBase = "SSOption2",
        .arabicOptions = false,
        .print = {6, "imprimer", 1900, 400, "Imprimer"},
    };
    return kind == Kind::Order ? order : invoice;
}

}  // namespace

// A null Arabic text keeps the French one even in an Arabic window; the invoice looks rely on
// this.
QString F_BC::caption(const char* fr, const char* arabic) const
{
    return arabic_ && arabic ? ar(arabic) : QString::fromUtf8(fr);
}

// Builds one entry frame over the whole tab area (same place and size as the tab). It holds a
// title, captions, boxes, a line grid, a total, images and a print box. The frame is left hidden
// for openFrame.
void F_BC::buildFrame(Kind kind)
{
    const FrameLook& look = frameLook(kind);
    const int k = kind == Kind::Order ? 0 : 1;
    auto* f = new QFrame(this);
    frame_[k] = f;
    f->setObjectName(look.frame);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ui::setColors(f, Qt::black, kOrange);
    f->setAutoFillBackground(true);
    ui::placeTwips(f, 60, 60, 10215, 7500);

    // The title: the order's is a 3D panel, the invoice's a raised label; each has its shadow.
    QWidget* title = nullptr;
    if (kind == Kind::Order) {
        ssPanel2_ = new ui::Panel3D("SSPanel2", f);
        ssPanel2_->setCaption(QString());
        ssPanel2_->captionLabel()->setFont(titleFont());
        title = ssPanel2_;
    } else {
        label3_4_ = new QLabel(f);
        label3_4_->setObjectName("Label3_4");
        label3_4_->setAlignment(Qt::AlignCenter);
        label3_4_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label3_4_->setFont(titleFont());
        title = label3_4_;
    }
    ui::placeTwips(title, 240, 150, 4200, 520);
    ui::setColors(title, kDarkRed, Qt::white);
    ui::addShadow(title, look.titleShadow, kShadow, 90);

    for (const FrameCaption& c : look.captions)
        ui::label(f, c.name, caption(c.fr, c.arabic), c.left, c.top, c.width, 300, kCaption);

    std::vector<ui::TextBox*>& boxes = boxes_[k];
    for (size_t i = 0; i < look.boxes.size(); ++i) {
        const QString name = ui::controlName(look.boxBase, int(i));
        // Box 0, the document's date, is a date box wired as such; the others are plain text
        // boxes.
        ui::TextBox* b = i == 0 ? new ui::DateBox(name, f) : new ui::TextBox(name, f);
        if (i == 0)
            common::wireDateBox(static_cast<ui::DateBox*>(b));
        ui::placeTwips(b, look.boxes[i].left, look.boxes[i].top, look.boxes[i].width, 340);
        boxes.push_back(b);
    }
    // `limits` has one entry per box, 8 for the order and 11 for the invoice, so both vectors must
    // grow together.
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setMaxLength(look.limits[i]);
        boxes[i]->setFont(pal::textFont());
        wireBox(kind, int(i), boxes[i]);
    }

    // Headings are laid from a left of 240 with the line widths, so each sits over its column as
    // lineColumns sets it.
    int x = 240;
    QList<QLabel*> captions;
    for (int i = 0; i < 5; ++i) {
        captions << ui::label(f, look.headings[i].name, caption(look.headings[i].fr, look.headings[i].arabic), x, look.headingTop,
                  kLineWidths[i], 300, kHeading);
        x += kLineWidths[i];
    }
    auto* grid = new ui::Grid(look.grid, 5, f);
    lineGrid_[k] = grid;
    narrowColumnsAllowed(grid);
    lineColumns(grid, captions);
    grid->setBackground(kGridGround);
    grid->setFont(pal::smallFont());
    ui::placeTwips(grid, 240, look.gridTop, 6490, look.gridHeight);
    frameTotal_[k] = new QLabel(f);
    frameTotal_[k]->setObjectName(look.total);
    frameTotal_[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frameTotal_[k]->setFrameStyle(QFrame::Box | QFrame::Plain);
    frameTotal_[k]->setFont(pal::labelFont());
    ui::setColors(frameTotal_[k], Qt::black, Qt::white);
    // The total ends at 4830+1600 = 6430, the right edge of the amount column (240+6190).
    ui::placeTwips(frameTotal_[k], 4830, look.totalTop, 1600, 340);

    // Images marked `stops` close the frame; the others act on the document through frameCommand.
    for (const FrameImage& i : look.images)
        image1_[i.index] = image(f, ui::controlName("Image1", i.index), i.role, i.left, i.top, QString::fromUtf8(i.tip),
                                 [this, index = i.index] { frameCommand(index); }, i.stops);

    // Only the invoice frame can import an order; openFrame shows the button for a new invoice
    // only.
    if (kind == Kind::Invoice) {
        ssCommand1_ = new QPushButton(QStringLiteral("Import BC"), f);
        ssCommand1_->setObjectName("SSCommand1");
        ssCommand1_->setFont(pal::labelFont());
        ssCommand1_->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(ssCommand1_, 7000, 2620, 2900, 450);
        connect(ssCommand1_, &QPushButton::clicked, this, [this] { openImport(); });
    }

    auto* printBox = new ui::Frame3D(look.printBox, QString(), f);
    ui::placeTwips(printBox, 7000, 700, 2900, 1500);
    printBox_[k] = printBox;
    // Option 0 is Arabic and option 1 is French; only the Arabic one is connected. In one parent
    // the two options are exclusive, so choosing French also reports Arabic unchecked.
    const char* languages[2][2] = {{"Arabe", "عـربـية"}, {"Français", "فـرنـسية"}};
    for (int i = 0; i < 2; ++i) {
        QRadioButton* o = new QRadioButton(caption(languages[i][0], look.arabicOptions ? languages[i][1] : nullptr),
                                           printBox);
        language_[k][i] = o;
        o->setObjectName(ui::controlName(look.optionBase, i));
        o->setFont(pal::labelFont());
        ui::placeTwips(o, 200, 300 + i * 450, 1500, 330);
    }
    language_[k][1]->setChecked(true);
    connect(language_[k][0], &QRadioButton::toggled, this, [this, kind](bool on) { p_.frame(kind).arabicPrint = on; });
    const FrameImage& print = look.print;
    image1_[print.index] = image(printBox, ui::controlName("Image1", print.index), print.role, print.left, print.top,
                                 QString::fromUtf8(print.tip), [this, index = print.index] { frameCommand(index); });
    ui::installHoverReset(printBox);
    // The print box stays hidden for a new document; openFrame shows it only when one is modified.
    printBox->hide();

    ui::installHoverReset(f);
    f->hide();
}

// Builds the filter panel: the two domain check boxes, the period's two date boxes and the filter
// and close images. runCommand checks the domain of the tab the filter was opened from.
void F_BC::buildFilterPanel()
{
    auto* panel = new ui::Panel3D("SSPanel3", this);
    ssPanel3_ = panel;
    ui::placeTwips(panel, 2900, 1700, 4500, 3800);
    ui::setColors(panel, Qt::black, kGrey);
    auto* shadow = new QLabel(panel);
    shadow->setObjectName("Label1_16");
    ui::setColors(shadow, Qt::black, Qt::black);
    ui::placeTwips(shadow, 360, 240, 3900, 400);
    auto* title = new QLabel(QStringLiteral("Filtre"), panel);
    title->setObjectName("Label1_15");
    title->setAlignment(Qt::AlignCenter);
    title->setFrameStyle(QFrame::Box | QFrame::Plain);
    title->setFont(pal::labelFont());
    ui::setColors(title, Qt::black, Qt::white);
    ui::placeTwips(title, 240, 120, 3900, 400);

    ui::label(panel, "Label1_17", QStringLiteral("Domaine"), 300, 700, 1500, 300, kCaption);
    ssCheck1_[0] = new QCheckBox(QStringLiteral("Bon de Comm."), panel);
    ssCheck1_[1] = new QCheckBox(QStringLiteral("Factures"), panel);
    for (int i = 0; i < 2; ++i) {
        ssCheck1_[i]->setObjectName(ui::controlName("SSCheck1", i));
        ssCheck1_[i]->setFont(pal::labelFont());
        ssCheck1_[i]->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(ssCheck1_[i], 450 + i * 1900, 1000, 1800, 330);
    }
    const bool a = arabic_;
    ui::label(panel, "Label1_4", a ? ar("الـمـدة") : QStringLiteral("Période "), 300, 1500, 1500, 300, kCaption);
    ui::label(panel, "Label1_6", a ? ar("مـن") : QStringLiteral("Du "), 450, 1900, 600, 300, kCaption);
    ui::label(panel, "Label1_8", a ? ar("إلـى") : QStringLiteral("Au"), 450, 2350, 600, 300, kCaption);
    for (int i = 0; i < 2; ++i) {
        auto* d = new ui::DateBox(ui::controlName("Text2", i), panel);
        common::wireDateBox(d);
        d->setFont(pal::textFont());
        ui::placeTwips(d, 1100, 1880 + i * 450, 1400, 340);
        text2_[i] = d;
    }
    // Up and down move between the two dates; Return in the second date runs the filter.
    ui::onUpDown(text2_[0], nullptr, [this] { text2_[1]->setFocus(); });
    ui::onUpDown(text2_[1], [this] { text2_[0]->setFocus(); }, nullptr);
    connect(text2_[0], &QLineEdit::returnPressed, this, [this] { text2_[1]->setFocus(); });
    connect(text2_[1], &QLineEdit::returnPressed, this, [this] { filterCommand(0); });

    auto* ok = image(panel, "Image2_0", "filtre", 2900, 2900, QStringLiteral("Filtrer"));
    // The close image stops, like the frames' Fermer; the actions are set after creation rather
    // than passed in.
    auto* cancel = image(panel, "Image2_1", "fermer", 3650, 2900, QStringLiteral("Fermer"), {}, true);
    ok->setAction([this] { filterCommand(0); });
    cancel->setAction([this] { filterCommand(1); });
    ui::installHoverReset(panel);
    panel->hide();
}

// Builds the import chooser over the whole window. Its headings are French in both languages, and
// its grid is a second view of the orders.
void F_BC::buildImportPanel()
{
    auto* panel = new ui::Panel3D("SSPanel4", this);
    ssPanel4_ = panel;
    ui::placeTwips(panel, 60, 60, 10215, 7500);
    ui::setColors(panel, Qt::black, kGrey);

    auto* go = new QPushButton(QStringLiteral("Importer un Bon de Commande"), panel);
    go->setObjectName("SSCommand2");
    go->setFont(pal::labelFont());
    go->setFocusPolicy(Qt::NoFocus);
    ui::placeTwips(go, 240, 300, 4200, 500);
    connect(go, &QPushButton::clicked, this, [this] { importCommand(0); });

    int x = 240;
    QList<QLabel*> headings;
    for (int i = 0; i < 7; ++i) {
        headings << ui::label(panel, ui::controlName("Label6", i), QString::fromUtf8(kListColumns[i].fr), x, 1250,
                              kListColumns[i].width, 300, kHeading);
        x += kListColumns[i].width;
    }
    grid5_ = new ui::Grid("Grid5", 7, panel);
    // Same model as the orders list, so the chooser shows exactly the rows the orders tab shows,
    // filter included.
    grid5_->showRows(p_.orders.model(), kAllColumns);
    listColumns(grid5_, headings);
    grid5_->setBackground(kGridGround);
    grid5_->setFont(pal::smallFont());
    ui::placeTwips(grid5_, 240, 1550, 9060, 4900);
    connect(grid5_, &ui::Grid::rowClicked, this, [this](int r) { chooseImportRow(r); });
    // A double click chooses the order and imports it at once.
    connect(grid5_, &ui::Grid::rowDoubleClicked, this, [this](int r) {
        chooseImportRow(r);
        importCommand(0);
    });

    auto* ok = image(panel, "Image3_0", "valider", 8000, 6600, QStringLiteral("Importer le bon choisi"));
    auto* close = image(panel, "Image3_1", "fermer", 8800, 6600, QStringLiteral("Fermer"), {}, true);
    ok->setAction([this] { importCommand(0); });
    close->setAction([this] { importCommand(1); });
    ui::installHoverReset(panel);
    panel->hide();
}

// ---------------------------------------------------------------- state to screen

bool F_BC::load()
{
    // The lists are drawn only once `p_` has loaded; false tells showPurchasing not to open the
    // window.
    if (!p_.load())
        return false;
    showList(Kind::Order);
    showList(Kind::Invoice);
    return true;
}

// Redraws a tab from its list: the grid is disabled when the list is empty. For orders, the import
// chooser's highlight follows as well, since it views the same rows.
void F_BC::showList(Kind kind)
{
    const DocumentList& l = p_.list(kind);
    ui::Grid* g = kind == Kind::Order ? grid1_ : grid3_;
    g->setEnabled(!l.empty());
    highlight(g, l.empty() ? -1 : l.chosen());
    if (kind == Kind::Order) {
        highlight(grid5_, l.empty() ? -1 : p_.importRow());
    }
    listTotal_[kind == Kind::Order ? 0 : 1]->setText(l.totalText());
}

// Writes only the boxes whose text differs, so a box already showing its value keeps its cursor
// and selection.
void F_BC::showFrame(Kind kind)
{
    const DocumentFrame& f = p_.frame(kind);
    for (int i = 0; i < f.def().boxCount; ++i)
        if (ui::TextBox* b = box(kind, i); b->text() != f.box(i))
            b->setText(f.box(i));
    ui::Grid* g = lineGrid_[kind == Kind::Order ? 0 : 1];
    std::vector<ui::GridRecord> lines;
    lines.reserve(size_t(f.lineCount()));
    for (int r = 0; r < f.lineCount(); ++r)
        lines.push_back({f.gridRow(r), std::nullopt});
    g->fillRecords(std::move(lines));
    // Only the order frame highlights a chosen line. A `chosenLine` past the last line, such as
    // after a removal, shows no highlight.
    if (kind == Kind::Order)
        highlight(g, f.chosenLine < f.lineCount() ? f.chosenLine : -1);
    frameTotal_[kind == Kind::Order ? 0 : 1]->setText(f.totalText());
}

// On an empty list nothing is chosen. Otherwise the grid highlights the row the list settled on,
// not necessarily the clicked one.
void F_BC::chooseListRow(Kind kind, int row)
{
    DocumentList& l = p_.list(kind);
    ui::Grid* g = kind == Kind::Order ? grid1_ : grid3_;
    if (l.empty()) {
        highlight(g, -1);
        return;
    }
    l.choose(row);
    highlight(g, l.chosen());
}

// Shows the remove and save images only while the order has lines.
void F_BC::chooseOrderLine(int row)
{
    DocumentFrame& f = p_.orderFrame;
    f.chosenLine = row;
    highlight(lineGrid_[0], row);
    const bool lines = f.lineCount() > 0;
    image1_[1]->setVisible(lines);
    image1_[2]->setVisible(lines);
}

// The highlight follows `p_.importRow()`, what the state kept, rather than the clicked row.
void F_BC::chooseImportRow(int row)
{
    p_.chooseImportRow(row);
    highlight(grid5_, p_.orders.empty() ? -1 : p_.importRow());
}

// ---------------------------------------------------------------- toolbar

void F_BC::openFrame(Kind kind, bool isNew)
{
    // For a new document, the print box is hidden, and an invoice also shows Import BC. A
    // modification shows the print box. The title tells new from modification.
    const bool order = kind == Kind::Order;
    if (order) {
        printBox_[0]->setVisible(!isNew);
        ssPanel2_->setCaption(isNew ? (arabic_ ? ar("وصــل  جــديــد") : QStringLiteral("NOUVEAU BON DE COMMANDE"))
                                    : (arabic_ ? ar("تــغـيــيـر") : QStringLiteral("MODIFICATION")));
    } else {
        printBox_[1]->setVisible(!isNew);
        ssCommand1_->setVisible(isNew);
        label3_4_->setText(isNew ? (arabic_ ? ar("فـاطـورة  جــديــدة") : QStringLiteral("Nouvelle Facture"))
                                 : (arabic_ ? ar("تــغـيــيـر") : QStringLiteral("MODIFICATION")));
    }
    // The boxes are written before the frame shows, and the tab is disabled so no list command
    // runs while a document is open.
    showFrame(kind);
    QWidget* f = frame_[order ? 0 : 1];
    f->raise();
    f->show();
    tab_->setEnabled(false);
    // Writing the boxes is no change of the document.
    p_.frame(kind).modified = false;
    // A new document starts at its date, box 0; a modified one starts at its number, box 1.
    focusBox(kind, isNew ? 0 : 1);
}

void F_BC::runCommand(int index)
{
    // Read once, for a new document or a modification.
    const QDate today = QDate::currentDate();
    switch (index) {
    case 0:
        p_.startNew(Kind::Order, today);
        openFrame(Kind::Order, true);
        break;
    case 1:
        if (p_.startModify(Kind::Order, today))
            openFrame(Kind::Order, false);
        break;
    case 2:
        if (p_.deleteChosen(Kind::Order))
            showList(Kind::Order);
        break;
    case 3:
    // Both filter commands open one panel. The domain check box of the calling tab is checked and
    // the other unchecked, so 3 filters orders and 11 filters invoices.
    case 11:
        ssCheck1_[0]->setChecked(index == 3);
        ssCheck1_[1]->setChecked(index == 11);
        tab_->setEnabled(false);
        ssPanel3_->raise();
        ssPanel3_->show();
        text2_[0]->setFocus();
        break;
    case 4:
        // The list prints on the window's own target; an empty list is refused by printList.
        printList(p_, Kind::Order, printTargetHere());
        break;
    case 5:
    case 9:
        // Quitter on either tab leaves the whole window.
        end();
        break;
    case 6:
        if (p_.deleteChosen(Kind::Invoice))
            showList(Kind::Invoice);
        break;
    case 7:
        p_.startNew(Kind::Invoice, today);
        openFrame(Kind::Invoice, true);
        break;
    case 8:
        if (p_.startModify(Kind::Invoice, today))
            openFrame(Kind::Invoice, false);
        break;
    case 10:
        printList(p_, Kind::Invoice, printTargetHere());
        break;
    default:
        break;
    }
}

void F_BC::end()
{
    // `p_` is told to quit before the window unloads.
    p_.quit();
    unload();
}

// ---------------------------------------------------------------- frames

void F_BC::closeFrame(Kind kind)
{
    // Closing a frame gives the tab its commands back; the frame's state stays until the next
    // startNew or startModify.
    frame_[kind == Kind::Order ? 0 : 1]->hide();
    tab_->setEnabled(true);
}

void F_BC::addLine(Kind kind)
{
    DocumentFrame& f = p_.frame(kind);
    // A line that fails its checks, or is not added, leaves the frame as it was and the focus
    // where it is.
    if (!f.checkLine() || !f.addLine())
        return;
    showFrame(kind);
    // After a line is added, the focus returns to the first line box, ready for the next line.
    focusBox(kind, f.def().firstLineBox);
}

void F_BC::removeLine()
{
    DocumentFrame& f = p_.orderFrame;
    // Anything but Removed leaves the screen untouched.
    if (f.removeChosenLine() != LineRemoval::Removed)
        return;
    showFrame(Kind::Order);
    // The choice is reset to the first row; when no lines remain, the remove and save images go.
    lineGrid_[0]->setCurrentGridRow(0);
    if (f.lineCount() == 0) {
        image1_[1]->hide();
        image1_[2]->hide();
    }
}

void F_BC::afterSave(Kind kind, SaveOutcome outcome)
{
    // Lost ends the window. Refused moves to the box `p_` names, if any. Failed leaves the frame
    // as it is. Saved redraws the list.
    switch (outcome) {
    case SaveOutcome::Lost:
        end();
        return;
    case SaveOutcome::Refused:
        if (p_.refusedFocus() >= 0)
            focusBox(kind, p_.refusedFocus());
        return;
    case SaveOutcome::Failed:
        return;
    case SaveOutcome::Saved:
        showList(kind);
        return;
    }
}

// Box 0 of each frame is its date box.
bool F_BC::dateTaken(Kind kind)
{
    // A typed day that is no day is said first: it stays in its box after its refusal.
    return common::dayOrBlank(boxes_[kind == Kind::Order ? 0 : 1][0]->text());
}

// The success message and the closing of the frame come only when the save went through; any other
// outcome leaves the frame open.
void F_BC::saveFrame(Kind kind)
{
    if (!dateTaken(kind))
        return;
    const SaveOutcome outcome = p_.save(kind);
    afterSave(kind, outcome);
    if (outcome != SaveOutcome::Saved)
        return;
    ui::message(QStringLiteral("Sauvegarde effectuée avec succès"));
    closeFrame(kind);
}

// Works on a copy, so `printTarget_` keeps no parent of its own.
PrintTarget F_BC::printTargetHere()
{
    // The preview belongs to this modal window, so that it can be used while the window is open.
    PrintTarget target = printTarget_;
    target.parent = this;
    return target;
}

// printFromFrame saves before printing; its outcome is handled like a save's, but the frame stays
// open afterwards.
void F_BC::printFrame(Kind kind)
{
    if (!dateTaken(kind))
        return;
    afterSave(kind, printFromFrame(p_, kind, printTargetHere()));
}

void F_BC::frameCommand(int index)
{
    // Numbers follow the frame images' indexes; 7 has no image and falls to the default.
    switch (index) {
    case 0: addLine(Kind::Order); break;
    case 1: removeLine(); break;
    case 2: saveFrame(Kind::Order); break;
    case 3: printFrame(Kind::Order); break;
    case 4: closeFrame(Kind::Order); break;
    case 5: closeFrame(Kind::Invoice); break;
    case 6: printFrame(Kind::Invoice); break;
    case 8: addLine(Kind::Invoice); break;
    case 9: saveFrame(Kind::Invoice); break;
    default: break;
    }
}

// ---------------------------------------------------------------- filter and import

void F_BC::closeFilter()
{
    ssPanel3_->hide();
    tab_->setEnabled(true);
}

// Index 1 closes the panel and index 0 runs the filter. Each list the filter changed is redrawn.
// The panel closes only when the filter is accepted, so a refused period stays typed in its boxes.
void F_BC::filterCommand(int index)
{
    if (index == 1) {
        closeFilter();
        return;
    }
    if (index != 0)
        return;
    const Purchasing::FilterResult r =
        p_.applyFilter(ssCheck1_[0]->isChecked(), ssCheck1_[1]->isChecked(), text2_[0]->text(), text2_[1]->text());
    if (r.orders)
        showList(Kind::Order);
    if (r.invoices)
        showList(Kind::Invoice);
    if (r.ok)
        closeFilter();
}

void F_BC::openImport()
{
    // `p_` may refuse the import, in which case the chooser does not open.
    if (!p_.openImport())
        return;
    ssPanel4_->raise();
    ssPanel4_->show();
}

void F_BC::closeImport()
{
    ssPanel4_->hide();
}

void F_BC::importCommand(int index)
{
    if (index == 1) {
        closeImport();
        return;
    }
    // After an accepted import, the invoice frame is redrawn from the imported order, the chooser
    // closes and the focus goes to the number box.
    if (index != 0 || !p_.confirmImport())
        return;
    showFrame(Kind::Invoice);
    closeImport();
    focusBox(Kind::Invoice, 1);
}

// The window lives on the stack for one modal run. It is never shown when its data could not be
// loaded.
void showPurchasing(QWidget* parent)
{
    F_BC window(parent);
    if (!window.load())
        return;
    window.showModal();
}

}  // namespace purchasing
