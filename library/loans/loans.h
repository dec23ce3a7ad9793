// The loan side of the subscriber file (Abonnes), without a window: the subscriber's loan
// history with its count of open loans against the loan limit, the search of the title to lend
// (through the book chooser when several titles match), the availability check Pret_Possible,
// the loan row written into `pret`, and the return.
//
// Promises:
//  - Open loans are counted the way the history lists them (`pret` joined to the titles not
//    removed, no actual return date), by a query when a command runs: "Nouveau prêt" is
//    enabled exactly while they are fewer than the loan limit, an empty history included, and
//    Pret_Possible refuses at the limit ("Limite de prêts atteinte").
//  - A loan is written only for a subscriber with a card, with a valid loan date, when the
//    title has a copy left and is not already held by the subscriber. Its due date is the loan
//    date plus the loan length of the stored profession; its status, sex and class are those
//    on screen, saved or not. A pupil without a class gets Num_Classe -1. Due dates never
//    block a loan.
//  - A return needs a valid date not before the loan date. When the card holds several open
//    loans of one call number, the return closes the earliest (by loan date, then by number).
//  - Every typed text and every stored card or call number is a bound value; "*", "?", "#"
//    and "[" typed in the call number or the title match themselves.
//  - An engine error is reported ("Erreur N° ...") and leaves the window usable.
#pragma once

#include "library/books/name_lists.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lib {

class SubscriberFile;

// One row of the history grid: call number, title, loan date, actual return date, days.
struct HistoryRow {
    QString cote, titre, pret, restitution, duree;
};

// A title as tab "Prêt" and the return panel show it.
struct ShownTitle {
    QString cote, titre, auteur, theme;
};

class LoanDesk {
public:
    explicit LoanDesk(const SubscriberFile& file) : file_(file) {}

    // The author and theme lists of the search (Combo3(0), Combo3(1)), French names.
    void loadLists();
    const RefNames& authors() const { return authors_; }
    const RefNames& themes() const { return themes_; }

    // ---- history
    // Remplit_Historique: the loans of the card, by loan date; the buttons follow; row 0 chosen.
    // False after an engine error (reported; the history is then empty).
    bool Remplit_Historique();
    // The grid's rows: one blank row when there is no loan.
    const std::vector<HistoryRow>& history() const { return history_; }
    int openLoans() const { return open_; }
    bool newLoanEnabled() const { return newLoan_; }
    bool returnEnabled() const { return return_; }
    int selectedRow() const { return selected_; }
    // Row selection in the grid: "Restitution" follows the row's return date.
    void selectRow(int row);

    // A subscriber without a card (older data) borrows nothing: false after the refusal's
    // message. "Nouveau prêt" and Pret_Possible ask it.
    bool cardForLoan() const;

    // ---- tab "Désignation": the criteria and the search
    std::array<bool, 4> criteria{};  // SSCheck1(0..3): call number, title, author, theme
    QString coteText, titreText;     // Text4(0), Text4(1)
    int author = -1, theme = -1;     // positions chosen in the lists; -1 none
    // Recherche_Livre: true when a title is now shown on tab "Prêt".
    bool Recherche_Livre();
    // The book chooser shown when several titles match (rech_livre by default). It reads
    // Texte_Temp_1 and Valeurs_Temp_1 and answers through Choix_Recherche and Cote_Choisie.
    void setChooser(std::function<void()> chooser) { chooser_ = std::move(chooser); }

    // ---- tab "Prêt"
    const ShownTitle& loanTitle() const { return loanTitle_; }
    QString loanDate;  // Text1(10), today's date when the window loads
    // Pret_Possible: true when the title shown can be lent to this subscriber now; otherwise
    // its one message was shown.
    bool Pret_Possible();
    // Enregistre_Pret, run after Pret_Possible; false after an engine error (reported).
    bool Enregistre_Pret();
    // Image2(2): the loan date, Pret_Possible, the loan and the history. True when lent.
    bool lend();

    // ---- the return panel
    // The button "Restitution": true when the panel shows the selected row's title with
    // today's date; otherwise its message was shown.
    bool Restitution(const QDate& today = QDate::currentDate());
    const ShownTitle& returnTitle() const { return returnTitle_; }
    QString returnDate;  // Text1(11)
    // Controle_Date_Restitution: "Date Incorrecte" unless the date is valid and not before the
    // date of the loan it closes.
    bool Controle_Date_Restitution();
    // Enregistre_Restitution; false after an engine error (reported). A loan no longer open
    // is left as it is.
    bool Enregistre_Restitution();
    // Image2(7): the date check, the return and the history. True when the panel may close.
    bool giveBack();

    // The count of the card's open loans, as the history counts them.
    int countOpenLoans() const;

private:
    // A title of `livre` (not removed) found by its call number.
    struct Title {
        QString cote, titre;
        QVariant auteur, theme, langue;
        qint64 copies = 0;
    };
    static Title titleOf(const db::Recordset& rs);
    ShownTitle shown(const Title& t) const;
    // The earliest open loan of the card for the call number: its Num and loan date.
    struct OpenLoan {
        qint64 num = 0;
        QVariant date;
    };
    std::optional<OpenLoan> loanToClose(const QString& cote) const;
    QString card() const;

    const SubscriberFile& file_;
    RefNames authors_, themes_;
    std::vector<HistoryRow> history_{HistoryRow{}};
    int open_ = 0;
    bool newLoan_ = true, return_ = false;
    int selected_ = -1;
    std::function<void()> chooser_;
    ShownTitle loanTitle_, returnTitle_;
    std::optional<Title> found_;  // the title Pret_Possible found, read by the loan
};

}  // namespace lib
