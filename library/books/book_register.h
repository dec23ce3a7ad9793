// The book register's own work, without a window (J_livres): the titles listed on the register
// base with their author and theme names, the call-number and criteria filters, the rows handed
// back by the title windows, the deletion of a title and the catalogue print.
//
// Promises:
//  - Every typed text and chosen number is a bound value; a "*", "?", "#" or "[" typed in the
//    title part matches itself; an empty title part still matches every title that has one.
//  - A title is deleted only when its call number has at most one copy and no open loan; its
//    row and every copy of its call number go in one transaction. Returned loans stay.
//  - The catalogue writes the letterhead in the language of the template chosen, "Tempon1"
//    holds one row per listed title in the register's row order (only `numero`), and
//    Langue_Courante is the same afterwards.
#pragma once

#include "library/books/name_lists.h"
#include "library/base/fiche_register.h"
#include "library/base/fiche_window.h"
#include "platform/report/report.h"

#include <optional>

class QWidget;

namespace lib {

// Cells of the register's rows.
enum class BookCell { Ordre, Cote, Titre, Auteur, Theme, Exemplaires, Count };

// The window's look and the listing's description.
const FicheLook& bookRegisterLook();

class BookRegister : public FicheRegister {
public:
    BookRegister();

    // The author and theme lists, then every title (statement at load). False after an engine
    // error, which was reported; the register then lists nothing.
    bool load();
    const RefNames& authors() const { return authors_; }
    const RefNames& themes() const { return themes_; }

    // The criteria of the filter panel.
    common::FilterOutcome showAll();  // every title, by title
    // The call number typed (an exact match, removed titles included); "Numéro omis" when blank.
    common::FilterOutcome filterCote(const QString& text);
    // The title part (empty: any title), an author and a theme when chosen; by inventory number.
    common::FilterOutcome filterCriteria(const QString& title, std::optional<qint64> author,
                                         std::optional<qint64> theme);

    // Modifier: the chosen title's Num, or none after "Aucun titre à modifier".
    std::optional<qint64> titleToModify() const;
    // The rows handed back by livres_N and livres (Echange_Fiche, Retour_Livre).
    bool afterNew();
    bool afterModify();

    enum class Deletion { Nothing, Refused, Deleted };
    // Supprimer: nothing with fewer than two titles listed; otherwise the checks, the deletion
    // and its message.
    Deletion deleteChosen();

    // The catalogue of the listed titles, "Arabe" (Catalg_A.RPT) or "Latin" (Catalg_F.rpt).
    // True when printed; a missing template or a failure was shown.
    bool printCatalogue(bool arabic, report::Destination destination = report::Destination::Preview,
                        const QString& outputPath = QString(), QWidget* parent = nullptr);
    static QString catalogueTemplate(bool arabic) { return arabic ? "Catalg_A.RPT" : "Catalg_F.rpt"; }

protected:
    QStringList cellsOf(const db::Recordset& rs) const override;

private:
    RefNames authors_, themes_;
};

}  // namespace lib
