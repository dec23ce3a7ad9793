// The subscriber registers' own work, without a window: J_abon (the subscribers not removed,
// each marked "OUI" while his card has an open loan) and Reintegr (the removed subscribers,
// marked "OUI" once re-admitted here), both on the library's register listing: the card and
// name criteria, the rows handed back by Abonne_N and Abonnes, the removal and the re-admission.
//
// Promises:
//  - Every typed card and name and every stored card is a bound value; "*", "?", "#" and "["
//    typed in a name prefix match themselves.
//  - A subscriber with an open loan is never removed: the loans table is asked when the
//    command runs ("Restitution des prêts requise"), whatever the row's mark shows.
//  - The removal sets `suppr` and the re-admission clears it, on the record the list
//    statement yields for the chosen row, opened again for the purpose; nothing else of the
//    row is written.
#pragma once

#include "library/loans/subscribers.h"
#include "library/base/fiche_register.h"
#include "library/base/fiche_window.h"
#include "library/base/lib_globals.h"

#include <optional>

namespace lib {

// Cells of the registers' rows.
enum class SubscriberCell { Ordre, Carte, Nom, Prenom, Naissance, Statut, ClasseAdresse, Marque, Count };

class SubscriberRegister : public FicheRegister {
public:
    enum class Kind { Subscribers, Removed };  // J_abon, Reintegr
    explicit SubscriberRegister(Kind kind);
    Kind kind() const { return kind_; }

    // The window's look for the kind (commands, column titles, criteria captions).
    static const FicheLook& look(Kind kind);

    // The classes, then the list at load. False after an engine error (reported; nothing is
    // listed).
    bool load();
    const ClassChoices& classes() const { return classes_; }

    // The criteria panel. The whole list is FicheWindow's.
    // Selection_Carte: "Numéro omis" when blank; otherwise the subscribers of that card.
    common::FilterOutcome filterCarte(const QString& text);
    // Selection_Noms: "Critères omis" when both are blank; otherwise the prefixes given.
    common::FilterOutcome filterNoms(const QString& nom, const QString& prenom);

    // Echange_Fiche with Retour_Abonne: Ajoute_Ligne and Recopie_Ligne.
    bool afterNew() { return appendHandedBack(Retour_Abonne); }
    bool afterModify() { return rewriteHandedBack(Retour_Abonne); }
    // The number Abonnes is handed: the chosen row's Num, empty while nothing is listed.
    QString chosenNumber() const;

    enum class Outcome { Nothing, Refused, Cancelled, Failed, Done };
    // J_abon's Supprimer: nothing with fewer than two rows listed; then the open-loan check,
    // the confirmation and Supprime_Abonne.
    Outcome removeChosen();
    // Reintegr's Réintégration: the mark, the confirmation and Reintegre_Abonne.
    Outcome readmitChosen();

protected:
    QStringList cellsOf(const db::Recordset& rs) const override;

private:
    // The open loans of the card of subscriber `num`.
    bool hasOpenLoan(qint64 num) const;
    // The chosen row's record set to `removed`; false (with "Ce numéro de carte n'existe
    // pas") when the list statement no longer yields it.
    Outcome setRemoved(bool removed);

    Kind kind_;
    ClassChoices classes_;
};

// The statement of the whole list of a kind.
QString subscriberList(SubscriberRegister::Kind kind);

}  // namespace lib
