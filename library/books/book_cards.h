// The book cards' own work, without a window (edit_fich): every title not removed with its call
// number, title, author and theme, the filter, the print marks, the signatory, and the print of
// one card per marked title through fich_liv.RPT.
//
// Promises:
//  - The marks live in the rows: a filling of the list clears them; the blank row of an empty
//    list takes no mark, so it prints nothing.
//  - The cards print the marked titles in row order; Tempon1 holds exactly those (`numero`),
//    the letterhead is in Langue_Courante and `ch4` names the signatory (a blank when there is
//    none). Nothing is written when the template is missing; with no title marked, Tempon1 is
//    only emptied.
#pragma once

#include "library/books/name_lists.h"
#include "library/base/fiche_register.h"
#include "platform/report/report.h"

#include <optional>

class QWidget;

namespace lib {

enum class CardCell { Ordre, Cote, Titre, Auteur, Theme, Impr, Count };

const common::ListingMember& bookCardsMember();

class BookCards : public FicheRegister {
public:
    BookCards();

    // The author and theme lists, the signatory, every title by title. False after an engine
    // error (reported); the list is then empty.
    bool load();
    const RefNames& authors() const { return authors_; }
    const RefNames& themes() const { return themes_; }
    // "nom prenom" of the first staff row that signs (cause_sortie 0, fonction 3); none when
    // there is none.
    const std::optional<QString>& signatory() const { return signatory_; }

    // Marks: a double-click toggles one row, "Selection globale" sets or clears every row.
    void toggleMark(int row);
    void markAll(bool on);
    bool marked(int row) const;
    int markCount() const;

    // The filter: the title part, an author and a theme when chosen; the engine's order.
    common::FilterOutcome filter(const QString& title, std::optional<qint64> author, std::optional<qint64> theme);

    // The cards of the marked titles. True when printed; a refusal or failure was shown.
    bool printCards(report::Destination destination = report::Destination::Preview,
                    const QString& outputPath = QString(), QWidget* parent = nullptr);
    // " Liste": refuses an empty list; otherwise writes the letterhead and the signatory, and
    // prints nothing.
    bool writeListHeadings();
    static QString cardsTemplate() { return QStringLiteral("fich_liv.RPT"); }

protected:
    QStringList cellsOf(const db::Recordset& rs) const override;

private:
    RefNames authors_, themes_;
    std::optional<QString> signatory_;
};

}  // namespace lib
