/*
 * Builds F_2 over a NameList whose kind is read from Mode_Dialogue. It makes a title (Arabic when
 * Langue_Courante is 1, else French), three column headings, the grid, the four commands, and a
 * panel. The panel's caption shows the mode, with a left-to-right French box above a right-to-left
 * Arabic box. Enter in the Arabic box moves to the French box, and Enter in the French box
 * validates. Quitting puts the selected entry's Num in Texte_Temp_2 before the window closes.
 */
#include "library/lists/list_editor.h"

#include "common/state/globals.h"
#include "platform/ui/labels.h"
#include "platform/ui/palette.h"

#include <QVBoxLayout>

namespace lib {

F_2::F_2(QWidget* parent) : ListWindow(parent), list_(globals::Mode_Dialogue)
{
    setObjectName(QStringLiteral("F_2"));
    setBlankTitle();
    setSizeTwips(5700, 6600);

    const NameKind& k = list_.kind();
    creeTitre(globals::Langue_Courante == 1 ? k.titleArabic : k.titleFrench, 5160);
    const std::vector<keyed::Column>& col = k.list.columns;
    ui::label(this, QStringLiteral("Label2_3"), col[0].heading, 240, 720, 2260, 255, kEtiquette);
    ui::label(this, QStringLiteral("Label2_4"), col[1].heading, 2500, 720, 2260, 255, kEtiquette);
    ui::label(this, QStringLiteral("Label2_6"), col[2].heading, 4760, 720, 450, 255, kEtiquette);

    creeGrille(240, 1000, 5220, 4200);
    // Selects the row, then opens it only while Modifier shows (always before the window shows).
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int row) {
        // The double-clicked row is selected even when it is not then opened.
        clickGrid(row);
        if (image2_[1]->isVisible() || !isVisible())
            cmdModifier();
    });

    creeCommandes(840, 1140, 5400);

    // The panel: its caption ("Nouveau" or "Modification") on its top line, then each name
    // under its own heading, the French at the left, the Arabic at the right.
    creePanneau(480, 1440, 4740, 2520);
    // The caption stays empty until montreMode writes "Nouveau" or "Modification".
    panel_->setCaption(QString());
    panel_->captionLabel()->setFont(ui::palette::labelFont());
    // The stretch is added only when the panel's layout is a QVBoxLayout; it takes the spare
    // height below the caption, which keeps the caption on the top line.
    if (auto* lines = qobject_cast<QVBoxLayout*>(panel_->layout()))
        lines->addStretch(1);
    ui::label(panel_, QStringLiteral("Label2_0"), col[0].heading, 240, 420, 2100, 285,
              {.parentFont = true, .align = Qt::AlignLeft | Qt::AlignVCenter});
    ui::label(panel_, QStringLiteral("Label2_1"), col[1].heading, 2400, 1140, 2100, 285,
              {.parentFont = true, .align = Qt::AlignRight | Qt::AlignVCenter});
    for (int i = 0; i < 2; ++i) {
        text_[i] = new ui::TextBox(ui::controlName(QStringLiteral("Text1"), i), panel_);
        // The limit of 30 matches the width NameList::save fits each name to.
        text_[i]->setTrimmedLength(30);
        // The boxes are 720 twips apart: Text1(0) at 720 and Text1(1) at 1440, each 300 twips
        // under its heading.
        ui::placeTwips(text_[i], 240, 720 + i * 720, 4260, 360);
    }
    text_[1]->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    text_[1]->setLayoutDirection(Qt::RightToLeft);
    // Enter in the Arabic box leads to the French box, and Enter there validates.
    connect(text_[1], &QLineEdit::returnPressed, this, [this] { text_[0]->setFocus(); });
    connect(text_[0], &QLineEdit::returnPressed, this, [this] { cmdValider(); });
    creeValidation(1900);

    remplit();
}

void F_2::versPanneau()
{
    text_[0]->setText(list_.french);
    text_[1]->setText(list_.arabic);
}

void F_2::depuisPanneau()
{
    list_.french = text_[0]->text();
    list_.arabic = text_[1]->text();
}

void F_2::montreMode(const QString& mode) { panel_->setCaption(mode); }

QWidget* F_2::focusNouveau() const { return text_[0]; }

void F_2::cmdQuitter()
{
    // The Num is handed back before the window unloads; it is empty when the list has no rows.
    globals::Texte_Temp_2 = list_.handBack();
    ferme();
}

}  // namespace lib
