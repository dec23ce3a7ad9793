// The book chooser rech_livre under Choix_Modal, and its own work without a window.
//
// How a window chooses a book (the loan screen, the borrowers of one title):
//
//     globals::Texte_Temp_1 = QStringLiteral(
//         "select * from livre where suppr = False and titre like ? order by n_inscri");
//     globals::Valeurs_Temp_1 = {u'*' + db::likeLiteral(typed) + u'*'};
//     lib::showBookChooser(this);
//     if (globals::Choix_Recherche == 1)
//         ... globals::Cote_Choisie ...
//
// In: Texte_Temp_1 a select statement on table `livre` (its rows give `cote`, `Titre`,
// `Auteur` and `theme`, shown in the statement's order) with a `?` for each value, and
// Valeurs_Temp_1 the values, in order, typed as the database layer binds them (a LIKE pattern
// is a text with the engine's wildcards, user text passed through db::likeLiteral); an empty
// list goes with a statement without `?`. Both are set after the caller's last call of
// Ouvre_Base_Biblio or Ecrit_Entete_Textes, and no value is ever spliced into the text.
// Out: Choix_Recherche 1 and Cote_Choisie the chosen title's call number, trimmed; or
// Choix_Recherche -1 with Cote_Choisie unchanged. The chooser only reads the database and
// leaves Texte_Temp_1 and Valeurs_Temp_1 as they were.
//
// Promises:
//  - It never hands back its heading row or an empty call number: with no candidate, the choice
//    does nothing.
//  - Its own new search runs over every title (not within the candidates), with the typed
//    title part and the chosen author and theme bound; one that finds nothing leaves the
//    candidates on screen.
//  - A statement the engine refuses is reported ("Erreur N° ...") and lists nothing.
#pragma once

#include "common/window_designs/register_base.h"
#include "library/books/name_lists.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace lib {

// Shows rech_livre modally over `parent` and returns Choix_Recherche.
std::int16_t showBookChooser(QWidget* parent = nullptr);
// For the tests of the windows that call the chooser: replaces the modal window (nothing
// replaced while `show` is empty). The replacement sets the globals as the chooser would.
void replaceBookChooser(std::function<void(QWidget*)> show);

struct ChooserRow {
    QString cote, titre, auteur, theme;  // cells 0..3 as the grid shows them
};

class BookChooser {
public:
    // The candidates of Texte_Temp_1 with Valeurs_Temp_1, and the author and theme lists.
    void load();
    const RefNames& authors() const { return authors_; }
    const RefNames& themes() const { return themes_; }
    const common::Statement& statement() const { return statement_; }
    const std::vector<ChooserRow>& rows() const { return rows_; }

    // Sélectionner on a candidate (0 the first): false, with nothing handed back, when there is
    // no such candidate or its call number is empty.
    bool choose(int row);
    // Annuler.
    void cancel();
    // Autre critère: the title part (empty: any title), an author and a theme when chosen.
    // False after "Aucun enregistrement ne correspond à ces critères" (the candidates stay).
    bool search(const QString& title, std::optional<qint64> author, std::optional<qint64> theme);

private:
    // The rows of a statement; none after an engine error (reported).
    std::optional<std::vector<ChooserRow>> read(const common::Statement& st) const;

    common::Statement statement_;
    std::vector<ChooserRow> rows_;
    RefNames authors_, themes_;
};

}  // namespace lib
