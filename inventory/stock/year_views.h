// What the stock window (`fich_stock`) and the movement journal (`periode_perm`) read of the
// fiscal year in use, and their prints: the stock situation (eta_stoc.rpt / eta_stoa.RPT), the
// stock card of a product (perm_con.rpt / perm_coA.RPT) and the journal (r2_per_F.RPT, French
// only). The situation and the journal are listings on the register base, which the windows'
// grids show.
//
// Promises:
//  - Everything reads Base_Exercice as it stands when called; dates are bound, never spliced.
//  - A stock is the sum of a product's rows in thousandths (quantities are kept at three
//    decimals); the stock at a date counts the rows of that date.
//  - The movements of one date come in the order they were recorded (their key).
//  - Service names come from the yearly file's Affect, the table an exit's Service refers to.
//  - A refused print writes nothing into `textes` nor `Tempon1`.
#pragma once

#include "common/window_designs/print.h"
#include "common/window_designs/register_base.h"
#include "inventory/stock/stock_prints.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace stock {

// A product of the situation with its stock at the date (none: no row up to the date).
struct StockLine {
    qint64 key = -1;
    int number = 0;  // its place in the list, from 1
    QString name;
    std::optional<qint64> stock;  // thousandths
    // The stock cell: number text with at most three decimals, blank for none or 0.
    QString stockText() const;
};

// The situation the stock window lists: the products of a family ordered by name, with their
// stock at a date. Its cells are the number, the name after a blank and the stock.
class StockSituation : public common::Listing<StockLine> {
public:
    StockSituation();
    // The products of a family (-1: every family) with their stock at `date`. Engine errors
    // reach the caller and leave the listing as it was.
    void list(const QDate& date, qint64 family);

protected:
    void read(db::Recordset& rs, std::vector<StockLine>& out) const override;
    qint64 keyOf(const StockLine& l) const override { return l.key; }
    QString cell(const StockLine& l, int c) const override;

private:
    QDate date_;  // the date of the stocks being read
};

// The products of a family (-1: every family) ordered by name, with their stock at `date`.
std::vector<StockLine> stockAt(const QDate& date, qint64 family);

// A movement of a product's card, with the balance after it.
struct CardLine {
    qint64 num = 0;
    QString date;      // dd/mm/yyyy
    QString service;   // exits only
    qint64 quantity = 0;  // thousandths, signed
    qint64 balance = 0;   // thousandths
};

// The product's movements dated up to `date`, by date then by recording order.
std::vector<CardLine> cardOf(qint64 product, const QDate& date, bool arabic);

// A journal row: the movement's key and the eight cells of the grid.
struct JournalLine {
    qint64 num = 0;
    QStringList cells;
};

// The journal the movement journal lists: the movements dated in a period, both bounds
// included, by date then by recording order, named in French.
class Journal : public common::Listing<JournalLine> {
public:
    Journal();
    // The dates of the year's first and last movements as text (both blank when there is none),
    // the period the window proposes. Engine errors reach the caller.
    static std::pair<QString, QString> proposedPeriod();
    // Checks the period typed (two dates the date check takes, the end not before the start)
    // and lists its movements. A refusal, an empty period or an engine error is said and
    // leaves the listing and its period as they were.
    common::FilterOutcome search(QString first, QString last);
    // The period listed, as typed (trimmed).
    const QString& first() const { return first_; }
    const QString& last() const { return last_; }

protected:
    void read(db::Recordset& rs, std::vector<JournalLine>& out) const override;
    qint64 keyOf(const JournalLine& l) const override { return l.num; }
    QString cell(const JournalLine& l, int c) const override { return l.cells.value(c); }

private:
    QString first_, last_;
};

// The situation as the grid shows it; `hideZero` leaves out the products without stock.
common::PrintOutcome printSituation(const std::vector<StockLine>& lines, bool hideZero, bool arabic,
                                    const PrintTarget& target = {});
// The card of `product` (its designation cell as shown, with its leading blank) up to `date`.
common::PrintOutcome printCard(qint64 product, const QString& shownName, const QDate& date, bool arabic,
                               const PrintTarget& target = {});
// The journal of the rows listed for the period typed.
common::PrintOutcome printJournal(const QString& first, const QString& last, const std::vector<JournalLine>& lines,
                                  const PrintTarget& target = {});

}  // namespace stock
