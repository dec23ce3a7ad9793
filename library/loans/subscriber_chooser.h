// The subscriber chooser rech_abon under Choix_Modal, and its own work without a window.
//
// How a window chooses a subscriber (the loans of one subscriber):
//
//     if (lib::showSubscriberChooser(this) == 1)
//         ... globals::Carte_Choisie ...
//
// In: nothing; the chooser builds its own statement. It lists the subscribers not removed whose
// surname and first name contain the parts typed in its criteria panel (every one when it
// opens), with card, surname, first name and birth date, in the engine's order.
// Out: Choix_Recherche 1 and Carte_Choisie the chosen row's card, trimmed; or Choix_Recherche
// -1 with Carte_Choisie unchanged. It only reads the database.
//
// Promises:
//  - The typed parts are bound values; "*", "?", "#" and "[" typed match themselves; an empty
//    part matches any (not Null) name.
//  - It never hands back its heading row or a row outside the current list: choosing then does
//    nothing. The blank row of an empty result, once clicked, hands back an empty card with
//    Choix_Recherche 1.
//  - A search that finds nobody shows one blank row and leaves the remembered row as it was.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace lib {

// Shows rech_abon modally over `parent` and returns Choix_Recherche.
std::int16_t showSubscriberChooser(QWidget* parent = nullptr);
// For the tests of the windows that call the chooser: replaces the modal window (nothing
// replaced while `show` is empty). The replacement sets the globals as the chooser would.
void replaceSubscriberChooser(std::function<void(QWidget*)> show);

struct SubscriberRow {
    QString carte, nom, prenom, naissance;  // columns 0 to 3
};

class SubscriberChooser {
public:
    // Recherche_Abonnes with both parts empty.
    void load() { search(QString(), QString()); }
    // Recherche_Abonnes: false when it found nobody or the engine refused (reported).
    bool search(const QString& nom, const QString& prenom);

    // The data rows of the grid: one blank row when nobody is listed.
    const std::vector<SubscriberRow>& rows() const { return rows_; }
    bool listed() const { return listed_; }
    // The remembered row, in the grid's numbering: 0 the heading, data from 1.
    int remembered() const { return remembered_; }
    // A click on a grid row (heading 0, data from 1).
    void click(int gridRow);
    // Sélection: false, with nothing handed back, when the remembered row is no listed row.
    bool choose();
    // Annuler.
    void cancel();

private:
    std::vector<SubscriberRow> rows_{SubscriberRow{}};
    bool listed_ = false;
    int remembered_ = 0;
};

}  // namespace lib
