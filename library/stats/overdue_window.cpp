/*
 * Builds the overdue-loans window and drives an OverdueList from it. The constructor lays out the
 * title, an eight-column grid with headings over it, three picture commands, the Arabe/Latin
 * choice of print template and a hidden panel for another date. load fills the list at today and
 * shows it, and showList copies the list's title and rows into the window. cmdAutreDate opens the
 * date panel and disables printing and date change until cmdAccepter succeeds or cmdAnnuler closes
 * the panel.
 */
#include "library/stats/overdue_window.h"

#include "common/window_designs/date_box.h"
#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "library/base/key_filters.h"
#include "library/stats/window_parts.h"
#include "platform/ui/labels.h"

#include <QGroupBox>

namespace lib::stats {

namespace {

// Window size in twips. The grid height and the command positions are derived from it.
constexpr int kWidth = 12300, kHeight = 7400;
constexpr int kGridLeft = 240, kGridTop = 1500;

// The names give the title some of their room: a title of today's font needs more than the
// designed 2400 twips.
// The card and the call number whole; the names and the title share what they leave.
constexpr auto kCode = ui::ColumnKind::Code;
constexpr auto kName = ui::ColumnKind::Name;
// The widths add to 11460 twips. With 360 for the scroll bar and a left edge of 240, the grid ends
// at 12060, inside the window's 12300.
const std::vector<ColumnLook> kColumns = {{650, true},         {1030, true, kCode}, {1840, false, kName},
                                          {1740, false, kName}, {1220, true, kCode}, {3100, false, kName},
                                          {1200, true},         {680, true}};

}  // namespace

retard::retard(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("retard"));
    setBlankTitle(2);
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);
    // Headings and hints follow the program's language. The Arabe option below chooses only the
    // print template.
    const bool arabic = globals::Langue_Courante == 1;

    title_ = ui::label(this, QStringLiteral("Label1_0"), QString(), 2200, 150, 6500, 800, titleLook());

    // Headings over the columns: label index, French, Arabic.
    struct Heading {
        int index;
        const char* fr;
        const char* ar;
    };
    // Listed in column order. index is the Label1 number, so column 0, "Ordre", is Label1(8).
    const Heading headings[8] = {{8, "Ordre", "رقم"},          {5, "N° Carte", "رقم البطاقة"},
                                 {4, "Nom", "اللقـب"},          {2, "Prénom", "الإسـم"},
                                 {3, "Cote", "رقم الكتاب"},     {1, "Titre", "الـعـنـوان"},
                                 {6, "Date Prêt", "تاريخ الإعارة"}, {7, "Retard", "تأخر"}};
    // Grid height is 7400 - 1500 - 300 = 5600 twips.
    grid_ = makeGrid(this, kColumns, kGridLeft, kGridTop, kHeight - kGridTop - 300);
    // Each heading spans one column and sits 360 twips above the grid; its 330-twip height leaves
    // 30 twips between them. placeOver lets the heading follow its column when the grid lays
    // columns out by kind.
    for (int c = 0; c < 8; ++c)
        grid_->placeOver(headingOver(this, ui::controlName(QStringLiteral("Label1"), headings[c].index),
                                     QString::fromUtf8(arabic ? headings[c].ar : headings[c].fr), kColumns, kGridLeft,
                                     kGridTop - 360, c, c),
                         c, c);

    auto* hint = new ui::HintLabel(QStringLiteral("Label2"), this);
    const char* const roles[3] = {"imprimer", "rechercher", "quitter"};
    const char* const hintsFr[3] = {" Imprimer ", " Autre Date ", " Quitter "};
    const char* const hintsAr[3] = {" طـباعـة ", " الـتاريـخ ", " مـغادرة "};
    const std::function<void()> actions[3] = {[this] { cmdImprimer(); }, [this] { cmdAutreDate(); },
                                              [this] { unload(); }};
    // Lefts are 9900, 10650 and 11400. commands_[0] prints, commands_[1] opens the date panel and
    // commands_[2] closes the window.
    for (int i = 0; i < 3; ++i)
        commands_[i] = ui::pictureCommand(this, ui::controlName(QStringLiteral("Image1"), i), roles[i],
                                          kWidth - 2400 + i * 750, 250, actions[i],
                                          {.hint = hint,
                                           .hintText = QString::fromUtf8(arabic ? hintsAr[i] : hintsFr[i])});

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    ui::placeTwips(frame, 240, 200, 1700, 900);
    options_[0] = new QRadioButton(QStringLiteral("Arabe"), frame);
    options_[1] = new QRadioButton(QStringLiteral("Latin"), frame);
    for (int i = 0; i < 2; ++i) {
        options_[i]->setObjectName(ui::controlName(QStringLiteral("SSOption1"), i));
        options_[i]->setFont(ui::palette::labelFont());
        ui::placeTwips(options_[i], 120, 120 + i * 360, 1400, 330);
    }
    // Latin is the default, so the French template prints unless Arabe is checked.
    options_[1]->setChecked(true);

    panel_ = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::setColors(panel_, Qt::black, ui::palette::lightGrey);
    ui::placeTwips(panel_, 4200, 2600, 3900, 1900);
    auto* caption = ui::label(panel_, QStringLiteral("SSPanel1_caption"), QStringLiteral("Autre date"), 120, 100, 3660,
                              400, titleLook());
    caption->setFont(ui::palette::labelFont());
    date_ = new ui::DateBox(QStringLiteral("Text1"), panel_);
    common::wireDateBox(date_, {.keys = Filtre_Touche_Date_Annee});
    date_->setFont(ui::palette::textFont());
    ui::placeTwips(date_, 1250, 650, 1400, 360);
    // Enter in the date box does the same as the valider picture.
    connect(date_, &QLineEdit::returnPressed, this, [this] { cmdAccepter(); });
    ui::pictureCommand(panel_, QStringLiteral("Image2_0"), "valider", 1200, 1150, [this] { cmdAccepter(); });
    ui::pictureCommand(panel_, QStringLiteral("Image2_1"), "annuler", 2100, 1150, [this] { cmdAnnuler(); }, {.stops = true});
    ui::installHoverReset(panel_);
    // The panel stays hidden until cmdAutreDate raises and shows it.
    panel_->hide();
    ui::installHoverReset(this);
}

void retard::load(const QDate& today)
{
    // The date box starts at the report date, so a first change edits today's date.
    date_->setText(textfmt::dateText(today));
    // Titles are looked up before the fill, which matches each loan against them. The list shows
    // its own errors, and the window opens either way.
    list_.load();
    list_.fill(today);
    showList();
}

void retard::showList()
{
    title_->setText(list_.title());
    std::vector<ui::GridRecord> records;
    records.reserve(list_.rows().size());
    for (const OverdueRow& r : list_.rows())
        records.push_back({{r.ordre, r.carte, r.nom, r.prenom, r.cote, r.titre, r.datePret, r.retard}, std::nullopt});
    grid_->fillRecords(std::move(records));
}

void retard::cmdImprimer()
{
    // options_[0] is Arabe; when it is checked, the Arabic template prints.
    list_.print(options_[0]->isChecked(), report::Destination::Preview, QString(), this);
}

void retard::cmdAutreDate()
{
    // Printing and date change stay off while the panel is open, so a print never runs against a
    // date still being edited.
    commands_[0]->setEnabled(false);
    commands_[1]->setEnabled(false);
    panel_->raise();
    panel_->show();
    date_->setFocus();
}

void retard::cmdAccepter()
{
    // On a bad date the message has already been shown. The panel stays open and the commands stay
    // disabled.
    if (!list_.accept(date_->text()))
        return;
    showList();
    commands_[0]->setEnabled(true);
    commands_[1]->setEnabled(true);
    panel_->hide();
}

void retard::cmdAnnuler()
{
    // The list, its title and its date stay those of the last date accepted.
    commands_[0]->setEnabled(true);
    commands_[1]->setEnabled(true);
    panel_->hide();
}

}  // namespace lib::stats
