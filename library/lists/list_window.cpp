#include "library/lists/list_window.h"

#include "common/globals.h"
#include "common/text_format.h"
#include "platform/ui/message.h"

#include <QLabel>

namespace lib {

namespace {
const QString kTitre = QStringLiteral("EL SORVANE");
}  // namespace

QLabel* etiquette(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h)
{
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(name);
    lb->setAlignment(Qt::AlignCenter);
    ui::placeTwips(lb, l, t, w, h);
    return lb;
}

ListWindow::ListWindow(QWidget* parent) : ui::Window(parent) {}

ui::Panel3D* ListWindow::creeTitre(const QString& caption, int width)
{
    auto* titre = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    titre->setCaption(caption);
    titre->setFont(ui::designedFont(QStringLiteral("MS Sans Serif"), 12, true));
    ui::placeTwips(titre, 240, 120, width, 495);
    return titre;
}

void ListWindow::creeGrille(int columns, int l, int t, int w, int h)
{
    grid_ = new ui::Grid(QStringLiteral("Grid1"), columns, this);
    ui::placeTwips(grid_, l, t, w, h);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { clickGrid(row); });
}

void ListWindow::creeCommandes(int left, int step, int top)
{
    hint_ = new ui::HintLabel(QStringLiteral("Label3"), this);
    const char* roles[4] = {"nouveau", "modifier", "supprimer", "quitter"};
    const char* tips[4] = {" Nouveau ", " Mdifier ", " Supprimer ", " Quitter "};
    for (int i = 0; i < 4; ++i) {
        image2_[i] = new ui::PictureCommand(ui::controlName(QStringLiteral("Image2"), i), {}, this);
        image2_[i]->setPicture(QString::fromLatin1(roles[i]), 32);
        image2_[i]->setHint(hint_, QString::fromLatin1(tips[i]));
        ui::placeTwips(image2_[i], left + i * step, top, 600, 600);
    }
    image2_[0]->setAction([this] { cmdNouveau(); });
    image2_[1]->setAction([this] { cmdModifier(); });
    image2_[2]->setAction([this] { cmdSupprimer(); });
    image2_[3]->setAction([this] { cmdQuitter(); });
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
    for (int i = 0; i < 2; ++i) {
        image1_[i] = new ui::PictureCommand(ui::controlName(QStringLiteral("Image1"), i), {}, panel_);
        image1_[i]->setPicture(QString::fromLatin1(roles[i]), 32);
        ui::placeTwips(image1_[i], 1560 + i * 1200, top, 540, 540);
    }
    image1_[0]->setAction([this] { cmdValider(); });
    image1_[1]->setAction([this] { cmdAnnuler(); });
    panel_->hide();
    ui::installHoverReset(this);
}

void ListWindow::ouvre(const QString& sql)
{
    try {
        rs_ = globals::Base_Principale.openRecordset(sql);
    } catch (const db::Error& e) {
        erreur(e);
    }
}

bool ListWindow::enSaisie() const { return !panel_->isHidden(); }

void ListWindow::erreur(const db::Error& e)
{
    ui::message(db::errorText(e.number(), e.description(), {.leadingBlank = true}),
                ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
}

void ListWindow::montreCommandesLigne(bool visible)
{
    for (QWidget* b : rowCommands_)
        b->setVisible(visible);
}

void ListWindow::remplitGrille(const std::function<QStringList(int n)>& rowTexts)
{
    grid_->clearRows();
    montreCommandesLigne(false);
    count_ = 0;
    selected_ = 0;
    try {
        if (rs_.isOpen()) {
            rs_.requery();
            while (!rs_.eof()) {
                ++count_;
                grid_->appendRecord(rowTexts(count_), rs_.field(QStringLiteral("Num")).toLongLong());
                rs_.moveNext();
            }
        }
    } catch (const db::Error& e) {
        erreur(e);
    }
    if (count_ == 0) {
        cmdNouveau();
        return;
    }
    montreCommandesLigne(true);
    grid_->setCurrentGridRow(0);
    selectRow(0);
}

void ListWindow::selectRow(int row)
{
    if (count_ == 0 || nouveau_)
        return;
    grid_->highlightRow(row);
    selected_ = row;
}

void ListWindow::clickGrid(int row)
{
    if (!grid_->isEnabled() || row < 0 || row >= count_)
        return;
    grid_->setCurrentGridRow(row);
    selectRow(row);
}

void ListWindow::Masque_Boutons_Liste()
{
    for (auto* b : image2_)
        b->hide();
    montreCommandesLigne(false);
    grid_->setEnabled(false);
    panel_->show();
}

void ListWindow::Affiche_Boutons_Liste()
{
    image2_[0]->show();
    image2_[3]->show();
    montreCommandesLigne(count_ > 0);
    grid_->setEnabled(true);
}

void ListWindow::fermePanneau()
{
    panel_->hide();
    nouveau_ = false;
    Affiche_Boutons_Liste();
}

void ListWindow::cmdAnnuler() { fermePanneau(); }

std::optional<qint64> ListWindow::cleAModifier()
{
    if (count_ == 0)
        return std::nullopt;
    nouveau_ = false;
    const auto key = grid_->key(selected_);
    if (key)
        globals::Num_Choisi = static_cast<int32_t>(*key);
    return key;
}

bool ListWindow::denominationSaisie()
{
    if (text_[0]->text().trimmed().isEmpty() || text_[1]->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("Dénomination omise"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return false;
    }
    return true;
}

bool ListWindow::confirmeSuppression()
{
    if (count_ == 0)
        return false;
    if (count_ == 1) {
        ui::message(QStringLiteral("Suppression non autorisée"), ui::Buttons::Ok,
                    ui::Icon::Information, kTitre);
        return false;
    }
    const QString n = textfmt::str(selected_ + 1);
    const QString question = globals::Langue_Courante == 1
                                 ? QStringLiteral("تـأكـيـد  حـذف ") + QStringLiteral("  ") + n
                                 : QStringLiteral("Confirmer suppression de la ligne N° ") + n;
    return ui::message(question, ui::Buttons::YesNo, ui::Icon::Question, kTitre) == ui::Answer::Yes;
}

void ListWindow::annonceSuppression()
{
    ui::message(globals::Langue_Courante == 1 ? QStringLiteral("تـم  الـحـذف  بنجـاح")
                                              : QStringLiteral("Suppression réussie"),
                ui::Buttons::Ok, ui::Icon::Information, kTitre);
}

void ListWindow::ferme()
{
    try {
        rs_.close();
    } catch (...) {
    }
    unload(0);
}

}  // namespace lib
