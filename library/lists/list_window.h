// The window the library's list windows share (F_Classe, F_2): a grid that shows the window's
// list (rows keyed by Num); the four commands Image2(0..3) (new, modify, delete, quit) with
// their hints; an entry panel SSPanel2 with two boxes Text1(0..1) and Valider/Annuler
// (Image1(0..1)). The commands that need a row hide while the list is empty; all of them hide
// and the grid is locked while the panel shows.
//
// The window only shows its list and hands each event to it; each window says what differs:
// its columns' headings, the entry panel's controls and where its mode ("Nouveau",
// "Modification") shows, the commands that need a row besides Modifier and Supprimer, and what
// quitting does.
#pragma once

#include "library/lists/entry_list.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <QList>

class QLabel;

namespace lib {

// The headings and captions of the list windows: centred, in the window's font.
inline const ui::LabelLook kEtiquette{.parentFont = true, .align = Qt::AlignCenter};

class ListWindow : public ui::Window {
    Q_OBJECT
public:
    // Handlers, one per command, public so that tests drive them.
    void clickGrid(int row);
    void cmdNouveau();
    void cmdModifier();
    void cmdSupprimer();
    virtual void cmdQuitter() = 0;
    void cmdValider();
    void cmdAnnuler();

    ui::Grid* grid() const { return grid_; }
    ui::TextBox* texte(int i) const { return text_[i]; }
    bool enSaisie() const;  // the entry panel shows
    int ligneChoisie() const { return liste().selectedRow(); }
    int nombreLignes() const { return liste().count(); }

    // The list the window shows.
    virtual EntryList& liste() = 0;
    virtual const EntryList& liste() const = 0;

protected:
    explicit ListWindow(QWidget* parent = nullptr);

    // Parts of the window, made in the order the window is built.
    ui::Panel3D* creeTitre(const QString& caption, int width);
    // The grid, with the columns of the list's member.
    void creeGrille(int l, int t, int w, int h);
    // Image2(0..3) at `left + i * step`, with their hints on Label3.
    void creeCommandes(int left, int step, int top);
    void creePanneau(int l, int t, int w, int h);
    // Image1(0..1) in the entry panel; then the panel is hidden until a command opens it.
    void creeValidation(int top);

    // The entry panel's controls from the list's boxes, and back.
    virtual void versPanneau() = 0;
    virtual void depuisPanneau() = 0;
    // Shows the panel's mode, "Nouveau" or "Modification".
    virtual void montreMode(const QString& mode) = 0;
    // The focus when a new entry opens (none: the focus stays).
    virtual QWidget* focusNouveau() const { return nullptr; }

    // Lists the table; a failure is shown and leaves the list empty.
    void remplit();
    // After the list was read: an empty list opens a new entry, else the rows are shown.
    void apresChargement();
    // The grid and the commands as the list and the panel stand.
    void montre();
    void montre(bool saisie);
    // Shows the entry panel: the commands hide and the grid is locked.
    void Masque_Boutons_Liste();
    // Hides the entry panel without a write; the commands and the grid come back.
    void fermePanneau();
    // Closes the window.
    void ferme();
    void erreur(const db::Error& e);

    ui::Grid* grid_ = nullptr;
    ui::PictureCommand* image2_[4] = {};
    // Commands shown only while the list has rows: Modifier, Supprimer and the window's own.
    QList<QWidget*> rowCommands_;
    ui::HintLabel* hint_ = nullptr;
    ui::Panel3D* panel_ = nullptr;
    ui::TextBox* text_[2] = {};
    ui::PictureCommand* image1_[2] = {};
};

}  // namespace lib
