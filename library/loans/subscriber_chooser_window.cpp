/*
 * Shows a modal search window over the subscriber list held by a SubscriberChooser and returns
 * globals::Choix_Recherche after it closes. A function set with replaceSubscriberChooser takes the
 * window's place. The constructor builds a heading, three picture commands sharing one hint label,
 * a four-column grid and a hidden criteria panel with surname and first-name boxes. Grid rows and
 * chooser rows differ by one, because the chooser counts the heading as its row 0. Selection
 * unloads with 1 only when the chooser accepts the choice, and cancelling unloads with 0.
 */
#include "library/loans/subscriber_chooser_window.h"

#include "common/state/globals.h"
#include "platform/ui/ui.h"

#include <QLabel>

namespace lib {

namespace {

// Wide enough for a card, a surname and a first name of twenty letters, and a birth date.
constexpr int kWidth = 9300, kHeight = 5730;

// The function-local static exists on first use. It stays empty until replaceSubscriberChooser
// sets a function.
std::function<void(QWidget*)>& chooserOverride()
{
    static std::function<void(QWidget*)> show;
    return show;
}

}  // namespace

std::int16_t showSubscriberChooser(QWidget* parent)
{
    // With a replacement set, no window is built, and the result is whatever Choix_Recherche holds
    // after the replacement returns.
    if (chooserOverride()) {
        chooserOverride()(parent);
        return globals::Choix_Recherche;
    }
    // The window lives on the stack, and load runs before showModal so the grid is full when the
    // modal loop starts.
    rech_abon w(parent);
    w.load();
    w.showModal();
    return globals::Choix_Recherche;
}

void replaceSubscriberChooser(std::function<void(QWidget*)> show)
{
    // Passing an empty function brings the real window back, since showSubscriberChooser only
    // tests whether a function is set.
    chooserOverride() = std::move(show);
}

rech_abon::rech_abon(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("rech_abon"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightOrange);
    setAutoFillBackground(true);

    auto* heading = new QLabel(QStringLiteral("Recherche"), this);
    heading->setObjectName(QStringLiteral("Label2_0"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(ui::designedFont(ui::palette::arial, 14, true));
    ui::setColors(heading, ui::palette::darkRed, Qt::white);
    ui::placeTwips(heading, 240, 150, 2800, 550);
    ui::addShadow(heading, QStringLiteral("Label2_1"), ui::palette::darkGrey, 120);

    hint_ = new ui::HintLabel(QStringLiteral("Label3"), this);
    const char* const roles[3] = {"filtre", "valider", "annuler"};
    const char* const hints[3] = {" Autre critère ", " Sélection ", " Annuler "};
    const std::function<void()> actions[3] = {[this] { cmdAutreCritere(); }, [this] { cmdSelection(); },
                                              [this] { cmdAnnuler(); }};
    // The commands sit 800 twips apart, starting 2700 from the right edge. With kWidth 9300, their
    // left edges are 6600, 7400 and 8200, each 700 wide, so the last ends at 8900. Only Annuler (i
    // == 2) is marked quits.
    for (int i = 0; i < 3; ++i)
        commands_[i] = ui::pictureCommand(this, ui::controlName(QStringLiteral("Image1"), i), QString::fromLatin1(roles[i]),
                                          kWidth - 2700 + i * 800, 120, actions[i],
                                          {.width = 700,
                                           .height = 700,
                                           .hint = hint_,
                                           .hintText = QString::fromUtf8(hints[i]),
                                           .quits = i == 2});
    ui::installHoverReset(this);

    grid_ = new ui::Grid(QStringLiteral("Grid1"), 4, this);
    grid_->setHeading({QStringLiteral("Num Carte"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                       QStringLiteral("D  Naissance")});
    const int widths[4] = {1400, 2800, 2800, 1500};
    for (int c = 0; c < 4; ++c)
        grid_->setColumnWidthTwips(c, widths[c]);
    // The card whole; the names share what the card and the birth date leave, so that every
    // column shows whole.
    grid_->setColumnKind(0, ui::ColumnKind::Code);
    grid_->setColumnKind(1, ui::ColumnKind::Name);
    grid_->setColumnKind(2, ui::ColumnKind::Name);
    grid_->setBackground(ui::palette::lightYellow);
    grid_->setFont(ui::palette::textFont());
    // The grid keeps a 240-twip margin on three sides. It runs 240 to 9060 across and 1000 to 5490
    // down (height 5730 - 1240 = 4490). Its column widths add up to 8500 of those 8820 twips.
    ui::placeTwips(grid_, 240, 1000, kWidth - 480, kHeight - 1240);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int r) { clickRow(r); });
    // The chooser is first told of the double-clicked row, so the selection that follows takes
    // that row.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int r) {
        clickRow(r);
        cmdSelection();
    });

    // The criteria panel over the grid.
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    panel_ = panel;
    ui::setColors(panel, Qt::black, ui::palette::lightGrey);
    // The panel lies over the grid. It starts hidden, and cmdAutreCritere raises it above the grid
    // before showing it.
    ui::placeTwips(panel, 1200, 1500, 4900, 2700);
    auto* head = new QLabel(QStringLiteral("Critères de sélection"), panel);
    head->setObjectName(QStringLiteral("Label1_3"));
    head->setAlignment(Qt::AlignCenter);
    head->setFont(ui::palette::labelFont());
    ui::setColors(head, ui::palette::darkRed, Qt::white);
    ui::placeTwips(head, 240, 120, 4420, 360);
    const char* const captions[2] = {"Nom", "Prénom"};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), panel);
        label->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
        label->setFont(ui::palette::labelFont());
        ui::placeTwips(label, 240, 720 + i * 480, 1000, 300);
        parts_[i] = new ui::TextBox(ui::controlName(QStringLiteral("Text1"), i), panel);
        parts_[i]->setFont(ui::palette::textFont());
        ui::placeTwips(parts_[i], 1300, 690 + i * 480, 3200, 330);
    }
    // Return in the surname box moves on to the first name, and Return there runs the search.
    connect(parts_[0], &QLineEdit::returnPressed, parts_[1], [this] { parts_[1]->setFocus(); });
    connect(parts_[1], &QLineEdit::returnPressed, this, [this] { cmdRechercher(); });
    const char* const panelRoles[2] = {"rechercher", "fermer"};
    // Image2(0) searches and Image2(1) closes the panel. The first lambda is wrapped in
    // std::function so both branches of the conditional share one type.
    for (int i = 0; i < 2; ++i)
        ui::pictureCommand(panel, ui::controlName(QStringLiteral("Image2"), i), QString::fromLatin1(panelRoles[i]),
                           1900 + i * 800, 1800,
                           i == 0 ? std::function<void()>([this] { cmdRechercher(); }) : [this] { closeCriteria(); },
                           {.stops = i == 1});
    ui::installHoverReset(panel);
    panel->hide();
}

void rech_abon::load()
{
    chooser_.load();
    showRows();
}

void rech_abon::showRows()
{
    std::vector<ui::GridRecord> records;
    records.reserve(chooser_.rows().size());
    for (const SubscriberRow& r : chooser_.rows())
        records.push_back({{r.carte, r.nom, r.prenom, r.naissance}, std::nullopt});
    grid_->fillRecords(std::move(records));
    // The chooser numbers its first data row 1, so a remembered row 3 is grid row 2.
    const int remembered = chooser_.remembered() - 1;  // the heading is no data row
    // When listed() is false, only the highlight is cleared and the current grid row is left as it
    // was.
    if (chooser_.listed()) {
        grid_->setCurrentGridRow(remembered);
        grid_->highlightRow(remembered);
    } else {
        grid_->highlightRow(-1);
    }
}

void rech_abon::clickRow(int row)
{
    // This reverses the shift in showRows: grid row 0 becomes chooser row 1.
    chooser_.click(row + 1);
}

void rech_abon::cmdAutreCritere()
{
    // Annuler stays visible while the criteria are open. closeCriteria shows the other two
    // commands again.
    commands_[0]->hide();
    commands_[1]->hide();
    panel_->raise();
    panel_->show();
}

void rech_abon::closeCriteria()
{
    panel_->hide();
    commands_[0]->show();
    commands_[1]->show();
}

// The search runs first, then the grid refills, then the panel closes so the hidden commands come
// back.
void rech_abon::cmdRechercher()
{
    chooser_.search(parts_[0]->text(), parts_[1]->text());
    showRows();
    closeCriteria();
}

void rech_abon::cmdSelection()
{
    // On refusal the window stays open with its list as it was.
    if (chooser_.choose())
        unload(1);
}

void rech_abon::cmdAnnuler()
{
    // The chooser is cancelled before the window unloads with 0.
    chooser_.cancel();
    unload(0);
}

}  // namespace lib
