// The design the library's list windows share (F_Classe, F_2): a grid of rows keyed by Num,
// fed by one display recordset; the four commands Image2(0..3) (new, modify, delete, quit)
// with their hints; an entry panel SSPanel2 with two boxes Text1(0..1) and Valider/Annuler
// (Image1(0..1)). The commands that need a row hide while the list is empty; all of them hide
// and the grid is locked while the panel shows.
//
// Each window says what differs: its columns and row texts, the commands that need a row
// besides Modifier and Supprimer, the writes, and what quitting does.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;

namespace lib {

// A centred label named `name`, placed in twips.
QLabel* etiquette(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h);

class ListWindow : public ui::Window {
    Q_OBJECT
public:
    // Handlers, one per command, public so that tests drive them.
    void clickGrid(int row);
    virtual void cmdNouveau() = 0;
    virtual void cmdModifier() = 0;
    virtual void cmdSupprimer() = 0;
    virtual void cmdQuitter() = 0;
    virtual void cmdValider() = 0;
    void cmdAnnuler();

    ui::Grid* grid() const { return grid_; }
    ui::TextBox* texte(int i) const { return text_[i]; }
    bool enSaisie() const;  // the entry panel shows
    int ligneChoisie() const { return selected_; }
    int nombreLignes() const { return count_; }

protected:
    explicit ListWindow(QWidget* parent = nullptr);

    // Parts of the window, made in the order the window is built.
    ui::Panel3D* creeTitre(const QString& caption, int width);
    void creeGrille(int columns, int l, int t, int w, int h);
    // Image2(0..3) at `left + i * step`, with their hints on Label3.
    void creeCommandes(int left, int step, int top);
    void creePanneau(int l, int t, int w, int h);
    // Image1(0..1) in the entry panel; then the panel is hidden until a command opens it.
    void creeValidation(int top);
    // Opens the display recordset; a failure is shown and leaves the list empty.
    void ouvre(const QString& sql);

    // Reads the display recordset again into the grid (row n's texts from rowTexts(n), key
    // Num); opens a new entry when the list is empty, else selects the first row.
    void remplitGrille(const std::function<QStringList(int n)>& rowTexts);
    void selectRow(int row);
    void Masque_Boutons_Liste();
    void Affiche_Boutons_Liste();
    void fermePanneau();

    // The key of the row to modify (also put in Num_Choisi), or none; ends a new entry.
    std::optional<qint64> cleAModifier();
    // Both boxes filled, else "Dénomination omise".
    bool denominationSaisie();
    // The checks and the question before the selected row is deleted: true to delete it.
    bool confirmeSuppression();
    void annonceSuppression();
    // Closes the display recordset and the window.
    void ferme();
    void erreur(const db::Error& e);

    db::Recordset rs_;
    int selected_ = 0;
    int count_ = 0;
    bool nouveau_ = false;
    ui::Grid* grid_ = nullptr;
    ui::PictureCommand* image2_[4] = {};
    // Commands shown only while the list has rows: Modifier, Supprimer and the window's own.
    QList<QWidget*> rowCommands_;
    ui::HintLabel* hint_ = nullptr;
    ui::Panel3D* panel_ = nullptr;
    ui::TextBox* text_[2] = {};
    ui::PictureCommand* image1_[2] = {};

private:
    void montreCommandesLigne(bool visible);
};

}  // namespace lib
