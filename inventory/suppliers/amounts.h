// Purchase amounts: qte × prix of a row of Permanent, and their sums, without binary error; the
// two pictures the supplier windows show amounts in.
//
// The quantity is a single-precision field: it is taken at the shortest decimal form of its
// single value, so a quantity of 0.7 at 100.00 makes 70.00, not 69.99. A row counts for what its
// line shows: its amount rounded to centimes (half away from zero, as the amount pictures print
// it), so every total is the sum of the lines printed above it and the words follow that total.
// A row or a sum that a 64-bit count of centimes cannot hold is too large: it is never counted
// as 0, and the sum that met it says so.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace suppliers {

// The decimal a single-precision value was typed as: the shortest form that reads back as the
// same single (0.699999988 read from a single is 0.7).
double singleDecimal(double stored);

// The amount of a row as its line shows it.
struct RowAmount {
    enum class Kind { Null, Centimes, TooLarge };
    Kind kind = Kind::Null;  // Null when qte or prix is Null, as qte*prix is in SQL
    qint64 centimes = 0;
};
RowAmount rowAmount(const QVariant& qte, const QVariant& prix);

// A sum of row amounts that, like an SQL sum, is Null until a row with an amount is added.
class AmountSum {
public:
    void add(const RowAmount& amount);
    void addCentimes(qint64 centimes);
    void add(const AmountSum& other);
    bool isNull() const { return !centimes_.has_value() && !tooLarge_; }
    bool tooLarge() const { return tooLarge_; }
    qint64 centimes() const;  // 0 when Null or too large
    double value() const;     // the centimes as a double (exactly what is shown)

private:
    std::optional<qint64> centimes_;
    bool tooLarge_ = false;
};

// The amount of a cell in "### ###.00" followed by one blank; of a total label in
// "### ### ###.00" followed by one blank.
QString amountCell(qint64 centimes);
QString totalText(qint64 centimes);
// What a cell or a total shows of a sum too large to be carried.
inline const QString kTooLargeText = QStringLiteral("*** ");

}  // namespace suppliers
