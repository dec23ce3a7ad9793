#include "library/lists/list_editor.h"

#include "common/globals.h"
#include "common/text_format.h"
#include "library/shell/lib_globals.h"

namespace lib {

namespace {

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

}  // namespace

F_2::F_2(QWidget* parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("F_2"));
    genre_ = globals::Mode_Dialogue;
    const Genre& g = kGenres[(genre_ >= 0 && genre_ <= 3) ? genre_ : 0];
    table_ = QString::fromUtf8(g.table);
    sql_ = QString::fromUtf8(g.sql);
    setBlankTitle();
    setSizeTwips(5700, 6600);

    titre_ = creeTitre(globals::Langue_Courante == 1 ? QString::fromUtf8(g.titreA)
                                                     : QString::fromUtf8(g.titreF),
                       5160);
    etiquette(this, QStringLiteral("Label2_3"), QStringLiteral("Dénomination"), 240, 720, 2260, 255);
    etiquette(this, QStringLiteral("Label2_4"), QStringLiteral("الـتـسـمـية"), 2500, 720, 2260, 255);
    etiquette(this, QStringLiteral("Label2_6"), QStringLiteral("N°"), 4760, 720, 450, 255);

    creeGrille(3, 240, 1000, 5220, 4200);
    grid_->setColumnWidthTwips(0, 2260);
    grid_->setColumnWidthTwips(1, 2260);
    grid_->setColumnWidthTwips(2, 450);
    for (int c = 0; c < 3; ++c)
        grid_->setColumnAlignment(c, Qt::AlignCenter);
    // Selects the row, then opens it only while Modifier shows (always before the window shows).
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int row) {
        clickGrid(row);
        if (image2_[1]->isVisible() || !isVisible())
            cmdModifier();
    });

    creeCommandes(840, 1140, 5400);

    creePanneau(480, 1440, 4740, 2400);
    etiquette(panel_, QStringLiteral("Label2_0"), QStringLiteral("Dénomination"), 120, 480, 1500, 285);
    etiquette(panel_, QStringLiteral("Label2_1"), QStringLiteral("الـتـسـمـية"), 3120, 480, 1500, 285);
    for (int i = 0; i < 2; ++i) {
        text_[i] = new ui::TextBox(ui::controlName(QStringLiteral("Text1"), i), panel_);
        text_[i]->setMaxLength(30);
        ui::placeTwips(text_[i], 240, 840 + i * 480, 4260, 360);
    }
    text_[1]->setAlignment(Qt::AlignRight);
    text_[1]->setLayoutDirection(Qt::RightToLeft);
    connect(text_[1], &QLineEdit::returnPressed, this, [this] { text_[0]->setFocus(); });
    connect(text_[0], &QLineEdit::returnPressed, this, [this] { cmdValider(); });
    creeValidation(1800);

    ouvre(sql_);
    Remplit_Grille_Liste();
}

void F_2::Remplit_Grille_Liste()
{
    remplitGrille([this](int n) {
        return QStringList{rs_.field(1).toString(), rs_.field(2).toString(), textfmt::str(n)};
    });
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
    const auto key = cleAModifier();
    if (!key)
        return;
    try {
        if (!rs_.findFirst(QStringLiteral("num = ?"), {QVariant::fromValue(*key)})) {
            // Gone meanwhile: the list is shown again as the table holds it.
            Remplit_Grille_Liste();
            return;
        }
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

void F_2::cmdValider()
{
    if (!denominationSaisie())
        return;
    if (Enregistre_Element_Liste())
        fermePanneau();
}

bool F_2::Enregistre_Element_Liste()
{
    const QString fr = text_[0]->text().trimmed();
    const QString ar = text_[1]->text().trimmed();
    if (!nouveau_ && text_[0]->text() == refFr_ && text_[1]->text() == refAr_)
        return true;
    try {
        if (nouveau_) {
            rs_.addNew();
            const qint64 num = rs_.field(QStringLiteral("Num")).toLongLong();
            rs_.setField(1, fr);
            rs_.setField(2, ar);
            rs_.update();
            ++count_;
            selected_ = grid_->appendRecord({}, num);
        } else {
            if (!rs_.findFirst(QStringLiteral("num = ?"), {QVariant::fromValue(globals::Num_Choisi)}))
                return true;
            rs_.edit();
            rs_.setField(1, fr);
            rs_.setField(2, ar);
            rs_.update();
        }
    } catch (const db::Error& e) {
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
    if (!confirmeSuppression())
        return;
    const auto key = grid_->key(selected_);
    try {
        if (key && rs_.findFirst(QStringLiteral("num = ?"), {QVariant::fromValue(*key)}))
            rs_.remove();
    } catch (const db::Error& e) {
        erreur(e);
        return;
    }
    annonceSuppression();
    Remplit_Grille_Liste();
}

void F_2::cmdQuitter()
{
    const auto key = count_ > 0 ? grid_->key(selected_) : std::nullopt;
    globals::Texte_Temp_2 = key ? QString::number(*key) : QString();
    ferme();
}

}  // namespace lib
