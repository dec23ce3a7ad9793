/*
 * Turns Permanent rows into integer centimes and sums them while tracking overflow. singleDecimal
 * recovers the decimal a single-precision quantity was typed as, and rowAmount multiplies it by
 * the price and rounds to centimes. AmountSum gathers row amounts or other sums and stays too
 * large for good once any part overflows. amountCell and totalText format centimes for display.
 */
#include "inventory/suppliers/amounts.h"

#include "common/texts/text_format.h"

#include <charconv>
#include <cmath>

namespace suppliers {

double singleDecimal(double stored)
{
    const float f = static_cast<float>(stored);
    // Infinity and NaN are returned unchanged.
    if (!std::isfinite(f))
        return stored;
    char text[64];
    // to_chars on the float writes the shortest text that reads back as the same float. Parsing
    // that text as a double gives 0.7 rather than 0.699999988.
    const auto r = std::to_chars(text, text + sizeof text, f);
    double out = stored;
    std::from_chars(text, r.ptr, out);
    return out;
}

RowAmount rowAmount(const QVariant& qte, const QVariant& prix)
{
    if (qte.isNull() || prix.isNull())
        return {};
    const double amount = singleDecimal(qte.toDouble()) * prix.toDouble();
    // Rounds half away from zero, so 70.005 becomes 7001 centimes. No value comes back when the
    // amount does not fit 64 bits.
    if (const std::optional<qint64> c = textfmt::scaled(amount, 2, textfmt::Rounding::HalfAwayFromZero))
        return {RowAmount::Kind::Centimes, *c};
    return {RowAmount::Kind::TooLarge, 0};
}

void AmountSum::add(const RowAmount& amount)
{
    if (amount.kind == RowAmount::Kind::TooLarge)
        tooLarge_ = true;
    else if (amount.kind == RowAmount::Kind::Centimes)
        addCentimes(amount.centimes);
}

void AmountSum::addCentimes(qint64 centimes)
{
    if (const std::optional<qint64> sum = textfmt::addCentimes(centimes_.value_or(0), centimes))
        centimes_ = sum;
    else
        tooLarge_ = true;
}

void AmountSum::add(const AmountSum& other)
{
    if (other.tooLarge_)
        tooLarge_ = true;
    else if (other.centimes_)
        addCentimes(*other.centimes_);
}

// Returns 0 for a sum that is too large, so callers must check tooLarge() before trusting it.
qint64 AmountSum::centimes() const { return tooLarge_ ? 0 : centimes_.value_or(0); }

double AmountSum::value() const { return textfmt::fromCentimes(centimes()); }

QString amountCell(qint64 centimes)
{
    return textfmt::format(textfmt::fromCentimes(centimes), QStringLiteral("### ###.00")) + u' ';
}

QString totalText(qint64 centimes)
{
    return textfmt::format(textfmt::fromCentimes(centimes), QStringLiteral("### ### ###.00")) + u' ';
}

}  // namespace suppliers
