#include "library/lists/classes.h"

#include "common/globals.h"
#include "common/text_format.h"
#include "library/shell/library_db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace lib {

namespace {

const QString kDisplay = QStringLiteral("select * from Classes  order by Cycle desc, ordre");

int32_t maxOf(const QString& sql)
{
    db::Recordset rs = globals::Base_Principale.openRecordset(sql);
    const QVariant v = rs.eof() ? QVariant() : rs.field(0);
    rs.close();
    return v.isNull() ? 0 : v.toInt();
}

}  // namespace

QString Nom_Cycle(int cycle)
{
    switch (cycle) {
    case 0: return QStringLiteral("Primaire");
    case 1: return QStringLiteral("Moyen");
    case 2: return QStringLiteral("Secondaire");
    case 3: return QStringLiteral("Spérieur");
    default: return {};
    }
}

int32_t Prochain_Num_Classe()
{
    const int32_t top = std::max({maxOf(QStringLiteral("select max(Num) as m from Classes")),
                                  maxOf(QStringLiteral("select max(num_classe) as m from abonne")),
                                  maxOf(QStringLiteral("select max(Num_Classe) as m from pret"))});
    return std::max(top, 0) + 1;
}

F_Classe::F_Classe(QWidget* parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("F_Classe"));
    setBlankTitle();
    setSizeTwips(6000, 6900);

    creeTitre(QStringLiteral("Liste des classes"), 5400);
    etiquette(this, QStringLiteral("Label2_6"), QStringLiteral("Ordre"), 240, 720, 730, 255);
    etiquette(this, QStringLiteral("Label2_3"), QStringLiteral("Dénomination"), 970, 720, 2460, 255);
    etiquette(this, QStringLiteral("Label2_4"), QStringLiteral("Cycle"), 3430, 720, 1000, 255);
    etiquette(this, QStringLiteral("Label2_2"), QStringLiteral("Année"), 4430, 720, 800, 255);

    creeGrille(4, 240, 1000, 5040, 4300);
    const int widths[4] = {730, 2460, 1000, 800};
    for (int c = 0; c < 4; ++c) {
        grid_->setColumnWidthTwips(c, widths[c]);
        grid_->setColumnAlignment(c, c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    // Modifies the row; nothing while the list is empty or a new class is being typed.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int row) {
        if (count_ == 0 || nouveau_)
            return;
        clickGrid(row);
        cmdModifier();
    });

    creeCommandes(840, 1200, 5700);
    const char* arrows[2] = {"precedent", "suivant"};
    const int tops[2] = {4800, 1000};
    for (int i = 0; i < 2; ++i) {
        image3_[i] = new ui::PictureCommand(ui::controlName(QStringLiteral("Image3"), i), {}, this);
        image3_[i]->setPicture(QString::fromLatin1(arrows[i]), 24);
        ui::placeTwips(image3_[i], 5340, tops[i], 480, 480);
    }
    image3_[0]->setAction([this] { cmdMonter(); });
    image3_[1]->setAction([this] { cmdDescendre(); });
    // The order arrows need rows, as Modifier and Supprimer do.
    rowCommands_ << image3_[0] << image3_[1];

    creePanneau(600, 1300, 4800, 3000);
    mode_ = etiquette(panel_, QStringLiteral("Label4_0"), QStringLiteral("Nouveau"), 120, 120, 4560, 300);
    etiquette(panel_, QStringLiteral("Label2_0"), QStringLiteral("Dénomination"), 120, 600, 1500, 300);
    etiquette(panel_, QStringLiteral("Label2_5"), QStringLiteral("Cycle"), 120, 1080, 1500, 300);
    etiquette(panel_, QStringLiteral("Label2_1"), QStringLiteral("Année (1 .. 9)"), 120, 1560, 1500, 300);
    text_[0] = new ui::TextBox(QStringLiteral("Text1_0"), panel_);
    text_[0]->setMaxLength(20);
    ui::placeTwips(text_[0], 1740, 600, 2800, 330);
    combo_ = new QComboBox(panel_);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->addItems({QStringLiteral("Primaire"), QStringLiteral("Moyen"),
                      QStringLiteral("Secondaire"), QStringLiteral("Supérieur")});
    ui::placeTwips(combo_, 1740, 1080, 2000, 330);
    text_[1] = new ui::TextBox(QStringLiteral("Text1_1"), panel_);
    text_[1]->setMaxLength(3);
    ui::placeTwips(text_[1], 1740, 1560, 600, 330);
    creeValidation(2200);

    ouvre(kDisplay);
    combo_->setCurrentIndex(0);
    Remplit_Grille_Classes();
    ordreChange_ = false;
}

void F_Classe::Remplit_Grille_Classes()
{
    remplitGrille([this](int n) {
        return QStringList{textfmt::str(n), QStringLiteral(" ") + rs_.text(QStringLiteral("Classe")),
                           Nom_Cycle(rs_.field(QStringLiteral("Cycle")).toInt()),
                           rs_.text(QStringLiteral("Niveau"))};
    });
}

void F_Classe::cmdNouveau()
{
    nouveau_ = true;
    text_[0]->clear();
    text_[1]->clear();
    mode_->setText(QStringLiteral("Nouveau"));
    Masque_Boutons_Liste();
}

void F_Classe::cmdModifier()
{
    const auto key = cleAModifier();
    if (!key)
        return;
    try {
        rs_.requery();
        if (!rs_.findFirst(QStringLiteral("num = ?"), {QVariant::fromValue(*key)})) {
            Remplit_Grille_Classes();
            return;
        }
        refNom_ = rs_.text(QStringLiteral("Classe"));
        refCycle_ = rs_.field(QStringLiteral("Cycle")).toInt();
        refAnnee_ = rs_.text(QStringLiteral("Niveau"));
    } catch (const db::Error& e) {
        erreur(e);
        return;
    }
    text_[0]->setText(refNom_);
    combo_->setCurrentIndex(refCycle_ >= 0 && refCycle_ <= 3 ? refCycle_ : -1);
    text_[1]->setText(refAnnee_);
    mode_->setText(QStringLiteral("Modification"));
    Masque_Boutons_Liste();
}

void F_Classe::cmdValider()
{
    if (!denominationSaisie())
        return;
    // Niveau is a 16-bit field: a year that does not fit is refused before writing.
    const double annee = textfmt::val(text_[1]->text());
    if (annee < -32768 || annee > 32767) {
        ui::message(QStringLiteral("Saisie incorrecte"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return;
    }
    const bool modifiee = text_[0]->text() != refNom_ || text_[1]->text() != refAnnee_ ||
                          combo_->currentIndex() != refCycle_;
    if ((nouveau_ || modifiee) && !Enregistre_Classe())
        return;
    fermePanneau();
}

bool F_Classe::Enregistre_Classe()
{
    const QString nom = text_[0]->text().trimmed();
    const int cycle = std::max(combo_->currentIndex(), 0);
    const int annee = static_cast<int>(textfmt::val(text_[1]->text()));
    try {
        // Written by statement on the key: the display recordset is sorted and read only.
        if (nouveau_) {
            const int32_t num = Prochain_Num_Classe();
            globals::Base_Principale.execute(
                QStringLiteral("insert into Classes (Num, Classe, Cycle, Niveau) values (?, ?, ?, ?)"),
                {num, nom, cycle, annee});
            ++count_;
            selected_ = grid_->appendRecord({}, num);
        } else {
            globals::Base_Principale.execute(
                QStringLiteral("update Classes set Classe = ?, Cycle = ?, Niveau = ? where Num = ?"),
                {nom, cycle, annee, globals::Num_Choisi});
        }
    } catch (const db::Error& e) {
        erreur(e);
        return false;
    }
    nouveau_ = false;
    grid_->setRowTexts(selected_, {textfmt::str(selected_ + 1), QStringLiteral(" ") + nom,
                                   combo_->currentText(), text_[1]->text().trimmed()});
    grid_->setCurrentGridRow(selected_);
    selectRow(selected_);
    return true;
}

void F_Classe::cmdSupprimer()
{
    if (!confirmeSuppression())
        return;
    const auto key = grid_->key(selected_);
    try {
        if (key)
            globals::Base_Principale.execute(QStringLiteral("delete from Classes where Num = ?"),
                                             {QVariant::fromValue(*key)});
    } catch (const db::Error& e) {
        erreur(e);
        return;
    }
    annonceSuppression();
    Remplit_Grille_Classes();
}

void F_Classe::deplace(int delta)
{
    const int s = selected_;
    const int t = s + delta;
    if (count_ < 2 || t < 0 || t >= count_) {
        os::beep();
        return;
    }
    const QStringList a = grid_->rowTexts(s);
    const QStringList b = grid_->rowTexts(t);
    const auto ka = grid_->key(s);
    const auto kb = grid_->key(t);
    grid_->setRowTexts(t, {b[0], QStringLiteral(" ") + a[1].trimmed(), a[2].trimmed(), a[3].trimmed()});
    grid_->setRowTexts(s, {a[0], QStringLiteral(" ") + b[1].trimmed(), b[2].trimmed(), b[3].trimmed()});
    if (ka && kb) {
        grid_->setKey(t, *ka);
        grid_->setKey(s, *kb);
    }
    grid_->setCurrentGridRow(t);
    selectRow(t);
    ordreChange_ = true;
}

void F_Classe::cmdMonter() { deplace(-1); }
void F_Classe::cmdDescendre() { deplace(+1); }

void F_Classe::Enregistre_Ordre_Classes()
{
    // The new order is one change: all of it or none of it.
    try {
        db::Transaction transaction(globals::Espace_Travail);
        const QList<qint64> keys = grid_->keys();
        for (int i = 0; i < keys.size(); ++i)
            globals::Base_Principale.execute(QStringLiteral("update Classes set Ordre = ? where Num = ?"),
                                             {i, keys[i]});
        transaction.commit();
    } catch (const db::Error& e) {
        erreur(e);
    }
}

void F_Classe::cmdQuitter()
{
    if (ordreChange_)
        Enregistre_Ordre_Classes();
    ferme();
}

}  // namespace lib
