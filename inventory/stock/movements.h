// The stock movements of the fiscal year in use, without a window: the entries of consumables
// (`perma`) and their exits (`sort_perma`). One class serves both: it lists the year's rows of
// its kind on the register base, keeps the choice lists of the entry panel (families, products
// with their stock, origins and suppliers, or services), checks and writes a new movement, and
// deletes one.
//
// Promises:
//  - Everything reads and writes Base_Exercice as it stands when called; after a reopening of
//    the yearly file (an annex list, an exit's save) the lists are read again and the panel's
//    choices come back by their keys, never by their positions.
//  - A movement is written only after every check of its panel held: complete input, a date
//    the date check takes, whole numbers of at most nine digits for the invoice, order and
//    voucher numbers, a quantity (and an entry's price) that is a number not below 0 and that
//    fits the column, references that fit their 16-bit columns, and for an exit a quantity not
//    above the product's stock compared at three decimals.
//  - Quantities are stored rounded to three decimals; the stock is the sum of a product's rows,
//    compared in thousandths.
#pragma once

#include "common/window_designs/register_base.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace stock {

enum class Kind { Entry, Exit };

// A row of a choice list: the key of its record and the text shown.
struct Choice {
    qint64 key = -1;
    QString shown;
};

// A product of the panel's list, with its stock in thousandths (none: the product has no row).
struct Product {
    qint64 key = -1;
    QString name;
    std::optional<qint64> stock;
    QString stockText() const;  // blank when there is no stock value
};

// One listed movement: its key and the grid's cells (a row a save added shows what was typed).
struct Row {
    qint64 num = 0;
    QStringList cells;
};

// The year's movements of one kind in date order, as the grid lists them: names are read with
// the rows, and a reference that finds nothing shows blank.
class MovementList : public common::Listing<Row> {
public:
    explicit MovementList(Kind kind);
    void load() { fill(loadStatement()); }  // engine errors reach the caller

protected:
    void read(db::Recordset& rs, std::vector<Row>& out) const override;
    qint64 keyOf(const Row& r) const override { return r.num; }
    QString cell(const Row& r, int c) const override { return r.cells.value(c); }

private:
    Kind kind_;
};

// What the entry panel holds. References are the chosen entries' keys.
struct Card {
    QString order, date, price, quantity, invoice, purchaseOrder, voucher;
    std::optional<qint64> product, origin, supplier, service;
};

enum class SaveOutcome { Saved, Incomplete, Incorrect, OutOfRange, Insufficient, Failed };

// The number of a quantity text in thousandths: a number at or above 0 that a single-precision
// column holds and that three decimals carry. None otherwise.
std::optional<qint64> quantityOf(const QString& text);
// A whole number of one to nine digits (invoice, order and voucher numbers); none otherwise.
std::optional<qint32> wholeNumberOf(const QString& text);
// A quantity in thousandths as the lists show it: " 2.5", "-3", blank for 0 when asked.
QString quantityText(qint64 thousandths);
// The families of the yearly file in the order of the table, each a blank and its trimmed name,
// after " Ensemble" (key -1). Engine errors reach the caller.
std::vector<Choice> readFamilies();

class Movements {
public:
    explicit Movements(Kind kind);
    Kind kind() const { return kind_; }

    // The window's opening: families, products of " Ensemble", the other choice lists and the
    // rows. False when the yearly database is not open (nothing is read) or an engine error
    // was reported.
    bool load();
    // The yearly database is open.
    static bool yearlyOpen();

    // ---- choice lists
    const std::vector<Choice>& families() const { return families_; }  // " Ensemble" first (-1)
    const std::vector<Product>& products() const { return products_; }
    const std::vector<Choice>& origins() const { return origins_; }
    const std::vector<Choice>& suppliers() const { return suppliers_; }
    const std::vector<Choice>& services() const { return services_; }
    qint64 family() const { return family_; }
    // The products of a family (-1 every family) with their stocks; an exit offers only those
    // whose stock is above 0.
    void chooseFamily(qint64 family);
    void reloadProducts() { chooseFamily(family_); }
    // After an annex list returned: every list read again from the current yearly database.
    // The card keeps its keys; a key whose entry is gone is dropped.
    bool reloadLists();
    const Product* product(qint64 key) const;

    // ---- listed movements
    const MovementList& list() const { return list_; }
    const std::vector<Row>& rows() const { return list_.rows(); }
    bool empty() const { return list_.empty(); }
    int counter() const { return counter_; }

    // ---- the entry panel
    Card card;
    // "Nouveau": the boxes emptied (an entry keeps its invoice and order numbers), the first
    // product, origin, supplier or service chosen, the order number and today's date.
    void startNew(const QDate& today);
    // Checks the card and writes the movement; shows the refusal. On success the row is
    // appended to the rows and the product list is read again.
    SaveOutcome save();
    // Deletes the movement at a position of the rows after the question; true when deleted.
    bool removeAt(int position);

    // The date of the first and the last listed row, trimmed (the print panel's period).
    QString firstDate() const;
    QString lastDate() const;

private:
    void loadChoices();
    struct Checked {
        QDate date;
        qint64 quantity = 0;  // thousandths
        double price = 0;
        qint32 invoice = 0, order = 0, voucher = 0;
    };
    SaveOutcome check(Checked& out) const;
    SaveOutcome write(const Checked& in);

    Kind kind_;
    std::vector<Choice> families_, origins_, suppliers_, services_;
    std::vector<Product> products_;
    MovementList list_;
    qint64 family_ = -1;
    int counter_ = 0;
};

}  // namespace stock
