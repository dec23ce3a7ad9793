// The suppliers of the two inventories: the general inventory's, in the main database, and
// the permanent inventory's, in the fiscal-year database in use. One register window and one
// situation window serve both; this description is every point where they part.
#pragma once

#include "common/window_designs/keyed_list.h"
#include "common/window_designs/print.h"

#include <QString>

namespace suppliers {

enum class Inventory { General, Permanent };

struct SupplierTwin {
    Inventory inventory = Inventory::General;
    keyed::Base base = keyed::Base::Principale;

    // ---- the register (Fournisseurs, Fournisseurs_Perm)
    QString registerName{};  // window name
    QString subtitle{};      // under "Fournisseurs" in the title block
    QString rcCaption{};     // caption of the trade register box
    int widthTwips = 0, heightTwips = 0;
    int telephoneTwips = 0;  // width of the telephone column
    int entryWidthTwips = 0, entryHeightTwips = 0;
    bool arabicHeadings = false;  // the column headings follow Langue_Courante
    // The sum of the turnovers, written at the list's loading into the total label under the
    // purchases (shown whichever supplier is zoomed).
    bool grandTotal = false;

    // ---- the purchases panel
    bool correctsPurchases = false;  // correction and deletion of a purchase
    int purchasesGridHeightTwips = 0;  // the grid takes the panel's width: its names the room
    QString productsTable{};  // product names, by "num"
    QString productField{};   // French name of a product
    Qt::Alignment totalAlignment = Qt::AlignRight;

    // ---- the situation (Sit_Fourn, Sit_Fourn_Perm) and its prints
    QString situationName{};
    bool permanentMark = false;  // Label44 "(Inventaire Permanent)"
    common::Letterhead letterhead = common::Letterhead::Full;
    QString reportVariant{};  // query variant of the templates for this database
};

const SupplierTwin& twin(Inventory inventory);

// The database of the twin, as the handle stands now.
db::Database& database(const SupplierTwin& twin);
// The data file the report engine reads: Chemin_Base or Chemin_Base_Exercice.
QString dataFile(const SupplierTwin& twin);

}  // namespace suppliers
