/*
 * Keeps a year's stock entries or exits, chosen by Kind, in one window made of a grid of
 * movements, an entry panel and a print panel, the two panels laid over the grid and hidden until
 * a command opens them. The state lives in movements_ and its card: cardToWidgets and
 * widgetsToCard copy between that card and the boxes, and each command ends by refilling the
 * widgets from movements_. entry_ decides which boxes exist: price, quantity, invoice, purchase
 * order, origin and supplier for entries, or quantity, service and voucher number for exits, which
 * also get a voucher tab with signatories. The constructor only builds; load() must run before
 * showing, because it refuses a closed year, reads the movements and fills the choosers. Opening
 * either panel hides the four commands, and closing it brings them back through showCommands.
 */
#include "inventory/stock/movements_window.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/window_designs/register_window.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "inventory/lists/lists.h"
#include "inventory/stock/fiscal_year.h"
#include "inventory/stock/stock.h"
#include "inventory/stock/window_parts.h"
#include "inventory/suppliers/suppliers.h"
#include "platform/ui/labels.h"

#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace stock {

namespace {

// Wide enough for the names beside amounts and quantities shown whole.
constexpr int kWidth = 14000, kHeight = 8000;

// Every text box has the text font and a fixed height of 340 twips, and selects its whole text
// when it gets focus.
ui::TextBox* box(QWidget* parent, const QString& name, int l, int t, int w)
{
    auto* b = new ui::TextBox(name, parent);
    b->setFont(ui::palette::textFont());
    ui::placeTwips(b, l, t, w, 340);
    common::RegisterWindow::selectOnFocus(b);
    return b;
}

// Date boxes share a fixed size of 1400 by 340 twips; wireDateBox gives them their date handling.
ui::DateBox* dateBox(QWidget* parent, const QString& name, int l, int t)
{
    auto* b = new ui::DateBox(name, parent);
    b->setFont(ui::palette::textFont());
    ui::placeTwips(b, l, t, 1400, 340);
    common::wireDateBox(b);
    return b;
}

// Each key is passed to Filtre_Decimal along with the box's current text and cursor position, and
// its answer is what the lambda returns to the box.
void decimalFilter(ui::TextBox* b)
{
    b->setKeyFilter([](int code, QLineEdit* e) {
        int key = code;
        return common::Filtre_Decimal(e->text(), key, e->cursorPosition());
    });
}

// Only the key code reaches Filtre_Chiffres; the text and cursor play no part in the verdict.
void digitFilter(ui::TextBox* b)
{
    b->setKeyFilter([](int code, QLineEdit*) {
        int key = code;
        return common::Filtre_Chiffres(key);
    });
}

// The selection is cleared both when there is no key and when the combo holds no entry with that
// key, so an earlier choice never stays on show.
void select(ui::KeyedCombo* combo, const std::optional<qint64>& key)
{
    if (!(key && combo->selectKey(*key)))
        combo->setCurrentIndex(-1);
}

}  // namespace

// arabic_ is true only when Langue_Courante is 1. The grid is created before the two panels, so
// the panels are later siblings and are stacked above it.
MovementsWindow::MovementsWindow(Kind kind, QWidget* parent)
    : ui::Window(parent), movements_(kind), entry_(kind == Kind::Entry), arabic_(globals::Langue_Courante == 1)
{
    setObjectName(entry_ ? QStringLiteral("perma") : QStringLiteral("sort_perma"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);
    build();
    buildPanel();
    buildPrintPanel();
}

void MovementsWindow::build()
{
    // Ordinary captions in this window pair a French text with an Arabic one through tr2; several
    // entry captions are plain French.
    auto* heading = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    heading->setCaption(entry_ ? tr2(arabic_, "Lignes  d'inventaire (Entrées)", "دخــول الـمـواد - الجرد الدائم")
                               : tr2(arabic_, "Sortie  d'inventaire Permanent", "خـروج  الـمـواد"));
    heading->captionLabel()->setFont(ui::palette::largeFont());
    ui::setColors(heading->captionLabel(), ui::palette::darkRed);
    ui::placeTwips(heading, 120, 120, kWidth - 240, 500);
    // The caption is centred: with a width of 3000 its left edge is (14000 - 3000) / 2 = 5500.
    ui::label(
        this, QStringLiteral("Label44"),
        entry_ ? QStringLiteral("(Inventaire Permanent)") : tr2(arabic_, "(Inventaire Permanent)", "الـجـرد  الـدائـم"),
        (kWidth - 3000) / 2, 660, 3000, 320, kCentredCaption);

    // Nouveau, Supprimer, Imprimer, Quitter from left to right.
    commandRow(this, arabic_,
               {{1, "nouveau", "Nouveau", " جـديـد ", 360},
                {2, "supprimer", "Supprimer", " حـذف ", 1560},
                {4, "imprimer", "Imprimer", " طباعة ", 2760},
                {3, "quitter", "Quitter", " مـغادرة ", 3960}},
               1100,
               [this](int index) { runCommand(index); }, commands_.data());

    // Entries have eight grid columns and exits have six.
    grid_ = new ui::Grid(QStringLiteral("Grid1"), entry_ ? 8 : 6, this);
    grid_->setFont(ui::palette::textFont());
    grid_->setBackground(ui::palette::lightYellow);
    showListing(grid_, movements_.list(), arabic_);
    // The grid starts below the command row at 2050 twips and is kHeight - 2300 = 5700 twips high.
    ui::placeTwips(grid_, 360, 2050, kWidth - 720, kHeight - 2300);
    // A click only highlights the row. The Delete command removes the highlighted row, or the
    // grid's current row when none is highlighted.
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { grid_->highlightRow(row); });
    ui::installHoverReset(this);
}

void MovementsWindow::buildPanel()
{
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("SSFrame1"));
    // The frame covers the form from 240 by 960 twips, 13520 wide and 6920 high, so it hides the
    // grid while it is shown.
    ui::placeTwips(panel_, 240, 960, kWidth - 480, kHeight - 1080);
    ui::setColors(panel_, Qt::black, ui::palette::lightGrey);
    panel_->setAutoFillBackground(true);
    static_cast<QFrame*>(panel_)->setFrameStyle(QFrame::Panel | QFrame::Raised);

    panelTitle_ = ui::label(panel_, entry_ ? QStringLiteral("SSPanel2") : QStringLiteral("Label5"), QString(), 3600,
                            150, 3600, 450,
                            {.font = ui::palette::largeFont(),
                             .fore = ui::palette::darkRed,
                             .back = ui::palette::lightYellow,
                             .align = Qt::AlignCenter});
    // w is the frame's width, so the save picture sits at 12020 and the cancel picture at 12720.
    const int w = kWidth - 480;
    // The exit's save picture is Image1(1), the entry's Image1(0).
    ui::pictureCommand(panel_, ui::controlName(QStringLiteral("Image1"), entry_ ? 0 : 1), "valider", w - 1500, 100,
            [this] { save(); });
    ui::pictureCommand(panel_, ui::controlName(QStringLiteral("Image1"), entry_ ? 1 : 0), "annuler", w - 800, 100,
            [this] { cancel(); }, {.stops = true});

    ui::label(panel_, QStringLiteral("Label1_11"),
              entry_ ? QStringLiteral("Famille") : tr2(arabic_, "Famille", "المجموعات"), 240, 750, 2000, 320, kCaption);
    families_ = new ui::KeyedCombo(QStringLiteral("Combo9"), panel_);
    families_->setFont(ui::palette::textFont());
    ui::placeTwips(families_, 240, 1050, 3500, 360);
    // Activating the family already chosen does nothing. On a real change the chosen product is
    // dropped and the product lists are refilled, even when chooseFamily threw and the engine
    // error was shown.
    connect(families_, &QComboBox::activated, this, [this](int i) {
        const qint64 key = families_->keyAt(i);
        if (key == movements_.family())
            return;
        try {
            movements_.chooseFamily(key);
        } catch (const db::Error& e) {
            common::showEngineError(e);
        }
        movements_.card.product.reset();
        fillProducts();
    });
    ui::label(panel_, entry_ ? QStringLiteral("Label1_13") : QStringLiteral("Label1_2"),
              entry_ ? QStringLiteral("Désignation") : tr2(arabic_, "Désignation", "تعريف"), 240, 1500, 2000, 320,
              kCaption);
    ui::label(panel_, entry_ ? QStringLiteral("Label1_12") : QStringLiteral("Label1_6"),
              entry_ ? QStringLiteral("Qte") : tr2(arabic_, "Qte", "الكم"), 2800, 1500, 900, 320, kCaption);
    // Product names and their stock texts are kept in two lists side by side, one row per product.
    products_ = new ui::KeyedList(QStringLiteral("List7"), panel_);
    products_->setFont(ui::palette::textFont());
    ui::placeTwips(products_, 240, 1800, 2500, kHeight - 3200);
    stocks_ = new QListWidget(panel_);
    stocks_->setObjectName(QStringLiteral("List8"));
    stocks_->setFont(ui::palette::textFont());
    ui::placeTwips(stocks_, 2780, 1800, 960, kHeight - 3200);
    // A row change in either list goes to chooseProduct, which moves the other list to the same
    // row.
    connect(products_, &QListWidget::currentRowChanged, this, [this](int r) { chooseProduct(r); });
    connect(stocks_, &QListWidget::currentRowChanged, this, [this](int r) { chooseProduct(r); });

    // Captions start at x 4000 and boxes at x 6000. Rows are 560 twips apart, starting at y 900.
    const int lx = 4000, bx = 6000;
    int y = 900;
    const int step = 560;
    // These "..." buttons sit at bx + 4150 = 10150, beside the 4100-wide controls. They never take
    // focus, and their index picks the list that openAnnexList opens.
    auto small = [&](int index, int top) {
        auto* b = new QToolButton(panel_);
        b->setObjectName(ui::controlName(QStringLiteral("SSCommand1"), index));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(b, bx + 4150, top, 450, 340);
        connect(b, &QToolButton::clicked, this, [this, index] { openAnnexList(index); });
        return b;
    };
    // Places a caption at the current y and returns y - 20 as the top of its box, then moves y
    // down. Example: the first caption sits at 900, its box at 880, and the next caption at 1460.
    auto row = [&](const QString& name, const QString& text) {
        ui::label(panel_, name, text, lx, y, 2100, 320, kCaption);
        const int top = y - 20;
        y += step;
        return top;
    };
    // Only exits limit the order number to digits.
    text1_[0] = box(panel_, QStringLiteral("Text1_0"), bx, row(QStringLiteral("Label2_0"), tr2(arabic_, "N° D'ordre", entry_ ? "رقم التسجيل" : "الـرقـم")), 1000);
    if (!entry_)
        digitFilter(text1_[0]);
    auto* date = dateBox(panel_, QStringLiteral("Text1_1"), bx, row(QStringLiteral("Label2_2"), tr2(arabic_, "Date", "التاريخ")));
    text1_[1] = date;
    int top = row(QStringLiteral("Label2_5"), tr2(arabic_, "Désignation", entry_ ? "الـتعيين" : "تعريف"));
    // The chosen product is shown here, read-only, as it is picked in the lists.
    productShown_ = new QLabel(panel_);
    productShown_->setObjectName(entry_ ? QStringLiteral("Label5") : QStringLiteral("Label3"));
    productShown_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    productShown_->setFont(ui::palette::textFont());
    ui::setColors(productShown_, Qt::black, Qt::white);
    productShown_->setAutoFillBackground(true);
    ui::placeTwips(productShown_, bx, top, 4100, 340);
    // Entries lay out their rows as order, date, designation, origin, supplier, price, quantity,
    // invoice and purchase order, with small buttons 0, 4 and 7.
    if (entry_) {
        small(0, top);
        top = row(QStringLiteral("Label2_6"), tr2(arabic_, "Origine", "الـمصدر"));
        combo3_ = new ui::KeyedCombo(QStringLiteral("Combo3"), panel_);
        ui::placeTwips(combo3_, bx, top, 4100, 360);
        small(4, top);
        top = row(QStringLiteral("Label2_9"), QStringLiteral("Fournisseur"));
        combo6_ = new ui::KeyedCombo(QStringLiteral("Combo6"), panel_);
        ui::placeTwips(combo6_, bx, top, 4100, 360);
        small(7, top);
        text1_[2] = box(panel_, QStringLiteral("Text1_2"), bx, row(QStringLiteral("Label2_1"), tr2(arabic_, "Prix", "الـمبلغ")), 1800);
        decimalFilter(text1_[2]);
        text1_[3] = box(panel_, QStringLiteral("Text1_3"), bx, row(QStringLiteral("Label2_8"), QStringLiteral("Quantité")), 1800);
        decimalFilter(text1_[3]);
        // The Arabic captions of the invoice and order boxes are this window's own.
        text1_[4] = box(panel_, QStringLiteral("Text1_4"), bx,
                        row(QStringLiteral("Label2_4"), tr2(arabic_, "N° Facture", "رقم الـفـاتـورة")), 1800);
        text1_[5] = box(panel_, QStringLiteral("Text1_5"), bx,
                        row(QStringLiteral("Label2_3"), tr2(arabic_, "N° B. C.", "رقم وصل الطلب")), 1800);
        for (int i : {4, 5}) {
            digitFilter(text1_[size_t(i)]);
            text1_[size_t(i)]->setMaxLength(50);
        }
        // Return moves the focus along the six boxes, from the order number down to the purchase
        // order number.
        for (int i = 0; i < 5; ++i) {
            ui::TextBox* next = text1_[size_t(i + 1)];
            connect(text1_[size_t(i)], &QLineEdit::returnPressed, this, [next] { next->setFocus(); });
        }
        // Down to the next box from every box but the last; Up to the previous one from the price
        // on (the date does not go back to the order number).
        for (int i = 0; i < 6; ++i) {
            // Boxes 0 and 1 get no Up handler, and box 5 gets no Down handler.
            ui::TextBox* prev = i >= 2 ? text1_[size_t(i - 1)] : nullptr;
            ui::TextBox* next = i < 5 ? text1_[size_t(i + 1)] : nullptr;
            ui::onUpDown(text1_[size_t(i)], prev ? std::function<void()>([prev] { prev->setFocus(); }) : nullptr,
                         next ? std::function<void()>([next] { next->setFocus(); }) : nullptr);
        }
    } else {
        // Exits lay out their rows as order, date, designation, quantity, service and voucher
        // number, and have only the small button with index 4.
        text1_[2] = box(panel_, QStringLiteral("Text1_2"), bx, row(QStringLiteral("Label2_8"), tr2(arabic_, "Quantité", "الكم")), 1800);
        decimalFilter(text1_[2]);
        top = row(QStringLiteral("Label2_6"), tr2(arabic_, "Service", "المصلحة"));
        combo3_ = new ui::KeyedCombo(QStringLiteral("Combo3"), panel_);
        ui::placeTwips(combo3_, bx, top, 4100, 360);
        small(4, top);
        text1_[3] = box(panel_, QStringLiteral("Text1_3"), bx,
                        row(QStringLiteral("Label2_1"), tr2(arabic_, "N° Bon de Sortie", "رقم الخروج")), 1800);
        text1_[3]->setMaxLength(50);
        digitFilter(text1_[3]);
        // Return moves the focus from the order number down to the voucher number.
        for (int i = 0; i < 3; ++i) {
            ui::TextBox* next = text1_[size_t(i + 1)];
            connect(text1_[size_t(i)], &QLineEdit::returnPressed, this, [next] { next->setFocus(); });
        }
    }
    // combo6_ stays null for exits, so it is skipped here.
    for (QComboBox* c : {static_cast<QComboBox*>(combo3_), static_cast<QComboBox*>(combo6_)})
        if (c)
            c->setFont(ui::palette::textFont());
    ui::installHoverReset(panel_);
    // The panel stays hidden until the New command opens it.
    panel_->hide();
}

void MovementsWindow::buildPrintPanel()
{
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel3"), this);
    printPanel_ = panel;
    panel->setAutoFillBackground(true);
    ui::setColors(panel, Qt::black, ui::palette::lightGrey);
    QWidget* listPage = panel;
    QWidget* voucherPage = nullptr;
    int dy = 0;
    // Entries get a small 4400 by 2300 panel that holds the period boxes itself. Exits get a 7400
    // by 6400 panel with a list page and a voucher page. dy is the top of the first period row on
    // the list page.
    if (entry_) {
        ui::placeTwips(panel, (kWidth - 4400) / 2, 2600, 4400, 2300);
        ui::label(panel, QStringLiteral("Label1_8"), QStringLiteral("Sélection . . ."), 300, 150, 3000, 320, kCaption);
        dy = 600;
    } else {
        ui::placeTwips(panel, (kWidth - 7400) / 2, 1100, 7400, 6400);
        ui::label(panel, QStringLiteral("SSPanel3_title"), tr2(arabic_, "Imprimer . . .", "طـباعـة"), 200, 100, 7000,
                  400, kCentredCaption);
        tab_ = new ui::TabPanel(QStringLiteral("SSTab1"), panel);
        ui::placeTwips(tab_, 150, 550, 7100, 5700);
        listPage = tab_->addPage(tr2(arabic_, "Liste", "قـائـمـة"), QStringLiteral("SSTab1_0"));
        voucherPage = tab_->addPage(tr2(arabic_, "Bon de sortie", "وصـل الإسـتـلام"), QStringLiteral("SSTab1_1"));
        ui::label(listPage, QStringLiteral("Label1_8"), tr2(arabic_, "Sélection . . .", "الـتاريـخ"), 300, 300, 3000,
                  320, kCaption);
        dy = 800;
    }
    ui::label(listPage, QStringLiteral("Label1_9"), entry_ ? QStringLiteral("Du ") : tr2(arabic_, "Du ", "مـن"), 300,
              dy, 600, 320, kCaption);
    text2_[0] = dateBox(listPage, QStringLiteral("Text2_0"), 950, dy - 20);
    ui::label(listPage, QStringLiteral("Label1_10"), entry_ ? QStringLiteral("Au") : tr2(arabic_, "Au", "إلى"), 300,
              dy + 500, 600, 320, kCaption);
    text2_[1] = dateBox(listPage, QStringLiteral("Text2_1"), 950, dy + 480);
    // Return in the start date moves to the end date, and Return in the end date prints the list,
    // just as picture 0 does.
    connect(text2_[0], &QLineEdit::returnPressed, this, [this] { text2_[1]->setFocus(); });
    connect(text2_[1], &QLineEdit::returnPressed, this, [this] { runPrintPicture(0); });
    ui::pictureCommand(listPage, QStringLiteral("Image2_0"), "imprimer", 2700, dy - 100,
                       [this] { runPrintPicture(0); });
    ui::pictureCommand(listPage, QStringLiteral("Image2_1"), "fermer", 3400, dy - 100, [this] { runPrintPicture(1); },
                       {.stops = true});
    ui::installHoverReset(listPage);

    // Only exits have a voucher page.
    if (voucherPage) {
        ui::label(voucherPage, QStringLiteral("Label1_12"), tr2(arabic_, "Bon de sortie N°", "رقم  الـوصل"), 300, 300,
                  2200, 320, kCaption);
        text3_[0] = box(voucherPage, QStringLiteral("Text3_0"), 2600, 280, 1000);
        text3_[0]->setMaxLength(5);
        digitFilter(text3_[0]);
        ui::label(voucherPage, QStringLiteral("Label1_13"), tr2(arabic_, "Signataires", "التوقيعات"), 300, 900, 3000,
                  320, kCaption);
        for (int k = 0; k < 3; ++k) {
            const int t = 1350 + k * 1000;
            ui::label(voucherPage, ui::controlName(QStringLiteral("Label1"), 14 + k), QString::number(k + 1), 300, t,
                      300, 320, kCaption);
            for (int j = 0; j < 2; ++j) {
                auto* b = box(voucherPage, ui::controlName(QStringLiteral("Text3"), 1 + 2 * k + j), 700, t - 20 + j * 420, 4200);
                b->setMaxLength(kSignatoryWidth);
                b->setAlignment(Qt::AlignCenter);
                text3_[size_t(1 + 2 * k + j)] = b;
                // Any edit marks the signatories to be written after the next print picture.
                connect(b, &QLineEdit::textChanged, this, [this] { signatoriesChanged_ = true; });
            }
        }
        // Return steps from the voucher number through all six signatory boxes.
        for (int i = 0; i < 6; ++i) {
            ui::TextBox* next = text3_[size_t(i + 1)];
            connect(text3_[size_t(i)], &QLineEdit::returnPressed, this, [next] { next->setFocus(); });
        }
        // Up and Down run over all seven boxes, with the voucher number first.
        for (int i = 0; i < 7; ++i) {
            ui::TextBox* prev = i > 0 ? text3_[size_t(i - 1)] : nullptr;
            ui::TextBox* next = i < 6 ? text3_[size_t(i + 1)] : nullptr;
            ui::onUpDown(text3_[size_t(i)], prev ? std::function<void()>([prev] { prev->setFocus(); }) : nullptr,
                         next ? std::function<void()>([next] { next->setFocus(); }) : nullptr);
        }
        ui::pictureCommand(voucherPage, QStringLiteral("Image2_3"), "imprimer", 5400, 250,
                           [this] { runPrintPicture(3); });
        ui::pictureCommand(voucherPage, QStringLiteral("Image2_2"), "fermer", 6100, 250,
                           [this] { runPrintPicture(2); }, {.stops = true});
        ui::installHoverReset(voucherPage);
    }
    panel->hide();
}

// ---------------------------------------------------------------- state to widgets

bool MovementsWindow::load()
{
    // As the menu entries do: a yearly database that could not be opened is named.
    if (const std::optional<QString> refusal = closedYearRefusal()) {
        // The refusal is shown and nothing is read or filled.
        ui::message(*refusal, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return false;
    }
    if (!movements_.load())
        return false;
    // The families go in first, so the product lists can be filled for the family movements_
    // holds.
    fillFamilies();
    fillProducts();
    fillChoices();
    chooseFirstRow();
    // An empty year disables the grid and goes straight into New. That path hides the commands
    // instead of showing them.
    if (movements_.empty()) {
        // A year without movements opens on a new one.
        grid_->setEnabled(false);
        runCommand(1);
    } else {
        showCommands();
    }
    return true;
}

void MovementsWindow::fillFamilies()
{
    fillChooser(families_, movements_.families());
    // The chooser shows the family that movements_ is on.
    families_->selectKey(movements_.family());
}

void MovementsWindow::fillProducts()
{
    // The blockers keep the clear and refill from reaching chooseProduct, which would otherwise
    // overwrite card.product with row indices that are on their way out.
    const QSignalBlocker b1(products_), b2(stocks_);
    products_->clear();
    stocks_->clear();
    for (const Product& p : movements_.products()) {
        products_->addEntry(p.name, p.key);
        stocks_->addItem(p.stockText());
    }
    // The row of the card's product, or -1 when there is none or it is not in the refilled list.
    // In that case the shown name is cleared as well.
    const int r = movements_.card.product ? products_->indexOfKey(*movements_.card.product) : -1;
    products_->setCurrentRow(r);
    stocks_->setCurrentRow(r);
    const Product* p = movements_.card.product ? movements_.product(*movements_.card.product) : nullptr;
    productShown_->setText(p ? p->name : QString());
    // For exits, the small button found by the name SSCommand1_4 is shown only while the product
    // list has items.
    if (!entry_)
        findChild<QToolButton*>(QStringLiteral("SSCommand1_4"))->setVisible(stocks_->count() > 0);
}

void MovementsWindow::fillChoices()
{
    if (entry_) {
        fillChooser(combo3_, movements_.origins());
        fillChooser(combo6_, movements_.suppliers());
    } else {
        fillChooser(combo3_, movements_.services());
    }
}

void MovementsWindow::chooseProduct(int row)
{
    // Both lists are moved to the row without their signals firing again. A row out of range, such
    // as -1, leaves card.product and the shown name as they were.
    const QSignalBlocker b1(products_), b2(stocks_);
    products_->setCurrentRow(row);
    stocks_->setCurrentRow(row);
    if (row >= 0 && row < int(movements_.products().size())) {
        movements_.card.product = movements_.products()[size_t(row)].key;
        productShown_->setText(movements_.products()[size_t(row)].name);
    }
}

void MovementsWindow::cardToWidgets()
{
    const Card& c = movements_.card;
    text1_[0]->setText(c.order);
    text1_[1]->setText(c.date);
    if (entry_) {
        text1_[2]->setText(c.price);
        text1_[3]->setText(c.quantity);
        text1_[4]->setText(c.invoice);
        text1_[5]->setText(c.purchaseOrder);
        // A card key missing from the combo leaves the combo with nothing selected, by way of
        // select.
        select(combo3_, c.origin);
        select(combo6_, c.supplier);
    } else {
        text1_[2]->setText(c.quantity);
        text1_[3]->setText(c.voucher);
        select(combo3_, c.service);
    }
    // The product lists are rebuilt last, so their selection and the shown name follow
    // card.product.
    fillProducts();
}

void MovementsWindow::widgetsToCard()
{
    Card& c = movements_.card;
    c.order = text1_[0]->text();
    c.date = text1_[1]->text();
    // A combo with no current entry gives an empty key instead of the key of some entry.
    const auto key = [](ui::KeyedCombo* combo) -> std::optional<qint64> {
        if (combo->currentIndex() < 0)
            return std::nullopt;
        return combo->currentKey();
    };
    if (entry_) {
        c.price = text1_[2]->text();
        c.quantity = text1_[3]->text();
        c.invoice = text1_[4]->text();
        c.purchaseOrder = text1_[5]->text();
        c.origin = key(combo3_);
        c.supplier = key(combo6_);
    } else {
        c.quantity = text1_[2]->text();
        c.voucher = text1_[3]->text();
        c.service = key(combo3_);
    }
    // The product comes from the list's current row, so a product shown only through productShown_
    // with no row selected is stored as none.
    const int r = products_->currentRow();
    if (r >= 0)
        c.product = products_->keyAt(r);
    else
        c.product.reset();
}

void MovementsWindow::chooseFirstRow()
{
    // The grid is a view of the listing: after a change only the chosen row is set again.
    if (!movements_.empty()) {
        // With movements present, row 0 becomes both the current row and the highlighted row,
        // which Delete then uses.
        grid_->setCurrentGridRow(0);
        grid_->highlightRow(0);
    } else {
        grid_->highlightRow(-1);
    }
}

void MovementsWindow::showCommands()
{
    const bool rows = !movements_.empty();
    // New and Quit are always shown, while Delete and Print appear only when there are movements.
    commands_[1]->show();
    commands_[3]->show();
    commands_[2]->setVisible(rows);
    commands_[4]->setVisible(rows);
}

void MovementsWindow::hideCommands()
{
    for (int i = 1; i <= 4; ++i)
        commands_[size_t(i)]->hide();
}

// ---------------------------------------------------------------- commands

void MovementsWindow::runCommand(int index)
{
    switch (index) {
    case 1:
        // The new card is dated today. The title is set before the card reaches the widgets, and
        // raise puts the panel above the grid.
        movements_.startNew(QDate::currentDate());
        panelTitle_->setText(entry_ ? tr2(arabic_, "Nouvelle entrée", "جـديـد") : tr2(arabic_, "Nouvelle sortie", "جـديـد"));
        cardToWidgets();
        panel_->raise();
        panel_->show();
        grid_->setEnabled(false);
        hideCommands();
        break;
    case 2: {
        if (movements_.empty())
            return;
        // The highlighted row is preferred, and the grid's current row is used when nothing is
        // highlighted.
        const int row = grid_->highlightedRow() >= 0 ? grid_->highlightedRow() : grid_->currentGridRow();
        // When removeAt refuses, the grid, commands and lists stay as they were.
        if (!movements_.removeAt(row))
            return;
        chooseFirstRow();
        grid_->setEnabled(!movements_.empty());
        showCommands();
        // The product lists are refilled after a removal, so their stock texts are up to date.
        fillProducts();
        break;
    }
    case 3: unload(); break;
    case 4:
        if (movements_.empty())
            return;
        // The period offered runs from the first movement's date to the last one's.
        text2_[0]->setText(movements_.firstDate());
        text2_[1]->setText(movements_.lastDate());
        if (!entry_) {
            // The signatories of the file, as the boxes show them.
            const Signatories s = readSignatories(signatoriesPath());
            signatoriesChanged_ = false;
            for (int k = 0; k < 6; ++k)
                text3_[size_t(k + 1)]->setText(s[size_t(k)].trimmed());
            text3_[0]->clear();
            tab_->setCurrentIndex(0);
        }
        printPanel_->raise();
        printPanel_->show();
        hideCommands();
        break;
    default: break;
    }
}

void MovementsWindow::save()
{
    // A typed day that is no day is said first: it stays in its box after its refusal.
    if (!common::dayOrBlank(text1_[1]->text()))
        return;
    // Only a date that passed dayOrBlank reaches the card.
    widgetsToCard();
    if (movements_.save() != SaveOutcome::Saved)
        return;  // the panel stays open with its input
    chooseFirstRow();
    grid_->setEnabled(true);
    // After saving, exits show the card back in the widgets, while entries only refresh the
    // product lists and their stock texts.
    if (!entry_)
        cardToWidgets();
    else
        fillProducts();
    panel_->hide();
    showCommands();
}

void MovementsWindow::cancel()
{
    // Entries leave behind a new card for today with blank order and date. Exits keep the card
    // exactly as it stood before the panel closed.
    if (entry_) {
        movements_.startNew(QDate::currentDate());
        movements_.card.order.clear();
        movements_.card.date.clear();
        cardToWidgets();
    }
    panel_->hide();
    showCommands();
    // The grid is re-enabled only when there are movements to show.
    grid_->setEnabled(!movements_.empty());
}

void MovementsWindow::openAnnexList(int index)
{
    // The typed input is copied into the card first, so it survives the list window and can be put
    // back by key afterwards.
    widgetsToCard();
    const Card kept = movements_.card;
    // Liste_Annexe is 1 only while the annex list or the supplier register is open.
    globals::Liste_Annexe = 1;
    if (index == 0)
        lists::showAnnexList(lists::ListKind::Desi_Per, this);
    else if (index == 4)
        lists::showAnnexList(entry_ ? lists::ListKind::Origine_Perm : lists::ListKind::Affect_Perm, this);
    else if (index == 7)
        suppliers::showRegister(suppliers::Inventory::Permanent, this);
    globals::Liste_Annexe = 0;
    // The list may have reopened the yearly file: everything is read again, the choices come
    // back by their keys (a product list returned leaves no product chosen).
    movements_.card = kept;
    if (index == 0)
        movements_.card.product.reset();
    // When reloadLists fails, the widgets are not refilled.
    if (!movements_.reloadLists())
        return;
    fillFamilies();
    fillChoices();
    cardToWidgets();
}

void MovementsWindow::runPrintPicture(int index, const PrintTarget& given)
{
    // A target with no parent is given this window as its parent.
    PrintTarget target = given;
    if (!target.parent)
        target.parent = this;
    switch (index) {
    case 0:
        // Both print calls take the two period boxes exactly as typed.
        if (entry_)
            printEntries(text2_[0]->text(), text2_[1]->text(), target);
        else
            printExitList(text2_[0]->text(), text2_[1]->text(), target);
        break;
    case 3: {
        // The six signatory boxes, text3_ 1 to 6, go to the voucher in order, untrimmed.
        Signatories s;
        for (int k = 0; k < 6; ++k)
            s[size_t(k)] = text3_[size_t(k + 1)]->text();
        printVoucher(text3_[0]->text(), s, target);
        break;
    }
    // Both close pictures hide the print panel and bring the commands back.
    case 1:
    case 2:
        printPanel_->hide();
        showCommands();
        break;
    // An unknown index returns before the signatories check, so nothing is written.
    default: return;
    }
    // After a print or a close, exits write the signatories when any box was edited, and a failed
    // write is shown as a critical message.
    if (!entry_ && signatoriesChanged_) {
        Signatories s;
        for (int k = 0; k < 6; ++k)
            s[size_t(k)] = text3_[size_t(k + 1)]->text();
        if (!writeSignatories(signatoriesPath(), s))
            ui::message(QStringLiteral("Fichier Dir_Data.TXT non écrit"), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("ATTENTION"));
    }
}

// ---------------------------------------------------------------- showing

void showEntries(QWidget* parent)
{
    // The window lives on the stack and is destroyed once showModal returns. When load fails it is
    // never shown.
    MovementsWindow w(Kind::Entry, parent);
    if (w.load())
        w.showModal();
}

void showExits(QWidget* parent)
{
    MovementsWindow w(Kind::Exit, parent);
    if (w.load())
        w.showModal();
}

}  // namespace stock
