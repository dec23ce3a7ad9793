#include "inventory/suppliers/amounts.h"

#include "common/text_format.h"

#include <charconv>
#include <cmath>

namespace suppliers {

double singleDecimal(double stored)
{
    const float f = static_cast<float>(stored);
    if (!std::isfinite(f))
        return stored;
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, f);
    double out = stored;
    std::from_chars(text, r.ptr, out);
    return out;
}

std::optional<qint64> rowAmount(const QVariant& qte, const QVariant& prix)
{
    if (qte.isNull() || prix.isNull())
        return std::nullopt;
    const double amount = singleDecimal(qte.toDouble()) * prix.toDouble();
    return textfmt::scaled(amount, 6, textfmt::Rounding::HalfAwayFromZero).value_or(0);
}

qint64 cutToCentimes(qint64 millionths)
{
    qint64 c = millionths / 10000;
    if (millionths % 10000 != 0 && millionths < 0)
        --c;
    return c;
}

void AmountSum::add(std::optional<qint64> amount)
{
    if (amount)
        millionths_ = millionths_.value_or(0) + *amount;
}

qint64 AmountSum::centimes() const { return cutToCentimes(millionths_.value_or(0)); }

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
