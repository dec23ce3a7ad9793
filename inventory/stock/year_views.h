// What the stock window (`fich_stock`) and the movement journal (`periode_perm`) read of the
// fiscal year in use, and their prints: the stock situation (eta_stoc.rpt / eta_stoa.RPT), the
// stock card of a product (perm_con.rpt / perm_coA.RPT) and the journal (r2_per_F.RPT, French
// only).
//
// Promises:
//  - Everything reads Base_Exercice as it stands when called; dates are bound, never spliced.
//  - A stock is the sum of a product's rows in thousandths (quantities are kept at three
//    decimals); the stock at a date counts the rows of that date.
//  - The movements of one date come in the order they were recorded (their key).
//  - Service names come from the yearly file's Affect, the table an exit's Service refers to.
//  - A refused print writes nothing into `textes` nor `Tempon1`.
#pragma once

#include "common/print.h"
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
    QString name;
    std::optional<qint64> stock;  // thousandths
    // The stock cell: number text with at most three decimals, blank for none or 0.
    QString stockText() const;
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

// The movements dated in the period, both bounds included, by date then by recording order.
std::vector<JournalLine> journalOf(const QDate& first, const QDate& last);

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
