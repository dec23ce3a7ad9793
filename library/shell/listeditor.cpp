/*
 * Runs one window that lists and edits one of four two-name tables, with a French and an Arabic
 * name per row keyed by Num, chosen by Mode_Dialogue at construction. A single recordset opened on
 * the table's sorted query feeds the grid, which stores each row's Num as its key. Every command
 * finds its record again by that key before touching it. The entry panel and the list commands
 * take turns: showing the panel hides the commands and disables the grid, and closing it brings
 * them back. On quitting, the selected row's Num is left in Texte_Temp_2 for the caller.
 */
#include "library/shell/listeditor.h"

#include "common/globals.h"
#include "common/textfmt.h"
#include "library/shell/lib_globals.h"
#include "library/shell/shell_text.h"

#include <QLabel>

namespace lib {

namespace {

// One table's name, the query that lists it sorted by name, and the window title in French and
// Arabic.
struct Genre {
    const char* table;
    const char* sql;
    const char* titreF;
    const char* titreA;
};

const Genre kGenres[4] = {
    {"Editeurs", "select * from Editeurs  order by Editeurs", "Editeurs", "الـناشـرون"},
    {"Collections", "select * from Collections order by Collections", "Collections",
     "الـمـجـمـوعـات"},
    {"Themes", "select * from Themes order by Themes", "Themes", "الأنــواع"},
    {"Auteurs", "select * from Auteurs order by Auteurs", "Auteurs", "الـمـؤلفـون"},
};

const QString kTitre = QStringLiteral("EL SORVANE");

// Makes a centred label with an object name, placed in twips on its parent.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h)
{
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(name);
    lb->setAlignment(Qt::AlignCenter);
    ui::placeTwips(lb, l, t, w, h);
    return lb;
}

}  // namespace

F_2::F_2(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("F_2"));
    genre_ = globals::Mode_Dialogue;
    // An out-of-range Mode_Dialogue falls back to the first entry, yet genre_ keeps the value as
    // read.
    const Genre& g = kGenres[(genre_ >= 0 && genre_ <= 3) ? genre_ : 0];
    table_ = QString::fromUtf8(g.table);
    sql_ = QString::fromUtf8(g.sql);
    setBlankTitle();
    setSizeTwips(5700, 6600);

    titre_ = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(titre_, 240, 120, 5160, 495);
    titre_->setCaption(globals::Langue_Courante == 1 ? QString::fromUtf8(g.titreA)
                                                     : QString::fromUtf8(g.titreF));
    titre_->setFont(ui::designedFont(QStringLiteral("MS Sans Serif"), 12, true));
    label(this, QStringLiteral("Label2_3"), QStringLiteral("Dénomination"), 240, 720, 2260, 255);
    label(this, QStringLiteral("Label2_4"), QStringLiteral("الـتـسـمـية"), 2500, 720, 2260, 255);
    label(this, QStringLiteral("Label2_6"), QStringLiteral("N°"), 4760, 720, 450, 255);

    grid_ = new ui::Grid(QStringLiteral("Grid1"), 3, this);
    ui::placeTwips(grid_, 240, 1000, 5220, 4200);
    grid_->setColumnWidthTwips(0, 2260);
    grid_->setColumnWidthTwips(1, 2260);
    grid_->setColumnWidthTwips(2, 450);
    for (int c = 0; c < 3; ++c)
        grid_->setColumnAlignment(c, Qt::AlignCenter);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int row) { clickGrid(row); });
    // A double click selects the row. It opens the row for editing only when the Modify command is
    // shown (the list holds rows and no entry is open) or when the window is not visible.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int row) {
        clickGrid(row);
        if (image2_[1]->isVisible() || !isVisible())
            cmdModifier();
    });

    hint_ = new ui::HintLabel(QStringLiteral("Label3"), this);
    const char* roles[4] = {"nouveau", "modifier", "supprimer", "quitter"};
    const char* tips[4] = {" Nouveau ", " Mdifier ", " Supprimer ", " Quitter "};
    for (int i = 0; i < 4; ++i) {
        image2_[i] = new ui::PictureCommand(ui::controlName(QStringLiteral("Image2"), i), {}, this);
        image2_[i]->setPicture(QString::fromLatin1(roles[i]), 32);
        image2_[i]->setHint(hint_, QString::fromLatin1(tips[i]));
        ui::placeTwips(image2_[i], 840 + i * 1140, 5400, 600, 600);
    }
    image2_[0]->setAction([this] { cmdNouveau(); });
    image2_[1]->setAction([this] { cmdModifier(); });
    image2_[2]->setAction([this] { cmdSupprimer(); });
    image2_[3]->setAction([this] { cmdQuitter(); });

    panel_ = new ui::Panel3D(QStringLiteral("SSPanel2"), this);
    ui::placeTwips(panel_, 480, 1440, 4740, 2400);
    label(panel_, QStringLiteral("Label2_0"), QStringLiteral("Dénomination"), 120, 480, 1500, 285);
    label(panel_, QStringLiteral("Label2_1"), QStringLiteral("الـتـسـمـية"), 3120, 480, 1500, 285);
    for (int i = 0; i < 2; ++i) {
        text_[i] = new ui::TextBox(ui::controlName(QStringLiteral("Text1"), i), panel_);
        text_[i]->setMaxLength(30);
        ui::placeTwips(text_[i], 240, 840 + i * 480, 4260, 360);
    }
    text_[1]->setAlignment(Qt::AlignRight);
    text_[1]->setLayoutDirection(Qt::RightToLeft);
    // Enter moves from the Arabic name to the French name, and Enter in the French name validates.
    connect(text_[1], &QLineEdit::returnPressed, this, [this] { text_[0]->setFocus(); });
    connect(text_[0], &QLineEdit::returnPressed, this, [this] { cmdValider(); });
    const char* proles[2] = {"valider", "annuler"};
    for (int i = 0; i < 2; ++i) {
        image1_[i] = new ui::PictureCommand(ui::controlName(QStringLiteral("Image1"), i), {}, panel_);
        image1_[i]->setPicture(QString::fromLatin1(proles[i]), 32);
        ui::placeTwips(image1_[i], 1560 + i * 1200, 1800, 540, 540);
    }
    image1_[0]->setAction([this] { cmdValider(); });
    image1_[1]->setAction([this] { cmdAnnuler(); });
    panel_->hide();
    ui::installHoverReset(this);

    // A failed opening leaves rs_ closed. The fill below then finds no row and opens the entry
    // panel for a new item.
    try {
        rs_ = globals::Base_Principale.openRecordset(sql_);
    } catch (const db::Error& e) {
        erreur(e);
    }
    Remplit_Grille_Liste();
}

bool F_2::enSaisie() const { return !panel_->isHidden(); }

void F_2::erreur(const db::Error& e)
{
    ui::message(texteErreur(QStringLiteral("Erreur N° "), e.number(), e.description()),
                ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
}

// Re-reads the whole table through requery, numbering rows from 1 in query order and keeping each
// Num as the row key. With no rows it goes straight to a new entry, so an empty list always shows
// the entry panel; otherwise the first row is selected.
void F_2::Remplit_Grille_Liste()
{
    grid_->clearRows();
    image2_[1]->hide();
    image2_[2]->hide();
    count_ = 0;
    selected_ = 0;
    try {
        if (rs_.isOpen()) {
            rs_.requery();
            while (!rs_.eof()) {
                ++count_;
                grid_->appendRecord({rs_.field(1).toString(), rs_.field(2).toString(),
                                     textfmt::str(count_)},
                                    rs_.field(QStringLiteral("Num")).toLongLong());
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
    image2_[1]->show();
    image2_[2]->show();
    grid_->setCurrentGridRow(0);
    selectRow(0);
}

void F_2::selectRow(int row)
{
    // Does nothing while the list is empty or a new entry is being typed.
    if (count_ == 0 || nouveau_)
        return;
    grid_->highlightRow(row);
    selected_ = row;
}

void F_2::clickGrid(int row)
{
    // A disabled grid means the entry panel is open, so clicks are ignored until it closes.
    if (!grid_->isEnabled() || row < 0 || row >= count_)
        return;
    grid_->setCurrentGridRow(row);
    selectRow(row);
}

void F_2::Masque_Boutons_Liste()
{
    for (auto* b : image2_)
        b->hide();
    grid_->setEnabled(false);
    panel_->show();
}

void F_2::Affiche_Boutons_Liste()
{
    image2_[0]->show();
    image2_[3]->show();
    image2_[1]->setVisible(count_ > 0);
    image2_[2]->setVisible(count_ > 0);
    grid_->setEnabled(true);
}

void F_2::cmdNouveau()
{
    nouveau_ = true;
    text_[0]->clear();
    text_[1]->clear();
    panel_->setCaption(QStringLiteral("Nouveau"));
    Masque_Boutons_Liste();
    text_[0]->setFocus();
}

void F_2::cmdModifier()
{
    if (count_ == 0)
        return;
    nouveau_ = false;
    const auto key = grid_->key(selected_);
    if (!key)
        return;
    // Num_Choisi keeps the key for Enregistre_Element_Liste, which finds the record again by it
    // when saving.
    globals::Num_Choisi = static_cast<int32_t>(*key);
    try {
        if (!rs_.findFirst(QStringLiteral("num = ?"), {QVariant::fromValue(*key)})) {
            // Gone meanwhile: the list is shown again as the table holds it.
            Remplit_Grille_Liste();
            return;
        }
        // The names as read are kept so that saving can tell whether anything changed.
        refFr_ = rs_.field(1).toString();
        refAr_ = rs_.field(2).toString();
    } catch (const db::Error& e) {
        erreur(e);
        return;
    }
    text_[0]->setText(refFr_);
    text_[1]->setText(refAr_);
    panel_->setCaption(QStringLiteral("Modification"));
    Masque_Boutons_Liste();
}

void F_2::cmdAnnuler() { fermePanneau(); }

void F_2::fermePanneau()
{
    panel_->hide();
    nouveau_ = false;
    Affiche_Boutons_Liste();
}

void F_2::cmdValider()
{
    // Both names are required, and names made only of blanks count as empty.
    if (text_[0]->text().trimmed().isEmpty() || text_[1]->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("Dénomination omise"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return;
    }
    if (Enregistre_Element_Liste())
        fermePanneau();
}

bool F_2::Enregistre_Element_Liste()
{
    const QString fr = text_[0]->text().trimmed();
    const QString ar = text_[1]->text().trimmed();
    // The comparison uses the untrimmed text, so an edit that only adds spaces counts as a change
    // and is saved trimmed.
    if (!nouveau_ && text_[0]->text() == refFr_ && text_[1]->text() == refAr_)
        return true;
    try {
        if (nouveau_) {
            rs_.addNew();
            // The Num of the new record is read before update and becomes the grid key of the row
            // appended for it.
            const qint64 num = rs_.field(QStringLiteral("Num")).toLongLong();
            rs_.setField(1, fr);
            rs_.setField(2, ar);
            rs_.update();
            ++count_;
            // The new row goes to the end of the grid, out of name order, until the next fill
            // sorts it. Its texts and its number, selected_ + 1, are set after the try.
            selected_ = grid_->appendRecord({}, num);
        } else {
            // A record that can no longer be found is not written, and returning true still closes
            // the panel.
            if (!rs_.findFirst(QStringLiteral("num = ?"), {QVariant::fromValue(globals::Num_Choisi)}))
                return true;
            rs_.edit();
            rs_.setField(1, fr);
            rs_.setField(2, ar);
            rs_.update();
        }
    } catch (const db::Error& e) {
        // Any pending edit or addition is dropped. An error while dropping it is ignored, so the
        // first error is the one shown, and returning false keeps the panel open.
        try {
            rs_.cancelUpdate();
        } catch (...) {
        }
        erreur(e);
        return false;
    }
    nouveau_ = false;
    grid_->setText(selected_, 0, fr);
    grid_->setText(selected_, 1, ar);
    grid_->setText(selected_, 2, textfmt::str(selected_ + 1));
    grid_->setCurrentGridRow(selected_);
    selectRow(selected_);
    return true;
}

void F_2::cmdSupprimer()
{
    if (count_ == 0)
        return;
    // The last remaining entry cannot be deleted, so the list never empties from here.
    if (count_ == 1) {
        ui::message(QStringLiteral("Suppression non autorisée"), ui::Buttons::Ok,
                    ui::Icon::Information, kTitre);
        return;
    }
    // The confirmation names the row by its displayed number; for example, the third row gives 3.
    const QString n = textfmt::str(selected_ + 1);
    const QString question = globals::Langue_Courante == 1
                                 ? QStringLiteral("تـأكـيـد  حـذف ") + QStringLiteral("  ") + n
                                 : QStringLiteral("Confirmer suppression de la ligne N° ") + n;
    if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question, kTitre) != ui::Answer::Yes)
        return;
    const auto key = grid_->key(selected_);
    try {
        if (key && rs_.findFirst(QStringLiteral("num = ?"), {QVariant::fromValue(*key)}))
            rs_.remove();
    } catch (const db::Error& e) {
        erreur(e);
        return;
    }
    ui::message(globals::Langue_Courante == 1 ? QStringLiteral("تـم  الـحـذف  بنجـاح")
                                              : QStringLiteral("Suppression réussie"),
                ui::Buttons::Ok, ui::Icon::Information, kTitre);
    // The refill renumbers the rows and selects the first one.
    Remplit_Grille_Liste();
}

void F_2::cmdQuitter()
{
    // With an empty list or no key, Texte_Temp_2 becomes empty. Errors while closing the recordset
    // are ignored, so the window still unloads.
    const auto key = count_ > 0 ? grid_->key(selected_) : std::nullopt;
    globals::Texte_Temp_2 = key ? QString::number(*key) : QString();
    try {
        rs_.close();
    } catch (...) {
    }
    unload(0);
}

}  // namespace lib
