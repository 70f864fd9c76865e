#include "platform/vbrt/Currency.h"

#include "platform/vbrt/TypedMoney.h"
#include "platform/vbrt/VbError.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace vbrt {

namespace {

// The value in ten-thousandths, or nothing when the currency cannot hold it. An amount that
// is a whole number of ten-thousandths, nearly every amount of money, lies within a hair of
// that number once multiplied, and rounding its decimal digits would give the same number: it
// is taken at once. Any other value, and any beyond what a double counts in whole units, is
// read from its decimal digits in integers, so that 7.05 is 70500 and 900000000000005 is
// 9000000000000050000, where the products in doubles would be 70499.99999999999 and
// 9000000000000050176.
std::optional<qint64> unitsOf(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double units = value * static_cast<double>(Currency::kUnitsPerWhole);
    const double whole = std::nearbyint(units);
    if (std::fabs(units - whole) <= 1e-6 && std::fabs(whole) < 0x1p52)
        return static_cast<qint64>(whole);
    const TypedMoney read
        = TypedMoney::read(QString::number(value, 'f', QLocale::FloatingPointShortest), MoneyForm::SignedAmount);
    if (!read.taken())
        return std::nullopt;
    return read.amount().units();
}

} // namespace

bool Currency::fits(double value)
{
    return unitsOf(value).has_value();
}

Currency Currency::fromDouble(double value)
{
    const std::optional<qint64> units = unitsOf(value);
    if (!units)
        raise(errnum::Overflow);
    return fromUnits(*units);
}

double Currency::toDouble() const
{
    return static_cast<double>(m_units) / static_cast<double>(kUnitsPerWhole);
}

Currency &Currency::operator+=(Currency other)
{
    qint64 result = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &result))
        raise(errnum::Overflow);
    m_units = result;
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    qint64 result = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &result))
        raise(errnum::Overflow);
    m_units = result;
    return *this;
}

QString CStr(Currency amount)
{
    const qint64 units = amount.units();
    // The magnitude as unsigned, so the most negative amount has one too.
    const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    constexpr quint64 perWhole = Currency::kUnitsPerWhole;
    QString text = QString::number(magnitude / perWhole);
    if (const quint64 fraction = magnitude % perWhole; fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return units < 0 ? QLatin1Char('-') + text : text;
}

} // namespace vbrt
