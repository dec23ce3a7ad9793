// The work of the purchasing window `F_BC` without a widget: the orders and invoices lists,
// the two entry frames with their lines and totals, the save of a document with its lines in
// one transaction, the opening, deletion and period filter of stored documents, and the
// import of an order into a new invoice. The window only shows this state and hands each
// event to it; tests drive it directly.
//
// Orders and invoices are twins: one list class and one frame class, told which tables they
// work on by a description (KindDef).
#pragma once

#include "common/window_designs/register_base.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <vector>

namespace purchasing {

enum class Kind { Order, Invoice };

// What tells an order from an invoice.
struct KindDef {
    Kind kind;
    QString header;    // "Bons" / "Factures"
    QString lines;     // "Details" / "Fact_Detail"
    QString link;      // "num_bon" / "num_Fact"
    int boxCount;      // boxes of the frame: Text1(0..7) / Text3(0..10)
    int firstLineBox;  // the designation box: 5 / 8
};
const KindDef& defOf(Kind kind);

// Amounts as the window shows them: "### ##0.00" and one blank after.
QString amountText(double amount);
// A quantity or unit price typed in a line's box as a line shows it, typed, opened or imported
// alike: as amounts are shown, with the decimals typed beyond the second kept, since the save
// reads the figure back from the cell.
QString typedFigure(const QString& typed);
// A line's amount cell: the amount as amounts are shown, when it is above 0.
QString lineAmount(double amount);
// Sum of the amounts shown in a column, as its total label shows it (empty when not above 0).
QString totalOfCells(const QStringList& cells);

// One listed order or invoice; a Null text reads as the empty text.
struct ListRow {
    qint64 num = 0;
    QString date;  // dd/MM/yyyy
    QString numero, fournisseur, tel, ville;
    double total = 0;
    int nombre = 0;
    // The seven cells of Grid1, Grid3 and Grid5.
    QStringList cells() const;
};

namespace detail {
// The list's member description lives before the listing that keeps a reference to it.
struct MemberHolder {
    common::ListingMember listMember;
};
}  // namespace detail

// The orders list (Grid1, List1, and the import chooser Grid5: two views of one model) or the
// invoices list (Grid3, List2), standing on the register base. Its statement is the unfiltered
// one at load (Sql_Bons / Sql_Factures) or the period of the last filter.
class DocumentList : private detail::MemberHolder, public common::Listing<ListRow> {
public:
    // `database` is the window's handle (Base_Commandes), followed through its reopenings.
    DocumentList(const KindDef& def, db::Database* database);
    const KindDef& def() const { return def_; }

    // The period filter's statement: the documents dated from `first` to `last`.
    common::Statement periodStatement(const QVariant& first, const QVariant& last) const;

    QStringList cells(int i) const;  // the blank row when the list is empty

    // Ligne_Liste_* and its key (Num_Choisi for the orders, which the shared global follows;
    // Num_Facture_Choisie for the invoices). A filling chooses the first row.
    void choose(int row);
    qint64 chosenKey() const;

    // The dates of the first and the last document of the last filling that listed any,
    // dd/MM/yyyy: the period of the list's print.
    const QString& firstDate() const { return firstDate_; }
    const QString& lastDate() const { return lastDate_; }

    // Total_Liste_*: the label under the "Montant" column.
    QString totalText() const;

    // The save of a modification rewrites its row in place; a deletion removes one and chooses
    // the first.
    void rewrite(int row, const ListRow& values);
    void removeRow(int row);

protected:
    void read(db::Recordset& rs, std::vector<ListRow>& out) const override;
    qint64 keyOf(const ListRow& r) const override { return r.num; }
    QString cell(const ListRow& r, int c) const override { return r.cells().value(c); }
    void filled() override;

private:
    const KindDef& def_;
    QString firstDate_, lastDate_;
};

enum class LineRemoval { Nothing, Declined, Removed };

// The entry frame of an order (SSFrame1: boxes Text1, lines Grid2, total Label2(4)) or of an
// invoice (SSFrame2: Text3, Grid4, Label2(29)).
class DocumentFrame {
public:
    explicit DocumentFrame(const KindDef& def);
    const KindDef& def() const { return def_; }

    // ---- boxes
    const QString& box(int i) const { return boxes_[size_t(i)]; }
    // A box's text as typed or written by the program; any change is a change of the frame.
    void setBox(int i, const QString& text);
    bool modified = false;  // Bon_Modifie / Facture_Modifiee
    bool isNew = false;     // Bon_Nouveau / Facture_Nouvelle

    // ---- lines
    int lineCount() const { return int(lines_.size()); }  // Nb_Lignes_Bon / Nb_Lignes_Facture
    // The grid: one blank row while there is no line.
    int gridRows() const { return std::max(1, lineCount()); }
    QStringList gridRow(int row) const;
    // Ligne_Choisie_Bon; -1 once it designates no line (see removeChosenLine).
    int chosenLine = 0;
    // Total_Bon / Total_Facture: the label under the amounts.
    const QString& totalText() const { return total_; }

    // ---- the document
    qint64 key = 0;          // num of the stored document (modification, or once saved)
    int listRow = 0;         // its row in the list it was chosen from
    bool arabicPrint = false;  // the print box's option: "Arabe" set; "Français" at opening

    // Initialise_*: header boxes 1 to 7 emptied (the invoice's line boxes keep their text),
    // the date of `today`, no line, no total.
    void prepare(const QDate& today);
    // Controle_Ligne_*: "Saisie incomplète" unless the date has 10 characters and the number,
    // supplier and the three line boxes are filled.
    bool checkLine() const;
    // Ajoute_Ligne_*: the line of the line boxes appended; the line boxes emptied. False (with
    // a message) when the frame holds the most lines a 16-bit count allows, or when the line's
    // amount, or the frame's total with it, cannot be carried in centimes (the boxes keep it).
    bool addLine();
    // Supprime_Ligne_Bon: asks, then removes the chosen line and numbers the others again.
    LineRemoval removeChosenLine();
    // Controle_Enregistrement_*: "Aucun produit ! ! !" without a line, "Saisie incomplète"
    // with an empty date, number or supplier, "Date incorrecte" for a date that is no day.
    // `focus` receives the box to put the focus in, or -1 to leave it where it is.
    bool checkSave(int& focus) const;
    // The lines of a recordset over Details or Fact_Detail, in place of the frame's lines
    // (opening of a stored document, import of an order).
    void loadLines(db::Recordset& lines);
    void computeTotal();

private:
    // Whether a line of `amount` and the frame's total with it can be carried in centimes.
    bool carries(double amount) const;
    const KindDef& def_;
    std::vector<QString> boxes_;
    std::vector<QStringList> lines_;
    QString total_;
};

enum class SaveOutcome {
    Refused,  // a check refused; the frame keeps its input
    Failed,   // the engine refused; nothing of the document was written (reported)
    Saved,    // written, or nothing to write
    Lost,     // the purchasing database could not be opened again: the window must end
};

// The purchasing window's state while it is loaded.
class Purchasing {
public:
    Purchasing();
    ~Purchasing();
    Purchasing(const Purchasing&) = delete;
    Purchasing& operator=(const Purchasing&) = delete;

    // Creation and opening of the database, then both lists on their unfiltered statements.
    // False when the window may not open (the reason was shown).
    bool load();
    // The quit commands: closes the database.
    void quit();
    bool isOpen() const { return base_.isOpen(); }
    db::Database& database() { return base_; }           // Base_Commandes
    const QString& databasePath() const { return path_; }  // Chemin_Base_Commandes
    // Rouvre_Base_Commandes. False when the opening failed (reported; the database is closed).
    bool reopen();

    DocumentList orders, invoices;
    DocumentFrame orderFrame, invoiceFrame;
    DocumentList& list(Kind k) { return k == Kind::Order ? orders : invoices; }
    DocumentFrame& frame(Kind k) { return k == Kind::Order ? orderFrame : invoiceFrame; }

    // ---- toolbar
    // "Nouveau": a prepared frame for a new document, unchanged.
    void startNew(Kind kind, const QDate& today);
    // "Modifier": the chosen document in its frame, unchanged; false while the list is empty.
    bool startModify(Kind kind, const QDate& today);
    // Charge_Bon / Charge_Facture of `key` into a prepared frame.
    void openDocument(Kind kind, qint64 key);
    // "Supprimer": asks, then deletes the chosen document's header (its lines stay).
    bool deleteChosen(Kind kind);

    // ---- frame commands
    // The save image: the checks, then Sauve_* (nothing written when nothing changed).
    SaveOutcome save(Kind kind);
    // Box that a refusal of the last save asks the focus for (-1: none).
    int refusedFocus() const { return refusedFocus_; }

    // ---- period filter (Applique_Filtre)
    struct FilterResult {
        bool ok = false;              // at least one list was filled again
        bool orders = false, invoices = false;
    };
    FilterResult applyFilter(bool orders, bool invoices, const QString& from, const QString& to);

    // ---- import of an order into the new invoice
    // SSCommand1: false with "Aucun BC disponible" while the orders list is empty.
    bool openImport();
    int importRow() const { return importRow_; }  // Ligne_Choisie_Import
    void chooseImportRow(int row);
    // The confirmation of the chosen row; true when the order was imported.
    bool confirmImport();
    // Importe_Bon: the order's supplier, telephone, locality and lines into the invoice frame,
    // its lines in place of those the frame held.
    void importOrder(qint64 key);

private:
    bool write(Kind kind);
    bool fillList(Kind kind);
    ListRow readHeader(const KindDef& def, qint64 key, bool* found);
    // An engine error on the purchasing database, as the user is told it; the window stays usable.
    void showError(const db::Error& e) const;

    db::Database base_;
    QString path_;
    int refusedFocus_ = -1;
    int importRow_ = 0;
};

// Messages of the window.
void refuse(const QString& text, const QString& title);

}  // namespace purchasing
