/*
 * Drives the item register's window: it builds the hidden entry card and the hidden marking view
 * with its small panels, and keeps no values of its own, copying the register's Card into the
 * widgets (cardToWidgets) and back (widgetsToCard) around each register call. Commands 0 and 1
 * prepare the register's card and show it; saveCard hands the card to ItemRegister::save and
 * closes it only on Saved. Command 2 opens the marking view, where the action panel picks the
 * reassignment or write-off frame, rows are marked through the register, and a small panel gives
 * the destination or cause. Both grids are views of the register's listing, so saved or changed
 * rows show without being copied here.
 */
#include "inventory/register/lignes_window.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "inventory/lists/lists.h"
#include "inventory/suppliers/suppliers.h"
#include "platform/ui/ui.h"
#include "platform/ui/palette.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace reg {

namespace {

// The captions of the entry card's fields.
const ui::LabelLook kFieldCaption{.fore = ui::palette::darkRed};

// Clears the combo, then adds each entry with its text trimmed and its key; an empty list leaves
// the combo with no current index, which widgetsToCard turns into no key.
void fillCombo(ui::KeyedCombo* combo, const RefList& list)
{
    combo->clear();
    for (const RefEntry& e : list.entries)
        combo->addEntry(e.shown.trimmed(), e.key);
}

// A kept choice comes back by its key; a deleted entry leaves the first one.
void restore(ui::KeyedCombo* combo, std::optional<qint64> key)
{
    // Picks the entry by key; when there is no key or no entry has it, the first entry is taken.
    // An empty combo is left with no choice. Example: key 12 deleted in a reference-list window
    // comes back as index 0.
    if (!(key && combo->selectKey(*key)) && combo->count() > 0)
        combo->setCurrentIndex(0);
}

}  // namespace

// Makes the register before the window so the base class can take the register as its listing.
LignesWindow::LignesWindow(QWidget* parent) : LignesWindow(std::make_unique<ItemRegister>(), parent) {}

// The base gets a reference through *items before register_ takes ownership; the move changes only
// the owner, so that reference stays valid for the window's life.
LignesWindow::LignesWindow(std::unique_ptr<ItemRegister> items, QWidget* parent)
    : common::RegisterWindow(*items, itemMember().look, parent), register_(std::move(items))
{
    buildCard();
    buildMarking();
    // A double click chooses the row, then runs command 1: the modification card, or for a
    // written-off row the offer to cancel its write-off.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int r) {
        chooseRow(r);
        runCommand(1);
    });
}

bool LignesWindow::print(bool arabic, report::Destination destination, const QString& outputPath)
{
    // The register does the printing; this window is passed as the parent of what it shows.
    return register_->print(arabic, destination, outputPath, this);
}

bool LignesWindow::load()
{
    // When the register fails, nothing is filled; its error is already reported.
    if (!register_->load())
        return false;
    // Lists are filled before the card so that restore() can find the card's keys among the
    // entries.
    fillLists();
    cardToWidgets();
    refreshGrid();
    return true;
}

// ---------------------------------------------------------------- the entry card

void LignesWindow::buildCard()
{
    // Places everything in twips inside card_, which stays hidden until showCard. headShadow sits
    // behind the heading, offset 120 twips right and down.
    const bool ar = arabic_;
    card_ = new QFrame(this);
    card_->setObjectName("SSFrame1");
    ui::placeTwips(card_, 120, 120, 12375, 7815);
    ui::setColors(card_, Qt::black, ui::palette::lightOrange);
    card_->setAutoFillBackground(true);
    auto* shape = new ui::Shape("Shape1", card_, ui::Shape::Kind::Rectangle);
    shape->setBorder(Qt::red, 2);
    ui::placeTwips(shape, 0, 0, 12375, 7815);

    auto* headShadow = new QLabel(card_);
    headShadow->setObjectName("Label2_12");
    ui::setColors(headShadow, Qt::black, ui::palette::darkGrey);
    ui::placeTwips(headShadow, 4320, 240, 4200, 500);
    heading_ = ui::label(card_, "Label4", "Nouvelle lignes", 4200, 120, 4200, 500, titleLook(Qt::white));
    ui::setColors(heading_, ui::palette::darkRed, Qt::white);
    heading_->setFont(ui::palette::largeFont());

    ui::pictureCommand(card_, "Image1_2", "valider", 9000, 120, [this] { saveCard(); });
    ui::pictureCommand(card_, "Image1_3", "annuler", 9700, 120, [this] { cancelCard(); }, {.stops = true});
    ui::installHoverReset(card_);

    ui::setColors(
        ui::label(card_, "Label2_15", ar ? QString::fromUtf8(" قـائـمـة الأثـاث ") : "Désignation du mobilier", 240,
                  900, 3600, 320, titleLook(ui::palette::lightCyan)),
        ui::palette::darkRed);
    list7_ = new ui::KeyedList("List7", card_);
    list7_->setFont(ui::palette::textFont());
    ui::placeTwips(list7_, 240, 1220, 3600, 6360);

    // Captions stand at lx and boxes at bx; both lambdas capture y by reference, so each combo()
    // call lays out one row and moves y down one step of 580 twips.
    const int lx = 4100, bx = 6100;
    int y = 1000;
    const int step = 580;
    auto button = [&](int index, int top) {
        auto* b = new QToolButton(card_);
        b->setObjectName(ui::controlName("SSCommand1", index));
        b->setText("...");
        b->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(b, 10600, top, 450, 330);
        return b;
    };
    auto combo = [&](const QString& name, const QString& label, const QString& labelText, int buttonIndex) {
        ui::label(card_, label, labelText, lx, y, 1900, 320, kFieldCaption);
        auto* c = new ui::KeyedCombo(name, card_);
        c->setFont(ui::palette::textFont());
        ui::placeTwips(c, bx, y - 20, 4400, 360);
        auto* b = button(buttonIndex, y - 10);
        connect(b, &QToolButton::clicked, this, [this, buttonIndex] { openAnnexList(buttonIndex); });
        y += step;
        return c;
    };

    ui::label(card_, "Label2_0", ar ? QString::fromUtf8("رقم التسجيل") : "N° D'inventaire", lx, y, 1900, 320,
              kFieldCaption);
    text1_[0] = new ui::TextBox("Text1_0", card_);
    ui::placeTwips(text1_[0], bx, y - 20, 1300, 340);
    text1_[0]->setReadOnly(true);
    // The number box stays read-only until this "..." button unlocks it; the button then hides
    // itself, and closeCard locks the box and shows the button again.
    auto* unlock = button(1, y - 10);
    ui::placeTwips(unlock, bx + 1350, y - 10, 450, 330);
    unlock_ = unlock;
    connect(unlock, &QToolButton::clicked, this, [this] {
        text1_[0]->setReadOnly(false);
        text1_[0]->setFocus();
        unlock_->hide();
    });
    // Ticking shows the count frame and focuses the count; unticking clears the count, so a hidden
    // frame carries no stale number.
    check1_ = new QCheckBox("Série (Plusieurs)", card_);
    check1_->setObjectName("Check1");
    check1_->setFont(ui::palette::smallFont(true));
    ui::placeTwips(check1_, bx + 1900, y - 10, 2300, 330);
    frame1_ = new QWidget(card_);
    frame1_->setObjectName("Frame1");
    ui::setColors(frame1_, Qt::black, ui::palette::pink);
    frame1_->setAutoFillBackground(true);
    ui::placeTwips(frame1_, bx + 1900, y + 360, 2600, 420);
    auto* l3 = new QLabel("Nombre d'articles", frame1_);
    l3->setObjectName("Label3");
    ui::placeTwips(l3, 60, 60, 1600, 300);
    text2_ = new ui::TextBox("Text2", frame1_);
    ui::placeTwips(text2_, 1700, 40, 800, 330);
    frame1_->hide();
    connect(check1_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            frame1_->show();
            text2_->setFocus();
        } else {
            text2_->clear();
            frame1_->hide();
        }
    });
    y += step;

    ui::label(card_, "Label2_2", ar ? QString::fromUtf8("التاريخ") : "Date", lx, y, 1900, 320, kFieldCaption);
    auto* date = new ui::DateBox("Text1_1", card_);
    common::wireDateBox(date);
    text1_[1] = date;
    ui::placeTwips(date, bx, y - 20, 1500, 340);
    y += step;

    // The button indices 0, 4 and 6 here, and 5 and 7 below, are the keys openAnnexList maps to a
    // reference list or the supplier register.
    combo2_ = combo("Combo2", "Label2_5", ar ? QString::fromUtf8("الـتعيين") : "Désignation", 0);
    combo3_ = combo("Combo3", "Label2_6", ar ? QString::fromUtf8("الـمصدر") : "Origine", 4);
    combo5_ = combo("Combo5", "Label2_3", ar ? QString::fromUtf8("الـحالة") : "Etat", 6);

    ui::label(card_, "Label2_1", ar ? QString::fromUtf8("الـمبلغ") : "Prix", lx, y, 1900, 320, kFieldCaption);
    text1_[2] = new ui::TextBox("Text1_2", card_);
    // Each keystroke in the price is judged by common::Filtre_Decimal from the box's current text
    // and cursor position.
    text1_[2]->setKeyFilter([](int code, QLineEdit* box) {
        int key = code;
        return common::Filtre_Decimal(box->text(), key, box->cursorPosition());
    });
    ui::placeTwips(text1_[2], bx, y - 20, 1800, 340);
    y += step;

    ui::label(card_, "Label2_8", ar ? QString::fromUtf8("رقم التسلسل") : "N° de série", lx, y, 1900, 320,
              kFieldCaption);
    text1_[3] = new ui::TextBox("Text1_3", card_);
    text1_[3]->setMaxLength(50);
    ui::placeTwips(text1_[3], bx, y - 20, 4400, 340);
    y += step;

    combo4_ = combo("Combo4", "Label2_7", ar ? QString::fromUtf8("التخصيص") : "Affectation", 5);
    combo6_ = combo("Combo6", "Label2_9", ar ? QString::fromUtf8("الممونون") : "Fournisseur", 7);

    ui::label(card_, "Label2_4", ar ? QString::fromUtf8("الـمـوضـوع") : "Observation", lx, y, 1900, 320, kFieldCaption);
    text1_[4] = new ui::TextBox("Text1_4", card_);
    text1_[4]->setMaxLength(50);
    ui::placeTwips(text1_[4], bx, y - 20, 4400, 340);

    // The date box alone is left out.
    for (ui::TextBox* box : text1_)
        if (box != text1_[1])
            selectOnFocus(box);
    // Enter in the date box goes on to the price; in the remark, back to the date.
    connect(text1_[1], &QLineEdit::returnPressed, this, [this] { text1_[2]->setFocus(); });
    connect(text1_[4], &QLineEdit::returnPressed, this, [this] { text1_[1]->setFocus(); });
    // The combo and list7_ are kept on the same index. This works because fillLists fills both
    // from designations() in the same order.
    connect(combo2_, &QComboBox::activated, this, [this](int i) { list7_->setCurrentRow(i); });
    connect(list7_, &QListWidget::itemClicked, this, [this] { combo2_->setCurrentIndex(list7_->currentRow()); });
    card_->hide();
}

// Each combo and list is refilled from the register's current reference lists, dropping the
// previous entries.
void LignesWindow::fillLists()
{
    fillCombo(combo2_, register_->designations());
    fillCombo(combo3_, register_->origins());
    fillCombo(combo4_, register_->assignments());
    fillCombo(combo5_, register_->states());
    // The supplier combo opens with a dotted entry whose key is -1, the value Card::fournisseur
    // uses for "no supplier", so restore() picks that entry when the card has no supplier.
    combo6_->clear();
    combo6_->addEntry("........................", -1);
    for (const RefEntry& e : register_->suppliers().entries)
        combo6_->addEntry(e.shown, e.key);
    list7_->clear();
    for (const RefEntry& e : register_->designations().entries)
        list7_->addEntry(e.shown.trimmed(), e.key);
    list9_->clear();
    for (const RefEntry& e : register_->assignments().entries)
        list9_->addEntry(e.shown, e.key);
    list10_->clear();
    // Causes are shown by their French text whatever the window's language.
    for (const RefEntry& e : register_->causes().entries)
        list10_->addEntry(e.french, e.key);
    // First rows are preselected, so the reassignment and write-off confirmations have a choice
    // unless the list is empty.
    if (list9_->count() > 0) list9_->setCurrentRow(0);
    if (list10_->count() > 0) list10_->setCurrentRow(0);
}

void LignesWindow::cardToWidgets()
{
    // The count frame's visibility follows the series flag, and list7_ follows whatever combo2_
    // ended on after restore().
    const Card& c = register_->card;
    text1_[0]->setText(c.number);
    text1_[1]->setText(c.date);
    text1_[2]->setText(c.price);
    text1_[3]->setText(c.serial);
    text1_[4]->setText(c.remark);
    check1_->setChecked(c.series);
    text2_->setText(c.count);
    frame1_->setVisible(c.series);
    restore(combo2_, c.designation);
    restore(combo3_, c.origine);
    restore(combo4_, c.affectation);
    restore(combo5_, c.etat);
    restore(combo6_, c.fournisseur);
    list7_->setCurrentRow(combo2_->currentIndex());
}

void LignesWindow::widgetsToCard()
{
    // Every box is copied as typed; checking and conversion are left to the register's save.
    Card& c = register_->card;
    c.number = text1_[0]->text();
    c.date = text1_[1]->text();
    c.price = text1_[2]->text();
    c.serial = text1_[3]->text();
    c.remark = text1_[4]->text();
    // The series counts only while the checkbox shows. showCard hides it for a modification, so a
    // modification never saves as a series even with a leftover tick.
    c.series = check1_->isChecked() && !check1_->isHidden();
    c.count = text2_->text();
    auto key = [](ui::KeyedCombo* combo) -> std::optional<qint64> {
        if (combo->currentIndex() < 0)
            return std::nullopt;
        return combo->currentKey();
    };
    c.designation = key(combo2_);
    c.origine = key(combo3_);
    c.affectation = key(combo4_);
    c.etat = key(combo5_);
    // -1 when the combo is empty; otherwise the chosen key, which is -1 for the dotted entry.
    c.fournisseur = combo6_->currentIndex() < 0 ? -1 : combo6_->currentKey();
}

void LignesWindow::showCard(bool isNew)
{
    // The grid and the command frame are disabled while the card is open, so the listing cannot
    // change under it.
    cardToWidgets();
    card_->raise();
    card_->show();
    grid_->setEnabled(false);
    frame3_->setEnabled(false);
    // The series checkbox is offered only for a new item. A modification puts focus on the date,
    // since the number box is locked.
    check1_->setVisible(isNew);
    if (isNew)
        heading_->setText(arabic_ ? QString::fromUtf8("جـديـد") : "Nouvelle lignes");
    else
        heading_->setText(arabic_ ? QString::fromUtf8("مــراجــعــة") : "MODIFICATION");
    if (!isNew)
        text1_[1]->setFocus();
}

void LignesWindow::closeCard()
{
    // The register's card is emptied first, then shown, so the next opening starts from a blank
    // card.
    register_->clearCard();
    cardToWidgets();
    text1_[0]->setReadOnly(true);
    unlock_->show();
    card_->hide();
    frame3_->setEnabled(true);
    // The grid comes back only when the listing has rows.
    grid_->setEnabled(!register_->empty());
}

void LignesWindow::saveCard()
{
    // A typed day that is no day is said first: it stays in its box after its refusal.
    if (!common::dayOrBlank(text1_[1]->text()))
        return;
    // save() reads the register's card, so the boxes are copied into it first.
    widgetsToCard();
    const SaveOutcome r = register_->save();
    if (r != SaveOutcome::Saved)
        return;  // the card stays open with its input
    // The saved rows already show in both grids, which are views of the listing.
    showRowCommands(true);
    // Row commands come back before the card closes; closeCard re-enables the grid when rows
    // exist.
    closeCard();
    // The series checkbox is hidden again; command 0 shows it through showCard(true).
    check1_->hide();
}

void LignesWindow::cancelCard()
{
    // modeNouveau goes back to 0 (modification), the register's default.
    closeCard();
    check1_->hide();
    register_->modeNouveau = 0;
}

void LignesWindow::openAnnexList(int index)
{
    // Card button index to reference list; 7 opens the supplier register, and any other index does
    // nothing.
    static const std::map<int, lists::ListKind> kinds = {
        {0, lists::ListKind::Designat}, {4, lists::ListKind::Origine},
        {5, lists::ListKind::Affect},   {6, lists::ListKind::Etats}};
    const auto it = kinds.find(index);
    if (it == kinds.end() && index != 7)
        return;
    // The boxes are copied and the card kept before the other window runs, because reloadLists
    // reopens the databases and the lists.
    widgetsToCard();
    const Card kept = register_->card;
    if (index == 7) {
        // Liste_Annexe is 1 only while the supplier register runs, and is back to 0 after it
        // returns.
        globals::Liste_Annexe = 1;
        suppliers::showRegister(suppliers::Inventory::General, this);
        globals::Liste_Annexe = 0;
    } else {
        lists::showAnnexList(it->second, this);
    }
    // When the reload fails, the widgets are left as they were and the kept card is not put back.
    if (!register_->reloadLists())
        return;
    // The kept keys come back; restore() falls to the first entry for any key deleted meanwhile.
    register_->card = kept;
    fillLists();
    cardToWidgets();
}

// ---------------------------------------------------------------- commands

void LignesWindow::runCommand(int index)
{
    // 0 new item, 1 modify the chosen row, 2 marking view, 3 unload, 4 print, 5 filter; other
    // indices do nothing.
    switch (index) {
    case 0:
        // The proposed number and today's date come from the register; it says so itself when no
        // number is left.
        register_->startNew(QDate::currentDate());
        showCard(true);
        break;
    case 1:
        // Nothing to modify in an empty listing.
        if (register_->empty())
            return;
        // A written-off row never opens the card: the user may only cancel its write-off, or leave
        // it.
        if (register_->chosenWrittenOff()) {
            // The row taken back shows in both grids through the listing.
            if (ui::message(" Article réformé ! ! ! \n Annuler cette réforme ? ? ?", ui::Buttons::YesNo,
                            ui::Icon::Question, "Confirmation") == ui::Answer::Yes)
                register_->cancelWriteOff();
            return;
        }
        // The listing is not empty here, so startModify has a chosen row.
        register_->startModify();
        showCard(false);
        break;
    case 2:
        if (register_->empty())
            return;
        // Marks start cleared and counts at 0, and the write-off date is today's unless changed.
        register_->clearMarks();
        grid2_->setCurrentGridRow(0);
        grid2_->highlightRow(0);
        showCounts();
        text5_->setText(textfmt::dateText(QDate::currentDate()));
        // Both frames stay hidden and panel2_ disabled, so only the action choice in panel4_
        // responds until confirmAction.
        frame2_[0]->hide();
        frame2_[1]->hide();
        frame3_->setEnabled(false);
        panel2_->raise();
        panel2_->show();
        panel2_->setEnabled(false);
        panel4_->raise();
        panel4_->show();
        break;
    case 3: unload(); break;
    case 4: openPrint(); break;
    case 5: openFilter(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- reassignment and write-off

void LignesWindow::buildMarking()
{
    const bool ar = arabic_;
    panel2_ = new QWidget(this);
    panel2_->setObjectName("SSPanel2");
    ui::setColors(panel2_, Qt::black, ui::palette::lightOrange);
    panel2_->setAutoFillBackground(true);
    ui::placeTwips(panel2_, 0, 0, 12615, 8055);

    struct Col { const char* label; const char* fr; const char* ar; int width; Qt::Alignment align; };
    // As in the register: the number and the dates give the designation and the assignment the
    // room today's font needs, and the grid reaches the command frame.
    const Col cols[] = {
        {"Label1_10", "N° ", "رقم", 760, Qt::AlignHCenter},
        {"Label1_8", "D. Entrée", "تاريخ", 1160, Qt::AlignHCenter},
        {"Label1_9", "Désignation", "الـمادة", 2950, Qt::AlignLeft},
        {"Label1_6", "Affectation", "التخصيص", 2100, Qt::AlignLeft},
        {"Label1_12", "Sélection", "خـيار", 1100, Qt::AlignHCenter},
        {"Label1_23", "D. Sortie", "تاريخ الخروج", 1160, Qt::AlignHCenter},
    };
    // grid2_ shows the register's own model with six columns in this order. The captions start at
    // x 120 and add each width: 880, 2040, 4990, 7090, 8190, ending at 9350; the grid's 9480 twips
    // end at 9600, just left of the frames at 9700.
    grid2_ = new ui::Grid("Grid2", 6, panel2_);
    grid2_->showRows(register_->model(), {int(Column::Number), int(Column::Entry), int(Column::Designation),
                                          int(Column::Assignment), int(Column::Mark), int(Column::Exit)});
    int x = 120;
    for (int i = 0; i < 6; ++i) {
        ui::label(panel2_, cols[i].label, ar ? QString::fromUtf8(cols[i].ar) : QString::fromUtf8(cols[i].fr), x, 300,
                  cols[i].width, 300, titleLook(i == 4 ? ui::palette::yellow : ui::palette::lightCyan));
        grid2_->setColumnWidthTwips(i, cols[i].width);
        grid2_->setColumnAlignment(i, cols[i].align);
        x += cols[i].width;
    }
    grid2_->setBackground(ui::palette::lightYellow);
    grid2_->setFont(ui::palette::textFont());
    ui::placeTwips(grid2_, 120, 600, 9480, 7200);
    connect(grid2_, &ui::Grid::rowClicked, this, [this](int r) { clickMarkRow(r); });
    connect(grid2_, &ui::Grid::rowDoubleClicked, this, [this](int r) {
        clickMarkRow(r);
        toggleCurrent();
    });

    hint7_ = new ui::HintLabel("Label7", panel2_);
    const char* frameCaptions[2] = {"-------------- Réaffectation -------------",
                                    "-------------- Réforme ---------------"};
    // Both frames occupy the same spot; confirmAction shows one of them.
    for (int f = 0; f < 2; ++f) {
        auto* frame = new ui::Frame3D(ui::controlName("Frame2", f), frameCaptions[f], panel2_);
        ui::placeTwips(frame, 9700, 600, 2700, 4200);
        frame2_[f] = frame;
        const QString imageBase = f == 0 ? "Image3" : "Image4";
        const char* roles[4] = {"retirer", "ajouter", "valider", "quitter"};
        const QString fr[4] = {"Moins", "Plus", "Sauvegarde", "Quitter"};
        const QString arabicCaps[4] = {QString::fromUtf8(" حـذف "), QString::fromUtf8(" إظـافـة "),
                                       QString::fromUtf8(" تـسـجـيـل "), QString::fromUtf8(" مـغادرة ")};
        const QString hintsF[4] = {" Moins ", " Plus ", " Sauvegarder ", " Quitter "};
        for (int i = 0; i < 4; ++i) {
            // Mark and unmark share one spot: the frame shows one of them.
            const int slot = i == 0 ? 0 : i - 1;
            // The reassignment frame puts a caption under each icon; the write-off frame shows the
            // same text in hint7_ instead.
            const ui::CommandLook look =
                f == 0 ? ui::CommandLook{.width = 1150, .height = 1000, .captionName = ui::controlName("Label9", i),
                                         .caption = ar ? arabicCaps[i] : fr[i], .stops = i == 3}
                       : ui::CommandLook{.width = 1150, .height = 1000, .hint = hint7_,
                                         .hintText = ar ? arabicCaps[i] : hintsF[i], .stops = i == 3};
            (f == 0 ? image3_ : image4_)[i] = ui::pictureCommand(frame, ui::controlName(imageBase, i), roles[i],
                                                                 300 + (slot % 2) * 1200, 400 + (slot / 2) * 1200,
                                                                 {}, look);
        }
        auto* nLabel = new QLabel(ar ? QString::fromUtf8("الـعـدد") : "Nombre", frame);
        nLabel->setObjectName(f == 0 ? "Label1_13" : "Label1_16");
        ui::placeTwips(nLabel, 300, 3000, 1000, 300);
        counts_[f] = new QLabel("0", frame);
        counts_[f]->setObjectName(ui::controlName("Label6", f));
        counts_[f]->setFrameStyle(QFrame::Box | QFrame::Plain);
        ui::placeTwips(counts_[f], 1400, 3000, 900, 300);
        ui::installHoverReset(frame, [this] { hint7_->hide(); });
        frame->hide();
    }
    // Marking, unmarking and leaving act the same in both frames; only the save step differs
    // below.
    for (auto* imgs : {image3_, image4_}) {
        imgs[0]->setAction([this] { unmarkCurrent(); });
        imgs[1]->setAction([this] { markCurrent(); });
        imgs[3]->setAction([this] { leaveMarking(); });
    }
    image3_[2]->setAction([this] { goOnReassign(); });
    image4_[2]->setAction([this] { goOnWriteOff(); });

    // Action choice
    panel4_ = smallPanel("SSPanel4", "Label1_19", "Label1_20", ar ? QString::fromUtf8("الـمـطـلـوب") : "Action . . .",
                         4300, 2600, 3800, 2400);
    option1_[0] = new QRadioButton(ar ? QString::fromUtf8("إعادة التخصيص") : "Réaffectation", panel4_);
    option1_[1] = new QRadioButton(ar ? QString::fromUtf8("عـدم  الصلاخـية") : "Réforme", panel4_);
    for (int i = 0; i < 2; ++i) {
        option1_[i]->setObjectName(ui::controlName("Option1", i));
        ui::placeTwips(option1_[i], 400, 800 + i * 400, 1800, 300);
    }
    // Reassignment is the default choice in the action panel.
    option1_[0]->setChecked(true);
    // Each small panel gets an OK and a cancel icon at x 2300 and 3000, and starts hidden.
    auto smallCommands = [](QWidget* panel, const QString& base, std::function<void()> ok,
                            std::function<void()> cancel) {
        for (int i = 0; i < 2; ++i)
            ui::pictureCommand(panel, ui::controlName(base, i), i == 0 ? "valider" : "annuler", 2300 + i * 700, 900,
                               i == 0 ? ok : cancel, {.stops = i == 1});
        ui::installHoverReset(panel);
        panel->hide();
    };
    smallCommands(panel4_, "Image5", [this] { confirmAction(); }, [this] { cancelAction(); });

    panel6_ = smallPanel("SSPanel6", "Label1_17", "Label1_21",
                         ar ? QString::fromUtf8("إعـادة  التخصيص  نحو") : "Réaffectation vers  . . .", 3600, 2000,
                         5200, 3600);
    list9_ = new ui::KeyedList("List9", panel6_);
    ui::placeTwips(list9_, 240, 700, 3300, 2700);
    smallCommands(panel6_, "Image7", [this] { confirmReassign(); }, [this] { cancelSmallPanel(); });
    // In panel6_ and panel7_ the icons are moved right of the list: OK at x 3800, cancel (name
    // ending "_1") at 4500.
    for (auto* c : panel6_->findChildren<ui::PictureCommand*>())
        ui::placeTwips(c, 3800 + (c->objectName().endsWith("_1") ? 700 : 0), 1500, 600, 600);

    panel7_ = smallPanel("SSPanel7", "Label1_15", "Label1_22",
                         ar ? QString::fromUtf8("سبب عدم  الصلاحية") : "Cause de réforme  . . .", 3600, 2000, 5200,
                         3600);
    list10_ = new ui::KeyedList("List10", panel7_);
    ui::placeTwips(list10_, 240, 700, 3300, 2100);
    auto* dl = new QLabel(ar ? QString::fromUtf8("التاريـخ") : "Date", panel7_);
    dl->setObjectName("Label1_18");
    ui::placeTwips(dl, 240, 3000, 800, 300);
    text5_ = new ui::DateBox("Text5", panel7_);
    common::wireDateBox(text5_);
    ui::placeTwips(text5_, 1100, 2980, 1500, 340);
    smallCommands(panel7_, "Image8", [this] { confirmWriteOff(); }, [this] { cancelSmallPanel(); });
    for (auto* c : panel7_->findChildren<ui::PictureCommand*>())
        ui::placeTwips(c, 3800 + (c->objectName().endsWith("_1") ? 700 : 0), 1500, 600, 600);
    // The marking view stays hidden until command 2.
    panel2_->hide();
}

void LignesWindow::showCounts()
{
    // Both frames show the register's one mark count, whichever frame is visible.
    for (QLabel* l : counts_)
        l->setText(QString::number(register_->markCount()));
}

void LignesWindow::setMarkButtons()
{
    // marked() is false for a row out of range, so with no current row the "Plus" icon shows.
    const bool on = register_->marked(grid2_->currentGridRow());
    for (auto* imgs : {image3_, image4_}) {
        imgs[0]->setVisible(on);
        imgs[1]->setVisible(!on);
    }
}

void LignesWindow::confirmAction()
{
    // The chosen option decides which frame shows; panel2_ is enabled and the first row made
    // current.
    const bool reassign = option1_[0]->isChecked();
    frame2_[0]->setVisible(reassign);
    frame2_[1]->setVisible(!reassign);
    panel2_->setEnabled(true);
    panel4_->hide();
    grid2_->setCurrentGridRow(0);
    grid2_->highlightRow(0);
    setMarkButtons();
}

void LignesWindow::cancelAction()
{
    // Leaves the marking view without choosing an action, giving the commands back.
    panel2_->hide();
    panel4_->hide();
    frame3_->setEnabled(true);
}

void LignesWindow::clickMarkRow(int row)
{
    grid2_->setCurrentGridRow(row);
    grid2_->highlightRow(row);
    setMarkButtons();
}

void LignesWindow::markCurrent()
{
    // mark() may refuse a written-off item with its message; counts and icons are read back from
    // the register, so a refusal shows no change.
    register_->mark(grid2_->currentGridRow());
    showCounts();
    setMarkButtons();
}

void LignesWindow::unmarkCurrent()
{
    register_->unmark(grid2_->currentGridRow());
    showCounts();
    setMarkButtons();
}

void LignesWindow::toggleCurrent()
{
    // A double click switches the current row between marked and unmarked.
    if (register_->marked(grid2_->currentGridRow()))
        unmarkCurrent();
    else
        markCurrent();
}

void LignesWindow::goOnReassign()
{
    // canReassign says its own refusal; the marking view is disabled while the destination panel
    // is up.
    if (!register_->canReassign())
        return;
    panel2_->setEnabled(false);
    panel6_->raise();
    panel6_->show();
}

void LignesWindow::goOnWriteOff()
{
    // The write-off date in text5_ is checked before the cause panel opens.
    if (!register_->canWriteOff(text5_->text()))
        return;
    panel2_->setEnabled(false);
    panel7_->raise();
    panel7_->show();
}

void LignesWindow::leaveMarking()
{
    // Marks stay in the register; the next command 2 clears them.
    panel2_->hide();
    frame3_->setEnabled(true);
}

void LignesWindow::cancelSmallPanel()
{
    // Either small panel is closed and the marking view comes back with its marks.
    panel6_->hide();
    panel7_->hide();
    panel2_->setEnabled(true);
}

void LignesWindow::confirmReassign()
{
    // With no row chosen in list9_ the destination stays empty, and the register decides on it.
    std::optional<qint64> dest;
    if (list9_->currentRow() >= 0)
        dest = list9_->currentKey();
    // -1 (refused or failed) keeps both panels open for another choice.
    if (register_->reassign(dest) < 0)
        return;
    panel6_->hide();
    panel2_->hide();
    frame3_->setEnabled(true);
}

void LignesWindow::confirmWriteOff()
{
    std::optional<qint64> cause;
    if (list10_->currentRow() >= 0)
        cause = list10_->currentKey();
    // As for reassignment, -1 keeps the panels open; on success the counts are read again from the
    // register before closing.
    if (register_->writeOff(text5_->text(), cause) < 0)
        return;
    showCounts();
    panel7_->hide();
    panel2_->hide();
    frame3_->setEnabled(true);
}

}  // namespace reg
