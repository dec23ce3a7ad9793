/*
 * Builds and runs the stock window: a main panel with the stock grid and three picture commands,
 * and two hidden panels laid over it, one for the date and family and one for printing. Opening
 * either panel disables the main panel. Cancel re-enables it, and a valid date also closes the
 * date panel, while the print panel's OK leaves it open. load must run before showing: it fills
 * the family chooser and lists the stock at the opening date through refill, which rereads
 * situation_ for the applied date and family. showStock shows the window only when load succeeds.
 */
#include "inventory/stock/stock_window.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/window_designs/register_window.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "inventory/stock/movements.h"
#include "inventory/stock/stock.h"
#include "inventory/stock/window_parts.h"
#include "platform/ui/labels.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace stock {

namespace {

constexpr int kWidth = 6400, kHeight = 7600;

QWidget* panel(QWidget* parent, const QString& name, int l, int t, int w, int h)
{
    // Panels are created hidden and are shown and raised on top of the main panel by runCommand.
    auto* p = new ui::Panel3D(name, parent);
    p->setAutoFillBackground(true);
    ui::setColors(p, Qt::black, ui::palette::lightGrey);
    ui::placeTwips(p, l, t, w, h);
    p->hide();
    return p;
}

}  // namespace

// applied_ starts as the given day and is the date that load lists and shows.
StockWindow::StockWindow(const QDate& today, QWidget* parent) : ui::Window(parent), applied_(today)
{
    setObjectName(QStringLiteral("fich_stock"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);
    build();
    buildDatePanel();
    buildPrintPanel();
}

void StockWindow::build()
{
    ui::label(this, QStringLiteral("Label44"), QStringLiteral("(Inventaire Permanent)"), 1700, 80, 3000, 320,
              kCentredCaption);
    auto* main = new ui::Panel3D(QStringLiteral("SSPanel1_0"), this);
    // Kept so the panel commands can disable and re-enable the whole main panel.
    main_ = main;
    ui::placeTwips(main, 120, 420, kWidth - 240, kHeight - 540);
    ui::label(main, QStringLiteral("Label2_0"), QStringLiteral("Situation du stock"), 240, 120, 3000, 400,
              {.font = ui::palette::largeFont(), .fore = ui::palette::darkRed});
    dateShown_ = ui::label(main, QStringLiteral("Label2_1"), QString(), 240, 560, 3000, 320, kCaption);

    const struct {
        int index;
        const char* role;
        int left;
    } commands[] = {{2, "rechercher", 3700}, {1, "imprimer", 4500}, {0, "quitter", 5300}};
    for (const auto& c : commands) {
        const int index = c.index;
        // commands_ is filled by each command's index, not by table order, so runCommand(index)
        // and command(index) agree: 0 quit, 1 print, 2 date.
        commands_[size_t(index)] = ui::pictureCommand(main, ui::controlName(QStringLiteral("Crecettes"), index), c.role,
                                                      c.left, 150, [this, index] { runCommand(index); });
    }
    ui::label(main, QStringLiteral("Label1_7"), QStringLiteral("Famille --->"), 240, 1000, 1400, 320, kCaption);
    familyShown_ =
        ui::label(main, QStringLiteral("Label1_8"), QStringLiteral(" Ensemble"), 1700, 1000, 4000, 320, kCaption);

    grid_ = new ui::Grid(QStringLiteral("Grid1"), 3, main);
    grid_->setFont(ui::palette::textFont());
    grid_->setBackground(ui::palette::lightYellow);
    // The grid shows situation_ with French captions, since the screen is French only.
    showListing(grid_, situation_, false);
    ui::placeTwips(grid_, 240, 1400, kWidth - 720, kHeight - 2100);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { selectRow(row); });
    ui::installHoverReset(main);
}

void StockWindow::buildDatePanel()
{
    datePanel_ = panel(this, QStringLiteral("SSPanel1_2"), 900, 1800, 4600, 2700);
    ui::label(datePanel_, QStringLiteral("Label1_6"), QStringLiteral("Afficher le stock  . . ."), 240, 150, 3000, 320,
              kCaption);
    ui::label(datePanel_, QStringLiteral("Label1_5"), QStringLiteral("Au"), 240, 750, 900, 320, kCaption);
    date_ = new ui::DateBox(QStringLiteral("Text1"), datePanel_);
    date_->setFont(ui::palette::textFont());
    date_->setMaxLength(10);
    ui::placeTwips(date_, 1300, 720, 1400, 340);
    common::wireDateBox(date_);
    // Enter in the date box applies just as the panel's OK does.
    connect(date_, &QLineEdit::returnPressed, this, [this] { applyDateAndFamily(); });
    ui::label(datePanel_, QStringLiteral("Label1_4"), QStringLiteral("Famille"), 240, 1300, 900, 320, kCaption);
    families_ = new ui::KeyedCombo(QStringLiteral("Combo9"), datePanel_);
    families_->setFont(ui::palette::textFont());
    // A family may be typed; a text that names none lists every product.
    families_->setEditable(true);
    // A typed text is never added as an entry; applyDateAndFamily looks it up instead.
    families_->setInsertPolicy(QComboBox::NoInsert);
    ui::placeTwips(families_, 1300, 1270, 3000, 360);
    ui::pictureCommand(datePanel_, QStringLiteral("Image2_0"), "valider", 2300, 1900, [this] { applyDateAndFamily(); });
    ui::pictureCommand(datePanel_, QStringLiteral("Image2_1"), "annuler", 3200, 1900, [this] { cancelDatePanel(); },
                       {.stops = true});
    ui::installHoverReset(datePanel_);
}

void StockWindow::buildPrintPanel()
{
    printPanel_ = panel(this, QStringLiteral("SSPanel1_1"), 900, 1800, 4600, 3600);
    ui::label(printPanel_, QStringLiteral("Label1_0"), QStringLiteral("Imprimer . . ."), 240, 150, 3000, 320, kCaption);
    card_ = new QRadioButton(QStringLiteral("La fiche de stock"), printPanel_);
    card_->setObjectName(QStringLiteral("SSOption1_1"));
    situationOption_ = new QRadioButton(QStringLiteral("L'état actuel"), printPanel_);
    situationOption_->setObjectName(QStringLiteral("SSOption1_0"));
    ui::placeTwips(card_, 400, 600, 3000, 320);
    ui::placeTwips(situationOption_, 400, 950, 3000, 320);
    card_->setChecked(true);
    hideZero_ = new QCheckBox(QStringLiteral("Cacher les stocks nuls"), printPanel_);
    hideZero_->setObjectName(QStringLiteral("SSCheck1"));
    ui::placeTwips(hideZero_, 700, 1300, 3200, 320);
    hideZero_->hide();
    // The zero-hiding box shows only while the situation print is chosen; the card option starts
    // checked, so the box starts hidden.
    connect(situationOption_, &QRadioButton::toggled, this, [this](bool on) { hideZero_->setVisible(on); });

    auto* frame = new QGroupBox(QStringLiteral("Langue ..."), printPanel_);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    ui::placeTwips(frame, 400, 1700, 3600, 800);
    arabic_ = new QRadioButton(QStringLiteral("Arabe"), frame);
    arabic_->setObjectName(QStringLiteral("SSOption2_0"));
    latin_ = new QRadioButton(QStringLiteral("Latin"), frame);
    latin_->setObjectName(QStringLiteral("SSOption2_1"));
    ui::placeTwips(arabic_, 300, 350, 1300, 320);
    ui::placeTwips(latin_, 1900, 350, 1300, 320);
    latin_->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{card_, situationOption_, hideZero_, frame})
        w->setFont(ui::palette::labelFont());
    ui::pictureCommand(printPanel_, QStringLiteral("Image1_0"), "valider", 2300, 2750, [this] { print(); });
    ui::pictureCommand(printPanel_, QStringLiteral("Image1_1"), "annuler", 3200, 2750, [this] { cancelPrintPanel(); },
                       {.stops = true});
    ui::installHoverReset(printPanel_);
}

bool StockWindow::load()
{
    // Nothing is read while the yearly database is closed, and the window is then not shown.
    if (!globals::Base_Exercice.isOpen()) {
        ui::message(QStringLiteral("Base de données non ouverte"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return false;
    }
    try {
        fillChooser(families_, readFamilies());
        // Index 0 gives refill no family key, so the opening list covers every product.
        families_->setCurrentIndex(0);
        appliedFamily_ = 0;
        date_->setText(textfmt::dateText(applied_));
        dateShown_->setText(QStringLiteral("Au : ") + textfmt::dateText(applied_));
        refill();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

void StockWindow::refill()
{
    // A typed text that names no family (index -1) lists every product, as " Ensemble" does.
    const qint64 family = appliedFamily_ > 0 ? families_->keyAt(appliedFamily_) : -1;
    situation_.list(applied_, family);
    // With no rows the print command is hidden. selected_ is then left as is, and print returns
    // early on an empty situation.
    commands_[1]->setVisible(!situation_.empty());
    if (!situation_.empty())
        selectRow(0);
}

void StockWindow::runCommand(int index)
{
    switch (index) {
    case 0: unload(); break;
    case 1:
        // The main panel stays disabled until the panel's cancel, or a valid date, re-enables it.
        main_->setEnabled(false);
        printPanel_->show();
        printPanel_->raise();
        break;
    case 2:
        main_->setEnabled(false);
        datePanel_->show();
        datePanel_->raise();
        date_->setFocus();
        break;
    default: break;
    }
}

void StockWindow::applyDateAndFamily()
{
    const QString t = date_->text().trimmed();
    const QDate d = common::typedDate(t);
    if (!d.isValid()) {
        // After a bad date the panel stays open and nothing that was applied changes.
        ui::message(QStringLiteral("Date incorrecte"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Attention"));
        return;
    }
    // A typed text is the entry it names, else no entry.
    int index = families_->currentIndex();
    // The chooser is always made editable, so the index comes from the text: an exact match
    // ignoring case, else -1, which lists every product under " Ensemble".
    if (families_->isEditable()) {
        const int named = families_->findText(families_->currentText(), Qt::MatchFixedString);
        index = named >= 0 ? named : -1;
    }
    // Only a changed date or family rereads the stock. A read error is shown, and the labels and
    // panel still update.
    if (d != applied_ || index != appliedFamily_) {
        appliedFamily_ = index;
        familyShown_->setText(index >= 0 ? families_->itemText(index) : QStringLiteral(" Ensemble"));
        applied_ = d;
        // The label shows the text as typed, not reformatted from the parsed date.
        dateShown_->setText(QStringLiteral("Au : ") + t);
        try {
            refill();
        } catch (const db::Error& e) {
            common::showEngineError(e);
        }
    }
    main_->setEnabled(true);
    datePanel_->hide();
}

void StockWindow::cancelDatePanel()
{
    main_->setEnabled(true);
    datePanel_->hide();
}

void StockWindow::selectRow(int row)
{
    // Out-of-range rows, such as a click on an empty grid, are ignored.
    if (row < 0 || row >= situation_.count())
        return;
    selected_ = row;
    grid_->setCurrentGridRow(row);
    grid_->highlightRow(row);
}

void StockWindow::print(const PrintTarget& target)
{
    if (situation_.empty())
        return;
    const bool arabic = arabic_->isChecked();
    try {
        // The situation prints every listed row. The card prints the selected row's product, with
        // its name preceded by a space, at the applied date.
        if (situationOption_->isChecked()) {
            printSituation(situation_.rows(), hideZero_->isChecked(), arabic, target);
        } else {
            const StockLine& line = situation_.row(selected_);
            printCard(line.key, QLatin1Char(' ') + line.name, applied_, arabic, target);
        }
    } catch (const db::Error& e) {
        common::showEngineError(e);
    }
}

void StockWindow::cancelPrintPanel()
{
    main_->setEnabled(true);
    printPanel_->hide();
}

void showStock(QWidget* parent)
{
    // The window opens on today's date.
    StockWindow w(QDate::currentDate(), parent);
    if (w.load())
        w.showModal();
}

}  // namespace stock
