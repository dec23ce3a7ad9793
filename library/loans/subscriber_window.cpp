/*
 * Builds the Abonnes window: one subscriber's file, shown through SubscriberForm, above a loan
 * history grid and two buttons for a new loan and a return. The data and rules live in file_ and
 * its LoanDesk. The window copies the screen fields into them before each action, then redraws the
 * grid and the buttons from them. A new loan runs through two tabs (a book search, then a loan
 * page) over the disabled panel; a return runs through its own panel; closing either one
 * re-enables the panel. Labels are kept by index in labels_, so captionArabic and showTitle can
 * reach them.
 */
#include "library/loans/subscriber_window.h"

#include "common/window_designs/date_box.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/base/key_filters.h"
#include "library/books/book_chooser.h"
#include "library/loans/subscriber_form.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace lib {

namespace {

// The framed headings over the loans grid.
const ui::LabelLook kHeading{
    .fore = Qt::black, .back = ui::palette::lightCyan, .align = Qt::AlignCenter, .frame = QFrame::Box | QFrame::Plain};

// Window size in twips; the placements below are measured from it.
constexpr int kWidth = 7455, kHeight = 9840;
// Top of the subscriber form; the loan buttons sit below its height.
constexpr int kFormTop = 1000;

// Arabic captions for the form's labels, by index. The card cannot be edited in this window.
const SubscriberFormLook& look()
{
    static const SubscriberFormLook l{
        .labels = {{{9, 8, "رقم البطاقة"},
                    {0, 4, "اللـقـب"},
                    {1, 5, "الإســـم"},
                    {11, 6, "تاريخ الميلاد"},
                    {2, 7, "مكان الميلاد"},
                    {3, 17, "الـعـنوان"}}},
        .classFrame = QStringLiteral("SSFrame3"),
        .classArrow = 18,
        .classLabel = 19,
        .classImage = 8,
        .width = kWidth,
        .cardEditable = false,
    };
    return l;
}

// The history grid's columns: heading label, width, alignment, kind.
struct Column {
    // The n of the heading control Label1_n over the column.
    int label;
    int width;
    Qt::Alignment align;
    ui::ColumnKind kind = ui::ColumnKind::Fixed;
};
// "Durée" needs more than its designed 550 twips in today's bold font: the title gives it 100.
// The call number shows whole; the title takes the room the grid keeps beyond the other columns.
const Column kColumns[5] = {{10, 950, Qt::AlignCenter, ui::ColumnKind::Code},
                            {12, 2760, Qt::AlignLeft | Qt::AlignVCenter, ui::ColumnKind::Name},
                            {13, 1180, Qt::AlignCenter},
                            {14, 1180, Qt::AlignCenter},
                            {15, 650, Qt::AlignCenter}};

// The window's commands: Image2(i), 560 twips square.
QString image2(int index) { return ui::controlName(QStringLiteral("Image2"), index); }
const ui::CommandLook kImage2{.width = 560, .height = 560};
// The close picture of the tabs and of the return panel: their stop.
const ui::CommandLook kStop2{.width = 560, .height = 560, .stops = true};

}  // namespace

Abonnes::Abonnes(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("Abonnes"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);

    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    panel_ = panel;
    ui::placeTwips(panel, 0, 0, kWidth, kHeight);
    ui::setColors(panel, Qt::black, ui::palette::lightOrange);
    panel->setAutoFillBackground(true);
    auto* shape = new ui::Shape(QStringLiteral("Shape1"), panel, ui::Shape::Kind::Rectangle);
    shape->setBorder(Qt::red, 2);
    ui::placeTwips(shape, 60, 60, kWidth - 120, kHeight - 120);

    auto* heading = new QLabel(QStringLiteral("Modification"), panel);
    heading->setObjectName(QStringLiteral("Label3"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameStyle(QFrame::Box | QFrame::Plain);
    heading->setFont(ui::palette::largeFont());
    ui::setColors(heading, Qt::red, ui::palette::lightYellow);
    ui::placeTwips(heading, 240, 200, 3000, 450);
    ui::pictureCommand(panel, image2(0), "valider", kWidth - 1500, 140, [this] { cmdEnregistrer(); }, kImage2);
    ui::pictureCommand(panel, image2(1), "quitter", kWidth - 840, 140, [this] { cmdQuitter(); }, kImage2);
    ui::installHoverReset(panel);

    form_ = new SubscriberForm(panel, this, kFormTop, look());
    // Choosing a class updates the entry in file_ first. The form then redraws the class from that
    // entry, so the screen shows what will be saved.
    connect(form_, &SubscriberForm::classChosen, this, [this](int index) {
        file_.chooseClass(index);
        form_->showClass(file_.entry);
    });

    buildLoanSide(panel);
    // The book chooser is the default; setBookChooser replaces it.
    file_.loans().setChooser([this] { showBookChooser(this); });
    // Langue_Courante 1 switches the captions to Arabic once, after every label exists.
    if (globals::Langue_Courante == 1)
        captionArabic();
}

QLabel* Abonnes::label(int index) const
{
    // The window's own labels are looked up first, then the form's, so captionArabic reaches both
    // by one index.
    const auto it = labels_.find(index);
    if (it != labels_.end())
        return it->second;
    return form_->label(index);
}

void Abonnes::buildLoanSide(QWidget* panel)
{
    // The two buttons.
    const int buttonsTop = kFormTop + SubscriberForm::height() + 60;
    // The buttons frame starts 60 twips below the form.
    auto* frame = new ui::Frame3D(QStringLiteral("SSFrame1"), QString(), panel);
    ui::placeTwips(frame, 240, buttonsTop, kWidth - 480, 620);
    const char* const captions[2] = {"Nouveau prêt", "Restitution"};
    for (int i = 0; i < 2; ++i) {
        buttons_[i] = new QPushButton(QString::fromUtf8(captions[i]), frame);
        buttons_[i]->setObjectName(ui::controlName(QStringLiteral("SSCommand1"), i));
        buttons_[i]->setFont(ui::palette::labelFont());
        ui::placeTwips(buttons_[i], 600 + i * 3400, 150, 2600, 380);
        // The panel's black text would hide that a button is off.
        QPalette pal = buttons_[i]->palette();
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, ui::palette::greyedText);
        buttons_[i]->setPalette(pal);
    }
    connect(buttons_[0], &QPushButton::clicked, this, [this] { cmdNouveauPret(); });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { cmdRestitution(); });

    // The history: headings over the grid.
    const int headTop = buttonsTop + 720;
    // Headings are laid left to right by width: Côte 240–1190, Titre 1190–3950, Prêt 3950–5130,
    // Restitution 5130–6310, Durée 6310–6960, inside the grid's 6975 twips.
    int x = 240;
    for (int c = 0; c < 5; ++c) {
        const Column& col = kColumns[c];
        static const char* const texts[5] = {"Côte", "Titre", "Prêt", "Restitution", "Durée"};
        // The two date headings are half height, under "Dates de ...", which spans both.
        const bool dated = c == 2 || c == 3;
        labels_[col.label] =
            ui::label(panel, ui::controlName(QStringLiteral("Label1"), col.label), QString::fromUtf8(texts[c]), x,
                      dated ? headTop + 300 : headTop, col.width, dated ? 300 : 600, kHeading);
        x += col.width;
    }
    // The span starts at 240 + 950 + 2760 = 3950 and is 1180 + 1180 = 2360 wide.
    labels_[16] = ui::label(panel, ui::controlName(QStringLiteral("Label1"), 16), QStringLiteral("Dates de ..."),
                            240 + kColumns[0].width + kColumns[1].width, headTop, kColumns[2].width + kColumns[3].width,
                            300, kHeading);
    grid_ = new ui::Grid(QStringLiteral("Grid1"), 5, panel);
    for (int c = 0; c < 5; ++c) {
        grid_->setColumnWidthTwips(c, kColumns[c].width);
        grid_->setColumnAlignment(c, kColumns[c].align);
        grid_->setColumnKind(c, kColumns[c].kind);
        // Each heading stays over its own column; label 16 covers columns 2 to 3.
        grid_->placeOver(labels_[kColumns[c].label], c, c);
    }
    grid_->placeOver(labels_[16], 2, 3);
    grid_->setBackground(ui::palette::lightYellow);
    grid_->setFont(ui::palette::textFont());
    // The grid fills the rest of the window and keeps a 240-twip margin at the bottom.
    ui::placeTwips(grid_, 240, headTop + 600, kWidth - 480, kHeight - headTop - 600 - 240);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int r) { clickHistory(r); });

    // The search-and-loan tabs, over the panel.
    tabs_ = new ui::TabPanel(QStringLiteral("SSTab2"), this);
    // The tabs belong to the window, not the panel, so disabling the panel leaves them usable.
    ui::placeTwips(tabs_, 360, 1500, kWidth - 720, 3900);
    QWidget* search = tabs_->addPage(QStringLiteral("Désignation"), QStringLiteral("SSTab2_0"));
    QWidget* loan = tabs_->addPage(QStringLiteral("Prêt"), QStringLiteral("SSTab2_1"));
    auto* critHead = new QLabel(QStringLiteral("Critères de sélection"), search);
    critHead->setObjectName(QStringLiteral("Label1_22"));
    critHead->setFont(ui::palette::labelFont());
    ui::setColors(critHead, ui::palette::darkRed);
    ui::placeTwips(critHead, 240, 150, 3000, 300);
    labels_[22] = critHead;
    const char* const checks[4] = {"N° du livre", "Titre ", "Auteur", "Thème"};
    for (int i = 0; i < 4; ++i) {
        checks_[i] = new QCheckBox(QString::fromUtf8(checks[i]), search);
        checks_[i]->setObjectName(ui::controlName(QStringLiteral("SSCheck1"), i));
        checks_[i]->setFont(ui::palette::labelFont());
        ui::placeTwips(checks_[i], 240, 600 + i * 480, 1700, 330);
    }
    criteria_[0] = new ui::TextBox(QStringLiteral("Text4_0"), search);
    criteria_[0]->setMaxLength(10);
    // The call number as printed on the book, letters included.
    criteria_[0]->setKeyFilter([](int code, QLineEdit*) { return Filtre_Numero(code); });
    criteria_[1] = new ui::TextBox(QStringLiteral("Text4_1"), search);
    criteria_[1]->setMaxLength(40);
    lists_[0] = new ui::KeyedCombo(QStringLiteral("Combo3_0"), search);
    lists_[1] = new ui::KeyedCombo(QStringLiteral("Combo3_1"), search);
    // Each check box shows or hides its own input, and every input starts hidden.
    QWidget* inputs[4] = {criteria_[0], criteria_[1], lists_[0], lists_[1]};
    const int widths[4] = {1500, 4200, 3200, 3200};
    for (int i = 0; i < 4; ++i) {
        inputs[i]->setFont(ui::palette::textFont());
        ui::placeTwips(inputs[i], 2000, 570 + i * 480, widths[i], 330);
        inputs[i]->hide();
        QWidget* input = inputs[i];
        connect(checks_[i], &QCheckBox::toggled, input, [input](bool on) { input->setVisible(on); });
    }
    const int pageWidth = kWidth - 720;
    ui::pictureCommand(search, image2(3), "rechercher", pageWidth - 1500, 2700, [this] { cmdRecherche(); }, kImage2);
    ui::pictureCommand(search, image2(5), "fermer", pageWidth - 800, 2700, [this] { closeTabs(); }, kStop2);

    struct Line {
        int caption, value;
        const char* text;
    };
    const Line loanLines[4] = {{23, 27, "N° du livre"}, {24, 28, "Titre"}, {26, 29, "Auteur"}, {25, 30, "Thème"}};
    // The return values run from 37 down to 34 (cote, titre, auteur, theme), which showTitle walks
    // with step -1.
    const Line returnLines[4] = {{41, 37, "N° du livre"}, {40, 36, "Titre"}, {38, 35, "Auteur"}, {39, 34, "Thème"}};
    // Four rows of caption and value, 450 twips apart. The value labels start empty; showTitle
    // fills them.
    const auto lines = [this](QWidget* page, const Line (&ls)[4], int top) {
        for (int i = 0; i < 4; ++i) {
            labels_[ls[i].caption] = ui::label(page, ui::controlName(QStringLiteral("Label1"), ls[i].caption),
                                               QString::fromUtf8(ls[i].text), 240, top + i * 450, 1500, 330);
            labels_[ls[i].value] = ui::label(page, ui::controlName(QStringLiteral("Label1"), ls[i].value), QString(),
                                             1800, top + i * 450, 4500, 330,
                                             {.font = ui::palette::textFont(),
                                              .fore = Qt::black,
                                              .back = Qt::white,
                                              .frame = QFrame::Box | QFrame::Plain});
        }
    };
    lines(loan, loanLines, 300);
    labels_[31] = ui::label(loan, QStringLiteral("Label1_31"), QStringLiteral("Date"), 240, 2150, 1500, 330);
    loanDate_ = new ui::DateBox(QStringLiteral("Text1_10"), loan);
    common::wireDateBox(loanDate_, {.keys = Filtre_Touche_Date_Annee});
    loanDate_->setFont(ui::palette::textFont());
    ui::placeTwips(loanDate_, 1800, 2120, 1300, 330);
    ui::pictureCommand(loan, image2(2), "valider", pageWidth - 1500, 2700, [this] { cmdValiderPret(); }, kImage2);
    ui::pictureCommand(loan, image2(4), "fermer", pageWidth - 800, 2700, [this] { closeTabs(); }, kStop2);
    for (QWidget* page : {search, loan})
        ui::installHoverReset(page);
    tabs_->hide();

    // The return panel.
    returnPanel_ = new ui::Panel3D(QStringLiteral("SSPanel3"), this);
    // Also a child of the window, for the same reason as the tabs.
    ui::setColors(returnPanel_, Qt::black, ui::palette::lightGrey);
    ui::placeTwips(returnPanel_, 360, 1800, kWidth - 720, 3500);
    auto* title = new QLabel(QStringLiteral("Restitution"), returnPanel_);
    title->setObjectName(QStringLiteral("Label1_32"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ui::palette::largeFont());
    ui::setColors(title, ui::palette::darkRed);
    ui::placeTwips(title, 240, 100, kWidth - 1200, 400);
    labels_[32] = title;
    lines(returnPanel_, returnLines, 650);
    auto* backCaption = new QLabel(QStringLiteral("Date de restitution"), returnPanel_);
    backCaption->setObjectName(QStringLiteral("Label1_33"));
    backCaption->setFont(ui::palette::labelFont());
    ui::placeTwips(backCaption, 240, 2550, 2000, 330);
    labels_[33] = backCaption;
    returnDate_ = new ui::TextBox(QStringLiteral("Text1_11"), returnPanel_);
    returnDate_->setMaxLength(10);
    returnDate_->setFont(ui::palette::textFont());
    ui::placeTwips(returnDate_, 2300, 2520, 1300, 330);
    ui::pictureCommand(returnPanel_, image2(7), "valider", pageWidth - 1500, 2750,
                       [this] { cmdValiderRetour(); }, kImage2);
    ui::pictureCommand(returnPanel_, image2(6), "fermer", pageWidth - 800, 2750, [this] { closeReturn(); }, kStop2);
    ui::installHoverReset(returnPanel_);
    // The panel stays hidden until cmdRestitution.
    returnPanel_->hide();
}

void Abonnes::captionArabic()
{
    const auto set = [this](int index, const char* text) {
        // An index that no label holds is skipped.
        if (QLabel* l = label(index))
            l->setText(QString::fromUtf8(text));
    };
    set(9, "رقم البطاقة");
    tabs_->setTabText(0, QStringLiteral("بـحـث"));
    tabs_->setTabText(1, QStringLiteral("إعـارة"));
    set(22, "شروط الـبحـث");
    checks_[0]->setText(QStringLiteral("كتاب رقم"));
    checks_[1]->setText(QStringLiteral("الـعـنـوان"));
    checks_[2]->setText(QStringLiteral("الـكـاتـب"));
    checks_[3]->setText(QStringLiteral("الـنــوع"));
    // Label 12 is the history's Titre heading and takes the same caption.
    for (int i : {24, 40, 12})
        set(i, "الـعـنـوان");
    for (int i : {26, 38})
        set(i, "الـكـاتـب");
    for (int i : {25, 39})
        set(i, "الـنــوع");
    for (int i : {23, 41})
        set(i, "رقـم الـكـتاب");
    set(31, "الـتاريخ");
    buttons_[0]->setText(QStringLiteral("إعـارة"));
    buttons_[1]->setText(QStringLiteral("إسـتـرجــاع"));
    set(32, "إسـتـرجــاع");
    set(33, "تاريـح الإسترجاع");
    set(10, "الرقم");
    set(16, "تـاريــخ");
    set(13, "الإعارة");
    set(14, "الإسترجاع");
    set(15, "المدة");
}

bool Abonnes::load()
{
    try {
        // When file_.load returns false, load returns false without a message.
        if (!file_.load())
            return false;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        // After an engine error, Texte_Temp_2 is set to "-1" as cmdQuitter does.
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return false;
    }
    form_->show(file_.entry, file_.classes());
    const LoanDesk& d = file_.loans();
    for (int i = 0; i < 2; ++i) {
        ui::KeyedCombo* c = lists_[i];
        c->clear();
        for (const NameEntry& e : (i == 0 ? d.authors() : d.themes()).entries())
            c->addEntry(e.name, e.num);
        // The first author or theme is selected, or none when the list is empty.
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    loanDate_->setText(d.loanDate);
    showHistory();
    return true;
}

void Abonnes::setBookChooser(std::function<void()> chooser)
{
    file_.loans().setChooser(std::move(chooser));
}

void Abonnes::showHistory()
{
    const LoanDesk& d = file_.loans();
    std::vector<ui::GridRecord> records;
    records.reserve(d.history().size());
    for (const HistoryRow& r : d.history())
        records.push_back({{r.cote, r.titre, r.pret, r.restitution, r.duree}, std::nullopt});
    grid_->fillRecords(std::move(records));
    const int row = d.selectedRow();
    // selectedRow may be negative. The current grid row is clamped to 0, while the highlight gets
    // the raw value.
    grid_->setCurrentGridRow(std::max(0, row));
    grid_->highlightRow(row);
    buttons_[0]->setEnabled(d.newLoanEnabled());
    buttons_[1]->setEnabled(d.returnEnabled());
}

void Abonnes::clickHistory(int row)
{
    file_.loans().selectRow(row);
    grid_->highlightRow(file_.loans().selectedRow());
    // Only the return button depends on the row clicked; the new-loan button keeps its state.
    buttons_[1]->setEnabled(file_.loans().returnEnabled());
}

void Abonnes::showTitle(int firstLabel, const ShownTitle& t)
{
    // Tab "Prêt" from Label1(27) up, the return panel from Label1(37) down.
    const int step = firstLabel == 27 ? 1 : -1;
    const QString texts[4] = {t.cote, t.titre, t.auteur, t.theme};
    for (int i = 0; i < 4; ++i)
        labels_[firstLabel + step * i]->setText(texts[i]);
}

void Abonnes::cmdEnregistrer()
{
    form_->readInto(file_.entry);
    const SubscriberSave r = file_.save();
    // Saved closes with 1, Aborted with 0; any other result keeps the window open.
    if (r == SubscriberSave::Saved || r == SubscriberSave::Aborted)
        unload(r == SubscriberSave::Saved ? 1 : 0);
}

void Abonnes::cmdQuitter()
{
    globals::Texte_Temp_2 = QStringLiteral("-1");
    unload(0);
}

void Abonnes::cmdNouveauPret()
{
    // When cardForLoan answers false, no tab opens.
    if (!file_.loans().cardForLoan())
        return;
    tabs_->setCurrentIndex(0);
    // The panel stays disabled while the tabs show; closeTabs enables it again.
    panel_->setEnabled(false);
    tabs_->raise();
    tabs_->show();
}

void Abonnes::cmdRestitution()
{
    if (!file_.loans().Restitution())
        return;
    // Fills the return panel's value labels from Label1_37 down.
    showTitle(37, file_.loans().returnTitle());
    returnDate_->setText(file_.loans().returnDate);
    panel_->setEnabled(false);
    returnPanel_->raise();
    returnPanel_->show();
}

void Abonnes::cmdRecherche()
{
    LoanDesk& d = file_.loans();
    // Each check box turns its criterion on. Both texts and both list positions are copied whether
    // their inputs are shown or not.
    for (int i = 0; i < 4; ++i)
        d.criteria[size_t(i)] = checks_[i]->isChecked();
    d.coteText = criteria_[0]->text();
    d.titreText = criteria_[1]->text();
    d.author = lists_[0]->currentIndex();
    // Positions in the lists, -1 when a list is empty.
    d.theme = lists_[1]->currentIndex();
    if (!d.Recherche_Livre())
        return;
    // A found book shows on the Prêt tab from Label1_27 up.
    showTitle(27, d.loanTitle());
    tabs_->setCurrentIndex(1);
}

void Abonnes::cmdValiderPret()
{
    // Status, sex and class as they stand on screen, saved or not.
    form_->readInto(file_.entry);
    LoanDesk& d = file_.loans();
    d.loanDate = loanDate_->text();
    // When lend fails, the tabs stay open with what was typed.
    if (!d.lend())
        return;
    showHistory();
    closeTabs();
}

void Abonnes::closeTabs()
{
    tabs_->hide();
    panel_->setEnabled(true);
}

void Abonnes::cmdValiderRetour()
{
    LoanDesk& d = file_.loans();
    // The return date is taken as typed from a plain text box, unlike the loan's date box.
    d.returnDate = returnDate_->text();
    if (!d.giveBack())
        return;
    showHistory();
    closeReturn();
}

void Abonnes::closeReturn()
{
    returnPanel_->hide();
    panel_->setEnabled(true);
}

void showSubscriberFile(QWidget* parent)
{
    Abonnes w(parent);
    // When load fails, the window never shows.
    if (!w.load())
        return;
    w.showModal();
}

}  // namespace lib
