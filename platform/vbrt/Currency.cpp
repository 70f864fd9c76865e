#include "platform/vbrt/Currency.h"

#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <cmath>

namespace vbrt {

namespace {

// The value in ten-thousandths, still a double: rounding on the decimal digits first makes
// 7.05 exactly 70500, where 7.05 * 10000 alone would be 70499.99999999999. An amount that is
// a whole number of ten-thousandths, nearly every amount of money, lies within a hair of that
// number once multiplied, and rounding its decimal digits would give the same number: it is
// taken at once, as the decimal rounding is the dear part.
double scaled(double value)
{
    const double units = value * static_cast<double>(Currency::kUnitsPerWhole);
    const double whole = std::nearbyint(units);
    if (std::fabs(units - whole) <= 1e-6 && std::fabs(whole) < 0x1p52)
        return whole;
    return std::nearbyint(Round(value, 4) * static_cast<double>(Currency::kUnitsPerWhole));
}

} // namespace

bool Currency::fits(double value)
{
    return std::isfinite(value) && fitsWhole<qint64>(scaled(value));
}

Currency Currency::fromDouble(double value)
{
    const double units = scaled(value);
    if (!std::isfinite(value) || !fitsWhole<qint64>(units))
        raise(errnum::Overflow);
    return fromUnits(static_cast<qint64>(units));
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

} // namespace vbrt
