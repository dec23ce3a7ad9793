/*
 * Builds the list windows' common parts and routes their commands. Subclasses call creeTitre,
 * creeGrille, creeCommandes, creePanneau and creeValidation in that order, because later steps use
 * what earlier ones made: creeValidation places its buttons in panel_. Each command goes to
 * liste(). cmdNouveau and cmdModifier fill the panel through versPanneau and open it, while
 * cmdValider and cmdAnnuler read it back through depuisPanneau and close it. After the table is
 * read, apresChargement either opens a new entry for an empty list or redraws through montre,
 * which decides what shows by enSaisie.
 */
#include "library/lists/list_window.h"

#include "common/window_designs/keyed_grid.h"
#include "common/texts/messages.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

#include <QLabel>

namespace lib {

namespace {
const QString kTitre = QStringLiteral("EL SORVANE");
}  // namespace

ListWindow::ListWindow(QWidget* parent) : ui::Window(parent) {}

ui::Panel3D* ListWindow::creeTitre(const QString& caption, int width)
{
    auto* titre = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    titre->setCaption(caption);
    titre->setFont(ui::palette::largeFont());
    ui::placeTwips(titre, 240, 120, width, 495);
    return titre;
}

void ListWindow::creeGrille(int l, int t, int w, int h)
{
    const keyed::Member& m = liste().rows().member();
    // liste() is virtual, so this must run from the derived window's constructor body, after its
    // list member exists; the grid has one column per member column.
    grid_ = new ui::Grid(QStringLiteral("Grid1"), int(m.columns.size()), this);
    keyed::setColumns(*grid_, m);
    ui::placeTwips(grid_, l, t, w, h);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { clickGrid(row); });
}

void ListWindow::creeCommandes(int left, int step, int top)
{
    hint_ = new ui::HintLabel(QStringLiteral("Label3"), this);
    const char* roles[4] = {"nouveau", "modifier", "supprimer", "quitter"};
    const char* tips[4] = {" Nouveau ", " Mdifier ", " Supprimer ", " Quitter "};
    const std::function<void()> actions[4] = {[this] { cmdNouveau(); }, [this] { cmdModifier(); },
                                              [this] { cmdSupprimer(); }, [this] { cmdQuitter(); }};
    for (int i = 0; i < 4; ++i)
        image2_[i] = ui::pictureCommand(this, ui::controlName(QStringLiteral("Image2"), i), QString::fromLatin1(roles[i]),
                                        left + i * step, top, actions[i],
                                        {.hint = hint_, .hintText = QString::fromLatin1(tips[i])});
    // This assignment replaces the list, so a window adds its own row commands only after
    // creeCommandes, as F_Classe does with its arrows.
    rowCommands_ = {image2_[1], image2_[2]};
}

void ListWindow::creePanneau(int l, int t, int w, int h)
{
    panel_ = new ui::Panel3D(QStringLiteral("SSPanel2"), this);
    ui::placeTwips(panel_, l, t, w, h);
}

void ListWindow::creeValidation(int top)
{
    const char* roles[2] = {"valider", "annuler"};
    const std::function<void()> actions[2] = {[this] { cmdValider(); }, [this] { cmdAnnuler(); }};
    for (int i = 0; i < 2; ++i)
        image1_[i] = ui::pictureCommand(panel_, ui::controlName(QStringLiteral("Image1"), i), QString::fromLatin1(roles[i]),
                                        1560 + i * 1200, top, actions[i], {.width = 540, .height = 540, .stops = i == 1});
    // Hidden here, so enSaisie is false until Nouveau or Modifier opens the panel.
    panel_->hide();
    ui::installHoverReset(this);
}

bool ListWindow::enSaisie() const { return !panel_->isHidden(); }

void ListWindow::erreur(const db::Error& e)
{
    common::showEngineError(e, {.style = {.leadingBlank = true}, .icon = ui::Icon::Exclamation, .title = kTitre});
}

void ListWindow::remplit()
{
    try {
        liste().load();
    } catch (const db::Error& e) {
        erreur(e);
    }
    // Runs even after a failure, so the window still shows the list or opens a new entry.
    apresChargement();
}

void ListWindow::apresChargement()
{
    if (liste().count() == 0) {
        cmdNouveau();
        return;
    }
    montre();
}

void ListWindow::montre() { montre(enSaisie()); }

void ListWindow::montre(bool saisie)
{
    keyed::showRows(*grid_, liste().rows());
    // Nouveau and Quitter hide while the panel shows.
    image2_[0]->setVisible(!saisie);
    image2_[3]->setVisible(!saisie);
    for (QWidget* b : rowCommands_)
        b->setVisible(!saisie && liste().count() > 0);
    grid_->setEnabled(!saisie);
}

void ListWindow::clickGrid(int row)
{
    // A locked grid ignores clicks, so the current row cannot change while an entry is being
    // typed.
    if (!grid_->isEnabled() || row < 0 || row >= liste().count())
        return;
    liste().click(row);
    montre();
}

void ListWindow::Masque_Boutons_Liste()
{
    // The grid is locked before the panel shows, so that the focus it had does not pass into
    // the panel.
    montre(true);
    panel_->show();
}

void ListWindow::fermePanneau()
{
    panel_->hide();
    liste().cancel();
    montre();
}

void ListWindow::cmdAnnuler()
{
    // The list keeps what the panel showed (F_Classe's cycle list keeps its last choice).
    depuisPanneau();
    // fermePanneau also ends new mode through liste().cancel().
    fermePanneau();
}

void ListWindow::cmdNouveau()
{
    liste().startNew();
    versPanneau();
    montreMode(QStringLiteral("Nouveau"));
    Masque_Boutons_Liste();
    if (QWidget* w = focusNouveau())
        w->setFocus();
}

void ListWindow::cmdModifier()
{
    EntryList::Open open = EntryList::Open::Nothing;
    try {
        open = liste().startModify();
    } catch (const db::Error& e) {
        erreur(e);
        // After a read failure the grid and commands are set again from the list as it stands.
        apresChargement();
        return;
    }
    if (open == EntryList::Open::Reloaded)
        apresChargement();
    if (open != EntryList::Open::Opened)
        return;
    versPanneau();
    montreMode(QStringLiteral("Modification"));
    Masque_Boutons_Liste();
}

void ListWindow::cmdValider()
{
    // The panel's values go into the list first, since save reads them from there.
    depuisPanneau();
    try {
        const EntryList::Save s = liste().save();
        // A refusal or an error keeps the panel open for correction; Unchanged and Written close
        // it.
        if (s == EntryList::Save::Incomplete || s == EntryList::Save::Incorrect)
            return;
    } catch (const db::Error& e) {
        erreur(e);
        return;
    }
    fermePanneau();
}

void ListWindow::cmdSupprimer()
{
    try {
        liste().remove();
    } catch (const db::Error& e) {
        erreur(e);
    }
    // Runs after a deletion, a refusal or a failure alike, so the grid always matches the list.
    apresChargement();
}

// Unloads with 0, the same value F_Cond_Pret uses for its plain quit.
void ListWindow::ferme() { unload(0); }

}  // namespace lib
