/*
 * Builds the class-list window on ListWindow: a title, one heading per list column set side by
 * side, the grid, the four shared commands plus two arrows that reorder rows, and an entry panel
 * with a name box, a cycle combo and a year box. versPanneau and depuisPanneau copy the
 * ClassList's name, cycle and year to and from those controls. The arrows move the selected row
 * one place and redraw the grid. Quitting writes the order only when it changed, shows any
 * database error, and closes the window in every case.
 */
#include "library/lists/classes.h"
#include "platform/ui/labels.h"

#include <QComboBox>
#include <QLabel>

namespace lib {

F_Classe::F_Classe(QWidget* parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("F_Classe"));
    setBlankTitle();
    setSizeTwips(6000, 6900);

    creeTitre(QStringLiteral("Liste des classes"), 5400);
    const std::vector<keyed::Column>& col = list_.rows().member().columns;
    const char* names[4] = {"Label2_6", "Label2_3", "Label2_4", "Label2_2"};
    // Each heading starts where the previous column ended: x begins at 240 and grows by that
    // column's twips, so with widths 1000 and 2000 the second heading sits at 1240 and the third
    // at 3240. The first four columns are read, so the member must have at least four.
    for (int c = 0, x = 240; c < 4; x += col[size_t(c)].twips, ++c)
        ui::label(this, QString::fromLatin1(names[c]), col[size_t(c)].heading, x, 720, col[size_t(c)].twips, 255,
                  kEtiquette);

    creeGrille(240, 1000, 5040, 4300);
    // Modifies the row; nothing while the list is empty or a new class is being typed.
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int row) {
        if (list_.count() == 0 || list_.newMode())
            return;
        // The row is made current first, so the row that was double-clicked is the one cmdModifier
        // reopens.
        clickGrid(row);
        cmdModifier();
    });

    creeCommandes(840, 1200, 5700);
    const char* arrows[2] = {"monter", "descendre"};
    // Index 0 (monter) is placed at top 4800 and index 1 (descendre) at 1000; tops and moves
    // follow the order of arrows.
    const int tops[2] = {4800, 1000};
    const std::function<void()> moves[2] = {[this] { cmdMonter(); }, [this] { cmdDescendre(); }};
    for (int i = 0; i < 2; ++i)
        image3_[i] = ui::pictureCommand(this, ui::controlName(QStringLiteral("Image3"), i), QString::fromLatin1(arrows[i]),
                                        5340, tops[i], moves[i], {.width = 480, .height = 480, .pictureSize = 24});
    // The order arrows need rows, as Modifier and Supprimer do.
    rowCommands_ << image3_[0] << image3_[1];

    creePanneau(600, 1300, 4800, 3000);
    mode_ = ui::label(panel_, QStringLiteral("Label4_0"), QStringLiteral("Nouveau"), 120, 120, 4560, 300, kEtiquette);
    ui::label(panel_, QStringLiteral("Label2_0"), QStringLiteral("Dénomination"), 120, 600, 1500, 300, kEtiquette);
    ui::label(panel_, QStringLiteral("Label2_5"), QStringLiteral("Cycle"), 120, 1080, 1500, 300, kEtiquette);
    ui::label(panel_, QStringLiteral("Label2_1"), QStringLiteral("Année (1 .. 9)"), 120, 1560, 1500, 300, kEtiquette);
    text_[0] = new ui::TextBox(QStringLiteral("Text1_0"), panel_);
    text_[0]->setTrimmedLength(20);
    ui::placeTwips(text_[0], 1740, 600, 2800, 330);
    combo_ = new QComboBox(panel_);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->addItems(cycleChoices());
    ui::placeTwips(combo_, 1740, 1080, 2000, 330);
    text_[1] = new ui::TextBox(QStringLiteral("Text1_1"), panel_);
    text_[1]->setTrimmedLength(3);
    ui::placeTwips(text_[1], 1740, 1560, 600, 330);
    creeValidation(2200);

    // The index is set only after the items are added. remplit comes last because an empty list
    // opens a new entry at once, and versPanneau then needs the boxes and the combo built.
    combo_->setCurrentIndex(list_.cycle);
    remplit();
}

void F_Classe::versPanneau()
{
    text_[0]->setText(list_.name);
    combo_->setCurrentIndex(list_.cycle);
    text_[1]->setText(list_.year);
}

void F_Classe::depuisPanneau()
{
    list_.name = text_[0]->text();
    list_.cycle = combo_->currentIndex();
    list_.year = text_[1]->text();
}

void F_Classe::montreMode(const QString& mode) { mode_->setText(mode); }

void F_Classe::cmdMonter()
{
    // Moves the selected row up one place; montre redraws the grid in the new order and keeps the
    // commands as the panel stands.
    list_.move(-1);
    montre();
}

void F_Classe::cmdDescendre()
{
    list_.move(+1);
    montre();
}

void F_Classe::cmdQuitter()
{
    // The order is written only when a move changed it. On an error the message shows and the
    // window still closes, so the new order is not kept.
    if (list_.orderChanged()) {
        try {
            list_.saveOrder();
        } catch (const db::Error& e) {
            erreur(e);
        }
    }
    ferme();
}

}  // namespace lib
