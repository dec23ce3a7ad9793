// The closing of the fiscal year and its cancellation, and the stocks a closing carries.
//
// Promises:
//  - The stock carried is a product's stock rounded to three decimals; a product whose stock
//    rounds to 0.000 (or that has no row) gets no opening row; an opening row is dated 1 January
//    of the new year, supplier -1, price 0, E_S True when the quantity carried is above 0.
//  - The closing builds the next year's file beside its place ("<file>.new": a copy of the
//    year's file, its movements emptied and the opening rows written in one transaction), keeps
//    an existing file of that year in ARCHIVES under a name of its own (never overwritten),
//    swaps the new file in through the file-replacement helper, then steps ParaPerm, then the
//    globals, then opens the new file. Any failure puts the files, ParaPerm and the globals back
//    on the closed year, reopens its file and says "Clôture de l'année avortée".
//  - The cancellation moves the last year's file into ARCHIVES (it is kept, not deleted), steps
//    ParaPerm back and opens the previous year's file; the globals change only then. Any failure
//    puts everything back and says "Annulation avortée".
//  - Mode_Dialogue is 1 after a completed closing, 0 after a failed one.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace stock {

struct Carried {
    qint64 product = 0;
    qint64 quantity = 0;  // thousandths
};

// The stocks of the year in use that a closing carries, by product key.
std::vector<Carried> carriedStocks();
// The name under which a yearly file is kept in ARCHIVES: "Perm<year>" and the date and time.
QString keptYearName(int year);

// While the yearly database is not open, the refusal of the windows that work on it, naming its
// file; nothing when it is open.
std::optional<QString> closedYearRefusal();

bool closeFiscalYear();   // Effectue_Cloture_Exercice_Perm
bool cancelLastClosing(); // Effectue_Annulation_de_cloture_Permanent

namespace testing {
// The step at which the next closing or cancellation fails, as an engine or file error would.
enum class Step { None, Copy, RowWrite, Swap, ParaPerm, Move, Reopen };
void failAt(Step step);
}  // namespace testing

}  // namespace stock
