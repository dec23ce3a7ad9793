/*
 * Builds the rech_livre window: a four-column grid of candidates, three picture commands and a
 * search panel that starts hidden. showBookChooser presets a cancellation, then runs either a test
 * replacement or the window loaded and shown modally. load fills BookChooser first, then the
 * criteria lists from its author and theme names, then the grid. clickRow keeps current_, which
 * Sélectionner and a double-click pass to BookChooser::choose. Autre critère swaps two buttons for
 * the panel, and validateSearch redraws the grid only when the search found rows.
 */
#include "library/books/book_chooser_window.h"

#include "common/state/globals.h"
#include "library/base/fiche_window.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QLabel>

namespace lib {

namespace {

// One replacement shared by every call, set by replaceBookChooser; an empty std::function tests
// false, so the real window is used.
std::function<void(QWidget*)>& chooserOverride()
{
    static std::function<void(QWidget*)> show;
    return show;
}

// Column widths in twips, in the grid's column order; they add up to 1000 + 3100 + 2300 + 1700 =
// 8100.
constexpr int kWidths[4] = {1000, 3100, 2300, 1700};

}  // namespace

std::int16_t showBookChooser(QWidget* parent)
{
    // A chooser that ends without a choice hands back a cancellation.
    globals::Choix_Recherche = -1;
    // Because Choix_Recherche was set to -1 first, a replacement that sets nothing reads as a
    // cancellation.
    if (chooserOverride()) {
        chooserOverride()(parent);
        return globals::Choix_Recherche;
    }
    rech_livre window(parent);
    window.load();
    window.showModal();
    // Holds 1 only when cmdSelectionner's choice succeeded; cmdAnnuler or any other way out leaves
    // the -1 set above.
    return globals::Choix_Recherche;
}

void replaceBookChooser(std::function<void(QWidget*)> show)
{
    chooserOverride() = std::move(show);
}

rech_livre::rech_livre(QWidget* parent) : ui::Window(parent)
{
    // Arabic texts replace the French ones for the heading, the hints and the grid heading; the
    // search panel's caption stays French.
    const bool arabic = globals::Langue_Courante == 1;
    setObjectName(QStringLiteral("rech_livre"));
    setBlankTitle();
    setSizeTwips(8880, 6720);
    ui::setColors(this, Qt::black, ui::palette::lightOrange);
    setAutoFillBackground(true);

    auto* heading = new QLabel(arabic ? QString::fromUtf8("الـبـحـث") : QStringLiteral("Recherche 'Livres'"), this);
    heading->setObjectName(QStringLiteral("Label2_0"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameStyle(QFrame::Box | QFrame::Plain);
    heading->setFont(ui::designedFont(ui::palette::arial, 14, true));
    ui::setColors(heading, ui::palette::darkRed, Qt::white);
    ui::placeTwips(heading, 120, 120, 3300, 600);
    ui::addShadow(heading, QStringLiteral("Label2_1"), ui::palette::darkGrey, 120);

    hint_ = new ui::HintLabel(QStringLiteral("Label3"), this);
    const char* const roles[3] = {"rechercher", "valider", "quitter"};
    const char* const hintsF[3] = {" Autre critère ", " Sélectionner ", " Annuler "};
    const char* const hintsA[3] = {" تـغـيير الـمقايـس ", " إنـتـقاء ", " مـغادرة "};
    const std::function<void()> actions[3] = {[this] { cmdAutreCritere(); }, [this] { cmdSelectionner(); },
                                              [this] { cmdAnnuler(); }};
    // Index i ties a role, a hint and an action together. The commands stand at 5400, 6400 and
    // 7400 twips, each 900 wide, leaving 100 twips between them.
    for (int i = 0; i < 3; ++i)
        buttons_[i] = ui::pictureCommand(this, ui::controlName(QStringLiteral("SSCommand1"), i), roles[i],
                                         5400 + i * 1000, 120, actions[i],
                                         {.width = 900, .height = 800, .hint = hint_,
                                          .hintText = QString::fromUtf8(arabic ? hintsA[i] : hintsF[i])});
    ui::installHoverReset(this);

    grid_ = new ui::Grid(QStringLiteral("Grid1"), 4, this);
    grid_->setHeading(arabic ? QStringList{QString::fromUtf8("الرقـم"), QString::fromUtf8("الـعـنــوان"),
                                           QString::fromUtf8("الـمـؤلـف"), QString::fromUtf8("الـنــوع")}
                             : QStringList{QStringLiteral("Cote"), QStringLiteral("Titre"), QStringLiteral("Auteur"),
                                           QStringLiteral("Thème")});
    int width = 0;
    for (int c = 0; c < 4; ++c) {
        grid_->setColumnWidthTwips(c, kWidths[c]);
        // Only the call number column is centred.
        grid_->setColumnAlignment(c, c == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        width += kWidths[c];
    }
    // The call number whole; the title takes what it leaves.
    grid_->setColumnKind(0, ui::ColumnKind::Code);
    grid_->setColumnKind(1, ui::ColumnKind::Name);
    grid_->setFont(ui::palette::textFont());
    grid_->setBackground(ui::palette::lightYellow);
    // The grid is 330 twips wider than its columns: 8100 + 330 = 8430.
    ui::placeTwips(grid_, 120, 1140, width + 330, 5340);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int r) { clickRow(r); });
    // The row is made current before cmdSelectionner, so the double-clicked row is the one chosen,
    // not the one current before.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int r) {
        clickRow(r);
        cmdSelectionner();
    });

    // The search panel.
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    // Kept to show and hide the panel; it sits over the grid (from 1400, 1700), which is why
    // cmdAutreCritere raises it.
    panel_ = panel;
    ui::placeTwips(panel, 1400, 1700, 6000, 2900);
    ui::setColors(panel, Qt::black, ui::palette::lightGrey);
    auto* head = new QLabel(QStringLiteral("Critères de sélection"), panel);
    head->setObjectName(QStringLiteral("Label1_3"));
    head->setAlignment(Qt::AlignCenter);
    head->setFrameStyle(QFrame::Box | QFrame::Plain);
    head->setFont(ui::palette::labelFont());
    ui::setColors(head, ui::palette::darkRed, Qt::white);
    ui::placeTwips(head, 240, 120, 5400, 400);
    criteria_ = std::make_unique<TitleCriteria>(panel, TitleCriteriaLook{.checks = true,
                                                                         .captionBase = QStringLiteral("SSCheck1"),
                                                                         .titleName = QStringLiteral("Text1_0"),
                                                                         .captionLeft = 240,
                                                                         .captionTop = 720,
                                                                         .captionWidth = 1100,
                                                                         .inputLeft = 1400,
                                                                         .inputTop = 720,
                                                                         .inputWidth = 4300,
                                                                         .rightToLeftLists = true});
    ui::pictureCommand(panel, QStringLiteral("Image2_0"), QStringLiteral("valider"), 2300, 2100,
                       [this] { validateSearch(); });
    ui::pictureCommand(panel, QStringLiteral("Image2_1"), QStringLiteral("fermer"), 3100, 2100,
                       [this] { cancelSearch(); }, {.stops = true});
    ui::installHoverReset(panel);
    panel->hide();
    whiteBoxes(this);
}

void rech_livre::load()
{
    // The chooser must load before fill, since the author and theme lists are read there.
    chooser_.load();
    criteria_->fill(chooser_.authors(), chooser_.themes());
    showRows();
}

void rech_livre::showRows()
{
    // Each record's key is its index (0, 1, 2, ...), in chooser order. A grid row is therefore the
    // candidate at the same position, which choose(current_) relies on.
    std::vector<ui::GridRecord> rows;
    rows.reserve(chooser_.rows().size());
    qint64 k = 0;
    for (const ChooserRow& r : chooser_.rows())
        rows.push_back({{r.cote, r.titre, r.auteur, r.theme}, k++});
    grid_->fillRecords(std::move(rows));
    // Makes the first row current after every fill, including after a successful new search.
    clickRow(0);
}

void rech_livre::clickRow(int row)
{
    if (row < 0 || row >= grid_->rowCount())
        return;
    current_ = row;
    grid_->setCurrentGridRow(row);
    // With no candidates but a grid row still reported, nothing is highlighted; current_ is 0 and
    // choose then returns false.
    grid_->highlightRow(chooser_.rows().empty() ? -1 : row);
}

void rech_livre::cmdSelectionner()
{
    // The window stays open when choose refuses (no candidate or an empty call number).
    if (chooser_.choose(current_))
        unload(1);
}

void rech_livre::cmdAnnuler()
{
    // Sets -1 before closing, as a window closed any other way would leave it.
    chooser_.cancel();
    unload(0);
}

void rech_livre::cmdAutreCritere()
{
    // Autre critère and Sélectionner are hidden while the panel is up; Annuler stays usable.
    buttons_[0]->hide();
    buttons_[1]->hide();
    panel_->raise();
    panel_->show();
}

void rech_livre::validateSearch()
{
    // A title typed and then hidden still takes part, as the lists do.
    if (chooser_.search(criteria_->title()->text(), criteria_->author(), criteria_->theme()))
        showRows();
    closeSearch();
}

void rech_livre::cancelSearch()
{
    closeSearch();
}

void rech_livre::closeSearch()
{
    // Brings back the two commands cmdAutreCritere hid.
    panel_->hide();
    buttons_[0]->show();
    buttons_[1]->show();
}

}  // namespace lib
