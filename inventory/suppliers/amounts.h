// Purchase amounts: qte × prix of a row of Permanent, summed and cut to centimes without binary
// error, and the two pictures the supplier windows show amounts in.
//
// The quantity is a single-precision field: it is taken at the shortest decimal form of its
// single value, so a quantity of 0.7 at 100.00 makes 70.00, not 69.99. Each row's amount is
// carried in millionths of a dinar, so a sum of many rows gathers no binary error either; the
// sum is cut to centimes (towards minus infinity) only when it is shown or written in words.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace suppliers {

// The decimal a single-precision value was typed as: the shortest form that reads back as the
// same single (0.699999988 read from a single is 0.7).
double singleDecimal(double stored);

// qte × prix in millionths of a dinar; none when either is Null (as qte*prix is in SQL).
std::optional<qint64> rowAmount(const QVariant& qte, const QVariant& prix);

// Millionths cut to centimes, towards minus infinity.
qint64 cutToCentimes(qint64 millionths);

// A sum of row amounts that, like an SQL sum, is Null until a row with an amount is added.
class AmountSum {
public:
    void add(std::optional<qint64> amount);
    void addCentimes(qint64 centimes) { add(centimes * 10000); }
    bool isNull() const { return !millionths_.has_value(); }
    qint64 centimes() const;  // 0 when Null
    double value() const;     // the centimes as a double (exactly what is shown)

private:
    std::optional<qint64> millionths_;
};

// The amount of a cell in "### ###.00" followed by one blank; of a total label in
// "### ### ###.00" followed by one blank.
QString amountCell(qint64 centimes);
QString totalText(qint64 centimes);

}  // namespace suppliers
